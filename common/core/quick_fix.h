#pragma once

#include <QString>

namespace kolabrix {

// A fix a field's mark offers: what it does, for the menu and the tooltip ('replace "flase"
// with "false"'), and the field's line or text as it is after the fix. Empty: no fix.
struct QuickFix
{
    QString title;
    QString fixedText;

    bool isEmpty() const { return title.isEmpty(); }
    bool operator==(const QuickFix &other) const = default;
};

// "Fix: replace ...", as the context menu offers it.
inline QString quickFixMenuText(const QuickFix &fix)
{
    return QStringLiteral("Fix: ") + fix.title;
}

// The line a tooltip or an accessible description adds for a fix: "Fix (Ctrl+.): replace ...".
inline QString quickFixTip(const QuickFix &fix)
{
    return QStringLiteral("Fix (Ctrl+.): ") + fix.title;
}

} // namespace kolabrix
