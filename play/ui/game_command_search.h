#pragma once

#include "game_launch.h"

#include <functional>

class QObject;

namespace kolabrix::play {

// Finds the command that runs the page (gameCommand) on a thread of its own, since asking a
// runtime for its version may take seconds, and hands it to `found` on the thread of `context`;
// not at all when `context` is gone by then.
void findGameCommand(QObject *context, const LaunchSetup &setup, const QString &pageName, int scale,
                     std::function<void(const GameCommand &)> found);

} // namespace kolabrix::play
