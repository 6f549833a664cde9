#include "played_lines.h"

#include "level_lines.h"

#include <QList>

#include <algorithm>

namespace kolabrix::level_maker {

std::optional<QString> playedLines(QStringView levels, QChar lineEnd, int cursorLine, bool onward)
{
    // Where each line starts, up to the cursor's: one pass over the text before it.
    QList<qsizetype> starts{0};
    for (qsizetype at = 0; starts.size() <= cursorLine;) {
        const qsizetype end = levels.indexOf(lineEnd, at);
        if (end < 0)
            break;
        at = end + 1;
        starts.append(at);
    }
    const auto lineFrom = [&](qsizetype start) {
        const qsizetype end = levels.indexOf(lineEnd, start);
        return levels.sliced(start, (end < 0 ? levels.size() : end) - start);
    };
    std::optional<qsizetype> levelStart;
    for (qsizetype i = std::min<qsizetype>(cursorLine, starts.size() - 1); i >= 0; --i) {
        if (isLevelLine(lineFrom(starts.at(i)))) {
            levelStart = starts.at(i);
            break;
        }
    }
    if (!levelStart)
        return std::nullopt;
    if (onward)
        return levels.sliced(*levelStart).toString();
    // The level's own lines: up to the line break before the next level line.
    qsizetype end = levels.indexOf(lineEnd, *levelStart);
    while (end >= 0 && !isLevelLine(lineFrom(end + 1)))
        end = levels.indexOf(lineEnd, end + 1);
    return levels.sliced(*levelStart, (end < 0 ? levels.size() : end) - *levelStart).toString();
}

} // namespace kolabrix::level_maker
