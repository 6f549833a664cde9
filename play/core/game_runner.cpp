#include "game_runner.h"

#include "guarded_read.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kolabrix::play {

namespace {

// A runtime's "release" file is a few lines of KEY="value".
constexpr qint64 releaseFileLimit = 64 * 1024;
// How long "java -version" may take before the program counts as no runtime.
constexpr int versionProbeMilliseconds = 15000;

QStringList pathFolders(const QString &path)
{
    // An empty entry would mean the current folder: never look for programs there.
    return path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// A program in the given folders; none when there are none (Qt would look in the PATH of this
// process instead).
QString findInFolders(const QString &name, const QStringList &folders)
{
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

std::optional<int> versionFromReleaseFile(const QString &javaProgram)
{
    // JAVA_HOME/bin/java: the release file is in JAVA_HOME.
    const QString canonical = QFileInfo(javaProgram).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    const QString home = QFileInfo(QFileInfo(canonical).absolutePath()).absolutePath();
    const FileRead read = readFile(joinPath(home, QStringLiteral("release")), releaseFileLimit);
    if (!read)
        return std::nullopt;
    static const QRegularExpression javaVersion(QStringLiteral("^JAVA_VERSION=\"([^\"]*)\""),
                                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = javaVersion.match(QString::fromLatin1(*read.bytes));
    return match.hasMatch() ? javaMajorVersion(match.captured(1)) : std::nullopt;
}

std::optional<int> versionFromProgram(const QString &javaProgram)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.start(javaProgram, {QStringLiteral("-version")});
    if (!probe.waitForFinished(versionProbeMilliseconds)) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    static const QRegularExpression version(QStringLiteral("version \"([^\"]*)\""));
    const QRegularExpressionMatch match = version.match(QString::fromLocal8Bit(probe.readAll()));
    return match.hasMatch() ? javaMajorVersion(match.captured(1)) : std::nullopt;
}

std::optional<GameRunner> usableJava(const QString &program)
{
    if (program.isEmpty() || !isExecutableFile(program))
        return std::nullopt;
    const std::optional<int> version = javaVersionOf(program);
    if (!version || *version < oldestHostJava)
        return std::nullopt;
    return GameRunner{GameRunner::Kind::Java, QFileInfo(program).absoluteFilePath(), *version};
}

QStringList systemRuntimes(const QString &runtimesFolder)
{
    QStringList programs;
    const QStringList names = QDir(runtimesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                             QDir::Name);
    for (const QString &name : names)
        programs.append(joinPath(joinPath(runtimesFolder, name), QStringLiteral("bin/java")));
    return programs;
}

} // namespace

RunnerSearch RunnerSearch::fromEnvironment()
{
    RunnerSearch search;
    search.path = qEnvironmentVariable("PATH");
    if (qEnvironmentVariableIsSet("KOLABRIX_JAVA"))
        search.kolabrixJava = qEnvironmentVariable("KOLABRIX_JAVA");
    search.javaHome = qEnvironmentVariable("JAVA_HOME");
    return search;
}

RunnerChoice findGameRunner(const RunnerSearch &search)
{
    const QStringList folders = pathFolders(search.path);
    const QString viewer = findInFolders(QStringLiteral("appletviewer"), folders);
    if (!viewer.isEmpty())
        return {GameRunner{GameRunner::Kind::AppletViewer, viewer, 0}, NoRunner::NothingFound};

    if (search.kolabrixJava)
        return {usableJava(*search.kolabrixJava), NoRunner::KolabrixJavaUnusable};

    QStringList candidates;
    if (!search.javaHome.isEmpty())
        candidates.append(joinPath(search.javaHome, QStringLiteral("bin/java")));
    if (const QString onPath = findInFolders(QStringLiteral("java"), folders); !onPath.isEmpty())
        candidates.append(onPath);
    candidates.append(systemRuntimes(search.runtimesFolder));
    for (const QString &candidate : candidates) {
        if (std::optional<GameRunner> runner = usableJava(candidate))
            return {runner, NoRunner::NothingFound};
    }
    return {};
}

std::optional<int> javaMajorVersion(const QString &versionText)
{
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(versionText.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int first = match.captured(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Up to Java 8 the version was written "1.8.0".
    if (first == 1 && match.hasCaptured(2))
        return match.captured(2).toInt();
    return first;
}

std::optional<int> javaVersionOf(const QString &javaProgram)
{
    if (const std::optional<int> version = versionFromReleaseFile(javaProgram))
        return version;
    return versionFromProgram(javaProgram);
}

} // namespace kolabrix::play
