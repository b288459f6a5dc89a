#include "python/stop_on_interrupt.h"

#include <pybind11/pybind11.h>

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/run_stop.h"
#include "python/interpreter_end.h"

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

// SIGTERM, SIGHUP and SIGUSR1 with a handler of the program's (Python's signal.signal) while a
// watched call holds the main thread: Python would run the handler only once the call returned, so
// a thread of the watch (the pump) runs it meanwhile, with the lock. The watch's handler stands in
// front of Python's and passes the signal to the pump alone (Python does not run it a second time).
// An exception the handler raises asks every run going on to stop, as Ctrl-C does, and the call
// raises it once it has returned; the handler's stop() stops it as from any other thread. The
// state is touched with the interpreter lock but for the handler's flags and the semaphore.
constexpr int c_relayed[] = {SIGTERM, SIGHUP, SIGUSR1};
constexpr size_t c_relayed_count = sizeof(c_relayed) / sizeof(c_relayed[0]);
struct relayed_signal {
    struct sigaction previous {};
    bool replaced = false;
};
relayed_signal relayed[c_relayed_count];
int main_watchers = 0;  // watched calls going on on the main thread
std::atomic<unsigned> relayed_pending{0};  // bit k: c_relayed[k] came and waits for the pump
std::atomic<bool> pump_ending{false};
sem_t pump_wake;
std::thread* pump = nullptr;
// In a forked child, the parent's pump: its thread is not the child's, and it is never joined.
std::thread* parents_pump = nullptr;
unsigned long main_ident = 0;
// The first exception a handler run by the pump raised, for the call to raise (with the lock).
py::error_already_set* raised = nullptr;

static_assert(std::atomic<unsigned>::is_always_lock_free, "set by a signal handler");

extern "C" void on_relayed_signal(int signal_number) {
    const int saved_errno = errno;
    for (size_t k = 0; k < c_relayed_count; ++k)
        if (c_relayed[k] == signal_number) relayed_pending.fetch_or(1u << k);
    sem_post(&pump_wake);
    errno = saved_errno;
}

bool is_relay(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == on_relayed_signal;
}

// Runs the program's handlers of the signals `pending` names, on the pump's thread, with the lock.
void run_relayed_handlers(unsigned pending) {
    const gil_taken gil;
    for (size_t k = 0; k < c_relayed_count; ++k) {
        if ((pending & (1u << k)) == 0) continue;
        try {
            const py::object handler = py::module_::import("signal").attr("getsignal")(c_relayed[k]);
            if (PyCallable_Check(handler.ptr()) == 0) continue;  // SIG_IGN or SIG_DFL set since
            const py::object frames = py::module_::import("sys").attr("_current_frames")();
            handler(c_relayed[k], frames.attr("get")(main_ident));
        } catch (py::error_already_set& e) {
            if (raised == nullptr) raised = new py::error_already_set(std::move(e));
            request_run_stop();
        }
    }
}

void pump_signals() {
    for (;;) {
        while (sem_wait(&pump_wake) != 0 && errno == EINTR) {
        }
        const bool ending = pump_ending.load();
        if (const unsigned pending = relayed_pending.exchange(0)) run_relayed_handlers(pending);
        if (ending) return;
    }
}

