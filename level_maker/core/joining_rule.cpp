#include "joining_rule.h"

#include "newline.h"
#include "text_file.h"

namespace kolabrix::level_maker {

QString joinedLines(QByteArrayView fileText, bool ontoEmptyText)
{
    const QString lineBreak = newline();
    FileLineCursor cursor(fileText);
    if (ontoEmptyText) {
        // Leading empty lines leave an empty text empty.
        while (!cursor.atEnd()) {
            const QByteArrayView rest = cursor.rest();
            if (!cursor.next()->isEmpty()) {
                cursor = FileLineCursor(rest);
                break;
            }
        }
    }
    // A first pass measures, so the text is allocated once at its exact size, and sees whether
    // the lines are joined by CR LF already, as the tools write them.
    const QByteArrayView lines = cursor.rest();
    qsizetype length = 0;
    qsizetype linesEnd = 0;
    bool joinedByCrLf = lineBreak == QLatin1StringView("\r\n");
    {
        FileLineCursor counter = cursor;
        bool first = true;
        while (const std::optional<QByteArrayView> line = counter.next()) {
            length += line->size() + (first ? 0 : lineBreak.size());
            first = false;
            joinedByCrLf = joinedByCrLf && (counter.atEnd() || counter.endedWithCrLf());
            linesEnd = line->data() + line->size() - lines.data();
        }
    }
    // Then the text is the bytes up to the last line's end, in one vectorised conversion.
    if (joinedByCrLf)
        return fromFileBytes(lines.first(linesEnd));
    QString joined(length, Qt::Uninitialized);
    QChar *out = joined.data();
    bool first = true;
    while (const std::optional<QByteArrayView> line = cursor.next()) {
        if (!first) {
            for (const QChar c : lineBreak)
                *out++ = c;
        }
        first = false;
        for (const char c : *line)
            *out++ = QChar(uchar(c));
    }
    return joined;
}

} // namespace kolabrix::level_maker
