#pragma once

#include <QByteArray>
#include <QString>

namespace kolabrix {

// Where unsaved work is kept: $XDG_STATE_HOME/kolabrix/recovery, by default
// ~/.local/state/kolabrix/recovery.
QString recoveryFolder();

// Makes the folder (and its parents) where missing and leaves it readable by its owner only.
// False with the reason in `error` when that fails, and when the folder is not one this user
// alone can change (folderDistrust): then nothing is written to it either.
bool makeRecoveryFolder(const QString &folder, QString *error);

// Replaces `path` with `bytes` in one step: a file only its owner may read is written beside it,
// synced and renamed over it, so a crash or power cut leaves the old file or the new one, never
// a torn one. False with the reason in `error` when anything fails; the old file then stays.
// The file writePrivateFile writes first, beside `path`; what a crash in the middle leaves.
QString pendingWritePath(const QString &path);

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace kolabrix
