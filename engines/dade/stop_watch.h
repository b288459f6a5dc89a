#pragma once
// Stop-watch arithmetic of the solver on the process clock (microseconds).
#include "core/base_time.h"

#include <cstdint>

namespace dade {

struct stop_watch {
    uint64_t start_time = 0;
    uint64_t stop_time = 0;
    uint64_t elapsed_time = 0;
    uint64_t limit = 0;
    bool running = false;
};
using global_timer_t = stop_watch;

inline int64_t now_us() { return static_cast<int64_t>(zt::get_system_time()); }

inline void watch_start(stop_watch& w) {
    w.start_time = w.stop_time = static_cast<uint64_t>(now_us());
    w.elapsed_time = 0;
    w.running = true;
}
inline void watch_stop(stop_watch& w) {
    if (!w.running) return;
    w.stop_time = static_cast<uint64_t>(now_us());
    w.elapsed_time += w.stop_time - w.start_time;
    w.running = false;
}
// Now minus the start.
template <typename T>
int64_t since_start(const T& w) {
    return now_us() - static_cast<int64_t>(w.start_time);
}
// Measured time: now + accumulated - start.
template <typename T>
int64_t measured(const T& w) {
    return now_us() + static_cast<int64_t>(w.elapsed_time) - static_cast<int64_t>(w.start_time);
}
// Stop minus start.
template <typename T>
int64_t span(const T& w) {
    return static_cast<int64_t>(w.stop_time) - static_cast<int64_t>(w.start_time);
}
// True once the measured time reached the limit; stops the watch first when asked.
inline bool watch_cutoff_check(stop_watch& w, bool stop) {
    if (measured(w) < static_cast<int64_t>(w.limit)) return false;
    if (stop) watch_stop(w);
    return true;
}
const char* flex_time(uint64_t microseconds);

} // namespace dade
