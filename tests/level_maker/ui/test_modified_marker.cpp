/*
 * Drives the level maker's main window with key presses, button clicks and undo, and checks after
 * each step whether Qt's window-modified flag is set. The tests build a fresh window each, so its
 * starting texts are the first saved state, and a build or load that succeeds moves that state.
 * Files and answers for prompts are queued in a shared script before the click that uses them, and
 * the messages shown are read back from it afterwards.
 */
#include "level_maker_fixture.h"

#include "field_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;

namespace {

// With the environment variable unset the result starts at "/level_maker/", so tests that read
// fixtures need it set.
QString fixturePath(const QString &name)
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/level_maker/") + name;
}

// Looks the field up by its object name and gives null when no line edit has it, so callers check
// the result before use.
QLineEdit *headerField(KolabrixLevelMaker &window, const QString &name)
{
    return window.findChild<QLineEdit *>(name);
}

// Sends real key events at the end of the text, so the typing lands on the undo stack. Characters
// typed in a row merge into one undo step, which is why the tests take back a whole "L a" with a
// single undo.
void typeIntoLevels(KolabrixLevelMaker &window, const QString &text)
{
    window.TxtLevels->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.TxtLevels, text);
}

} // namespace

// The title's "[*]" shows while the header fields or the levels text differ from what was last
// built or loaded.
class TestModifiedMarker : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter m_script;
    // Optional so that init() and cleanup() can install and remove it around each test. Declared
    // after m_script, so it is also destroyed before the script it refers to.
    std::optional<PrompterOverride> m_installed;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // Qt Test runs all test functions on one object, so answers and messages left by the
        // previous test would otherwise carry over.
        m_script.clear();
        m_installed.emplace(m_script);
    }

    void cleanup()
    {
        m_installed.reset();
    }

    void titleShowsTheMarkerOnlyWhileUnsaved()
    {
        KolabrixLevelMaker window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("kolabrix.kxl[*] - Kolabrix Level Maker"));
        // windowTitle() keeps the raw "[*]" placeholder, while the native window's title has it
        // resolved to nothing or "*". The handle exists only once the window has been shown.
        QCOMPARE(window.windowHandle()->title(), QStringLiteral("kolabrix.kxl - Kolabrix Level Maker"));
        typeIntoLevels(window, QStringLiteral("L x"));
        QCOMPARE(window.windowHandle()->title(), QStringLiteral("kolabrix.kxl* - Kolabrix Level Maker"));
    }

    void headerFieldEditedAndTypedBack_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *name : {"TxtTitle", "TxtStartingLives", "TxtBonusLives", "TxtTypeFile",
                                 "TxtAuthor"})
            QTest::newRow(name) << name;
    }

    void headerFieldEditedAndTypedBack()
    {
        QFETCH(QString, field);
        KolabrixLevelMaker window;
        QLineEdit *edit = headerField(window, field);
        QVERIFY(edit);
        QVERIFY(!window.isWindowModified());
        const QString saved = edit->text();
        // Puts the caret at the end with nothing selected, so "9" is appended and one Backspace
        // removes exactly that character.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("9"));
        QVERIFY(window.isWindowModified());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), saved);
        // The texts are compared by content: two edits that cancel out leave nothing unsaved.
        QVERIFY(!window.isWindowModified());
        // A text set from outside, as an assistive tool does, counts the same.
        edit->setText(QStringLiteral("other"));
        QVERIFY(window.isWindowModified());
    }

    void levelsTextUndoBackClears()
    {
        KolabrixLevelMaker window;
        typeIntoLevels(window, QStringLiteral("L a"));
        QVERIFY(window.isWindowModified());
        window.TxtLevels->undo();
        QVERIFY(!window.isWindowModified());
        window.TxtLevels->redo();
        QVERIFY(window.isWindowModified());
    }

    // Lines added by the secondary windows are unsaved work too, also a ball list set in one
    // piece into an empty levels text.
    void secondaryWindowsMarkTheLevels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Add This Level") << "level";
        QTest::newRow("Add This Ball") << "ball";
        QTest::newRow("ball list into an empty text") << "list";
    }

    void secondaryWindowsMarkTheLevels()
    {
        QFETCH(QString, how);
        KolabrixLevelMaker window;
        if (how == QLatin1String("level")) {
            window.addLevelWindow()->CmdAddThis->click();
        } else if (how == QLatin1String("ball")) {
            window.addBallWindow()->CmdAddThis->click();
        } else {
            // Queued before the click, because the file is asked for while the click is being
            // handled.
            m_script.files.enqueue(fixturePath(QStringLiteral("balls.kxlb")));
            window.addBallWindow()->CmdAddBallList->click();
        }
        // Shows that the click really added text, so the flag checked next has a cause.
        QVERIFY(!isFieldEmpty(window.TxtLevels));
        QVERIFY(window.isWindowModified());
    }

    void buildClearsAndAFailedBuildKeeps()
    {
        KolabrixLevelMaker window;
        typeIntoLevels(window, QStringLiteral("L a"));
        window.TxtTitle->setText(QStringLiteral("Mine"));

        chooseScenario(window, m_script, m_dir.path()); // a directory: the build fails
        window.CmdBuild->click();
        QCOMPARE(messageTexts(m_script), QStringList{QStringLiteral("error")});
        QVERIFY(window.isWindowModified());

        chooseScenario(window, m_script, m_dir.filePath(QStringLiteral("built.kxl")));
        window.CmdBuild->click();
        // The list still holds "error" from the first build, so only its last entry belongs to
        // this one.
        QCOMPARE(messageTexts(m_script).constLast(), QStringLiteral("Done"));
        QVERIFY(!window.isWindowModified());

        // The built texts are the saved ones now: away from them and back again.
        window.TxtTitle->setText(QStringLiteral("Other"));
        QVERIFY(window.isWindowModified());
        window.TxtTitle->setText(QStringLiteral("Mine"));
        QVERIFY(!window.isWindowModified());
        // Building keeps the undo history, so the saved state can lie in the middle of it: undo
        // leaves it and redo returns to it.
        window.TxtLevels->undo();
        QVERIFY(window.isWindowModified());
        window.TxtLevels->redo();
        QVERIFY(!window.isWindowModified());
    }

    void loadClearsAndAFailedLoadKeeps()
    {
        KolabrixLevelMaker window;
        window.TxtAuthor->setText(QStringLiteral("Someone"));
        typeIntoLevels(window, QStringLiteral("B 1"));

        chooseScenario(window, m_script, m_dir.filePath(QStringLiteral("missing.kxl")));
        // Loading over unsaved work asks first; the question heads the messages compared below.
        m_script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        QCOMPARE(messageTexts(m_script),
                 (QStringList{loadQuestion(),
                              QStringLiteral("That file could not be found\r\n")
                                  + m_dir.filePath(QStringLiteral("missing.kxl"))
                                  + QStringLiteral("\r\nThe file was not read: it cannot be "
                                                   "opened (No such file or directory)")}));
        QVERIFY(window.isWindowModified());
        QCOMPARE(levelsText(window), QStringLiteral("B 1"));

        chooseScenario(window, m_script, fixturePath(QStringLiteral("default.kxl")));
        // The failed load left the window modified, so the question comes again and needs its own
        // answer.
        m_script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        QVERIFY(!window.isWindowModified());

        typeIntoLevels(window, QStringLiteral("L b"));
        QVERIFY(window.isWindowModified());
        window.TxtLevels->undo();
        QVERIFY(!window.isWindowModified());
        // Nothing is left to undo once the typing is taken back, so undo cannot reach the "B 1"
        // that stood there before the load.
        QVERIFY(!window.TxtLevels->document()->isUndoAvailable());
    }
};

QTEST_MAIN(TestModifiedMarker)
#include "test_modified_marker.moc"
