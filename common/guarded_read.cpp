#include "guarded_read.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix {

namespace {

FileRead refused(const QString &reason)
{
    return {std::nullopt, reason};
}

// Numbers in reasons with thousands separators, the same on every machine.
QString grouped(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

QString byteCount(qint64 bytes)
{
    return grouped(bytes) + QStringLiteral(" bytes");
}

// Closes the descriptor on every way out.
class Handle
{
public:
    explicit Handle(int fd) : m_fd(fd) {}
    ~Handle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to `wanted` bytes, or to the end of the file when it is shorter. When `limit` is
// given, one byte more is asked for, so a file that grew past the limit after the size check is
// still caught.
FileRead readGuarded(const QString &path, qint64 wanted, std::optional<qint64> limit)
{
    if (path.isEmpty())
        return refused(QStringLiteral("no file name was given"));
    const Handle handle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (handle.fd() < 0)
        return refused(QStringLiteral("it cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status{};
    if (::fstat(handle.fd(), &status) != 0)
        return refused(QStringLiteral("it cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(status.st_mode))
        return refused(QStringLiteral("it is not a regular file"));
    if (limit && status.st_size > *limit)
        return refused(QStringLiteral("it is larger than %1").arg(byteCount(*limit)));

    const qint64 capacity = std::min<qint64>(wanted, limit ? *limit + 1 : wanted);
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(std::min<qint64>(capacity, status.st_size + 1)));
        qsizetype filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                if (filled >= capacity)
                    break;
                bytes.resize(qsizetype(std::min<qint64>(capacity, qint64(filled) * 2 + 4096)));
            }
            const ssize_t got = ::read(handle.fd(), bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return refused(QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
            if (got == 0)
                break;
            filled += got;
        }
        bytes.truncate(filled);
        bytes.squeeze();
    } catch (const std::bad_alloc &) {
        return refused(QStringLiteral("there is not enough memory to read it"));
    }
    if (limit && bytes.size() > *limit)
        return refused(QStringLiteral("it is larger than %1").arg(byteCount(*limit)));
    return {std::move(bytes), QString()};
}

} // namespace

FileRead readFile(const QString &path, qint64 limit)
{
    return readGuarded(path, limit + 1, limit);
}

FileRead readTextFile(const QString &path, qint64 limit)
{
    FileRead read = readFile(path, limit);
    if (!read)
        return read;
    if (const std::optional<qsizetype> line = firstLineLongerThan(*read.bytes, readLimit::line))
        return refused(QStringLiteral("line %1 is longer than %2 characters")
                           .arg(grouped(*line), grouped(readLimit::line)));
    return read;
}

FileRead readFileStart(const QString &path, qint64 count)
{
    return readGuarded(path, count, std::nullopt);
}

std::optional<qsizetype> firstLineLongerThan(QByteArrayView bytes, qsizetype maxLength)
{
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    // The next CR and the next LF, each searched again only once the scan has passed it, so a
    // file with one kind of break is not searched to its end for the other kind at every line.
    const auto nextOf = [&](char c, qsizetype from) {
        const void *hit = std::memchr(data + from, c, size_t(size - from));
        return hit ? qsizetype(static_cast<const char *>(hit) - data) : size;
    };
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    qsizetype line = 1;
    qsizetype start = 0;
    for (;;) {
        if (nextCr < start)
            nextCr = nextOf('\r', start);
        if (nextLf < start)
            nextLf = nextOf('\n', start);
        const qsizetype end = std::min(nextCr, nextLf);
        if (end - start > maxLength)
            return line;
        if (end == size)
            return std::nullopt;
        start = end + ((data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1);
        ++line;
    }
}

} // namespace kolabrix
