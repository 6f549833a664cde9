#include "user_folders.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace kolabrix {

namespace {

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), else the default under the home folder.
QString baseFolder(const char *variable, const QString &defaultUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return joinPath(QDir::homePath(), defaultUnderHome);
}

const QString programFolder = QStringLiteral("kolabrix");

} // namespace

QString userStateFolder()
{
    return joinPath(baseFolder("XDG_STATE_HOME", QStringLiteral(".local/state")), programFolder);
}

QString userCacheFolder()
{
    return joinPath(baseFolder("XDG_CACHE_HOME", QStringLiteral(".cache")), programFolder);
}

bool makePrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makePrivateFolder(parent))
        return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
           || QFileInfo(folder).isDir();
}

} // namespace kolabrix
