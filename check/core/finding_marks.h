#pragma once

#include "finding.h"
#include "mark.h"

#include <QList>
#include <QStringView>

namespace kolabrix::check {

// A finding's severity as a window's mark shows it.
MarkSeverity markSeverity(Severity severity);

// A finding as a window marks it in `text`, the line or field it was found in: its columns (at
// least one character), "SEVERITY: MESSAGE" as tooltip, its fix and its severity.
LineMark markOf(QStringView text, const Finding &finding);
QList<LineMark> marksOf(QStringView text, const QList<Finding> &findings);

} // namespace kolabrix::check
