/*
 * Checks how the program that runs the game is chosen and how its command line is built, without
 * needing an installed Java. Shell scripts in a temporary folder stand in for runtimes and for
 * appletviewer, and a RunnerSearch tells findGameRunner() where to look. The command tests go on
 * from there: they compare argument lists for the applet host and the viewer, and create files
 * between calls because the choice of arguments depends on what is on disk. Version parsing,
 * scaling and the search for the host source are checked as plain functions.
 */
#include "game_runner.h"
#include "launch_command.h"
#include "test_files.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::play;

namespace {

// Creates the parent folders first, then the file, then the owner's execute permission, which a
// newly written file does not have. A failed QVERIFY leaves this helper alone, not the test that
// called it.
void makeExecutable(const QString &path, const QByteArray &script)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(testing::writeBytes(path, script));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A fake runtime in `home`: bin/java, and its version either in a release file or only in what
// "java -version" prints (as a runtime without a release file does).
QString fakeRuntime(const QString &home, const QString &version, bool withReleaseFile)
{
    const QString java = home + "/bin/java";
    // The version goes to standard error, where a real "java -version" prints it too.
    makeExecutable(java, "#!/bin/sh\necho 'openjdk version \"" + version.toUtf8()
                             + "\" 2025-01-01' >&2\n");
    // JAVA_VERSION stands between two other entries, so the reader has to find it by name and not
    // by its position.
    if (withReleaseFile)
        testing::writeBytes(home + "/release", "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"" + version.toUtf8()
                                                   + "\"\nOS_NAME=\"Linux\"\n");
    return java;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without the
// suffix, which then runs once per row.
class TestGameRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void majorVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major"); // 0: none
        // Old versions start with "1." and have the major number second, so 1.8.0_292 is 8 and not
        // 1. In the other forms the leading digits count, up to the first character that is not
        // one.
        QTest::newRow("Java 8 style") << "1.8.0_292" << 8;
        QTest::newRow("release") << "17.0.15" << 17;
        QTest::newRow("bare") << "25" << 25;
        QTest::newRow("early access") << "26-ea" << 26;
        QTest::newRow("build suffix") << "11.0.2+9" << 11;
        QTest::newRow("garbage") << "openjdk" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void majorVersions()
    {
        QFETCH(QString, text);
        QFETCH(int, major);
        // A text without a version gives an empty optional, which becomes the table's 0.
        QCOMPARE(javaMajorVersion(text).value_or(0), major);
    }

    // Each row builds a machine of fake programs and says which one Launch must take.
    void discovery_data()
    {
        QTest::addColumn<QStringList>("machine"); // "what=version" entries, see discovery()
        QTest::addColumn<bool>("kolabrixJavaSet");
        QTest::addColumn<QString>("expected");     // what is taken, or "" for nothing

        // A viewer wins over any Java, even over one that KOLABRIX_JAVA names, as the next row
        // shows.
        QTest::newRow("appletviewer before any Java")
            << QStringList{"viewer", "path=17", "home=21", "jvm/a=17"} << false << "viewer";
        QTest::newRow("appletviewer before KOLABRIX_JAVA")
            << QStringList{"viewer", "kolabrix=17"} << true << "viewer";
        QTest::newRow("KOLABRIX_JAVA alone when set")
            << QStringList{"kolabrix=21", "home=17", "path=17"} << true << "kolabrix";
        // A set KOLABRIX_JAVA is binding: if it cannot be used, the search ends with nothing,
        // although three usable runtimes are present.
        QTest::newRow("KOLABRIX_JAVA too old: nothing else is tried")
            << QStringList{"kolabrix=8", "home=17", "path=17", "jvm/a=17"} << true << "";
        QTest::newRow("KOLABRIX_JAVA missing")
            << QStringList{"home=17"} << true << "";
        QTest::newRow("JAVA_HOME first")
            << QStringList{"home=21", "path=17", "jvm/a=11"} << false << "home";
        QTest::newRow("Java 8 at JAVA_HOME skipped for the PATH")
            << QStringList{"home=1.8.0_292", "path=17"} << false << "path";
        // The place decides, not the version: 26 on the PATH is taken although a 25 lies in the
        // runtimes folder.
        QTest::newRow("Java 26 on the PATH taken before a runtime folder")
            << QStringList{"path=26", "jvm/a=8", "jvm/b=25"} << false << "path";
        QTest::newRow("Java 27 at JAVA_HOME taken")
            << QStringList{"home=27", "path=17"} << false << "home";
        // Version 11 is the lowest that the table accepts; the last row shows 10 being refused.
        QTest::newRow("version only from java -version")
            << QStringList{"path-noversionfile=11"} << false << "path";
        QTest::newRow("java -version of a Java 8 only")
            << QStringList{"path-noversionfile=1.8.0_402"} << false << "";
        // The entries are made in the order b, a, and b has the lower version, so only sorting by
        // name explains the choice of a.
        QTest::newRow("runtime folders in name order")
            << QStringList{"jvm/b=17", "jvm/a=21"} << false << "jvm/a";
        QTest::newRow("nothing at all") << QStringList{} << false << "";
        // Here 10, 9 and 8 are all too old, and unlike a bad KOLABRIX_JAVA each is passed over
        // until no place is left.
        QTest::newRow("only too old")
            << QStringList{"home=10", "path=9", "jvm/a=1.8.0_1"} << false << "";
    }

    // Entries: "viewer" an appletviewer on the PATH; "path=V" a java on the PATH; "home=V" a
    // runtime at JAVA_HOME; "kolabrix=V" the runtime KOLABRIX_JAVA names; "jvm/NAME=V" a runtime
    // in the runtimes folder. "-noversionfile" leaves out the release file.
    void discovery()
    {
        QFETCH(QStringList, machine);
        QFETCH(bool, kolabrixJavaSet);
        QFETCH(QString, expected);
        QTemporaryDir root;
        RunnerSearch search;
        // The search starts with an empty bin folder and an empty runtimes folder. JAVA_HOME and
        // KOLABRIX_JAVA stay unset unless an entry of the row fills them in.
        search.path = root.filePath("bin");
        search.runtimesFolder = root.filePath("jvm");
        QVERIFY(QDir().mkpath(search.path) && QDir().mkpath(search.runtimesFolder));
        QHash<QString, QString> programs;
        for (const QString &entry : machine) {
            // For example, "path-noversionfile=11" splits into that name and version 11; the
            // suffix is then cut off, leaving the key "path", the folder rt-path and no release
            // file. "viewer" has no equals sign and so no version.
            const QString what = entry.section('=', 0, 0);
            const QString version = entry.section('=', 1);
            if (what == "viewer") {
                programs[what] = root.filePath("bin/appletviewer");
                makeExecutable(programs[what], "#!/bin/sh\n");
                continue;
            }
            const bool releaseFile = !what.endsWith("-noversionfile");
            const QString key = QString(what).remove("-noversionfile");
            const QString home = key.startsWith("jvm/") ? root.filePath(key) : root.filePath("rt-" + key);
            programs[key] = fakeRuntime(home, version, releaseFile);
            // The runtime's bin goes in front of the existing folder, which stays on the path, so
            // an appletviewer there can still be found beside this java.
            if (key == "path")
                search.path = home + "/bin:" + search.path;
            if (key == "home")
                search.javaHome = home;
            if (key == "kolabrix")
                search.kolabrixJava = programs[key];
        }
        // The row says the variable is set but has no "kolabrix" entry, so it is pointed at a file
        // that does not exist.
        if (kolabrixJavaSet && !search.kolabrixJava)
            search.kolabrixJava = root.filePath("no/such/java");

        const RunnerChoice choice = findGameRunner(search);
        if (expected.isEmpty()) {
            QVERIFY2(!choice.runner, qPrintable(choice.runner ? choice.runner->program : QString()));
            // With nothing found, the reason must blame KOLABRIX_JAVA exactly when it was set, and
            // must be a different one otherwise.
            QCOMPARE(choice.whyNone == NoRunner::KolabrixJavaUnusable, kolabrixJavaSet);
            return;
        }
        QVERIFY(choice.runner);
        // The expected text is a key of the table filled above, so "jvm/a" stands for the full
        // path of that runtime's bin/java.
        QCOMPARE(choice.runner->program, programs.value(expected));
        QCOMPARE(choice.runner->kind,
                 expected == "viewer" ? GameRunner::Kind::AppletViewer : GameRunner::Kind::Java);
    }

    // A java on the PATH that is a link into a runtime finds the runtime's release file.
    void releaseFileBehindALink()
    {
        QTemporaryDir root;
        // The program would report 1.8.0_1 and the release file says 21.0.1. A result of 21
        // therefore proves that the link was followed to the file, while 8 would mean that the
        // program had been asked.
        const QString java = fakeRuntime(root.filePath("runtime"), "1.8.0_1", false);
        QVERIFY(testing::writeBytes(root.filePath("runtime/release"), "JAVA_VERSION=\"21.0.1\"\n"));
        QVERIFY(QDir().mkpath(root.filePath("bin")));
        QVERIFY(QFile::link(java, root.filePath("bin/java")));
        QCOMPARE(javaVersionOf(root.filePath("bin/java")).value_or(0), 21);
    }

    void hostCommands()
    {
        QTemporaryDir root;
        HostLaunch launch;
        launch.java = "/opt/java/bin/java";
        launch.source = root.filePath("AppletHost.java");
        // The folder depends on the cache, the source text and the Java version. It stays the same
        // below while javaVersion changes, so that all the steps look at the same jar.
        launch.classFolder = hostClassFolder(root.filePath("cache"), "class AppletHost {}", 17);
        // A page name with a leading dash and a blank: the "--" before it keeps it from being read
        // as an option, and it must remain one argument.
        launch.pageName = "-odd page.html";
        launch.log = root.filePath("launch.log");

        // No compiled host yet: the source, which keeps its classes for the next start.
        QCOMPARE(hostCommand(launch).arguments,
                 QStringList({launch.source, "--cache-into", launch.classFolder, "--log", launch.log,
                              "--", "-odd page.html"}));

        QVERIFY(QDir().mkpath(launch.classFolder));
        // The presence of the jar is what switches the command from the source to the kept
        // classes; a few bytes are enough for that, since no Java is started here.
        QVERIFY(testing::writeBytes(launch.classFolder + "/AppletHost.jar", "PK\x03\x04"));
        // From here on the program has to be a real file, because its modification time is changed
        // further down.
        launch.java = root.filePath("java");
        QVERIFY(testing::writeBytes(launch.java, "#!/bin/sh\n"));
        launch.scale = 2;
        const QString jar = launch.classFolder + "/AppletHost.jar";
        const QStringList quiet{"-Xlog:cds=off", "-Xlog:cds+dynamic=off"};
        const QStringList rest{"-cp", jar, "AppletHost", "--log", launch.log, "--", "-odd page.html"};

        // The kept jar: Java 11 and 12 know no archive of an application's classes.
        launch.javaVersion = 11;
        const LaunchCommand cached = hostCommand(launch);
        QCOMPARE(cached.program, launch.java);
        // No archive and no logging options for 11: just the scale and the common tail.
        QCOMPARE(cached.arguments, QStringList({"-Dsun.java2d.uiScale=2"}) + rest);

        // A newer one writes it on the first start from the jar, in the class folder, and maps
        // it on every later one.
        launch.javaVersion = 17;
        const QStringList writing = hostCommand(launch).arguments;
        // One scale option, one archive option, two logging options and seven in the tail, so 11
        // in all.
        QCOMPARE(writing.size(), 1 + 1 + quiet.size() + rest.size());
        const QString write = "-XX:ArchiveClassesAtExit=" + launch.classFolder + "/AppletHost-";
        QVERIFY2(writing[1].startsWith(write) && writing[1].endsWith(".jsa"), qPrintable(writing[1]));
        QCOMPARE(writing.mid(2), quiet + rest);
        // Everything after the first equals sign is the archive's path. Writing a file there does
        // what a real Java would do when it exits.
        const QString archive = writing[1].mid(writing[1].indexOf('=') + 1);
        QVERIFY(testing::writeBytes(archive, "archive"));
        // With the archive in place, the same launch maps it instead of writing it; the other
        // arguments do not change.
        QCOMPARE(hostCommand(launch).arguments,
                 QStringList({"-Dsun.java2d.uiScale=2", "-XX:SharedArchiveFile=" + archive}) + quiet
                     + rest);

        // An updated runtime refuses the archive of the old one: it writes one of its own.
        QFile program(launch.java);
        // setFileTime() needs an open file, and ReadWrite opens it without cutting its contents. A
        // time one day ahead makes the program look replaced.
        QVERIFY(program.open(QIODevice::ReadWrite));
        QVERIFY(program.setFileTime(QDateTime::currentDateTime().addDays(1),
                                    QFileDevice::FileModificationTime));
        program.close();
        const QStringList updated = hostCommand(launch).arguments;
        // The command must go back to writing, and under another file name, so the old archive is
        // neither used nor overwritten.
        QVERIFY2(updated[1].startsWith(write) && !updated[1].endsWith(archive), qPrintable(updated[1]));
    }

    void hostClassFolders()
    {
        const QString a17 = hostClassFolder("/c", "source A", 17);
        QVERIFY(a17.startsWith("/c/applet-host/"));
        // Equal input gives the same folder, so a later start finds the kept classes. A change of
        // source or of Java version gives another one, so classes are not mixed between them.
        QCOMPARE(hostClassFolder("/c", "source A", 17), a17);
        QVERIFY(hostClassFolder("/c", "source B", 17) != a17);
        QVERIFY(hostClassFolder("/c", "source A", 21) != a17);
    }

    void viewerTakesThePageAsItsOneArgument_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "Kolabrix.html" << "Kolabrix.html";
        QTest::newRow("blanks and shell characters") << "my page; $(x).html" << "my page; $(x).html";
        // A leading dash would make the page look like an option. The "./" in front prevents that
        // and still names the same file; other names pass unchanged, without quoting, as one list
        // element.
        QTest::newRow("an option's look") << "-J-Dx=y.html" << "./-J-Dx=y.html";
    }

