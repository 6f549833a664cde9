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

    bool operator==(const LineMark &other) const = default;
};

} // namespace kolabrix
