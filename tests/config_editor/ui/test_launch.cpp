/*
 * Runs the config editor's Launch button against fake programs: shell scripts in temporary folders
 * that write down how they were started. A test puts a game folder and a choice of scripts in
 * place, queues answers for the questions it expects, clicks CmdLaunch, then waits for a record
 * file or a shown question. What it checks is the recorded folder and arguments, the questions in
 * their order, and whether the button is on afterwards. Answers must be queued before the click,
 * the one on building the page ahead of the one on launching.
 */
#include "applet_page.h"
#include "game_runner.h"
#include "kolabrix_window.h"
#include "launch_command.h"
#include "scripted_prompter.h"
#include "test_files.h"
#include "window_checks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;
using namespace kolabrix::play;
using Icon = Prompter::Icon;

namespace {

// First line of the box shown when nothing can run the game. It is compared character for
// character, so it must change together with the text in the program.
const QString launchFailure = QStringLiteral(
    "The Kolabrix Config Editor MUST be placed in the same directory as Kolabrix for this funciton "
    "to work.");

// Creates missing parent folders first, so a caller can name a nested path such as
// bin/appletviewer directly. A failed QVERIFY returns from this helper alone: the test is marked
// as failed but its next line still runs.
void makeExecutable(const QString &path, const QByteArray &script)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(testing::writeBytes(path, script));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A program that writes the folder it runs in and its arguments, one a line, to `record`
// (renamed into place when complete), and a line to each of its output and error.
QByteArray recordingScript(const QString &record)
{
    // The name goes between single quotes in the script, so blanks in it do no harm, but it must
    // hold no single quote itself. The rename comes after the last write, so a test that sees the
    // file exist can read it whole at once. The two echo lines come after the rename, so output
    // may still be on its way when the record is there.
    const QByteArray file = QFile::encodeName(record);
    return "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + file
           + ".part'\nmv '" + file + ".part' '" + file + "'\necho out-line\necho err-line >&2\n";
}

// One config editor in a temporary game folder, finding nothing on the machine but what a test
// puts into `machine`.
struct Session
{
    Session()
        : override(prompter)
    {
        window.setWorkingDirectory(game.path());
        LaunchSetup &setup = window.launchSetup();
        // Starts from an empty search, so no runtime or viewer of the real machine can decide a
        // test; the paths that follow all lie in the temporary folder.
        setup.search = RunnerSearch{};
        setup.search.path = machine.filePath("bin");
        setup.search.runtimesFolder = machine.filePath("jvm");
        setup.hostSource = machine.filePath("share/AppletHost.java");
        setup.cacheFolder = machine.filePath("cache");
        setup.stateFolder = machine.filePath("state");
        // The path is a string literal that the build must define for this test.
        setup.relay = QStringLiteral(KOLABRIX_LAUNCH_RELAY);
        QDir().mkpath(machine.filePath("share"));
        // One line is enough for the host's source, because the fake java records its arguments
        // and compiles nothing.
        testing::writeBytes(setup.hostSource, "public final class AppletHost {}\n");
    }

    // A Java 17 at `machine/NAME` whose java records its runs in `record`; its path.
    QString fakeJava(const QString &name, const QString &record)
    {
        const QString home = machine.filePath(name);
        makeExecutable(home + "/bin/java", recordingScript(record));
        // The version is written in the release file, since the script prints no version when it
        // is run. Tests that need another Java call this first and then overwrite the file.
        testing::writeBytes(home + "/release", "JAVA_VERSION=\"17.0.15\"\n");
        return home + "/bin/java";
    }

    // Answers the question whether to build the page first with No: the fixture's page plays.
    void playPageAsItIs()
    {
        prompter.answers.enqueue(Prompter::Answer::No);
    }

    // Entry 0 is the folder the program ran in, the arguments follow from entry 1. Skipping empty
    // parts drops the piece after the last newline; an empty argument would vanish the same way
    // and shift those behind it.
    QStringList recorded(const QString &record) const
    {
        return QString::fromUtf8(testing::readBytes(record)).split('\n', Qt::SkipEmptyParts);
    }

    // The order matters: the override is built from the prompter, so the prompter must come first,
    // and the window stands last so that it is destroyed first, while the prompter and both
    // folders still exist.
    QTemporaryDir machine;
    QTemporaryDir game;
    ScriptedPrompter prompter;
    PrompterOverride override;
    Kolabrix window;
};

} // namespace

