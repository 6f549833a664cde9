#pragma once

#include <QString>

namespace kolabrix {

// A file in a folder: the folder text, "/" and the name, without a second "/" when the
// folder text already ends in one (the root "/").
QString joinPath(const QString &folder, const QString &name);

// A main window's title, as desktop programs name their document: "levels.kxl[*] - Kolabrix
// Level Maker" (Qt shows "[*]" as the unsaved marker), or the program's name alone with the
// marker while there is no document. A folder is named by its last part, the root "/" by itself.
QString documentTitle(const QString &path, const QString &program);

// A path as recovered work keeps it: absolute, so that the work goes back to the file it came
// from whichever folder the program starts in next. The empty path stays empty.
QString keptPath(const QString &path);

// A kept path brought back: the path itself while its folder exists; otherwise the file's name
// alone (which names it in the folder the program runs in), and `moved` is set for the caller
// to say so.
QString restoredPath(const QString &kept, bool *moved);

} // namespace kolabrix
