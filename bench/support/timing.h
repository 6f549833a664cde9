#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace kolabrix::bench {

// The time `work` takes, with the events it posted handled, in nanoseconds.
inline qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed();
}

template <typename Sample>
double median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end());
    return double(samples.at(samples.size() / 2));
}

} // namespace kolabrix::bench
