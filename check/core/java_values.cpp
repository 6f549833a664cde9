/*
 * Decides by hand-written scanning whether a text is a number or flag Java would take, and
 * converts it only after that. Whole numbers go through one pass of WholeNumberScan, which the
 * value, the range and the wording of a problem all draw on. Other numbers are matched by small
 * helpers that share a position and move it forward, and the text counts only if they reach its
 * end.
 */
#include "java_values.h"

#include <QLatin1String>
#include <QLocale>
#include <QtNumeric>


namespace kolabrix::check {

namespace {

// ASCII only, unlike QChar::isDigit, which also takes the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Moves `at` past the digits there and tells whether there were any.
template <typename Test>
bool skipDigits(QStringView text, qsizetype &at, Test isDigitHere)
{
    const qsizetype start = at;
    while (at < text.size() && isDigitHere(text[at]))
        ++at;
    return at > start;
}

void skipSign(QStringView text, qsizetype &at)
{
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
}

bool isExponent(QStringView text, qsizetype &at, QChar lower)
{
    if (at >= text.size() || text[at].toLower() != lower)
        return false;
    ++at;
    skipSign(text, at);
    return skipDigits(text, at, isDigit);
}

// Takes "1.", ".5" and "1e3" but not "." alone. An "e" with no digits after it fails the whole
// number.
bool decimalNumber(QStringView text, qsizetype &at)
{
    const bool whole = skipDigits(text, at, isDigit);
    bool fraction = false;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        fraction = skipDigits(text, at, isDigit);
    }
    if (!whole && !fraction)
        return false;
    if (at < text.size() && text[at].toLower() == u'e')
        return isExponent(text, at, u'e');
    return true;
}

// The binary exponent is required: "0x1.8p1" matches, "0x10" does not.
bool hexNumber(QStringView text, qsizetype &at)
{
    if (!text.sliced(at).startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return false;
    at += 2;
    const bool whole = skipDigits(text, at, isHexDigit);
    bool fraction = false;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        fraction = skipDigits(text, at, isHexDigit);
    }
    return (whole || fraction) && isExponent(text, at, u'p');
}

WholeNumberScan scanWhole(QStringView text)
{
    WholeNumberScan scan{};
    if (!text.isEmpty())
        scan.takeFirst(text.front());
    // Once a character is no digit, the text is no whole number whatever follows.
    for (qsizetype i = 1; i < text.size() && !scan.other; ++i)
        scan.take(text[i]);
    return scan;
}

} // namespace

std::optional<qint64> javaWhole(QStringView text, JavaWhole width)
{
    return scanWhole(text).value(width);
}

// Only for a text javaWhole refused: the range is not tested again, so "42" would be called out of
// range.
QString wholeNumberProblem(QStringView text, JavaWhole width)
{
    if (looksWhole(text)) {
        return width == JavaWhole::Int ? QStringLiteral("outside the range of a Java int")
                                       : QStringLiteral("outside the range of a Java long");
    }
    return QStringLiteral("not a whole number (a sign and digits, no blanks or decimal point)");
}

bool looksWhole(QStringView text)
{
    return scanWhole(text).looksWhole();
}

bool isJavaDouble(QStringView text)
{
    // Double.parseDouble first trims every character up to the blank.
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    qsizetype at = 0;
    skipSign(text, at);
    const QStringView rest = text.sliced(at);
    if (rest == QLatin1String("NaN") || rest == QLatin1String("Infinity"))
        return true;
    qsizetype end = at;
    if (!hexNumber(text, end)) {
        // A failed hexNumber may have moved past "0x", so the decimal attempt starts again from
        // the sign's end. For "0x10" it then stops at the "x", and the text is refused.
        end = at;
        if (!decimalNumber(text, end))
            return false;
    }
    if (end < text.size() && QStringView(u"fFdD").contains(text[end]))
        ++end;
    return end == text.size();
}

std::optional<double> javaDouble(QStringView text)
{
    if (!isJavaDouble(text))
        return std::nullopt;
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    const QStringView magnitude = text.sliced(negative || text.startsWith(u'+') ? 1 : 0);
    if (magnitude == QLatin1String("NaN"))
        return qQNaN();
    if (magnitude == QLatin1String("Infinity"))
        return negative ? -qInf() : qInf();
    // QLocale does not take Java's type letter, so "1.5f" is converted as "1.5".
    if (QStringView(u"fFdD").contains(text.back()))
        text.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isTrueOrFalse(QStringView text)
{
    // Letter case is ignored as Java ignores it; in Latin-1, which the files are, only the ASCII
    // letters of these two words have another case.
    const auto is = [text](QLatin1String word) {
        if (text.size() != word.size())
            return false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // Setting bit 0x20 turns "T" (0x54) into "t" (0x74). Just these two characters give
            // "t", and likewise for the other letters, so no foreign character can match.
            if ((text[i].unicode() | 0x20) != char16_t(word[i].unicode()))
                return false;
        }
        return true;
    };
    return is(QLatin1String("false")) || is(QLatin1String("true"));
}

} // namespace kolabrix::check
