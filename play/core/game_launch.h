#pragma once

#include "game_runner.h"
#include "launch_command.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolabrix::play {

// What Launch needs from the machine: where it looks for a way to run the game, the applet
// host's source, and the folders for the compiled host and the game's log. Read from the
// environment and the program's own folder; tests put their own in its place.
struct LaunchSetup
{
    RunnerSearch search = RunnerSearch::fromEnvironment();
    QString hostSource;
    QString cacheFolder;
    QString stateFolder;
    QString relay; // kolabrix-launch-relay, which writes the game's output to the log
    // Run the host with its own java.applet classes on every Java, as Java 26 and later need:
    // KOLABRIX_OWN_APPLET_CLASSES=1, so that road can be tried on any runtime.
    bool ownAppletClasses = false;

    static LaunchSetup fromEnvironment();
};

// How much of the game's output the log of a launch keeps.
inline constexpr qint64 launchLogLimit = 16 * 1024 * 1024;

// The relay installed with the programs: beside the program in a build tree, in
// ../libexec/kolabrix in an install tree. Empty when neither holds it.
QString findLaunchRelay(const QString &programFolder);

// The command that runs the page, or the note that says why there is none.
struct GameCommand
{
    std::optional<LaunchCommand> command;
    QString whyNone;
    // With a command: a cache folder left unused, to be told before the game starts.
    QString warning;
    // Without one: a runtime did not tell its version in time, which may go better later.
    bool mayWorkLater = false;
    std::optional<HostLaunch> host; // what the command was made of, when the host runs the page
};
// Compiles the host's own applet classes first where the runtime needs them and they are not
// kept yet (the first launch with that runtime).
GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale);

// The game's command with the window scale `scale` (the applet viewer takes none).
LaunchCommand scaledCommand(const GameCommand &game, int scale);

// Starts the command detached in `folder` through `relay`, which writes its output and errors
// to a fresh `log` of at most launchLogLimit bytes (without a relay the output goes nowhere);
// false when it cannot be started. `pid`, when given, takes the process id of the relay, which
// lives as long as the game, or of the game where there is no relay.
bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log,
                          const QString &relay, qint64 *pid = nullptr);

// The errors the folder check finds for the page in `folder`, each "FILE:LINE:COLUMN: MESSAGE"
// with the file relative to the folder; a page that cannot be checked at all is one.
QStringList gameFolderErrors(const QString &folder, const QString &pageName);

} // namespace kolabrix::play
