#pragma once
// The count of the calls that use the manager's services without the GIL, and the gate that the
// manager's stop and deletion close while they wait for those calls and tear down (service_use and
// service_teardown in bind_main.h are its Python face). Free of Python, so it is tested on its
// own. Thread-safe.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zt::pyb {

// What a call that goes on without the GIL needs of the manager's services. `run`: the engines
// and the shared thread pool, which the manager's stop tears down (the manager's run, a formula
// encoder's run). `root`: only the services of the root (its log), which live until the manager's
// deletion (a vevo.LinearSolver solve).
enum class service_need : uint8_t { run, root };

class service_gate {
public:
    // Runs one wait of the gate: the Python side releases the GIL around it. Null: waits as it is.
    using wait_runner = void (*)(const std::function<void()>& wait);
    explicit service_gate(wait_runner runner = nullptr) : runner_(runner) {}

    // The uses one thread holds, by need. A use is counted in the counts of the thread that began it,
    // also when another thread ends or begins it again (a solve's use paused by its callback on a
    // worker thread).
    using held_counts = std::atomic<int>[2];
    // The calling thread's counts (one set per thread, shared by every gate: there is one per process).
    static held_counts& this_thread_counts() noexcept;

    // Counts a use of `need` by the thread of `held` (by default the calling one). While a teardown
    // that covers it is pending, waits for the teardown's end first, unless that thread holds a use
    // already (the new one is part of that call).
    void begin_use(service_need need, held_counts& held);
    void end_use(service_need need, held_counts& held);
    void begin_use(service_need need) { begin_use(need, this_thread_counts()); }
    void end_use(service_need need) { end_use(need, this_thread_counts()); }

    // A teardown of `scope` (`run`: the stop's, covering run uses; `root`: the deletion's, covering
    // both) is pending from begin to end: no new use that it covers begins meanwhile.
    void begin_teardown(service_need scope);
    void end_teardown(service_need scope);
    // Returns once no use that `scope` covers is held.
    void wait_for_users(service_need scope);

    // In a child just forked (from a fork handler, on the forking thread): the child has none of the
    // parent's other threads, so only the uses of the forking thread stay counted and no teardown
    // is pending.
    void forget_other_threads_after_fork() noexcept;

private:
    static constexpr size_t c_need_count = 2;
    // Waits until `ready` holds under the lock, through the runner.
    void wait_until(const std::function<bool()>& ready);
    // Whether no use that `scope` covers is held (under the lock).
    bool idle(service_need scope) const;

    wait_runner runner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int users_[c_need_count] = {0, 0};
    int closing_[c_need_count] = {0, 0};
};

} // namespace zt::pyb
