#pragma once

#include "finding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace kolabrix::check {

// Where a report goes, a piece at a time: no copy of a whole report is ever held.
using ReportSink = std::function<void(QByteArrayView)>;

// One line a finding, in the form compilers use so that editors and CI jump to it:
// "PATH:LINE:COLUMN: SEVERITY: MESSAGE [RULE]", control characters shown as "?". UTF-8.
void writeTextReport(const QList<Finding> &findings, const ReportSink &sink);
QByteArray textReport(const QList<Finding> &findings);

// One JSON array of objects with "file", "line", "column", "severity", "rule" and "message", in
// that order, and "fix" ({"line", "column", "endColumn", "replacement"}) for a finding that has
// one; one object a line. UTF-8.
void writeJsonReport(const QList<Finding> &findings, const ReportSink &sink);
QByteArray jsonReport(const QList<Finding> &findings);

// A text as a JSON string, in its quotes, UTF-8: what every JSON output of the checker writes.
QByteArray jsonText(const QString &text);

// How many of each severity, and in how many files: "2 errors, 1 warning and 3 notes in 2 files";
// without findings, how many files were checked: "no problems in 5 files".
QString summary(const QList<Finding> &findings, int filesChecked);

} // namespace kolabrix::check
