#pragma once

#include <QString>

namespace kolabrix {

// The line break of every file the tools write and of every multi-line field text: CR LF.
inline QString newline()
{
    return QStringLiteral("\r\n");
}

} // namespace kolabrix
