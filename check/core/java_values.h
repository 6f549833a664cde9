#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::check {

// The game is Java: it reads whole numbers with Integer.parseInt or Long.parseLong, other numbers
// with Double.parseDouble and flags with Boolean.valueOf. These tell what those take.

enum class JavaWhole { Int, Long };

// Reads a whole number one character at a time, for a caller that scans a line once: an
// optional sign, then ASCII digits and nothing else (no blank, no point). Plain data, so that
// arrays of it cost nothing until filled: start one with `WholeNumberScan scan{};`, give it the
// first character with takeFirst() and each further one with take().
struct WholeNumberScan
{
    void takeFirst(QChar c)
    {
        if (c == u'-' || c == u'+')
            negative = c == u'-';
        else
            take(c);
    }

    void take(QChar c)
    {
        const unsigned digit = unsigned(c.unicode()) - u'0';
        if (digit < 10) {
            ++digits;
            magnitude = magnitude * 10 + digit;
            // Leading zeros do not count; 20 digits are more than a long holds, and 19 never
            // overflow the magnitude.
            significantDigits += magnitude != 0;
        } else {
            other = true;
        }
    }

    // A sign and digits, whatever their number.
    bool looksWhole() const { return digits > 0 && !other; }

    // Whether the number is inside the range of a Java int or long.
    bool fits(JavaWhole width) const
    {
        const quint64 largest = (width == JavaWhole::Int ? quint64(0x7fffffff)
                                                         : quint64(0x7fffffffffffffff))
                                + (negative ? 1 : 0);
        return looksWhole() && significantDigits <= 19 && magnitude <= largest;
    }

    // The number, when it fits.
    qint64 number() const { return negative ? qint64(0 - magnitude) : qint64(magnitude); }

    std::optional<qint64> value(JavaWhole width) const
    {
        return fits(width) ? std::optional<qint64>(number()) : std::nullopt;
    }

    quint64 magnitude;
    int digits;
    int significantDigits;
    bool negative;
    bool other;
};

// An optional sign and ASCII digits, nothing else, inside the range of a Java int or long;
// nothing when the text is no such number.
std::optional<qint64> javaWhole(QStringView text, JavaWhole width);

// Why the text is no such number, for a message: "outside the range of a Java int" for digits
// too many, else "not a whole number (...)".
QString wholeNumberProblem(QStringView text, JavaWhole width);

// Whether the text has the digits and sign of a whole number, whatever its size: what tells a
// number out of range from a text that is no number at all.
bool looksWhole(QStringView text);

// What Double.parseDouble takes: blanks around it, a sign, digits with a point and an exponent,
// a d or f at the end, NaN, Infinity, and hexadecimal numbers with a binary exponent.
bool isJavaDouble(QStringView text);

// The value of such a number; nothing for a text that is none, and for the hexadecimal forms.
std::optional<double> javaDouble(QStringView text);

// Boolean.valueOf reads "true" in any letter case as true and every other text as false.
bool isTrueOrFalse(QStringView text);

} // namespace kolabrix::check
