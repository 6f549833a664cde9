#pragma once

#include "game_launch.h"

#include <QString>

#include <functional>

class QWidget;

namespace kolabrix::play {

// How a start ended: the game runs (its process id), the user chose not to start it, or there is
// no way to run it (why, for the box the caller shows).
struct GameStart
{
    enum class Outcome { Started, Declined, NoWay };
    Outcome outcome = Outcome::NoWay;
    qint64 pid = 0;
    QString whyNone;
};

// Starts the game on the page `pageName` in `folder`, the way every program starts it: finds a
// way to run it; asks `beforeCheck`, when given, whether to go on; runs the folder check, which
// asks when it finds errors; opens the game's window at the largest whole scale of `window`'s
// screen that keeps it on that screen; starts it with its output in the launch log.
GameStart startGame(const LaunchSetup &setup, const QString &folder, const QString &pageName,
                    const QWidget *window, const std::function<bool()> &beforeCheck = {});

} // namespace kolabrix::play
