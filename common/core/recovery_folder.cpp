#include "recovery_folder.h"

#include "paths.h"
#include "user_folders.h"

#include <QDir>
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
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder cannot be made");
        return false;
    }
    const QByteArray name = QFile::encodeName(folder);
    struct stat status{};
    if (::stat(name.constData(), &status) != 0) {
        *error = systemError(errno);
        return false;
    }
    if ((status.st_mode & 07777) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0) {
        *error = systemError(errno);
        return false;
    }
    return true;
}

QString pendingWritePath(const QString &path)
{
    return path + QStringLiteral(".new");
}

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(pendingWritePath(path));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    // A file left by an earlier run may carry other permissions.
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
