/*
 * Turns findings into the marks a window draws on a line or field, keeping the order of the list.
 */
#include "finding_marks.h"

#include "fixes.h"

#include <algorithm>

namespace kolabrix::check {

MarkSeverity markSeverity(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return MarkSeverity::Error;
    case Severity::Warning:
        return MarkSeverity::Warning;
    case Severity::Note:
        break;
    }
    return MarkSeverity::Note;
}

LineMark markOf(QStringView text, const Finding &finding)
{
    // Findings count columns from 1, marks from 0: column 5 with length 0 becomes start 4 and
    // length 1.
    return {finding.column - 1, std::max(1, finding.length), severityAndMessage(finding),
            quickFixOf(text, finding), markSeverity(finding.severity), finding.noFix};
}

QList<LineMark> marksOf(QStringView text, const QList<Finding> &findings)
{
    QList<LineMark> marks;
    marks.reserve(findings.size());
    for (const Finding &finding : findings)
        marks.append(markOf(text, finding));
    return marks;
}

} // namespace kolabrix::check
