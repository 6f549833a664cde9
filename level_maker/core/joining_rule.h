#pragma once

#include <QByteArrayView>
#include <QString>

namespace kolabrix::level_maker {

// Lines read from a file go into the levels text one by one by the joining rule: an empty text
// becomes the line, otherwise CR LF and the line follow the text. This gives, in one piece, what
// the lines of `fileText` (ended by CR LF, CR or LF) add to a text that is empty
// (`ontoEmptyText`) or not; the caller appends it by the same rule. Onto an empty text, empty
// lines before the first non-empty one leave the text empty and are dropped. The only memory it
// takes is the result.
QString joinedLines(QByteArrayView fileText, bool ontoEmptyText);

} // namespace kolabrix::level_maker
