#include "field_mark.h"

#include "accessibility.h"
#include "mark_style.h"
#include "quick_fix_edit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace kolabrix {

namespace {

const char *const markName = "kolabrix_field_mark";
const char *const ownDescription = "kolabrix_own_description";
const char *const ownToolTip = "kolabrix_own_tool_tip";
const char *const severityName = "kolabrix_severity";
const char *const fixTitle = "kolabrix_fix_title";
const char *const fixedText = "kolabrix_fixed_text";
const char *const noFixReason = "kolabrix_no_fix";
const char *const quickFixName = "kolabrix_quick_fix";

QAction *markOf(const QLineEdit *edit)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName() == QLatin1String(markName))
            return action;
    }
    return nullptr;
}

// Reads the fix at the moment of use, so a menu left open applies what the mark holds then.
// Without a fix it tells the user why, with the mark's stored reason if there is a mark.
void applyFieldFix(QLineEdit *edit)
{
    const QuickFix fix = fieldFix(edit);
    if (!fix.isEmpty()) {
        applyQuickFix(edit, fix);
        return;
    }
    std::optional<LineMark> shown;
    if (const QAction *mark = markOf(edit))
        shown = LineMark{0, 1, mark->text(), {}, MarkSeverity::Note,
                         mark->property(noFixReason).toString()};
    tellNoFix(edit, edit->mapToGlobal(edit->rect().bottomLeft()),
              noFixMessage(shown ? &*shown : nullptr));
}

// Offers a field's fix in its context menu and on Ctrl+. (which says so where there is none);
// one per field, made with its first mark.
class FixMenu : public QObject
{
public:
    explicit FixMenu(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        setObjectName(QLatin1String(quickFixName));
        edit->installEventFilter(this);
        addQuickFixShortcut(edit, [edit] { applyFieldFix(edit); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With no fix to offer, the event passes through and the field opens its usual menu.
        if (watched != m_edit || event->type() != QEvent::ContextMenu || fieldFix(m_edit).isEmpty())
            return QObject::eventFilter(watched, event);
        QMenu *menu = m_edit->createStandardContextMenu();
        QLineEdit *edit = m_edit;
        offerQuickFix(menu, fieldFix(edit), [edit] { applyFieldFix(edit); });
        // popup returns at once, so the menu has to outlive this function and delete itself when
        // closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void markField(QLineEdit *edit, const QList<LineMark> &marks)
{
    QAction *mark = markOf(edit);
    if (marks.isEmpty()) {
        if (!mark)
            return;
        // Deleting the action also takes it out of the edit's action list, so markOf finds nothing
        // afterwards.
        delete mark;
        edit->setToolTip(edit->property(ownToolTip).toString());
        if (!automationMode())
            edit->setAccessibleDescription(edit->property(ownDescription).toString());
        return;
    }
    const LineMark &shown = marks.constFirst();
    if (!mark) {
        // Saved only when the first mark appears. Saving on a later change would record the
        // previous finding as the field's own text.
        edit->setProperty(ownDescription, edit->accessibleDescription());
        edit->setProperty(ownToolTip, edit->toolTip());
        mark = edit->addAction(markIcon(shown.severity), QLineEdit::TrailingPosition);
        mark->setObjectName(QLatin1String(markName));
        mark->setProperty(severityName, int(shown.severity));
    } else if (mark->property(severityName).toInt() != int(shown.severity)) {
        mark->setIcon(markIcon(shown.severity));
        mark->setProperty(severityName, int(shown.severity));
    }
    const QuickFix &fix = shown.fix;
    if (!edit->findChild<QObject *>(QLatin1String(quickFixName), Qt::FindDirectChildrenOnly))
        new FixMenu(edit);
    // Stored before the early return below, since two findings can have the same tip but a
    // different fixed text.
    mark->setProperty(fixTitle, fix.title);
    mark->setProperty(fixedText, fix.fixedText);
    mark->setProperty(noFixReason, shown.noFix);
    const QString tip = markTip(shown);
    if (mark->toolTip() == tip)
        return;
    mark->setToolTip(tip);
    mark->setText(shown.tip);
    // Over the whole field, not only over its icon.
    edit->setToolTip(tip);
    if (!automationMode()) {
        const QString own = edit->property(ownDescription).toString();
        // With the tip "Too long" and the help "Enter a name", the description is "Too long", a
        // line break, then "Enter a name".
        edit->setAccessibleDescription(own.isEmpty() ? tip : tip + QLatin1Char('\n') + own);
    }
}

QString fieldFinding(const QLineEdit *edit)
{
    const QAction *mark = markOf(edit);
    return mark ? mark->text() : QString();
}

std::optional<MarkSeverity> fieldSeverity(const QLineEdit *edit)
{
    const QAction *mark = markOf(edit);
    // No mark has to be told apart from a severity whose number is 0.
    if (!mark)
        return std::nullopt;
    return MarkSeverity(mark->property(severityName).toInt());
}

QuickFix fieldFix(const QLineEdit *edit)
{
    const QAction *mark = markOf(edit);
    if (!mark)
        return {};
    return {mark->property(fixTitle).toString(), mark->property(fixedText).toString()};
}

} // namespace kolabrix
