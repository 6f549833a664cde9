#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kolabrix::play {

// A program and its arguments, started without a shell.
struct LaunchCommand
{
    QString program;
    QStringList arguments;
};

// The page name as the one argument it is: unchanged, except that a name beginning with "-"
// gets "./" before it, so that no program takes it for an option.
QString pageArgument(const QString &pageName);

// The applet viewer on the page, as the JDK's viewer was always started.
LaunchCommand viewerCommand(const QString &viewer, const QString &pageName);

// The applet host's source shipped with the programs: beside the program in a build tree, in
// ../share/kolabrix in an install tree. Empty when neither holds it.
QString findAppletHost(const QString &programFolder);

// Where the host compiled by Java `javaVersion` from this source is kept, inside `cacheFolder`:
// a folder named after the source's hash, so that a changed host is compiled again.
QString hostClassFolder(const QString &cacheFolder, QByteArrayView source, int javaVersion);

// The first Java without the java.applet package: the host then brings its own, patched into
// java.desktop, where the package was.
inline constexpr int firstJavaWithoutApplets = 26;

// The host's own java.applet sources, shipped in a folder beside the host's source: their paths
// inside that folder.
QStringList appletSourceNames();

// That folder beside the host's source `hostSource`; empty when it is not there.
QString findAppletSources(const QString &hostSource);

// Where the classes compiled by Java `javaVersion` from those sources (`sources`, their bytes
// one after the other) are kept, inside `cacheFolder`: named after the sources' hash.
QString appletClassFolder(const QString &cacheFolder, QByteArrayView sources, int javaVersion);

// Java's own compiler, run by `java`, compiling the sources in `sourceFolder` as part of
// java.desktop into `outputFolder`.
LaunchCommand appletCompileCommand(const QString &java, const QString &sourceFolder,
                                   const QString &outputFolder);

struct HostLaunch
{
    QString java;
    int javaVersion = 0; // its major version
    QString source;      // the host's source file
    QString classFolder; // hostClassFolder; empty to run the source without keeping its classes
    QByteArray sourceHash; // sourceHashOf the host's source, recorded beside the classes kept
    QString pageName;
    int scale = 1;       // whole screen scale; 1 leaves Java's own choice
    QString log;         // where the game's output goes, for the host's failure message
    QString appletClasses; // the host's own java.applet classes; empty for the runtime's
    QString errorFile;   // where a crashing runtime writes its report; empty leaves Java's choice
};

// The hash of the host's source that names its class folder and is recorded beside its jar.
QByteArray sourceHashOf(QByteArrayView source);

// Whether the class folder holds a jar that is the one the host compiled from the source of
// `sourceHash`: the record beside the jar names that source and the jar's own hash, and the jar
// still has that hash. A jar put there by anything else, or damaged, is not run.
bool hostJarIsGenuine(const QString &classFolder, const QByteArray &sourceHash);

// Java running the compiled host where the class folder holds it (with a class data sharing
// archive, which the first such start writes), else the host's source, which then keeps its
// compiled classes in the class folder for the next start. The caller checks the jar first
// (hostJarIsGenuine). With the host's own applet classes, those are patched into java.desktop and
// exported, and there is no archive: Java archives no classes of a patched module.
LaunchCommand hostCommand(const HostLaunch &launch);

// The whole-number scale Java's windows take for a screen's device pixel ratio (rounded down,
// at least 1): Java on X11 scales by whole numbers only.
int wholeScale(double devicePixelRatio);

// The largest of those scales, down to 1, at which a game of `gameSize` (the page's width and
// height) stays within `screenPixels`, the screen's room in device pixels; wholeScale alone when
// the game's size is not known (empty).
int fittingScale(double devicePixelRatio, QSize screenPixels, QSize gameSize);

// The log of the last launch inside the programs' state folder.
QString launchLogPath(const QString &stateFolder);

} // namespace kolabrix::play
