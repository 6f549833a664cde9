#pragma once

#include <QString>
#include <QStringList>

namespace kolabrix::play {

// The places outside the game folder `folder` that the applet of its page `pageName` loads code
// from (addresses, or paths with their links followed), each once, in the page's order. Empty
// when all the code comes from the folder, and for a page that cannot be read (the check before
// a launch reports that).
QStringList codeFromOutside(const QString &folder, const QString &pageName);

} // namespace kolabrix::play
