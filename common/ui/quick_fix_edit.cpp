/*
 * Applies a proposed text for a line to the field that holds it, and connects that step to a
 * context menu and a shortcut. Both kinds of field share one comparison, which narrows the whole
 * fixed line down to the differing span.
 */
#include "quick_fix_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QToolTip>

namespace kolabrix {

namespace {

// The part of `before` that `after` changes: its start and length, and what replaces it.
struct Change
{
    qsizetype start;
    qsizetype length;
    QString by;
};

// Skips the common start, then the common end. From "colr = 1" to "color = 1" the start is 3 and
// the end 5 characters, so the length is 0 and "o" is inserted.
Change changeBetween(const QString &before, const QString &after)
{
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    // The end may not reach into the start already matched: from "aa" to "aaa" the start takes
    // both characters, and without this limit the length would be negative.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return {start, before.size() - start - end, after.sliced(start, after.size() - start - end)};
}

} // namespace

void applyQuickFix(QPlainTextEdit *edit, const QTextBlock &block, const QuickFix &fix)
{
    const Change change = changeBetween(block.text(), fix.fixedText);
    QTextCursor cursor(block);
    // The change counts from the line's start, the cursor from the document's, hence the block's
    // position is added.
    cursor.setPosition(block.position() + int(change.start));
    cursor.setPosition(block.position() + int(change.start + change.length),
                       QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(change.by);
    cursor.endEditBlock();
    edit->setTextCursor(cursor);
}

void applyQuickFix(QLineEdit *edit, const QuickFix &fix)
{
    const Change change = changeBetween(edit->text(), fix.fixedText);
    edit->setSelection(int(change.start), int(change.length));
    // Replaces the selection, or inserts at the cursor where the selection is empty.
    edit->insert(change.by);
}

void offerQuickFix(QMenu *menu, const QuickFix &fix, const std::function<void()> &apply)
{
    // Null in an empty menu, in which case both insertions below append instead.
    QAction *first = menu->actions().value(0);
    QAction *action = new QAction(quickFixMenuText(fix), menu);
    QObject::connect(action, &QAction::triggered, menu, apply);
    menu->insertAction(first, action);
    menu->insertSeparator(first);
}

// The field is the shortcut's parent, so the shortcut is destroyed with it.
QShortcut *addQuickFixShortcut(QWidget *field, const std::function<void()> &apply)
{
    // A shortcut, not an action of the field: a line edit shows its actions as icons.
    return new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), field, field, apply,
                         Qt::WidgetShortcut);
}

void tellNoFix(QWidget *field, const QPoint &globalPos, const QString &message)
{
    QToolTip::showText(globalPos, message, field);
}

} // namespace kolabrix
