#include "core/run_stop.h"

#include <atomic>

namespace zt {

namespace {
std::atomic<bool> s_stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop request is set from signal handlers");
} // namespace

void request_run_stop() noexcept {
    s_stop_requested.store(true, std::memory_order_relaxed);
}

bool run_stop_requested() noexcept {
    return s_stop_requested.load(std::memory_order_relaxed);
}

void clear_run_stop() noexcept {
    s_stop_requested.store(false, std::memory_order_relaxed);
}

} // namespace zt
