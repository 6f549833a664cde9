/*
 * Builds the command lines that show a page, either in a viewer program or through the Java host,
 * and starts nothing itself. The host source is looked up first, its bytes and the Java version
 * then name a cache folder, and hostCommand uses the classes in that folder or falls back to the
 * source.
 */
#include "launch_command.h"

#include "paths.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kolabrix::config {

namespace {

const QString hostClass = QStringLiteral("AppletHost");
const QString hostSource = hostClass + QStringLiteral(".java");
// A class the host always has: its folder holds a complete cache only when this is there
// (the host renames a finished folder into place).
const QString hostClassFile = hostClass + QStringLiteral(".class");

} // namespace

QString pageArgument(const QString &pageName)
{
    // A page called "-a.html" becomes "./-a.html", so that it cannot be read as an option.
    return pageName.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + pageName : pageName;
}

LaunchCommand viewerCommand(const QString &viewer, const QString &pageName)
{
    return {viewer, {pageArgument(pageName)}};
}

QString findAppletHost(const QString &programFolder)
{
    // The copy beside the program wins over the shared one; with neither, the result is empty.
    for (const QString &candidate :
         {joinPath(programFolder, hostSource),
          joinPath(programFolder, QStringLiteral("../share/kolabrix/") + hostSource)}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

QString hostClassFolder(const QString &cacheFolder, QByteArrayView source, int javaVersion)
{
    // Changed source or another Java version gives another folder, so old classes are not picked
    // up.
    const QByteArray hash = QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex();
    return joinPath(cacheFolder, QStringLiteral("applet-host/") + QString::fromLatin1(hash.left(16))
                                     + QStringLiteral("-java") + QString::number(javaVersion));
}

LaunchCommand hostCommand(const HostLaunch &launch)
{
    LaunchCommand command{launch.java, {}};
    // Java reads its own options only before the class or source name.
    if (launch.scale > 1)
        command.arguments << QStringLiteral("-Dsun.java2d.uiScale=") + QString::number(launch.scale);
    if (QFileInfo(joinPath(launch.classFolder, hostClassFile)).isFile())
        command.arguments << QStringLiteral("-cp") << launch.classFolder << hostClass;
    else
        command.arguments << launch.source << QStringLiteral("--cache-into") << launch.classFolder;
    if (!launch.log.isEmpty())
        command.arguments << QStringLiteral("--log") << launch.log;
    command.arguments << QStringLiteral("--") << launch.pageName;
    return command;
}

int wholeScale(double devicePixelRatio)
{
    // Rounds down but never below 1: 1.75 gives 1, 2.5 gives 2 and 0.5 gives 1.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatio)));
}

QString launchLogPath(const QString &stateFolder)
{
    return joinPath(stateFolder, QStringLiteral("launch.log"));
}

} // namespace kolabrix::config
