#pragma once

#include <QString>

namespace kolabrix {

// Turns `text` in place into the raw form a text document keeps: every line break becomes one
// U+2029. The breaks are the ones the document splits blocks at: CR LF, CR, LF, U+2029, and
// U+FDD0 and U+FDD1, which it keeps for the start and end of frames. Returns the number of lines
// (one more than the breaks). Costs one pass, and no copy unless the text is shared.
qsizetype makeRawText(QString &text);

} // namespace kolabrix
