/*
 * Turns level and ball field texts into comma-joined lines and takes such lines apart again.
 * Writing and reading share the tags, the separator and the no-drop values, so a line written
 * without ball drop is recognised when read. The functions that return views copy nothing: their
 * results point into the caller's text, which must outlive them, while readLevelLine copies its
 * fields into strings.
 */
#include "level_lines.h"

#include "level_fields.h"

namespace kolabrix::level_maker {

namespace {

const QChar fieldSeparator = QLatin1Char(',');
const QChar tagEnd = QLatin1Char(' ');
const QString levelTag = QStringLiteral("L");
const QString ballTag = QStringLiteral("B");

// A line without a blank is all tag, so a bare "L" counts as a level line though stripTag finds
// nothing after it.
QStringView tagOf(QStringView line)
{
    const qsizetype blank = line.indexOf(tagEnd);
    return blank < 0 ? line : line.first(blank);
}

// Values a line carries in place of the ball-drop texts when ball drop is off. Fields 5 and 6
// both reading as this number mark such a line when it is read back.
const QString noDropSizeText = QStringLiteral("-999");
const QString noDropTimeText = QStringLiteral("99999");
constexpr double noDropSize = -999;

std::optional<QString> placeholderFor(int index)
{
    switch (index) {
    case 3:
    case 23:
        return noDropTimeText;
    case 5:
    case 6:
        return noDropSizeText;
    default:
        return std::nullopt;
    }
}

// Blanks around the number are allowed, and comparing numbers instead of texts lets "-999.0" match
// the no-drop size too.
std::optional<double> readNumber(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString levelLine(const QStringList &fields, bool useBallDrop)
{
    QString line = levelTag + tagEnd;
    for (int i = 0; i < levelFieldCount; ++i) {
        if (i > 0)
            line += fieldSeparator;
        const std::optional<QString> placeholder = useBallDrop ? std::nullopt : placeholderFor(i);
        // value(i) gives an empty text past the end of the list, so a short list still yields all
        // 26 fields.
        line += placeholder ? *placeholder : fields.value(i);
    }
    return line;
}

QString ballLine(const QStringList &fields)
{
    // Unlike in levelLine, a short list is not padded.
    return ballTag + tagEnd + fields.mid(0, ballFieldCount).join(fieldSeparator);
}

QStringView stripTag(QStringView line)
{
    const qsizetype blank = line.indexOf(tagEnd);
    if (blank < 0)
        return QStringView();
    return line.sliced(blank + 1);
}

QList<QStringView> splitFields(QStringView text)
{
    if (text.isEmpty())
        return {};
    return text.split(fieldSeparator);
}

// For "a,,c", index 1 gives an empty field and index 3 gives nothing.
std::optional<QStringView> fieldAt(QStringView text, int index)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    for (int field = 0; field < index; ++field) {
        const qsizetype separator = text.indexOf(fieldSeparator, start);
        if (separator < 0)
            return std::nullopt;
        start = separator + 1;
    }
    const qsizetype end = text.indexOf(fieldSeparator, start);
    return text.sliced(start, (end < 0 ? text.size() : end) - start);
}

bool isLevelLine(QStringView line)
{
    return tagOf(line) == levelTag;
}

bool isBallLine(QStringView line)
{
    return tagOf(line) == ballTag;
}

LevelFill readLevelLine(QStringView line)
{
    LevelFill fill;
    const QList<QStringView> fields = splitFields(stripTag(line));
    for (qsizetype i = 0; i < fields.size() && i < levelFieldCount; ++i)
        fill.fields.append(fields.at(i).toString());
    if (fill.fields.size() < levelFieldCount)
        return fill;
    const std::optional<double> minSize = readNumber(fill.fields.at(5));
    const std::optional<double> maxSize = readNumber(fill.fields.at(6));
    // Both sizes must read as -999 to turn ball drop off; -999 and 3 leave it on.
    if (minSize && maxSize)
        fill.useBallDrop = !(*minSize == noDropSize && *maxSize == noDropSize);
    return fill;
}

} // namespace kolabrix::level_maker
