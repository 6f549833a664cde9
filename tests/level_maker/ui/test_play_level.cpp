/*
 * Drives Play Level end to end without a real game: a Session copies a game folder, loads its
 * scenario, fills the window with unsaved text and points the launch setup at a shell script
 * posing as Java. A play puts a temporary scenario and page in the game folder and starts the
 * script, which records its folder and arguments and then waits. The start goes on in the event
 * loop, so tests poll for that record before they look at files. Creating the stop file ends the
 * pretended game.
 */
#include "level_maker_fixture.h"

#include "field_text.h"
#include "level_player.h"
#include "temporary_game_files.h"
#include "test_files.h"
#include "window_checks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;

namespace {

// The two level lines differ only in the name, the third field, so a comparison of played text
// tells which level was taken.
const QString first = QStringLiteral(
    "L 5000,-1,First,99999,556556,-999,-999,20,300,-50,-400,5000,2000,false,3,false,-1,3000,0,"
    "5000,0,556556,556556,99999,0,false");
const QString second = QStringLiteral(
    "L 5000,-1,Second,99999,556556,-999,-999,20,300,-50,-400,5000,2000,false,3,false,-1,3000,0,"
    "5000,0,556556,556556,99999,0,false");
// Cursor lines in the tests are indexes into this list: 0 and 3 are level lines, so mid(0, 3) is
// First with its two balls and mid(3) is Second with its one.
const QStringList levelLines{first, "B 50,50,4,-10,1,0", "B 60,50,4,-10,1,0", second,
                             "B 70,50,4,-10,1,0"};

// Expected ahead of the played lines. The author and title are the ones Session types in and never
// saves, so a match shows that the window's fields were used and not the file on disk.
const QByteArray header = "<Kolabrix Scenario File v1.2>\r\nBallType=types.kxbt\r\nTester\r\n"
                          "Unsaved title\r\n3\r\n500,1000,3000,10000,20000,60000\r\n";

// A failed QVERIFY leaves only this helper: the test is marked as failed, but the caller runs on.
void makeExecutable(const QString &path, const QByteArray &script)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(kolabrix::testing::writeBytes(path, script));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Hidden entries count, so a leftover dot file shows too, and sorting by name makes two listings
// directly comparable. Only names are compared, not contents.
QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A level maker on the scenario of a copy of a clean game folder, its levels text changed and not
// saved, and a Java 17 that records how it was run and plays until `stop` exists.
struct Session
{
    Session()
    {
        // Comes before loadScenario, so that a box raised by the steps below lands in the script.
        // The window itself already exists here, since members are built before this body runs.
        override.emplace(script);
        // Tests remove and add files in the game folder, so they work on a copy and leave the
        // fixture as it is.
        QVERIFY(kolabrix::testing::copyFolder(kolabrix::testing::fixturePath("check/clean"), game.path()));
        scenario = game.filePath("levels.kxl");
        window.loadScenario(scenario);
        window.TxtTitle->setText("Unsaved title");
        window.TxtAuthor->setText("Tester");
        setFieldText(window.TxtLevels, levelLines.join("\r\n"));
        record = machine.filePath("java-ran");
        stop = machine.filePath("stop");
        const QString home = machine.filePath("jdk");
        const QByteArray file = QFile::encodeName(record);
        // The record is written under a .part name and then renamed, so once it exists it is
        // complete. The script then checks every 0.05 s and ends when the stop file appears or the
        // machine folder is gone, so it cannot outlive a test that broke off.
        makeExecutable(home + "/bin/java",
                       "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + file
                           + ".part'\nmv '" + file + ".part' '" + file + "'\nwhile [ ! -e '"
                           + QFile::encodeName(stop) + "' ] && [ -d '" + QFile::encodeName(machine.path())
                           + "' ]; do sleep 0.05; done\n");
        // States the version in the way a Java home does. The script could not answer a version
        // query: it ignores its arguments, and would only record them and wait.
        kolabrix::testing::writeBytes(home + "/release", "JAVA_VERSION=\"17.0.15\"\n");
        play::LaunchSetup &setup = window.levelPlayer()->launchSetup();
        // Starts from an empty search, then names a path and a runtimes folder that are not
        // created, so that no Java installed on the computer is picked up. This leaves
        // kolabrixJava as the one runtime to find, which noWayToRunIt relies on.
        setup.search = play::RunnerSearch{};
        setup.search.path = machine.filePath("bin");
        setup.search.runtimesFolder = machine.filePath("jvm");
        setup.search.kolabrixJava = home + "/bin/java";
        setup.hostSource = machine.filePath("share/AppletHost.java");
        setup.cacheFolder = machine.filePath("cache");
        setup.stateFolder = machine.filePath("state");
        QDir().mkpath(machine.filePath("share"));
        // A stub is enough, as the script never compiles or reads it.
        kolabrix::testing::writeBytes(setup.hostSource, "public final class AppletHost {}\n");
        // Should the folder check find errors in the chosen lines, it asks: Yes.
        script.answers.enqueue(Prompter::Answer::Yes);
    }

