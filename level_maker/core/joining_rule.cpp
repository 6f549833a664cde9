#include "joining_rule.h"

#include "newline.h"
#include "text_file.h"

namespace kolabrix::level_maker {

QString joinedLines(const QList<QByteArrayView> &lines, bool ontoEmptyText)
{
    const QString lineBreak = newline();
    qsizetype length = 0;
    for (QByteArrayView line : lines)
        length += line.size() + lineBreak.size();
    QString joined;
    joined.reserve(length);
    bool started = false;
    for (QByteArrayView line : lines) {
        if (started)
            joined += lineBreak;
        joined += fromFileBytes(line);
        started = started || !ontoEmptyText || !line.isEmpty();
    }
    return joined;
}

} // namespace kolabrix::level_maker
