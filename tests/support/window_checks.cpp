/*
 * Examines the widgets of a window for tests and drives it with clicks, keys and events. The three
 * fault finders go through the window's descendants, leave out hidden ones and return one line of
 * text per fault, so an empty list means that nothing was found. The focus helpers work on the
 * application's active window instead, so the window has to be shown and made active first.
 * Widgets are identified throughout by the same short name, which is what a test compares or
 * prints.
 */
#include "window_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace kolabrix::testing {

namespace {

// How long a window may take to show and become active, or to give the focus back: a sanitizer
// build on a machine busy with other tests can take many seconds where an idle one takes a few
// milliseconds. The waits end as soon as the state is there.
constexpr int windowSystemMilliseconds = 60000;

QString nameOf(const QWidget *widget)
{
    // The object name comes first because tests compare it. The first 30 characters of a label or
    // the class name only serve to find an unnamed widget from a fault line.
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return QStringLiteral("label \"") + label->text().left(30) + QLatin1Char('"');
    return QString::fromLatin1(widget->metaObject()->className());
}

// The letter after the single "&" of a caption, lower case; none for "&&" alone.
QChar mnemonicOf(const QString &caption)
{
    // The loop ends one short of the last character, since an "&" there has no letter after it.
    // "Save && E&xit" passes over the pair and gives "x".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        // Steps over the second "&" of a pair; otherwise "A&&B" would give "b".
        ++i;
    }
    return QChar();
}

// The part of `widget` that its ancestors up to `window` leave to be seen, in window coordinates.
QRect shownRect(const QWidget *widget, const QWidget *window)
{
    // Starts with the whole widget and cuts it down by each ancestor. A row at y 300, 30 high, in
    // a viewport that ends at 310 keeps 10 pixels; one wholly outside gives an empty rectangle.
    // The window itself is not applied, so that a part beyond its edge stays in the result for
    // layoutFaults to report.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown;
}

// A part of a field, such as the button of a line edit's mark, is the field's own business.
bool isPartOfField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget->parentWidget());
}

bool isControl(const QWidget *widget)
{
    // QScrollArea has to be turned away first, because it is also a QAbstractScrollArea and would
    // pass the list below, which is meant to take in text edits and item views.
    if (qobject_cast<const QScrollArea *>(widget) || isPartOfField(widget))
        return false; // a container, whose rows are checked one by one, or part of a field
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractScrollArea *>(widget)
           || qobject_cast<const QTabBar *>(widget);
}

bool isFocusable(const QWidget *widget)
{
    // The TabFocus bit is also set in StrongFocus and WheelFocus. A widget with a focus proxy
    // passes the focus on, so the proxy is checked in its place.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// Faults of one control's own size against its content.
QString sizeFault(const QWidget *control)
{
    // An empty result means no fault. Labels, buttons and line edits are measured; other controls
    // fall through to the end.
    const QString name = nameOf(control);
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty() && label->pixmap().isNull())
            return QString();
        if (label->wordWrap()) {
            // The layout has fixed the width, and the height the text needs follows from it: the
            // narrower the label, the more lines.
            if (label->height() < label->heightForWidth(label->width()))
                return QStringLiteral("%1: wrapped text needs %2 pixels, has %3")
                    .arg(name)
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return QString();
        }
        // A label given a smaller least width than its text is one that may be cut (a path).
        const QSize needed = label->minimumSizeHint();
        // A minimum width of 0 means that none was set, so such a label has to show its whole
        // text.
        if (label->minimumWidth() > 0 && label->minimumWidth() < needed.width())
            return QString();
        if (label->width() < needed.width() || label->height() < needed.height())
            return QStringLiteral("%1: label \"%2\" needs %3x%4, has %5x%6")
                .arg(name, label->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(label->width())
                .arg(label->height());
        return QString();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        // Unlike a label, a button gets no exception for a smaller minimum width.
        const QSize needed = button->minimumSizeHint();
        if (button->width() < needed.width() || button->height() < needed.height())
            return QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                .arg(name, button->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(button->width())
                .arg(button->height());
        return QString();
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
        // The frame and the text margins take a few pixels on each side, and the text ends
        // where the field's own buttons at its end begin (a mark's icon).
        int textEnd = edit->width() - 4;
        for (const QWidget *part : edit->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only parts that begin in the right half shorten the room for text. In a field 200
            // wide the text ends at 196, or at 176 with an icon there; a text 170 wide needs 174
            // and fits, one of 175 needs 179 and does not.
            if (part->isVisibleTo(edit) && part->x() > edit->width() / 2)
                textEnd = std::min(textEnd, part->x());
        }
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 4;
        if (textEnd < needed || edit->height() < edit->minimumSizeHint().height())
            return QStringLiteral("%1: \"%2\" needs %3 pixels, has %4 of %5x%6")
                .arg(name, edit->text())
                .arg(needed)
                .arg(textEnd)
                .arg(edit->width())
                .arg(edit->height());
    }
    return QString();
}

} // namespace

