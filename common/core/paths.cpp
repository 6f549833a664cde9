/*
 * Composes, shortens and restores path text without opening a file; only restoredPath looks at
 * what exists on disk.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace kolabrix {

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString documentTitle(const QString &path, const QString &program)
{
    if (path.isEmpty())
        return program + QStringLiteral("[*]");
    const QString name = QFileInfo(path).fileName();
    // fileName() is empty for "/", so the path itself stands in.
    return (name.isEmpty() ? path : name) + QStringLiteral("[*] - ") + program;
}

QString keptPath(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString restoredPath(const QString &kept, bool *moved)
{
    const QFileInfo file(kept);
    *moved = !kept.isEmpty() && !file.absoluteDir().exists();
    // If "/old" is gone, "/old/a.kxl" comes back as "a.kxl"; a missing file in an existing folder
    // keeps its full path.
    return *moved ? file.fileName() : kept;
}

} // namespace kolabrix
