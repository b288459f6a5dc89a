#include "python/interpreter_end.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "core/file_delivery.h"
#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/output_file.h"
#include "core/run_stop.h"

namespace py = pybind11;

namespace zt::pyb {

namespace {

struct end_state {
    std::mutex mutex;
    std::condition_variable taken;
    bool ending = false;
    std::thread::id ending_thread;
    int taking = 0;                // threads between their check and the lock
    std::atomic<int> under_way{0}; // native calls made without the lock that go on
};

// The native calls made without the lock that go on on this thread: a forked child counts those
// of the thread that forked it, its one thread, and none of the parent's other threads.
thread_local int t_under_way = 0;

// Never destroyed: threads that wait for the end of the process outlive the static destructors.
end_state& state() {
    static end_state* s = new end_state();
    return *s;
}

[[noreturn]] void wait_for_process_end() noexcept {
    for (;;) pause();
}

// Runs work(); a thread that Python ends inside it (pthread_exit unwinds it with a forced unwind)
// waits there for the end of the process instead, and any other exception goes on. The forced
// unwind is caught with `...` and told apart by std::current_exception(), which is empty for an
// unwinding that is no C++ exception: a handler of `abi::__forced_unwind&` binds its reference to
// the null object such an unwinding has, which is undefined.
template <class F>
decltype(auto) until_the_end(F&& work) {
    try {
        return work();
    } catch (...) {
        if (std::current_exception()) throw;
        wait_for_process_end();
    }
}

// True while the interpreter ends, in every thread but the one that ends it.
bool ending_elsewhere() noexcept {
    end_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.ending && std::this_thread::get_id() != s.ending_thread;
}

// Before a thread waits for the lock: counts it, or keeps it from the lock while the interpreter ends.
void begin_taking() noexcept {
    end_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.ending && std::this_thread::get_id() != s.ending_thread) {
        lock.unlock();
        wait_for_process_end();
    }
    ++s.taking;
}

void end_taking() noexcept {
    end_state& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        --s.taking;
    }
    s.taken.notify_all();
}

// Run with the lock by the thread that then finalises the interpreter, after the last exit handler.
void on_interpreter_end() {
    end_state& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.ending = true;
        s.ending_thread = std::this_thread::get_id();
        if (s.taking == 0) return;
    }
    // The threads already on their way to the lock get it before finalisation begins.
    PyThreadState* self = PyEval_SaveThread();
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.taken.wait(lock, [&s] { return s.taking == 0; });
    }
    PyEval_RestoreThread(self);
}

// The exit handlers' arguments are released once all of them have run, right before finalisation
// begins; the module's handler takes this capsule as its argument, and nothing else holds it.
void on_exit_handlers_released(PyObject*) {
    on_interpreter_end();
}

// Set once by the module's registration (at_normal_end).
void (*s_normal_end_step)() = nullptr;

// SIGTERM and SIGHUP ask the program to end, as they ask tvx: a pipe that takes nothing for a
// second after them (a console's too) holds the end no longer.
extern "C" void on_end_signal(int number) {
    if (number != SIGINT) zt::fs::give_up_stalled_deliveries();
    zt::request_run_stop();
}

// For the wait of an ending process: SIGINT, SIGTERM and SIGHUP, where they are at their default,
// make a stop request instead of ending the process (its lines then say so); put back at the end.
class end_signal_watch {
public:
    end_signal_watch() {
        struct sigaction action {};
        action.sa_handler = &on_end_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t k = 0; k < c_count; ++k) {
            struct sigaction now {};
            taken_[k] = ::sigaction(c_signals[k], nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
                        ::sigaction(c_signals[k], &action, &before_[k]) == 0;
        }
    }
    ~end_signal_watch() {
        for (size_t k = 0; k < c_count; ++k)
            if (taken_[k]) ::sigaction(c_signals[k], &before_[k], nullptr);
    }
    end_signal_watch(const end_signal_watch&) = delete;
    end_signal_watch& operator=(const end_signal_watch&) = delete;

private:
    static constexpr int c_signals[] = {SIGINT, SIGTERM, SIGHUP};
    static constexpr size_t c_count = sizeof(c_signals) / sizeof(c_signals[0]);
    struct sigaction before_[c_count] {};
    bool taken_[c_count] = {};
};

// The closing lines of a manager that something still holds at the end (a daemon thread's frame, a
// frozen cycle: it is never deleted), behind the lines of the deliveries given up, and the log file
// flushed.
void finish_logs_at_end() {
    if (s_normal_end_step != nullptr) s_normal_end_step();
}

