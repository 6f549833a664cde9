#pragma once

#include "game_launch.h"

#include <QString>

#include <functional>

class QWidget;

namespace kolabrix::play {

// How a start ended: the game runs (its process id), the user chose not to start it, there is
// no way to run it (why, for the box the caller shows), or a runtime did not tell its version in
// time (already told; trying again may work).
struct GameStart
{
    enum class Outcome { Started, Declined, NoWay, Later };
    Outcome outcome = Outcome::NoWay;
    qint64 pid = 0;
    QString whyNone;
};

// Starts the game on the page `pageName` in `folder`, the way every program starts it: finds a
// way to run it on a thread of its own, since asking a runtime for its version may take seconds;
// then, on `window`'s thread, asks `beforeCheck`, when given, whether to go on; asks before
// running code from outside the game folder, then when the folder check finds errors; tells what
// the launch left unused; opens the game's window at the largest whole scale of `window`'s screen
// that keeps it on that screen; starts it through the setup's relay, its output in the launch
// log. Hands how it ended to `done`; nothing at all when `window` is gone by then.
void startGame(QWidget *window, const LaunchSetup &setup, const QString &folder,
               const QString &pageName, const std::function<bool()> &beforeCheck,
               const std::function<void(const GameStart &)> &done);

} // namespace kolabrix::play
