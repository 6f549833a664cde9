#include "quoted_text.h"

#include <algorithm>

namespace kolabrix {

namespace {

// Appends `text` with each control character as '?'.
void appendPrintable(QString &result, QStringView text)
{
    for (QChar c : text)
        result.append(c.category() == QChar::Other_Control ? QChar(u'?') : c);
}

} // namespace

QString quoted(QStringView text)
{
    // Built in one allocation: a faulty file quotes a text in each of thousands of findings.
    constexpr qsizetype shown = 60;
    const bool cut = text.size() > shown;
    QString result;
    result.reserve(std::min(text.size(), shown) + (cut ? 5 : 2));
    result.append(u'"');
    appendPrintable(result, text.first(std::min(text.size(), shown)));
    if (cut)
        result.append(QLatin1String("..."));
    result.append(u'"');
    return result;
}

QString printable(QStringView text)
{
    QString result;
    result.reserve(text.size());
    appendPrintable(result, text);
    return result;
}

} // namespace kolabrix
