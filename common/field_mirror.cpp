#include "field_mirror.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kolabrix {

FieldMirror::FieldMirror(QPlainTextEdit *edit)
    : QObject(edit)
{
    follow(edit->document(), edit->document()->toRawText());
}

void FieldMirror::stopFollowing()
{
    disconnect(m_connection);
}

void FieldMirror::follow(QTextDocument *document, QString text)
{
    stopFollowing();
    m_document = document;
    // The same breaks the document splits blocks at: CR LF, CR, LF, and U+FDD0 and U+FDD1, which
    // it keeps for the start and end of frames. The text only shrinks, so an unshared one is
    // rewritten where it is, in one pass.
    QChar *const data = text.data();
    const qsizetype size = text.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i].unicode();
        if (unit == u'\r' || unit == u'\n' || unit == u'\uFDD0' || unit == u'\uFDD1') {
            if (unit == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                ++i;
            data[kept++] = QChar(QChar::ParagraphSeparator);
        } else {
            data[kept++] = data[i];
        }
    }
    text.truncate(kept);
    m_raw = std::move(text);
    resyncWhenLengthDiffers();
    m_connection = connect(document, &QTextDocument::contentsChange, this,
                           &FieldMirror::contentsChanged);
}

// A safety net for whatever the document took differently from the copy: it is read once more.
void FieldMirror::resyncWhenLengthDiffers()
{
    if (m_raw.size() != m_document->characterCount() - 1)
        m_raw = m_document->toRawText();
}

void FieldMirror::contentsChanged(int position, int removed, int added)
{
    // The document may report a range that reaches over its closing block separator, which the
    // raw text leaves out; both ends are cut to the text that exists. A report covering more
    // than what changed is harmless: the extra part is the same before and after.
    const qsizetype length = m_document->characterCount() - 1;
    const qsizetype start = std::clamp<qsizetype>(position, 0, m_raw.size());
    const qsizetype oldEnd = std::clamp<qsizetype>(qsizetype(position) + removed, start, m_raw.size());
    const qsizetype newEnd = std::clamp<qsizetype>(qsizetype(position) + added, start, length);
    QTextCursor cursor(m_document);
    cursor.setPosition(int(start));
    cursor.setPosition(int(newEnd), QTextCursor::KeepAnchor);
    m_raw.replace(start, oldEnd - start, cursor.selectedText());
    resyncWhenLengthDiffers();
}

FieldMirror *fieldMirror(const QPlainTextEdit *edit)
{
    return edit->findChild<FieldMirror *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace kolabrix
