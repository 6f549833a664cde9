#include "java_values.h"

#include <QLatin1String>
#include <QLocale>

#include <limits>

namespace kolabrix::check {

namespace {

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

} // namespace

std::optional<qint64> javaWhole(QStringView text, JavaWhole width)
{
    if (!looksWhole(text))
        return std::nullopt;
    const bool negative = text.front() == u'-';
    const quint64 limit = width == JavaWhole::Int
                              ? quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0)
                              : quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            continue;
        const quint64 digit = c.unicode() - u'0';
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == quint64(1) << 63 ? std::numeric_limits<qint64>::min()
                                              : -qint64(magnitude);
    return qint64(magnitude);
}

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
    qsizetype at = 0;
    skipSign(text, at);
    return skipDigits(text, at, isDigit) && at == text.size();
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
    if (QStringView(u"fFdD").contains(text.back()))
        text.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isTrueOrFalse(QStringView text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

} // namespace kolabrix::check
