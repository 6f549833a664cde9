/*
 * Runs the launch code against small shell scripts that play the part of Java or of a game, then
 * checks what they leave: log bytes, live processes, deleted files and the arguments chosen.
 * Machine builds a throwaway runtime, host source, cache and state folder; its setup goes to
 * gameCommand, or its relay and log path to startDetachedWithLog. A detached program can't be
 * waited for, so the scripts report through files in the temporary folder and the tests poll these
 * with within(). Where nothing more may happen, a test waits a fixed time and measures again.
 */
#include "game_launch.h"
#include "game_runner.h"
#include "launch_command.h"
#include "code_origin.h"
#include "test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::play;

namespace {

// QVERIFY returns from the function it stands in, so this helper has to return void, and a failure
// here is recorded while the calling test goes on.
void makeExecutable(const QString &path, const QByteArray &script)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(testing::writeBytes(path, script));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Waits up to `ms` for `done`, the event loop running.
template <typename Done>
bool within(int ms, Done done)
{
    // The condition is tested before the clock, so one that already holds succeeds whatever `ms`
    // is. A false one is tried again about every 20 ms, and the wait can overrun `ms` by about one
    // such step.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Text that is no whole number, an empty file included, gives 0. Callers have to rule 0 out before
// they pass the result to kill(), where 0 means the caller's own process group.
qint64 numberIn(const QString &path)
{
    return testing::readBytes(path).trimmed().toLongLong();
}

// A machine with a Java 17 runtime whose java is `script`, and the host's source.
struct Machine
{
    // The default script prints nothing, so the version 17 these tests count on can come only from
    // the release file beside bin.
    explicit Machine(const QByteArray &script = "#!/bin/sh\n")
    {
        makeExecutable(dir.filePath("jdk/bin/java"), script);
        testing::writeBytes(dir.filePath("jdk/release"), "JAVA_VERSION=\"17.0.15\"\n");
        // Starts from a plain RunnerSearch instead of what LaunchSetup holds by itself, so that
        // kolabrixJava is the one field set here.
        setup.search = RunnerSearch{};
        setup.search.kolabrixJava = dir.filePath("jdk/bin/java");
        setup.hostSource = dir.filePath("AppletHost.java");
        setup.cacheFolder = dir.filePath("cache");
        setup.stateFolder = dir.filePath("state");
        setup.relay = QStringLiteral(KOLABRIX_LAUNCH_RELAY);
        testing::writeBytes(setup.hostSource, "public final class AppletHost {}\n");
    }

    QString log() const { return launchLogPath(setup.stateFolder); }

    // Holds the runtime, the source, the cache and the state folder, and is removed with the
    // Machine. The paths in `setup` are of no use after that.
    QTemporaryDir dir;
    LaunchSetup setup;
};

// The limit is spelled out in the text and compared byte for byte, so a change of launchLogLimit
// has to be made here too. The newlines around the line are not part of it, which is why the size
// checks add 2.
const QByteArray cutLine = "[The log was cut here: the game wrote more than 16777216 bytes. The rest is not kept.]";

} // namespace

// What keeps Launch from freezing the window, filling the disk, running code from elsewhere or
// breaking on a damaged archive.
class TestLaunchGuards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionCheckIsBounded_data()
    {
        // `timedOut` separates the two ways to fail: a silent program is stopped by the clock, a
        // talkative one by the cap on its output, long before the time is up. In the third row the
        // version line comes after 10,000,000 zero bytes, beyond what is read, so it must not
        // count.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("hangs") << QByteArray("#!/bin/sh\nsleep 60\n") << true;
        QTest::newRow("prints without end") << QByteArray("#!/bin/sh\nexec yes 'openjdk versio'\n") << false;
        QTest::newRow("prints without end, then its version")
            << QByteArray("#!/bin/sh\nhead -c 10000000 /dev/zero\necho 'openjdk version \"17\"'\n") << false;
    }

