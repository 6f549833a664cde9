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

namespace kolabrix::play {

namespace {

// The host's source is a few dozen kilobytes.
constexpr qint64 hostSourceLimit = 1024 * 1024;

const QString noRunnerNote = QStringLiteral(
    "Note:  No Java runtime 11 to 25 and no appletviewer were found; install one, for example "
    "openjdk-17-jre");

QString unusableKolabrixJavaNote(const QString &program)
{
    return QStringLiteral("Note:  KOLABRIX_JAVA names ") + program
           + QStringLiteral(", which is no Java runtime 11 to 25");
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
    return setup;
}

GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale)
{
    const RunnerChoice choice = findGameRunner(setup.search);
    if (!choice.runner) {
        if (choice.whyNone == NoRunner::KolabrixJavaUnusable)
            return {std::nullopt, unusableKolabrixJavaNote(setup.search.kolabrixJava.value_or(QString()))};
        return {std::nullopt, noRunnerNote};
    }
    const GameRunner &runner = *choice.runner;
    if (runner.kind == GameRunner::Kind::AppletViewer)
        return {viewerCommand(runner.program, pageName), {}};

    const FileRead source = setup.hostSource.isEmpty() ? FileRead{}
                                                       : readFile(setup.hostSource, hostSourceLimit);
    if (!source)
        return {std::nullopt, noHostNote()};
    makePrivateFolder(setup.cacheFolder);
    HostLaunch launch;
    launch.java = runner.program;
    launch.javaVersion = runner.javaVersion;
    launch.source = setup.hostSource;
    launch.classFolder = hostClassFolder(setup.cacheFolder, *source.bytes, runner.javaVersion);
    launch.pageName = pageName;
    launch.scale = scale;
    launch.log = launchLogPath(setup.stateFolder);
    return {hostCommand(launch), {}};
}

bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log)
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
    return process.startDetached();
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
