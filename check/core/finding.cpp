/*
 * Puts findings into words and in order: small text helpers build the wording, while the sort and
 * the severity test work on whole lists.
 */
#include "finding.h"

#include <algorithm>

namespace kolabrix::check {

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Note:
        return QStringLiteral("note");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the enum; severityAndMessage then starts with a bare ": ".
    return QString();
}

QString severityAndMessage(const Finding &finding)
{
    return severityName(finding.severity) + QStringLiteral(": ") + finding.message;
}

void sortFindings(QList<Finding> &findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        if (a.file != b.file)
            return a.file < b.file;
        if (a.line != b.line)
            return a.line < b.line;
        return a.column < b.column;
    });
}

QString counted(qsizetype count, const QString &word)
{
    // The plural just adds an s, so 0 gives "0 lines".
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : QStringLiteral("s"));
}

QString countRange(int count, const QString &whose, const QString &what)
{
    if (count <= 0)
        return QStringLiteral("%1 has no %2s").arg(whose, what);
    if (count == 1)
        return QStringLiteral("%1 has %2 0 only").arg(whose, what);
    // Numbers start at 0, so a count of 3 ends at 2.
    return QStringLiteral("%1 has %2s 0 to %3").arg(whose, what).arg(count - 1);
}

bool hasErrorsOrWarnings(const QList<Finding> &findings)
{
    return std::any_of(findings.cbegin(), findings.cend(),
                       [](const Finding &f) { return f.severity != Severity::Note; });
}

} // namespace kolabrix::check
