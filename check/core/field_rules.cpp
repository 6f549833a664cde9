#include "field_rules.h"

#include "fixes.h"
#include "level_lines.h"

#include <algorithm>

namespace kolabrix::check {

namespace lm = kolabrix::level_maker;

namespace {

// Where a field stands in its line: its first column (1-based) and its length.
struct Span
{
    int column;
    int length;
};

// Moves a finding about a line into the field at `span`: its columns within the field, and its
// fix only when that lies within the field.
Finding intoField(Finding finding, const Span &span)
{
    const int first = std::max(finding.column, span.column);
    const int end = std::min(finding.column + finding.length, span.column + span.length);
    finding.column = first - span.column + 1;
    finding.length = std::max(0, end - first);
    if (finding.fix) {
        finding.fix->column -= span.column - 1;
        finding.fix->endColumn -= span.column - 1;
        if (!fitsLine(*finding.fix, span.length))
            finding.fix.reset();
    }
    return finding;
}

// Whether a finding at a line's columns touches the field at `span`; an empty field or finding
// counts as one column wide, the comma after an empty field.
bool touches(const Finding &finding, const Span &span)
{
    const int findingEnd = finding.column + std::max(1, finding.length);
    const int fieldEnd = span.column + std::max(1, span.length);
    return finding.column < fieldEnd && span.column < findingEnd;
}

QList<QList<Finding>> byField(const QString &line, const QStringList &fields,
                              const ScenarioContext &context)
{
    QList<QList<Finding>> result(fields.size());
    const QList<Finding> findings = checkScenarioLine(line, 1, context, true);
    if (findings.isEmpty())
        return result;
    const bool split = std::any_of(fields.begin(), fields.end(),
                                   [](const QString &text) { return text.contains(u','); });
    if (split) {
        // Only the number of fields was judged: the fault of the fields with a comma, whole.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (!fields.at(i).contains(u','))
                continue;
            for (Finding finding : findings) {
                finding.column = 1;
                finding.length = int(fields.at(i).size());
                finding.fix.reset();
                result[i].append(finding);
            }
        }
        return result;
    }
    const QStringView rest = lm::stripTag(line);
    const int restColumn = int(line.size() - rest.size()) + 1;
    const QList<QStringView> written = lm::splitFields(rest);
    int column = restColumn;
    for (qsizetype i = 0; i < fields.size() && i < written.size(); ++i) {
        const Span span{column, int(written.at(i).size())};
        column += span.length + 1;
        if (written.at(i) != fields.at(i))
            continue;
        for (const Finding &finding : findings) {
            if (touches(finding, span))
                result[i].append(intoField(finding, span));
        }
    }
    return result;
}

} // namespace

QList<QList<Finding>> checkLevelFields(const QStringList &fields, bool useBallDrop,
                                       const ScenarioContext &context)
{
    return byField(lm::levelLine(fields, useBallDrop), fields, context);
}

QList<QList<Finding>> checkBallFields(const QStringList &fields, const ScenarioContext &context)
{
    return byField(lm::ballLine(fields), fields, context);
}

} // namespace kolabrix::check
