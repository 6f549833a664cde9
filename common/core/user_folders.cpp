#include "user_folders.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const QByteArray name = QFile::encodeName(folder);
    struct stat status{};
    if (::lstat(name.constData(), &status) == 0)
        return S_ISDIR(status.st_mode); // a link is refused, and left as it is
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !QFileInfo(parent).isDir() && !makePrivateFolder(parent))
        return false;
    if (::mkdir(name.constData(), S_IRWXU) != 0)
        return errno == EEXIST && ::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode);
    // The umask may have taken the owner's rights: set them on the folder just made, through a
    // handle that cannot be a link put in its place meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    return done;
}

} // namespace kolabrix
