#pragma once

#include "ratios.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kolabrix::bench {

// The ratios as the benchmark's counters `name`, `name_lowest` and `name_highest`.
inline void countRatios(benchmark::State &state, const std::string &name, const Ratios &ratios)
{
    state.counters[name] = ratios.median;
    state.counters[name + "_lowest"] = ratios.lowest;
    state.counters[name + "_highest"] = ratios.highest;
}

} // namespace kolabrix::bench
