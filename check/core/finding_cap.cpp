/*
 * Limits how many findings of one rule stay in a list and sums up the rest. The counts live in the
 * object, so the limit spans successive trim calls; summarise comes after the last of them.
 */
#include "finding_cap.h"

#include "guarded_read.h"

namespace kolabrix::check {

void FindingCap::trim(QList<Finding> &findings, qsizetype from)
{
    // Entries before `from` are neither counted nor moved; kept ones slide down over the dropped.
    qsizetype kept = from;
    for (qsizetype i = from; i < findings.size(); ++i) {
        Finding &finding = findings[i];
        qsizetype &count = m_kept[finding.rule];
        if (count < findingsPerRule) {
            ++count;
            if (kept != i)
                findings[kept] = std::move(finding);
            ++kept;
            continue;
        }
        // Copied first, because the move below may empty finding.rule.
        const QString rule = finding.rule;
        auto dropped = m_dropped.find(rule);
        if (dropped == m_dropped.end()) {
            // Starts at 0, as the increment below counts this one too.
            dropped = m_dropped.insert(rule, {std::move(finding), 0});
            m_droppedOrder.append(rule);
        }
        ++dropped->count;
    }
    findings.resize(kept);
}

void FindingCap::summarise(QList<Finding> &findings) const
{
    for (const QString &rule : m_droppedOrder) {
        const Dropped &dropped = m_dropped[rule];
        // The summary keeps the first dropped finding's place, rule and severity.
        Finding summary = dropped.first;
        summary.message = QStringLiteral("and %1 more like it").arg(groupedNumber(dropped.count));
        findings.append(std::move(summary));
    }
}

} // namespace kolabrix::check
