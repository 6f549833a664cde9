#include "sarif_report.h"

#include "rule_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kolabrix::check {

namespace {

QJsonObject text(const QString &words)
{
    return {{QStringLiteral("text"), words}};
}

// One line, from one column to the column after the last character.
QJsonObject region(int line, int column, int endColumn)
{
    return {{QStringLiteral("startLine"), line},
            {QStringLiteral("startColumn"), column},
            {QStringLiteral("endLine"), line},
            {QStringLiteral("endColumn"), endColumn}};
}

QJsonObject artifact(const QString &uri)
{
    return {{QStringLiteral("uri"), uri}};
}

QJsonObject ruleDescriptor(const RuleInfo &rule)
{
    return {{QStringLiteral("id"), rule.id},
            {QStringLiteral("shortDescription"), text(rule.finds)},
            {QStringLiteral("fullDescription"), text(rule.finds + u' ' + rule.why)},
            {QStringLiteral("help"), text(rule.why)},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"), severityName(rule.severity)}}}};
}

QJsonArray fixesOf(const Fix &fix, const QString &uri)
{
    const QJsonObject replacement{
        {QStringLiteral("deletedRegion"), region(fix.line, fix.column, fix.endColumn)},
        {QStringLiteral("insertedContent"), text(fix.replacement)}};
    const QJsonObject change{{QStringLiteral("artifactLocation"), artifact(uri)},
                             {QStringLiteral("replacements"), QJsonArray{replacement}}};
    return {QJsonObject{{QStringLiteral("description"), text(fix.title)},
                        {QStringLiteral("artifactChanges"), QJsonArray{change}}}};
}

} // namespace

QByteArray sarifReport(const QList<Finding> &findings, const QString &folder,
                       const QString &version)
{
    QJsonArray rules;
    QHash<QString, int> ruleIndex;
    for (const RuleInfo &rule : ruleCatalog()) {
        ruleIndex.insert(rule.id, int(rules.size()));
        rules.append(ruleDescriptor(rule));
    }
    const QDir base(folder);
    QHash<QString, QString> uris;
    QJsonArray results;
    for (const Finding &f : findings) {
        auto uri = uris.find(f.file);
        if (uri == uris.end()) {
            const QString relative = base.relativeFilePath(QFileInfo(f.file).absoluteFilePath());
            uri = uris.insert(f.file, QString::fromUtf8(QUrl::toPercentEncoding(relative, "/")));
        }
        QJsonObject result{
            {QStringLiteral("ruleId"), f.rule},
            {QStringLiteral("level"), severityName(f.severity)},
            {QStringLiteral("message"), text(f.message)},
            {QStringLiteral("locations"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("physicalLocation"),
                  QJsonObject{{QStringLiteral("artifactLocation"), artifact(*uri)},
                              {QStringLiteral("region"),
                               region(f.line, f.column, f.column + std::max(f.length, 1))}}}}}}};
        if (const auto index = ruleIndex.constFind(f.rule); index != ruleIndex.cend())
            result.insert(QStringLiteral("ruleIndex"), *index);
        if (f.fix)
            result.insert(QStringLiteral("fixes"), fixesOf(*f.fix, *uri));
        results.append(result);
    }
    const QJsonObject driver{{QStringLiteral("name"), QStringLiteral("kolabrix-check")},
                             {QStringLiteral("version"), version},
                             {QStringLiteral("rules"), rules}};
    const QJsonObject run{{QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                          {QStringLiteral("columnKind"), QStringLiteral("unicodeCodePoints")},
                          {QStringLiteral("results"), results}};
    const QJsonObject log{
        {QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("runs"), QJsonArray{run}}};
    return QJsonDocument(log).toJson(QJsonDocument::Indented);
}

} // namespace kolabrix::check
