#pragma once
// Requests to stop a run: Ctrl-C in Python, a signal to the host program, stop() from another thread.
// Every engine reads the request of the run it works for where it checks its time limit and ends as
// it would at that limit; the frame then reports the run as stopped (103).
//
// A run is a run_stop_scope on the thread that drives it; the threads it starts (named threads and
// pool tasks) work for it too. A request reaches the runs it is meant for and only those:
// request_run_stop() (signals) every run going on when it is made, run_stop_scope::request() one run
// (a manager's stop()). A run that starts later is not stopped by an earlier request, and nothing but
// the run itself (or its owner) forgets its request, so concurrent runs neither lose nor steal one.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/result_status.h"

namespace zt {

// The stop state of one run, shared by the threads that work for it.
class run_stop_state {
public:
    run_stop_state() noexcept;
    // Only the process-wide requests made from now on count (the run's own request is kept).
    void restart() noexcept;
    void request() noexcept {
        own_requests_.fetch_add(1, std::memory_order_relaxed);
        requested_.store(true, std::memory_order_relaxed);
    }
    void clear() noexcept { requested_.store(false, std::memory_order_relaxed); }
    bool stop_requested() const noexcept;
    // The requests counted so far, each count only growing (restart() and clear() included): a
    // delivery of a file the run wrote after its end began is given up by a request made after it.
    struct request_marks {
        uint64_t own = 0;
        uint64_t process_wide = 0;
    };
    request_marks marks() const noexcept;
    // Whether a request (of the run, or process-wide) was made after `since` was taken.
    bool requested_since(const request_marks& since) const noexcept;

    // How many times the state restarted: a run of its owner is one start. Lock-free.
    uint64_t starts() const noexcept { return starts_.load(std::memory_order_relaxed); }

private:
    friend class run_stop_scope;
    std::atomic<bool> requested_{false};
    std::atomic<uint64_t> own_requests_{0};
    std::atomic<uint64_t> generation_at_start_{0};
    std::atomic<uint64_t> starts_{0};
};

using run_stop_handle = std::shared_ptr<run_stop_state>;

// Binds the calling thread to a run for the scope's life. A scope opened on a thread that already
// works for a run is part of it: the process-wide requests since the outer run began count, and an
// outer request made before the inner run opened carries over.
class run_stop_scope {
public:
    enum class counting { from_now, from_process_start };
    explicit run_stop_scope(counting from = counting::from_now);
    // Binds to a run state kept by its owner (a manager), counting requests from now.
    explicit run_stop_scope(run_stop_handle state);
    ~run_stop_scope();
    run_stop_scope(const run_stop_scope&) = delete;
    run_stop_scope& operator=(const run_stop_scope&) = delete;

    const run_stop_handle& state() const noexcept { return state_; }
    bool stop_requested() const noexcept { return state_->stop_requested(); }

private:
    run_stop_handle state_;
    std::shared_ptr<const run_stop_state> shared_;
    const run_stop_state* previous_;
    const std::shared_ptr<const run_stop_state>* previous_share_;
};

// Marks the start of a call that opens its run's scope only later on this thread, after it has set
// up what makes requests (a signal handler that asks for a stop): for the mark's life, a run scope
// opened on this thread also counts the process-wide requests made since the mark, so none made in
// between is lost. Marks nest; the innermost counts.
class run_stop_origin {
public:
    run_stop_origin() noexcept;
    ~run_stop_origin();
    run_stop_origin(const run_stop_origin&) = delete;
    run_stop_origin& operator=(const run_stop_origin&) = delete;

private:
    uint64_t previous_;
};

// Binds a worker thread to the run it works for, for the binding's life (nullptr: no run).
class run_stop_binding {
public:
    explicit run_stop_binding(std::shared_ptr<const run_stop_state> state) noexcept;
    ~run_stop_binding();
    run_stop_binding(const run_stop_binding&) = delete;
    run_stop_binding& operator=(const run_stop_binding&) = delete;

private:
    std::shared_ptr<const run_stop_state> state_;
    const run_stop_state* previous_;
    const std::shared_ptr<const run_stop_state>* previous_share_;
};

// The run the calling thread works for (nullptr outside any run); threads it starts take it along.
std::shared_ptr<const run_stop_state> current_run_stop();

// Asks every run going on to stop. Lock-free: safe from any thread and from a signal handler.
void request_run_stop() noexcept;
// Whether the run the calling thread works for was asked to stop (false outside any run).
bool run_stop_requested() noexcept;
// How many process-wide requests were made so far (request_run_stop); only grows. Lock-free.
uint64_t process_stop_requests() noexcept;

// The status a run ends with when a file its parameters name is not written: ERROR (101), or ABORT
// (103) once the run was asked to stop, since a stopped run ends as stopped unless its answer is
// complete, and a run short of a file it was to write is not. For the lines that say so.
inline result_status unwritten_file_status() noexcept {
    return run_stop_requested() ? result_status::abort : result_status::error;
}

// The line an engine logs when a stop request ends its run while the input loads.
inline constexpr const char* c_loading_stopped_text = "Loading stopped on request: the run ends as at its time limit.";

// For the loops of loading (reading, clause creation): reads the request once in `period` calls (a
// power of two; 65536 by default), where a read per item would cost more than the item. Pick the
// period by the cost of an item: a stopped run should end within milliseconds, under a sanitizer too.
class run_stop_poll {
public:
    explicit run_stop_poll(uint32_t period = 65536) noexcept : mask_(period - 1) {}
    bool operator()() noexcept { return (++count_ & mask_) == 0 && run_stop_requested(); }

private:
    uint32_t count_ = 0;
    uint32_t mask_;
};

} // namespace zt
