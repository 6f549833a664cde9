#include "field_text.h"

#include "newline.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kolabrix {

QString fieldText(const QPlainTextEdit *edit)
{
    const QTextDocument *document = edit->document();
    QString text;
    text.reserve(document->characterCount() + document->blockCount());
    const QString lineBreak = newline();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += lineBreak;
        text += block.text();
    }
    return text;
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
