/*
 * Turns header values and level lines into the bytes of a scenario file, and such bytes back into
 * text. ScenarioWriter writes the six header lines on construction, so addLevels can only append
 * after them; parseScenario takes the same order apart through one cursor. readScenarioFile tells
 * a ball list from a scenario before it parses, and ballListAddition prepares a list's lines for a
 * levels text with room for them. Failures come back as empty optionals, with a reason where the
 * result type holds one.
 */
#include "scenario_file.h"

#include "joining_rule.h"
#include "level_fields.h"
#include "level_lines.h"
#include "newline.h"
#include "guarded_read.h"
#include "text_file.h"

#include <array>
#include <new>

namespace kolabrix::level_maker {

namespace {

const QString headerLine = QStringLiteral("<Kolabrix Scenario File v1.2>");
const QString typeFileKey = QStringLiteral("BallType=");
// The header line and the five values under it. Parsing, the too-short message and the levels
// text's line limit all count with this.
constexpr qsizetype headerLineCount = 6;

// The last level line of a levels text, looked for from the end, where it usually is: the
// lines after it are the balls of one level.
std::optional<QString> lastLevelLine(const QString &levels)
{
    const QString lineBreak = newline();
    qsizetype end = levels.size();
    for (;;) {
        // Starting at end minus the break's length finds only breaks that lie wholly before end.
        // With less text left than that, the position would be negative, which lastIndexOf counts
        // from the end of the text, and the scan would start over. In "ab", CR LF, "cd" the first
        // pass finds 2 and takes "cd"; the second searches from 0, finds nothing and takes "ab".
        const qsizetype found =
            end < lineBreak.size() ? -1 : levels.lastIndexOf(lineBreak, end - lineBreak.size());
        const qsizetype start = found < 0 ? 0 : found + lineBreak.size();
        const QStringView line = QStringView(levels).sliced(start, end - start);
        if (isLevelLine(line.first(std::min<qsizetype>(line.size(), 2))))
            return line.toString();
        if (found < 0)
            return std::nullopt;
        end = found;
    }
}

} // namespace

ScenarioHeader defaultScenarioHeader()
{
    // Filled by position, so the order must follow ScenarioHeader's members: all are strings, and
    // a swap would still compile.
    return {headerField(HeaderField::TypeFile).defaultText,
            headerField(HeaderField::Author).defaultText,
            headerField(HeaderField::Title).defaultText,
            headerField(HeaderField::StartingLives).defaultText,
            headerField(HeaderField::BonusLives).defaultText};
}

QString defaultScenarioPath()
{
    return QStringLiteral("kolabrix.kxl");
}

ScenarioWriter::ScenarioWriter(const ScenarioHeader &header, qsizetype levelsSize)
    : m_lineBreak(toFileBytes(newline()))
{
    m_bytes.reserve(levelsSize + 256);
    addLine(headerLine);
    addLine(typeFileKey + header.typeFile);
    addLine(header.author);
    addLine(header.title);
    addLine(header.startingLives);
    addLine(header.bonusLives);
}

void ScenarioWriter::addLevels(QStringView text, QChar lineEnd)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype found = text.indexOf(lineEnd, start);
        // A separator at the very end still yields a last, empty line: with "|" as lineEnd, "a|b|"
        // is written as "a", "b" and "".
        const qsizetype end = found < 0 ? text.size() : found;
        addLine(text.sliced(start, end - start));
        if (found < 0)
            return;
        start = found + 1;
    }
}

void ScenarioWriter::addLine(QStringView line)
{
    // The quick conversion makes each half of a surrogate pair a '?'; a line with any '?' goes
    // through toFileBytes, which makes such a character one '?'.
    QByteArray bytes = line.toLatin1();
    if (bytes.contains('?'))
        bytes = toFileBytes(line.toString());
    m_bytes += bytes;
    m_bytes += m_lineBreak;
}

