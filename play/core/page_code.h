#pragma once

#include <QString>
#include <QStringList>

namespace kolabrix::play {

// Where the applet of the page `pageName` in the game folder `folder` loads code from outside
// that folder: a code base or archive that is an address (http:, file:, //host/...) or a path
// that leads out of the folder (links followed), each as the place it names. Empty when all the
// code comes from the folder, and for a page that cannot be read (the check before a launch
// reports that).
QStringList codeFromOutside(const QString &folder, const QString &pageName);

} // namespace kolabrix::play
