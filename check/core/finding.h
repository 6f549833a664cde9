#pragma once

#include "quoted_text.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kolabrix::check {

// error: the game cannot read it as meant; warning: almost surely a mistake; note: worth knowing.
enum class Severity { Note, Warning, Error };

// A number past the end of the list it counts into (a background, a sound, a ball type): the game
// reads past the end of its table.
inline constexpr Severity pastTheEnd = Severity::Error;

// "error", "warning" or "note", as compilers print them.
QString severityName(Severity severity);

// A replacement of columns [column, endColumn) of one line (1-based, end exclusive) that is safe
// to apply without asking what was meant. `title` says what it does, for a menu or a log.
struct Fix
{
    int line = 0;
    int column = 0;
    int endColumn = 0;
    QString replacement;
    QString title;

    bool operator==(const Fix &other) const = default;
};

// One thing a rule found. Rules over a single line leave `file` empty and set `line` to the
// number their caller passed; the functions that check whole files fill in `file`.
struct Finding
{
    QString file;
    int line = 0;    // 1-based
    int column = 0;  // 1-based: the flagged field's first character
    int length = 0;  // characters the finding covers, for an underline; at least 1
    Severity severity = Severity::Error;
    QString rule;    // a short stable id, such as "level-field-count"
    QString message;
    std::optional<Fix> fix; // at most one, on the finding's own line
    // Without a fix, why none can be offered, where that is plain ("the file has types 0 to 2").
    QString noFix{};

    bool operator==(const Finding &other) const = default;
};

// "SEVERITY: MESSAGE", as a window's mark explains a finding.
QString severityAndMessage(const Finding &finding);

// Sorts by file, then line, then column; findings at one place keep their order.
void sortFindings(QList<Finding> &findings);

// "1 line", "3 lines": a count and a word, the word plural unless the count is 1.
QString counted(qsizetype count, const QString &word);

// Why a number past the end of what it counts has no fix, as only the user knows which was
// meant: what there is to choose from, "the file has types 0 to 2".
QString countRange(int count, const QString &whose, const QString &what);

// Whether any finding is an error or a warning (notes do not count).
bool hasErrorsOrWarnings(const QList<Finding> &findings);

} // namespace kolabrix::check

// Their strings hold no pointer into themselves, so a growing list of thousands of findings
// moves them as bytes rather than one by one.
Q_DECLARE_TYPEINFO(kolabrix::check::Fix, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kolabrix::check::Finding, Q_RELOCATABLE_TYPE);
