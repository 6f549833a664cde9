/*
 * Writes a scenario file line by line and reads one back by splitting all of its bytes into lines
 * at once. The writer's constructor puts down the six header lines, and addLevelsLine then adds
 * one levels line per call, in call order. parseScenario expects that same layout, and
 * readScenarioFile feeds it a whole file.
 */
#include "scenario_file.h"

#include "joining_rule.h"
#include "level_fields.h"
#include "level_lines.h"
#include "newline.h"
#include "text_file.h"

namespace kolabrix::level_maker {

namespace {

const QString headerLine = QStringLiteral("<Kolabrix Scenario File v1.2>");
const QString typeFileKey = QStringLiteral("BallType=");
constexpr qsizetype headerLineCount = 6;

} // namespace

ScenarioHeader defaultScenarioHeader()
{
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

ScenarioWriter::ScenarioWriter(const ScenarioHeader &header, qsizetype levelsLength)
    : m_lineBreak(toFileBytes(newline()))
{
    // The 256 bytes over the levels' length are an estimate for header and line breaks; the array
    // still grows when they fall short.
    m_bytes.reserve(levelsLength + 256);
    addLine(headerLine);
    addLine(typeFileKey + header.typeFile);
    addLine(header.author);
    addLine(header.title);
    addLine(header.startingLives);
    addLine(header.bonusLives);
}

void ScenarioWriter::addLevelsLine(const QString &line)
{
    addLine(line);
}

void ScenarioWriter::addLine(const QString &line)
{
    m_bytes += toFileBytes(line);
    m_bytes += m_lineBreak;
}

std::optional<Scenario> parseScenario(QByteArrayView bytes)
{
    const QList<QByteArrayView> lines = splitFileLines(bytes);
    // Guards the fixed indexes and sliced() below, which need six lines to exist; exactly six
    // leave an empty list of levels lines.
    if (lines.size() < headerLineCount)
        return std::nullopt;
    Scenario scenario;
    // Drops the first nine characters by count, without comparing them to the key; a shorter line
    // gives an empty type file.
    scenario.header.typeFile = fromFileBytes(lines.at(1)).mid(typeFileKey.size());
    scenario.header.author = fromFileBytes(lines.at(2));
    scenario.header.title = fromFileBytes(lines.at(3));
    scenario.header.startingLives = fromFileBytes(lines.at(4));
    scenario.header.bonusLives = fromFileBytes(lines.at(5));
    const QList<QByteArrayView> levels = lines.sliced(headerLineCount);
    scenario.levelsText = joinedLines(levels, true);
    // Goes backwards and stops at the first match, so only the lines after the last level line are
    // converted in vain. Without a match lastLevelLine stays empty.
    for (auto line = levels.crbegin(); line != levels.crend(); ++line) {
        const QString text = fromFileBytes(*line);
        if (isLevelLine(text)) {
            scenario.lastLevelLine = text;
            break;
        }
    }
    return scenario;
}

std::optional<Scenario> readScenarioFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return parseScenario(*bytes);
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
