/*
 * Turns findings into the checker's text report, its JSON report and a one-line summary. The two
 * write functions hand the report to a sink piece by piece, in the order of the findings, and
 * textReport and jsonReport call them with a sink that appends to one buffer, so both ways give
 * the same bytes. Strings in the JSON pass through jsonText, which copies plain text whole and
 * leaves the rest to jsonString. No state is kept between calls.
 */
#include "report.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kolabrix::check {

namespace {

QByteArray jsonString(const QString &text)
{
    QByteArray json = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond the basic plane is a surrogate pair, encoded as one character; a
        // lone half has no UTF-8 form and goes as its escape.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            json += QStringView(text).sliced(i, 2).toUtf8();
            // The low half has been written with the high one; without this step the next round
            // would meet it alone and escape it.
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'"':
            json += "\\\"";
            break;
        case u'\\':
            json += "\\\\";
            break;
        case u'\n':
            json += "\\n";
            break;
        case u'\r':
            json += "\\r";
            break;
        case u'\t':
            json += "\\t";
            break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
            else
                json += QString(c).toUtf8();
        }
    }
    return json + '"';
}

// ', "fix": {...}': the fix's place and replacement, columns 1-based and the end exclusive.
QByteArray fixJson(const Fix &fix)
{
    // Starts with a comma because it continues an object that already has members; the caller
    // closes that object.
    return ", \"fix\": {\"line\": " + QByteArray::number(fix.line)
           + ", \"column\": " + QByteArray::number(fix.column)
           + ", \"endColumn\": " + QByteArray::number(fix.endColumn)
           + ", \"replacement\": " + jsonString(fix.replacement) + '}';
}

} // namespace

QByteArray jsonText(const QString &text)
{
    // Most texts need no escape: those are converted whole, the rest character by character.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        // These are the characters jsonString treats specially, so the two must change together.
        // One such character sends the whole text the slow way.
        return c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.isSurrogate();
    });
    if (!plain)
        return jsonString(text);
    QByteArray json;
    // The two extra bytes are for the quotes. The size is exact for ASCII; other characters take
    // more bytes in UTF-8 and the buffer grows.
    json.reserve(text.size() + 2);
    json += '"';
    json += text.toUtf8();
    json += '"';
    return json;
}

void writeTextReport(const QList<Finding> &findings, const ReportSink &sink)
{
    for (const Finding &f : findings) {
        // The line end is added after printable has run, as that would turn it into "?" and join
        // the lines.
        sink((printable(f.file + u':' + QString::number(f.line) + u':' + QString::number(f.column)
                        + QStringLiteral(": ") + severityName(f.severity) + QStringLiteral(": ")
                        + f.message + QStringLiteral(" [") + f.rule + u']')
              + u'\n')
                 .toUtf8());
    }
}

QByteArray textReport(const QList<Finding> &findings)
{
    QByteArray text;
    writeTextReport(findings, [&](QByteArrayView piece) { text += piece; });
    return text;
}

void writeJsonReport(const QList<Finding> &findings, const ReportSink &sink)
{
    sink("[");
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const Finding &f = findings[i];
        // Each object goes with its separator in one piece, so the report ends between objects.
        sink(QByteArray(i == 0 ? "\n" : ",\n") + "  {\"file\": " + jsonText(f.file) + ", \"line\": " + QByteArray::number(f.line)
             + ", \"column\": " + QByteArray::number(f.column)
             + ", \"severity\": " + jsonText(severityName(f.severity))
             + ", \"rule\": " + jsonText(f.rule) + ", \"message\": " + jsonText(f.message)
             + (f.fix ? fixJson(*f.fix) : QByteArray()) + '}');
    }
    // With no findings the report is "[]" and a line end. Otherwise the last object has no line
    // end yet, so one goes before the bracket.
    sink(findings.isEmpty() ? "]\n" : "\n]\n");
}

QByteArray jsonReport(const QList<Finding> &findings)
{
    QByteArray json;
    writeJsonReport(findings, [&](QByteArrayView piece) { json += piece; });
    return json;
}

QString summary(const QList<Finding> &findings, int filesChecked)
{
    if (findings.isEmpty())
        return QStringLiteral("no problems in ") + counted(filesChecked, QStringLiteral("file"));
    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype notes = 0;
    // Counts the files that have findings, each once however many it has; filesChecked plays no
    // part here.
    QSet<QString> files;
    for (const Finding &f : findings) {
        files.insert(f.file);
        switch (f.severity) {
        case Severity::Error:
            ++errors;
            break;
        case Severity::Warning:
            ++warnings;
            break;
        case Severity::Note:
            ++notes;
            break;
        }
    }
    return counted(errors, QStringLiteral("error")) + QStringLiteral(", ")
           + counted(warnings, QStringLiteral("warning")) + QStringLiteral(" and ")
           + counted(notes, QStringLiteral("note")) + QStringLiteral(" in ")
           + counted(files.size(), QStringLiteral("file"));
}

} // namespace kolabrix::check
