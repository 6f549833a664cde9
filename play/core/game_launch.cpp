#include "game_launch.h"

#include "folder_check.h"
#include "guarded_read.h"
#include "page_code.h"
#include "paths.h"
#include "private_folder.h"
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

const QString relayProgram = QStringLiteral("kolabrix-launch-relay");

QString timedOutKolabrixJavaNote(const QString &program)
{
    return QStringLiteral("Note:  KOLABRIX_JAVA names ") + program
           + QStringLiteral(", which did not tell its version in time; try again");
}

// The first of the folders the compiled host is read from that others could change, and why;
// nothing when all are this user's alone.
std::optional<std::pair<QString, QString>> distrustedCacheFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (const QString reason = folderDistrust(folder); !reason.isEmpty())
            return std::make_pair(folder, reason);
    }
    return std::nullopt;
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
    setup.relay = findLaunchRelay(QCoreApplication::applicationDirPath());
    return setup;
}

QString findLaunchRelay(const QString &programFolder)
{
    for (const QString &candidate :
         {joinPath(programFolder, relayProgram),
          joinPath(programFolder, QStringLiteral("../libexec/kolabrix/") + relayProgram)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale)
{
    const RunnerChoice choice = findGameRunner(setup.search);
    if (!choice.runner) {
        const QString kolabrixJava = setup.search.kolabrixJava.value_or(QString());
        if (choice.whyNone == NoRunner::KolabrixJavaUnusable)
            return {std::nullopt, choice.timedOut ? timedOutKolabrixJavaNote(kolabrixJava)
                                                  : unusableKolabrixJavaNote(kolabrixJava),
                    {}, choice.timedOut};
        return {std::nullopt, noRunnerNote, {}, choice.timedOut};
    }
    const GameRunner &runner = *choice.runner;
    if (runner.kind == GameRunner::Kind::AppletViewer)
        return {viewerCommand(runner.program, pageName), {}, {}, false};

    const FileRead source = setup.hostSource.isEmpty() ? FileRead{}
                                                       : readFile(setup.hostSource, hostSourceLimit);
    if (!source)
        return {std::nullopt, noHostNote(), {}, false};
    HostLaunch launch;
    launch.java = runner.program;
    launch.javaVersion = runner.javaVersion;
    launch.source = setup.hostSource;
    launch.sourceHash = sourceHashOf(*source.bytes);
    launch.classFolder = hostClassFolder(setup.cacheFolder, *source.bytes, runner.javaVersion);
    launch.pageName = pageName;
    launch.scale = scale;
    launch.log = launchLogPath(setup.stateFolder);
    launch.errorFile = joinPath(setup.stateFolder, QStringLiteral("hs_err_pid%p.log"));

    // The compiled host is run only from folders that are the user's alone; else the source
    // runs without keeping its classes anywhere.
    const QString hostFolders = QFileInfo(launch.classFolder).absolutePath();
    makePrivateFolder(hostFolders);
    QString warning;
    if (const auto distrusted = distrustedCacheFolder({setup.cacheFolder, hostFolders, launch.classFolder})) {
        warning = distrustedFolderMessage(distrusted->first, distrusted->second);
        launch.classFolder.clear();
    } else if (QFileInfo::exists(launch.classFolder)
               && !hostJarIsGenuine(launch.classFolder, launch.sourceHash)) {
        // Damaged, cut short or not the host's: compiled again from the source.
        QDir(launch.classFolder).removeRecursively();
    }
    return {hostCommand(launch), {}, warning, false};
}

bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log,
                          const QString &relay)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The relay makes the log afresh and caps it; a game that prints without end neither fills
    // the disk nor blocks on a full pipe.
    if (!relay.isEmpty() && makePrivateFolder(QFileInfo(log).absolutePath())) {
        process.setProgram(relay);
        process.setArguments(QStringList{log, QString::number(launchLogLimit), command.program}
                             + command.arguments);
    } else {
        process.setProgram(command.program);
        process.setArguments(command.arguments);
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
        // Code from outside the folder has a question of its own.
        if (finding.severity != check::Severity::Error || finding.rule == check::codeOutsideRule)
            continue;
        errors.append(base.relativeFilePath(finding.file) + QLatin1Char(':')
                      + QString::number(finding.line) + QLatin1Char(':')
                      + QString::number(finding.column) + QStringLiteral(": ") + finding.message);
    }
    return errors;
}

} // namespace kolabrix::play
