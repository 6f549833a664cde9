#include "recovery_folder.h"

#include "paths.h"
#include "private_folder.h"
#include "user_folders.h"

#include <QFileInfo>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix {

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

QString recoveryFolder()
{
    return joinPath(userStateFolder(), QStringLiteral("recovery"));
}

bool makeRecoveryFolder(const QString &folder, QString *error)
{
    if (!makePrivateFolder(folder)) {
        const QFileInfo info(folder);
        *error = info.isSymLink() ? QStringLiteral("it is a symbolic link")
                                  : QStringLiteral("the folder cannot be made");
        return false;
    }
    if (const QString distrust = folderDistrust(folder); !distrust.isEmpty()) {
        *error = distrust;
        return false;
    }
    // A folder of this user that others could read: made private through a handle that is the
    // folder itself, never a link put in its place.
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status{};
    const bool done = fd >= 0 && ::fstat(fd, &status) == 0
                      && ((status.st_mode & 07777) == S_IRWXU || ::fchmod(fd, S_IRWXU) == 0);
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    if (!done)
        *error = systemError(failure);
    return done;
}

QString pendingWritePath(const QString &path)
{
    return path + QStringLiteral(".new");
}

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(pendingWritePath(path));
    // Whatever an earlier run left under that name (a file of other permissions, a pipe that
    // would block the open) goes first: the write is always to a file made here and now.
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    bool done = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done && ::rename(temporary.constData(), target.constData()) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) {
        *error = systemError(failure);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace kolabrix
