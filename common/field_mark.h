#pragma once

#include <QString>

class QLineEdit;

namespace kolabrix {

// Shows what a checker found in a single-line field as a warning icon at the field's end, whose
// tooltip is the finding; the field's accessible description then leads with the finding, ahead
// of its own (its help text), so a screen reader says it too. An empty finding takes the icon
// away and gives the description back. In automation mode the description stays the object
// name. Typing, the text and what is written are never touched.
void markField(QLineEdit *edit, const QString &finding);

// The finding the field shows now; empty when none.
QString fieldFinding(const QLineEdit *edit);

} // namespace kolabrix
