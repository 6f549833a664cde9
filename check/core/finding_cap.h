#pragma once

#include "finding.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kolabrix::check {

// Keeps one file's findings within a budget while a rule adds them line by line: past
// `findingsPerRule` findings of one rule, the rest are only counted, and one finding at the
// first of them says how many ("and 12,599,980 more like it"). A file of millions of faulty
// lines then costs no more memory and output than a few hundred.
class FindingCap
{
public:
    static constexpr qsizetype findingsPerRule = 200;

    // Drops what `findings` gained since it held `from` findings beyond the budget.
    void trim(QList<Finding> &findings, qsizetype from);
    // Appends the one finding per rule that stands for the dropped ones.
    void summarise(QList<Finding> &findings) const;

private:
    struct Dropped
    {
        Finding first;
        qsizetype count = 0;
    };
    QHash<QString, qsizetype> m_kept;
    QHash<QString, Dropped> m_dropped;
    QList<QString> m_droppedOrder;
};

} // namespace kolabrix::check
