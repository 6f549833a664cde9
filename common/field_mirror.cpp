#include "field_mirror.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kolabrix {

FieldMirror::FieldMirror(QPlainTextEdit *edit)
    : QObject(edit)
{
    follow(edit->document());
}

void FieldMirror::follow(QTextDocument *document)
{
    disconnect(m_connection);
    m_document = document;
    m_raw = document->toRawText();
    m_connection = connect(document, &QTextDocument::contentsChange, this,
                           &FieldMirror::contentsChanged);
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
    if (m_raw.size() != length)
        m_raw = m_document->toRawText();
}

FieldMirror *fieldMirror(const QPlainTextEdit *edit)
{
    return edit->findChild<FieldMirror *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace kolabrix
