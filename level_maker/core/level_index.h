#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace kolabrix::level_maker {

// What the list of levels shows for one level: its name (field 2), its ball lines and the
// gravest finding in its lines (a severity number, higher is graver; nothing without findings).
struct LevelSummary
{
    QString name;
    int balls = 0;
    std::optional<int> gravest;
    bool cut = false; // the level has more lines than were looked at
};

// The levels of a text: where each level line stands. A level's lines are its level line and
// the lines after it up to the next level line; lines before the first level line belong to
// none. Kept up to date edit by edit: an edit costs the lines it touched plus one step per level
// after them, never a walk over the whole text. Summaries are made on the first ask and kept
// until a line of their level changes.
class LevelIndex
{
public:
    using LineAt = std::function<QString(int line)>;
    using Gravest = std::function<std::optional<int>(int line, QStringView text)>;

    // Looks at every line: for a whole new text.
    void rebuild(int lineCount, const LineAt &lineAt);
    // Lines `first` to `first + oldCount - 1` became `newCount` lines, which `lineAt` now gives.
    void linesReplaced(int first, int oldCount, int newCount, const LineAt &lineAt);
    // Every summary is made again on its next ask (the findings' rules read other files).
    void forgetSummaries();

    int lineCount() const { return m_lineCount; }
    int levelCount() const { return int(m_levels.size()); }
    int levelLine(int level) const { return m_levels.at(level).line; }
    // The line after the level's last line.
    int levelEnd(int level) const;
    // The level whose lines hold `line`; nothing before the first level line.
    std::optional<int> levelAt(int line) const;

    // Looks at the level's first `maxLines` lines at most.
    const LevelSummary &summary(int level, const LineAt &lineAt, const Gravest &gravest,
                                int maxLines);

private:
    struct Level
    {
        int line;
        std::optional<LevelSummary> summary;
    };

    std::vector<Level> m_levels;
    int m_lineCount = 0;
};

} // namespace kolabrix::level_maker
