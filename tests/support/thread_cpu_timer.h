#pragma once

#include <QtGlobal>

#include <ctime>

namespace kolabrix::testing {

// The processor time this thread has spent since it started. A bound on how long a refusal may
// take holds on a busy machine, where the wall clock also counts the time other processes had.
class ThreadCpuTimer
{
public:
    ThreadCpuTimer() : m_start(now()) {}

    qint64 elapsed() const { return (now() - m_start) / 1'000'000; }

private:
    static qint64 now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    }

    qint64 m_start;
};

} // namespace kolabrix::testing
