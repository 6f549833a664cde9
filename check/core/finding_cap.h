#pragma once

#include "finding.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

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
    // Whether a finding of `rule` made now would be kept, or stand for the dropped ones. When not,
    // it is counted as dropped here, and the rule need not make it: a rule that finds thousands
    // in one line builds no message for those.
    bool admits(const QString &rule);
    // Appends the one finding per rule that stands for the dropped ones.
    void summarise(QList<Finding> &findings) const;

private:
    // A file's findings come from a few of the rules: they are counted in a short list searched
    // in place, which a cap made for every file, and for every line of bonus scores, never has
    // to allocate.
    struct Kept
    {
        QString rule;
        qsizetype count = 0;
        qsizetype dropped = -1; // its place in m_dropped, once the rule is over the budget
    };
    struct Dropped
    {
        Finding first;
        qsizetype count = 0;
    };
    Kept &keptOf(const QString &rule);

    QVarLengthArray<Kept, 8> m_kept;
    QList<Dropped> m_dropped; // in the order the rules went over the budget
};

} // namespace kolabrix::check
