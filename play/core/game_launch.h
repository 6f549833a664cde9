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
    // Run the host with its own java.applet classes on every Java, as Java 26 and later need:
    // KOLABRIX_OWN_APPLET_CLASSES=1, so that road can be tried on any runtime.
    bool ownAppletClasses = false;

    static LaunchSetup fromEnvironment();
};

// The command that runs the page, or the note that says why there is none.
struct GameCommand
{
    std::optional<LaunchCommand> command;
    QString whyNone;
    std::optional<HostLaunch> host; // what the command was made of, when the host runs the page
};
// Compiles the host's own applet classes first where the runtime needs them and they are not
// kept yet (the first launch with that runtime).
GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale);

// The game's command with the window scale `scale` (the applet viewer takes none).
LaunchCommand scaledCommand(const GameCommand &game, int scale);

// Starts the command detached in `folder`, its output and errors in a fresh `log` (none when
// the log cannot be made); false when it cannot be started. `pid`, when given, takes the
// process id of the game.
bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log,
                          qint64 *pid = nullptr);

// The errors the folder check finds for the page in `folder`, each "FILE:LINE:COLUMN: MESSAGE"
// with the file relative to the folder; a page that cannot be checked at all is one.
QStringList gameFolderErrors(const QString &folder, const QString &pageName);

} // namespace kolabrix::play