// Starts the pump (with every signal blocked on its thread); false when it cannot start.
bool start_pump() {
    if (pump != nullptr) return true;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    pump_ending.store(false);
    try {
        pump = new std::thread(&pump_signals);
    } catch (const std::exception&) {
        pump = nullptr;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return pump != nullptr;
}

// Ends the pump once it has run what came, without the lock (it takes the lock to run them).
void end_pump() {
    if (pump == nullptr) return;
    pump_ending.store(true);
    sem_post(&pump_wake);
    {
        const py::gil_scoped_release nogil;
        pump->join();
    }
    delete pump;
    pump = nullptr;
}

// Puts the relay in front of each relayed signal whose handling is a handler (Python's, for one the
// program set), and starts the pump for them.
void install_relays() {
    for (size_t k = 0; k < c_relayed_count; ++k) {
        struct sigaction current {};
        if (sigaction(c_relayed[k], nullptr, &current) != 0 || is_relay(current) || !is_handler(current)) continue;
        if (!start_pump()) return;
        relayed[k].previous = current;
        struct sigaction mine {};
        mine.sa_handler = on_relayed_signal;
        mine.sa_mask = current.sa_mask;
        mine.sa_flags = current.sa_flags & (SA_RESTART | SA_ONSTACK);
        relayed[k].replaced = sigaction(c_relayed[k], &mine, nullptr) == 0;
    }
}

// Gives each relayed signal back to the handler the relay stood in front of, unless the program
// set it since.
void restore_relays() {
    for (relayed_signal& r : relayed) {
        const int number = c_relayed[&r - relayed];
        struct sigaction current {};
        if (r.replaced && sigaction(number, nullptr, &current) == 0 && is_relay(current))
            sigaction(number, &r.previous, nullptr);
        r.replaced = false;
    }
}

// A forked child has no pump: the relayed signals go back to Python's handlers there at once.
void relays_after_fork_in_child() {
    for (relayed_signal& r : relayed) {
        if (r.replaced) sigaction(c_relayed[&r - relayed], &r.previous, nullptr);
        r.replaced = false;
    }
    parents_pump = pump;
    pump = nullptr;
    sem_init(&pump_wake, 0, 0);
    relayed_pending.store(0);
}

// Python's signal.signal() goes through _signal.signal, which sets SIGINT's handling anew. While a
// watch is on, the handler the program sets there would push the watch's out, and Ctrl-C would no
// longer stop the call; so once _signal.signal has done its work, the watch stands in front of a
// handler it set (SIG_IGN and SIG_DFL are left as they are). Kept for the life of the process.
py::object* original_signal = nullptr;

py::object signal_through_watch(const py::args& args, const py::kwargs& kwargs) {
    py::object result = (*original_signal)(*args, **kwargs);
    if (watchers > 0) install();
    if (main_watchers > 0) install_relays();
    return result;
}

void watch_signal_settings() {
    if (original_signal != nullptr) return;
    sem_init(&pump_wake, 0, 0);
    ::pthread_atfork(nullptr, nullptr, &relays_after_fork_in_child);
    py::module_ module = py::module_::import("_signal");
    original_signal = new py::object(module.attr("signal"));
    // Its text stays with the function, whose help then reads as the original's.
    static const std::string* help = new std::string(py::str(original_signal->attr("__doc__")));
    module.attr("signal") =
        py::cpp_function(&signal_through_watch, py::name("signal"), py::scope(module), py::doc(help->c_str()));
}

// The states of the writes outside any run going on (write_outside_a_run), under the interpreter
// lock.
std::vector<run_stop_state*> writes_going_on;

} // namespace

write_outside_a_run::write_outside_a_run(std::shared_ptr<run_stop_state> state) : state_(std::move(state)) {
    writes_going_on.push_back(state_.get());
}

write_outside_a_run::~write_outside_a_run() {
    writes_going_on.erase(std::find(writes_going_on.begin(), writes_going_on.end(), state_.get()));
}

void stop_writes_outside_runs() {
    for (run_stop_state* state : writes_going_on) state->request();
}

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
    on_main_thread_ = _PyOS_IsMainThread() != 0;
    if (on_main_thread_ && main_watchers++ == 0) {
        main_ident = PyThread_get_thread_ident();
        install_relays();
    }
    active_ = true;
    signals_at_start_ = sigint_count.load(std::memory_order_relaxed);
}

stop_on_interrupt::~stop_on_interrupt() {
    const bool left_unended = active_;
    release();
    // A call that ends by an exception of its own leaves no handler's exception for a later call.
    if (left_unended && raised != nullptr && main_watchers == 0) {
        delete raised;
        raised = nullptr;
    }
}

void stop_on_interrupt::release() noexcept {
    if (!active_) return;
    active_ = false;
    interrupted_ = sigint_count.load(std::memory_order_relaxed) != signals_at_start_;
    if (--watchers == 0) restore();
    if (on_main_thread_ && --main_watchers == 0) {
        restore_relays();
        end_pump();
    }
}

void stop_on_interrupt::end() {
    release();
    // What the program's handler of a relayed signal raised during the call.
    if (raised != nullptr && on_main_thread_) {
        py::error_already_set error = std::move(*raised);
        delete raised;
        raised = nullptr;
        error.restore();
        throw py::error_already_set();
    }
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
