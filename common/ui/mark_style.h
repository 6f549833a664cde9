#pragma once

#include "mark.h"

#include <QColor>
#include <QIcon>
#include <QList>

namespace kolabrix {

// The style's own message box icon of a severity: critical, warning or information.
QIcon markIcon(MarkSeverity severity);

// The colour of a severity's wavy underline: red, amber or blue.
QColor markColour(MarkSeverity severity);

// The gravest severity among `marks`, which must not be empty.
MarkSeverity gravest(const QList<LineMark> &marks);

} // namespace kolabrix
