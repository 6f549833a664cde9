#include "applet_page.h"
#include "field_text.h"
#include "kolabrix_window.h"
#include "scripted_prompter.h"
#include "settings_record.h"
#include "test_files.h"
#include "weapon_settings_window.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

// A game folder's own settings, saved while another folder was the working directory: a
// folder copied from elsewhere.
GameSettings folderSettings()
{
    GameSettings settings;
    settings[Setting::TxtWidth] = QStringLiteral("777");
    settings[Setting::TxtLevelFile] = QStringLiteral("harlan.kxl");
    settings[Setting::TxtBallType] = QStringLiteral("harlan.kxbt");
    settings[Setting::TxtBackgrounds] = QStringLiteral("sky.gif\r\nsea.gif");
    settings[Setting::DirList] = QStringLiteral("/where/it/was/made");
    return settings;
}

// The folder with its settings file and the page built from them.
struct GameFolder
{
    GameFolder()
    {
        QVERIFY(saveSettings(dir.filePath("default.kxcf"), folderSettings()));
        page = composePage(folderSettings());
        QVERIFY(testing::writeBytes(dir.filePath("Kolabrix.html"), page));
    }

    QTemporaryDir dir;
    QByteArray page;
};

void verifyFolderValues(Kolabrix &window, const QString &folder)
{
    QCOMPARE(window.workingDirectory(), folder);
    QCOMPARE(window.field(Setting::TxtWidth)->text(), QStringLiteral("777"));
    QCOMPARE(window.field(Setting::TxtLevelFile)->text(), QStringLiteral("harlan.kxl"));
    QCOMPARE(window.weaponSettings()->field(Setting::TxtBallType)->text(),
             QStringLiteral("harlan.kxbt"));
    QCOMPARE(fieldText(window.TxtBackgrounds), QStringLiteral("sky.gif\r\nsea.gif"));
}

} // namespace

