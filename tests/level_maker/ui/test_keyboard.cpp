// The level maker by keyboard, as a screen reader hears it, and laid out at the text size the
// test runs with (ctest runs it again with 1.5 times the text).
#include "level_maker_fixture.h"

#include "about_window.h"
#include "field_text.h"
#include "level_fields.h"
#include "test_files.h"
#include "window_checks.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using namespace kolabrix::testing;

namespace {

// 800 pixels high, less a title bar.
const QSize smallScreen(1280, 760);

QStringList fieldNames(const QList<int> &fields)
{
    QStringList names;
    for (int i : fields)
        names.append(QStringLiteral("TxtArg(%1)").arg(i));
    return names;
}

// `order` without the names that `expected` does not know, so that a control added later
// elsewhere leaves the test alone while these keep their order.
QStringList known(const QStringList &order, const QStringList &expected)
{
    QStringList kept;
    for (const QString &name : order) {
        if (expected.contains(name))
            kept.append(name);
    }
    return kept;
}

QWidget *secondaryWindow(KolabrixLevelMaker &window, const QString &which)
{
    if (which == QLatin1String("Add Level"))
        return window.addLevelWindow();
    return window.addBallWindow();
}

} // namespace

class TestLevelMakerKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { qunsetenv("KOLABRIX_ACCESSIBLE_IDS"); }

    void tabLeavesTheLevelsText()
    {
        KolabrixLevelMaker window;
        QVERIFY(showActive(&window));
        setFieldText(window.TxtLevels, QStringLiteral("L 1,2\r\nB 50,50,4,-10,1,0"));
        window.TxtLevels->setFocus();
        QTest::keyClick(window.TxtLevels, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.CmdAddBall);
        QTest::keyClick(window.CmdAddBall, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window.TxtLevels);
        QCOMPARE(levelsText(window), QStringLiteral("L 1,2\r\nB 50,50,4,-10,1,0"));
    }

    // The focus starts in the title; Tab visits the header fields, the levels text with its
    // buttons, and the commands last.
    void mainWindowTabOrder()
    {
        KolabrixLevelMaker window;
        QVERIFY(showActive(&window));
        const QStringList expected{"TxtTitle",  "TxtStartingLives", "TxtBonusLives", "TxtTypeFile",
                                   "TxtAuthor", "TxtLevels",        "CmdAddBall",    "CmdAddLevel",
                                   "CmdEditLevel", "CmdAbout",      "CmdLoad",       "CmdChooseFile",
                                   "CmdBuild",  "CmdExit"};
        const QStringList order = tabOrder();
        QCOMPARE(order.constFirst(), QStringLiteral("TxtTitle"));
        QCOMPARE(known(order, expected), expected);
    }

    void addLevelTabOrder_data()
    {
        QTest::addColumn<bool>("ballDrop");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("general") << false << fieldNames(generalTabFields());
        // The ball-drop fields take the focus only while they can be edited.
        QTest::newRow("ball drop") << true << fieldNames(ballDropTabFields());
    }

    void addLevelTabOrder()
    {
        QFETCH(bool, ballDrop);
        QFETCH(QStringList, fields);
        KolabrixLevelMaker window;
        FrmAddLevel *addLevel = window.addLevelWindow();
        if (ballDrop) {
            addLevel->ChkBallDrop->setChecked(true);
            addLevel->SSTab1->setCurrentIndex(1);
            addLevel->TxtArg.at(ballDropTabFields().constFirst())->setFocus();
        }
        QVERIFY(showActive(addLevel));
        const QStringList after{"ChkBallDrop", "CmdAddThis", "Command1", "qt_tabwidget_tabbar"};
        QCOMPARE(tabOrder(), fields + after);
    }

    void addBallTabOrder()
    {
        KolabrixLevelMaker window;
        QVERIFY(showActive(window.addBallWindow()));
        QCOMPARE(tabOrder(), (QStringList{"TxtBX", "TxtBY", "TxtBSize", "TxtBiv", "TxtBhd",
                                          "TxtType", "CmdAddThis", "CmdAddBallList",
                                          "Command1"}));
    }

    void escapeHidesAndKeepsTheTexts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("field");
        QTest::newRow("Add Level") << "Add Level" << "TxtArg(2)";
        QTest::newRow("Add Ball") << "Add Ball" << "TxtBY";
    }

    // Escape does what "Done" does: the window stays, hidden, with its texts, and the next
    // showing brings them back.
    void escapeHidesAndKeepsTheTexts()
    {
        QFETCH(QString, which);
        QFETCH(QString, field);
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        QWidget *secondary = secondaryWindow(window, which);
        QVERIFY(showActive(secondary));
        auto *edit = secondary->findChild<QLineEdit *>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-77"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!secondary->isVisible());
        QCOMPARE(secondaryWindow(window, which), secondary);
        QCOMPARE(edit->text(), QStringLiteral("-77"));
        QVERIFY(isFieldEmpty(window.TxtLevels));
        QVERIFY(script.shown.isEmpty());
    }

    void escapeGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("opener");
        for (const char *name : {"CmdAddLevel", "CmdAddBall", "CmdPreview", "CmdAbout"})
            QTest::newRow(name) << name;
    }

    // Put away with Escape, a window gives the focus back to the button that opened it, also
    // where that button did not take the focus when it was pressed.
    void escapeGivesTheFocusBack()
    {
        QFETCH(QString, opener);
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        QVERIFY(showActive(&window));
        QCOMPARE(focusAfterEscape(window.findChild<QPushButton *>(opener)), opener);
    }

    // Add Level, Add Ball and the preview stay in front of the main window, also where they
    // overlap it: dialog-type windows of it.
    void secondaryWindowsBelongToTheMainWindow()
    {
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        for (QWidget *secondary : {static_cast<QWidget *>(window.addLevelWindow()),
                                   static_cast<QWidget *>(window.addBallWindow()),
                                   static_cast<QWidget *>(window.previewWindow())}) {
            QCOMPARE(secondary->parentWidget(), &window);
            QCOMPARE(secondary->windowType(), Qt::Dialog);
            QCOMPARE(secondary->windowModality(), Qt::NonModal);
        }
    }

    void titlesAreExact()
    {
        KolabrixLevelMaker window;
        QVERIFY(showActive(&window));
        QCOMPARE(window.windowHandle()->title(), QStringLiteral("kolabrix.kxl - Kolabrix Level Maker"));
        window.CmdAddLevel->click();
        QCOMPARE(window.addLevelWindow()->windowHandle()->title(), QStringLiteral("Add Level"));
        window.CmdAddBall->click();
        QCOMPARE(window.addBallWindow()->windowHandle()->title(), QStringLiteral("Add Ball"));
    }

    // Ctrl+S builds the scenario file the title names, as "Build" does, and the marker goes;
    // Ctrl+Q then ends the program without a question.
    void ctrlSBuildsTheFileTheTitleNames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("levels.kxl"));
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        chooseScenario(window, script, path);
        QCOMPARE(window.windowTitle(), QStringLiteral("levels.kxl[*] - Kolabrix Level Maker"));
        QVERIFY(showActive(&window));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QVERIFY(window.isWindowModified());
        script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messageTexts(script), QStringList{QStringLiteral("Done")});
        QVERIFY(readBytes(path).contains("\r\n" + window.TxtTitle->text().toLatin1() + "\r\n"));
        QVERIFY(!window.isWindowModified());
        script.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(script.shown.isEmpty());
    }

    void ctrlQAsksBeforeExit()
    {
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        QVERIFY(showActive(&window));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(script.shown.size(), 1);
        QCOMPARE(script.shown.first().title, QStringLiteral("Exit?"));
        QVERIFY(window.isVisible());
    }

    void fieldsSpeakTheirHelpTexts()
    {
        KolabrixLevelMaker window;
        QCOMPARE(window.TxtBonusLives->accessibleDescription(),
                 headerField(HeaderField::BonusLives).help);
        QCOMPARE(window.addBallWindow()->TxtBhd->accessibleDescription(), ballFields().at(4).help);
        QCOMPARE(window.addLevelWindow()->TxtArg.at(25)->accessibleDescription(),
                 levelFields().at(25).help);
        QVERIFY(window.CmdBuild->accessibleDescription().isEmpty());
    }

    void automationModeDescribesByObjectName()
    {
        qputenv("KOLABRIX_ACCESSIBLE_IDS", "1");
        KolabrixLevelMaker window;
        FrmAddLevel *addLevel = window.addLevelWindow();
        FrmAddBall *addBall = window.addBallWindow();
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        QCOMPARE(window.TxtBonusLives->accessibleDescription(), QStringLiteral("TxtBonusLives"));
        QCOMPARE(window.CmdEditLevel->accessibleDescription(), QStringLiteral("CmdEditLevel"));
        QCOMPARE(addLevel->TxtArg.at(25)->accessibleDescription(), QStringLiteral("TxtArg(25)"));
        QCOMPARE(addLevel->ChkBallDrop->accessibleDescription(), QStringLiteral("ChkBallDrop"));
        QCOMPARE(addBall->TxtBhd->accessibleDescription(), QStringLiteral("TxtBhd"));
        QCOMPARE(addBall->accessibleDescription(), QStringLiteral("FrmAddBall"));
    }

    void namesAndMnemonics_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("tab");
        QTest::newRow("main window") << "main" << 0;
        QTest::newRow("Add Level, General") << "Add Level" << 0;
        QTest::newRow("Add Level, Ball Drop Settings") << "Add Level" << 1;
        QTest::newRow("Add Ball") << "Add Ball" << 0;
    }

    // Every control a screen reader can reach has a name of its own, and every button, check
    // box and tab its own Alt letter, among all that the window shows.
    void namesAndMnemonics()
    {
        QFETCH(QString, which);
        QFETCH(int, tab);
        KolabrixLevelMaker window;
        QWidget *shown = which == QLatin1String("main") ? &window : secondaryWindow(window, which);
        if (tab)
            window.addLevelWindow()->SSTab1->setCurrentIndex(tab);
        QVERIFY(showActive(shown));
        QVERIFY2(namingFaults(shown).isEmpty(), qPrintable(namingFaults(shown).join('\n')));
        QVERIFY2(mnemonicFaults(shown).isEmpty(), qPrintable(mnemonicFaults(shown).join('\n')));
    }

    void layoutHoldsEveryText_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("main window") << "main" << 0 << false;
        for (bool smallest : {false, true}) {
            const char *size = smallest ? ", smallest" : "";
            QTest::addRow("Add Level, General%s", size) << "Add Level" << 0 << smallest;
            QTest::addRow("Add Level, Ball Drop Settings%s", size) << "Add Level" << 1 << smallest;
            QTest::addRow("Add Ball%s", size) << "Add Ball" << 0 << smallest;
        }
    }

    // Every caption, help text and field value whole and nothing overlapping, as the window
    // opens and at the smallest size it allows (the Add Level rows scroll there).
    void layoutHoldsEveryText()
    {
        QFETCH(QString, which);
        QFETCH(int, tab);
        QFETCH(bool, smallest);
        KolabrixLevelMaker window;
        QWidget *shown = which == QLatin1String("main") ? &window : secondaryWindow(window, which);
        if (tab)
            window.addLevelWindow()->SSTab1->setCurrentIndex(tab);
        QVERIFY(showActive(shown));
        if (smallest)
            shown->resize(shown->minimumSize());
        QTRY_VERIFY2(layoutFaults(shown, smallScreen).isEmpty(),
                     qPrintable(layoutFaults(shown, smallScreen).join('\n')));
    }
};

KOLABRIX_WINDOW_TEST_MAIN(TestLevelMakerKeyboard)
#include "test_keyboard.moc"
