#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kolabrix::level_maker {

// Lines read from a file go into the levels text one by one by the joining rule: an empty text
// becomes the line, otherwise CR LF and the line follow the text. This gives, in one piece, what
// that adds to a text that is empty (`ontoEmptyText`) or not; the caller appends it by the same
// rule. Onto an empty text, empty lines before the first non-empty one leave the text empty and
// are dropped.
QString joinedLines(const QList<QByteArrayView> &lines, bool ontoEmptyText);

} // namespace kolabrix::level_maker
