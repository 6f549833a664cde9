#pragma once

#include "level_edits.h"

#include <QList>

class QTextDocument;

namespace kolabrix::level_maker {

// Makes `changes` in `document` through one QTextCursor edit block, so that together they are
// one step of the document's own undo history. `joinPrevious` adds them to the step before
// instead (typing in one form field goes into one step). Changes that insert or remove lines
// are made one at a time, from the last line up, so that each finds its lines where it says.
void applyLineChanges(QTextDocument *document, const QList<LineChange> &changes,
                      bool joinPrevious = false);

} // namespace kolabrix::level_maker