    // Runs also when a check ends the test early, and before the members go, so the machine folder
    // is still there to take the stop file.
    ~Session()
    {
        kolabrix::testing::writeBytes(stop, "");
    }

    // Lines count from 0. The QTextCursor is a separate object, so the move takes effect only once
    // it is set on the field.
    void putCursorOnLine(int line)
    {
        QTextCursor cursor(window.TxtLevels->document()->findBlockByNumber(line));
        window.TxtLevels->setTextCursor(cursor);
    }

    // The first entry is the working folder, the last one the final argument. Call it only once
    // the record exists; empty arguments are dropped along with the piece after the last newline.
    QStringList ran() const
    {
        return QString::fromUtf8(kolabrix::testing::readBytes(record)).split('\n', Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order, so the window goes before the prompter override, the
    // script and the folders it uses. Keep the folders first.
    QTemporaryDir machine;
    QTemporaryDir game;
    ScriptedPrompter script;
    std::optional<PrompterOverride> override;
    KolabrixLevelMaker window;
    QString scenario;
    QString record;
    QString stop;
};

} // namespace

class TestPlayLevel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenLinesPlay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("cursorLine");
        QTest::addColumn<QStringList>("played");
        const QStringList firstLevel = levelLines.mid(0, 3);
        QTest::newRow("button, on the level line") << "button" << 0 << firstLevel;
        QTest::newRow("F5, on one of its balls") << "F5" << 2 << firstLevel;
        QTest::newRow("F5, the last level") << "F5" << 4 << levelLines.mid(3);
        QTest::newRow("Shift+F5, from the first level on") << "Shift+F5" << 1 << levelLines;
        QTest::newRow("Shift+F5, from the last level on") << "Shift+F5" << 3 << levelLines.mid(3);
        QTest::newRow("the slot, onward") << "slot onward" << 0 << levelLines;
    }

