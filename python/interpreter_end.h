#pragma once
// Taking the interpreter lock back, and calling Python from native frames, while the interpreter
// ends. Python ends a thread that takes the lock during finalisation by unwinding its stack
// (pthread_exit); where the lock is taken in a destructor (the end of a call that ran without it)
// or under a native frame that cannot unwind (a callback from an engine thread), that unwinding
// terminates the process, and destructors it runs would touch Python objects without the lock.
//
// The ending begins at true finalisation: once every exit handler has run (the module's own one
// included, whatever the order they were registered in), as the exit handlers are released. Until
// then threads take the lock as usual, so an exit handler may stop and join a worker. From then on
// a thread other than the one that ends the interpreter never takes the lock again: it waits,
// without the lock, for the process to end. A thread that was already taking the lock when the
// ending began gets it first: the ending waits for it, so no thread is between its check and the
// lock when finalisation begins. A thread that runs Python code under a native frame then (a
// callback whose body gives the lock away) is ended by Python inside that code: call_python stops
// the unwinding there, and the thread waits for the end of the process.
//
// The process ends with the status the interpreter gives exit(). When native calls made without
// the lock are still under way then, it ends right after flushing stdio, before the static objects
// those calls use are destroyed, and the files they were writing keep their old text or get the new
// one whole (end_writes_under_way); a file a run no request reached is delivering into a pipe is
// first let through whole (a SIGINT, SIGTERM or SIGHUP meanwhile gives it up, with its line), and a
// read or write of a pipe under way is abandoned (abandon_pipe_transfers). Otherwise every exit
// handler of the process runs.
#include <pybind11/pybind11.h>

#include <optional>
#include <utility>

namespace zt::pyb {

// Sets up the end of the interpreter; called once by the module's registration, with the lock.
void watch_interpreter_end();

// Whether the interpreter's true finalisation has begun (see above). Any thread.
bool interpreter_ending() noexcept;

// At the end of the process, after the interpreter's finalisation, the deliveries given up and
// before the static objects go, step runs (without the lock; it must not call Python; native calls
// may still be under way on other threads). Set once by the module's registration.
void at_normal_end(void (*step)()) noexcept;

// In a child just forked (from a fork handler, on the forking thread): the threads of the parent that
// were on their way to the lock, and the native calls they were making, do not exist here, so
// nothing waits for them and the child's end counts only the forking thread's calls under way.
void forget_parent_threads_after_fork() noexcept;

// Releases the interpreter lock for its life (as pybind11's gil_scoped_release); takes it back at
// retake() or at its end, or, while the interpreter ends, waits for the end of the process instead.
// Counts as a native call under way from its construction to retake().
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

// PyObject_Call(fn, args, nullptr), made with the lock; a thread that the interpreter's end meets
// inside it waits there for the end of the process.
PyObject* call_until_the_end(PyObject* fn, PyObject* args) noexcept;

// Calls a Python callable from a native frame, with the lock (arguments converted as pybind11's
// call does): the result, or error_already_set.
template <class... Args> pybind11::object call_python(const pybind11::handle& fn, Args&&... args) {
    const pybind11::tuple call_args =
        pybind11::make_tuple<pybind11::return_value_policy::automatic_reference>(std::forward<Args>(args)...);
    PyObject* result = call_until_the_end(fn.ptr(), call_args.ptr());
    if (result == nullptr) throw pybind11::error_already_set();
    return pybind11::reinterpret_steal<pybind11::object>(result);
}

} // namespace zt::pyb
