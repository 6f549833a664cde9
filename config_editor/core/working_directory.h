#pragma once

#include <QString>
#include <QStringList>

namespace kolabrix::config {

// The working directory's text: an absolute path with "/", without a trailing separator except
// at the root "/".
QString directoryText(const QString &path);

// The working directory at start: the current folder, or the home folder when the current one
// was deleted before the program started. Such a folder has no path, and an empty working
// directory would put every file at the root of the file system.
QString startFolder();

// Whether the directory list can open `path`: an existing folder that can be listed.
bool canOpenDirectory(const QString &path);

// The drive list: the root folders of the mounted volumes a user can work in. Pseudo file
// systems and volumes whose root is no readable folder (a bind-mounted single file) are left out.
QStringList listedVolumes();
bool isListedVolume(const QString &fileSystemType, const QString &rootPath);

// The root of the volume that holds `path`.
QString volumeRootOf(const QString &path);

} // namespace kolabrix::config
