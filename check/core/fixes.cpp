/*
 * Works out small corrections for flags, numbers and file names, and applies them to a line or to
 * a whole file. The functions that offer a fix return nothing when no plain reading of the text is
 * found, and build the fix with replacement(), which turns the text's place into a column range.
 * Columns count from 1, and endColumn is one past the last character replaced. quickFixOf, for a
 * window, and applyFixes, for a file, both change text through applyFix, so they give the same
 * result.
 */
#include "fixes.h"

#include "list_rules.h"
#include "text_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kolabrix::check {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Whether `a` becomes `b` by one letter taken out, put in, changed, or two neighbours swapped.
bool oneEditApart(QStringView a, QStringView b)
{
    // Makes `a` the shorter one, so that a letter put in and a letter taken out are one case
    // below.
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    qsizetype start = 0;
    while (start < a.size() && a[start] == b[start])
        ++start;
    if (a.size() == b.size()) {
        if (start == a.size())
            return true;
        // One letter changed: all after the first difference must agree, as in "trui" and "true".
        if (a.sliced(start + 1) == b.sliced(start + 1))
            return true;
        // Two neighbours swapped: "ture" and "true" first differ at index 1, the letters at 1 and
        // 2 match crosswise, and the rest, "e", agrees.
        return start + 1 < a.size() && a[start] == b[start + 1] && a[start + 1] == b[start]
               && a.sliced(start + 2) == b.sliced(start + 2);
    }
    // `b` has one letter more, which is skipped: for "fase" and "false" start is 2, and both rests
    // are "se".
    return a.sliced(start) == b.sliced(start + 1);
}

bool isAnagram(QString a, QString b)
{
    // Sorted letters are equal for any order of them, so "etru" matches "true" although no single
    // edit leads there.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

Fix replacement(QStringView text, int line, qsizetype column, const QString &by)
{
    // "True" at column 7 covers columns 7 to 10, so endColumn is 11.
    return {line, int(column), int(column + text.size()), by,
            QStringLiteral("replace ") + quoted(text) + QStringLiteral(" with ") + quoted(by)};
}

std::optional<Fix> flagFix(QStringView text, int line, qsizetype column)
{
    const QString word = withoutBlanks(text).toString().toLower();
    for (const QString &meant : {QStringLiteral("true"), QStringLiteral("false")}) {
        // The two words differ in too many letters to be taken for each other.
        if (word == meant || isAnagram(word, meant) || oneEditApart(word, meant)) {
            // Compared as written, not as `word`: "true" needs no fix, while "True" and " true"
            // do.
            if (text == meant)
                return std::nullopt;
            return replacement(text, line, column, meant);
        }
    }
    return std::nullopt;
}

std::optional<Fix> wholeNumberFix(QStringView text, JavaWhole width, int line, qsizetype column)
{
    QStringView number = withoutBlanks(text);
    const qsizetype point = number.indexOf(u'.');
    if (point >= 0) {
        const QStringView fraction = number.sliced(point + 1);
        // Only zeros may be dropped: "42.0" goes on as "42", but "42.5" and "42." get no fix.
        if (fraction.isEmpty() || fraction.count(u'0') != fraction.size())
            return std::nullopt;
        number = number.first(point);
    }
    // Without the first test a correct "42" would be offered itself as a replacement.
    if (number == text || !javaWhole(number, width))
        return std::nullopt;
    return replacement(text, line, column, number.toString());
}

std::optional<Fix> decimalCommaFix(QStringView text, int line, qsizetype column)
{
    if (text.count(u',') != 1)
        return std::nullopt;
    QString withPoint = text.toString();
    withPoint.replace(u',', u'.');
    if (!isJavaDouble(withPoint) || isJavaDouble(text))
        return std::nullopt;
    return replacement(text, line, column, withPoint);
}

std::optional<QString> nameOnDisk(const QString &gameFolder, QStringView name)
{
    if (name.isEmpty() || QFileInfo(resolveName(gameFolder, name.toString())).exists())
        return std::nullopt;
    // Each part of the name, looked up as it stands and else in other letters' case, which
    // must find exactly one entry.
    QString found;
    // An absolute name is walked from the root; its empty first part adds just the leading slash.
    QString folder = QDir::isAbsolutePath(name.toString()) ? QStringLiteral("/") : gameFolder;
    qsizetype start = 0;
    while (start <= name.size()) {
        qsizetype end = name.indexOf(u'/', start);
        if (end < 0)
            end = name.size();
        const QString part = name.sliced(start, end - start).toString();
        QString onDisk = part;
        if (!part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
            && !QFileInfo::exists(QDir(folder).filePath(part))) {
            QStringList sameLetters;
            for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                               | QDir::System
                                                               | QDir::NoDotAndDotDot)) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0)
                    sameLetters.append(entry);
            }
            // No entry leaves nothing to offer, and two, such as Sky.gif and SKY.gif, leave no way
            // to choose.
            if (sameLetters.size() != 1)
                return std::nullopt;
            onDisk = sameLetters.first();
        }
        found += onDisk;
        folder = QDir(folder).filePath(onDisk);
        if (end == name.size())
            break;
        found += u'/';
        start = end + 1;
    }
    // The loop tests the parts, this the whole: the name must have changed and must lead to a
    // file, not a folder.
    if (found == name || !QFileInfo(resolveName(gameFolder, found)).isFile())
        return std::nullopt;
    return found;
}

