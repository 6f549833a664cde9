#pragma once

#include "guarded_read.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// A property that does not hold ends the run, so that libFuzzer keeps the input; the log says
// which one (the compiler fills in the caller's place).
inline void check(bool condition, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "property broken at %s:%d\n", file, line);
        std::abort();
    }
}

// The input as a program gets it from the guarded read with `limit`: the bytes as they are, or
// nothing where the read refuses them (over the limit, or a line over the line limit). Taken
// from memory, so that a target runs its rules, not the file system; fuzz_guarded_read checks
// that the read through a file gives the same.
inline std::optional<QByteArray> asGuardedReadGives(const uint8_t *data, size_t size, qint64 limit)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // No line is longer than the whole input: only an input over the line limit is scanned.
    if (input.size() > limit
        || (input.size() > kolabrix::readLimit::line
            && kolabrix::firstLineLongerThan(input, kolabrix::readLimit::line)))
        return std::nullopt;
    return input;
}
