// The rule list is the one the checker uses: every finding's rule is in it with the severity the
// list gives, and the README lists every rule with that severity.
#include "folder_check.h"
#include "rule_catalog.h"
#include "test_files.h"

#include <QSet>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;

// Three sources have to agree: the catalog itself, the table in the README and what the checker
// reports. A new rule therefore needs its catalog entry and its README row together.
class TestRuleCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsAreUniqueAndDescribed()
    {
        QSet<QString> ids;
        for (const RuleInfo &rule : ruleCatalog()) {
            QVERIFY2(!ids.contains(rule.id), qPrintable(rule.id));
            ids.insert(rule.id);
            QVERIFY(!rule.finds.isEmpty());
            QVERIFY(!rule.why.isEmpty());
            // Comparing addresses shows that the lookup returns the catalog's own entry, not a
            // copy.
            QCOMPARE(ruleInfo(rule.id), &rule);
        }
        QCOMPARE(ruleInfo(QStringLiteral("no-such-rule")), nullptr);
    }

    void readmeListsEveryRule()
    {
        // The fixtures folder comes from the environment, and the README is expected two levels
        // above it. A wrong setting shows up in the check for empty text that follows.
        const QString readme = QString::fromUtf8(
            testing::readBytes(qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/../../README.md")));
        QVERIFY(!readme.isEmpty());
        for (const RuleInfo &rule : ruleCatalog()) {
            // The beginning of a table row has to match exactly, blanks included: the rule in code
            // marks, then the severity's name.
            const QString row = QStringLiteral("| `%1` | %2 | ").arg(rule.id, severityName(rule.severity));
            QVERIFY2(readme.contains(row), qPrintable(row));
        }
    }

    void findingsHaveTheirRulesSeverity_data()
    {
        QTest::addColumn<QString>("path");
        const QString check = qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/check/");
        // Folders and single files are both tried, since checkPath accepts either.
        for (const char *name : {"problems", "clean", "problems/types2.kxbt",
                                 "problems/sounds.kxsf", "problems/backgrounds.kxbf"})
            QTest::newRow(name) << check + QLatin1String(name);
    }

    void findingsHaveTheirRulesSeverity()
    {
        QFETCH(QString, path);
        const CheckRun run = checkPath(path);
        // Without this, a path that could not be checked might give no findings and pass the loop
        // unnoticed.
        QVERIFY(run.startProblem.isEmpty());
        for (const Finding &finding : run.findings) {
            const RuleInfo *rule = ruleInfo(finding.rule);
            // A failed check leaves the test function, so the next line never follows a null
            // pointer.
            QVERIFY2(rule, qPrintable(finding.rule));
            QVERIFY2(rule->severity == finding.severity, qPrintable(finding.rule));
        }
    }
};

QTEST_GUILESS_MAIN(TestRuleCatalog)
#include "test_rule_catalog.moc"
