#pragma once

#include <QString>
#include <QStringView>

namespace kolabrix {

// A text from a file as a message quotes it: in double quotes, control characters shown as "?",
// and a long text cut after 60 characters with "...". A file that is no text file at all (a
// picture, a program) then shows as a short, harmless line.
QString quoted(QStringView text);

// A text as it may go to a terminal, a log or a box: each control character shown as "?", so a
// name can neither split a line nor send a terminal escape.
QString printable(QStringView text);

} // namespace kolabrix
