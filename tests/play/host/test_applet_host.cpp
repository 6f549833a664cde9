#include "applet_page.h"
#include "game_launch.h"
#include "game_runner.h"
#include "kolabrix_window.h"
#include "launch_command.h"
#include "scripted_prompter.h"
#include "test_applet.h"
#include "test_files.h"
#include "virtual_display.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace kolabrix;
using namespace kolabrix::config;
using namespace kolabrix::play;

namespace {

// A JVM start on a busy machine, or under valgrind's load, can take many seconds.
constexpr int runMilliseconds = 120'000;

const QString hostSource = QStringLiteral(KOLABRIX_APPLET_HOST);
QString appletSources()
{
    return findAppletSources(hostSource);
}

// Java's runtimes on this machine that can run the host, by their java program.
QStringList hostRuntimes()
{
    QStringList runtimes;
    QSet<QString> seen;
    const QStringList names = QDir(RunnerSearch{}.runtimesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                            QDir::Name);
    for (const QString &name : names) {
        const QString java = RunnerSearch{}.runtimesFolder + '/' + name + "/bin/java";
        const QString real = QFileInfo(java).canonicalFilePath();
        const std::optional<int> version = real.isEmpty() ? std::nullopt : javaVersionOf(java);
        if (version && *version >= oldestHostJava && !seen.contains(real)) {
            seen.insert(real);
            runtimes.append(java);
        }
    }
    return runtimes;
}

// Eight-bit mu-law samples at 8,000 a second: the classic applet sound file.
QByteArray auSound()
{
    QByteArray bytes;
    for (quint32 word : {0x2e736e64u, 24u, 800u, 1u, 8000u, 1u})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((word >> shift) & 0xff));
    for (int i = 0; i < 800; ++i)
        bytes.append(char(i % 2 ? 0x80 : 0x00));
    return bytes;
}

// A file's URL as Java writes it: "file:" and the absolute path.
QString javaFileUrl(const QString &path)
{
    return "file:" + path;
}

QString logOf(const QString &log)
{
    return QString::fromUtf8(testing::readBytes(log));
}

} // namespace

class TestAppletHost : public QObject
{
    Q_OBJECT

    testing::VirtualDisplay display;
    QTemporaryDir tools;
    QString appletJar;

    // A game folder holding the test applet's jar (where `jarFolder` says), a picture, a sound
    // and `page` as Kolabrix.html.
    void makeGame(const QString &folder, const QByteArray &page, const QString &jarFolder = QString())
    {
        QVERIFY(QDir().mkpath(folder + "/images") && QDir().mkpath(folder + "/sounds"));
        const QString jars = jarFolder.isEmpty() ? folder : folder + '/' + jarFolder;
        QVERIFY(QDir().mkpath(jars));
        QVERIFY(QFile::copy(appletJar, jars + "/Kolabrix.jar"));
        QImage picture(12, 7, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(folder + "/images/sky.png"));
        QVERIFY(testing::writeBytes(folder + "/sounds/pop.au", auSound()));
        QVERIFY(testing::writeBytes(folder + "/Kolabrix.html", page));
    }

    // The page the config editor writes, with the test applet's own parameters added.
    static QByteArray pageOf(const GameSettings &settings, const QByteArray &extraParameters)
    {
        QByteArray page = composePage(settings);
        page.replace("</applet>", extraParameters + "</applet>");
        return page;
    }

    static GameSettings settingsForTheTest()
    {
        GameSettings settings;
        settings[Setting::TxtFactor] = "2.5";
        settings[Setting::TxtWeaponFrameRate] = "31";          // the line with two blanks
        settings[Setting::TxtSoundFilename] = "my sounds.kxsf"; // quoted, the line ending " > "
        settings[Setting::TxtAltImages] = "";                   // an empty quoted value
        settings[Setting::TxtWidth] = "320";
        settings[Setting::TxtHeight] = "200";
        return settings;
    }

