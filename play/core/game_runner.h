#pragma once

#include <QString>

#include <optional>

namespace kolabrix::play {

// The oldest Java that runs the applet host: its source launcher came with Java 11. Later ones
// all do; those without the applet classes get the host's own (see firstJavaWithoutApplets).
inline constexpr int oldestHostJava = 11;

// Where Launch looks for a way to run the game: the environment it reads, and the folder that
// holds the system's Java runtimes.
struct RunnerSearch
{
    QString path;                        // PATH
    std::optional<QString> kolabrixJava; // KOLABRIX_JAVA, when set
    QString javaHome;                    // JAVA_HOME
    QString runtimesFolder = QStringLiteral("/usr/lib/jvm");

    static RunnerSearch fromEnvironment();
};

// What runs the page: the JDK's applet viewer where one is installed, else a Java runtime that
// runs the applet host.
struct GameRunner
{
    enum class Kind { AppletViewer, Java };
    Kind kind = Kind::AppletViewer;
    QString program;
    int javaVersion = 0; // for Kind::Java
};

// Why nothing was found: no viewer and no suitable runtime anywhere, or KOLABRIX_JAVA names a
// program that is no Java runtime of the versions the host needs (only that one is tried).
enum class NoRunner { NothingFound, KolabrixJavaUnusable };

struct RunnerChoice
{
    std::optional<GameRunner> runner;
    NoRunner whyNone = NoRunner::NothingFound;
    bool timedOut = false; // a program tried did not tell its version in time
};

// How long a program may take to tell its version, and how much of what it prints is read:
// a program that hangs or prints without end counts as no runtime.
inline constexpr int versionCheckMilliseconds = 5000;
inline constexpr qint64 versionOutputLimit = 64 * 1024;

// In this order: appletviewer on the PATH; else KOLABRIX_JAVA alone when it is set; else
// $JAVA_HOME/bin/java, java on the PATH and the runtimes of the runtimes folder (by name),
// the first whose version is oldestHostJava or later.
RunnerChoice findGameRunner(const RunnerSearch &search);

// The major version a Java version text names: "1.8.0_292" is 8, "17.0.15" is 17, "26-ea" 26.
std::optional<int> javaMajorVersion(const QString &versionText);

// The major version of a java program: from the "release" file of the runtime it belongs to
// (links followed), else from what "java -version" prints within versionCheckMilliseconds
// (`timedOut`, when given, says whether that ran out).
std::optional<int> javaVersionOf(const QString &javaProgram, bool *timedOut = nullptr);

} // namespace kolabrix::play
