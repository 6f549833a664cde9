#pragma once

#include <QString>

namespace kolabrix::level_maker {

// The one report for a scenario or ball list file that cannot be read or is too short.
inline QString fileNotFoundMessage()
{
    return QStringLiteral("That file could not be found");
}

} // namespace kolabrix::level_maker
