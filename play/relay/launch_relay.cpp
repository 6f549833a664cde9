// kolabrix-launch-relay LOG LIMIT PROGRAM [ARGUMENT...]
//
// Runs the game with its output and errors going through a pipe to this relay, which writes
// them to LOG up to LIMIT bytes, then one line saying the log was cut, and from then on reads
// and drops the rest, so that the game never blocks on a full pipe nor fills the disk. LOG is a
// fresh file renamed into place: the log of a game still running from an earlier launch is
// never written over, and holds at most LIMIT bytes as well.
//
// A Java runtime that dies by a signal within its first seconds while mapping a class data
// sharing archive (-XX:SharedArchiveFile=PATH) has met a damaged archive: PATH is removed and
// the game started once more without it.
//
// Started detached by the programs, it outlives them; it is one process and one thread, so it
// forks and runs the game without the cares of a threaded program.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::string_view archiveOption = "-XX:SharedArchiveFile=";
// A runtime that maps a damaged archive dies before it runs a line of the game.
constexpr double startSeconds = 10.0;

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a full disk: what is lost is the log, never the game
        data += written;
        size -= size_t(written);
    }
}

// A fresh file only its owner may read, put in the log's place in one step.
int openFreshLog(const std::string &log)
{
    std::string temporary = log + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0 || rename(temporary.c_str(), log.c_str()) != 0) {
        unlink(temporary.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

// The log up to its limit; then the line that says so.
class CappedLog
{
public:
    CappedLog(int fd, long long limit) : m_fd(fd), m_limit(limit) {}

    void add(const char *data, size_t size)
    {
        if (m_fd < 0 || m_cut)
            return;
        const size_t room = size_t(m_limit - m_written);
        if (size <= room) {
            writeAll(m_fd, data, size);
            m_written += (long long)size;
            return;
        }
        writeAll(m_fd, data, room);
        m_written = m_limit;
        m_cut = true;
        const std::string line = "\n[The log was cut here: the game wrote more than "
                                 + std::to_string(m_limit) + " bytes. The rest is not kept.]\n";
        writeAll(m_fd, line.data(), line.size());
    }

private:
    int m_fd;
    long long m_limit;
    long long m_written = 0;
    bool m_cut = false;
};

// Runs the program, its output and errors into `log`, until it ends and no process holds the
// pipe any more; its wait status, or -1 when it could not be started.
int runInto(CappedLog &log, std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        const std::string failure = std::string("kolabrix-launch-relay: ") + argv[0]
                                    + " cannot be started: " + std::strerror(errno) + "\n";
        writeAll(STDERR_FILENO, failure.data(), failure.size());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        log.add(buffer, size_t(got));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kolabrix-launch-relay LOG LIMIT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string logPath = argv[1];
    char *end = nullptr;
    const long long limit = std::strtoll(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || limit < 0) {
        std::fprintf(stderr, "kolabrix-launch-relay: %s is no limit in bytes\n", argv[2]);
        return 2;
    }
    std::vector<std::string> arguments(argv + 3, argv + argc);
    CappedLog log(openFreshLog(logPath), limit);

    const double started = now();
    const int status = runInto(log, arguments);
    if (status < 0)
        return 1;
    const bool diedAtStart = WIFSIGNALED(status) && now() - started <= startSeconds;
    const auto archive = std::find_if(arguments.begin(), arguments.end(), [](const std::string &argument) {
        return argument.compare(0, archiveOption.size(), archiveOption) == 0;
    });
    if (!diedAtStart || archive == arguments.end())
        return 0;
    const std::string path = archive->substr(archiveOption.size());
    unlink(path.c_str());
    arguments.erase(archive);
    const std::string note = "[The class data sharing archive " + path
                             + " was damaged and is removed; the game starts again without it.]\n";
    log.add(note.data(), note.size());
    return runInto(log, arguments) < 0 ? 1 : 0;
}
