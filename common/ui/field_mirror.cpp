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

void FieldMirror::follow(QTextDocument *document, QString rawText)
{
    stopFollowing();
    m_document = document;
    m_raw = std::move(rawText);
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
