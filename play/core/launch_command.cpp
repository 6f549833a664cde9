#include "launch_command.h"

#include "guarded_read.h"
#include "paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kolabrix::play {

namespace {

const QString hostClass = QStringLiteral("AppletHost");
const QString hostSource = hostClass + QStringLiteral(".java");
// The host's compiled classes: its folder holds a complete cache only when this is there (the
// host renames a finished folder into place).
const QString hostJar = hostClass + QStringLiteral(".jar");
// Beside the jar, written by the host with it: "JAR-HASH SOURCE-HASH", both SHA-256 in hex.
const QString hostJarRecord = hostJar + QStringLiteral(".sha256");
// The jar is some tens of kilobytes.
constexpr qint64 hostJarLimit = 16 * 1024 * 1024;
// Java's class data sharing archive of the classes a launch loads, the toolkit's among them:
// written when the first game started from the jar ends, mapped by every later start, which
// then loads those classes in a fraction of the time.
const QString hostArchiveSuffix = QStringLiteral(".jsa");
// The first runtime with archives of an application's classes (-XX:ArchiveClassesAtExit).
constexpr int firstJavaWithClassArchives = 13;
// The folder of the host's own java.applet sources, beside the host's source.
const QString appletSourceFolder = QStringLiteral("applet");
const QString patchedModule = QStringLiteral("java.desktop");

// A runtime refuses an archive that another build of Java wrote, and then starts as without one,
// for good. So each runtime has its own, named after its program's path, size and time, which an
// update of the runtime changes.
QString hostArchive(const QString &classFolder, const QString &java)
{
    const QFileInfo program(QFileInfo(java).canonicalFilePath());
    const QByteArray identity = program.filePath().toUtf8() + '\n'
                                + QByteArray::number(program.size()) + '\n'
                                + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return joinPath(classFolder, hostClass + u'-' + QString::fromLatin1(hash.left(16))
                                     + hostArchiveSuffix);
}

} // namespace

QString pageArgument(const QString &pageName)
{
    return pageName.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + pageName : pageName;
}

LaunchCommand viewerCommand(const QString &viewer, const QString &pageName)
{
    return {viewer, {pageArgument(pageName)}};
}

