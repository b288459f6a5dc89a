#pragma once
// Stop-watch arithmetic of the solver on the process clock (microseconds), over the dispatcher's
// timer record.
#include "core/base_time.h"
#include "core/dispatcher.h"

#include <cstdint>

namespace dade {

using stop_watch = zt::events::timer;
using global_timer_t = zt::events::timer;

inline int64_t now_us() { return static_cast<int64_t>(zt::get_system_time()); }

inline void watch_start(stop_watch& w) { w.start(); }
inline void watch_stop(stop_watch& w) { w.stop(); }
// Now minus the start.
inline int64_t since_start(const stop_watch& w) { return now_us() - static_cast<int64_t>(w.start_time); }
// Measured time: now + accumulated - start.
inline int64_t measured(const stop_watch& w) {
    return now_us() + static_cast<int64_t>(w.elapsed_time) - static_cast<int64_t>(w.start_time);
}
// Stop minus start.
inline int64_t span(const stop_watch& w) {
    return static_cast<int64_t>(w.stop_time) - static_cast<int64_t>(w.start_time);
}
// True once the measured time reached the limit; stops the watch first when asked.
inline bool watch_cutoff_check(stop_watch& w, bool stop) { return w.cutoff_check(stop); }
inline const char* flex_time(uint64_t microseconds) { return zt::events::timer::get_flex(microseconds); }

} // namespace dade
