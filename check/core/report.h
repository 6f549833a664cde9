#pragma once

#include "finding.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kolabrix::check {

// One line a finding, in the form compilers use so that editors and CI jump to it:
// "PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE]". UTF-8.
QByteArray textReport(const QList<Finding> &findings);

// One JSON array of objects with "file", "line", "column", "severity", "rule" and "message", in
// that order, and "fix" ({"line", "column", "endColumn", "replacement"}) for a finding that has
// one; one object a line. UTF-8.
QByteArray jsonReport(const QList<Finding> &findings);

// A text as a JSON string, in its quotes, UTF-8: what every JSON output of the checker writes.
QByteArray jsonText(const QString &text);

// How many of each severity, and in how many files: "2 errors, 1 warning and 3 notes in 2 files".
QString summary(const QList<Finding> &findings);

} // namespace kolabrix::check