QString findAppletHost(const QString &programFolder)
{
    for (const QString &candidate :
         {joinPath(programFolder, hostSource),
          joinPath(programFolder, QStringLiteral("../share/kolabrix/") + hostSource)}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

QByteArray sourceHashOf(QByteArrayView source)
{
    return QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex();
}

bool hostJarIsGenuine(const QString &classFolder, const QByteArray &sourceHash)
{
    const FileRead record = readFile(joinPath(classFolder, hostJarRecord), 256);
    const FileRead jar = readFile(joinPath(classFolder, hostJar), hostJarLimit);
    if (!record || !jar)
        return false;
    const QByteArray jarHash = QCryptographicHash::hash(*jar.bytes, QCryptographicHash::Sha256).toHex();
    return record.bytes->trimmed() == jarHash + ' ' + sourceHash;
}

QString hostClassFolder(const QString &cacheFolder, QByteArrayView source, int javaVersion)
{
    const QByteArray hash = sourceHashOf(source);
    return joinPath(cacheFolder, QStringLiteral("applet-host/") + QString::fromLatin1(hash.left(16))
                                     + QStringLiteral("-java") + QString::number(javaVersion));
}

QStringList appletSourceNames()
{
    QStringList names;
    for (const char *name : {"Applet", "AppletContext", "AppletStub", "AudioClip", "SampledAudioClip"})
        names.append(QStringLiteral("java/applet/") + QLatin1String(name) + QStringLiteral(".java"));
    return names;
}

QString findAppletSources(const QString &hostSource)
{
    if (hostSource.isEmpty())
        return {};
    const QString folder = joinPath(QFileInfo(hostSource).absolutePath(), appletSourceFolder);
    return QFileInfo(joinPath(folder, appletSourceNames().first())).isFile() ? folder : QString();
}

QString appletClassFolder(const QString &cacheFolder, QByteArrayView sources, int javaVersion)
{
    const QByteArray hash = QCryptographicHash::hash(sources, QCryptographicHash::Sha256).toHex();
    return joinPath(cacheFolder, QStringLiteral("applet-classes/") + QString::fromLatin1(hash.left(16))
                                     + QStringLiteral("-java") + QString::number(javaVersion));
}

LaunchCommand appletCompileCommand(const QString &java, const QString &sourceFolder,
                                   const QString &outputFolder)
{
    LaunchCommand command{java,
                          {QStringLiteral("-m"), QStringLiteral("jdk.compiler/com.sun.tools.javac.Main"),
                           QStringLiteral("--patch-module"), patchedModule + u'=' + sourceFolder,
                           QStringLiteral("-nowarn"), QStringLiteral("-d"), outputFolder}};
    for (const QString &name : appletSourceNames())
        command.arguments.append(joinPath(sourceFolder, name));
    return command;
}

LaunchCommand hostCommand(const HostLaunch &launch)
{
    LaunchCommand command{launch.java, {}};
    if (launch.scale > 1)
        command.arguments << QStringLiteral("-Dsun.java2d.uiScale=") + QString::number(launch.scale);
    if (!launch.errorFile.isEmpty())
        command.arguments << QStringLiteral("-XX:ErrorFile=") + launch.errorFile;
    const bool ownApplets = !launch.appletClasses.isEmpty();
    if (ownApplets)
        command.arguments << QStringLiteral("--patch-module") << patchedModule + u'=' + launch.appletClasses
                          << QStringLiteral("--add-exports")
                          << patchedModule + QStringLiteral("/java.applet=ALL-UNNAMED");
    const QString jar = joinPath(launch.classFolder, hostJar);
    if (launch.classFolder.isEmpty()) {
        command.arguments << launch.source;
    } else if (QFileInfo(jar).isFile()) {
        if (!ownApplets && launch.javaVersion >= firstJavaWithClassArchives) {
            const QString archive = hostArchive(launch.classFolder, launch.java);
            const QString use = QFileInfo(archive).isFile() ? QStringLiteral("-XX:SharedArchiveFile=")
                                                            : QStringLiteral("-XX:ArchiveClassesAtExit=");
            // The archive's notes (classes it leaves out, an archive refused) would fill the
            // game's log.
            command.arguments << use + archive << QStringLiteral("-Xlog:cds=off")
                              << QStringLiteral("-Xlog:cds+dynamic=off");
        }
        command.arguments << QStringLiteral("-cp") << jar << hostClass;
    } else {
        command.arguments << launch.source << QStringLiteral("--cache-into") << launch.classFolder;
        if (!launch.sourceHash.isEmpty())
            command.arguments << QStringLiteral("--source-hash") << QString::fromLatin1(launch.sourceHash);
    }
    if (!launch.log.isEmpty())
        command.arguments << QStringLiteral("--log") << launch.log;
    command.arguments << QStringLiteral("--") << launch.pageName;
    return command;
}

int wholeScale(double devicePixelRatio)
{
    return std::max(1, static_cast<int>(std::floor(devicePixelRatio)));
}

int fittingScale(double devicePixelRatio, QSize screenPixels, QSize gameSize)
{
    int scale = wholeScale(devicePixelRatio);
    if (gameSize.isEmpty())
        return scale;
    while (scale > 1
           && (qint64(gameSize.width()) * scale > screenPixels.width()
               || qint64(gameSize.height()) * scale > screenPixels.height()))
        --scale;
    return scale;
}

QString launchLogPath(const QString &stateFolder)
{
    return joinPath(stateFolder, QStringLiteral("launch.log"));
}

} // namespace kolabrix::play
