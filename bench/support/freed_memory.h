#pragma once

#include <malloc.h>

namespace kolabrix::bench {

// glibc hands big freed blocks back to the system and maps fresh pages at the next allocation of
// that size. A fresh page costs a page fault, about 12 us on a virtual machine: some 85 ms for the
// 29 MB text of a big document. Which of two alternating variants pays then depends on where the
// allocator happened to put their blocks, not on their own work, and a ratio jumps between runs.
// Keeping freed memory in the process lets both reuse it alike. Memory measurements run in
// processes of their own without it.
inline void keepFreedMemory()
{
    // Every block comes from the heap. A threshold is not enough: glibc takes none above 32 MB,
    // and a text document grows its 29 MB buffer to 32 MB and a page, which a plain widget's
    // document then happens to grow in place at the heap's end and a second widget's does not.
    mallopt(M_MMAP_MAX, 0);
    // The heap is never trimmed back to the system.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace kolabrix::bench
