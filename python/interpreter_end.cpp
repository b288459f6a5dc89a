#include "python/interpreter_end.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace py = pybind11;

namespace zt::pyb {

namespace {

struct end_state {
    std::mutex mutex;
    std::condition_variable taken;
    bool ending = false;
    std::thread::id ending_thread;
    int taking = 0;  // threads between their check and the lock
};

// Never destroyed: threads that wait for the end of the process outlive the static destructors.
end_state& state() {
    static end_state* s = new end_state();
    return *s;
}

[[noreturn]] void wait_for_process_end() noexcept {
    for (;;) pause();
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

// The exit handler, run with the lock by the thread that then finalises the interpreter.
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

} // namespace

void forget_parent_threads_after_fork() noexcept {
    end_state& s = state();
    // Another thread of the parent may have held the mutex: the child's copy starts afresh.
    new (&s.mutex) std::mutex();
    new (&s.taken) std::condition_variable();
    s.taking = 0;
}

void watch_interpreter_end() {
    py::module_::import("atexit").attr("register")(py::cpp_function(&on_interpreter_end));
}

gil_released::gil_released() : state_(PyEval_SaveThread()) {}

void gil_released::retake() noexcept {
    if (state_ == nullptr) return;
    begin_taking();
    PyEval_RestoreThread(state_);
    state_ = nullptr;
    end_taking();
}

gil_taken::gil_taken() {
    if (PyGILState_Check() != 0) {
        gil_.emplace();
        return;
    }
    begin_taking();
    struct counted {
        ~counted() { end_taking(); }
    } taking;
    gil_.emplace();
}

} // namespace zt::pyb
