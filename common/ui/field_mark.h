#pragma once

#include "mark.h"

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

namespace kolabrix {

// Shows the first of what a checker found in a single-line field as an icon of its severity at
// the field's end; the finding is the tooltip over the whole field, and the field's accessible
// description leads with it, ahead of its own (its help text), so a screen reader says it too.
// No marks take the icon away and give the tooltip and the description back. In automation
// mode the description stays the object name. Typing, the text and what is written are never
// touched. A mark with a fix (the field's text as the fix leaves it) names it in the tooltip and
// the description, offers it at the top of the field's context menu, and makes it on Ctrl+., as
// one undo step.
void markField(QLineEdit *edit, const QList<LineMark> &marks);

// The finding the field shows now; empty when none.
QString fieldFinding(const QLineEdit *edit);

// The severity of the finding the field shows now; nothing when none.
std::optional<MarkSeverity> fieldSeverity(const QLineEdit *edit);

// The fix the field's mark offers now; empty when none.
QuickFix fieldFix(const QLineEdit *edit);

} // namespace kolabrix
