/*
 * Makes text fit for messages; quoted cuts the text before printable copies it, so a huge text
 * costs no more than a short one.
 */
#include "quoted_text.h"

#include <algorithm>

namespace kolabrix {

QString quoted(QStringView text)
{
    constexpr qsizetype shown = 60;
    QString result = u'"' + printable(text.first(std::min(text.size(), shown)));
    // 61 units get the dots, exactly 60 do not.
    if (text.size() > shown)
        result += QStringLiteral("...");
    return result + u'"';
}

QString printable(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return result;
}

} // namespace kolabrix