std::optional<Scenario> parseScenario(QByteArrayView bytes)
{
    FileLineCursor cursor(bytes);
    std::array<QByteArrayView, headerLineCount> header;
    // Each next() moves the cursor on, so rest() below begins at the seventh line. The views point
    // into the caller's bytes, which must stay alive until the strings are made.
    for (QByteArrayView &line : header) {
        const std::optional<QByteArrayView> read = cursor.next();
        if (!read)
            return std::nullopt;
        line = *read;
    }
    Scenario scenario;
    scenario.header.typeFile = fromFileBytes(header[1]).mid(typeFileKey.size());
    scenario.header.author = fromFileBytes(header[2]);
    scenario.header.title = fromFileBytes(header[3]);
    scenario.header.startingLives = fromFileBytes(header[4]);
    scenario.header.bonusLives = fromFileBytes(header[5]);
    scenario.levelsText = joinedLines(cursor.rest(), true);
    scenario.lastLevelLine = lastLevelLine(scenario.levelsText);
    return scenario;
}

ScenarioRead readScenarioFile(const QString &path)
{
    FileRead read = readTextFile(path, textLimit::scenarioFile);
    if (!read)
        return {std::nullopt, std::nullopt, read.reason};
    // This must come before parsing: parseScenario does not check the header line and would take a
    // ball list of six or more lines for a scenario.
    if (isBallListFile(path, *read.bytes))
        return {std::nullopt, std::move(read.bytes), QString()};
    try {
        std::optional<Scenario> scenario = parseScenario(*read.bytes);
        if (!scenario)
            return {std::nullopt, std::nullopt,
                    QStringLiteral("it has fewer than %1 lines").arg(headerLineCount)};
        return {std::move(scenario), std::nullopt, QString()};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, std::nullopt, outOfMemoryReason()};
    }
}

bool isBallListFile(const QString &path, QByteArrayView bytes)
{
    if (path.endsWith(QStringLiteral(".kxlb"), Qt::CaseInsensitive))
        return true;
    FileLineCursor cursor(bytes);
    bool ballLineSeen = false;
    bool firstLine = true;
    while (const std::optional<QByteArrayView> line = cursor.next()) {
        if (firstLine && *line == headerLine.toLatin1())
            return false;
        firstLine = false;
        if (line->isEmpty())
            continue;
        // The tag is all a ball line is known by: the bytes before the first blank are "B".
        const qsizetype blank = line->indexOf(' ');
        // The whole first word must match: "B 50 50" passes, while "BallType=x" or a line starting
        // with a blank ends the scan with false.
        if ((blank < 0 ? *line : line->first(blank)) != "B")
            return false;
        ballLineSeen = true;
    }
    return ballLineSeen;
}

BallListAddition ballListAddition(QByteArrayView bytes, qsizetype usedLines, bool intoEmptyText)
{
    const qsizetype room = levelsTextLineLimit() - (intoEmptyText ? 0 : usedLines);
    // One more than the room is enough to tell a list that just fits from one too long: with room
    // for 2 lines, a count of 3 is refused.
    if (countLines(bytes, room + 1) > room)
        return {std::nullopt, QStringLiteral("the levels text would have more than %1 lines")
                                  .arg(groupedNumber(levelsTextLineLimit()))};
    try {
        return {joinedLines(bytes, intoEmptyText), QString()};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, outOfMemoryReason()};
    }
}

qsizetype levelsTextLineLimit()
{
    return readLimit::scenarioLines - headerLineCount;
}

QString scenarioFileFilter()
{
    return QStringLiteral("Kolabrix Level Files (*.kxl)|*.kxl;*.kxlf|All Files (*.*)|*.*");
}

QString ballListFileFilter()
{
    return QStringLiteral("Kolabrix Level Ball Files (*.kxlb)|*.kxlb|All Files (*.*)|*.*");
}

} // namespace kolabrix::level_maker