std::optional<Fix> letterCaseFix(const QString &gameFolder, QStringView name, int line,
                                 qsizetype column)
{
    const std::optional<QString> onDisk = nameOnDisk(gameFolder, name);
    if (!onDisk)
        return std::nullopt;
    return replacement(name, line, column, *onDisk);
}

QString wholeNumberHint(QStringView text, const Fix &fix)
{
    return (text.contains(u'.') ? QStringLiteral("write it without the decimal point: ")
                                : QStringLiteral("remove the blanks: "))
           + fix.replacement;
}

void offerLetterCase(Finding &finding, const QString &gameFolder, QStringView name)
{
    // `name` must start at the finding's column. Call this once per finding, since a second call
    // would add the words to the message again.
    finding.fix = letterCaseFix(gameFolder, name, finding.line, finding.column);
    if (finding.fix)
        finding.message += QStringLiteral(": the file on disk is ") + finding.fix->replacement
                           + QStringLiteral(" (letter case differs)");
}

QuickFix quickFixOf(QStringView text, const Finding &finding)
{
    if (!finding.fix || !fitsLine(*finding.fix, text.size()))
        return {};
    return {finding.fix->title, applyFix(text, *finding.fix)};
}

bool fitsLine(const Fix &fix, qsizetype lineLength)
{
    // Equal columns are allowed and insert without removing. In a line of 5 characters endColumn
    // may be at most 6.
    return fix.column >= 1 && fix.endColumn >= fix.column && fix.endColumn - 1 <= lineLength;
}

QString applyFix(QStringView line, const Fix &fix)
{
    if (!fitsLine(fix, line.size()))
        return line.toString();
    QString fixed;
    fixed.reserve(line.size() - (fix.endColumn - fix.column) + fix.replacement.size());
    fixed.append(line.first(fix.column - 1));
    fixed.append(fix.replacement);
    fixed.append(line.sliced(fix.endColumn - 1));
    return fixed;
}

FixedBytes applyFixes(QByteArrayView bytes, QList<Fix> fixes)
{
    // From the last line and column back, so that a fix never moves the columns of the next.
    std::stable_sort(fixes.begin(), fixes.end(), [](const Fix &a, const Fix &b) {
        // Stable, so of two fixes for the same text the one given first is made and the other is
        // left out as overlapping.
        return a.line != b.line ? a.line > b.line : a.column > b.column;
    });
    // Where each line starts and how long it is, found in one pass up to the last line fixed.
    const int lastLine = fixes.isEmpty() ? 0 : fixes.first().line;
    QList<std::pair<qsizetype, qsizetype>> spans;
    FileLineCursor cursor(bytes);
    while (spans.size() < lastLine) {
        const std::optional<QByteArrayView> line = cursor.next();
        if (!line)
            break;
        // Kept as offsets, because they are used on the copy in `fixed.bytes`.
        spans.append({line->data() - bytes.data(), line->size()});
    }
    FixedBytes fixed{bytes.toByteArray(), {}};
    int leftEdgeLine = 0;
    int leftEdge = 0;
    for (const Fix &fix : std::as_const(fixes)) {
        if (fix.line < 1 || fix.line > spans.size())
            continue;
        const auto [start, length] = spans[fix.line - 1];
        // After a fix made at column 5, leftEdge is 5: one further left may have endColumn 5, but
        // not 6.
        const bool overlaps = fix.line == leftEdgeLine && fix.endColumn > leftEdge;
        if (overlaps || !fitsLine(fix, length))
            continue;
        const QString line = fromFileBytes(QByteArrayView(fixed.bytes).sliced(start, length));
        const QByteArray changed = toFileBytes(applyFix(line, fix));
        fixed.bytes.replace(start, length, changed);
        // Starts of this and earlier lines still hold, as only bytes behind them moved; the length
        // has to be updated.
        spans[fix.line - 1].second = changed.size();
        leftEdgeLine = fix.line;
        leftEdge = fix.column;
        fixed.applied.prepend(fix);
    }
    return fixed;
}

} // namespace kolabrix::check
