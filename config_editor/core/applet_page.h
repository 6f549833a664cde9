#pragma once

#include "game_settings.h"

#include <QByteArray>

namespace kolabrix::config {

// The page that embeds the game's applet with the settings as its parameters: 34 lines ending in
// CR LF, values written unchanged.
QByteArray composePage(const GameSettings &settings);

} // namespace kolabrix::config
