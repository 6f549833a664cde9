#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::check {

// The game is Java: it reads whole numbers with Integer.parseInt or Long.parseLong, other numbers
// with Double.parseDouble and flags with Boolean.valueOf. These tell what those take.

enum class JavaWhole { Int, Long };

// An optional sign and ASCII digits, nothing else (no blank, no point), inside the range of a
// Java int or long; nothing when the text is no such number.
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