    // A program that hangs or prints without end takes at most the time limit and the cap, and
    // counts as no runtime.
    void versionCheckIsBounded()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, timedOut);
        QTemporaryDir dir;
        // Unlike Machine, this folder gets no release file, so running the script is the only way
        // to a version.
        const QString java = dir.filePath("bin/java");
        makeExecutable(java, script);
        QElapsedTimer timer;
        timer.start();
        bool late = false;
        QCOMPARE(javaVersionOf(java, &late), std::nullopt);
        QCOMPARE(late, timedOut);
        // The two seconds on top of the limit leave room for starting and stopping the program on
        // a busy machine. Only the direct call is timed; the search below runs the script once
        // more, after this check.
        QVERIFY2(timer.elapsed() < versionCheckMilliseconds + 2000, qPrintable(QString::number(timer.elapsed())));

        // The same program named as kolabrixJava: being unusable, it ends the search with its own
        // reason, and no other runtime of this machine is taken in its place.
        RunnerSearch search;
        search.kolabrixJava = java;
        const RunnerChoice choice = findGameRunner(search);
        QVERIFY(!choice.runner);
        QCOMPARE(choice.whyNone, NoRunner::KolabrixJavaUnusable);
        QCOMPARE(choice.timedOut, timedOut);
    }

    // An endless printer fills the log to its limit, one line says so, and the game goes on
    // printing into nothing: neither blocked nor filling the disk.
    void endlessPrinterStopsAtTheLimit()
    {
        Machine machine;
        const QString pid = machine.dir.filePath("printer.pid");
        // The process id is written to a .part file and then renamed, so the file polled for
        // appears only when complete. A half-written one could read as 0, and the kill() at the
        // end would then hit the test's own process group. The exec keeps the id: yes runs as the
        // very process that wrote it.
        makeExecutable(machine.dir.filePath("printer"),
                       "#!/bin/sh\necho $$ > '" + QFile::encodeName(pid) + ".part'\nmv '" + QFile::encodeName(pid)
                           + ".part' '" + QFile::encodeName(pid) + "'\nexec yes 0123456789abcdef\n");
        QVERIFY(startDetachedWithLog({machine.dir.filePath("printer"), {}}, machine.dir.path(), machine.log(),
                                     machine.setup.relay));
        QVERIFY(within(60000, [&] { return QFileInfo::exists(pid); }));
        const qint64 printer = numberIn(pid);
        QVERIFY(within(60000, [&] { return QFileInfo(machine.log()).size() > launchLogLimit; }));
        // The size passes the limit as soon as the first byte of the closing line is in. The pause
        // lets that line be finished, and gives surplus output time to show up if it were still
        // being kept.
        QTest::qWait(500);
        const qint64 size = QFileInfo(machine.log()).size();
        QCOMPARE(size, launchLogLimit + cutLine.size() + 2);
        // Signal 0 delivers nothing and only asks whether the process exists. A printer whose pipe
        // had been closed would have died of SIGPIPE by now.
        QVERIFY(::kill(pid_t(printer), 0) == 0); // still printing
        QTest::qWait(300);
        QCOMPARE(QFileInfo(machine.log()).size(), size);
        QFile log(machine.log());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Each line printed is 17 bytes, and 16777216 leaves a remainder of 1 when divided by 17.
        // The last byte kept is therefore the 0 that begins a line, and the closing line has to
        // start with a newline of its own.
        QVERIFY(log.seek(launchLogLimit - 1));
        QCOMPARE(log.readAll(), "0\n" + cutLine + "\n"); // the limit falls one byte into a line
        // A log can hold whatever a game prints, so neither the group nor others may read it.
        QCOMPARE(QFileInfo(machine.log()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        ::kill(pid_t(printer), SIGKILL);
    }

    // A new launch writes a fresh log; the game still running from the last one writes on into
    // its own, which stays within the limit too.
    void relaunchLeavesTheRunningGameItsLog()
    {
        Machine machine;
        const QString go = machine.dir.filePath("go");
        const QString relay = machine.dir.filePath("relay.pid");
        // $PPID is the relay, the parent that reads this script's output. The script holds back
        // its 20,000,000 bytes until the file `go` exists, so they come after the second launch.
        // The last sleep keeps script and relay alive while the relay's open files are looked at.
        makeExecutable(machine.dir.filePath("first"),
                       "#!/bin/sh\necho first\necho $PPID > '" + QFile::encodeName(relay) + "'\nwhile [ ! -e '"
                           + QFile::encodeName(go) + "' ]; do sleep 0.05; done\nhead -c 20000000 /dev/zero\nsleep 60\n");
        makeExecutable(machine.dir.filePath("second"), "#!/bin/sh\necho second\n");
        QVERIFY(startDetachedWithLog({machine.dir.filePath("first"), {}}, machine.dir.path(), machine.log(),
                                     machine.setup.relay));
        QVERIFY(within(60000, [&] { return testing::readBytes(machine.log()) == "first\n"; }));
        // The shell creates the file before echo fills it, so the test waits for a number above 0
        // and not for the file.
        QVERIFY(within(60000, [&] { return numberIn(relay) > 0; }));
        QVERIFY(startDetachedWithLog({machine.dir.filePath("second"), {}}, machine.dir.path(), machine.log(),
                                     machine.setup.relay));
        QVERIFY(within(60000, [&] { return testing::readBytes(machine.log()) == "second\n"; }));
        // Written only once the second log is in place; earlier, the flood could have gone into
        // the log before it was replaced.
        QVERIFY(testing::writeBytes(go, ""));
        // The first game's log, held by its relay: all it printed, up to the limit.
        const QString fd = QStringLiteral("/proc/%1/fd").arg(numberIn(relay));
        QString held;
        // The first log can no longer be reached at its path, but Linux shows a process's open
        // files as links under /proc. The target is searched for the name and not compared whole,
        // because the system adds a mark to the target when the file has been deleted.
        for (const QFileInfo &entry : QDir(fd).entryInfoList(QDir::System | QDir::Files)) {
            if (entry.symLinkTarget().contains(QLatin1String("launch.log")))
                held = entry.filePath();
        }
        QVERIFY2(!held.isEmpty(), qPrintable(fd));
        // The link in /proc leads to the open file itself, so its size can be read without a path
        // in the state folder. "first\n" and the zeros make 20,000,006 bytes, well over the limit.
        QVERIFY(within(60000, [&] { return QFileInfo(held).size() > launchLogLimit; }));
        QTest::qWait(300);
        QCOMPARE(QFileInfo(held).size(), launchLogLimit + cutLine.size() + 2);
        QCOMPARE(testing::readBytes(machine.log()), QByteArray("second\n"));
        ::kill(pid_t(numberIn(relay)), SIGKILL);
    }

    void damagedArchiveStartsWithout_data()
    {
        QTest::addColumn<QString>("archiveOption"); // given to the runtime, or none
        QTest::addColumn<int>("starts");
        // Only an archive that is being mapped can be to blame for the crash, so only this row
        // expects a second start. In the other two the same crash has to be left alone.
        QTest::newRow("archive mapped") << QStringLiteral("-XX:SharedArchiveFile=") << 2;
        QTest::newRow("no archive") << QString() << 1;
        QTest::newRow("archive being written") << QStringLiteral("-XX:ArchiveClassesAtExit=") << 1;
    }

    // A runtime that dies at its start with an archive to map: the archive goes and the game
    // starts again without it, once. Without an archive to blame, nothing starts again.
    void damagedArchiveStartsWithout()
    {
        QFETCH(QString, archiveOption);
        QFETCH(int, starts);
        Machine machine;
        const QString archive = machine.dir.filePath("AppletHost-x.jsa");
        // The script never reads the archive. The file is there to show whether the relay deletes
        // it.
        QVERIFY(testing::writeBytes(archive, "cut sh"));
        const QString runs = machine.dir.filePath("runs");
        // Like a runtime that maps a truncated archive: SIGBUS, then abort.
        makeExecutable(machine.dir.filePath("java"),
                       "#!/bin/sh\necho run >> '" + QFile::encodeName(runs) + "'\nfor a in \"$@\"; do case \"$a\" in "
                       "-XX:SharedArchiveFile=*|-XX:ArchiveClassesAtExit=*|crash) kill -ABRT $$;; esac; done\n"
                       "echo started\n");
        QStringList arguments{QStringLiteral("-cp"), QStringLiteral("x.jar")};
        // "crash" makes the script abort with no archive option on its command line. In the other
        // rows the option itself sets off the abort, so the script gets as far as "started" only
        // when it is run without it.
        arguments.prepend(archiveOption.isEmpty() ? QStringLiteral("crash") : archiveOption + archive);
        QVERIFY(startDetachedWithLog({machine.dir.filePath("java"), arguments}, machine.dir.path(), machine.log(),
                                     machine.setup.relay));
        QVERIFY(within(60000, [&] { return testing::readBytes(runs).count('\n') == starts; }));
        // A count of 1 is also reached on the way to 2, so the runs are counted again after a
        // pause to catch a start too many.
        QTest::qWait(500);
        QCOMPARE(testing::readBytes(runs).count('\n'), starts);
        // The archive goes exactly when there was a second start. A crash with no archive, or
        // while one is being written, leaves the file where it is.
        QCOMPARE(QFileInfo::exists(archive), starts == 1);
        if (starts == 2)
            QVERIFY(within(60000, [&] { return testing::readBytes(machine.log()).endsWith("started\n"); }));
    }

    void codeFromOutside_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("outside"); // $GAME is the game folder, $UP its parent
        QTest::newRow("none") << "" << QStringList{};
        QTest::newRow("archive inside") << "archive=\"game.jar, lib/sound.jar\"" << QStringList{};
        QTest::newRow("code base inside") << "codebase=\"classes\" archive=\"game.jar\"" << QStringList{};
        QTest::newRow("archive above") << "archive=\"game.jar,../other.jar\"" << QStringList{"$UP/other.jar"};
        QTest::newRow("absolute archive") << "archive=/tmp/x.jar" << QStringList{"/tmp/x.jar"};
        // Percent escapes are decoded before the path is judged: %2e%2e is "..", which leads to
        // the parent folder.
        QTest::newRow("escaped dots") << "archive=\"%2e%2e/x.jar\"" << QStringList{"$UP/x.jar"};
        QTest::newRow("address") << "archive=\"http://example.invalid/x.jar\""
                                 << QStringList{"http://example.invalid/x.jar"};
        QTest::newRow("another host") << "archive=\"//example.invalid/x.jar\""
                                      << QStringList{"//example.invalid/x.jar"};
        // Archives are resolved against the code base, so an outside base is listed itself and
        // again with each archive below it. The address keeps its spelling, capitals included.
        QTest::newRow("code base address") << "codebase=\"HTTP://example.invalid/\" archive=\"game.jar\""
                                           << QStringList{"HTTP://example.invalid/", "HTTP://example.invalid/game.jar"};
        QTest::newRow("code base above") << "codebase=.. archive=game.jar" << QStringList{"$UP", "$UP/game.jar"};
        // The path looks as if it stayed inside, but `out` is a link to the parent. The link is
        // followed although no x.jar exists there.
        QTest::newRow("link leading out") << "archive=\"out/x.jar\"" << QStringList{"$UP/x.jar"};
    }

    // The places outside the game folder a page loads the game's code from.
    void codeFromOutside()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, outside);
        QTemporaryDir root;
        // The canonical path is needed because the results have links resolved; a temporary folder
        // that is itself reached through a link would otherwise never match.
        const QString up = QFileInfo(root.path()).canonicalFilePath();
        const QString game = up + "/game";
        QVERIFY(QDir().mkpath(game));
        QVERIFY(QFile::link(up, game + "/out"));
        // The applet tag inside the HTML comment names an address that no row expects, so the test
        // also fails if commented-out tags are read.
        QVERIFY(testing::writeBytes(game + "/Kolabrix.html",
                                    "<html><!-- <applet archive=http://x/y.jar> -->\n<applet code=Kolabrix.class "
                                        + attributes.toLatin1() + " width=400 height=300>\n</applet>\n"));
        for (QString &place : outside)
            place.replace("$GAME", game).replace("$UP", up);
        // Qualified because the test method of the same name hides the function inside this class.
        QCOMPARE(play::codeFromOutside(game, QStringLiteral("Kolabrix.html")), outside);
    }

    // The compiled host runs only when it is the one built from this source, in folders of this
    // user's alone; else the source runs.
    void cachedHostIsChecked_data()
    {
        // A folder in order with a doubtful jar means "source kept": the jar is deleted and
        // compiled again. A folder that others could change means "source only": nothing is read
        // from it or written to it, and the user is warned.
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("runs"); // "jar", "source kept" (compiled again), "source only"
        QTest::newRow("genuine") << "genuine" << "jar";
        QTest::newRow("planted jar") << "planted" << "source kept";
        QTest::newRow("jar changed since") << "changed" << "source kept";
        QTest::newRow("record of another source") << "other source" << "source kept";
        QTest::newRow("cache open to all") << "0777" << "source only";
        QTest::newRow("cache of another user") << "owner" << "source only";
        QTest::newRow("cache is a link") << "link" << "source only";
    }

    void cachedHostIsChecked()
    {
        QFETCH(QString, cache);
        QFETCH(QString, runs);
        if (cache == "owner" && ::geteuid() != 0)
            QSKIP("giving the cache to another user needs root");
        Machine machine;
        const QByteArray source = testing::readBytes(machine.setup.hostSource);
        // The folder depends on the source and the Java version, so 17 has to match the release
        // file Machine writes, or gameCommand would look elsewhere.
        const QString classFolder = hostClassFolder(machine.setup.cacheFolder, source, 17);
        QVERIFY(QDir().mkpath(classFolder));
        const QByteArray jar = "PK\x03\x04 the host";
        QVERIFY(testing::writeBytes(classFolder + "/AppletHost.jar", jar));
        const QByteArray jarHash = QCryptographicHash::hash(jar, QCryptographicHash::Sha256).toHex();
        // The record ties the jar's hash to the source's hash. The "changed" row breaks the first
        // half by altering the jar afterwards, "other source" the second, and "planted" has no
        // record at all.
        QByteArray record = jarHash + ' ' + sourceHashOf(source) + '\n';
        if (cache == "other source")
            record = jarHash + ' ' + sourceHashOf("class Other {}") + '\n';
        if (cache != "planted")
            QVERIFY(testing::writeBytes(classFolder + "/AppletHost.jar.sha256", record));
        if (cache == "changed")
            QVERIFY(testing::writeBytes(classFolder + "/AppletHost.jar", jar + "!"));
        QString distrusted = machine.setup.cacheFolder;
        const QByteArray cacheName = QFile::encodeName(machine.setup.cacheFolder);
        if (cache == "0777")
            QVERIFY(::chmod(cacheName.constData(), 0777) == 0);
        if (cache == "owner")
            QVERIFY(::chown(cacheName.constData(), 65534, 65534) == 0);
        // The real folder moves away and a link takes its name. Paths through the link still work,
        // so only a check of the link itself can tell.
        if (cache == "link") {
            QVERIFY(QFile::rename(machine.setup.cacheFolder, machine.dir.filePath("elsewhere")));
            QVERIFY(QFile::link(machine.dir.filePath("elsewhere"), machine.setup.cacheFolder));
        }

        const GameCommand game = gameCommand(machine.setup, QStringLiteral("Kolabrix.html"), 1);
        QVERIFY(game.command);
        const QStringList arguments = game.command->arguments;
        QCOMPARE(arguments.contains(classFolder + "/AppletHost.jar"), runs == "jar");
        QCOMPARE(arguments.contains("--cache-into"), runs == "source kept");
        QCOMPARE(arguments.contains(machine.setup.hostSource), runs != "jar");
        // Only a jar that failed its check is deleted. In a distrusted folder it stays, since
        // nothing there is touched.
        QCOMPARE(QFileInfo::exists(classFolder + "/AppletHost.jar"), runs != "source kept");
        if (runs == "source kept")
            QCOMPARE(arguments.mid(arguments.indexOf("--source-hash") + 1, 1),
                     QStringList{QString::fromLatin1(sourceHashOf(source))});
        QCOMPARE(game.warning.isEmpty(), runs != "source only");
        if (runs == "source only")
            QVERIFY2(game.warning.startsWith(QStringLiteral("The folder %1 is not used: ").arg(distrusted)),
                     qPrintable(game.warning));
        QVERIFY(arguments.contains("-XX:ErrorFile=" + machine.setup.stateFolder + "/hs_err_pid%p.log"));
    }
    // The host's own applet classes are read only from folders of this user's alone: a freshly
    // compiled folder is made so whatever the compiler's umask; one others could change stops
    // the launch with the reason.
    void appletClassesAreChecked()
    {
        // A compiler that leaves a group-writable folder in its output, as under umask 002.
        Machine machine("#!/bin/sh\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = -d ]; then mkdir -m 775 \"$2/java\"; fi\n"
                        "  shift\ndone\n");
        machine.setup.ownAppletClasses = true;
        // The compiler script reads no sources, so each file just holds its own name. What matters
        // is that all the names exist beside the host's source.
        for (const QString &name : appletSourceNames()) {
            const QString path = machine.dir.filePath("applet/" + name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QVERIFY(testing::writeBytes(path, name.toUtf8()));
        }
        const GameCommand fresh = gameCommand(machine.setup, QStringLiteral("Kolabrix.html"), 1);
        QVERIFY2(fresh.command, qPrintable(fresh.whyNone));
        QVERIFY(fresh.host);
        const QString classes = fresh.host->appletClasses;
        QVERIFY(classes.startsWith(machine.setup.cacheFolder + "/applet-classes/"));
        QCOMPARE(QFileInfo(classes + "/java").permissions() & (QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(fresh.command->arguments.contains("java.desktop=" + classes));

        // Opening the parent is enough: whoever can write there could swap the whole class folder,
        // however strict its own permissions are.
        const QString shared = QFileInfo(classes).absolutePath();
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        const GameCommand refused = gameCommand(machine.setup, QStringLiteral("Kolabrix.html"), 1);
        QVERIFY(!refused.command);
        // The cache answers for what lies directly in it: it is the folder named.
        QVERIFY2(refused.whyNone.startsWith(
                     QStringLiteral("Note:  The applet classes for Java 17 could not be made: the folder %1 "
                                    "is not used: ")
                         .arg(machine.setup.cacheFolder))
                     && refused.whyNone.contains(QFileInfo(shared).fileName()),
                 qPrintable(refused.whyNone));
    }
};

// Gives the tests an event loop, which QTest::qWait runs, without needing a display.
QTEST_GUILESS_MAIN(TestLaunchGuards)
#include "test_launch_guards.moc"
