// The config editor by keyboard, as a screen reader hears it, and laid out at the text size the
// test runs with (ctest runs it again with 1.5 times the text).
#include "about_window.h"
#include "field_text.h"
#include "game_settings.h"
#include "kolabrix_window.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "weapon_settings_window.h"
#include "window_checks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kolabrix;
using namespace kolabrix::config;
using namespace kolabrix::testing;

namespace {

// 800 pixels high, less a title bar.
const QSize smallScreen(1280, 760);

const QStringList commandsAfterEachPage{
    "TxtSettingsFile", "CmdLoadSettings", "CmdSave",   "CmdAbout", "CmdBuild",
    "CmdBuildAll",     "CmdLaunch",       "CmdExit",   "qt_tabwidget_tabbar"};

QWidget *control(const QWidget *root, const QString &name)
{
    QWidget *found = root->findChild<QWidget *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// One window in a temporary working directory, with the scripted prompter in place.
struct Session
{
    Session()
        : override(prompter)
    {
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        window.setWorkingDirectory(dir.path());
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    PrompterOverride override;
    Kolabrix window;
};

} // namespace

class TestConfigKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabLeavesTheListTexts_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("next");
        QTest::newRow("background list") << 3 << "TxtBackgrounds" << "CmdAddBackground";
        QTest::newRow("sound list") << 4 << "TxtSoundFile" << "TxtCurrentSound";
    }

