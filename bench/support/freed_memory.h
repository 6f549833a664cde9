#pragma once

#include <malloc.h>

namespace kolabrix::bench {

// glibc hands big freed blocks back to the system and maps fresh pages at the next allocation of
// that size. A fresh page costs a page fault, about 12 us on a virtual machine: some 85 ms for the
// 29 MB text of a big document. Which of two alternating variants pays then depends on which one
// freed last, not on its own work, and a ratio jumps between runs. Keeping freed memory in the
// process lets both reuse it alike. Memory measurements run in processes of their own without it.
inline void keepFreedMemory()
{
    // The largest threshold glibc takes: a document's text of up to 32 MB comes from the heap...
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // ...which is never trimmed back to the system.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace kolabrix::bench
