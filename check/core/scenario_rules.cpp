/*
 * Checks the lines of a scenario or ball list file and returns what it finds as Finding values
 * with line, column, severity and rule id. For a whole scenario, headerLayout first decides which
 * line holds which header value, then the header rules run on those lines, and checkLines takes
 * the remainder one line at a time. Each of those lines is sorted by its tag, cut once by Fields,
 * read into optional numbers and only then judged against ranges. A value that cannot be read
 * stays empty, so the range rules pass over it and the field gets one finding, not two. Counts
 * from the ScenarioContext are optional as well, and a rule that needs an absent one stays silent.
 * Texts and kinds that belong to the file format are derived from the level maker's own labels and
 * writer, and are built once in function statics.
 */
#include "scenario_rules.h"

#include "finding_cap.h"
#include "fixes.h"
#include "java_values.h"
#include "level_fields.h"
#include "level_lines.h"
#include "scenario_file.h"
#include "text_file.h"

#include <QStringList>

#include <array>
#include <bit>
#include <limits>

namespace kolabrix::check {

namespace lm = kolabrix::level_maker;

namespace {

// In this file a rule id goes with one severity, which is why related faults have ids of their
// own: level-boolean is an error for a word like "yes", level-boolean-case a note for "True".
// FindingCap is also asked by rule id, so two faults under one id would share its count.
const QString ruleLevelFieldCount = QStringLiteral("level-field-count");
const QString ruleLevelNumber = QStringLiteral("level-number");
const QString ruleLevelBoolean = QStringLiteral("level-boolean");
const QString ruleLevelBooleanCase = QStringLiteral("level-boolean-case");
const QString ruleDropSize = QStringLiteral("level-drop-size");
const QString ruleDropSizes = QStringLiteral("level-drop-sizes");
const QString ruleDropX = QStringLiteral("level-drop-x");
const QString ruleDirection = QStringLiteral("level-direction");
const QString ruleWeapon = QStringLiteral("level-weapon");
const QString ruleBackground = QStringLiteral("level-background");
const QString ruleSound = QStringLiteral("level-sound");
const QString ruleLevelBallType = QStringLiteral("level-ball-type");
const QString ruleBallFieldCount = QStringLiteral("ball-field-count");
const QString ruleBallNumber = QStringLiteral("ball-number");
const QString ruleBallSize = QStringLiteral("ball-size");
const QString ruleBallDirection = QStringLiteral("ball-direction");
const QString ruleBallType = QStringLiteral("ball-type");
const QString ruleBallBeforeLevel = QStringLiteral("ball-before-level");
const QString ruleTag = QStringLiteral("scenario-tag");
const QString ruleEmptyLine = QStringLiteral("scenario-empty-line");
const QString ruleHeader = QStringLiteral("scenario-header");
const QString ruleShort = QStringLiteral("scenario-short");
const QString ruleHeaderMissing = QStringLiteral("scenario-header-missing");
const QString ruleTypeFileLine = QStringLiteral("scenario-type-file");
const QString ruleStartingLives = QStringLiteral("scenario-starting-lives");
const QString ruleBonusLives = QStringLiteral("scenario-bonus-lives");
const QString ruleBonusOrder = QStringLiteral("scenario-bonus-order");

using level_maker::randomChoice;

// Ball sizes run from 1 (small) to 4 (biggest).
constexpr qint64 smallestBall = 1;
constexpr qint64 biggestBall = 4;

// Level fields the rules look at, by their place in the line.
constexpr int nameField = 2;
// These places count from 0 after the tag, so in "L a,b,c" field 0 is "a". They have to agree with
// the order of lm::levelFields(), from which the kinds and the names in messages come.
constexpr int directionField = 4;
constexpr int minSizeField = 5;
constexpr int maxSizeField = 6;
constexpr int minXField = 7;
constexpr int maxXField = 8;
constexpr int weaponField = 18;
constexpr int backgroundField = 20;
constexpr int startSoundField = 21;
constexpr int endSoundField = 22;
constexpr int typeNoField = 24;

// Needed so that the y fields can be skipped along with the other ball drop fields; apart from
// that they are only checked for being numbers of their kind.
constexpr int minYField = 9;
constexpr int maxYField = 10;

// The fields only ball drop reads: its direction, x and y ranges and ball type.
constexpr bool isDropOnlyField(int field)
{
    // The two size fields are left out on purpose: they decide whether ball drop is on, so they
    // are read and checked in both cases.
    return field == directionField || field == minXField || field == maxXField
           || field == minYField || field == maxYField || field == typeNoField;
}

// Ball fields: x, y, size, initial velocity, horizontal direction, type.
constexpr int ballSizeField = 2;
constexpr int ballDirectionField = 4;
constexpr int ballTypeField = 5;

// Text is not checked, Int and Long are scanned while the line is cut, and Number is a decimal
// tested from its text. levelKinds never yields Number; here only the ball velocity has it.
enum class Kind { Text, Int, Long, Boolean, Number };

// A level field's kind is the Java type its label starts with.
const std::array<Kind, lm::levelFieldCount> &levelKinds()
{
    static const std::array<Kind, lm::levelFieldCount> kinds = [] {
        std::array<Kind, lm::levelFieldCount> result{};
        for (int i = 0; i < lm::levelFieldCount; ++i) {
            // The label "int direction" gives "int" and so Kind::Int. A label that starts with
            // another word than the three below becomes Text, which means its field is not checked
            // at all, so a new number type in the labels needs a case here.
            const QString type = lm::levelFields()[i].label.section(QLatin1Char(' '), 0, 0);
            result[i] = type == QLatin1String("long")      ? Kind::Long
                        : type == QLatin1String("int")     ? Kind::Int
                        : type == QLatin1String("boolean") ? Kind::Boolean
                                                           : Kind::Text;
        }
        return result;
    }();
    return kinds;
}

// In the order x, y, size, velocity, direction, type. A changed order of the ball fields has to be
// followed here and in the three ball field constants above, or a value is read as the wrong kind.
constexpr std::array<Kind, lm::ballFieldCount> ballKinds{Kind::Int, Kind::Int,    Kind::Int,
                                                         Kind::Number, Kind::Int, Kind::Int};

// Which fields a line scan reads as whole numbers on the way.
template <size_t N>
std::array<bool, N> wholeFields(const std::array<Kind, N> &kinds)
{
    // Value-initialised to false, though the loop sets each entry anyway. Boolean, Text and Number
    // fields come out false, so Fields skips over their characters without scanning a number.
    std::array<bool, N> whole{};
    for (size_t i = 0; i < N; ++i)
        whole[i] = kinds[i] == Kind::Int || kinds[i] == Kind::Long;
    return whole;
}

const std::array<bool, lm::levelFieldCount> &levelWholeFields()
{
    // Kept for the whole run, as it is needed for each level line and levelKinds() does not change
    // once built.
    static const std::array<bool, lm::levelFieldCount> whole = wholeFields(levelKinds());
    return whole;
}

// What a level line without ball drop carries in fields 5 and 6, as the writer puts it there.
qint64 noDropSize()
{
    // Takes the marker from a line written with ball drop off, so the checker follows the writer
    // if the value there changes. If the field were absent or no Java int, 0 would stand in for
    // it.
    static const qint64 size = [] {
        const QString line = lm::levelLine(QStringList(), false);
        return javaWhole(lm::fieldAt(lm::stripTag(line), minSizeField).value_or(QStringView()),
                         JavaWhole::Int)
            .value_or(0);
    }();
    return size;
}

// The scenario file's first line and the key before the ball type file, as the level maker
// writes them: a header of empty values gives them as lines 1 and 2.
struct HeaderTexts
{
    // Both are compared with file text as they stand, so blanks and letter case count.
    QString headerLine;
    QString typeFileKey;
};

const HeaderTexts &headerTexts()
{
    // Relies on the writer putting the header line first and the ball type file second. With empty
    // values the second line is the bare key, which can then serve as a prefix.
    static const HeaderTexts texts = [] {
        const QStringList lines = fileLines(lm::ScenarioWriter(lm::ScenarioHeader(), 0).bytes());
        return HeaderTexts{lines.value(0), lines.value(1)};
    }();
    return texts;
}

// Columns count from 1. The result starts without a fix; callers set one on it afterwards where
// they have one.
Finding finding(int line, qsizetype column, qsizetype length, Severity severity,
                const QString &rule, QString message)
{
    return {QString(), line, int(column), int(length), severity, rule, std::move(message), {}};
}

// The fields of a line after its tag, split at every ",": the first N as views with their
// columns and each read as a whole number on the way, and how many there are in all. Cut one
// character at a time in one pass: fields are a few characters long, too short for a search
// call to pay off on 100,000 lines.
template <int N>
class Fields
{
public:
    // `numeric` says which of the first N fields to read as numbers on the way.
    Fields(QStringView line, qsizetype restStart, const std::array<bool, N> &numeric)
        : m_line(line)
    {
        // With nothing after the tag the count stays 0, not 1: "L" and "L " both have no fields. A
        // comma at the end does open one more: "L a," has two fields, the second empty at column
        // 5.
        const qsizetype size = line.size();
        if (restStart >= size)
            return;
        const QChar *const text = line.data();
        qsizetype start = restStart;
        for (;;) {
            qsizetype at = start;
            // The count test comes first, as m_count may already be past the end of `numeric` on a
            // line with too many fields.
            if (m_count < N && numeric[m_count]) {
                WholeNumberScan number{};
                // The first character goes in by a call of its own, the others by take(). An empty
                // field makes neither call and keeps the value-initialised scan.
                if (at < size && text[at] != u',')
                    number.takeFirst(text[at++]);
                for (; at < size && text[at] != u','; ++at)
                    number.take(text[at]);
                m_numbers[m_count] = number;
            } else {
                while (at < size && text[at] != u',')
                    ++at;
            }
            // Fields past the first N are counted but not stored, so a message can give the true
            // count while the arrays keep their fixed size.
            if (m_count < N)
                m_spans[m_count] = {start, at - start};
            ++m_count;
            // Checked after counting, so that the last field is included. Otherwise text[at] is a
            // comma and the next field starts just behind it, possibly at the very end of the
            // line.
            if (at == size)
                return;
            start = at + 1;
        }
    }

