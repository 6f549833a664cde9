// The scenario reader over arbitrary bytes, against its rules spelled out line by line, and the
// writer and reader together: a scenario written from a header and a levels text reads back to
// the same header and the same levels text (less the empty lines before its first line, which
// the joining rule drops).
#include "fuzz_check.h"
#include "level_lines.h"
#include "scenario_file.h"
#include "text_file.h"

#include <QRegularExpression>

#include <cstdint>

using namespace kolabrix;
using namespace kolabrix::level_maker;

namespace {

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<Scenario> scenario = parseScenario(bytes)) {
        // The levels text and its last level line, against the lines after the header one by one.
        const QList<QByteArrayView> lines = splitFileLines(bytes);
        check(lines.size() >= 6);
        QStringList levelLines;
        std::optional<QString> lastLevelLine;
        for (qsizetype i = 6; i < lines.size(); ++i) {
            const QString line = fromFileBytes(lines[i]);
            if (!levelLines.isEmpty() || !line.isEmpty())
                levelLines.append(line);
            if (isLevelLine(line))
                lastLevelLine = line;
        }
        check(scenario->levelsText == levelLines.join(QStringLiteral("\r\n")));
        check(scenario->lastLevelLine == lastLevelLine);
    } else {
        check(splitFileLines(bytes).size() < 6);
    }

    // The input as six texts cut at each 0xFF: five header values and the levels text.
    QStringList parts = fromFileBytes(bytes).split(QChar(0xFF));
    parts.resize(6);
    ScenarioHeader header;
    header.typeFile = withoutLineBreaks(parts[0]);
    header.author = withoutLineBreaks(parts[1]);
    header.title = withoutLineBreaks(parts[2]);
    header.startingLives = withoutLineBreaks(parts[3]);
    header.bonusLives = withoutLineBreaks(parts[4]);
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList levelLines = parts[5].split(lineBreak);
    const QString levels = levelLines.join(QChar(QChar::ParagraphSeparator));

    ScenarioWriter writer(header, levels.size());
    writer.addLevels(levels, QChar(QChar::ParagraphSeparator));
    const std::optional<Scenario> back = parseScenario(writer.bytes());
    check(back.has_value());
    check(back->header.typeFile == header.typeFile);
    check(back->header.author == header.author);
    check(back->header.title == header.title);
    check(back->header.startingLives == header.startingLives);
    check(back->header.bonusLives == header.bonusLives);
    qsizetype firstLine = 0;
    while (firstLine < levelLines.size() && levelLines[firstLine].isEmpty())
        ++firstLine;
    const QString expected = firstLine == levelLines.size()
                                 ? QString()
                                 : levelLines.sliced(firstLine).join(QStringLiteral("\r\n"));
    check(back->levelsText == expected);
    return 0;
}
