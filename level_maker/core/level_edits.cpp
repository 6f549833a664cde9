/*
 * Describes edits of the levels text as LineChange values and applies them to a list of lines. A
 * field edit runs from fieldChange through lineWithFields to fieldSpan, which finds the characters
 * to replace. The functions that build a change leave the text alone; applyLineChange carries one
 * out.
 */
#include "level_edits.h"

#include "level_fields.h"
#include "level_lines.h"

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

const QChar fieldSeparator = QLatin1Char(',');

// Where field `index` starts and ends in `line`, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> fieldSpan(QStringView line, int index)
{
    // The tag ends at the first space. In "t a,b" field 0 spans 2 to 3 and field 1 spans 4 to 5;
    // in "t a," field 1 is there but empty.
    const qsizetype tagEnd = line.indexOf(QLatin1Char(' '));
    if (tagEnd < 0)
        return std::nullopt;
    qsizetype start = tagEnd + 1;
    if (start == line.size())
        return std::nullopt; // an empty rest has no fields
    for (int field = 0; field < index; ++field) {
        const qsizetype separator = line.indexOf(fieldSeparator, start);
        if (separator < 0)
            return std::nullopt;
        start = separator + 1;
    }
    const qsizetype end = line.indexOf(fieldSeparator, start);
    return std::make_pair(start, end < 0 ? line.size() : end);
}

// Placeholders and the defaults that stand for them when ball drop is switched on.
struct Placeholder
{
    int field;
    QStringView text;
};
constexpr Placeholder placeholders[] = {
    {3, u"99999"}, {23, u"99999"}, {5, u"-999"}, {6, u"-999"}};

} // namespace

std::optional<QString> lineWithFields(QStringView line, const QList<FieldText> &fields)
{
    QList<FieldText> ordered = fields;
    // From the last field to the first, so that earlier spans stay where they were found.
    std::sort(ordered.begin(), ordered.end(),
              [](const FieldText &a, const FieldText &b) { return a.first > b.first; });
    QString result = line.toString();
    for (const FieldText &field : ordered) {
        // A new text may bring commas, which shift the fields behind it. For "t a,b" with field 0
        // as "x,y" and field 1 as "c", going backwards gives "t x,y,c"; going forwards would
        // overwrite the y.
        const auto span = fieldSpan(result, field.first);
        if (!span)
            return std::nullopt;
        result.replace(span->first, span->second - span->first, field.second);
    }
    return result;
}

std::optional<LineChange> fieldChange(int index, QStringView line, const QList<FieldText> &fields)
{
    std::optional<QString> changed = lineWithFields(line, fields);
    if (!changed)
        return std::nullopt;
    return LineChange{index, 1, {*changed}};
}

LineChange insertion(int index, const QString &line)
{
    return LineChange{index, 0, {line}};
}

LineChange removal(int index)
{
    return LineChange{index, 1, {}};
}

// With first 4, two upper and three lower lines, five lines are replaced: lower lands on 4 to 6,
// upper on 7 and 8.
LineChange swap(int first, const QStringList &upper, const QStringList &lower)
{
    return LineChange{first, int(upper.size() + lower.size()), lower + upper};
}

// Switching on turns placeholders in fields 3 and 23 into 10000, in 5 into 3 and in 6 into 4, and
// leaves other values alone. A field the line lacks reads as empty and matches no placeholder.
QList<FieldText> ballDropFields(const QList<QStringView> &fields, bool useBallDrop)
{
    QList<FieldText> written;
    for (const Placeholder &placeholder : placeholders) {
        if (!useBallDrop) {
            written.append({placeholder.field, placeholder.text.toString()});
            continue;
        }
        if (fields.value(placeholder.field) == placeholder.text)
            written.append(
                {placeholder.field, levelFields().at(placeholder.field).defaultText});
    }
    return written;
}

bool isBooleanField(int index)
{
    return std::find(std::begin(booleanFields), std::end(booleanFields), index)
           != std::end(booleanFields);
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The match is exact: "True" or a word with a space around it gives nothing.
std::optional<bool> booleanValue(QStringView text)
{
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void applyLineChange(QStringList &lines, const LineChange &change)
{
    // Clamped first, as the removal limit depends on it: with five lines, first 4 and removed 3,
    // one line goes. A first beyond the end appends.
    const int first = std::clamp(change.first, 0, int(lines.size()));
    const int removed = std::clamp(change.removed, 0, int(lines.size()) - first);
    lines.remove(first, removed);
    for (qsizetype i = 0; i < change.inserted.size(); ++i)
        lines.insert(first + i, change.inserted.at(i));
}

} // namespace kolabrix::level_maker
