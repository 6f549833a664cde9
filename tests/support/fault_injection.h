#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>
#include <functional>

namespace kolabrix::testing {

// Simulates a full disk for the lifetime of the object: no file can grow beyond `bytes`.
// SIGXFSZ is ignored meanwhile, so a write past the limit fails instead of ending the process.
// Works as root, unlike permission-based faults.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction{};
};

// A child process that swaps the files under two names again and again for two seconds, while
// the test runs a command in a loop (one of the names a named pipe, the other what the command
// expects). At the end it opens both names for writing without blocking and fills the pipe, so
// a command that waited on it, in its open or in a read, is let go: a regression shows as a slow
// command, not as a hang.
class NameSwapper
{
public:
    NameSwapper(const QString &first, const QString &second);
    ~NameSwapper();
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

    bool started() const { return m_pid > 0; }

    // Runs `command` again and again until the swapping ends.
    struct Runs
    {
        qint64 slowestMs = 0;
        int count = 0;
    };
    Runs runWhileSwapping(const std::function<void()> &command);

private:
    pid_t m_pid = -1;
};

} // namespace kolabrix::testing
