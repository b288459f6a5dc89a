#pragma once
// Gives the free memory of the heap back to the system. The C library keeps the pages a run's
// engines freed for later allocations, so a long-lived process would stay at its peak size after
// the run; this asks it to return them (it costs little when there is little to return). For the
// end of a teardown; safe from any thread.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zt {

inline void release_free_memory() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zt
