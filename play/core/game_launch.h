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

    static LaunchSetup fromEnvironment();
};

// The command that runs the page, or the note that says why there is none.
struct GameCommand
{
    std::optional<LaunchCommand> command;
    QString whyNone;
};
GameCommand gameCommand(const LaunchSetup &setup, const QString &pageName, int scale);

// Starts the command detached in `folder`, its output and errors in a fresh `log` (none when
// the log cannot be made); false when it cannot be started.
bool startDetachedWithLog(const LaunchCommand &command, const QString &folder, const QString &log);

// The errors the folder check finds for the page in `folder`, each "FILE:LINE:COLUMN: MESSAGE"
// with the file relative to the folder; a page that cannot be checked at all is one.
QStringList gameFolderErrors(const QString &folder, const QString &pageName);

} // namespace kolabrix::play