// Programs start after the click has returned, so the tests wait with the QTRY macros for
// something to appear. That something must not appear can only be checked after a fixed wait, or
// once a later event has been seen.
class TestLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewerFirst_data()
    {
        // The page's name on disk and the argument the viewer must get for it; the two differ only
        // where the name could be taken for an option.
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "Kolabrix.html" << "Kolabrix.html";
        QTest::newRow("blanks and shell characters") << "my page; $(touch x) 'q'.html"
                                                     << "my page; $(touch x) 'q'.html";
        // A leading dash would make the viewer read the name as an option; with "./" in front it
        // is the same file and plainly a path.
        QTest::newRow("an option's look") << "-J-Dx=y.html" << "./-J-Dx=y.html";
    }

    // An appletviewer on the PATH wins over any Java, and takes the page name as its one
    // argument in the working directory.
    void viewerFirst()
    {
        QFETCH(QString, pageName);
        QFETCH(QString, argument);
        Session s;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/clean"), s.game.path()));
        // The fixture's page is named Kolabrix.html, so the other rows rename it to the name that
        // the field will hold.
        if (pageName != "Kolabrix.html")
            QVERIFY(QFile::rename(s.game.filePath("Kolabrix.html"), s.game.filePath(pageName)));
        const QString record = s.machine.filePath("viewer-ran");
        makeExecutable(s.machine.filePath("bin/appletviewer"), recordingScript(record));
        // A usable Java is offered as well, so the test shows that the viewer is preferred and not
        // merely the one thing there.
        s.window.launchSetup().search.kolabrixJava = s.fakeJava("java", s.machine.filePath("java-ran"));
        s.window.field(Setting::TxtFilename)->setText(pageName);
        s.playPageAsItIs();
        s.window.CmdLaunch->click();
        QTRY_VERIFY(QFileInfo::exists(record));
        QCOMPARE(s.recorded(record), (QStringList{s.game.path(), argument}));
        QCOMPARE(s.prompter.shown.size(), 1); // whether to build the page first
        QVERIFY(s.window.CmdLaunch->isEnabled());
        // Had a shell read the page's name, its $(touch x) would have left a file x in the game
        // folder, where the program runs.
        QVERIFY(!QFileInfo::exists(s.game.filePath("x")));
        QVERIFY(!QFileInfo::exists(s.machine.filePath("java-ran")));
    }

    // Without a viewer, Java runs the host's source on the page in the working directory; the
    // game's output and errors go to the log of the last launch, which only its owner reads.
    void javaRunsTheHost()
    {
        Session s;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/clean"), s.game.path()));
        const QString record = s.machine.filePath("java-ran");
        // The absolute path of jdk/bin/java is its folder jdk/bin, so adding "/.." leads to jdk,
        // the home that javaHome has to name.
        s.window.launchSetup().search.javaHome = QFileInfo(s.fakeJava("jdk", record)).absolutePath() + "/..";
        const QString log = s.machine.filePath("state/launch.log");
        s.playPageAsItIs();
        s.window.CmdLaunch->click();
        QTRY_VERIFY(QFileInfo::exists(record));
        const QStringList ran = s.recorded(record);
        // The folder, the error file option, the host's source, two options with a value each (3
        // to 6), then four entries from 7 on: 1 + 1 + 1 + 4 + 4 = 11. Entry 6, the hash, is not
        // compared with a value.
        QCOMPARE(ran.size(), 11);
        QCOMPARE(ran.at(0), s.game.path());
        // A crashing runtime's report goes beside the log, not into the game folder.
        QCOMPARE(ran.at(1), "-XX:ErrorFile=" + s.machine.filePath("state/hs_err_pid%p.log"));
        QCOMPARE(ran.at(2), s.window.launchSetup().hostSource);
        QCOMPARE(ran.at(3), QStringLiteral("--cache-into"));
        QVERIFY(ran.at(4).startsWith(s.machine.filePath("cache/applet-host/")));
        QCOMPARE(ran.at(5), QStringLiteral("--source-hash"));
        QCOMPARE(ran.mid(7), (QStringList{"--log", log, "--", "Kolabrix.html"}));
        // Waits, because the script prints after it has put the record in place. Both streams end
        // up in this one file, output first as the script wrote it.
        QTRY_COMPARE(testing::readBytes(log), QByteArray("out-line\nerr-line\n"));
        const auto othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                               | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(log).permissions() & othersMay, 0);
        // The folder is closed to others too, not just the log in it.
        QCOMPARE(QFileInfo(s.machine.filePath("state")).permissions() & othersMay, 0);

        // The next launch's log holds that launch alone.
        QVERIFY(QFile::remove(record));
        s.playPageAsItIs();
        s.window.CmdLaunch->click();
        QTRY_VERIFY(QFileInfo::exists(record));
        // A log that was appended to would hold four lines by now.
        QTRY_COMPARE(testing::readBytes(log), QByteArray("out-line\nerr-line\n"));
        QCOMPARE(s.prompter.shown.size(), 2); // whether to build the page first, each time
        QVERIFY(s.window.CmdLaunch->isEnabled());
    }

    void errorsAsk_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("No starts nothing") << Prompter::Answer::No;
        QTest::newRow("Yes launches") << Prompter::Answer::Yes;
    }

    // A folder the game cannot read as meant asks first, listing the first errors.
    void errorsAsk()
    {
        QFETCH(Prompter::Answer, answer);
        Session s;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/problems"), s.game.path()));
        const QString record = s.machine.filePath("java-ran");
        s.window.launchSetup().search.kolabrixJava = s.fakeJava("jdk", record);
        // The build question comes first and takes this No; the answer queued next is for the
        // question about the errors.
        s.playPageAsItIs();
        s.prompter.answers.enqueue(answer);
        s.window.CmdLaunch->click();
        QTRY_COMPARE(s.prompter.shown.size(), 2);
        const ScriptedPrompter::Shown &question = s.prompter.shown.last();
        QCOMPARE(question.title, QStringLiteral("Launch Kolabrix?"));
        QCOMPARE(question.icon, Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        // Launching loses no work: Enter launches.
        QCOMPARE(question.byDefault, Prompter::Answer::Yes);
        const QStringList lines = question.text.split("\r\n");
        QCOMPARE(lines.at(0), QStringLiteral("Do you want to launch Kolabrix with errors in its files?"));
        QCOMPARE(lines.at(1), QStringLiteral("Note:  The game cannot read these as meant:"));
        // The question, the note, five errors and the closing count: 1 + 1 + 5 + 1 = 8.
        QCOMPARE(lines.size(), 8); // five errors, then how many more
        // Each error starts with file, line and column, as in "name:12:3: "; the file name has no
        // folder in front.
        QVERIFY2(lines.at(2).contains(QRegularExpression("^[^/]+:\\d+:\\d+: ")), qPrintable(lines.at(2)));
        QVERIFY2(lines.last().contains(QRegularExpression("^and \\d+ more errors$")),
                 qPrintable(lines.last()));
        // Yes waits until the program has run. For No nothing will signal the end, so a short
        // pause gives an unwanted start time to show.
        if (answer == Prompter::Answer::Yes)
            QTRY_VERIFY(QFileInfo::exists(record));
        else
            QTest::qWait(200);
        QCOMPARE(QFileInfo::exists(record), answer == Prompter::Answer::Yes);
        QVERIFY(s.window.CmdLaunch->isEnabled());
    }

    // A page that is not there is an error too: the host would find nothing to run.
    void missingPageAsks()
    {
        // The game folder stays empty, so the page named by the default fields is missing. The
        // build question is still asked and answered No, which leaves the missing file to the
        // second question.
        Session s;
        s.window.launchSetup().search.kolabrixJava = s.fakeJava("jdk", s.machine.filePath("ran"));
        s.playPageAsItIs();
        s.window.CmdLaunch->click();
        QTRY_COMPARE(s.prompter.shown.size(), 2);
        QVERIFY(s.prompter.shown.last().text.endsWith(
            "\r\nKolabrix.html: there is no such file; Build HTML writes it"));
    }

    void changedFieldsAsk_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("Yes builds the page, then launches") << Prompter::Answer::Yes << "Kolabrix.html";
        QTest::newRow("No launches the page as it is") << Prompter::Answer::No << "Kolabrix.html";
        QTest::newRow("Yes, but the page cannot be written")
            << Prompter::Answer::Yes << "no such folder/Kolabrix.html";
    }

    // Launch plays what the fields say: a page on disk that Build HTML would not write now asks
    // whether to build it first; a page that matches asks nothing.
    void changedFieldsAsk()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(QString, pageName);
        Session s;
        const QString record = s.machine.filePath("java-ran");
        s.window.launchSetup().search.kolabrixJava = s.fakeJava("jdk", record);
        // Set before composePage is called, so that the bytes written below are made from the same
        // fields that Launch will compare them with.
        s.window.field(Setting::TxtFilename)->setText(pageName);
        const QString page = s.game.filePath(pageName);
        QDir().mkpath(QFileInfo(page).absolutePath());
        const QByteArray built = composePage(s.window.currentSettings());
        QVERIFY(testing::writeBytes(page, built));
        // The folder was needed only to write the page; with it gone, building the page has
        // nowhere to write to.
        if (pageName != "Kolabrix.html")
            QVERIFY(QDir(s.game.filePath("no such folder")).removeRecursively());

        // The default fields name files this folder lacks: the folder check asks, Yes goes on.
        if (pageName == "Kolabrix.html") {
            // One answer is enough here: the page matches the fields, so the build question is not
            // asked and this Yes goes to the folder check.
            s.prompter.answers.enqueue(Prompter::Answer::Yes);
            s.window.CmdLaunch->click();
            QTRY_VERIFY(QFileInfo::exists(record));
            QCOMPARE(s.prompter.shown.size(), 1);
            QVERIFY(s.prompter.shown.first().text.startsWith("Do you want to launch Kolabrix with errors"));
            // The record and the list of questions are emptied, so that what is found below
            // belongs to the second launch.
            QVERIFY(QFile::remove(record));
            s.prompter.shown.clear();
        }

        // One changed field makes the page on disk differ from what would be built now; the value
        // turns up again as the page's Scale parameter.
        s.window.field(Setting::TxtFactor)->setText("3.5");
        // The row's answer is for the build question; the Yes behind it lets the folder check
        // pass, as in the first launch.
        s.prompter.answers.enqueue(answer);
        s.prompter.answers.enqueue(Prompter::Answer::Yes);
        s.window.CmdLaunch->click();
        QTRY_VERIFY(!s.prompter.shown.isEmpty());
        const ScriptedPrompter::Shown &question = s.prompter.shown.first();
        QCOMPARE(question.text, QStringLiteral("Do you want to build the page before launching?\r\n"
                                               "Note:  The page on disk is not made from these settings"));
        QCOMPARE(question.title, QStringLiteral("Launch Kolabrix?"));
        QCOMPARE(question.icon, Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(question.byDefault, Prompter::Answer::Yes);
        // Yes to building, but the write fails: the error box is the second thing shown, and the
        // launch ends there without starting Java. The button stays usable, so the user can
        // correct the name and try again.
        if (pageName != "Kolabrix.html") {
            QTRY_COMPARE(s.prompter.shown.size(), 2);
            QCOMPARE(s.prompter.shown.last().text, QStringLiteral("File Error!"));
            QCOMPARE(s.prompter.shown.last().icon, Icon::Critical);
            QTest::qWait(200);
            QVERIFY(!QFileInfo::exists(record));
            QVERIFY(s.window.CmdLaunch->isEnabled());
            return;
        }
        QTRY_VERIFY(QFileInfo::exists(record));
        const QByteArray onDisk = testing::readBytes(page);
        // After Yes the page holds the changed fields; after No it is byte for byte the page
        // written at the start.
        if (answer == Prompter::Answer::Yes) {
            QCOMPARE(onDisk, composePage(s.window.currentSettings()));
            QVERIFY(onDisk.contains("<param name=Scale value=3.5>"));
        } else
            QCOMPARE(onDisk, built);
    }

    // Java 26 and later have no applet classes: the host brings its own, compiled once by that
    // Java into the cache, patched into java.desktop and exported to the host and the game.
    void java26GetsTheHostsAppletClasses()
    {
        Session s;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/clean"), s.game.path()));
        const QString record = s.machine.filePath("java-ran");
        // Lies in the folder of runtimes that the session searches, so this Java is found by that
        // search and not through a setting.
        s.fakeJava("jvm/java-26", record);
        testing::writeBytes(s.machine.filePath("jvm/java-26/release"), "JAVA_VERSION=\"26\"\n");
        for (const QString &name : appletSourceNames()) {
            QVERIFY(QDir().mkpath(QFileInfo(s.machine.filePath("share/applet/" + name)).absolutePath()));
            QVERIFY(testing::writeBytes(s.machine.filePath("share/applet/" + name), name.toUtf8()));
        }
        s.playPageAsItIs();
        s.window.CmdLaunch->click();
        const QString host = s.window.launchSetup().hostSource;
        // The same java is also run to compile the applet classes, and each run replaces the
        // record. Waiting for the file alone could catch the compile, so the wait is for the run
        // that names the host.
        QTRY_VERIFY(s.recorded(record).contains(host));
        const QStringList ran = s.recorded(record);
        QCOMPARE(ran.at(0), s.game.path());
        QCOMPARE(ran.at(1), "-XX:ErrorFile=" + s.machine.filePath("state/hs_err_pid%p.log"));
        QCOMPARE(ran.at(2), QStringLiteral("--patch-module"));
        // Cuts off the 13 characters of "java.desktop=" to leave the folder; the check that
        // follows proves that the entry did begin with them.
        const QString classes = ran.at(3).mid(QStringLiteral("java.desktop=").size());
        QVERIFY2(ran.at(3).startsWith("java.desktop=" + s.machine.filePath("cache/applet-classes/"))
                     && classes.endsWith("-java26"),
                 qPrintable(ran.at(3)));
        // The patch must name a folder that exists by the time the game starts, even though the
        // fake compiler wrote no classes.
        QVERIFY(QFileInfo(classes).isDir());
        QCOMPARE(ran.mid(4, 3), (QStringList{"--add-exports", "java.desktop/java.applet=ALL-UNNAMED", host}));
        QVERIFY(s.window.CmdLaunch->isEnabled());
    }

    void outsideCodeAsks_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("No starts nothing") << Prompter::Answer::No;
        QTest::newRow("Yes launches") << Prompter::Answer::Yes;
    }

    // A page whose code comes from elsewhere asks first, naming where; No is the default.
    void outsideCodeAsks()
    {
        QFETCH(Prompter::Answer, answer);
        Session s;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/clean"), s.game.path()));
        QByteArray page = testing::readBytes(s.game.filePath("Kolabrix.html"));
        // If the fixture lost this tag, the replacement below would change nothing and the test
        // would launch an ordinary page.
        QVERIFY(page.contains("<applet "));
        // The .invalid ending is reserved and never resolves, so no test run can fetch anything
        // from it.
        page.replace("<applet ", "<applet archive=\"http://example.invalid/game.jar\" ");
        QVERIFY(testing::writeBytes(s.game.filePath("Kolabrix.html"), page));
        const QString record = s.machine.filePath("java-ran");
        s.window.launchSetup().search.kolabrixJava = s.fakeJava("jdk", record);
        s.playPageAsItIs();
        s.prompter.answers.enqueue(answer);
        s.window.CmdLaunch->click();
        QTRY_COMPARE(s.prompter.shown.size(), 2);
        const ScriptedPrompter::Shown &question = s.prompter.shown.last();
        QCOMPARE(question.title, QStringLiteral("Launch Kolabrix?"));
        QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
        // Unlike the question about errors, where Enter launches, Enter must refuse here.
        QCOMPARE(question.byDefault, Prompter::Answer::No);
        QCOMPARE(question.text,
                 QStringLiteral("Do you want to launch Kolabrix with code from outside its folder?\r\n"
                                "Note:  The page runs code from outside the game folder, with your rights:\r\n"
                                "http://example.invalid/game.jar"));
        if (answer == Prompter::Answer::Yes)
            QTRY_VERIFY(QFileInfo::exists(record));
        else
            QTest::qWait(300);
        QCOMPARE(QFileInfo::exists(record), answer == Prompter::Answer::Yes);
        QVERIFY(s.window.CmdLaunch->isEnabled());
    }

    // A KOLABRIX_JAVA that never tells its version: the window goes on working while Launch
    // waits, the wait ends at the time limit, and Launch can be tried again.
    void hangingRuntimeFreezesNothing()
    {
        Session s;
        const QString java = s.machine.filePath("hangs/java");
        // Sleeps without printing anything, and no release file is written for it, so its version
        // stays unknown until the wait is given up.
        makeExecutable(java, "#!/bin/sh\nsleep 60\n");
        s.window.launchSetup().search.kolabrixJava = java;
        QElapsedTimer timer;
        timer.start();
        s.window.CmdLaunch->click();
        // The click must return at once, with the button already off so that a second launch
        // cannot begin during the wait.
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!s.window.CmdLaunch->isEnabled());
        // Lets the event loop run while the version check is still under way; nothing may be shown
        // yet.
        QTest::qWait(200);
        QVERIFY(s.prompter.shown.isEmpty());
        // Its own limit, because the usual five seconds of QTRY_COMPARE need not cover the time
        // the check may take; the extra 10 seconds leave room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(s.prompter.shown.size(), 1, versionCheckMilliseconds + 10000);
        QCOMPARE(s.prompter.shown.first().text,
                 "Kolabrix cannot be launched now.\r\nNote:  KOLABRIX_JAVA names " + java
                     + ", which did not tell its version in time; try again");
        // A runtime that was merely too slow may answer next time, so the button comes back on,
        // unlike when nothing is found that can run the game.
        QVERIFY(s.window.CmdLaunch->isEnabled());
    }

    void nothingToRunIt_data()
    {
        // A key for the branches of the test, not a path. The notes hold $java, $host and
        // $program, since those paths are known only once the session exists.
        QTest::addColumn<QString>("machine"); // what the machine has
        QTest::addColumn<QString>("note");
        QTest::newRow("nothing") << ""
                                 << "Note:  No Java runtime 11 or later and no appletviewer were found; "
                                    "install one, for example openjdk-17-jre";
        QTest::newRow("KOLABRIX_JAVA names no runtime")
            << "kolabrix" << "Note:  KOLABRIX_JAVA names $java, which is no Java runtime 11 or later";
        QTest::newRow("Java 8 and Java 10 only")
            << "too old" << "Note:  No Java runtime 11 or later and no appletviewer were found; "
                            "install one, for example openjdk-17-jre";
        QTest::newRow("Java 26 without the host's applet classes")
            << "no applet classes"
            << "Note:  The applet classes for Java 26 could not be made: their sources are not "
               "installed beside $host";
        QTest::newRow("no applet host installed")
            << "no host" << "Note:  The applet host AppletHost.java is not installed beside $program";
    }

    // The box of old, with what is missing; the button stays off, whatever is installed later.
    void nothingToRunIt()
    {
        QFETCH(QString, machine);
        QFETCH(QString, note);
        Session s;
        LaunchSetup &setup = s.window.launchSetup();
        const QString record = s.machine.filePath("ran");
        if (machine == "kolabrix")
            setup.search.kolabrixJava = s.machine.filePath("nowhere/java");
        if (machine == "too old") {
            s.fakeJava("jvm/java-8", record);
            // In the old numbering 1.8 means Java 8. Together with 10.0.2 this covers both ways of
            // writing a version, each below the required 11.
            testing::writeBytes(s.machine.filePath("jvm/java-8/release"), "JAVA_VERSION=\"1.8.0_402\"\n");
            s.fakeJava("jvm/java-10", record);
            testing::writeBytes(s.machine.filePath("jvm/java-10/release"), "JAVA_VERSION=\"10.0.2\"\n");
        }
        if (machine == "no applet classes") {
            s.fakeJava("jvm/java-26", record);
            // Java 26 is new enough to be chosen but needs the applet sources, and no share/applet
            // folder is made here.
            testing::writeBytes(s.machine.filePath("jvm/java-26/release"), "JAVA_VERSION=\"26\"\n");
        }
        if (machine == "no host") {
            setup.search.kolabrixJava = s.fakeJava("jdk", record);
            // A working Java is set, so the missing host is the one thing that stops the launch.
            setup.hostSource.clear();
        }
        s.window.CmdLaunch->click();
        QTRY_COMPARE(s.prompter.shown.size(), 1);
        // The placeholders are filled from the same setup the window used; a note without them
        // passes through unchanged. When no KOLABRIX_JAVA is set, value_or supplies an empty text.
        QCOMPARE(s.prompter.shown.first().text,
                 launchFailure + "\r\n"
                     + note.replace("$java", setup.search.kolabrixJava.value_or(QString()))
                           .replace("$program", QCoreApplication::applicationFilePath())
                           .replace("$host", setup.hostSource));
        QCOMPARE(s.prompter.shown.first().title, QStringLiteral("Critical Error!"));
        QCOMPARE(s.prompter.shown.first().icon, Icon::Critical);
        QVERIFY(!s.window.CmdLaunch->isEnabled());

        // A viewer that would win any new search is added now, so the last checks show that the
        // button stays off and no search is made again.
        makeExecutable(s.machine.filePath("bin/appletviewer"), recordingScript(record));
        // A real mouse click on the disabled button: it must bring neither a second box nor a run.
        QTest::mouseClick(s.window.CmdLaunch, Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(s.prompter.shown.size(), 1);
        QVERIFY(!QFileInfo::exists(record));
    }
};

QTEST_MAIN(TestLaunch)
#include "test_launch.moc"
