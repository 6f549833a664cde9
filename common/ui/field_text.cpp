#include "field_text.h"

#include "field_mirror.h"
#include "newline.h"
#include "numbered_text_edit.h"
#include "raw_text.h"
#include "text_file.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kolabrix {

// From the mirror when the field has one, else in one copy (walking the blocks one by one costs
// twenty times more on a long document).
QString fieldRawText(const QPlainTextEdit *edit)
{
    if (const FieldMirror *mirror = fieldMirror(edit))
        return mirror->rawText();
    return edit->document()->toRawText();
}

QString fieldText(const QPlainTextEdit *edit)
{
    const QString raw = fieldRawText(edit);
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

QByteArray fieldBytes(const QPlainTextEdit *edit, QByteArrayView before, QByteArrayView after)
{
    const QString raw = fieldRawText(edit);
    const QByteArray lineBreak = toFileBytes(newline());
    QByteArray bytes(before.size() + raw.size()
                         + (lineBreak.size() - 1) * edit->document()->blockCount() + after.size(),
                     Qt::Uninitialized);
    char *out = std::copy(before.begin(), before.end(), bytes.data());
    // Chunk by chunk, so that the converted text stays in the cache and no second buffer of the
    // document's size is made. The bulk conversion is vectorised; it turns the line separators
    // U+2029, like every other character outside Latin-1, into '?', so only the places holding
    // a '?' are looked at again.
    constexpr qsizetype chunkLength = 16 * 1024;
    qsizetype chunkStart = 0;
    while (chunkStart < raw.size()) {
        qsizetype chunkEnd = std::min(raw.size(), chunkStart + chunkLength);
        // A surrogate pair stays in one chunk.
        if (chunkEnd < raw.size() && raw.at(chunkEnd - 1).isHighSurrogate())
            ++chunkEnd;
        const QStringView chunk = QStringView(raw).sliced(chunkStart, chunkEnd - chunkStart);
        const QByteArray latin1 = chunk.toLatin1();
        const char *const in = latin1.constData();
        const qsizetype size = latin1.size();
        qsizetype done = 0;
        while (const void *found = std::memchr(in + done, '?', size_t(size - done))) {
            qsizetype at = static_cast<const char *>(found) - in;
            out = std::copy(in + done, in + at, out);
            const QChar original = chunk.at(at);
            if (original == QChar::ParagraphSeparator) {
                out = std::copy(lineBreak.cbegin(), lineBreak.cend(), out);
            } else {
                // A character beyond the basic plane takes two units but is one character.
                if (original.isHighSurrogate() && at + 1 < size && chunk.at(at + 1).isLowSurrogate())
                    ++at;
                *out++ = '?';
            }
            done = at + 1;
        }
        out = std::copy(in + done, in + size, out);
        chunkStart = chunkEnd;
    }
    out = std::copy(after.begin(), after.end(), out);
    bytes.truncate(out - bytes.data());
    return bytes;
}

// In the field's own document, as the editor sets a text: the old text is freed before the new
// one is built, so a long text is never held twice, and its memory is reused instead of taken
// fresh from the system. The text is given the raw form first, which the document splits as it
// would the line breaks, so that the mirror can take it over whole.
void setFieldText(QPlainTextEdit *edit, QString text)
{
    const qsizetype lines = makeRawText(text);
    FieldMirror *mirror = fieldMirror(edit);
    if (mirror)
        mirror->stopFollowing();
    // A numbered field takes the margin the new text needs while it is empty, where widening
    // costs nothing.
    if (auto *numbered = qobject_cast<NumberedTextEdit *>(edit)) {
        edit->clear();
        numbered->reserveLines(int(std::min<qsizetype>(lines, std::numeric_limits<int>::max())));
    }
    edit->setPlainText(text);
    // A new text is an edit like any other until the caller marks it saved (a load does, an
    // import does not); the editor would count it as unmodified.
    edit->document()->setModified(true);
    if (mirror)
        mirror->follow(edit->document(), std::move(text));
}

bool isFieldEmpty(const QPlainTextEdit *edit)
{
    return edit->document()->isEmpty();
}

void appendJoined(QPlainTextEdit *edit, const QString &text)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    // Two inserts in one undo step rather than one insert of newline() + text, which would copy
    // a long text once more.
    cursor.beginEditBlock();
    if (!isFieldEmpty(edit))
        cursor.insertText(newline());
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace kolabrix
