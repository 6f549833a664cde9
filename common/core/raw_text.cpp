#include "raw_text.h"

namespace kolabrix {

namespace {

// Every break unit lies outside the range between CR and U+2029, so most characters are told
// apart by the first test.
bool isBreak(char16_t unit)
{
    return (unit <= u'\r' || unit >= u'\u2029')
           && (unit == u'\r' || unit == u'\n' || unit == u'\u2029' || unit == u'\uFDD0'
               || unit == u'\uFDD1');
}

} // namespace

qsizetype makeRawText(QString &text)
{
    const qsizetype size = text.size();
    qsizetype first = 0;
    {
        const QChar *const units = text.constData();
        while (first < size && !isBreak(units[first].unicode()))
            ++first;
    }
    if (first == size)
        return 1;
    // The text only shrinks (CR LF becomes one unit), so it is rewritten where it is.
    QChar *const data = text.data();
    qsizetype lines = 1;
    qsizetype kept = first;
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = data[i].unicode();
        if (isBreak(unit)) {
            if (unit == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                ++i;
            data[kept++] = QChar::ParagraphSeparator;
            ++lines;
        } else {
            data[kept++] = unit;
        }
    }
    text.truncate(kept);
    return lines;
}

} // namespace kolabrix
