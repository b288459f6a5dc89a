#pragma once
// Shared pieces of the manager, storage and LP bindings: the Python face of the log level (a scoped
// copy of the native level enumeration, so its values compare equal only among themselves), the
// no-manager guard and the range guard.
#include <cstdint>

#include "core/log_manager.h"
#include "python/interpreter_end.h"
#include "python/service_gate.h"
#include "python/stop_on_interrupt.h"

namespace zt::pyb {

enum class log_level : std::uint8_t {
    unknown = 0,
    alert = 1,
    critical = 2,
    error = 3,
    warning = 4,
    notice = 5,
    info = 6,
    debug = 7,
    trace = 8,
    console_only = 9,
    file_only = 10,
};

inline logs::level_type to_native(log_level level) noexcept {
    return static_cast<logs::level_type>(level);
}

// Raises RuntimeError "talvex: no manager exists" while no service root is alive (before the first
// manager and after the last one is gone): the log functions and the storage constructors need it.
void require_root();

// A call that works on the manager's services without the GIL holds one of these from before it
// releases the GIL until it has finished, so the services it needs outlive it. While a teardown of
// what it needs waits or goes on, a use begins only after it (on a thread that holds a use already,
// at once): the construction then waits, without the GIL when it holds it. Made with the GIL or by
// a thread that holds none; ended before the GIL is taken back. Counted as a use of the thread that
// made it, also when another thread ends and resumes it (a callback on a worker thread pauses the
// solve that calls it).
class service_use {
public:
    explicit service_use(service_need need);
    ~service_use();
    service_use(const service_use&) = delete;
    service_use& operator=(const service_use&) = delete;
    // Ends the use early (before the GIL is taken back); the destructor then does nothing.
    void end();
    // Counts the use again after end(), as its construction does.
    void resume();

private:
    service_need need_;
    service_gate::held_counts* held_;
    bool active_ = true;
};

// Runs work() without the GIL as a use of `need` (it logs through the manager's log): a call that
// reads or writes a file, which may be a pipe whose other end is another thread of this process.
template <class F>
decltype(auto) without_gil(service_need need, F&& work) {
    service_use use(need);
    gil_released nogil;
    // Ends the use before the GIL is taken back: a teardown may be waiting for it.
    struct end_first {
        service_use& use;
        ~end_first() { use.end(); }
    } ending{use};
    return work();
}

// A write outside any run of a file the program names (a manager's configuration, a storage's
// model), made with the GIL: work() runs without it as a use of the root's services, and Ctrl-C, a
// signal handler's exception or a manager's stop() end its waits on a pipe whose reader takes
// nothing (stoppable_outside_a_run).
template <class F>
decltype(auto) stoppable_write_without_gil(F&& work) {
    return stoppable_outside_a_run(reached_by::interrupt_and_stop, [&](std::shared_ptr<const run_stop_state> stop) {
        return without_gil(service_need::root, [&] {
            const fs::stoppable_call call(std::move(stop));
            return work();
        });
    });
}

// The manager's stop (`run`: the run's services) or deletion (`root`: all of them) for its life: no
// new use of what it tears down begins meanwhile, so it waits only for the uses going on when it
// began. Made with the GIL.
class service_teardown {
public:
    explicit service_teardown(service_need scope);
    ~service_teardown();
    service_teardown(const service_teardown&) = delete;
    service_teardown& operator=(const service_teardown&) = delete;
    // Returns once none of those uses is held; releases the GIL while it waits.
    void wait_for_users();

private:
    service_need scope_;
};

// Gives the heap's free memory back to the system (zt::release_free_memory) without the GIL when
// the calling thread holds it, so other Python threads go on meanwhile.
void release_free_memory_without_gil() noexcept;

// Raises IndexError (the framework vectors' text) unless i < n.
void check_index(uint64_t i, uint64_t n);

} // namespace zt::pyb
