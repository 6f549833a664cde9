#include "field_rules.h"

#include "fixes.h"
#include "level_fields.h"
#include "level_lines.h"

#include <algorithm>
#include <functional>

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

// The findings of `line` that touch each field, for the fields it carries as typed.
QList<QList<Finding>> byField(const QString &line, const QStringList &fields,
                              const ScenarioContext &context)
{
    QList<QList<Finding>> result(fields.size());
    const QList<Finding> findings = checkScenarioLine(line, 1, context, true);
    if (findings.isEmpty())
        return result;
    const QStringView rest = lm::stripTag(line);
    const QList<QStringView> written = lm::splitFields(rest);
    int column = int(line.size() - rest.size()) + 1;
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

// A comma typed into a field splits the line, and the line is then judged only on its number of
// fields: that finding goes to each field with a comma, whole, and the other fields are judged in
// the line with `standIns` (valid texts) in place of those.
QList<QList<Finding>> byField(const std::function<QString(const QStringList &)> &compose,
                              const QStringList &fields, const QStringList &standIns,
                              const ScenarioContext &context)
{
    QStringList unsplit = fields;
    QList<qsizetype> split;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).contains(u',')) {
            split.append(i);
            unsplit[i] = standIns.value(i);
        }
    }
    QList<QList<Finding>> result = byField(compose(unsplit), fields, context);
    if (split.isEmpty())
        return result;
    const QList<Finding> count = checkScenarioLine(compose(fields), 1, context, true);
    for (qsizetype i : std::as_const(split)) {
        for (Finding finding : count) {
            finding.column = 1;
            finding.length = int(fields.at(i).size());
            finding.fix.reset();
            result[i].append(finding);
        }
    }
    return result;
}

QStringList defaultsOf(const auto &fields)
{
    QStringList texts;
    for (const lm::FieldTexts &field : fields)
        texts.append(field.defaultText);
    return texts;
}

} // namespace

QList<QList<Finding>> checkLevelFields(const QStringList &fields, bool useBallDrop,
                                       const ScenarioContext &context)
{
    static const QStringList standIns = defaultsOf(lm::levelFields());
    const auto compose = [useBallDrop](const QStringList &texts) {
        return lm::levelLine(texts, useBallDrop);
    };
    return byField(compose, fields, standIns, context);
}

QList<QList<Finding>> checkBallFields(const QStringList &fields, const ScenarioContext &context)
{
    static const QStringList standIns = defaultsOf(lm::ballFields());
    return byField(lm::ballLine, fields, standIns, context);
}

} // namespace kolabrix::check
