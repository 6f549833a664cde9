// The ball type editor by keyboard, as a screen reader hears it, and laid out at the text size
// the test runs with (ctest runs it again with 1.5 times the text).
#include "about_window.h"
#include "add_type_window.h"
#include "field_text.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "type_window.h"
#include "window_checks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kolabrix;
using namespace kolabrix::balltypes;
using namespace kolabrix::testing;

namespace {

// 800 pixels high, less a title bar.
const QSize smallScreen(1280, 760);

QStringList indexedNames(const char *array, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
    return names;
}

FrmAddType *openAddType(FrmType &main)
{
    main.CmdAdd->click();
    return main.addTypeWindow();
}

} // namespace

class TestBallTypesKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        m_script.clear();
    }

    // The body text has the focus at start: Tab must not put a tab character into the file.
    void tabLeavesTheBodyText()
    {
        FrmType main;
        QVERIFY(showActive(&main));
        QCOMPARE(QApplication::focusWidget(), main.TxtBody);
        setFieldText(main.TxtBody, QStringLiteral("simple\r\n1,2"));
        QTest::keyClick(main.TxtBody, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), main.CmdAdd);
        QTest::keyClick(main.CmdAdd, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), main.TxtBody);
        QCOMPARE(fieldText(main.TxtBody), QStringLiteral("simple\r\n1,2"));
    }

    void mainWindowTabOrder()
    {
        FrmType main;
        QVERIFY(showActive(&main));
        QCOMPARE(tabOrder(), (QStringList{"TxtBody", "CmdAdd", "CmdOpen", "CmdSave", "CmdAbout",
                                          "CmdExit"}));
    }

    void addTypeTabOrder_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QStringList>("order");
        const QStringList simple = indexedNames("TxtSimple", simpleFieldCount);
        // The option group is one stop, at its first option, whichever is selected.
        const QStringList commands{"CmdAdd", "CmdHide", "OptComplexity(0)"};
        // The extended fields take the focus only while they can be edited.
        QTest::newRow("simple") << false << simple + commands;
        QTest::newRow("extended") << true
                                  << simple + indexedNames("TxtExtended", extendedFieldCount)
                                         + commands;
    }

    // The focus starts in the first field, under the two options, which Shift+Tab reaches.
    void addTypeTabOrder()
    {
        QFETCH(bool, extended);
        QFETCH(QStringList, order);
        FrmType main;
        FrmAddType *add = openAddType(main);
        if (extended) {
            add->OptComplexity[1]->click();
            add->TxtSimple[0]->setFocus();
        }
        QVERIFY(showActive(add));
        QCOMPARE(tabOrder(), order);
    }

    // Escape does what "Hide" does: the window stays, hidden, with its texts and option, and
    // adds nothing to the body.
    void escapeHidesAndKeepsTheTexts()
    {
        FrmType main;
        FrmAddType *add = openAddType(main);
        QVERIFY(showActive(add));
        add->OptComplexity[1]->click();
        QLineEdit *field = add->TxtExtended[2];
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("-9,+9"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!add->isVisible());
        QCOMPARE(main.addTypeWindow(), add);
        QCOMPARE(openAddType(main), add);
        QCOMPARE(field->text(), QStringLiteral("-9,+9"));
        QVERIFY(add->OptComplexity[1]->isChecked());
        QVERIFY(isFieldEmpty(main.TxtBody));
    }

    void escapeGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("Add Type") << "CmdAdd";
        QTest::newRow("About") << "CmdAbout";
    }

    // Put away with Escape, a window gives the focus back to the button that opened it, also
    // where that button did not take the focus when it was pressed.
    void escapeGivesTheFocusBack()
    {
        QFETCH(QString, opener);
        FrmType main;
        QVERIFY(showActive(&main));
        QCOMPARE(focusAfterEscape(main.findChild<QPushButton *>(opener)), opener);
    }

    void addTypeBelongsToTheMainWindow()
    {
        FrmType main;
        FrmAddType *add = openAddType(main);
        QCOMPARE(add->parentWidget(), &main);
        QCOMPARE(add->windowType(), Qt::Dialog);
        QCOMPARE(add->windowModality(), Qt::NonModal);
    }

    void titlesAreExact()
    {
        FrmType main;
        QVERIFY(showActive(&main));
        QCOMPARE(main.windowHandle()->title(), QStringLiteral("Kolabrix Ball Types"));
        QCOMPARE(openAddType(main)->windowHandle()->title(), QStringLiteral("Add Ball Type"));
        main.CmdAbout->click();
        QCOMPARE(main.about()->window()->windowHandle()->title(),
                 QStringLiteral("About Moro Software"));
    }

    // Ctrl+S asks for a file while there is none, then saves to it without a dialog; Ctrl+Shift+S
    // is Save As, with its dialog; Ctrl+Q is "Exit", which asks only while the body has unsaved
    // changes. The title names the file saved to, and its marker goes with a good save only.
    void shortcutsTakeTheButtonsPaths()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("type.kxbt"));
        FrmType main;
        QVERIFY(showActive(&main));
        openAddType(main)->CmdAdd->click();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        m_script.files.enqueue(path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_script.shown.size(), 1);
        QCOMPARE(m_script.shown.first().kind, ScriptedPrompter::Kind::ChooseFile);
        QVERIFY(testing::readBytes(path).contains("400,300,200,100,050"));
        QCOMPARE(main.windowTitle(), QStringLiteral("type.kxbt[*] - Kolabrix Ball Types"));
        QVERIFY(!main.isWindowModified());

        main.TxtBody->setFocus();
        QTest::keyClicks(main.TxtBody, QStringLiteral("Ctrl+S"));
        QVERIFY(main.isWindowModified());
        m_script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_script.shown.isEmpty());
        QVERIFY(testing::readBytes(path).contains("Ctrl+S"));
        QVERIFY(!main.isWindowModified());

        const QString other = dir.filePath(QStringLiteral("other.kxbt"));
        m_script.files.enqueue(other);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_script.shown.size(), 1);
        QCOMPARE(m_script.shown.first().kind, ScriptedPrompter::Kind::ChooseFile);
        QCOMPARE(testing::readBytes(other), testing::readBytes(path));
        QCOMPARE(main.windowTitle(), QStringLiteral("other.kxbt[*] - Kolabrix Ball Types"));

        // A save that fails leaves the marker.
        QVERIFY(QFile::remove(other));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other.kxbt")));
        QTest::keyClicks(main.TxtBody, QStringLiteral("z"));
        m_script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_script.messages().value(0).text, QStringLiteral("Error writing to the file"));
        QVERIFY(main.isWindowModified());

        // Nothing unsaved: Ctrl+Q ends the program without a question.
        main.TxtBody->undo();
        QVERIFY(!main.isWindowModified());
        m_script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(m_script.shown.isEmpty());

        main.TxtBody->setFocus();
        QTest::keyClicks(main.TxtBody, QStringLiteral("x"));
        m_script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_script.shown.size(), 1);
        QCOMPARE(m_script.shown.first().title, QStringLiteral("Exit?"));
        QVERIFY(main.isVisible());
    }

    void automationModeDescribesByObjectName()
    {
        qputenv("KOLABRIX_ACCESSIBLE_IDS", "1");
        FrmType main;
        FrmAddType *add = openAddType(main);
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        QCOMPARE(main.TxtBody->accessibleDescription(), QStringLiteral("TxtBody"));
        QCOMPARE(main.CmdOpen->accessibleDescription(), QStringLiteral("CmdOpen"));
        QCOMPARE(add->TxtExtended[6]->accessibleDescription(), QStringLiteral("TxtExtended(6)"));
        QCOMPARE(add->OptComplexity[1]->accessibleDescription(),
                 QStringLiteral("OptComplexity(1)"));

        FrmType plain;
        QVERIFY(plain.TxtBody->accessibleDescription().isEmpty());
        QVERIFY(openAddType(plain)->TxtSimple[0]->accessibleDescription().isEmpty());
    }

    void namesAndMnemonics_data()
    {
        QTest::addColumn<bool>("addType");
        QTest::newRow("main window") << false;
        QTest::newRow("Add Ball Type") << true;
    }

    // Every control a screen reader can reach has a name of its own, and every button and
    // option its own Alt letter.
    void namesAndMnemonics()
    {
        QFETCH(bool, addType);
        FrmType main;
        QWidget *shown = addType ? static_cast<QWidget *>(openAddType(main)) : &main;
        QVERIFY(showActive(shown));
        QVERIFY2(namingFaults(shown).isEmpty(), qPrintable(namingFaults(shown).join('\n')));
        QVERIFY2(mnemonicFaults(shown).isEmpty(), qPrintable(mnemonicFaults(shown).join('\n')));
    }

    void layoutHoldsEveryText_data()
    {
        QTest::addColumn<bool>("addType");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("main window") << false << false;
        QTest::newRow("main window, smallest") << false << true;
        QTest::newRow("Add Ball Type") << true << false;
        QTest::newRow("Add Ball Type, smallest") << true << true;
    }

    // Every label and field value whole and nothing overlapping, as the window opens and at the
    // smallest size it allows.
    void layoutHoldsEveryText()
    {
        QFETCH(bool, addType);
        QFETCH(bool, smallest);
        FrmType main;
        QWidget *shown = addType ? static_cast<QWidget *>(openAddType(main)) : &main;
        QVERIFY(showActive(shown));
        if (smallest)
            shown->resize(shown->minimumSize());
        QTRY_VERIFY2(layoutFaults(shown, smallScreen).isEmpty(),
                     qPrintable(layoutFaults(shown, smallScreen).join('\n')));
    }

private:
    ScriptedPrompter m_script;
    PrompterOverride m_override{m_script};
};

KOLABRIX_WINDOW_TEST_MAIN(TestBallTypesKeyboard)
#include "test_keyboard.moc"
