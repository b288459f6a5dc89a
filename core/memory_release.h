#pragma once
// Gives the free memory of the heap back to the system. The C library keeps the pages a run's
// engines freed for later allocations, so a long-lived process would stay at its peak size after
// the run; this asks it to return them. The trim walks every free chunk of the heap, which costs
// milliseconds in a fragmented heap even when nothing can go back, so it runs only when the
// process has grown by c_release_growth since the last trim (a run that left memory behind); else
// the call costs one read of /proc/self/statm. For the end of a teardown; safe from any thread.
#include <cstdint>
#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#endif

namespace zt {

inline constexpr uint64_t c_release_growth = uint64_t{32} << 20;

#if defined(__GLIBC__)
namespace memory_detail {

// The resident size of the process in bytes; 0 when it cannot be read.
inline uint64_t resident_bytes() noexcept {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    const char* p = text;
    while (*p != '\0' && *p != ' ') ++p;  // the first field is the total size
    const unsigned long long pages = std::strtoull(p, nullptr, 10);
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The resident size after the last trim (the least seen since, as a process shrinks by other means).
inline std::atomic<uint64_t>& resident_after_release() {
    static std::atomic<uint64_t> size{0};
    return size;
}

} // namespace memory_detail
#endif

// Notes the size of the process before the work whose memory release_free_memory gives back (a
// manager's or a solver's construction), unless a size was noted already: the first release then
// trims only when that work grew the process.
inline void note_process_size() noexcept {
#if defined(__GLIBC__)
    uint64_t none = 0;
    memory_detail::resident_after_release().compare_exchange_strong(none, memory_detail::resident_bytes(),
                                                                    std::memory_order_relaxed);
#endif
}

inline void release_free_memory() noexcept {
#if defined(__GLIBC__)
    std::atomic<uint64_t>& last = memory_detail::resident_after_release();
    const uint64_t now = memory_detail::resident_bytes();
    uint64_t seen = last.load(std::memory_order_relaxed);
    if (now != 0 && now < seen + c_release_growth) {
        while (now < seen && !last.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
        return;
    }
    malloc_trim(0);
    last.store(memory_detail::resident_bytes(), std::memory_order_relaxed);
#endif
}

} // namespace zt
