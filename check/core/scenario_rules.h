#pragma once

#include "finding.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace kolabrix::check {

// The scenario file's lines: the header line, the five header values on lines 2 to 6, and the
// levels text from line 7 on.
inline constexpr int scenarioHeaderLine = 1;
inline constexpr int typeFileLine = 2;
inline constexpr int startingLivesLine = 5;
inline constexpr int bonusLivesLine = 6;
inline constexpr int firstLevelsLine = 7;

// What the rules over level and ball lines need from the other files of the game folder. A count
// the caller does not know (no page, a list that is missing, the "default" ball type file) stays
// empty, and the rules that need it stay silent.
struct ScenarioContext
{
    std::optional<int> backgroundCount; // lines of the page's background list
    std::optional<int> ballTypeCount;   // blocks of the scenario's ball type file
    std::optional<int> soundCount;      // lines of the page's sound list
};

// The rules over one line of the levels text: a level line ("L "), a ball line ("B "), another
// tag, or an empty line. Only this line is read, so a window can check just the lines it shows.
// `lineNumber` is put into the findings as it is (the file's line, or the window's line).
// `levelLineAbove` says whether a level line stands anywhere above this line in the levels text:
// a ball line before any level line is flagged. A window finds it by walking up from the first
// line it shows to the nearest level line (isLevelLine), once, and then carries it down the lines
// shown. Columns count from the line's first character. An empty levels text is one empty
// line, which is no finding in the file: a window whose levels text is empty checks nothing.
QList<Finding> checkScenarioLine(QStringView line, int lineNumber, const ScenarioContext &context,
                                 bool levelLineAbove);

// The header lines. Each takes the text of its field, which in the file is its whole line.
QList<Finding> checkScenarioHeaderLine(QStringView line, int lineNumber = scenarioHeaderLine);
// Line 2 whole: "BallType=" and the ball type file's name.
QList<Finding> checkTypeFileLine(QStringView line, int lineNumber = typeFileLine);
QList<Finding> checkStartingLives(QStringView text, int lineNumber = startingLivesLine);
QList<Finding> checkBonusLives(QStringView text, int lineNumber = bonusLivesLine);

// The ball type file line 2 names (what follows "BallType="), or nothing when the line does not
// start so.
std::optional<QString> typeFileOf(QStringView line);
// "default": the game's own ball type file, which is not in the game folder.
bool isGamesOwnTypeFile(QStringView name);

// The six header values in their order, and where a scenario file has them. A header that lacks
// lines ends at the first level or ball line within its six lines: that line starts the levels,
// and the lines above it are matched to the values they look like (the header line starts with
// "<", the ball type line with "BallType=", the lives are numbers), the unmatched values missing.
enum class HeaderValue { HeaderLine, TypeFile, Author, Title, StartingLives, BonusLives };
inline constexpr int headerValueCount = 6;
struct HeaderLayout
{
    std::array<int, headerValueCount> lineOf{}; // 1-based; 0 for a value the file lacks
    int levelsStart = firstLevelsLine;          // the line the levels text starts at
    // Values that may be the missing ones instead, where another choice fits as well.
    std::array<bool, headerValueCount> maybeMissing{};

    int line(HeaderValue value) const { return lineOf[size_t(value)]; }
};
// `lines` are the file's first lines (at least its first six, where it has them).
HeaderLayout headerLayout(const QStringList &lines);

// The ball type file a scenario names, and where the name starts; nothing when the file has no
// "BallType=" line where the header has it.
struct ScenarioTypeFile
{
    QString name;
    int line = typeFileLine;
    int column = 1;
};
std::optional<ScenarioTypeFile> scenarioTypeFile(QByteArrayView bytes);

// Every rule over a scenario file's bytes (Latin-1): the header and each line of the levels
// part, line numbers as in the file. An empty levels text, which the level maker writes as one
// empty line, is no finding. The findings' `file` stays empty.
QList<Finding> checkScenarioText(QByteArrayView bytes, const ScenarioContext &context);

// The same over a ball list file (".kxlb"), whose lines are appended to a levels text below its
// level lines: no header, and a ball line needs no level line above it.
QList<Finding> checkBallListText(QByteArrayView bytes, const ScenarioContext &context);

} // namespace kolabrix::check
