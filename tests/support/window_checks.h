#pragma once

#include <QApplication>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

class QAbstractButton;
class QMenu;
class QPoint;
class QWidget;

namespace kolabrix::testing {

// Shows `window` and waits until it is the active window, so that key presses reach it.
bool showActive(QWidget *window);

// Clicks `opener` in its window, which must be active, waits for the window it opens to become
// the active one, and puts that away with Escape: the control that has the focus then, by its
// object name ("none" when no control has it).
QString focusAfterEscape(QAbstractButton *opener);

// The object names of the controls Tab visits in the active window, starting with the one that
// has the focus, until the focus comes back to it (or after `limit` presses). Qt's own parts,
// such as a tab widget's tab bar, appear by their "qt_" names.
QStringList tabOrder(int limit = 200);

// What a screen reader on Linux speaks as the control's name: its accessible name, and for a
// combo box (whose name is its current text there) the text of the label that names it.
QString spokenName(const QWidget *control);

// The visible focusable controls of `window` whose spoken name is empty or shared with another,
// as "objectName: name" lines.
QStringList namingFaults(const QWidget *window);

// The visible buttons, option buttons, check boxes and tabs of `window` that have no Alt
// mnemonic, share one with another, or speak the "&" in their name, one line each.
QStringList mnemonicFaults(const QWidget *window);

// What a user would see cut or covered in `window` as it is laid out now, one line each: visible
// controls that overlap, wrapped labels lower than their text needs, labels and buttons smaller
// than their text, single-line fields narrower than the text they hold beside their mark icons,
// controls cut by the window's edge; and a window larger than `screen`, where it is given.
QStringList layoutFaults(const QWidget *window, QSize screen = QSize());

// Asks `target` for its context menu at `pos` as a right click does, and gives the menu that
// popped up; nullptr when none did.
QMenu *contextMenuAt(QWidget *target, const QPoint &pos);

// The text of a menu's first action, as the menu shows it.
QString firstEntry(const QMenu *menu);

} // namespace kolabrix::testing

// Like QTEST_MAIN, but the application measures text as the programs do: QTEST_MAIN sets
// Qt::AA_Use96Dpi, under which larger text (QT_FONT_DPI) changes some measures and not others.
#define KOLABRIX_WINDOW_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                              \
    {                                                                                             \
        QApplication app(argc, argv);                                                             \
        TestObject test;                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