    // The game runs on a copy of the folder's page that names a scenario of the header fields
    // and the chosen lines, both files of their own in the game folder, readable by the user
    // alone; nothing the user has is written; both files go when the game ends.
    void chosenLinesPlay()
    {
        QFETCH(QString, how);
        QFETCH(int, cursorLine);
        QFETCH(QStringList, played);
        Session s;
        const QByteArray page = kolabrix::testing::readBytes(s.game.filePath("Kolabrix.html"));
        const QByteArray scenario = kolabrix::testing::readBytes(s.scenario);
        s.putCursorOnLine(cursorLine);
        // Matches the Shift+F5 rows as well. Key presses need an active window and the focus in
        // the levels text, which arrive through the event loop and are therefore awaited.
        if (how.contains("F5")) {
            QVERIFY(kolabrix::testing::showActive(&s.window));
            s.window.TxtLevels->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), s.window.TxtLevels);
        }
        if (how == "button")
            s.window.CmdPlayLevel->click();
        else if (how == "F5")
            QTest::keyClick(s.window.TxtLevels, Qt::Key_F5);
        else if (how == "Shift+F5")
            QTest::keyClick(s.window.TxtLevels, Qt::Key_F5, Qt::ShiftModifier);
        else
            s.window.playLevel(true);
        QTRY_VERIFY(QFileInfo::exists(s.record));

        const QStringList files = s.window.levelPlayer()->filesInUse();
        QCOMPARE(files.size(), 2);
        const QString temporaryScenario = QFileInfo(files.at(0)).fileName();
        const QString temporaryPage = QFileInfo(files.at(1)).fileName();
        // The process number in the name is what tells files of a running level maker from those
        // of an ended one.
        const QString ours = QLatin1String(play::temporaryGamePrefix) + QString::number(::getpid()) + '-';
        QVERIFY(temporaryScenario.startsWith(ours) && temporaryScenario.endsWith(".kxl"));
        QVERIFY(temporaryPage.startsWith(ours) && temporaryPage.endsWith(".htm"));
        for (const QString &file : files) {
            QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(s.game.path()).absoluteFilePath());
            // Qt reports the owner's rights and the current user's apart, so mode 0600 reads back
            // as these four flags; a group or other bit would fail the comparison.
            QCOMPARE(QFileInfo(file).permissions(),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        }
        QCOMPARE(kolabrix::testing::readBytes(files.at(0)), header + played.join("\r\n").toLatin1() + "\r\n");
        QByteArray expectedPage = page;
        expectedPage.replace("<param name=Level value=levels.kxl>",
                             "<param name=Level value=" + temporaryScenario.toLatin1() + ">");
        // Were the parameter missing from the fixture's page, the replacement would change nothing
        // and the next comparison would prove nothing.
        QVERIFY(expectedPage != page);
        QCOMPARE(kolabrix::testing::readBytes(files.at(1)), expectedPage);
        // The game runs in the game folder on the copy, as Launch runs it.
        const QStringList ran = s.ran();
        QCOMPARE(ran.first(), s.game.path());
        QCOMPARE(ran.last(), temporaryPage);

        QCOMPARE(kolabrix::testing::readBytes(s.game.filePath("Kolabrix.html")), page);
        QCOMPARE(kolabrix::testing::readBytes(s.scenario), scenario);
        QVERIFY(s.window.isWindowModified());

        QVERIFY(kolabrix::testing::writeBytes(s.stop, ""));
        QTRY_VERIFY(s.window.levelPlayer()->filesInUse().isEmpty());
        for (const QString &file : files)
            QVERIFY(!QFileInfo::exists(file));
    }

    // Files a level maker that crashed left behind go at the next play; files of that name that
    // someone else made are never opened: the play takes other names.
    void leftFilesGoAndOthersStay()
    {
        Session s;
        const QString ended = QString::number(kolabrix::testing::endedProcess());
        const QString left = QLatin1String(play::temporaryGamePrefix) + ended + "-1.kxl";
        const QString leftPage = QLatin1String(play::temporaryGamePrefix) + ended + "-1.htm";
        // These names carry the number of this live process, so they do not count as left behind.
        // With -1 taken, both new files move on to -2, even after other tests in this process have
        // played: the number is sought anew, not counted on.
        const QString ours = QLatin1String(play::temporaryGamePrefix) + QString::number(::getpid());
        for (const QString &name : {left, leftPage})
            QVERIFY(kolabrix::testing::writeBytes(s.game.filePath(name), "left"));
        for (const QString &name : {ours + "-1.kxl", ours + "-1.htm"})
            QVERIFY(kolabrix::testing::writeBytes(s.game.filePath(name), "someone's"));
        s.window.playLevel(false);
        QTRY_VERIFY(QFileInfo::exists(s.record));
        QVERIFY(!QFileInfo::exists(s.game.filePath(left)));
        QVERIFY(!QFileInfo::exists(s.game.filePath(leftPage)));
        QCOMPARE(kolabrix::testing::readBytes(s.game.filePath(ours + "-1.kxl")), QByteArray("someone's"));
        QCOMPARE(kolabrix::testing::readBytes(s.game.filePath(ours + "-1.htm")), QByteArray("someone's"));
        const QStringList files = s.window.levelPlayer()->filesInUse();
        QCOMPARE(files.size(), 2);
        QVERIFY(files.at(0).endsWith(ours + "-2.kxl"));
        QVERIFY(files.at(1).endsWith(ours + "-2.htm"));
    }

    void noPage_data()
    {
        QTest::addColumn<QStringList>("pages"); // the .html files the folder holds
        QTest::newRow("none") << QStringList{};
        // With two pages and neither called Kolabrix.html, there is no telling which is meant, so
        // this is refused like an empty folder.
        QTest::newRow("two, neither Kolabrix.html") << QStringList{"a.html", "b.html"};
    }

    // Without the one page of the folder there is nothing to play on: a box names the folder,
    // and nothing is written.
    void noPage()
    {
        QFETCH(QStringList, pages);
        Session s;
        QVERIFY(QFile::remove(s.game.filePath("Kolabrix.html")));
        for (const QString &name : pages)
            QVERIFY(kolabrix::testing::writeBytes(s.game.filePath(name), "<html></html>"));
        // Taken after the pages are arranged, so that only what the play itself does can make a
        // difference.
        const QStringList before = folderListing(s.game.path());
        s.script.answers.clear();
        s.window.CmdPlayLevel->click();
        QCOMPARE(s.script.shown.size(), 1);
        QCOMPARE(s.script.shown.first().text,
                 "There is no game page to play the level on in " + QFileInfo(s.scenario).absolutePath()
                     + "\r\nNote:  Build HTML in the config editor writes it there (Kolabrix.html, "
                       "or the only .html file)");
        QCOMPARE(folderListing(s.game.path()), before);
        // Gives a game started by mistake the time to leave its record.
        QTest::qWait(100);
        QVERIFY(!QFileInfo::exists(s.record));
    }

    // A cursor above every level line has no level to play.
    void noLevelAtTheCursor()
    {
        Session s;
        setFieldText(s.window.TxtLevels, "B 1,1,1,1,1,0\r\n" + levelLines.join("\r\n"));
        s.putCursorOnLine(0);
        const QStringList before = folderListing(s.game.path());
        s.script.answers.clear();
        s.window.CmdPlayLevel->click();
        QCOMPARE(s.script.shown.size(), 1);
        QVERIFY(s.script.shown.first().text.startsWith("There is no level to play at the cursor\r\n"));
        QCOMPARE(folderListing(s.game.path()), before);
    }

    // A second Play Level while the first still looks for its runtime starts no second game.
    void oneStartAtATime()
    {
        Session s;
        s.window.playLevel(false);
        // Called before the event loop runs again, so the first start is still pending.
        s.window.playLevel(true);
        QTRY_VERIFY(QFileInfo::exists(s.record));
        QTest::qWait(300);
        // One game holds two files, its scenario and its page.
        QCOMPARE(s.window.levelPlayer()->filesInUse().size(), 2);
    }

    // Without a way to run the game, its box; the files written for it go at once.
    void noWayToRunIt()
    {
        Session s;
        s.window.levelPlayer()->launchSetup().search.kolabrixJava = s.machine.filePath("no/java");
        const QStringList before = folderListing(s.game.path());
        s.script.answers.clear();
        s.window.CmdPlayLevel->click();
        // Awaited, unlike the boxes for a missing page or level, which are up when the click
        // returns: this failure is known only after the search for a runtime.
        QTRY_COMPARE(s.script.shown.size(), 1);
        QVERIFY(s.script.shown.first().text.startsWith("Kolabrix could not be started.\r\nNote:  "));
        QCOMPARE(s.script.shown.first().icon, Prompter::Icon::Critical);
        QCOMPARE(folderListing(s.game.path()), before);
        // A failed start must leave the button usable for another try.
        QVERIFY(s.window.CmdPlayLevel->isEnabled());
    }
};

QTEST_MAIN(TestPlayLevel)
#include "test_play_level.moc"
