#pragma once
// Taking the interpreter lock back while the interpreter ends. Python ends a thread that takes the
// lock during finalisation by unwinding its stack (pthread_exit); where the lock is taken in a
// destructor (the end of a call that ran without it) or under a native frame that cannot unwind
// (a callback from an engine thread), that unwinding terminates the process. So once the
// interpreter's exit handlers have begun (the module registers one at import), a thread other than
// the one that ends the interpreter never takes the lock again: it waits, without the lock, for the
// process to end. A thread that was already taking the lock when they began gets it first: the exit
// handler waits for it, so no thread is between its check and the lock when finalisation begins.
#include <pybind11/pybind11.h>

#include <optional>

namespace zt::pyb {

// Registers the exit handler; called once by the module's registration, with the lock.
void watch_interpreter_end();

// In a child just forked (from a fork handler): the threads of the parent that were on their way to
// the lock do not exist here, so nothing waits for them.
void forget_parent_threads_after_fork() noexcept;

// Releases the interpreter lock for its life (as pybind11's gil_scoped_release); takes it back at
// retake() or at its end, or, while the interpreter ends, waits for the end of the process instead.
class gil_released {
public:
    gil_released();
    ~gil_released() { retake(); }
    gil_released(const gil_released&) = delete;
    gil_released& operator=(const gil_released&) = delete;
    void retake() noexcept;

private:
    PyThreadState* state_;
};

// Holds the interpreter lock for its life, from any thread (as pybind11's gil_scoped_acquire,
// nested when the thread holds it already); a thread without the lock waits for the end of the
// process instead while the interpreter ends.
class gil_taken {
public:
    gil_taken();
    gil_taken(const gil_taken&) = delete;
    gil_taken& operator=(const gil_taken&) = delete;

private:
    std::optional<pybind11::gil_scoped_acquire> gil_;
};

} // namespace zt::pyb
