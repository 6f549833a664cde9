#pragma once

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include <QtGlobal>

namespace kolabrix::testing {

// Tests on inputs of tens of megabytes take many minutes under valgrind's memcheck; they skip
// there, while the plain and the sanitizer runs still go through them. Smaller rows of the same
// tests take the same code paths under memcheck.
inline bool runningUnderMemcheck()
{
#ifdef RUNNING_ON_VALGRIND
    return RUNNING_ON_VALGRIND;
#else
    return false;
#endif
}

inline constexpr qsizetype memcheckSizeLimit = 1024 * 1024;

} // namespace kolabrix::testing
