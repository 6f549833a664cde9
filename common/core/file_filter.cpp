/*
 * Reads filter text by position: split at "|", even parts are descriptions and odd parts are their
 * patterns. For example, "Maps (*.a)|*.a; *.*" becomes "Maps (*.a *)", the bracketed part being
 * rebuilt from the real patterns.
 */
#include "file_filter.h"

#include <QRegularExpression>
#include <QStringList>

namespace kolabrix {

namespace {

// "Kolabrix Files (*.kxbt)" -> "Kolabrix Files": the patterns are put back from the pattern list.
QString withoutPatternSuffix(const QString &description)
{
    static const QRegularExpression suffix(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    return QString(description).remove(suffix);
}

} // namespace

QString toQtFileFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // The i + 1 bound drops a last description that has no patterns: "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters.append(withoutPatternSuffix(parts.at(i)) + QLatin1String(" (")
                       + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters.join(QLatin1String(";;"));
}

QString firstPatternSuffix(const QString &pairs)
{
    // The extension may hold no dot or wildcard, so "*.tar.gz" and "*.*" both yield the empty
    // text.
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
    const QString patterns = pairs.section(QLatin1Char('|'), 1, 1);
    const QRegularExpressionMatch match =
        plain.match(patterns.section(QLatin1Char(';'), 0, 0).trimmed());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace kolabrix