// A game folder opens as it is: its settings file is loaded at start and when the user moves
// there, without a question while nothing is unsaved; with unsaved work a bar offers it.
class TestFolderSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Started on the folder (or on its settings file), the editor shows the folder's values,
    // and Build HTML writes the page the folder already has.
    void startsWithTheFolderSettings_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("the folder") << "";
        QTest::newRow("its settings file") << "default.kxcf";
    }

    void startsWithTheFolderSettings()
    {
        QFETCH(QString, argument);
        GameFolder game;
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        window.show();
        window.startInFolder(argument.isEmpty() ? game.dir.path() : game.dir.filePath(argument));
        QVERIFY(script.shown.isEmpty());
        // The advanced settings window follows the first paint, with the folder's texts.
        QVERIFY(!window.existingWeaponSettings());
        QCOMPARE(window.currentSettings()[Setting::TxtBallType], QStringLiteral("harlan.kxbt"));
        Kolabrix painted;
        painted.show();
        painted.startInFolder(game.dir.path());
        QTRY_VERIFY(painted.existingWeaponSettings());
        QCOMPARE(painted.existingWeaponSettings()->field(Setting::TxtBallType)->text(),
                 QStringLiteral("harlan.kxbt"));
        QVERIFY(!painted.isWindowModified());
        verifyFolderValues(window, game.dir.path());
        QVERIFY(!window.isWindowModified());
        window.CmdBuild->click();
        QCOMPARE(script.messages().value(0).title, QStringLiteral("Saved"));
        QCOMPARE(testing::readBytes(game.dir.filePath("Kolabrix.html")), game.page);
    }

    // A settings file of another name given as the argument becomes the one Load and Save use.
    void settingsFileArgumentLoadsThatFile()
    {
        GameFolder game;
        GameSettings mine = folderSettings();
        mine[Setting::TxtWidth] = QStringLiteral("321");
        QVERIFY(saveSettings(game.dir.filePath("mine.kxcf"), mine));
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        window.startInFolder(game.dir.filePath("mine.kxcf"));
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(window.TxtSettingsFile->text(), QStringLiteral("mine.kxcf"));
        QCOMPARE(window.field(Setting::TxtWidth)->text(), QStringLiteral("321"));
        QCOMPARE(window.workingDirectory(), game.dir.path());
        // A file that is no settings file is reported, and nothing is loaded.
        QVERIFY(testing::writeBytes(game.dir.filePath("broken.kxcf"), "short"));
        Kolabrix second;
        second.startInFolder(game.dir.filePath("broken.kxcf"));
        QCOMPARE(script.messages().value(0).text,
                 "The settings could not be loaded from: " + game.dir.filePath("broken.kxcf"));
        QCOMPARE(second.field(Setting::TxtWidth)->text(), GameSettings()[Setting::TxtWidth]);
    }

    // A background or sound list given as the argument fills its list text after the folder's
    // settings, names the file that Build writes it back to, and shows its page.
    void listFileArgumentFillsItsListText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("nameField");
        QTest::newRow("background list") << "more.kxbf" << "TxtBackgrounds" << "TxtBackgroundFile";
        QTest::newRow("sound list") << "more.kxsf" << "TxtSoundFile" << "TxtSoundFilename";
    }

    void listFileArgumentFillsItsListText()
    {
        QFETCH(QString, file);
        QFETCH(QString, list);
        QFETCH(QString, nameField);
        GameFolder game;
        QVERIFY(testing::writeBytes(game.dir.filePath(file), "first line\r\nsecond line\r\n"));
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        window.startInFolder(game.dir.filePath(file));
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(window.field(Setting::TxtWidth)->text(), QStringLiteral("777"));
        QCOMPARE(fieldText(window.findChild<QPlainTextEdit *>(list)),
                 QStringLiteral("first line\r\nsecond line"));
        QCOMPARE(window.findChild<QLineEdit *>(nameField)->text(), file);
        const auto *listText = window.findChild<QPlainTextEdit *>(list);
        QVERIFY(window.TabMain->currentWidget()->isAncestorOf(listText));
    }

    // With unsaved work, a folder's settings are offered on the bar, never in a box: "Keep mine"
    // keeps the work, "Load" loads them in that folder.
    // Loaded between showing the window and its first paint, the list texts are set right
    // after the paint, as loaded (or as opened from a list file argument); whatever reads them
    // before gets them so too.
    void listsLoadedBeforeTheFirstPaint_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("modified");
        QTest::newRow("the folder") << "" << "sky.gif\r\nsea.gif" << false;
        QTest::newRow("a background list") << "moon.kxbf" << "moon.gif" << true;
    }

    void listsLoadedBeforeTheFirstPaint()
    {
        QFETCH(QString, argument);
        QFETCH(QString, list);
        QFETCH(bool, modified);
        GameFolder game;
        QVERIFY(testing::writeBytes(game.dir.filePath("moon.kxbf"), "moon.gif\r\n"));
        ScriptedPrompter script;
        PrompterOverride override(script);
        for (bool readEarly : {false, true}) {
            Kolabrix window;
            window.show();
            window.startInFolder(game.dir.filePath(argument));
            // The field has the text only once painted; a list file compares with the loaded
            // one, which is set for that.
            QCOMPARE(fieldText(window.TxtBackgrounds).isEmpty(), argument.isEmpty());
            if (readEarly)
                QCOMPARE(window.currentSettings()[Setting::TxtBackgrounds], list);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(fieldText(window.TxtBackgrounds), list);
            QCOMPARE(window.isWindowModified(), modified);
        }
        QVERIFY(script.shown.isEmpty());
    }

    void unsavedWorkIsOfferedTheFolderSettings()
    {
        GameFolder game;
        QTemporaryDir empty;
        ScriptedPrompter script;
        PrompterOverride override(script);
        Kolabrix window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.setWorkingDirectory(empty.path()));
        window.offerFolderSettings();
        window.field(Setting::TxtWidth)->setText(QStringLiteral("5"));
        QVERIFY(window.isWindowModified());

        QVERIFY(window.setWorkingDirectory(game.dir.path()));
        window.offerFolderSettings();
        QVERIFY(script.shown.isEmpty());
        QVERIFY(window.folderSettingsBar()->isVisible());
        window.folderSettingsBar()->findChild<QPushButton *>("CmdKeepMine")->click();
        QVERIFY(!window.folderSettingsBar()->isVisible());
        QCOMPARE(window.field(Setting::TxtWidth)->text(), QStringLiteral("5"));

        // Moving to a folder without settings takes the offer away.
        window.offerFolderSettings();
        QVERIFY(window.folderSettingsBar()->isVisible());
        QVERIFY(window.setWorkingDirectory(empty.path()));
        window.offerFolderSettings();
        QVERIFY(!window.folderSettingsBar()->isVisible());

        QVERIFY(window.setWorkingDirectory(game.dir.path()));
        window.offerFolderSettings();
        window.folderSettingsBar()->findChild<QPushButton *>("CmdLoadFolderSettings")->click();
        QVERIFY(script.shown.isEmpty());
        verifyFolderValues(window, game.dir.path());
        QVERIFY(!window.isWindowModified());
        QVERIFY(!window.folderSettingsBar()->isVisible());
    }
};

QTEST_MAIN(TestFolderSettings)
#include "test_folder_settings.moc"
