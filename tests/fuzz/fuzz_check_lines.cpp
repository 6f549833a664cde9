// The checker's rules over arbitrary text:
// - every finding of the line rules and of the whole-file rules (scenario, ball type file, both
//   lists) lies inside its text: a line that exists, a column and length inside that line, a
//   rule of the catalog with the catalog's severity and a message; the same input gives the
//   same findings;
// - the whole-file rules agree with the line rules run line by line, capped as a file's are;
// - whole numbers are read as Java reads them, compared with the standard library's reader;
// - a level line composed from comma-free field texts never has the wrong number of fields.
// Each input goes to one group of these properties, chosen by its length, so that an input
// costs one family of rules and not all of them: the one-line rules, the lives and whole
// numbers, the composed level line, the scenario file against its lines, the ball type file,
// the background list and the sound list. The seeds come in as many lengths, one per group.
#include "ball_type_rules.h"
#include "finding_cap.h"
#include "fuzz_check.h"
#include "java_values.h"
#include "level_fields.h"
#include "level_lines.h"
#include "list_rules.h"
#include "rule_catalog.h"
#include "scenario_rules.h"
#include "text_file.h"

#include <charconv>
#include <cstdint>

// The rules by their names; `check` is the property check of fuzz_check.h.
using namespace kolabrix::check;
using kolabrix::FileLineCursor;
using kolabrix::fromFileBytes;
namespace level_maker = kolabrix::level_maker;

namespace {

// The length of each line of a file, all that the bounds of its findings need.
QList<qsizetype> lineLengths(QByteArrayView bytes)
{
    QList<qsizetype> lengths;
    FileLineCursor cursor(bytes);
    while (const std::optional<QByteArrayView> line = cursor.next())
        lengths.append(line->size());
    return lengths;
}

void checkInside(const QList<Finding> &findings, const QList<qsizetype> &lineLengths)
{
    for (const Finding &f : findings) {
        check(!f.rule.isEmpty() && !f.message.isEmpty());
        const RuleInfo *rule = ruleInfo(f.rule);
        check(rule && rule->severity == f.severity);
        check(f.line >= 1 && f.column >= 1 && f.length >= 0);
        // A file's header finding may stand on line 1 of an empty file.
        const qsizetype line = f.line <= lineLengths.size() ? lineLengths[f.line - 1] : 0;
        check(f.line <= std::max<qsizetype>(lineLengths.size(), 1));
        check(f.column - 1 + f.length <= line + 1);
        check(f.length == 0 || f.column - 1 + f.length <= line);
    }
}

// Integer.parseInt and Long.parseLong, by the standard library: from_chars takes a minus but
// no plus.
std::optional<qint64> reference(const QString &text, JavaWhole width)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return std::nullopt;
    const char *begin = bytes.constData();
    const char *const end = begin + bytes.size();
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-')
            return std::nullopt;
    }
    for (const char *c = begin + (*begin == '-' ? 1 : 0); c < end; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    if (width == JavaWhole::Int && (value < INT32_MIN || value > INT32_MAX))
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QByteArray> input =
        asGuardedReadGives(data, size, kolabrix::readLimit::scenarioFile);
    if (!input)
        return 0;
    const QByteArrayView bytes(*input);
    const QString text = fromFileBytes(bytes);
    const ScenarioContext context{size > 0 ? std::optional<int>(data[0] % 8) : std::nullopt,
                                  size > 1 ? std::optional<int>(data[1] % 8) : std::nullopt,
                                  size > 2 ? std::optional<int>(data[2] % 8) : std::nullopt};

    switch (size % 7) {
    case 0:
        // One line, as a window checks the line it shows.
        for (bool levelAbove : {false, true}) {
            const QList<Finding> findings = checkScenarioLine(text, 3, context, levelAbove);
            check(findings == checkScenarioLine(text, 3, context, levelAbove));
            for (const Finding &f : findings)
                check(f.line == 3 && f.file.isEmpty());
            checkInside(findings, {0, 0, text.size()});
        }
        break;
    case 1: {
        checkInside(checkStartingLives(text, 1), {text.size()});
        checkInside(checkBonusLives(text, 1), {text.size()});
        const QString word = text.left(30);
        for (JavaWhole width : {JavaWhole::Int, JavaWhole::Long})
            check(javaWhole(word, width) == reference(word, width));
        break;
    }
    case 2: {
        // The input's bytes as 26 comma-free field texts, cut at each 0xFF.
        QStringList texts = text.split(QChar(0xFF));
        texts.resize(level_maker::levelFieldCount);
        for (QString &field : texts) {
            field.remove(u',');
            field.remove(u'\r');
            field.remove(u'\n');
        }
        for (bool ballDrop : {false, true}) {
            for (const Finding &f :
                 checkScenarioLine(level_maker::levelLine(texts, ballDrop), 1, context, true))
                check(f.rule != QLatin1String("level-field-count"));
        }
        break;
    }
    case 3: {
        // Whole files, and the line rules run line by line agree with them.
        const QList<Finding> scenario = checkScenarioText(bytes, context);
        checkInside(scenario, lineLengths(bytes));
        // The levels start where the header ends, at line 7 or at a level or ball line before it.
        QStringList header;
        for (FileLineCursor cursor(bytes); header.size() < firstLevelsLine - 1;) {
            const std::optional<QByteArrayView> line = cursor.next();
            if (!line)
                break;
            header.append(fromFileBytes(*line));
        }
        const int levelsStart = headerLayout(header).levelsStart;
        check(levelsStart >= 1 && levelsStart <= firstLevelsLine);
        // A file's findings stop at a cap per rule, with one that counts the rest.
        QList<Finding> byLine;
        FindingCap cap;
        bool levelAbove = false;
        FileLineCursor cursor(bytes);
        int number = 1;
        for (; number < levelsStart; ++number)
            cursor.next();
        bool onlyAnEmptyLine = false;
        QString text;
        for (; const std::optional<QByteArrayView> line = cursor.next(); ++number) {
            onlyAnEmptyLine = number == levelsStart && line->isEmpty();
            text = QLatin1String(line->data(), line->size());
            const qsizetype before = byLine.size();
            byLine += checkScenarioLine(text, number, context, levelAbove);
            cap.trim(byLine, before);
            levelAbove = levelAbove || level_maker::isLevelLine(text);
        }
        cap.summarise(byLine);
        // An empty levels text is written as one empty line, and has no findings.
        const QList<Finding> expected = onlyAnEmptyLine ? QList<Finding>() : byLine;
        qsizetype matched = 0;
        for (const Finding &f : scenario) {
            if (f.line >= levelsStart && f.rule != QLatin1String("scenario-header-missing")) {
                check(matched < expected.size() && f == expected[matched]);
                ++matched;
            }
        }
        check(matched == expected.size());
        break;
    }
    case 4:
        checkInside(checkBallTypeText(bytes, QString()), lineLengths(bytes));
        break;
    case 5: {
        const QList<qsizetype> lengths = lineLengths(bytes);
        checkInside(checkBackgroundListText(bytes, QString()), lengths);
        check(listEntryCount(bytes) <= lengths.size());
        break;
    }
    default:
        checkInside(checkSoundListText(bytes, QString()), lineLengths(bytes));
        break;
    }
    return 0;
}