    void viewerTakesThePageAsItsOneArgument()
    {
        QFETCH(QString, page);
        QFETCH(QString, argument);
        const LaunchCommand command = viewerCommand("/usr/bin/appletviewer", page);
        QCOMPARE(command.arguments, QStringList{argument});
    }

    void wholeScales()
    {
        // Fractions are dropped, not rounded, so 2.75 gives 2, and the result does not go below 1,
        // as 0.5 shows.
        QCOMPARE(wholeScale(1.0), 1);
        QCOMPARE(wholeScale(1.5), 1);
        QCOMPARE(wholeScale(2.0), 2);
        QCOMPARE(wholeScale(2.75), 2);
        QCOMPARE(wholeScale(0.5), 1);
    }

    void fittingScales_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("screen"); // the room on the screen, in device pixels
        QTest::addColumn<QSize>("game");
        QTest::addColumn<int>("scale");
        // At 2 the game needs 1280x960: the width just fits, but 960 is more than 800, so the
        // scale falls to 1.
        QTest::newRow("1280x800 at 2: 640x480 only at 1") << 2.0 << QSize(1280, 800) << QSize(640, 480) << 1;
        QTest::newRow("2560x1600 at 2: 640x480 at 2") << 2.0 << QSize(2560, 1600) << QSize(640, 480) << 2;
        QTest::newRow("3840x2160 at 3: 640x480 at 3") << 3.0 << QSize(3840, 2160) << QSize(640, 480) << 3;
        QTest::newRow("3840x2160 at 4: 640x480 at 4") << 4.0 << QSize(3840, 2160) << QSize(640, 480) << 4;
        // 480 times 4 is exactly 1920, so an exact fit counts as fitting. The next row takes one
        // pixel away and drops to 3.
        QTest::newRow("3840x1920 at 4: 640x480 at 4, height just fits")
            << 4.0 << QSize(3840, 1920) << QSize(640, 480) << 4;
        QTest::newRow("3840x1919 at 4: 640x480 at 3") << 4.0 << QSize(3840, 1919) << QSize(640, 480) << 3;
        // At 3 the width would be 1200, over the 1000 available, although the height of 300 fits
        // easily; at 2 it is 800.
        QTest::newRow("width decides: 1000x2000 at 3, 400x100")
            << 3.0 << QSize(1000, 2000) << QSize(400, 100) << 2;
        QTest::newRow("never under 1: a game larger than the screen")
            << 2.0 << QSize(1280, 800) << QSize(2000, 2000) << 1;
        // The screen has room for far more, but the ratio, cut to a whole number, is the upper
        // limit.
        QTest::newRow("a ratio under 2 scales by 1") << 1.5 << QSize(3000, 3000) << QSize(320, 200) << 1;
        // A default QSize is invalid, with both sides -1, and must not be taken for a game that
        // fits or fails to fit.
        QTest::newRow("size unknown: the ratio alone") << 2.0 << QSize(1280, 800) << QSize() << 2;
        QTest::newRow("320x200 at 3 on 1920x1080") << 3.0 << QSize(1920, 1080) << QSize(320, 200) << 3;
        // Twice 2,000,000,000 is more than a 32-bit int can hold, so a product calculated in int
        // could wrap round and seem to fit.
        QTest::newRow("huge sizes do not overflow")
            << 2.0 << QSize(1280, 800) << QSize(2'000'000'000, 2'000'000'000) << 1;
    }

    // The largest whole scale at which the game's window stays within the screen.
    void fittingScales()
    {
        QFETCH(double, ratio);
        QFETCH(QSize, screen);
        QFETCH(QSize, game);
        QFETCH(int, scale);
        QCOMPARE(fittingScale(ratio, screen, game), scale);
    }

    void hostFoundInBuildAndInstallTrees()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("bin")) && QDir().mkpath(root.filePath("share/kolabrix")));
        // With neither file present the answer is an empty string. The files are then added one at
        // a time.
        QCOMPARE(findAppletHost(root.filePath("bin")), QString());
        QVERIFY(testing::writeBytes(root.filePath("share/kolabrix/AppletHost.java"), "x"));
        QCOMPARE(findAppletHost(root.filePath("bin")), root.filePath("share/kolabrix/AppletHost.java"));
        QVERIFY(testing::writeBytes(root.filePath("bin/AppletHost.java"), "x"));
        // The file under share still exists at this point, so this shows that the one beside the
        // program comes first.
        QCOMPARE(findAppletHost(root.filePath("bin")), root.filePath("bin/AppletHost.java"));
    }
};

// Nothing here opens a window, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestGameRunner)
#include "test_game_runner.moc"