// The first handler exit() runs (registered last, at the end of finalisation): with native calls
// still under way, the process ends here with exit()'s status, before the static objects go. The
// files those calls are writing are left whole: the old text, or the new one in full. A file of a
// run no request reached that is being delivered into a pipe goes through whole first (it is no
// less the program's output than what it printed); then every other delivery, and every transfer
// into or out of a pipe, is abandoned: a stream's lock, which the flush of every stream takes,
// would otherwise stay held for as long as the other end of the pipe takes nothing.
void end_before_static_destruction(int status, void*) {
    // The log file has every line logged so far before any wait for a reader (a manager left alive
    // is never deleted, and its lines would stay in the buffer).
    logs::flush_log_file();
    if (state().under_way.load() == 0) {
        // The files still going to their readers (of runs a request reached: the others returned
        // with their files whole) are given up with their lines (a manager's deletion gave up its
        // own), and the delivery thread ends before the static objects go.
        zt::fs::abandon_deliveries(true);
        finish_logs_at_end();
        return;
    }
    // A file a run no request reached is delivering goes through whole first, as any program's
    // writes do at its end; a signal meanwhile asks to end at once (Python has left these signals
    // at their default by now) and gives it up, with its line.
    const uint64_t requests = zt::process_stop_requests();
    {
        const end_signal_watch signals;
        zt::fs::finish_unrequested_deliveries();
    }
    zt::fs::abandon_deliveries(true);
    zt::fs::abandon_pipe_transfers();
    zt::fs::end_writes_under_way();
    // A signal during that wait stopped the runs under way: they end within about a second, and
    // their last lines (the stop line naming what they answered) come before the closing lines.
    if (zt::process_stop_requests() != requests) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (state().under_way.load() != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    finish_logs_at_end();
    std::fflush(nullptr);
    _exit(status);
}

void at_finalisation_end() {
    on_exit(&end_before_static_destruction, nullptr);
}

} // namespace

void forget_parent_threads_after_fork() noexcept {
    end_state& s = state();
    // Another thread of the parent may have held the mutex: the child's copy starts afresh.
    new (&s.mutex) std::mutex();
    new (&s.taken) std::condition_variable();
    s.taking = 0;
    // The calls other threads of the parent were making do not go on here: the child's end is that
    // of a process with only this thread's calls under way.
    s.under_way.store(t_under_way);
}

bool interpreter_ending() noexcept {
    end_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.ending;
}

void at_normal_end(void (*step)()) noexcept {
    s_normal_end_step = step;
}

void watch_interpreter_end() {
    static bool watching = false;
    if (watching) return;
    PyObject* capsule = PyCapsule_New(&state(), "dulmet.talvex.interpreter_end", &on_exit_handlers_released);
    if (capsule == nullptr) throw py::error_already_set();
    const py::object released = py::reinterpret_steal<py::object>(capsule);
    py::module_::import("atexit").attr("register")(py::cpp_function([](const py::object&) {}), released);
    watching = true;
    // Without a free place among Python's final handlers, one registered now still runs before the
    // static objects made until now go.
    if (Py_AtExit(&at_finalisation_end) != 0) at_finalisation_end();
}

gil_released::gil_released() : state_(PyEval_SaveThread()) {
    ++t_under_way;
    ++state().under_way;
}

void gil_released::retake() noexcept {
    if (state_ == nullptr) return;
    --t_under_way;
    --state().under_way;
    begin_taking();
    until_the_end([this] { PyEval_RestoreThread(state_); });
    state_ = nullptr;
    end_taking();
}

gil_taken::gil_taken() {
    // PyGILState_Check also says 1 once finalisation has deleted its thread-state key, so a thread
    // other than the ending one goes on as a thread without the lock while the interpreter ends (no
    // such thread holds the lock then): it waits in begin_taking instead of making a thread state
    // in a runtime that is gone.
    if (PyGILState_Check() != 0 && !ending_elsewhere()) {
        gil_.emplace();
        return;
    }
    begin_taking();
    struct counted {
        ~counted() { end_taking(); }
    } taking;
    until_the_end([this] { gil_.emplace(); });
}

PyObject* call_until_the_end(PyObject* fn, PyObject* args) noexcept {
    return until_the_end([fn, args] { return PyObject_Call(fn, args, nullptr); });
}

} // namespace zt::pyb
