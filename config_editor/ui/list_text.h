#pragma once

#include <QString>

class QPlainTextEdit;

namespace kolabrix::config {

// Puts `text` right after what the field holds, with no separator of its own: the list entries
// bring their line break with them. Costs the length of `text`, not of the whole field.
void appendToField(QPlainTextEdit *edit, const QString &text);

} // namespace kolabrix::config