    // The accessors below do no checks: `i` must be less than both N and count(). The line checks
    // therefore compare count() with the expected number before they touch a field.
    int count() const { return m_count; }
    QStringView text(int i) const { return m_line.sliced(m_spans[i].start, m_spans[i].length); }
    // Turns the offset in the line, which counts from 0 and includes the tag, into a column that
    // counts from 1.
    qsizetype column(int i) const { return m_spans[i].start + 1; }
    qsizetype length(int i) const { return m_spans[i].length; }
    // Meaningful only for a field that `numeric` marked in the constructor.
    const WholeNumberScan &number(int i) const { return m_numbers[i]; }

private:
    struct Span
    {
        qsizetype start;
        qsizetype length;
    };

    // A view, not a copy: the text of the line must outlive this object and stay unchanged while
    // it is in use.
    QStringView m_line;
    // Left unset past the count: plain data, filled field by field.
    std::array<Span, N> m_spans;
    // Filled for the numeric fields only. readNumber takes a reference to the other entries but
    // does not look into them for Kind::Number.
    std::array<WholeNumberScan, N> m_numbers;
    int m_count = 0;
};

// How messages name a field: 'field 4 "int direction"'. Made once, as a file with many
// findings names the same fields again and again.
const QString &levelFieldName(int index)
{
    static const std::array<QString, lm::levelFieldCount> names = [] {
        std::array<QString, lm::levelFieldCount> result;
        for (int i = 0; i < lm::levelFieldCount; ++i)
            result[i] = QStringLiteral("field %1 \"%2\"").arg(i).arg(lm::levelFields()[i].label);
        return result;
    }();
    return names[index];
}

// Built on each call, unlike the level field names, and without the field's number.
QString ballFieldName(int index)
{
    return QStringLiteral("field \"%1\"").arg(lm::ballFields()[index].label);
}

// Kinds other than Long give Int; it is called for Int and Long fields only, since a Number is
// dealt with before the width matters.
JavaWhole widthOf(Kind kind)
{
    return kind == Kind::Long ? JavaWhole::Long : JavaWhole::Int;
}

// Reads a field of a number kind as the game does: whether it is such a number, and into
// `value` the value of a whole one, which the line scan has read already.
inline bool readNumber(Kind kind, QStringView text, const WholeNumberScan &scan,
                std::optional<qint64> &value)
{
    // Succeeds without setting `value`. An accepted velocity thus leaves its entry empty, which
    // does no harm because no range rule reads it.
    if (kind == Kind::Number)
        return isJavaDouble(text);
    // `scan` must belong to the same field as `text`. The width matters here: 3000000000 fits a
    // Java long but not an int, so it passes in a "long" field and fails in an "int" field.
    if (!scan.fits(widthOf(kind)))
        return false;
    value = scan.number();
    return true;
}

// Why a field of a number kind that is no such number is not read as one, and the fix where the
// number meant is plain; known before the finding is made, so that its message is built once.
struct NumberProblem
{
    // Goes behind the field's name and text in the message.
    QString why;
    std::optional<Fix> fix;
};

NumberProblem numberProblem(Kind kind, QStringView text, int line, qsizetype column)
{
    if (kind == Kind::Number)
        return {QStringLiteral("not a number"), std::nullopt};
    // The order matters: `why` is worded from the fix when there is one, so it has to be built
    // before the fix is moved into the result. Without a fix the text says what is wrong instead.
    std::optional<Fix> fix = wholeNumberFix(text, widthOf(kind), line, column);
    QString why = fix ? wholeNumberHint(text, *fix) : wholeNumberProblem(text, widthOf(kind));
    return {std::move(why), std::move(fix)};
}

// "true" and "false" as the tools write them.
bool isPlainFlag(QStringView text)
{
    // Exact and in lower case, so "True" is not plain and goes on to be reported as a matter of
    // case.
    return text == QLatin1String("true") || text == QLatin1String("false");
}

QString flagProblem(const std::optional<Fix> &fix)
{
    // Names the replacement when the caller found one, otherwise offers both words because the one
    // meant is unknown.
    return QStringLiteral("the game reads every word but true as false; write ")
           + (fix ? quoted(fix->replacement) : QStringLiteral("true or false"));
}

QString flagCaseProblem(QStringView text)
{
    // For words that differ from true or false in case alone: "TRUE" gives true as the word to
    // write. Lowering some other word would suggest nonsense.
    return QStringLiteral("the game reads it right, but the tools write ")
           + quoted(text.toString().toLower());
}

// "it has 3 lines, counted from 0 (0 to 2)"
QString countedFromZero(int count, const QString &what)
{
    // Handled apart because "0 to -1" would be no range. For one entry the text names the single
    // valid index, and from two on it gives both ends.
    if (count == 0)
        return QStringLiteral("it has no %1s").arg(what);
    if (count == 1)
        return QStringLiteral("it has 1 %1, counted from 0: use 0").arg(what);
    return QStringLiteral("it has %1, counted from 0: use 0 to %2")
        .arg(counted(count, what))
        .arg(count - 1);
}

// A finding over all fields after the tag; over the tag when there are none.
Finding fieldListFinding(QStringView line, int lineNumber, qsizetype restStart,
                         const QString &rule, const QString &message)
{
    // There is no field text to mark here, so the finding spans the line from column 1. For "L 5",
    // with fields starting at offset 2, the finding below starts at column 3 and is 1 long.
    if (restStart >= line.size())
        return finding(lineNumber, 1, line.size(), Severity::Error, rule, message);
    return finding(lineNumber, restStart + 1, line.size() - restStart, Severity::Error, rule,
                   message);
}

// Indexes count from 0: with a count of 3, values 0 to 2 are inside and 3 is outside. With a count
// of 0 each value is outside.
bool outside(qint64 value, int count)
{
    return value < 0 || value >= count;
}

// The line must have exactly levelFieldCount fields; checkLevelLine makes sure of that. Numbers
// are read first and compared afterwards, so the rules at the end depend on the loop having filled
// `values`.
void checkLevelFields(int lineNumber, const ScenarioContext &context,
                      const Fields<lm::levelFieldCount> &fields, QList<Finding> &findings)
{
    // Returns the finding just appended so that the caller can attach `fix` or `noFix`. Use the
    // reference at once: a further append may move the list's elements and leave it dangling.
    const auto flag = [&](int i, Severity severity, const QString &rule,
                          const QString &what) -> Finding & {
        findings.append(finding(lineNumber, fields.column(i), fields.text(i).size(), severity,
                                rule, levelFieldName(i) + QStringLiteral(" is ")
                                          + quoted(fields.text(i)) + QStringLiteral(": ") + what));
        return findings.last();
    };
    const std::array<Kind, lm::levelFieldCount> &kinds = levelKinds();
    // Stays empty for text and boolean fields, for numbers that cannot be read and for ball drop
    // fields skipped below. The range rules test for a value first and so pass over all of these.
    std::array<std::optional<qint64>, lm::levelFieldCount> values;
    // Sizes that both say "no ball drop" turn it off, and the game then reads none of the other
    // ball drop fields: those are not judged at all.
    std::optional<qint64> minSize;
    std::optional<qint64> maxSize;
    // Read ahead of the loop because the loop has to know whether ball drop is on before it
    // reaches field 4. The results are ignored here; an unreadable size is reported when the loop
    // comes to it.
    readNumber(kinds[minSizeField], fields.text(minSizeField), fields.number(minSizeField), minSize);
    readNumber(kinds[maxSizeField], fields.text(maxSizeField), fields.number(maxSizeField), maxSize);
    // Both sizes must carry the marker. One alone leaves ball drop on, and so does an unreadable
    // size, since an empty optional does not equal a number.
    const bool ballDrop = !(minSize == noDropSize() && maxSize == noDropSize());
    for (int i = 0; i < lm::levelFieldCount; ++i) {
        const Kind kind = kinds[i];
        const QStringView text = fields.text(i);
        if (!ballDrop && isDropOnlyField(i))
            continue;
        if (kind == Kind::Boolean) {
            if (isPlainFlag(text))
                continue;
            // Words that reach this line are not plain flags. "True" is understood by the game and
            // gets a note, while "yes" would be read as false and gets an error.
            const std::optional<Fix> fix = flagFix(text, lineNumber, fields.column(i));
            if (isTrueOrFalse(text))
                flag(i, Severity::Note, ruleLevelBooleanCase, flagCaseProblem(text)).fix = fix;
            else
                flag(i, Severity::Error, ruleLevelBoolean, flagProblem(fix)).fix = fix;
        } else if (kind != Kind::Text) {
            // A failed read leaves values[i] empty, so the field is reported here as no number and
            // not again by a range rule.
            if (!readNumber(kind, text, fields.number(i), values[i])) {
                NumberProblem problem = numberProblem(kind, text, lineNumber, fields.column(i));
                flag(i, Severity::Error, ruleLevelNumber, problem.why).fix = std::move(problem.fix);
            }
        }
    }
    // The span from the start of field `first` to the end of field `last`.
    const auto span = [&](int first, int last) {
        // Example: with "4,2" as fields 5 and 6 at columns 20 and 22, the span is 22 + 1 - 20 = 3,
        // both numbers and the comma between them.
        return fields.column(last) + fields.length(last) - fields.column(first);
    };

    if (ballDrop) {
        for (int i : {minSizeField, maxSizeField}) {
            // A size equal to the marker is let through, as ball drop can be on with just one of
            // the two set to it.
            const std::optional<qint64> &size = values[i];
            if (size && *size != noDropSize() && (*size < smallestBall || *size > biggestBall))
                flag(i, Severity::Warning, ruleDropSize,
                     QStringLiteral("ball sizes run from 1 (small) to 4 (biggest)"));
        }
        // Both must be real sizes, for the marker has no place in an order of sizes. 4 and 2 are
        // reported, 2 and 2 are not.
        if (minSize && maxSize && *minSize != noDropSize() && *maxSize != noDropSize()
            && *minSize > *maxSize)
            findings.append(finding(lineNumber, fields.column(minSizeField),
                                    span(minSizeField, maxSizeField), Severity::Warning,
                                    ruleDropSizes,
                                    levelFieldName(minSizeField)
                                        + QStringLiteral(" (%1) is greater than ").arg(*minSize)
                                        + levelFieldName(maxSizeField)
                                        + QStringLiteral(" (%1)").arg(*maxSize)));
        // Equal ends are accepted. The values come from the loop, so a bound that was no number
        // leaves the pair unjudged.
        const std::optional<qint64> &minX = values[minXField];
        const std::optional<qint64> &maxX = values[maxXField];
        if (minX && maxX && *minX > *maxX)
            findings.append(finding(lineNumber, fields.column(minXField),
                                    span(minXField, maxXField), Severity::Warning, ruleDropX,
                                    levelFieldName(minXField)
                                        + QStringLiteral(" (%1) is greater than ").arg(*minX)
                                        + levelFieldName(maxXField)
                                        + QStringLiteral(" (%1)").arg(*maxX)));
        // Judged only when the number of blocks is known. With 3 blocks, types 0 to 2 pass and 3
        // is reported; with an empty ball type file each type is.
        const std::optional<qint64> &type = values[typeNoField];
        if (type && context.ballTypeCount && outside(*type, *context.ballTypeCount))
            flag(typeNoField, pastTheEnd, ruleLevelBallType,
                 QStringLiteral("not a block of the ball type file: ")
                     + countedFromZero(*context.ballTypeCount, QStringLiteral("block")))
                .noFix = countRange(*context.ballTypeCount, QStringLiteral("the file"),
                                    QStringLiteral("type"));
    }

    // The random choice is valid here but not in a ball line, whose direction rule does not accept
    // it.
    const std::optional<qint64> &direction = values[directionField];
    if (ballDrop && direction && *direction != 1 && *direction != 0 && *direction != -1
        && *direction != randomChoice)
        flag(directionField, Severity::Warning, ruleDirection,
             QStringLiteral("not 1 (right), 0 (none), -1 (left) or 556556 (random)"));
    // Independent of ball drop, like the background and sound checks below.
    const std::optional<qint64> &weapon = values[weaponField];
    if (weapon && (*weapon < 0 || *weapon > 2))
        flag(weaponField, Severity::Warning, ruleWeapon,
             QStringLiteral("not 0 (normal harpoon), 1 (solid harpoon) or 2 (gun)"));
    // Passes the random choice first, as that number would nearly always lie outside a list. An
    // unknown count silences the rule, whereas a count of 0 is known and leaves only the random
    // choice valid. `list` serves the wording alone.
    const auto checkListIndex = [&](int i, const std::optional<int> &count, const QString &rule,
                                    const QString &list) {
        const std::optional<qint64> &index = values[i];
        if (index && *index != randomChoice && count && outside(*index, *count))
            flag(i, pastTheEnd, rule,
                 QStringLiteral("not 556556 (random) nor a line of the ") + list
                     + QStringLiteral(": ") + countedFromZero(*count, QStringLiteral("line")))
                .noFix = countRange(*count, QStringLiteral("the ") + list, QStringLiteral("line"));
    };
    checkListIndex(backgroundField, context.backgroundCount, ruleBackground,
                   QStringLiteral("background list"));
    for (int i : {startSoundField, endSoundField})
        checkListIndex(i, context.soundCount, ruleSound, QStringLiteral("sound list"));
}

void checkLevelLine(QStringView line, int lineNumber, qsizetype restStart,
                    const ScenarioContext &context, QList<Finding> &findings)
{
    // Cuts the line and scans its whole numbers in the same pass; the object refers to `line` and
    // is used up before this function returns.
    const Fields<lm::levelFieldCount> fields(line, restStart, levelWholeFields());
    // Stops at a wrong count, since one comma too many or too few shifts the fields behind it and
    // would set off findings about values that stand in the wrong place. The accessors of Fields
    // also need the full count.
    if (fields.count() != lm::levelFieldCount) {
        QString message = QStringLiteral("level line has ")
                          + counted(fields.count(), QStringLiteral("field"))
                          + QStringLiteral(", not ") + QString::number(lm::levelFieldCount);
        // A name like "Boss, part 2" adds exactly one field, hence the hint. Too few fields cannot
        // come from a stray comma, so they get the plain message.
        if (fields.count() > lm::levelFieldCount)
            message += QStringLiteral(": a comma inside a field splits it (most often in the "
                                      "name, ")
                       + levelFieldName(nameField) + u')';
        findings.append(fieldListFinding(line, lineNumber, restStart, ruleLevelFieldCount,
                                         message));
        return;
    }
    checkLevelFields(lineNumber, context, fields, findings);
}

void checkBallLine(QStringView line, int lineNumber, qsizetype restStart,
                   const ScenarioContext &context, bool levelLineAbove, QList<Finding> &findings)
{
    // Marks the tag: "B 1,2" has its fields at offset 2, which gives length 1. A bare "B" would
    // give 0 and is raised to 1. The check goes on, as the fields can be judged without a level
    // above.
    if (!levelLineAbove)
        findings.append(finding(lineNumber, 1, std::max<qsizetype>(restStart - 1, 1),
                                Severity::Warning,
                                ruleBallBeforeLevel,
                                QStringLiteral("ball line before any level line: move it "
                                               "below the level line it belongs to")));
    static const std::array<bool, lm::ballFieldCount> whole = wholeFields(ballKinds);
    // Must come before the count test, which it serves; from there on the steps are those of a
    // level line, with no ball drop to consider.
    const Fields<lm::ballFieldCount> fields(line, restStart, whole);
    if (fields.count() != lm::ballFieldCount) {
        findings.append(fieldListFinding(line, lineNumber, restStart, ruleBallFieldCount,
                                         QStringLiteral("ball line has ")
                                             + counted(fields.count(), QStringLiteral("field"))
                                             + QStringLiteral(", not ")
                                             + QString::number(lm::ballFieldCount)
                                             + QStringLiteral(" (x, y, size, velocity, "
                                                              "direction, type)")));
        return;
    }
    // As in checkLevelFields, the reference returned is good only until the next append.
    const auto flag = [&](int i, Severity severity, const QString &rule,
                          const QString &what) -> Finding & {
        findings.append(finding(lineNumber, fields.column(i), fields.text(i).size(), severity,
                                rule, ballFieldName(i) + QStringLiteral(" is ")
                                          + quoted(fields.text(i)) + QStringLiteral(": ") + what));
        return findings.last();
    };
    // Empty entries mean unreadable, apart from the velocity, whose entry is not filled even when
    // it is a good number.
    std::array<std::optional<qint64>, lm::ballFieldCount> values;
    for (int i = 0; i < lm::ballFieldCount; ++i) {
        if (!readNumber(ballKinds[i], fields.text(i), fields.number(i), values[i])) {
            NumberProblem problem =
                numberProblem(ballKinds[i], fields.text(i), lineNumber, fields.column(i));
            flag(i, Severity::Error, ruleBallNumber, problem.why).fix = std::move(problem.fix);
        }
    }
    const std::optional<qint64> &size = values[ballSizeField];
    if (size && (*size < smallestBall || *size > biggestBall))
        flag(ballSizeField, Severity::Warning, ruleBallSize,
             QStringLiteral("ball sizes run from 1 (small) to 4 (biggest)"));
    const std::optional<qint64> &direction = values[ballDirectionField];
    // Here 556556 is reported: a random direction is accepted for ball drop only.
    if (direction && *direction != 1 && *direction != 0 && *direction != -1)
        flag(ballDirectionField, Severity::Warning, ruleBallDirection,
             QStringLiteral("not 1 (right), 0 (none) or -1 (left)"));
    const std::optional<qint64> &type = values[ballTypeField];
    if (type && context.ballTypeCount && outside(*type, *context.ballTypeCount))
        flag(ballTypeField, pastTheEnd, ruleBallType,
             QStringLiteral("not a block of the ball type file: ")
                 + countedFromZero(*context.ballTypeCount, QStringLiteral("block")))
            .noFix = countRange(*context.ballTypeCount, QStringLiteral("the file"),
                                QStringLiteral("type"));
}

// Checks a line by its tag and tells whether it is a level line.
bool checkLine(QStringView line, int lineNumber, const ScenarioContext &context,
               bool levelLineAbove, QList<Finding> &findings)
{
    // Has to come first, for an empty line has no tag and would otherwise be reported as one with
    // a wrong tag. It does not count as a level line.
    if (line.isEmpty()) {
        findings.append(finding(lineNumber, 1, 0, Severity::Note, ruleEmptyLine,
                                QStringLiteral("empty line")));
        return false;
    }
    // The tag runs to the first blank, or over the whole line when there is none. In "L 5" the tag
    // ends at 1 and the fields start at 2; for a bare "L" the start is held to 1, the line's size,
    // which Fields takes as no fields.
    qsizetype blank = 0;
    while (blank < line.size() && line[blank] != u' ')
        ++blank;
    const QStringView tag = line.first(blank);
    const qsizetype restStart = std::min(blank + 1, line.size());
    if (tag.size() == 1 && tag.front() == u'L') {
        checkLevelLine(line, lineNumber, restStart, context, findings);
        // True even if the fields were faulty, so that one bad level line does not make the balls
        // below it look as if they had no level.
        return true;
    }
    // The tag must be this one capital letter: "b" or "BL" is reported as a wrong tag. A line that
    // starts with a blank has an empty tag and gets a finding of length 0.
    if (tag.size() == 1 && tag.front() == u'B')
        checkBallLine(line, lineNumber, restStart, context, levelLineAbove, findings);
    else
        findings.append(finding(lineNumber, 1, tag.size(), Severity::Warning, ruleTag,
                                QStringLiteral("line starts with ") + quoted(tag)
                                    + QStringLiteral(": neither a level line (\"L \") nor a ball "
                                                     "line (\"B \"); start it with one of "
                                                     "them")));
    return false;
}

// Runs the line rules over the lines a cursor gives, numbering them from `firstLine`. Each line
// is turned into text in one buffer used again and again: a copy of the whole file as text
// would cost more in fresh memory than the rules cost.
void checkLines(FileLineCursor &cursor, int firstLine, const ScenarioContext &context,
                bool levelLineAbove, QList<Finding> &findings)
{
    int lineNumber = firstLine;
    QString text;
    FindingCap cap;
    while (const std::optional<QByteArrayView> line = cursor.next()) {
        // One byte becomes one character, so columns are byte places in the line. The buffer is
        // overwritten for the next line, which means that a view into it must not be kept past
        // this turn.
        text = QLatin1String(line->data(), line->size());
        // Marks where this line's findings begin, so that trim() is told which ones are new.
        const qsizetype before = findings.size();
        // Only ever switched on: after the first level line, ball lines belong to some level until
        // the end.
        if (checkLine(text, lineNumber, context, levelLineAbove, findings))
            levelLineAbove = true;
        cap.trim(findings, before);
        ++lineNumber;
    }
    // Comes after the last line, when the counts for the whole text are complete.
    cap.summarise(findings);
}

// A level or ball line: its tag, a blank and at least as many fields as a ball line has. A header
// value is hardly ever so.
bool looksLikeLevelsLine(QStringView line)
{
    // The size test guards the two characters read after it. A title "L for Life" passes this step
    // but fails the comma count below.
    if (line.size() < 2 || line[1] != u' ' || (line[0] != u'L' && line[0] != u'B'))
        return false;
    // Six fields have five commas, so "B 1,2,3,4,5,6" just qualifies. Level lines with fields lost
    // still pass as long as five commas are left.
    return line.count(u',') >= lm::ballFieldCount - 1;
}

bool looksLikeBonusLives(QStringView text)
{
    // An empty line counts as a bonus lives line, since a game may have none. "100,abc" does not;
    // a falling order is no matter here and is left to checkBonusLives.
    for (QStringView item : QStringView(text).split(u','))
        if (!javaWhole(item, JavaWhole::Long))
            return text.isEmpty();
    return true;
}

// How well a line looks like a header value: 1 for a line of its form, -1 for a line that is
// not of its form (the values with a form) or has the form of another value (the free texts).
int headerFit(HeaderValue value, QStringView line)
{
    const bool headerLike = line.startsWith(u'<');
    const bool typeFileLike = line.startsWith(headerTexts().typeFileKey);
    // Only -1, 0 and 1 are given out. 0 is for free text that could be an author or a title, which
    // says nothing for or against a place.
    const auto fit = [](bool of) { return of ? 1 : -1; };
    switch (value) {
    case HeaderValue::HeaderLine:
        return fit(headerLike);
    case HeaderValue::TypeFile:
        return fit(typeFileLike);
    case HeaderValue::Author:
    case HeaderValue::Title:
        // A line that is a number more likely holds the lives, so placing it as author or title
        // costs a point.
        return headerLike || typeFileLike || looksWhole(line) ? -1 : 0;
    case HeaderValue::StartingLives:
        return fit(javaWhole(line, JavaWhole::Int).has_value());
    case HeaderValue::BonusLives:
        return fit(looksLikeBonusLives(line));
    }
    return 0;
}

QString headerValueName(HeaderValue value)
{
    // Indexed by the enumerator's value, so the order must be that of HeaderValue.
    static const std::array<QString, headerValueCount> names{
        QStringLiteral("header line"),    QStringLiteral("ball type file"),
        QStringLiteral("author"),         QStringLiteral("title"),
        QStringLiteral("starting lives"), QStringLiteral("bonus lives")};
    return names[size_t(value)];
}

// The file's first lines, as many as a whole header has.
QStringList headerLines(QByteArrayView bytes)
{
    FileLineCursor cursor(bytes);
    QStringList header;
    // Gives fewer lines for a file that ends early, so callers must test the size before they
    // index.
    while (header.size() < firstLevelsLine - 1) {
        const std::optional<QByteArrayView> read = cursor.next();
        if (!read)
            break;
        header.append(fromFileBytes(*read));
    }
    return header;
}

// At the level or ball line that stands where the header should go on.
Finding missingHeaderFinding(const HeaderLayout &layout)
{
    // `missing` holds the values without a line in the chosen layout, `maybe` adds those that an
    // equally good layout would leave out. Both follow the order of the header.
    QStringList missing;
    QStringList maybe;
    QStringList all;
    for (int value = 0; value < headerValueCount; ++value) {
        const QString name = headerValueName(HeaderValue(value));
        all.append(name);
        if (layout.lineOf[value] == 0 || layout.maybeMissing[value])
            maybe.append(name);
        if (layout.lineOf[value] == 0)
            missing.append(name);
    }
    const int count = int(missing.size());
    // With one line gone and author and title equally likely, the message says "author or title"
    // instead of picking one. When several are gone such a list would not tell how many to add, so
    // the chosen ones are named.
    const QString which = count == 1 && maybe.size() > 1
                              ? maybe.join(QStringLiteral(" or "))
                              : missing.join(QStringLiteral(", "));
    return finding(layout.levelsStart, 1, 1, Severity::Error, ruleHeaderMissing,
                   (count == 1 ? QStringLiteral("a header line is missing")
                               : QStringLiteral("%1 header lines are missing").arg(count))
                       + QStringLiteral(": the levels start at line %1, but the header takes "
                                        "lines 1 to %2 (%3); add the missing %4 (%5) above "
                                        "this line")
                             .arg(layout.levelsStart)
                             .arg(headerValueCount)
                             .arg(all.join(QStringLiteral(", ")),
                                  count == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                                  which));
}

} // namespace

// For one line by itself: the caller has to say whether a level line stands above, and no cap is
// applied to the findings.
QList<Finding> checkScenarioLine(QStringView line, int lineNumber, const ScenarioContext &context,
                                 bool levelLineAbove)
{
    QList<Finding> findings;
    checkLine(line, lineNumber, context, levelLineAbove, findings);
    return findings;
}

// The comparison is exact, so a blank at the end is enough for a warning.
QList<Finding> checkScenarioHeaderLine(QStringView line, int lineNumber)
{
    if (line == headerTexts().headerLine)
        return {};
    return {finding(lineNumber, 1, line.size(), Severity::Warning, ruleHeader,
                    QStringLiteral("first line is ") + quoted(line) + QStringLiteral(", not ")
                        + quoted(headerTexts().headerLine))};
}

// Gives what follows the key, an empty string if nothing does. An empty optional means that the
// line does not start with the key, so the two must be told apart.
std::optional<QString> typeFileOf(QStringView line)
{
    if (!line.startsWith(headerTexts().typeFileKey))
        return std::nullopt;
    return line.sliced(headerTexts().typeFileKey.size()).toString();
}

bool isGamesOwnTypeFile(QStringView name)
{
    return name == QLatin1String("default");
}

// Tests for the key only; a line with the key and no name after it passes.
QList<Finding> checkTypeFileLine(QStringView line, int lineNumber)
{
    if (typeFileOf(line))
        return {};
    return {finding(lineNumber, 1, line.size(), Severity::Error, ruleTypeFileLine,
                    QStringLiteral("second line is ") + quoted(line)
                        + QStringLiteral(": it does not start with ")
                        + quoted(headerTexts().typeFileKey)
                        + QStringLiteral(", which names the ball type file"))};
}

// Accepts what fits a Java int and judges no range. The value fills its line, hence column 1 for
// both the finding and the replacement.
QList<Finding> checkStartingLives(QStringView text, int lineNumber)
{
    if (javaWhole(text, JavaWhole::Int))
        return {};
    Finding found = finding(lineNumber, 1, text.size(), Severity::Error, ruleStartingLives,
                            QStringLiteral("starting lives ") + quoted(text) + QStringLiteral(": "));
    // The message is completed only now because its end depends on whether a replacement was
    // found.
    found.fix = wholeNumberFix(text, JavaWhole::Int, lineNumber, 1);
    found.message += found.fix ? wholeNumberHint(text, *found.fix)
                               : wholeNumberProblem(text, JavaWhole::Int);
    return {found};
}

// Walks the scores between commas. In "1000,500,x" the 500 at column 6 does not rise and gets a
// warning, and the x at column 10 is no number and gets an error. An empty line means no bonus
// lives and is fine.
QList<Finding> checkBonusLives(QStringView text, int lineNumber)
{
    QList<Finding> findings;
    if (text.isEmpty())
        return findings;
    // One line of scores can hold thousands of faulty ones: kept within the budget of a file,
    // and those past it are only counted, never built.
    FindingCap cap;
    // The last score that could be read. A faulty one leaves it as it is, so in "100,x,50" the 50
    // is compared with 100.
    std::optional<qint64> previous;
    qsizetype start = 0;
    for (;;) {
        const qsizetype before = findings.size();
        const qsizetype comma = text.indexOf(QLatin1Char(','), start);
        // Without a further comma the item runs to the end of the text. A comma at the end leaves
        // one more, empty item, which is judged like the others.
        const QStringView item = text.sliced(start, (comma < 0 ? text.size() : comma) - start);
        const std::optional<qint64> score = javaWhole(item, JavaWhole::Long);
        if (!score) {
            // Asked before the replacement and the texts are made, since building them is the
            // costly part.
            if (cap.admits(ruleBonusLives)) {
                std::optional<Fix> fix = wholeNumberFix(item, JavaWhole::Long, lineNumber, start + 1);
                const QString why =
                    fix ? wholeNumberHint(item, *fix)
                        : QString(wholeNumberProblem(item, JavaWhole::Long)
                                  + QStringLiteral("; the scores are whole numbers separated by "
                                                   "commas"));
                Finding found = finding(lineNumber, start + 1, item.size(), Severity::Error,
                                        ruleBonusLives,
                                        QStringLiteral("bonus life score ") + quoted(item)
                                            + QStringLiteral(": ") + why);
                found.fix = std::move(fix);
                findings.append(std::move(found));
            }
        } else {
            // The cap is asked last, so that only scores that do not rise are counted against it.
            // Equal scores are reported too.
            if (previous && *score <= *previous && cap.admits(ruleBonusOrder))
                findings.append(finding(lineNumber, start + 1, item.size(), Severity::Warning,
                                        ruleBonusOrder,
                                        QStringLiteral("bonus life score ") + QString::number(*score)
                                            + QStringLiteral(" does not rise above the one "
                                                             "before it (")
                                            + QString::number(*previous) + u')'));
            // Set even after a fall, so "1000,500,600" gives one warning, for the 500, and not a
            // second for the 600.
            previous = score;
        }
        cap.trim(findings, before);
        if (comma < 0)
            break;
        start = comma + 1;
    }
    cap.summarise(findings);
    return findings;
}

// Finds the line of each header value. If a levels line turns up too early, it tries which values
// could be absent and scores each choice with headerFit. lineOf counts from 1, and 0 stands for a
// value without a line.
HeaderLayout headerLayout(const QStringList &lines)
{
    HeaderLayout layout;
    int present = 0;
    // The bounds are tested before lines[present] is read. The search ends at the first line that
    // looks like a level or ball.
    while (present < headerValueCount && present < lines.size()
           && !looksLikeLevelsLine(lines[present]))
        ++present;
    if (present == headerValueCount || present == lines.size()) {
        // Whole, or a file that ends early: each line is the value of its place.
        for (int i = 0; i < present; ++i)
            layout.lineOf[i] = i + 1;
        return layout;
    }
    // Set only on this path; otherwise levelsStart keeps the value the layout was created with.
    layout.levelsStart = present + 1;
    // Tries each choice of missing values (at most 20) and keeps the one whose lines look most
    // like their values, the first of equals; the values the equals leave out may be missing.
    int best = std::numeric_limits<int>::min();
    std::array<bool, headerValueCount> alternatives{};
    // Bit i of `missing` stands for value i. Only masks with as many bits as there are lines short
    // are tried: with 4 of 6 lines present that is two bits and 15 choices.
    for (unsigned missing = 0; missing < (1u << headerValueCount); ++missing) {
        if (std::popcount(missing) != headerValueCount - present)
            continue;
        std::array<int, headerValueCount> lineOf{};
        int score = 0;
        int line = 0;
        for (int value = 0; value < headerValueCount; ++value) {
            if (missing & (1u << value))
                continue;
            // The values kept take the lines in order. Their number equals `present`, so `line`
            // does not run past the header lines found.
            lineOf[value] = line + 1;
            score += headerFit(HeaderValue(value), lines[line]);
            ++line;
        }
        // Strictly greater, so the first of equal choices stays. The alternatives gathered for a
        // weaker one no longer count and are cleared.
        if (score > best) {
            best = score;
            layout.lineOf = lineOf;
            alternatives = {};
        }
        // Also runs right after a new best, which puts the values that the best choice itself
        // leaves out among the alternatives. Say a text, "3" and "100" follow a good header line
        // and type file line: leaving out author or title scores 4 either way, so both are noted.
        if (score == best) {
            for (int value = 0; value < headerValueCount; ++value)
                alternatives[value] = alternatives[value] || lineOf[value] == 0;
        }
    }
    // Keeps the values that have a line in the chosen layout but none in an equal one; those
    // without a line are already told by the 0 in lineOf.
    for (int value = 0; value < headerValueCount; ++value)
        layout.maybeMissing[value] = alternatives[value] && layout.lineOf[value] != 0;
    return layout;
}

QList<Finding> checkScenarioText(QByteArrayView bytes, const ScenarioContext &context)
{
    QList<Finding> findings;
    const QStringList header = headerLines(bytes);
    const HeaderLayout layout = headerLayout(header);
    // From here on the name means this count and hides the function, which has to be called
    // before.
    const int headerLines = int(header.size());
    if (layout.levelsStart < firstLevelsLine) {
        findings.append(missingHeaderFinding(layout));
    } else if (headerLines < firstLevelsLine - 1) {
        findings.append(finding(std::max(headerLines, 1), 1, 0, Severity::Error, ruleShort,
                                QStringLiteral("the scenario has %1; its header alone has "
                                               "%2 (header line, ball type file, author, title, "
                                               "starting lives, bonus lives)")
                                    .arg(counted(headerLines, QStringLiteral("line")))
                                    .arg(firstLevelsLine - 1)));
    }
    // Runs a rule only on a value that the layout gives a line, so a shifted header is not judged
    // against the wrong places. Author and title have no rule of their own.
    const auto check = [&](HeaderValue value, auto rule) {
        if (const int line = layout.line(value))
            findings += rule(header[line - 1], line);
    };
    check(HeaderValue::HeaderLine, checkScenarioHeaderLine);
    check(HeaderValue::TypeFile, checkTypeFileLine);
    check(HeaderValue::StartingLives, checkStartingLives);
    check(HeaderValue::BonusLives, checkBonusLives);

    // The levels text from its first line on; an empty one is written as one empty line.
    FileLineCursor levelCursor(bytes);
    // Passes over the header by lines, so that the rest begins at the first levels line even when
    // the header is short of some.
    for (int line = 1; line < layout.levelsStart; ++line)
        levelCursor.next();
    const QByteArrayView levels = levelCursor.rest();
    // A cursor of its own, since looking ahead uses up lines. A levels part of exactly one empty
    // line is how no levels are written and gets no note; two empty lines do get theirs.
    FileLineCursor emptyTest(levels);
    const std::optional<QByteArrayView> first = emptyTest.next();
    if (first && first->isEmpty() && !emptyTest.next())
        return findings;
    FileLineCursor lines(levels);
    // Numbering starts at levelsStart, so findings carry line numbers of the whole file. No level
    // line has been seen yet, hence false.
    checkLines(lines, layout.levelsStart, context, false, findings);
    return findings;
}

std::optional<ScenarioTypeFile> scenarioTypeFile(QByteArrayView bytes)
{
    const QStringList header = headerLines(bytes);
    const int line = headerLayout(header).line(HeaderValue::TypeFile);
    if (line == 0)
        return std::nullopt;
    // Having a line does not mean that it has the key: in a whole header the second line is taken
    // by its place alone.
    const std::optional<QString> name = typeFileOf(header[line - 1]);
    if (!name)
        return std::nullopt;
    // The name ends the line, so the difference in size is the length of the key; with a key of 10
    // characters the name starts at column 11.
    return ScenarioTypeFile{*name, line, int(header[line - 1].size() - name->size()) + 1};
}

QList<Finding> checkBallListText(QByteArrayView bytes, const ScenarioContext &context)
{
    QList<Finding> findings;
    FileLineCursor lines(bytes);
    // Passes true for a level line above, as ball lines stand by themselves in such a text and
    // would otherwise be reported as coming before a level. Lines count from 1, and empty ones get
    // their note.
    checkLines(lines, 1, context, true, findings);
    return findings;
}

} // namespace kolabrix::check
