/*
 * Chooses the program that runs the game's page and works out which Java version a runtime is.
 * findGameRunner takes an appletviewer on the search path first, then the KOLABRIX_JAVA runtime
 * alone if that is set, otherwise the first candidate usableJava accepts. That check asks
 * javaVersionOf, which starts the program only when the runtime's release file gives no version.
 * Timeouts are gathered on the way, so that a failed search can tell whether trying again may
 * help.
 */
#include "game_runner.h"

#include "guarded_read.h"
#include "paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace kolabrix::play {

namespace {

// A runtime's "release" file is a few lines of KEY="value".
constexpr qint64 releaseFileLimit = 64 * 1024;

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
    // canonicalFilePath is empty when the file does not exist. Otherwise links are followed: if
    // /usr/bin/java leads to /opt/jdk/bin/java, the two steps up below give /opt/jdk, not /usr.
    if (canonical.isEmpty())
        return std::nullopt;
    const QString home = QFileInfo(QFileInfo(canonical).absolutePath()).absolutePath();
    const FileRead read = readFile(joinPath(home, QStringLiteral("release")), releaseFileLimit);
    if (!read)
        return std::nullopt;
    // MultilineOption lets ^ match at the start of any line, since JAVA_VERSION need not come
    // first in the file.
    static const QRegularExpression javaVersion(QStringLiteral("^JAVA_VERSION=\"([^\"]*)\""),
                                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = javaVersion.match(QString::fromLatin1(*read.bytes));
    return match.hasMatch() ? javaMajorVersion(match.captured(1)) : std::nullopt;
}

std::optional<int> versionFromProgram(const QString &javaProgram, bool *timedOut)
{
    QProcess probe;
    // Java prints its -version text to standard error; merging the channels lets read() see it.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.start(javaProgram, {QStringLiteral("-version")});
    const QDeadlineTimer deadline(versionCheckMilliseconds);
    QByteArray output;
    // Read as it comes, so that what the program prints never piles up beyond the cap.
    while (output.size() < versionOutputLimit && probe.state() != QProcess::NotRunning
           && !deadline.hasExpired()) {
        // The deadline can pass between the loop's test and this call, so the wait is kept at 1 ms
        // or more. It may also return without data; the loop's conditions decide whether to go on.
        probe.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += probe.read(versionOutputLimit - output.size());
    }
    // Still running means either the cap was reached or time ran out. Output below the cap means
    // the latter, and no version is given; a full buffer is still searched for one.
    if (probe.state() != QProcess::NotRunning) {
        *timedOut = output.size() < versionOutputLimit;
        probe.kill();
        probe.waitForFinished();
        if (*timedOut)
            return std::nullopt;
    }
    // A program that has ended may leave output unread in the buffer. With the cap already reached
    // this reads 0 bytes.
    output += probe.read(versionOutputLimit - output.size());
    static const QRegularExpression version(QStringLiteral("version \"([^\"]*)\""));
    const QRegularExpressionMatch match = version.match(QString::fromLocal8Bit(output));
    return match.hasMatch() ? javaMajorVersion(match.captured(1)) : std::nullopt;
}

// `timedOut` is only ever raised here, so one flag can be passed along a whole list of candidates.
std::optional<GameRunner> usableJava(const QString &program, bool *timedOut)
{
    if (program.isEmpty() || !isExecutableFile(program))
        return std::nullopt;
    bool late = false;
    // javaVersionOf resets the flag it is given, so it gets a local one; passing `timedOut` itself
    // would forget an earlier candidate's timeout.
    const std::optional<int> version = javaVersionOf(program, &late);
    *timedOut = *timedOut || late;
    if (!version || *version < oldestHostJava)
        return std::nullopt;
    return GameRunner{GameRunner::Kind::Java, QFileInfo(program).absoluteFilePath(), *version};
}

// The paths are not checked here: usableJava turns down folders without an executable bin/java.
// Sorting by name fixes the order in which they are tried.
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
    // Set but empty differs from unset: the optional then holds an empty path, which usableJava
    // rejects, and the search ends there.
    if (qEnvironmentVariableIsSet("KOLABRIX_JAVA"))
        search.kolabrixJava = qEnvironmentVariable("KOLABRIX_JAVA");
    search.javaHome = qEnvironmentVariable("JAVA_HOME");
    return search;
}

RunnerChoice findGameRunner(const RunnerSearch &search)
{
    const QStringList folders = pathFolders(search.path);
    const QString viewer = findInFolders(QStringLiteral("appletviewer"), folders);
    // The viewer's version is never asked for, hence the 0.
    if (!viewer.isEmpty())
        return {GameRunner{GameRunner::Kind::AppletViewer, viewer, 0}, NoRunner::NothingFound};

    bool timedOut = false;
    if (search.kolabrixJava) {
        std::optional<GameRunner> runner = usableJava(*search.kolabrixJava, &timedOut);
        // The reason is filled in even when a runner was found; it counts only when `runner` is
        // empty, which gameCommand tests first.
        return {runner, NoRunner::KolabrixJavaUnusable, timedOut};
    }

    QStringList candidates;
    if (!search.javaHome.isEmpty())
        candidates.append(joinPath(search.javaHome, QStringLiteral("bin/java")));
    if (const QString onPath = findInFolders(QStringLiteral("java"), folders); !onPath.isEmpty())
        candidates.append(onPath);
    candidates.append(systemRuntimes(search.runtimesFolder));
    for (const QString &candidate : candidates) {
        // Once a runtime is usable, timeouts of earlier candidates no longer matter and are not
        // passed on.
        if (std::optional<GameRunner> runner = usableJava(candidate, &timedOut))
            return {runner, NoRunner::NothingFound};
    }
    return {std::nullopt, NoRunner::NothingFound, timedOut};
}

// "17.0.2" gives 17, "21-ea" gives 21 and "1.8.0_292" gives 8; text that does not start with a
// digit gives nothing.
std::optional<int> javaMajorVersion(const QString &versionText)
{
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(versionText.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int first = match.captured(1).toInt(&ok);
    // The pattern admits digits without limit, so toInt can still fail on a number too large for
    // an int.
    if (!ok)
        return std::nullopt;
    // Up to Java 8 the version was written "1.8.0".
    if (first == 1 && match.hasCaptured(2))
        return match.captured(2).toInt();
    return first;
}

// `timedOut` may be null. It is cleared first, so a version from the release file, which needs no
// process, leaves it false.
std::optional<int> javaVersionOf(const QString &javaProgram, bool *timedOut)
{
    bool late = false;
    if (timedOut)
        *timedOut = false;
    if (const std::optional<int> version = versionFromReleaseFile(javaProgram))
        return version;
    const std::optional<int> version = versionFromProgram(javaProgram, &late);
    if (timedOut)
        *timedOut = late;
    return version;
}

} // namespace kolabrix::play