    // Starts `command` in `folder` on the virtual display, its output and errors in `log`.
    void start(QProcess &host, const LaunchCommand &command, const QString &folder, const QString &log)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display.name());
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(folder);
        host.setStandardOutputFile(log, QIODevice::Append);
        host.setStandardErrorFile(log, QIODevice::Append);
        host.start(command.program, command.arguments);
    }

    // Runs `command` until it ends by itself.
    void runToEnd(const LaunchCommand &command, const QString &folder, const QString &log)
    {
        QProcess host;
        start(host, command, folder, log);
        QVERIFY2(host.waitForFinished(runMilliseconds), qPrintable(logOf(log)));
        QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0, qPrintable(logOf(log)));
    }

    // Runs `command` until its log holds `text`, then ends it: a failure keeps its window open.
    void runUntilLogged(const LaunchCommand &command, const QString &folder, const QString &log,
                        const QString &text)
    {
        QProcess host;
        start(host, command, folder, log);
        QTRY_VERIFY2_WITH_TIMEOUT(logOf(log).contains(text), qPrintable(logOf(log)), runMilliseconds);
        QVERIFY2(host.state() == QProcess::Running, qPrintable(logOf(log)));
        host.kill();
        host.waitForFinished();
    }

    static HostLaunch launchOf(const QString &java, const QString &cache, const QString &log)
    {
        HostLaunch launch;
        launch.java = java;
        launch.javaVersion = javaVersionOf(java).value_or(0);
        launch.source = hostSource;
        launch.classFolder = hostClassFolder(cache, testing::readBytes(hostSource),
                                             launch.javaVersion);
        launch.sourceHash = sourceHashOf(testing::readBytes(hostSource));
        launch.pageName = "Kolabrix.html";
        launch.log = log;
        return launch;
    }

    // The launch Launch makes with the host's own applet classes on `java`, forced as on a
    // runtime that has none: the classes compiled into `cache` the way a launch compiles them.
    static HostLaunch ownClassesLaunchOf(const QString &java, const QString &cache, const QString &log)
    {
        LaunchSetup setup;
        setup.search = RunnerSearch{};
        setup.search.kolabrixJava = java;
        setup.hostSource = hostSource;
        setup.cacheFolder = cache;
        setup.stateFolder = cache + "/state";
        setup.ownAppletClasses = true;
        const GameCommand game = gameCommand(setup, "Kolabrix.html", 1);
        if (!game.host) {
            qWarning() << game.whyNone;
            return {};
        }
        HostLaunch launch = *game.host;
        launch.log = log;
        return launch;
    }

    // The test applet's record of where its applet classes came from.
    static QString appletClassesRecord(const HostLaunch &launch)
    {
        return "appletClasses " + (launch.appletClasses.isEmpty()
                                       ? QStringLiteral("jrt:/java.desktop/java/applet/Applet.class")
                                       : javaFileUrl(launch.appletClasses + "/java/applet/Applet.class"));
    }

