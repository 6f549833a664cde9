#pragma once

#include "finding.h"
#include "java_values.h"
#include "quick_fix.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::check {

// The fixes the rules offer, each only where the intent is plain. `text` is the flagged text,
// which starts at `column` (1-based) of line `line`; a fix replaces just that text.

// A flag misspelt ("flase", "ture", one letter off), in other letters' case ("True") or with
// blanks around it ("true "): the word meant, in small letters.
std::optional<Fix> flagFix(QStringView text, int line, qsizetype column);

// A whole number with blanks around it (" 42") or written with a zero fraction ("42.0").
std::optional<Fix> wholeNumberFix(QStringView text, JavaWhole width, int line, qsizetype column);

// What a designer does for such a fix: "remove the blanks: 42".
QString wholeNumberHint(QStringView text, const Fix &fix);

// A number written with a decimal comma ("1,3"): the same with a decimal point.
std::optional<Fix> decimalCommaFix(QStringView text, int line, qsizetype column);

// A file name that finds no file, where one file of the game folder has that name in other
// letters' case: that file's name, as the game must be given it.
std::optional<QString> nameOnDisk(const QString &gameFolder, QStringView name);
std::optional<Fix> letterCaseFix(const QString &gameFolder, QStringView name, int line,
                                 qsizetype column);

// Gives a finding about a missing file named `name` at the finding's line and column the fix
// above, and says so in its message: "the file on disk is images/sky.gif (letter case differs)".
void offerLetterCase(Finding &finding, const QString &gameFolder, QStringView name);

// A replacement of `text` at `column` of `line`, titled for a menu: 'replace "a" with "b"'.
Fix replacement(QStringView text, int line, qsizetype column, const QString &by);

// The one function every fix goes through: the line with the fix's columns replaced. A fix
// whose columns are not inside the line leaves it as it is.
QString applyFix(QStringView line, const Fix &fix);

// A finding's fix as a window offers it on `text`, the line or field it was found in: its title,
// and the text as applyFix leaves it. Empty without a fix.
QuickFix quickFixOf(QStringView text, const Finding &finding);

// Whether the fix's columns lie inside a line of that length.
bool fitsLine(const Fix &fix, qsizetype lineLength);

// A file's bytes (Latin-1) with fixes applied to their lines through applyFix, every other byte,
// line ends included, as it was. A fix that overlaps one further right on its line, or that does
// not fit its line, is left out; `applied` lists the fixes that were made, in file order.
struct FixedBytes
{
    QByteArray bytes;
    QList<Fix> applied;
};
FixedBytes applyFixes(QByteArrayView bytes, QList<Fix> fixes);

} // namespace kolabrix::check
