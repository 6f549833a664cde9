/*
 * Starts the editor's main window with different command line arguments and checks the working
 * directory, the settings file name and the boxes that result. Each row builds a folder "game"
 * with a settings file and a list file, then hands one path to startInFolder(). Boxes go to a
 * scripted prompter, so a missing folder can be checked without anyone closing a dialog.
 */
#include "kolabrix_window.h"
#include "scripted_prompter.h"
#include "settings_record.h"
#include "test_files.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;

// The command line's folder becomes the working directory; a file stands for its folder, and a
// settings file is the one loaded.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderArgument_data()
    {
        QTest::addColumn<QString>("argument");     // relative to a temporary folder
        QTest::addColumn<QString>("workingFolder"); // empty: stays where it was, with a box
        QTest::addColumn<QString>("settingsFile");
        QTest::newRow("a folder") << "game" << "game" << "default.kxcf";
        QTest::newRow("a settings file") << "game/mine.kxcf" << "game" << "mine.kxcf";
        QTest::newRow("a list file") << "game/backgrounds.kxbf" << "game" << "default.kxcf";
        QTest::newRow("missing") << "nowhere" << "" << "default.kxcf";
    }

    void folderArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, workingFolder);
        QFETCH(QString, settingsFile);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("game"));
        QVERIFY(saveSettings(dir.filePath("game/mine.kxcf"), GameSettings()));
        QVERIFY(testing::writeBytes(dir.filePath("game/backgrounds.kxbf"), ""));
        ScriptedPrompter script;
        // The override is in place before the window exists and, being declared earlier, outlives
        // it, so no real box can open and stop the test.
        PrompterOverride override(script);
        Kolabrix window;
        window.show();
        // Has to be read before startInFolder(), since the missing row expects exactly this
        // directory to remain and to be named in the box.
        const QString before = window.workingDirectory();
        window.startInFolder(dir.filePath(argument));
        // Only a settings file changes this name; for "game/backgrounds.kxbf" it stays
        // default.kxcf.
        QCOMPARE(window.TxtSettingsFile->text(), settingsFile);
        if (workingFolder.isEmpty()) {
            QCOMPARE(window.workingDirectory(), before);
            QCOMPARE(script.shown.size(), 1);
            QCOMPARE(script.shown.first().text, "The folder " + dir.filePath(argument)
                                                    + " was not found; the working directory is still " + before);
            QCOMPARE(script.shown.first().title, QStringLiteral("IO Error!"));
            return;
        }
        QCOMPARE(window.workingDirectory(), dir.filePath(workingFolder));
        QVERIFY(script.shown.isEmpty());
        // Starting in a folder does not count as an edit.
        QVERIFY(!window.isWindowModified());
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
