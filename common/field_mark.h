#pragma once

#include "quick_fix.h"

#include <QString>

class QLineEdit;

namespace kolabrix {

// Shows what a checker found in a single-line field as a warning icon at the field's end, whose
// tooltip is the finding; the field's accessible description then leads with the finding, ahead
// of its own (its help text), so a screen reader says it too. An empty finding takes the icon
// away and gives the description back. In automation mode the description stays the object
// name. Typing, the text and what is written are never touched. A finding with a fix (`fix`
// holds the field's text as the fix leaves it) names it in the tooltip and the description,
// offers it at the top of the field's context menu, and makes it on Ctrl+., as one undo step.
void markField(QLineEdit *edit, const QString &finding, const QuickFix &fix = {});

// The finding the field shows now; empty when none.
QString fieldFinding(const QLineEdit *edit);

// The fix the field's mark offers now; empty when none.
QuickFix fieldFix(const QLineEdit *edit);

} // namespace kolabrix
