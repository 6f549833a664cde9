/*
 * Inserts through a cursor made for the call, so the field's own cursor is not set.
 */
#include "list_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace kolabrix::config {

void appendToField(QPlainTextEdit *edit, const QString &text)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

} // namespace kolabrix::config
