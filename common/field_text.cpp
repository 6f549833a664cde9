#include "field_text.h"

#include "field_mirror.h"
#include "newline.h"
#include "text_file.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kolabrix {

namespace {

// The document's characters with U+2029 between blocks: from the mirror when the field has one,
// else in one copy (walking the blocks one by one costs twenty times more on a long document).
QString rawText(const QPlainTextEdit *edit)
{
    if (const FieldMirror *mirror = fieldMirror(edit))
        return mirror->rawText();
    return edit->document()->toRawText();
}

} // namespace

QString fieldText(const QPlainTextEdit *edit)
{
    const QString raw = rawText(edit);
    const QString lineBreak = newline();
    QString text;
    text.reserve(raw.size() + edit->document()->blockCount());
    qsizetype start = 0;
    for (qsizetype end; (end = raw.indexOf(QChar::ParagraphSeparator, start)) >= 0; start = end + 1) {
        text += QStringView(raw).sliced(start, end - start);
        text += lineBreak;
    }
    text += QStringView(raw).sliced(start);
    return text;
}

QByteArray fieldBytes(const QPlainTextEdit *edit)
{
    const QString raw = rawText(edit);
    const QByteArray lineBreak = toFileBytes(newline());
    QByteArray bytes(raw.size() + (lineBreak.size() - 1) * edit->document()->blockCount(),
                     Qt::Uninitialized);
    char *out = bytes.data();
    const QChar *in = raw.constData();
    const QChar *const end = in + raw.size();
    for (; in != end; ++in) {
        const char16_t unit = in->unicode();
        if (unit < 256) {
            *out++ = char(unit);
        } else if (unit == QChar::ParagraphSeparator) {
            out = std::copy(lineBreak.cbegin(), lineBreak.cend(), out);
        } else {
            // One '?' for a character outside Latin-1, also when it takes a surrogate pair.
            if (QChar::isHighSurrogate(unit) && in + 1 != end && in[1].isLowSurrogate())
                ++in;
            *out++ = '?';
        }
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

void setFieldText(QPlainTextEdit *edit, const QString &text)
{
    auto *document = new QTextDocument(edit);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(edit->font());
    document->setPlainText(text);
    // The editor deletes the first document, which it made itself, inside setDocument; one made
    // here is ours to delete.
    QTextDocument *previous = edit->document();
    const bool madeHere = previous->parent() == edit;
    edit->setDocument(document);
    if (madeHere)
        delete previous;
    if (FieldMirror *mirror = fieldMirror(edit))
        mirror->follow(document);
}

bool isFieldEmpty(const QPlainTextEdit *edit)
{
    return edit->document()->isEmpty();
}

void appendJoined(QPlainTextEdit *edit, const QString &text)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    if (isFieldEmpty(edit))
        cursor.insertText(text);
    else
        cursor.insertText(newline() + text);
}

} // namespace kolabrix
