// The shared pieces behind keyboard use, screen readers and window sizes.
#include "accessibility.h"
#include "help_text.h"
#include "keyboard.h"
#include "window_checks.h"
#include "window_placement.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kolabrix;
using namespace kolabrix::testing;

namespace {

// Its 116 characters are long enough to wrap onto several lines at the widths the help text
// allows, which the size tests below depend on.
const QString longHelp = QStringLiteral(
    "The number of milliseconds after a solid harpoon hits the roof before it dies (ignore if "
    "you arn't using that weapon");

// A small window: a described field, a multi-line field, a nameless label and a button that
// puts the window away.
struct Form
{
    // Builds the window without showing it, so a test can install its key handling or change
    // descriptions first. The children get the window as parent and are deleted with it.
    Form()
    {
        window.setObjectName(QStringLiteral("FrmForm"));
        field = new QLineEdit(QStringLiteral("5000"), &window);
        field->setObjectName(QStringLiteral("TxtArg(19)"));
        field->setAccessibleDescription(longHelp);
        list = new QPlainTextEdit(&window);
        list->setObjectName(QStringLiteral("TxtLevels"));
        // Without this Tab would type a tab character into the list and keyboard users could not
        // leave it.
        list->setTabChangesFocus(true);
        done = new QPushButton(QStringLiteral("&Done"), &window);
        done->setObjectName(QStringLiteral("Command1"));
        // Stands for Qt's own parts, whose object names begin with "qt_" and which automation mode
        // must pass over.
        internal = new QWidget(&window);
        internal->setObjectName(QStringLiteral("qt_internal"));
        // Has no object name, so there is nothing to expose as its description.
        nameless = new QWidget(&window);
        auto *layout = new QVBoxLayout(&window);
        // The casts give all entries one type, without which the braced list could not be looped
        // over.
        for (QWidget *widget : {static_cast<QWidget *>(field), static_cast<QWidget *>(list),
                                static_cast<QWidget *>(done)})
            layout->addWidget(widget);
        // Hiding hangs on the button's click alone, so a window that goes away after Escape proves
        // the key went through the button.
        QObject::connect(done, &QPushButton::clicked, &window, &QWidget::hide);
    }

    // Owns the widgets the pointers below refer to; they become invalid when the form goes out of
    // scope.
    QWidget window;
    QLineEdit *field;
    QPlainTextEdit *list;
    QPushButton *done;
    QWidget *internal;
    QWidget *nameless;
};

} // namespace