bool showActive(QWidget *window)
{
    // Activation is only a request to the window system, so the result is what the wait sees:
    // false when the window is still not active at the end of it.
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, windowSystemMilliseconds);
}

QString focusAfterEscape(QAbstractButton *opener)
{
    QWidget *main = opener->window();
    // The click must not run a nested event loop, as a directly called slot with QDialog::exec()
    // would: click() would then return only after the dialog had closed, and the wait below would
    // find nothing.
    opener->click();
    const bool opened = QTest::qWaitFor(
        [main] {
            // For a moment between two windows there may be no active window at all, which does
            // not count as opened.
            return QApplication::activeWindow() && QApplication::activeWindow() != main;
        },
        windowSystemMilliseconds);
    if (!opened)
        return QStringLiteral("nothing opened");
    QWidget *secondary = QApplication::activeWindow();
    QWidget *focus = QApplication::focusWidget();
    // The key goes where a real press would go, and a control that ignores it passes it up to its
    // window. With no focus widget the window gets it directly.
    QTest::keyClick(focus ? focus : secondary, Qt::Key_Escape);
    // Handing the focus back goes through the window system: wait for the state it settles in;
    // the answer below tells what it settled in otherwise.
    if (QTest::qWaitFor(
            [main, opener] {
                // Both are asked for, because the main window can become active before its control
                // has the focus again.
                return QApplication::activeWindow() == main
                       && QApplication::focusWidget() == opener;
            },
            windowSystemMilliseconds))
        return nameOf(opener);
    return QApplication::focusWidget() ? nameOf(QApplication::focusWidget())
                                       : QStringLiteral("none");
}

QStringList tabOrder(int limit)
{
    QStringList names;
    QWidget *start = QApplication::focusWidget();
    QWidget *current = start;
    // With nothing focused at the start the list stays empty. The limit is needed where Tab never
    // returns to the start, as in A, B, C, B, C.
    while (current && names.size() < limit) {
        names.append(nameOf(current));
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
        // Compared before the next append, so that a round A, B, C, A is listed as A, B, C.
        if (current == start)
            break;
    }
    return names;
}

QString spokenName(const QWidget *control)
{
    // The query takes a non-const object, hence the cast. QAccessible owns the interface it
    // returns, so it is not deleted here.
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget *>(control));
    if (!accessible)
        return QString();
    if (accessible->role() == QAccessible::ComboBox) {
        // The first label related to the box counts. Without one the result is empty, and
        // namingFaults reports the box as having no name.
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
    }
    return accessible->text(QAccessible::Name);
}

QStringList namingFaults(const QWidget *window)
{
    QStringList faults;
    // Maps each spoken name to the first control that has it; a third control of that name is
    // reported against the first as well. Names are compared exactly, so "Name" and "name" do not
    // clash.
    QHash<QString, QString> owners;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        // isVisibleTo asks whether the widget would be seen if the window were shown, so controls
        // on a tab page that is not in front are left out.
        if (!widget->isVisibleTo(window) || !isFocusable(widget))
            continue;
        const QString name = spokenName(widget);
        if (name.trimmed().isEmpty())
            faults.append(nameOf(widget) + QStringLiteral(": no name"));
        else if (owners.contains(name))
            faults.append(nameOf(widget) + QStringLiteral(": \"") + name
                          + QStringLiteral("\" as ") + owners.value(name));
        else
            owners.insert(name, nameOf(widget));
    }
    return faults;
}

