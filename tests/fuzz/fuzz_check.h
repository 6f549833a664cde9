#pragma once

#include <cstdlib>

// A property that does not hold ends the run, so that libFuzzer keeps the input.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
