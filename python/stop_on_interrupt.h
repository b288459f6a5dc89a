#pragma once
// Ctrl-C during a solve that runs without the interpreter lock (the manager's run, LinearSolver.run
// and presolve): instead of waiting for the solve to end and then raising KeyboardInterrupt, SIGINT
// asks the engines to stop (zt::request_run_stop), as at their time limits, and the call returns
// normally with the stopped status and the answer held so far.
//
// While at least one such solve is going on, SIGINT goes first to a handler that sets the stop
// request and then passes the signal on to the handler it replaced (Python's), so Python still sees
// it. When the solve ends, a KeyboardInterrupt that this signal raises is cleared; an exception that
// a user's Python handler raises instead is raised by the call. Python's handler is replaced only
// when it is one (not SIG_IGN or SIG_DFL). Made and ended with the interpreter lock held, which
// also orders the install and the restore between concurrent solves.
#include <cstdint>

namespace zt::pyb {

class stop_on_interrupt {
public:
    stop_on_interrupt();
    // Ends the watch if end() was not called (never raises).
    ~stop_on_interrupt();
    stop_on_interrupt(const stop_on_interrupt&) = delete;
    stop_on_interrupt& operator=(const stop_on_interrupt&) = delete;

    // Puts the earlier handler back (last solve out) and runs Python's signal handlers when a
    // SIGINT came during the solve; raises (py::error_already_set) what a handler raised other than
    // KeyboardInterrupt. Called once the solve has returned, with the interpreter lock.
    void end();

private:
    void release() noexcept;

    bool active_ = false;
    bool interrupted_ = false;
    uint64_t signals_at_start_ = 0;
};

} // namespace zt::pyb
