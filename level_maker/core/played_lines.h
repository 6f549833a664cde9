#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::level_maker {

// The lines Play Level plays for a cursor on line `cursorLine` (0-based) of `levels`, whose lines
// are separated by `lineEnd`: the level line on the cursor's line or the nearest one above it and
// the lines after it up to the next level line, or, `onward`, every line after it to the end.
// Joined by `lineEnd`; nothing when no level line stands at or above the cursor.
std::optional<QString> playedLines(QStringView levels, QChar lineEnd, int cursorLine, bool onward);

} // namespace kolabrix::level_maker
