/*
 * Reads whole files, or their beginnings, within size limits and hands file errors back as
 * reasons. Every read passes through readGuarded, which gets a descriptor from openRegularFile,
 * keeps it in a Handle and fills a buffer; the text readers then walk the finished bytes with
 * FileLineCursor. Type and size are taken from the open descriptor and not from the name, so they
 * describe the very file that is read.
 */
#include "guarded_read.h"

#include "text_file.h"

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

QString byteCount(qint64 bytes)
{
    return groupedNumber(bytes) + QStringLiteral(" bytes");
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
class Handle
{
public:
    // Takes ownership of the descriptor; -1 is allowed and closes nothing. Copying is deleted
    // because two owners would close the same number twice, and by then it might belong to another
    // file.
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
    OpenedFile opened = openRegularFile(path, O_RDONLY);
    const Handle handle(opened.fd);
    if (handle.fd() < 0)
        return refused(opened.reason);
    const qint64 size = opened.size;
    if (limit && size > *limit)
        return refused(QStringLiteral("it is larger than %1").arg(byteCount(*limit)));

    // With a limit of 100 the capacity is 101: receiving the 101st byte is what proves the file
    // too long. Without a limit it is simply the count wanted.
    const qint64 capacity = std::min<qint64>(wanted, limit ? *limit + 1 : wanted);
    QByteArray bytes;
    try {
        // The extra byte leaves room to see the end of the file. For a 10-byte file the buffer is
        // 11: one read brings 10 bytes, the next returns 0, and the buffer need not grow.
        bytes.resize(qsizetype(std::min<qint64>(capacity, size + 1)));
        qsizetype filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                if (filled >= capacity)
                    break;
                // Reached when the file holds more than its reported size. A full 11-byte buffer
                // grows to 11 * 2 + 4096 = 4118 bytes, or to the capacity if that is less; the
                // constant keeps a tiny start from growing in tiny steps.
                bytes.resize(qsizetype(std::min<qint64>(capacity, qint64(filled) * 2 + 4096)));
            }
            const ssize_t got = ::read(handle.fd(), bytes.data() + filled, size_t(bytes.size() - filled));
            // A signal interrupted the call before any byte arrived, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return refused(QStringLiteral("it cannot be read (%1)").arg(systemText(errno)));
            if (got == 0)
                break;
            filled += got;
        }
        // Cuts off the part of the buffer that no read filled, then gives the spare memory back.
        bytes.truncate(filled);
        bytes.squeeze();
    } catch (const std::bad_alloc &) {
        return refused(outOfMemoryReason());
    }
    if (limit && bytes.size() > *limit)
        return refused(QStringLiteral("it is larger than %1").arg(byteCount(*limit)));
    return {std::move(bytes), QString()};
}

} // namespace

OpenedFile openRegularFile(const QString &path, int flags)
{
    if (path.isEmpty())
        return {-1, ENOENT, QStringLiteral("no file name was given")};
    // A name whose bytes were not valid in the file system's encoding reaches here with the
    // replacement character in their place: opening it would name another file.
    if (path.contains(QChar::ReplacementCharacter))
        return {-1, EILSEQ, QStringLiteral("its name is not valid in the file system's encoding")};
    // Without O_NONBLOCK, opening a pipe for reading could wait for a writer before fstat gets the
    // chance to reject it. The mode counts only when flags ask for a file to be created.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        return {-1, error, QStringLiteral("it cannot be opened (%1)").arg(systemText(error))};
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return {-1, error, QStringLiteral("it cannot be examined (%1)").arg(systemText(error))};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {-1, 0, QStringLiteral("it is not a regular file")};
    }
    return {fd, 0, QString(), qint64(status.st_size)};
}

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
                           .arg(groupedNumber(*line), groupedNumber(readLimit::line)));
    return read;
}

FileRead readTextFile(const QString &path, const TextLimits &limits)
{
    FileRead read = readFile(path, limits.bytes);
    if (!read)
        return read;
    // Counting to one past the limit is enough to tell "at the limit" from "over it". This test
    // comes first, so a file that breaks both limits is refused for its number of lines.
    if (countLines(*read.bytes, limits.lines + 1) > limits.lines)
        return refused(QStringLiteral("it has more than %1 lines").arg(groupedNumber(limits.lines)));
    if (const std::optional<qsizetype> line = firstLineLongerThan(*read.bytes, limits.lineLength))
        return refused(QStringLiteral("line %1 is longer than %2 characters")
                           .arg(groupedNumber(*line), groupedNumber(limits.lineLength)));
    return read;
}

FileRead readFileStart(const QString &path, qint64 count)
{
    return readGuarded(path, count, std::nullopt);
}

std::optional<qsizetype> firstLineLongerThan(QByteArrayView bytes, qsizetype maxLength)
{
    FileLineCursor cursor(bytes);
    // The condition tests whether a line was returned, not whether it holds text, so empty lines
    // are numbered and do not end the loop.
    for (qsizetype number = 1; const std::optional<QByteArrayView> line = cursor.next(); ++number) {
        if (line->size() > maxLength)
            return number;
    }
    return std::nullopt;
}

qsizetype countLines(QByteArrayView bytes, qsizetype stop)
{
    FileLineCursor cursor(bytes);
    qsizetype count = 0;
    // The count is tested before the cursor moves, so a stop of 0 returns 0 without taking a line.
    while (count < stop && cursor.next())
        ++count;
    return count;
}

QString notReadNote(const QString &reason)
{
    return QStringLiteral("The file was not read: ") + reason;
}

QString outOfMemoryReason()
{
    return QStringLiteral("there is not enough memory to read it");
}

QString groupedNumber(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

} // namespace kolabrix
