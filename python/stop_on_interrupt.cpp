#include "python/stop_on_interrupt.h"

#include <pybind11/pybind11.h>

#include <signal.h>

#include <atomic>
#include <string>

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

bool is_mine(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == on_sigint;
}

// A handler (Python's, for a handler the program set) rather than SIG_IGN or SIG_DFL.
bool is_handler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 ||
           (action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL);
}

// Puts the watch's handler in front of the one SIGINT has now, when that is a handler: SIG_IGN and
// SIG_DFL are the program's choice and stay as they are.
void install() {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || is_mine(current)) return;
    replaced = false;
    if (!is_handler(current)) return;
    previous = current;
    struct sigaction mine {};
    mine.sa_sigaction = on_sigint;
    mine.sa_mask = current.sa_mask;
    mine.sa_flags = SA_SIGINFO | (current.sa_flags & (SA_RESTART | SA_ONSTACK));
    replaced = sigaction(SIGINT, &mine, nullptr) == 0;
}

// Gives SIGINT back to the handler the watch stood in front of, unless the program set SIGINT
// since (a handler, SIG_IGN, SIG_DFL): what it set stays.
void restore() {
    struct sigaction current {};
    if (replaced && sigaction(SIGINT, nullptr, &current) == 0 && is_mine(current))
        sigaction(SIGINT, &previous, nullptr);
    replaced = false;
}

// Python's signal.signal() goes through _signal.signal, which sets SIGINT's handling anew. While a
// watch is on, the handler the program sets there would push the watch's out, and Ctrl-C would no
// longer stop the call; so once _signal.signal has done its work, the watch stands in front of a
// handler it set (SIG_IGN and SIG_DFL are left as they are). Kept for the life of the process.
py::object* original_signal = nullptr;

py::object signal_through_watch(const py::args& args, const py::kwargs& kwargs) {
    py::object result = (*original_signal)(*args, **kwargs);
    if (watchers > 0) install();
    return result;
}

void watch_signal_settings() {
    if (original_signal != nullptr) return;
    py::module_ module = py::module_::import("_signal");
    original_signal = new py::object(module.attr("signal"));
    // Its text stays with the function, whose help then reads as the original's.
    static const std::string* help = new std::string(py::str(original_signal->attr("__doc__")));
    module.attr("signal") =
        py::cpp_function(&signal_through_watch, py::name("signal"), py::scope(module), py::doc(help->c_str()));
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
    watch_signal_settings();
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