// Tests that need a whole window build their own Form, so a button deleted or a window hidden in
// one has no effect on the next. Those that only measure text make bare widgets.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // automation mode set by one row cannot leak into the next.
    void cleanup() { qunsetenv("KOLABRIX_ACCESSIBLE_IDS"); }

    void automationModeNeedsExactlyOne_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QByteArray("1") << true;
        // A null byte array stands for a variable that is not set, while the row "empty" sets it
        // to an empty value; the test tells them apart with isNull.
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    // Without the mode a field keeps its help text as its description; with it every named
    // control, the window too, describes itself by its object name, Qt's own parts excepted.
    void automationModeNeedsExactlyOne()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, on);
        if (value.isNull())
            qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        else
            qputenv("KOLABRIX_ACCESSIBLE_IDS", value);
        QCOMPARE(automationMode(), on);
        Form form;
        exposeObjectNames(&form.window);
        // With the mode on, the object name replaces the help text. With it off, exposeObjectNames
        // must leave the text as it was.
        QCOMPARE(form.field->accessibleDescription(), on ? QStringLiteral("TxtArg(19)") : longHelp);
        QCOMPARE(form.done->accessibleDescription(),
                 on ? QStringLiteral("Command1") : QString());
        QCOMPARE(form.window.accessibleDescription(), on ? QStringLiteral("FrmForm") : QString());
        QVERIFY(form.internal->accessibleDescription().isEmpty());
        QVERIFY(form.nameless->accessibleDescription().isEmpty());
    }

    // Escape reaches the focused control first; what it leaves goes to the put-away button.
    void escapePutsTheWindowAway_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("putAway");
        QTest::newRow("from a field") << "TxtArg(19)" << Qt::KeyboardModifiers() << true;
        QTest::newRow("from a multi-line field") << "TxtLevels" << Qt::KeyboardModifiers()
                                                 << true;
        QTest::newRow("from the button") << "Command1" << Qt::KeyboardModifiers() << true;
        // The modifiers are written with their full type, because a value put in a row must have
        // exactly the type of its column. Escape with Shift is another key combination and must do
        // nothing.
        QTest::newRow("with Shift") << "TxtArg(19)" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << false;
    }

    void escapePutsTheWindowAway()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, putAway);
        Form form;
        putAwayOnEscape(&form.window, form.done);
        // Counts clicks besides looking at the window, so hiding it directly or clicking twice
        // would fail.
        QSignalSpy clicks(form.done, &QPushButton::clicked);
        // The window has to be active first: setFocus on a widget in an inactive window does not
        // give it the keyboard yet.
        QVERIFY(showActive(&form.window));
        // Looks the control up by the object name given in the row, so these names must match
        // those set in Form.
        auto *target = form.window.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape, modifiers);
        QCOMPARE(clicks.size(), putAway ? 1 : 0);
        QCOMPARE(form.window.isVisible(), !putAway);
        // Putting the window away does not undo or clear what is in the field.
        QCOMPARE(form.field->text(), QStringLiteral("5000"));
    }

    void escapeWithTheButtonGone()
    {
        Form form;
        putAwayOnEscape(&form.window, form.done);
        QVERIFY(showActive(&form.window));
        // The handler was set up with this button and must cope with its deletion. Deleting a
        // child also takes it off its parent's list, so the form does not delete it again.
        delete form.done;
        QTest::keyClick(form.field, Qt::Key_Escape);
        // With no button left to click, Escape leaves the window open and must not reach through
        // the old pointer.
        QVERIFY(form.window.isVisible());
    }

    // A shortcut runs the button's own path, from any window of the program, and nothing
    // while the button is disabled.
    void shortcutClicksTheButton()
    {
        Form form;
        auto *save = new QPushButton(QStringLiteral("&Save"), &form.window);
        clickOnShortcut(&form.window, QKeySequence(Qt::CTRL | Qt::Key_S), save);
        QSignalSpy clicks(save, &QPushButton::clicked);
        // A window of its own although it has a parent. It is declared after the form and so
        // destroyed before it; the other way round the parent would delete an object that lives on
        // the stack.
        QWidget other(&form.window, Qt::Dialog);
        auto *otherField = new QLineEdit(&other);
        QVERIFY(showActive(&form.window));
        QTest::keyClick(form.field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(clicks.size(), 1);
        // Makes the second window the active one, so the next key press comes from outside the
        // window that holds the button.
        QVERIFY(showActive(&other));
        otherField->setFocus();
        QTest::keyClick(otherField, Qt::Key_S, Qt::ControlModifier);
        // One click from each window; a shortcut limited to its own window would leave the count
        // at 1.
        QCOMPARE(clicks.size(), 2);
        save->setEnabled(false);
        QTest::keyClick(otherField, Qt::Key_S, Qt::ControlModifier);
        // The count stays at 2, since a disabled button does not react to the shortcut.
        QCOMPARE(clicks.size(), 2);
        // The key press must be used up by the shortcut and leave no character in the focused
        // field.
        QVERIFY(otherField->text().isEmpty());
        QCOMPARE(form.field->text(), QStringLiteral("5000"));
    }

    void mnemonicGoesOnTheFirstLetter_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("marked");
        // The ampersand goes in front of the letter, so "c" at index 4 gives "Sele&ct File".
        QTest::newRow("inside a word") << "Select File" << QChar('c') << "Sele&ct File";
        QTest::newRow("first of two") << "<-- Harpoon Twang" << QChar('w') << "<-- Harpoon T&wang";
        QTest::newRow("case counts") << "<-- Ball Pop" << QChar('P') << "<-- Ball &Pop";
        // A letter that does not occur leaves the caption unchanged, without a mnemonic added at
        // its end.
        QTest::newRow("not in the caption") << "Exit" << QChar('q') << "Exit";
    }

    void mnemonicGoesOnTheFirstLetter()
    {
        QFETCH(QString, caption);
        QFETCH(QChar, letter);
        QFETCH(QString, marked);
        QCOMPARE(withMnemonic(caption, letter), marked);
    }

    // At least a few words wide, at most a short line, and its height for a width follows a
    // new text and a new font.
    void helpTextWrapsAtAReadableWidth()
    {
        QWidget parent;
        HelpText help(longHelp, &parent);
        const QFontMetrics metrics = help.fontMetrics();
        // Widths are measured in average characters of the current font, so the limits of 18 and
        // 32 hold for any font size.
        QVERIFY(help.minimumSizeHint().width() >= metrics.averageCharWidth() * 18);
        QVERIFY(help.sizeHint().width() <= metrics.averageCharWidth() * 32 + 2);
        // 116 characters at up to about 32 a line need at least three lines.
        QVERIFY(help.sizeHint().height() >= 3 * metrics.lineSpacing());
        // The preferred height is the one that belongs to the preferred width, so a layout that
        // grants the hint cuts nothing.
        QCOMPARE(help.sizeHint().height(), help.heightForWidth(help.sizeHint().width()));

        const int width = help.minimumSizeHint().width();
        // Kept as the yardstick: a shorter text at the same width must be lower, a larger font
        // higher.
        const int longHeight = help.heightForWidth(width);
        help.setText(QStringLiteral("Short"));
        QVERIFY(help.heightForWidth(width) < longHeight);
        // A text shorter than the minimum width asks for no more than that minimum.
        QCOMPARE(help.sizeHint().width(), help.minimumSizeHint().width());
        help.setText(longHelp);
        // Going back to the long text gives the old height again, so no measurement of "Short" may
        // linger.
        QCOMPARE(help.heightForWidth(width), longHeight);
        QFont bigger = help.font();
        // Relies on a font sized in points, as pointSizeF returns -1 for one sized in pixels.
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        help.setFont(bigger);
        QVERIFY(help.heightForWidth(width) > longHeight);
    }

    // A help text breaks its lines where a wrapped label breaks the same text, at any width:
    // what it measures is what fits.
    void helpTextWrapsAsALabelDoes()
    {
        // Adds the places where line breaking is easily got wrong: two spaces in a row, slashes
        // and dots inside a path, and a forced line break.
        const QString text = longHelp + QStringLiteral("  (one per line), e.g. images/anImage.jpg or ../anImage.jpg.\nnext");
        QWidget parent;
        HelpText help(text, &parent);
        QLabel label(text, &parent);
        label.setWordWrap(true);
        for (qreal scale : {1.0, 1.5, 2.0}) {
            // Starts from the parent's font each time, so the scales do not multiply: the last
            // round is 2.0 times the font, not 1.5 times 2.0.
            QFont font = parent.font();
            font.setPointSizeF(font.pointSizeF() * scale);
            help.setFont(font);
            label.setFont(font);
            // Tries every pixel width from the minimum up to 999, since a difference in wrapping
            // may show at a single width only. The minimum is read again for each font.
            for (int width = help.minimumSizeHint().width(); width < 1000; ++width)
                QVERIFY2(help.heightForWidth(width) == label.heightForWidth(width),
                         qPrintable(QStringLiteral("at %1 x %2: %3 against %4")
                                        .arg(scale)
                                        .arg(width)
                                        .arg(help.heightForWidth(width))
                                        .arg(label.heightForWidth(width))));
        }
    }

    // The window opens at least at its planned size and as tall as its wrapped text needs; it
    // cannot be made narrower, nor so low that the text is cut.
    void windowFitsItsContent()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The help text twice over wraps onto many lines, so the planned height of 40 cannot hold
        // it.
        auto *help = new HelpText(longHelp + QLatin1Char(' ') + longHelp, &window);
        layout->addWidget(new QLineEdit(QStringLiteral("x"), &window));
        layout->addWidget(help);
        fitToContent(&window, QSize(100, 40));
        QVERIFY(window.width() >= 100);
        QVERIFY(window.height() > 40);
        // The width it opens with is also the narrowest allowed, because narrower text would wrap
        // onto more lines than the height allows for.
        QCOMPARE(window.minimumWidth(), window.width());
        QVERIFY(showActive(&window));
        QVERIFY2(layoutFaults(&window).isEmpty(), qPrintable(layoutFaults(&window).join('\n')));
        window.resize(window.minimumSize());
        // Waits, as the window system may apply a new size only after resize has returned.
        QTRY_COMPARE(window.size(), window.minimumSize());
        QVERIFY2(layoutFaults(&window).isEmpty(), qPrintable(layoutFaults(&window).join('\n')));

        const QRect screen = window.screen()->availableGeometry();
        // Twice the height available forces fitScreenHeight to act on a screen of any size.
        window.resize(window.width(), screen.height() * 2);
        fitScreenHeight(&window);
        // The result must stay below the available height, but not at the cost of the minimum the
        // content needs.
        QVERIFY(window.height() < screen.height());
        QVERIFY(window.height() >= window.minimumHeight());
    }

    // The checks the windows' tests rely on see a cut text and an overlap.
    void layoutChecksSeeCutsAndOverlaps()
    {
        // No layout here: one would move the children and undo the faults placed by hand.
        QWidget window;
        auto *field = new QLineEdit(QStringLiteral("Harlans Level"), &window);
        // 30 pixels are too narrow for the words in the field.
        field->setGeometry(0, 0, 30, 24);
        auto *help = new HelpText(longHelp, &window);
        // One line's height for a text that wraps, and placed to cover part of the field: x 20 to
        // 29 and y 10 to 23 are shared, 10 by 14 pixels.
        help->setGeometry(20, 10, 200, 16);
        window.resize(300, 100);
        QVERIFY(showActive(&window));
        // The window is 300 wide against a limit of 200, while its height of 100 just meets the
        // limit.
        const QStringList faults = layoutFaults(&window, QSize(200, 100));
        // One fault each for the window's size, the cut field, the cut help text and the overlap.
        QCOMPARE(faults.size(), 4);
        QVERIFY(faults.at(0).startsWith(QLatin1String("window 300x100 larger")));
        // Only the window's fault has a fixed place, at the front; the others are looked for in
        // the joined text, so their order may change.
        QVERIFY(faults.join('\n').contains(QLatin1String("\"Harlans Level\" needs")));
        QVERIFY(faults.join('\n').contains(QLatin1String("wrapped text needs")));
        QVERIFY(faults.join('\n').contains(QLatin1String(" overlaps ")));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
