#pragma once

#include "guarded_read.h"
#include "newline.h"

#include <QString>

namespace kolabrix::level_maker {

// The one report for a scenario or ball list file that cannot be read or is too short.
inline QString fileNotFoundMessage()
{
    return QStringLiteral("That file could not be found");
}

// The same report for a file that was refused, naming the file looked for and, on a line of its
// own, the reason: the file may well exist, and be a folder, a pipe or too big.
inline QString fileNotReadMessage(const QString &path, const QString &reason)
{
    return fileNotFoundMessage() + newline() + path + newline() + notReadNote(reason);
}

} // namespace kolabrix::level_maker
