#pragma once

#include "quick_fix.h"

#include <QString>

namespace kolabrix {

// How grave a mark is; each has its own colour and icon, so a note never looks like a warning.
enum class MarkSeverity { Note, Warning, Error };

// One thing a checker flags in a line of a multi-line field (the characters to underline) or in
// a single-line field (which shows it whole and ignores the columns), and what its tooltip says.
struct LineMark
{
    int column = 0; // 0-based, in characters of the line
    int length = 1;
    QString tip;
    QuickFix fix; // the line as the fix leaves it; empty for none
    MarkSeverity severity = MarkSeverity::Error;
    QString noFix{}; // without a fix, why none can be offered, where that is plain; else empty

    bool operator==(const LineMark &other) const = default;
};

// What a mark's tooltip says: its finding and, with a fix, the line that names the fix.
inline QString markTip(const LineMark &mark)
{
    return mark.fix.isEmpty() ? mark.tip : mark.tip + u'\n' + quickFixTip(mark.fix);
}

// What Ctrl+. says where it finds no fix to make: over `mark` (nullptr: nothing is marked there).
inline QString noFixMessage(const LineMark *mark)
{
    if (!mark)
        return QStringLiteral("No fix: nothing is marked here");
    if (!mark->noFix.isEmpty())
        return QStringLiteral("No fix: ") + mark->noFix;
    return QStringLiteral("No fix for this mark");
}

} // namespace kolabrix
