#pragma once
// Ctrl-C during a call that runs without the interpreter lock (the manager's run, LinearSolver.run
// and presolve, a formula encoder's generate_cnf): instead of waiting for the call to end and then
// raising KeyboardInterrupt, SIGINT asks the engines or the encoding to stop (zt::request_run_stop),
// as at their time limits. A solve then returns normally with the stopped status and the answer
// held so far; an encoding raises KeyboardInterrupt once it has stopped.
//
// A SIGINT that Python's handler took just before the watch began (between the Python call and
// here) is taken at the start: a KeyboardInterrupt it raises asks for the stop too, and the watch
// marks the call's start (zt::run_stop_origin), so a run scope the call opens later counts every
// request made since.
//
// While at least one such call is going on, SIGINT goes first to a handler that sets the stop
// request and then passes the signal on to the handler it stands in front of (Python's), so Python
// still sees it. That is done only when SIGINT has a handler: SIG_IGN and SIG_DFL are the program's
// choice and stay as they are. When the program sets SIGINT's handling while a call goes on
// (signal.signal, which goes through _signal.signal, wrapped for this once a call is watched), a
// handler it sets gets the same watch in front of it, so Ctrl-C still stops the call; SIG_IGN and
// SIG_DFL stay as set. When the last call ends, SIGINT goes back to the handler the watch stood in
// front of only if the watch's handler is still in place: whatever the program set meanwhile stays.
// When the call ends, a KeyboardInterrupt that this signal raises is cleared; an exception that a
// user's Python handler raises instead is raised by the call.
//
// A handler the program set for SIGTERM, SIGHUP or SIGUSR1 runs during a call watched on the main
// thread, within moments of its signal, on a thread of the watch (Python runs handlers only on the
// main thread, which the call holds): the handler's stop() stops the call as from another thread,
// and an exception it raises asks every run going on to stop, as Ctrl-C does, and is raised by the
// call once it has returned. Made and ended with the interpreter
// lock held, which also orders the install and the restore between concurrent calls.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/file_open.h"
#include "core/run_stop.h"

namespace zt::pyb {

class stop_on_interrupt {
public:
    // What the call does once Ctrl-C stopped it: return as stopped (a solve), or raise
    // KeyboardInterrupt (an encoding).
    enum class after_stop : uint8_t { returns, raises };
    // Raises (py::error_already_set) what a Python signal handler run at the start raised other
    // than KeyboardInterrupt; the call then does not begin.
    explicit stop_on_interrupt(after_stop after = after_stop::returns);
    // Ends the watch if end() was not called (never raises).
    ~stop_on_interrupt();
    stop_on_interrupt(const stop_on_interrupt&) = delete;
    stop_on_interrupt& operator=(const stop_on_interrupt&) = delete;

    // Puts the earlier handler back (last call out, unless the program set SIGINT since) and runs
    // Python's signal handlers when a SIGINT came during the call; raises (py::error_already_set)
    // what a handler raised other than KeyboardInterrupt, and KeyboardInterrupt itself after an
    // encoding. Called once the call has returned, with the interpreter lock.
    void end();

private:
    void release() noexcept;

    run_stop_origin origin_;
    after_stop after_;
    bool active_ = false;
    bool on_main_thread_ = false;
    bool interrupted_ = false;
    // Python's handler raised KeyboardInterrupt at the start.
    bool interrupted_before_ = false;
    uint64_t signals_at_start_ = 0;
};

// The write outside any run that a manager's stop() reaches (every write of a file the program
// names going on in the process when the stop comes: one manager lives at a time, and a write of a
// storage or of a LinearSolver belongs to no run of it). For the object's life `state` is listed;
// stop_writes_outside_runs() asks each listed state to stop. Each write has a state of its own,
// made for it, so a stop reaches the writes going on when it comes, and neither a write begun after
// it nor a run of the manager. Made, ended and asked with the interpreter lock held (which a forked
// child's thread holds too).
class write_outside_a_run {
public:
    explicit write_outside_a_run(std::shared_ptr<run_stop_state> state);
    ~write_outside_a_run();
    write_outside_a_run(const write_outside_a_run&) = delete;
    write_outside_a_run& operator=(const write_outside_a_run&) = delete;

private:
    std::shared_ptr<run_stop_state> state_;
};

// For a manager's stop(): asks every write outside any run going on now to stop; each ends its wait
// within about a second, with the lines of a stop, and returns its failure.
void stop_writes_outside_runs();

// Whether a call outside any run also takes a manager's stop() (a write), or only Ctrl-C and a
// signal handler's exception (a LinearSolver's read, which takes no manager's stop, as its solve).
enum class reached_by : uint8_t { interrupt, interrupt_and_stop };

// A call outside any run that reads or writes a file the program names, which may be a pipe whose
// other end takes its time: made with the GIL, it runs work(state) under the watch, and work makes
// the stoppable_call of `state` around its transfer where it has let the GIL go. Ctrl-C (or a
// signal handler's exception) then ends the transfer's waits within about a second, with the lines
// of a stop; the call raises KeyboardInterrupt once it has returned. A write (`reached_by::
// interrupt_and_stop`) is ended so by a manager's stop() too, and then returns its failure.
template <class F>
decltype(auto) stoppable_outside_a_run(reached_by reach, F&& work) {
    const auto state = std::make_shared<run_stop_state>();
    std::optional<write_outside_a_run> listed;
    if (reach == reached_by::interrupt_and_stop) listed.emplace(state);
    stop_on_interrupt interrupt(stop_on_interrupt::after_stop::raises);
    decltype(auto) result = work(std::shared_ptr<const run_stop_state>(state));
    interrupt.end();
    return result;
}

} // namespace zt::pyb
