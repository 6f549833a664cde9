/*
 * Keeps a sorted list of where level lines stand and answers which lines belong to which level.
 * rebuild fills the list from a whole text, after which linesReplaced patches it edit by edit, and
 * the binary searches rely on its rising order. Summaries are filled on demand by summary and
 * emptied when an edit touches their level.
 */
#include "level_index.h"

#include "level_lines.h"

#include <algorithm>

namespace kolabrix::level_maker {

void LevelIndex::rebuild(int lineCount, const LineAt &lineAt)
{
    m_levels.clear();
    m_lineCount = std::max(0, lineCount);
    for (int i = 0; i < m_lineCount; ++i) {
        if (isLevelLine(lineAt(i)))
            m_levels.push_back({i, std::nullopt});
    }
}

void LevelIndex::linesReplaced(int first, int oldCount, int newCount, const LineAt &lineAt)
{
    first = std::clamp(first, 0, m_lineCount);
    oldCount = std::clamp(oldCount, 0, m_lineCount - first);
    newCount = std::max(0, newCount);
    const auto byLine = [](const Level &level, int line) { return level.line < line; };
    const auto from = std::lower_bound(m_levels.begin(), m_levels.end(), first, byLine);
    const auto to = std::lower_bound(from, m_levels.end(), first + oldCount, byLine);
    // The level holding the changed lines sees its summary change, and so does the one before a
    // level line that went.
    if (from != m_levels.begin())
        std::prev(from)->summary.reset();
    std::vector<Level> added;
    for (int i = first; i < first + newCount; ++i) {
        if (isLevelLine(lineAt(i)))
            added.push_back({i, std::nullopt});
    }
    const int shift = newCount - oldCount;
    const auto after = m_levels.erase(from, to);
    for (auto it = after; it != m_levels.end(); ++it)
        it->line += shift;
    // The new levels lie before the shifted ones, so inserting them here keeps the order without a
    // sort.
    m_levels.insert(after, added.begin(), added.end());
    m_lineCount += shift;
}

void LevelIndex::forgetSummaries()
{
    for (Level &level : m_levels)
        level.summary.reset();
}

int LevelIndex::levelEnd(int level) const
{
    return level + 1 < levelCount() ? m_levels.at(level + 1).line : m_lineCount;
}

std::optional<int> LevelIndex::levelAt(int line) const
{
    const auto after = std::upper_bound(m_levels.begin(), m_levels.end(), line,
                                        [](int at, const Level &level) { return at < level.line; });
    if (after == m_levels.begin())
        return std::nullopt;
    return int(std::prev(after) - m_levels.begin());
}

const LevelSummary &LevelIndex::summary(int level, const LineAt &lineAt, const Gravest &gravest,
                                        int maxLines)
{
    Level &entry = m_levels.at(level);
    // A kept summary is returned as it is, whatever gravest or maxLines this call passes.
    if (entry.summary)
        return *entry.summary;
    LevelSummary summary;
    const int end = levelEnd(level);
    const int last = std::min(end, entry.line + maxLines);
    summary.cut = last < end;
    for (int i = entry.line; i < last; ++i) {
        const QString text = lineAt(i);
        if (i == entry.line)
            summary.name = fieldAt(stripTag(text), 2).value_or(QStringView()).toString();
        else if (isBallLine(text))
            ++summary.balls;
        if (gravest) {
            const std::optional<int> found = gravest(i, text);
            if (found && (!summary.gravest || *found > *summary.gravest))
                summary.gravest = found;
        }
    }
    entry.summary = std::move(summary);
    return *entry.summary;
}

} // namespace kolabrix::level_maker
