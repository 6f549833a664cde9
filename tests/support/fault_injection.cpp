#include "fault_injection.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace kolabrix::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &m_previousAction);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    sigaction(SIGXFSZ, &m_previousAction, nullptr);
}

NameSwapper::NameSwapper(const QString &first, const QString &second)
{
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    const QByteArray parked = a + ".parked";
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    // A reader that closes the pipe while the filler goes in must end the writing, not this
    // process: the test's crash handler, inherited through fork, would keep it alive, and the
    // loads would go on until the watchdog stops the test.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    timespec start{};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        ::rename(a.constData(), parked.constData());
        ::rename(b.constData(), a.constData());
        ::rename(parked.constData(), b.constData());
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec - start.tv_sec < 2);
    for (const QByteArray &name : {a, b}) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        struct stat status{};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
            // As much as the pipe takes: a reader that holds the pipe open for writing itself
            // sees no end of file and waits for as many bytes as it asked for.
            static const char filler[4096] = {};
            while (::write(fd, filler, sizeof filler) > 0) {
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    ::_exit(0);
}

NameSwapper::~NameSwapper()
{
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
}

NameSwapper::Runs NameSwapper::runWhileSwapping(const std::function<void()> &command)
{
    Runs runs;
    while (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        QElapsedTimer timer;
        timer.start();
        command();
        runs.slowestMs = std::max(runs.slowestMs, timer.elapsed());
        ++runs.count;
    }
    m_pid = -1;
    return runs;
}

} // namespace kolabrix::testing
