#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::level_maker {

// The values of the scenario file's lines 2 to 6.
struct ScenarioHeader
{
    QString typeFile;
    QString author;
    QString title;
    QString startingLives;
    QString bonusLives;
};

ScenarioHeader defaultScenarioHeader();

// "kolabrix.kxl", relative to the current directory, until a file is chosen.
QString defaultScenarioPath();

// Composes the file's bytes: the header line, the five header values, then every line of the
// levels text, each line ending in CR LF. An empty levels text is one empty line.
class ScenarioWriter
{
public:
    ScenarioWriter(const ScenarioHeader &header, qsizetype levelsSize);

    // The levels text with its lines separated by `lineEnd` (a multi-line field's document holds
    // them with the paragraph separator).
    void addLevels(QStringView text, QChar lineEnd);
    QByteArray bytes() const { return m_bytes; }

private:
    void addLine(QStringView line);

    QByteArray m_bytes;
    QByteArray m_lineBreak;
};

// A scenario file as Load takes it: the header values, the levels text rebuilt from line 7 on by
// the joining rule, and the file's last level line, which goes into the Add Level window.
struct Scenario
{
    ScenarioHeader header;
    QString levelsText;
    std::optional<QString> lastLevelLine;
};

// Nothing when the file has fewer than six lines. The header line itself is not checked, and the
// type file is line 2 from its 10th character on, whatever its first nine are.
std::optional<Scenario> parseScenario(QByteArrayView bytes);

// A scenario file read for Load, or a ball list found in its place, or why neither, in words
// that finish "The file was not read: ".
struct ScenarioRead
{
    std::optional<Scenario> scenario;
    // The bytes of a ball list (isBallListFile), to be imported rather than loaded.
    std::optional<QByteArray> ballList;
    QString reason;
};

// Neither a scenario nor a ball list when the file cannot be read (see textLimit::scenarioFile),
// is too short for a scenario, or there is no memory for its text; the file's bytes are let go
// before this returns, so only the rebuilt levels text stays in memory.
ScenarioRead readScenarioFile(const QString &path);

// Whether a file is a ball list rather than a scenario: named ".kxlb", or without the scenario
// header line and holding ball lines only (one at least; empty lines aside).
bool isBallListFile(const QString &path, QByteArrayView bytes);

// What a ball list file adds to a levels text of `usedLines` lines, or why it cannot: the text
// must stay a scenario that Load reads back. An empty text's one empty line is not kept: the
// list replaces it.
struct BallListAddition
{
    std::optional<QString> text;
    QString reason;
};
BallListAddition ballListAddition(QByteArrayView bytes, qsizetype usedLines, bool intoEmptyText);

// The most lines the levels text may have for its scenario to be read back by Load.
qsizetype levelsTextLineLimit();

// The file filters of the two file dialogs, in description|patterns pairs.
QString scenarioFileFilter();
QString ballListFileFilter();

} // namespace kolabrix::level_maker
