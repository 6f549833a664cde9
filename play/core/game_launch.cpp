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

// The first of the folders compiled code (the host, its applet classes) is read from that others
// could change, and why; nothing when all are this user's alone.
std::optional<std::pair<QString, QString>> distrustedCacheFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (const QString reason = folderDistrust(folder); !reason.isEmpty())
            return std::make_pair(folder, reason);
    }
    return std::nullopt;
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
    const QString parent = QFileInfo(folder).absolutePath();
    if (!makePrivateFolder(parent))
        return {{}, parent + QStringLiteral(" could not be made")};
    // Classes that others could change would run with the user's rights: none are read from
    // such a folder.
    if (const auto distrusted = distrustedCacheFolder({setup.cacheFolder, parent, folder}))
        return {{}, QStringLiteral("the folder %1 is not used: %2")
                        .arg(distrusted->first, distrusted->second)};
    if (QFileInfo(folder).isDir())
        return {folder, {}};
    // Compiled into a fresh folder beside it, then renamed: the folder is whole or not there.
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
    // The compiler's folders follow the umask; what the folder holds directly is made the
    // user's alone, as a folder the classes are read from must be.
    const QFileInfoList entries =
        QDir(staging.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        QFile::setPermissions(entry.filePath(), entry.isDir() ? QFile::ReadOwner | QFile::WriteOwner
                                                                    | QFile::ExeOwner
                                                              : QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!QDir().rename(staging.path(), folder) && !QFileInfo(folder).isDir())
        return {{}, folder + QStringLiteral(" could not be made")};
    return {folder, {}};
}

const QString relayProgram = QStringLiteral("kolabrix-launch-relay");

QString timedOutKolabrixJavaNote(const QString &program)
{
    return QStringLiteral("Note:  KOLABRIX_JAVA names ") + program
           + QStringLiteral(", which did not tell its version in time; try again");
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
    setup.ownAppletClasses = qEnvironmentVariable("KOLABRIX_OWN_APPLET_CLASSES") == QLatin1String("1");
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
                    {}, choice.timedOut, std::nullopt};
        return {std::nullopt, noRunnerNote, {}, choice.timedOut, std::nullopt};
    }
    const GameRunner &runner = *choice.runner;
    if (runner.kind == GameRunner::Kind::AppletViewer)
        return {viewerCommand(runner.program, pageName), {}, {}, false, std::nullopt};

    const FileRead source = setup.hostSource.isEmpty() ? FileRead{}
                                                       : readFile(setup.hostSource, hostSourceLimit);
    if (!source)
        return {std::nullopt, noHostNote(), {}, false, std::nullopt};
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
    if (setup.ownAppletClasses || runner.javaVersion >= firstJavaWithoutApplets) {
        const AppletClasses classes = prepareAppletClasses(setup, runner);
        if (classes.folder.isEmpty())
            return {std::nullopt, noAppletClassesNote(runner.javaVersion, classes.why), {}, false,
                    std::nullopt};
        launch.appletClasses = classes.folder;
    }
    return {hostCommand(launch), {}, warning, false, launch};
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
                          const QString &relay, qint64 *pid)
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
