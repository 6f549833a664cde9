#pragma once

#include "finding.h"

#include <QStringList>

namespace kolabrix::testing {

// Findings in short: "rule@line:column+length", sorted, so a table row states exactly what a
// rule group finds and where.
inline QStringList shortly(const QList<check::Finding> &findings, bool withLine = false)
{
    QStringList parts;
    for (const check::Finding &f : findings) {
        QString part = f.rule + u'@';
        if (withLine)
            part += QString::number(f.line) + u':';
        part += QString::number(f.column) + u'+' + QString::number(f.length);
        parts.append(part);
    }
    parts.sort();
    return parts;
}

// The 1-based column of field `index` of a line, fields split at "," after the tag.
inline int fieldColumn(const QString &line, int index)
{
    qsizetype at = line.indexOf(u' ') + 1;
    for (int i = 0; i < index; ++i)
        at = line.indexOf(u',', at) + 1;
    return int(at) + 1;
}

} // namespace kolabrix::testing
