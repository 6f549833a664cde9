/*
 * Builds a SARIF log of the findings in one byte buffer. The catalog's rules are written first,
 * and their positions are remembered by id; each finding then becomes a result that refers back to
 * its rule by that position. The append helpers each add one JSON fragment to the end of the
 * buffer, so their call order is the order of the output, and the commas and brackets between the
 * fragments must add up to valid JSON.
 */
#include "sarif_report.h"

#include "report.h"
#include "rule_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <array>

namespace kolabrix::check {

namespace {

// Written as bytes, appended to one buffer, not through a JSON document: a folder with
// thousands of findings costs little more to report than in the text format.

void appendText(QByteArray &out, const QString &words)
{
    out += "{\"text\": ";
    out += jsonText(words);
    out += '}';
}

// One line, from one column to the column after the last character.
void appendRegion(QByteArray &out, int line, int column, int endColumn)
{
    out += "{\"startLine\": ";
    out += QByteArray::number(line);
    out += ", \"startColumn\": ";
    out += QByteArray::number(column);
    out += ", \"endLine\": ";
    out += QByteArray::number(line);
    out += ", \"endColumn\": ";
    out += QByteArray::number(endColumn);
    out += '}';
}

// The full description is the two catalog texts joined by a blank, while the short one and the
// help take one each.
void appendRule(QByteArray &out, const RuleInfo &rule)
{
    out += "{\"id\": " + jsonText(rule.id) + ", \"shortDescription\": ";
    appendText(out, rule.finds);
    out += ", \"fullDescription\": ";
    appendText(out, rule.finds + u' ' + rule.why);
    out += ", \"help\": ";
    appendText(out, rule.why);
    out += ", \"defaultConfiguration\": {\"level\": " + jsonText(severityName(rule.severity))
           + "}}";
}

// Starts with a comma, as it continues a result that already has members. `location` is the
// finished JSON object of the finding's own file, so a fix can change that file and no other.
void appendFix(QByteArray &out, const Fix &fix, const QByteArray &location)
{
    out += ", \"fixes\": [{\"description\": ";
    appendText(out, fix.title);
    out += ", \"artifactChanges\": [{\"artifactLocation\": ";
    out += location;
    out += ", \"replacements\": [{\"deletedRegion\": ";
    appendRegion(out, fix.line, fix.column, fix.endColumn);
    out += ", \"insertedContent\": ";
    appendText(out, fix.replacement);
    out += "}]}]}]";
}

} // namespace

QByteArray sarifReport(const QList<Finding> &findings, const QString &folder,
                       const QString &version)
{
    QByteArray log = "{\n\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
                     "\"version\": \"2.1.0\",\n\"runs\": [{\n"
                     "\"tool\": {\"driver\": {\"name\": \"kolabrix-check\", \"version\": "
                     + jsonText(version) + ", \"rules\": [\n";
    QHash<QString, int> ruleIndex;
    for (const RuleInfo &rule : ruleCatalog()) {
        if (!ruleIndex.isEmpty())
            log += ",\n";
        // The size is taken before the insert, so the first rule gets 0, the next 1, matching its
        // place in the array being written.
        ruleIndex.insert(rule.id, int(ruleIndex.size()));
        appendRule(log, rule);
    }
    log += "\n]}},\n\"columnKind\": \"unicodeCodePoints\",\n\"results\": [";
    const QDir base(folder);
    // The artifact location and the level of each file and severity, made once.
    QHash<QString, QByteArray> locations;
    // Indexed below by the severity's numeric value, so the order here must be that of the enum's
    // values.
    const std::array<QByteArray, 3> levels{jsonText(severityName(Severity::Note)),
                                           jsonText(severityName(Severity::Warning)),
                                           jsonText(severityName(Severity::Error))};
    // A guess at the bytes per result that saves regrowing: 1,000 findings reserve 400,000 bytes.
    // Longer results still fit, as the buffer grows.
    constexpr qsizetype resultSize = 400;
    log.reserve(log.size() + findings.size() * resultSize);
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const Finding &f = findings[i];
        auto location = locations.find(f.file);
        if (location == locations.end()) {
            // The finding's path is made absolute first, from the working directory, so that it
            // can be set against `folder`.
            const QString relative = base.relativeFilePath(QFileInfo(f.file).absoluteFilePath());
            // Percent-encoding leaves "/" alone, so "my levels/a.txt" becomes "my%20levels/a.txt".
            location = locations.insert(
                f.file, "{\"uri\": " + jsonText(QString::fromUtf8(QUrl::toPercentEncoding(relative, "/")))
                            + '}');
        }
        log += i == 0 ? "\n{\"ruleId\": " : ",\n{\"ruleId\": ";
        log += jsonText(f.rule);
        // A rule that is not in the catalog gets no index; its id still names it.
        if (const auto index = ruleIndex.constFind(f.rule); index != ruleIndex.cend()) {
            log += ", \"ruleIndex\": ";
            log += QByteArray::number(*index);
        }
        log += ", \"level\": ";
        log += levels[size_t(f.severity)];
        log += ", \"message\": ";
        appendText(log, f.message);
        log += ", \"locations\": [{\"physicalLocation\": {\"artifactLocation\": ";
        log += *location;
        log += ", \"region\": ";
        // A finding without length, such as one on an empty line, is widened to one character:
        // column 1 and length 0 give an end column of 2.
        appendRegion(log, f.line, f.column, f.column + std::max(f.length, 1));
        log += "}}]";
        if (f.fix)
            appendFix(log, *f.fix, *location);
        log += '}';
    }
    log += findings.isEmpty() ? "]\n}]\n}\n" : "\n]\n}]\n}\n";
    return log;
}

} // namespace kolabrix::check
