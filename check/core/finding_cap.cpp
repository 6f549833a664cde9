/*
 * Compacts a growing list of findings in place and tallies what falls out, rule by rule. admits
 * can be asked before a finding is made, trim does the counting once findings are in the list, and
 * summarise comes last.
 */
#include "finding_cap.h"

#include "guarded_read.h"

#include <algorithm>

namespace kolabrix::check {

FindingCap::Kept &FindingCap::keptOf(const QString &rule)
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                    [&](const Kept &kept) { return kept.rule == rule; });
    if (found != m_kept.end())
        return *found;
    m_kept.append({rule});
    return m_kept.back();
}

// With 205 findings of one rule, 200 stay, the 201st moves to m_dropped, and the count there ends
// at 5, that one included.
void FindingCap::trim(QList<Finding> &findings, qsizetype from)
{
    qsizetype kept = from;
    for (qsizetype i = from; i < findings.size(); ++i) {
        Finding &finding = findings[i];
        Kept &rule = keptOf(finding.rule);
        if (rule.count < findingsPerRule) {
            ++rule.count;
            if (kept != i)
                findings[kept] = std::move(finding);
            ++kept;
            continue;
        }
        if (rule.dropped < 0) {
            rule.dropped = m_dropped.size();
            m_dropped.append({std::move(finding), 0});
        }
        ++m_dropped[rule.dropped].count;
    }
    findings.resize(kept);
}

// A finding let through is not counted here: trim does that. Until trim has set one aside, even a
// full budget answers true, or the summary would have no finding to be built from.
bool FindingCap::admits(const QString &rule)
{
    Kept &kept = keptOf(rule);
    if (kept.count < findingsPerRule || kept.dropped < 0)
        return true;
    ++m_dropped[kept.dropped].count;
    return false;
}

void FindingCap::summarise(QList<Finding> &findings) const
{
    for (const Dropped &dropped : m_dropped) {
        Finding summary = dropped.first;
        summary.message = QStringLiteral("and %1 more like it").arg(groupedNumber(dropped.count));
        findings.append(std::move(summary));
    }
}

} // namespace kolabrix::check