    void tabLeavesTheListTexts()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, next);
        Session s;
        s.window.TabMain->setCurrentIndex(tab);
        QVERIFY(showActive(&s.window));
        auto *text = static_cast<QPlainTextEdit *>(control(&s.window, list));
        setFieldText(text, QStringLiteral("one.gif\r\ntwo.gif"));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control(&s.window, next));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), text);
        QCOMPARE(fieldText(text), QStringLiteral("one.gif\r\ntwo.gif"));
    }

    // The focus starts in the first field of the page in front; Tab goes top to bottom, each
    // field before its button, the commands under the pages last, then the tabs.
    void tabOrderOfEachPage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("File Options") << 0 << QStringList{"TxtFilename", "DirList", "DrvList"};
        QTest::newRow("Game Options 1")
            << 1
            << QStringList{"TxtWidth", "TxtHeight",     "TxtFactor", "OptBack(0)",
                           "TxtBackColour", "TxtIntro", "CmdIntro",  "TxtEnd",
                           "Command1",  "CmdWeaponSettings"};
        QTest::newRow("Game Options 2")
            << 2
            << QStringList{"TxtBallFrameRate",     "TxtBallStepRate",    "TxtCharacterFrameRate",
                           "TxtCharacterStepRate", "TxtWeaponFrameRate", "TxtWeaponStepRate",
                           "TxtLevelFile",         "CmdChooseLevel"};
        QTest::newRow("Background File")
            << 3
            << QStringList{"TxtBackgrounds", "CmdAddBackground", "TxtBackgroundFile",
                           "CmdSelectBack", "CmdBuildBack"};
        QStringList sound{"TxtSoundFile", "TxtCurrentSound", "CmdSelectSoundFile"};
        for (int i = 0; i < 8; ++i)
            sound.append(QStringLiteral("CmdSoundType(%1)").arg(i));
        sound << "TxtSoundFilename" << "CmdSelectSound" << "CmdBuildSound";
        QTest::newRow("Sound File") << 4 << sound;
    }

    void tabOrderOfEachPage()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        Session s;
        if (tab != s.window.TabMain->currentIndex()) {
            s.window.TabMain->setCurrentIndex(tab);
            control(&s.window, order.constFirst())->setFocus();
        }
        QVERIFY(showActive(&s.window));
        QCOMPARE(tabOrder(), order + commandsAfterEachPage);
    }

    void advancedSettingsTabOrder()
    {
        Session s;
        s.window.CmdWeaponSettings->click();
        FrmWeaponSettings *advanced = s.window.existingWeaponSettings();
        QVERIFY(showActive(advanced));
        QCOMPARE(tabOrder(), (QStringList{"TxtHarpHeadLength", "TxtFrozenHarpoonHeadLength",
                                          "TxtHarpoonFrozenTime", "TxtAbsoluteMaxWeapons",
                                          "TxtAltImages", "CmdSelectAlternate", "TxtBallType",
                                          "CmdSelType", "CmdHide"}));
    }

    // Escape does what "Hide" does, from a field as from a button: the window stays, hidden,
    // with what was typed.
    void escapeHidesTheAdvancedSettings()
    {
        Session s;
        s.window.CmdWeaponSettings->click();
        FrmWeaponSettings *advanced = s.window.existingWeaponSettings();
        QVERIFY(showActive(advanced));
        QLineEdit *field = advanced->field(Setting::TxtHarpoonFrozenTime);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("123"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!advanced->isVisible());
        QCOMPARE(s.window.existingWeaponSettings(), advanced);
        QCOMPARE(field->text(), QStringLiteral("123"));

        s.window.CmdWeaponSettings->click();
        QVERIFY(showActive(advanced));
        QTest::keyClick(advanced->CmdSelType, Qt::Key_Escape);
        QVERIFY(!advanced->isVisible());
        QCOMPARE(s.window.currentSettings()[Setting::TxtHarpoonFrozenTime], QStringLiteral("123"));
        QVERIFY(s.prompter.shown.isEmpty());
    }

    void escapeGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("Advanced Settings") << "CmdWeaponSettings";
        QTest::newRow("About") << "CmdAbout";
    }

    // Put away with Escape, a window gives the focus back to the button that opened it, also
    // where that button did not take the focus when it was pressed.
    void escapeGivesTheFocusBack()
    {
        QFETCH(QString, opener);
        Session s;
        QVERIFY(showActive(&s.window));
        QCOMPARE(focusAfterEscape(static_cast<QPushButton *>(control(&s.window, opener))), opener);
    }

    // The advanced settings stay in front of the main window: a dialog-type window of it.
    void advancedSettingsBelongToTheMainWindow()
    {
        Session s;
        FrmWeaponSettings *advanced = s.window.weaponSettings();
        QCOMPARE(advanced->parentWidget(), &s.window);
        QCOMPARE(advanced->windowType(), Qt::Dialog);
        QCOMPARE(advanced->windowModality(), Qt::NonModal);
    }

    // What the window system shows: the placeholder for unsaved changes resolved, no program
    // name added.
    void titlesAreExact()
    {
        Kolabrix window;
        QVERIFY(showActive(&window));
        QCOMPARE(window.windowHandle()->title(), QDir(window.workingDirectory()).dirName()
                                                     + QStringLiteral(" - Kolabrix - Config Editor"));
        window.CmdWeaponSettings->click();
        QCOMPARE(window.existingWeaponSettings()->windowHandle()->title(),
                 QStringLiteral("Kolabrix - Advanced Settings"));
        window.CmdAbout->click();
        QCOMPARE(window.about()->window()->windowHandle()->title(),
                 QStringLiteral("About Moro Software"));
    }

    // Ctrl+S is "Save Settings", question first; Ctrl+Q is "Exit", question first.
    void shortcutsTakeTheButtonsPaths()
    {
        Session s;
        QVERIFY(showActive(&s.window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(s.prompter.shown.size(), 1);
        QCOMPARE(s.prompter.shown.first().title, QStringLiteral("Save Settings?"));
        QVERIFY(!QFileInfo::exists(s.dir.filePath(QStringLiteral("default.kxcf"))));

        s.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(s.prompter.messages().last().title, QStringLiteral("Saved"));
        QVERIFY(QFileInfo::exists(s.dir.filePath(QStringLiteral("default.kxcf"))));

        // Saved: Ctrl+Q ends the program without a question; unsaved, it asks.
        s.prompter.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(s.prompter.shown.isEmpty());
        s.window.field(Setting::TxtWidth)->setText(QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(s.prompter.shown.size(), 1);
        QCOMPARE(s.prompter.shown.first().title, QStringLiteral("Exit?"));
        QVERIFY(s.window.isVisible());
    }

    void fieldsSpeakTheirHelpTexts()
    {
        Session s;
        const auto help = [](Setting setting) { return settingInfo(setting).help; };
        QCOMPARE(control(&s.window, "TxtWidth")->accessibleDescription(), help(Setting::TxtWidth));
        QCOMPARE(control(&s.window, "TxtWeaponStepRate")->accessibleDescription(),
                 help(Setting::TxtWeaponStepRate));
        QCOMPARE(control(&s.window, "OptBack(1)")->accessibleDescription(),
                 help(Setting::OptBack));
        QCOMPARE(s.window.DirList->accessibleDescription(), help(Setting::DirList));
        QCOMPARE(s.window.TxtBackgrounds->accessibleDescription(), help(Setting::TxtBackgrounds));
        // A file name that finds no file leads its description with that finding.
        QVERIFY(kolabrix::testing::writeBytes(
            s.dir.filePath(GameSettings()[Setting::TxtBallType]), QByteArray()));
        QTRY_COMPARE(
            s.window.weaponSettings()->field(Setting::TxtBallType)->accessibleDescription(),
            help(Setting::TxtBallType));
        QVERIFY(s.window.CmdBuild->accessibleDescription().isEmpty());
        QCOMPARE(spokenName(s.window.DrvList), QStringLiteral("Drive:"));
        QCOMPARE(spokenName(s.window.DirList), QStringLiteral("Working directory"));
    }

    // For UI automation every control describes itself by its system name instead.
    void automationModeDescribesByObjectName()
    {
        qputenv("KOLABRIX_ACCESSIBLE_IDS", "1");
        Kolabrix window;
        FrmWeaponSettings *advanced = window.weaponSettings();
        window.CmdAbout->click();
        qunsetenv("KOLABRIX_ACCESSIBLE_IDS");
        int described = 0;
        for (QWidget *root : {static_cast<QWidget *>(&window), static_cast<QWidget *>(advanced),
                              static_cast<QWidget *>(window.about()->window())}) {
            QList<QWidget *> widgets = root->findChildren<QWidget *>();
            widgets.prepend(root);
            for (const QWidget *widget : std::as_const(widgets)) {
                const QString name = widget->objectName();
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                    continue;
                QCOMPARE(widget->accessibleDescription(), name);
                ++described;
            }
        }
        QVERIFY(described > 80);
        QCOMPARE(control(&window, "CmdSoundType(7)")->accessibleDescription(),
                 QStringLiteral("CmdSoundType(7)"));
    }

    void namesAndMnemonicsOfEachPage_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < 5; ++tab)
            QTest::newRow(qPrintable(QStringLiteral("tab %1").arg(tab))) << tab;
    }

    // Every control a screen reader can reach has a name of its own, and every button, option
    // and tab its own Alt letter, among all that the window shows with that page in front.
    void namesAndMnemonicsOfEachPage()
    {
        QFETCH(int, tab);
        Session s;
        s.window.TabMain->setCurrentIndex(tab);
        QVERIFY(showActive(&s.window));
        QVERIFY2(namingFaults(&s.window).isEmpty(), qPrintable(namingFaults(&s.window).join('\n')));
        QVERIFY2(mnemonicFaults(&s.window).isEmpty(),
                 qPrintable(mnemonicFaults(&s.window).join('\n')));
    }

    void namesAndMnemonicsOfTheAdvancedSettings()
    {
        Session s;
        FrmWeaponSettings *advanced = s.window.weaponSettings();
        QVERIFY(showActive(advanced));
        QVERIFY2(namingFaults(advanced).isEmpty(), qPrintable(namingFaults(advanced).join('\n')));
        QVERIFY2(mnemonicFaults(advanced).isEmpty(),
                 qPrintable(mnemonicFaults(advanced).join('\n')));
    }

    void layoutHoldsEveryText_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("smallest");
        for (int tab = 0; tab < 5; ++tab) {
            QTest::newRow(qPrintable(QStringLiteral("tab %1").arg(tab))) << tab << false;
            QTest::newRow(qPrintable(QStringLiteral("tab %1, smallest").arg(tab))) << tab << true;
        }
    }

    // Every caption, help text and field value whole and nothing overlapping, as the window
    // opens (with its pages shown one after the other) and at the smallest size it allows.
    void layoutHoldsEveryText()
    {
        QFETCH(int, tab);
        QFETCH(bool, smallest);
        Session s;
        QVERIFY(showActive(&s.window));
        for (int shown = 0; shown <= tab; ++shown)
            s.window.TabMain->setCurrentIndex(shown);
        if (smallest)
            s.window.resize(s.window.minimumSize());
        QTRY_VERIFY2(layoutFaults(&s.window, smallScreen).isEmpty(),
                     qPrintable(layoutFaults(&s.window, smallScreen).join('\n')));
    }

    // The window opens as large as its largest page needs and keeps its size from page to page.
    void sizeStaysFromPageToPage()
    {
        Session s;
        QVERIFY(showActive(&s.window));
        const QSize opened = s.window.size();
        const QSize smallest = s.window.minimumSize();
        for (int tab = 0; tab < s.window.TabMain->count(); ++tab) {
            s.window.TabMain->setCurrentIndex(tab);
            QTest::qWait(0);
            QCOMPARE(s.window.minimumSize(), smallest);
            QCOMPARE(s.window.size(), opened);
            QVERIFY2(layoutFaults(&s.window).isEmpty(),
                     qPrintable(layoutFaults(&s.window).join('\n')));
        }
    }

    void layoutOfTheAdvancedSettings_data()
    {
        QTest::addColumn<bool>("smallest");
        QTest::newRow("as opened") << false;
        QTest::newRow("smallest") << true;
    }

    void layoutOfTheAdvancedSettings()
    {
        QFETCH(bool, smallest);
        Session s;
        FrmWeaponSettings *advanced = s.window.weaponSettings();
        QVERIFY(showActive(advanced));
        if (smallest)
            advanced->resize(advanced->minimumSize());
        QTRY_VERIFY2(layoutFaults(advanced, smallScreen).isEmpty(),
                     qPrintable(layoutFaults(advanced, smallScreen).join('\n')));
    }
};

KOLABRIX_WINDOW_TEST_MAIN(TestConfigKeyboard)
#include "test_keyboard.moc"
