#pragma once

#include <QString>

namespace kolabrix {

// Why what the programs read back from `folder` (unsaved work, the compiled applet host) could
// come from someone else, or the empty text when it cannot: the folder must be a real folder,
// not a symbolic link, belong to this user and be writable by its owner alone, and so must every
// entry directly in it (a symbolic link among them counts against it). A folder that does not
// exist holds nothing to distrust. The reason finishes the sentence "... is not used: ...".
QString folderDistrust(const QString &folder);

// The warning that names a folder left unused and why.
QString distrustedFolderMessage(const QString &folder, const QString &reason);

} // namespace kolabrix
