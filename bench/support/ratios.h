#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kolabrix::bench {

// A command against its floor over rounds in which the two ran one after the other: the ratio of
// each round's times, the median of those ratios and their spread. One lucky or unlucky round
// moves the spread, not the median, and a wide spread says the machine was busy.
struct Ratios
{
    double median = 0;
    double lowest = 0;
    double highest = 0;
};

// Pairs the i-th command sample with the i-th floor sample.
template <typename Sample>
Ratios roundRatios(const std::vector<Sample> &command, const std::vector<Sample> &floor)
{
    std::vector<double> ratios;
    const size_t rounds = std::min(command.size(), floor.size());
    for (size_t i = 0; i < rounds; ++i)
        ratios.push_back(double(command[i]) / double(floor[i]));
    if (ratios.empty())
        return {};
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back()};
}

// One measurement, where no rounds alternate (a peak of memory in a process of its own).
inline Ratios singleRatio(double command, double floor)
{
    const double ratio = command / floor;
    return {ratio, ratio, ratio};
}

// "ratio  1.12 (1.05 to 1.31)  (limit 1.25)": the median is what the limit judges.
inline std::string ratioText(const Ratios &ratios, double limit)
{
    char text[80];
    std::snprintf(text, sizeof text, "ratio %5.2f (%.2f to %.2f)  (limit %.2f)", ratios.median,
                  ratios.lowest, ratios.highest, limit);
    return text;
}

inline const char *limitVerdict(const Ratios &ratios, double limit)
{
    return ratios.median <= limit ? "ok" : "OVER";
}

} // namespace kolabrix::bench