private Q_SLOTS:
    // The test applet, compiled for the oldest runtime the host takes against the host's own
    // applet classes, into the jar the page names: it runs on the runtime's classes just as well.
    void initTestCase()
    {
        QVERIFY2(!display.name().isEmpty(), qPrintable(display.problem()));
        QVERIFY2(!appletSources().isEmpty(), "no java.applet sources beside the host");
        appletJar = tools.filePath("Kolabrix.jar");
        const QString built = testing::buildJar({testing::testAppletSource()}, tools.filePath("classes"),
                                                appletJar, appletSources());
        QVERIFY2(built.isEmpty(), qPrintable(built));
        QVERIFY2(!hostRuntimes().isEmpty(), "no Java runtime 11 or later in /usr/lib/jvm");
    }

    void everyRuntime_data()
    {
        QTest::addColumn<QString>("java");
        QTest::addColumn<bool>("ownAppletClasses");
        for (const QString &java : hostRuntimes()) {
            QTest::addRow("%s, its applet classes", qPrintable(java)) << java << false;
            QTest::addRow("%s, the host's applet classes", qPrintable(java)) << java << true;
        }
    }

    // The page the config editor writes, run from the host's source and then from the classes
    // it kept: the applet gets every parameter as written, its bases and size, loads a picture
    // and a sound relative to the page, and is started after init, stopped and destroyed when
    // its window closes. The same with the host's own applet classes patched in, as on Java 26
    // and later, where the runtime has none.
    void everyRuntime()
    {
        QFETCH(QString, java);
        QFETCH(bool, ownAppletClasses);
        QTemporaryDir game;
        QTemporaryDir cache;
        const QString log = game.filePath("launch.log");
        makeGame(game.path(), pageOf(settingsForTheTest(),
                                      "<param name=Image value=\"images/sky.png\">\r\n"
                                      "<param name=Sound value=sounds/pop.au>\r\n"));
        const HostLaunch launch = ownAppletClasses ? ownClassesLaunchOf(java, cache.path(), log)
                                                   : launchOf(java, cache.path(), log);
        QCOMPARE(launch.appletClasses.isEmpty(), !ownAppletClasses);
        const LaunchCommand fromSource = hostCommand(launch);
        QVERIFY(fromSource.arguments.contains(hostSource));
        runToEnd(fromSource, game.path(), log);

        const GameSettings settings;
        const QString documentBase = javaFileUrl(game.filePath("Kolabrix.html"));
        const QStringList expected{
            "init",
            "param Scale=2.5",
            "param ScaleBackground=1",
            "param InitialBackgroundColour=" + settings[Setting::TxtBackColour],
            "param HarpoonHeadLength=" + settings[Setting::TxtHarpHeadLength],
            "param BackgroundFile=" + settings[Setting::TxtBackgroundFile],
            "param BallFrameRate=" + settings[Setting::TxtBallFrameRate],
            "param BallStepRate=" + settings[Setting::TxtBallStepRate],
            "param CharacterFrameRate=" + settings[Setting::TxtCharacterFrameRate],
            "param CharacterStepRate=" + settings[Setting::TxtCharacterStepRate],
            "param HarpoonStepRate=" + settings[Setting::TxtWeaponStepRate],
            "param HarpoonFrameRate=31",
            "param HarpoonHeadLengthFrozen=" + settings[Setting::TxtFrozenHarpoonHeadLength],
            "param HarpoonFreezeTime=" + settings[Setting::TxtHarpoonFrozenTime],
            "param AbsoluteMaxHarpoons=" + settings[Setting::TxtAbsoluteMaxWeapons],
            "param SoundFile=my sounds.kxsf",
            "param Level=" + settings[Setting::TxtLevelFile],
            "param IntroImage=" + settings[Setting::TxtIntro],
            "param EndImage=" + settings[Setting::TxtEnd],
            "param AlternateImages=",
            "param BallTypes=" + settings[Setting::TxtBallType],
            "param Author=Harlan Quist",
            "param scale=2.5",
            "param AUTHOR=Harlan Quist",
            "param NoSuchParameter=null",
            "documentBase " + documentBase,
            "codeBase " + javaFileUrl(game.path() + '/'),
            "size 320x200",
            appletClassesRecord(launch),
            "active at init false",
            "image 12x7",
            "sound played",
            "start active=true",
            "title Kolabrix",
            "inner 320x200",
            "stop",
            "destroy",
        };
        QCOMPARE(testing::appletRecord(game.path()), expected);
        // Nothing was thrown (a machine without a sound device only logs that the sound is silent).
        QVERIFY2(!logOf(log).contains("\tat "), qPrintable(logOf(log)));

        // The host kept its compiled classes; the next start runs them.
        const QString jar = launch.classFolder + "/AppletHost.jar";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(jar), runMilliseconds);
        // With the record that ties it to this source, and for its owner's eyes only.
        QTRY_VERIFY_WITH_TIMEOUT(hostJarIsGenuine(launch.classFolder, launch.sourceHash), runMilliseconds);
        QCOMPARE(QFileInfo(jar).permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther), 0);
        const LaunchCommand compiled = hostCommand(launch);
        QVERIFY(!compiled.arguments.contains(hostSource));
        QVERIFY(QFile::remove(game.filePath("host-record.txt")));
        runToEnd(compiled, game.path(), log);
        QCOMPARE(testing::appletRecord(game.path()), expected);
        if (ownAppletClasses) {
            // Java archives no classes of a patched module: no archive is asked for.
            QVERIFY2(std::none_of(compiled.arguments.begin(), compiled.arguments.end(),
                                  [](const QString &a) {
                                      return a.startsWith("-XX:SharedArchiveFile=")
                                             || a.startsWith("-XX:ArchiveClassesAtExit=");
                                  }),
                     qPrintable(compiled.arguments.join(' ')));
            QVERIFY2(!logOf(log).contains("warning"), qPrintable(logOf(log)));
            return;
        }
        if (launch.javaVersion < 13)
            return;

        // That start left an archive of the classes it loaded, which this runtime takes: with
        // sharing required, the host starts (and stops at its usage) instead of refusing.
        const QString writeArchive = "-XX:ArchiveClassesAtExit=";
        const auto writing = std::find_if(compiled.arguments.begin(), compiled.arguments.end(),
                                          [&](const QString &a) { return a.startsWith(writeArchive); });
        QVERIFY2(writing != compiled.arguments.end(), qPrintable(compiled.arguments.join(' ')));
        const QString archive = writing->mid(writeArchive.size());
        QVERIFY2(QFileInfo(archive).size() > 0, qPrintable(logOf(log)));
        QProcess strict;
        strict.start(java, {"-Xshare:on", "-XX:SharedArchiveFile=" + archive, "-cp", jar,
                            "AppletHost", "--no-such-option"});
        QVERIFY(strict.waitForFinished(runMilliseconds));
        const QByteArray said = strict.readAllStandardOutput() + strict.readAllStandardError();
        QVERIFY2(strict.exitCode() == 2 && said.contains("usage:"), said.constData());

        // Later starts map the archive, and the game gets the same as before.
        const LaunchCommand shared = hostCommand(launch);
        QVERIFY(shared.arguments.contains("-XX:SharedArchiveFile=" + archive));
        QVERIFY(QFile::remove(game.filePath("host-record.txt")));
        runToEnd(shared, game.path(), log);
        QCOMPARE(testing::appletRecord(game.path()), expected);
        QVERIFY2(!logOf(log).contains("warning"), qPrintable(logOf(log)));

        // A truncated archive makes some runtimes (Java 17) die as they map it: the relay then
        // deletes it and the game starts again without it. Either way the game runs.
        QFile truncated(archive);
        QVERIFY(truncated.resize(QFileInfo(archive).size() / 2));
        QVERIFY(QFile::remove(game.filePath("host-record.txt")));
        const QString relayed = game.filePath("relayed.log");
        runToEnd({QStringLiteral(KOLABRIX_LAUNCH_RELAY),
                  QStringList{relayed, QString::number(launchLogLimit), shared.program} + shared.arguments},
                 game.path(), log);
        QCOMPARE(testing::appletRecord(game.path()), expected);
        QCOMPARE(!QFileInfo::exists(archive), logOf(relayed).contains("was damaged and is removed"));
    }

    // A code base names the folder of the archives; the document base stays the page.
    void codeBaseAttribute()
    {
        const QString java = hostRuntimes().first();
        QTemporaryDir game;
        QByteArray page = pageOf(GameSettings(), "");
        page.replace("<applet code=", "<applet codebase=\"classes\" code=");
        makeGame(game.path(), page, "classes");
        const QString log = game.filePath("launch.log");
        runToEnd(hostCommand(launchOf(java, game.filePath("cache"), log)), game.path(), log);
        const QStringList record = testing::appletRecord(game.path());
        QVERIFY2(record.contains("codeBase " + javaFileUrl(game.path() + "/classes/")),
                 qPrintable(record.join('\n')));
        QVERIFY(record.contains("documentBase " + javaFileUrl(game.filePath("Kolabrix.html"))));
        QCOMPARE(record.last(), QStringLiteral("destroy"));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("recordEnds");
        QTest::newRow("init throws")
            << pageOf(GameSettings(), "<param name=Throw value=init>\r\n")
            << "shown in the window: java.lang.IllegalStateException: planted failure in init"
            << "active at init false";
        QTest::newRow("start throws")
            << pageOf(GameSettings(), "<param name=Throw value=start>\r\n")
            << "shown in the window: java.lang.IllegalStateException: planted failure in start"
            << "start active=true";
        QTest::newRow("no applet tag")
            << QByteArray("<html>\r\n<head><title>Kolabrix</title></head>\r\n<body>nothing</body></html>\r\n")
            << "shown in the window: the page Kolabrix.html has no <applet> tag with a code attribute"
            << "";
        QTest::newRow("a class that is not there")
            << pageOf(GameSettings(), "").replace("code=Kolabrix.class", "code=Missing.class")
            << "shown in the window: java.lang.ClassNotFoundException: Missing" << "";
    }

    // What went wrong is in the log, with the stack, and in the game's window with the log's path.
    void failures()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, logged);
        QFETCH(QString, recordEnds);
        const QString java = hostRuntimes().first();
        QTemporaryDir game;
        makeGame(game.path(), page);
        const QString log = game.filePath("launch.log");
        runUntilLogged(hostCommand(launchOf(java, game.filePath("cache"), log)), game.path(), log, logged);
        const QStringList record = testing::appletRecord(game.path());
        QCOMPARE(record.isEmpty() ? QString() : record.last(), recordEnds);
        if (!recordEnds.isEmpty())
            QVERIFY2(logOf(log).contains("\tat Kolabrix."), qPrintable(logOf(log)));
    }

    void launchButtonPlaysTheGame_data()
    {
        QTest::addColumn<Prompter::Answer>("build");
        QTest::addColumn<QString>("scale");
        QTest::newRow("the page as it is") << Prompter::Answer::No << "1.3";
        QTest::newRow("the page built from the fields") << Prompter::Answer::Yes << "3.5";
    }

    // The whole road from the config editor: its Launch button, a Java found by KOLABRIX_JAVA,
    // the host beside the program, the game in the working directory, its output in the log.
    // Fields that the page on disk does not hold ask whether to build it first: Yes gives the
    // game the fields' values, No the page's.
    void launchButtonPlaysTheGame()
    {
        QFETCH(Prompter::Answer, build);
        QFETCH(QString, scale);
        QTemporaryDir game;
        QTemporaryDir machine;
        QVERIFY(testing::copyFolder(testing::fixturePath("check/clean"), game.path()));
        QVERIFY(QFile::copy(appletJar, game.filePath("Kolabrix.jar")));
        ScriptedPrompter prompter;
        PrompterOverride override(prompter);
        Kolabrix window;
        window.setWorkingDirectory(game.path());
        window.field(Setting::TxtFactor)->setText("3.5");
        LaunchSetup &setup = window.launchSetup();
        setup.search = RunnerSearch{};
        setup.search.kolabrixJava = hostRuntimes().first();
        setup.hostSource = hostSource;
        setup.cacheFolder = machine.filePath("cache");
        setup.stateFolder = machine.filePath("state");
        setup.relay = QStringLiteral(KOLABRIX_LAUNCH_RELAY);
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", this->display.name().toLocal8Bit());
        prompter.answers.enqueue(build);
        // Should the fields name files the fixture lacks, the folder check asks: Yes.
        prompter.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLaunch->click();
        // The runtime is found beside the window; the game starts once it is.
        QTRY_VERIFY_WITH_TIMEOUT(window.CmdLaunch->isEnabled(), runMilliseconds);
        qputenv("DISPLAY", display);
        QVERIFY(!prompter.shown.isEmpty());
        QVERIFY(prompter.shown.first().text.startsWith("Do you want to build the page before launching?"));
        if (build == Prompter::Answer::No)
            QCOMPARE(prompter.shown.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(testing::appletRecord(game.path()).contains("destroy"), runMilliseconds);
        QCOMPARE(testing::appletRecord(game.path()).first(), QStringLiteral("init"));
        QVERIFY2(testing::appletRecord(game.path()).contains("param Scale=" + scale),
                 qPrintable(testing::appletRecord(game.path()).join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(machine.filePath("state/launch.log")), runMilliseconds);
    }
};

QTEST_MAIN(TestAppletHost)
#include "test_applet_host.moc"