QStringList mnemonicFaults(const QWidget *window)
{
    QStringList faults;
    // One table for buttons, tabs and captions, since they all compete for the same Alt keys in a
    // window. The letters are lower case, so "&Save" and "&size" clash.
    QHash<QChar, QString> owners;
    // The first to claim a letter keeps it, and later ones are reported against it. A caption
    // without a letter is a fault only where `required` is set.
    const auto claim = [&](const QString &owner, const QString &caption, bool required) {
        const QChar letter = mnemonicOf(caption);
        if (letter.isNull()) {
            if (required)
                faults.append(owner + QStringLiteral(": \"") + caption
                              + QStringLiteral("\" has no mnemonic"));
            return;
        }
        if (owners.contains(letter))
            faults.append(owner + QStringLiteral(": Alt+") + letter + QStringLiteral(" as ")
                          + owners.value(letter));
        else
            owners.insert(letter, owner);
    };
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            // A button with an icon alone has no caption that could carry a letter.
            if (button->text().isEmpty() || isPartOfField(button))
                continue;
            claim(nameOf(button), button->text(), true);
            if (spokenName(button).contains(QLatin1Char('&')))
                faults.append(nameOf(button) + QStringLiteral(": speaks the \"&\""));
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                claim(nameOf(tabs) + QStringLiteral(" tab ") + QString::number(i),
                      tabs->tabText(i), true);
        } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // QLabel acts on a mnemonic only when it has a buddy to pass the focus to. The caption
            // may do without a letter, but one that it has must not be taken.
            if (label->buddy())
                claim(nameOf(label->buddy()) + QStringLiteral(" caption"), label->text(), false);
        }
    }
    return faults;
}

QStringList layoutFaults(const QWidget *window, QSize screen)
{
    QStringList faults;
    // The default QSize() is not valid, which leaves this check out.
    if (screen.isValid() && (window->width() > screen.width() || window->height() > screen.height()))
        faults.append(QStringLiteral("window %1x%2 larger than the screen %3x%4")
                          .arg(window->width())
                          .arg(window->height())
                          .arg(screen.width())
                          .arg(screen.height()));
    // These two lists run in step: the rectangle at an index belongs to the control at the same
    // index.
    QList<const QWidget *> controls;
    QList<QRect> shown;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || !isControl(widget))
            continue;
        const QRect rect = shownRect(widget, window);
        if (rect.isEmpty())
            continue; // scrolled out of sight
        // Beyond the window's edge and in no scroll area: out of reach.
        if (!window->rect().contains(rect))
            faults.append(nameOf(widget) + QStringLiteral(" cut by the window's edge"));
        // Measures the widget's full size, not the part left in sight, so a row half scrolled away
        // is not taken for one that is too small.
        const QString fault = sizeFault(widget);
        if (!fault.isEmpty())
            faults.append(fault);
        // Compares only with controls met earlier, so each pair is looked at once. The parts in
        // sight are what count: a row scrolled away under a button below the area does not overlap
        // it.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // A control inside another lies on it by design, such as the line edit in an editable
            // combo box.
            if (controls.at(i)->isAncestorOf(widget) || widget->isAncestorOf(controls.at(i)))
                continue;
            if (shown.at(i).intersects(rect))
                faults.append(nameOf(widget) + QStringLiteral(" overlaps ")
                              + nameOf(controls.at(i)));
        }
        controls.append(widget);
        shown.append(rect);
    }
    return faults;
}

QMenu *contextMenuAt(QWidget *target, const QPoint &pos)
{
    // The event needs the point twice, in the target's own coordinates and on the screen, where a
    // menu is placed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    // The event is delivered before this returns, so the menu can be looked up right after. The
    // handler has to open it with popup(); with exec() the call would last until the menu closed.
    QApplication::sendEvent(target, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QString firstEntry(const QMenu *menu)
{
    // Accepts the null that contextMenuAt gives when no menu came up, so the two can be chained;
    // an empty text then stands for no menu or an empty one.
    return menu && !menu->actions().isEmpty() ? menu->actions().constFirst()->text() : QString();
}

} // namespace kolabrix::testing
