#include "game_launch.h"

#include "folder_check.h"
#include "guarded_read.h"
#include "paths.h"
#include "user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace kolabrix::play {

namespace {

// The host's source is a few dozen kilobytes, each of its applet classes' sources a few.
constexpr qint64 hostSourceLimit = 1024 * 1024;
// Compiling the applet classes takes a few seconds; on a machine under load, many more.
constexpr int appletCompileMilliseconds = 120'000;

const QString noRunnerNote = QStringLiteral(
    "Note:  No Java runtime 11 or later and no appletviewer were found; install one, for example "
    "openjdk-17-jre");

QString unusableKolabrixJavaNote(const QString &program)
{
    return QStringLiteral("Note:  KOLABRIX_JAVA names ") + program
           + QStringLiteral(", which is no Java runtime 11 or later");
}

QString noAppletClassesNote(int javaVersion, const QString &why)
{
    return QStringLiteral("Note:  The applet classes for Java ") + QString::number(javaVersion)
           + QStringLiteral(" could not be made: ") + why;
}

// The host's own applet classes compiled by `java` into the cache, once per runtime version and
// version of the sources; their folder, or why there is none.
struct AppletClasses
{
    QString folder;
    QString why;
};
AppletClasses prepareAppletClasses(const LaunchSetup &setup, const GameRunner &runner)
{
    const QString sources = findAppletSources(setup.hostSource);
    if (sources.isEmpty())
        return {{}, QStringLiteral("their sources are not installed beside ") + setup.hostSource};
    QByteArray bytes;
    for (const QString &name : appletSourceNames()) {
        const FileRead source = readFile(joinPath(sources, name), hostSourceLimit);
        if (!source)
            return {{}, joinPath(sources, name) + QStringLiteral(" was not read: ") + source.reason};
        bytes += *source.bytes;
    }
    const QString folder = appletClassFolder(setup.cacheFolder, bytes, runner.javaVersion);
    if (QFileInfo(folder).isDir())
        return {folder, {}};
    // Compiled into a fresh folder beside it, then renamed: the folder is whole or not there.
    const QString parent = QFileInfo(folder).absolutePath();
    if (!makePrivateFolder(parent))
        return {{}, parent + QStringLiteral(" could not be made")};
    QTemporaryDir staging(folder + QStringLiteral(".XXXXXX"));
    if (!staging.isValid())
        return {{}, staging.errorString()};
    const LaunchCommand compile = appletCompileCommand(runner.program, sources, staging.path());
    QProcess compiler;
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.setStandardInputFile(QProcess::nullDevice());
    compiler.start(compile.program, compile.arguments);
    const bool finished = compiler.waitForFinished(appletCompileMilliseconds);
    if (!finished) {
        compiler.kill();
        compiler.waitForFinished();
    }
    const QString said = QString::fromLocal8Bit(compiler.readAll()).trimmed().section(u'\n', 0, 0);
    if (!finished || compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0)
        return {{}, said.isEmpty() ? QStringLiteral("Java's compiler did not run") : said};
    if (!QDir().rename(staging.path(), folder) && !QFileInfo(folder).isDir())
        return {{}, folder + QStringLiteral(" could not be made")};
    return {folder, {}};
}

QString noHostNote()
{
    return QStringLiteral("Note:  The applet host AppletHost.java is not installed beside ")
           + QCoreApplication::applicationFilePath();
}

} // namespace

LaunchSetup LaunchSetup::fromEnvironment()
{
    LaunchSetup setup;
    setup.hostSource = findAppletHost(QCoreApplication::applicationDirPath());
    setup.cacheFolder = userCacheFolder();
    setup.stateFolder = userStateFolder();
    setup.ownAppletClasses = qEnvironmentVariable("KOLABRIX_OWN_APPLET_CLASSES") == QLatin1String("1");
    return setup;
}

GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale)
{
    const RunnerChoice choice = findGameRunner(setup.search);
    if (!choice.runner) {
        if (choice.whyNone == NoRunner::KolabrixJavaUnusable)
            return {std::nullopt,
                    unusableKolabrixJavaNote(setup.search.kolabrixJava.value_or(QString())),
                    std::nullopt};
        return {std::nullopt, noRunnerNote, std::nullopt};
    }
    const GameRunner &runner = *choice.runner;
    if (runner.kind == GameRunner::Kind::AppletViewer)
        return {viewerCommand(runner.program, pageName), {}, std::nullopt};

    const FileRead source = setup.hostSource.isEmpty() ? FileRead{}
                                                       : readFile(setup.hostSource, hostSourceLimit);
    if (!source)
        return {std::nullopt, noHostNote(), std::nullopt};
    makePrivateFolder(setup.cacheFolder);
    HostLaunch launch;
    launch.java = runner.program;
    launch.javaVersion = runner.javaVersion;
    launch.source = setup.hostSource;
    launch.classFolder = hostClassFolder(setup.cacheFolder, *source.bytes, runner.javaVersion);
    launch.pageName = pageName;
    launch.scale = scale;
    launch.log = launchLogPath(setup.stateFolder);
    if (setup.ownAppletClasses || runner.javaVersion >= firstJavaWithoutApplets) {
        const AppletClasses classes = prepareAppletClasses(setup, runner);
        if (classes.folder.isEmpty())
            return {std::nullopt, noAppletClassesNote(runner.javaVersion, classes.why), std::nullopt};
        launch.appletClasses = classes.folder;
    }
    return {hostCommand(launch), {}, launch};
}

LaunchCommand scaledCommand(const GameCommand &game, int scale)
{
    if (!game.host)
        return *game.command;
    HostLaunch launch = *game.host;
    launch.scale = scale;
    return hostCommand(launch);
}

bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log,
                          qint64 *pid)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    // A fresh file each time: the log of the last launch only, readable by its owner alone.
    QFile::remove(log);
    QFile logFile(log);
    if (makePrivateFolder(QFileInfo(log).absolutePath())
        && logFile.open(QIODevice::WriteOnly | QIODevice::Truncate,
                        QFile::ReadOwner | QFile::WriteOwner)) {
        logFile.close();
        // Both in append mode, so that the game's output and errors interleave, not overwrite.
        process.setStandardOutputFile(log, QIODevice::Append);
        process.setStandardErrorFile(log, QIODevice::Append);
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    return process.startDetached(pid);
}

QStringList gameFolderErrors(const QString &folder, const QString &pageName)
{
    check::GameFolder game = check::GameFolder::ofPage(joinPath(folder, pageName));
    if (!game.pageFile().exists)
        return {pageName + QStringLiteral(": there is no such file; Build HTML writes it")};
    if (!game.pageFile().bytes)
        return {pageName + QStringLiteral(": the file was not read: ") + game.pageFile().reason};
    const QDir base(folder);
    QStringList errors;
    for (const check::Finding &finding : check::checkGameFolder(game)) {
        if (finding.severity != check::Severity::Error)
            continue;
        errors.append(base.relativeFilePath(finding.file) + QLatin1Char(':')
                      + QString::number(finding.line) + QLatin1Char(':')
                      + QString::number(finding.column) + QStringLiteral(": ") + finding.message);
    }
    return errors;
}

} // namespace kolabrix::play
