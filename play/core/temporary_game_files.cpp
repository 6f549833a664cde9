#include "temporary_game_files.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolabrix::play {

namespace {

// Names taken before giving up: each is tried only when the one before it exists.
constexpr int namesTried = 1000;

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

std::optional<QString> createTemporaryGameFile(const QString &folder, const QString &suffix,
                                               QByteArrayView bytes)
{
    const QString stem = QLatin1String(temporaryGamePrefix) + QString::number(::getpid()) + u'-';
    for (int number = 1; number <= namesTried; ++number) {
        const QString name = stem + QString::number(number) + suffix;
        const QByteArray path = QFile::encodeName(joinPath(folder, name));
        // O_EXCL: a file of that name, or a link, is never opened, let alone replaced.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const bool written = writeAll(fd, bytes);
        if (::close(fd) != 0 || !written) {
            ::unlink(path.constData());
            return std::nullopt;
        }
        return name;
    }
    return std::nullopt;
}

std::optional<QByteArray> pageWithLevel(QByteArrayView page, const QString &scenarioName)
{
    // Tags and attribute names as the host and the game read them: without regard to case.
    static const QRegularExpression appletEnd(QStringLiteral("</applet\\s*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression levelValue(
        QStringLiteral("(<param\\s+name\\s*=\\s*(?:\"level\"|'level'|level)\\s+value\\s*=\\s*)"
                       "(\"[^\"]*\"|'[^']*'|[^\\s>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1: one character a byte, so the page's other bytes go back out unchanged.
    QString text = QString::fromLatin1(page);
    const QRegularExpressionMatch end = appletEnd.match(text);
    if (!end.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch level = levelValue.match(text);
    if (level.hasMatch() && level.capturedStart() < end.capturedStart())
        text.replace(level.capturedStart(2), level.capturedLength(2), scenarioName);
    else
        text.insert(end.capturedStart(), QStringLiteral("<param name=Level value=") + scenarioName
                                             + QStringLiteral(">\r\n"));
    return text.toLatin1();
}

bool processRunning(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // A process that has ended but that nobody has waited for yet (where the system's first
    // process does not) is still there, as a zombie: it runs no more.
    QFile stat(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readLine(4096);
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state <= 1 || state >= line.size() || line.at(state) != 'Z';
}

QStringList removeLeftTemporaryGameFiles(const QString &folder)
{
    static const QRegularExpression ours(QLatin1String(temporaryGamePrefix)
                                         + QStringLiteral("(\\d+)-\\d+\\.[A-Za-z]+$"));
    QStringList removed;
    const QStringList names = QDir(folder).entryList(
        {QLatin1String(temporaryGamePrefix) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch() || match.capturedStart() != 0)
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (!ok || processRunning(pid))
            continue;
        const QByteArray path = QFile::encodeName(joinPath(folder, name));
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (::unlink(path.constData()) == 0)
            removed.append(name);
    }
    return removed;
}

} // namespace kolabrix::play
