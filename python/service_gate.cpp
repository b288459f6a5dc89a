#include "python/service_gate.h"

#include <new>

namespace zt::pyb {

namespace {

size_t index_of(service_need need) {
    return static_cast<size_t>(need);
}

// Uses held by this thread, by need (of any gate: there is one per process).
thread_local service_gate::held_counts t_held = {0, 0};

int held_by(const service_gate::held_counts& held) {
    return held[0].load(std::memory_order_relaxed) + held[1].load(std::memory_order_relaxed);
}

// The stop tears down the run's services, the deletion all of them.
bool covers(service_need scope, size_t need) {
    return need <= index_of(scope);
}

} // namespace

void service_gate::wait_until(const std::function<bool()>& ready) {
    const std::function<void()> wait = [this, &ready] {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, ready);
    };
    if (runner_ != nullptr) runner_(wait);
    else wait();
}

service_gate::held_counts& service_gate::this_thread_counts() noexcept {
    return t_held;
}

void service_gate::begin_use(service_need need, held_counts& held) {
    const size_t k = index_of(need);
    // Counted only once the runner has returned (the GIL taken back), never by a thread that is
    // still on its way back to the GIL.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (held_by(held) > 0 || closing_[k] == 0) {
                ++users_[k];
                held[k].fetch_add(1, std::memory_order_relaxed);
                return;
            }
        }
        wait_until([this, k] { return closing_[k] == 0; });
    }
}

void service_gate::end_use(service_need need, held_counts& held) {
    const size_t k = index_of(need);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --users_[k];
    }
    held[k].fetch_sub(1, std::memory_order_relaxed);
    changed_.notify_all();
}

void service_gate::begin_teardown(service_need scope) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t k = 0; k < c_need_count; ++k)
        if (covers(scope, k)) ++closing_[k];
}

void service_gate::end_teardown(service_need scope) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t k = 0; k < c_need_count; ++k)
            if (covers(scope, k)) --closing_[k];
    }
    changed_.notify_all();
}

bool service_gate::idle(service_need scope) const {
    for (size_t k = 0; k < c_need_count; ++k)
        if (covers(scope, k) && users_[k] != 0) return false;
    return true;
}

void service_gate::wait_for_users(service_need scope) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (idle(scope)) return;
    }
    wait_until([this, scope] { return idle(scope); });
}

void service_gate::forget_other_threads_after_fork() noexcept {
    // Another thread of the parent may have held the mutex: the child's copy starts afresh.
    new (&mutex_) std::mutex();
    new (&changed_) std::condition_variable();
    for (size_t k = 0; k < c_need_count; ++k) {
        users_[k] = t_held[k].load(std::memory_order_relaxed);
        closing_[k] = 0;
    }
}

} // namespace zt::pyb
