#include "python/stop_on_interrupt.h"

#include <pybind11/pybind11.h>

#include <signal.h>

#include <atomic>

#include "core/run_stop.h"

namespace py = pybind11;

namespace zt::pyb {

namespace {

// Solves under the watch; the handler and `previous` are touched only with the interpreter lock.
int watchers = 0;
struct sigaction previous {};
bool replaced = false;
std::atomic<uint64_t> sigint_count{0};

extern "C" void on_sigint(int signal_number, siginfo_t* info, void* context) {
    request_run_stop();
    sigint_count.fetch_add(1, std::memory_order_relaxed);
    // Python's own handler records the signal (and writes its wake-up descriptor).
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal_number, info, context);
    } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL && previous.sa_handler != nullptr) {
        previous.sa_handler(signal_number);
    }
}

static_assert(std::atomic<uint64_t>::is_always_lock_free, "the signal count is kept by a signal handler");

void install() {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0) return;
    const bool python_handler = (current.sa_flags & SA_SIGINFO) != 0 ||
                                (current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL);
    if (!python_handler) return;
    previous = current;
    struct sigaction mine {};
    mine.sa_sigaction = on_sigint;
    mine.sa_mask = current.sa_mask;
    mine.sa_flags = SA_SIGINFO | (current.sa_flags & SA_RESTART);
    replaced = sigaction(SIGINT, &mine, nullptr) == 0;
}

void restore() {
    if (replaced) sigaction(SIGINT, &previous, nullptr);
    replaced = false;
}

} // namespace

stop_on_interrupt::stop_on_interrupt(after_stop after) : after_(after) {
    // Python runs its handlers only at its own checks: one that is due now runs here, before the call.
    if (PyErr_CheckSignals() != 0) {
        if (!PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) throw py::error_already_set();
        PyErr_Clear();
        interrupted_before_ = true;
        request_run_stop();
    }
    if (watchers++ == 0) install();
    active_ = true;
    signals_at_start_ = sigint_count.load(std::memory_order_relaxed);
}

stop_on_interrupt::~stop_on_interrupt() {
    release();
}

void stop_on_interrupt::release() noexcept {
    if (!active_) return;
    active_ = false;
    interrupted_ = sigint_count.load(std::memory_order_relaxed) != signals_at_start_;
    if (--watchers == 0) restore();
}

void stop_on_interrupt::end() {
    release();
    if (!interrupted_ && !interrupted_before_) return;
    // Python's handler runs now (on the main thread); the KeyboardInterrupt it raises has done its
    // work by stopping a solve, and is the answer of an encoding.
    if (PyErr_CheckSignals() != 0) {
        if (after_ == after_stop::returns && PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) {
            PyErr_Clear();
            return;
        }
        throw py::error_already_set();
    }
    if (interrupted_before_ && after_ == after_stop::raises) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
}

} // namespace zt::pyb
