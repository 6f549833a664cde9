#pragma once

#include <QString>

namespace kolabrix {

// The programs' own folder for state that outlives a run but is no document (the last launch's
// log, unsaved work): $XDG_STATE_HOME/kolabrix, by default ~/.local/state/kolabrix.
QString userStateFolder();

// The programs' own folder for what can be made again (the compiled applet host):
// $XDG_CACHE_HOME/kolabrix, by default ~/.cache/kolabrix.
QString userCacheFolder();

// Creates `folder` and its missing parents, the ones it creates readable by the user alone
// whatever the umask. False when that fails or when `folder` is a symbolic link or no folder.
bool makePrivateFolder(const QString &folder);

} // namespace kolabrix
