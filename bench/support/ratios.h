#pragma once

#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kolabrix::bench {

// A command against its floor over rounds in which the two ran one after the other. The rounds
// are cut into a few alternations of consecutive rounds; each alternation gives the ratio of its
// medians. The median of those ratios is the figure, the lowest and highest its spread: one
// lucky or unlucky stretch moves the spread, not the figure, and a wide spread says the machine
// was busy. (The ratio of single rounds would spread far on microsecond timings, where one round
// that a context switch hits is many times the others.)
struct Ratios
{
    double median = 0;
    double lowest = 0;
    double highest = 0;
};

constexpr size_t alternations = 5;

// Pairs the i-th command sample with the i-th floor sample.
template <typename Sample>
Ratios alternationRatios(const std::vector<Sample> &command, const std::vector<Sample> &floor)
{
    const size_t rounds = std::min(command.size(), floor.size());
    const size_t parts = std::min(rounds, alternations);
    std::vector<double> ratios;
    for (size_t part = 0; part < parts; ++part) {
        const auto begin = std::ptrdiff_t(rounds * part / parts);
        const auto end = std::ptrdiff_t(rounds * (part + 1) / parts);
        ratios.push_back(
            median(std::vector<Sample>(command.begin() + begin, command.begin() + end))
            / median(std::vector<Sample>(floor.begin() + begin, floor.begin() + end)));
    }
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
