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

namespace {

// Turns the field's raw text into file bytes a chunk at a time: `out.room(length)` gives where
// the bytes of a chunk of `length` characters go (at most two bytes a character), and
// `out.filled(end)` takes them. The bulk conversion is vectorised; it turns the line separators
// U+2029, like every other character outside Latin-1, into '?', so only the places holding a
// '?' are looked at again. Chunks of a million characters bound what a long text holds twice,
// and write a file of a few megabytes in a few large writes: each write costs a system call.
template <typename Out>
void composeFileBytes(const QString &raw, Out &out)
{
    const QByteArray lineBreak = toFileBytes(newline());
    constexpr qsizetype chunkLength = fieldBytesPiece;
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
        char *to = out.room(size);
        qsizetype done = 0;
        while (const void *found = std::memchr(in + done, '?', size_t(size - done))) {
            qsizetype at = static_cast<const char *>(found) - in;
            to = std::copy(in + done, in + at, to);
            const QChar original = chunk.at(at);
            if (original == QChar::ParagraphSeparator) {
                to = std::copy(lineBreak.cbegin(), lineBreak.cend(), to);
            } else {
                // A character beyond the basic plane takes two units but is one character.
                if (original.isHighSurrogate() && at + 1 < size && chunk.at(at + 1).isLowSurrogate())
                    ++at;
                *to++ = '?';
            }
            done = at + 1;
        }
        out.filled(std::copy(in + done, in + size, to));
        chunkStart = chunkEnd;
    }
}

// The bytes go into one buffer sized for the whole text.
struct IntoBuffer
{
    char *end;
    char *room(qsizetype) { return end; }
    void filled(char *newEnd) { end = newEnd; }
};

// The bytes of each chunk go through one reused buffer to the file.
struct IntoFile
{
    WholeFileWriter &file;
    QByteArray buffer;
    char *room(qsizetype length)
    {
        if (buffer.size() < 2 * length)
            buffer.resize(2 * length);
        return buffer.data();
    }
    void filled(char *end) { file.write(QByteArrayView(buffer.constData(), end - buffer.constData())); }
};

} // namespace

QByteArray fieldBytes(const QPlainTextEdit *edit, QByteArrayView before, QByteArrayView after)
{
    const QString raw = fieldRawText(edit);
    const qsizetype lineBreakLength = newline().size();
    QByteArray bytes(before.size() + raw.size()
                         + (lineBreakLength - 1) * edit->document()->blockCount() + after.size(),
                     Qt::Uninitialized);
    IntoBuffer out{std::copy(before.begin(), before.end(), bytes.data())};
    composeFileBytes(raw, out);
    char *end = std::copy(after.begin(), after.end(), out.end);
    bytes.truncate(end - bytes.data());
    return bytes;
}

bool writeFieldFile(const QString &path, const QPlainTextEdit *edit, QByteArrayView before,
                    QByteArrayView after)
{
    WholeFileWriter file(path);
    file.write(before);
    IntoFile out{file, QByteArray()};
    composeFileBytes(fieldRawText(edit), out);
    file.write(after);
    return file.commit();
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
