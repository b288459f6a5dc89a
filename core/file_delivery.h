#pragma once
// Deliveries of the files a run writes where a write can wait on another party (a FIFO, a pipe, a
// socket, a terminal or another character device: core/file_open.h's writes_may_wait). Each such
// file is a delivery: its writer hands the text over, and one thread of the process writes it there
// as the other end takes it, without blocking, in order: one pipe's later file (and the console and
// log lines written to that pipe meanwhile) follows the earlier one whole.
//
// A run that no request reached writes as any program does: its writer waits for the reader, and
// returns from the close once the whole text is in the pipe, whatever ended the run (its answer,
// its time limit). Once a request reaches the run (a stop, a signal), its writer no longer waits:
// the text not yet taken goes on being written beside the program, however long the reader pauses,
// until the reader has it all, closes its end (a line says so), or something after that moment
// gives it up, with a line naming it: a later request, the teardown of the run's owner (a manager's
// deletion), the program's end, a pipe that takes nothing for a second after a signal that asks so
// (give_up_stalled_deliveries), or an earlier file to the same pipe whose reader has taken nothing
// since its own run was stopped (so that runs stopped one after another into a pipe nobody reads
// hold no more than one more run's files).
//
// All of a delivery's state is under one mutex of the process; the thread writes through a
// non-blocking descriptor of its own, so neither it nor a line ever waits on a reader while it holds
// the mutex. The mutex is the last lock taken on every path (nothing else is locked under it, and
// the fork handlers take it after every other handler's locks). Thread-safe; a forked child has
// none of the parent's deliveries.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zt {
class run_stop_state;
}

namespace zt::fs {

class delivery;

// For a stream opened for writing within the run `run` on a descriptor whose writes may wait: the
// delivery of its text, which takes over `fd` (nullptr, errno set and `fd` left open, when none can
// be made; errno ECANCELED once the process ends, when no file may begin any more).
std::shared_ptr<delivery> begin_delivery(int fd, const std::string& path, std::shared_ptr<const run_stop_state> run);

// The stream's write: the bytes go to the delivery. Waits while no request reached the run and the
// reader has more than a pipe's worth still to take. -1 with errno when the delivery failed (EPIPE:
// the reader closed its end) or was given up (ECANCELED).
ssize_t delivery_write(delivery& d, const char* data, size_t size);

// The stream's close: the text is whole. Waits until the pipe took it all while no request reached
// the run; once one has, returns at once and the delivery goes on. -1 with errno when it failed or
// was given up before the return.
int delivery_close(delivery& d);

// For a console or log line to `fd`: true when `fd` leads where a run's delivery went, or where a
// file written outside any run still goes (hold_place), in which case the text went behind the
// deliveries and files still going there, or was written at once where there was room
// and none goes on; it never waits on the reader (lines held behind one pipe's deliveries are
// bounded: beyond 1 MiB they are dropped, as by a console whose reader has gone). False otherwise
// (the caller writes it as usual).
bool deliver_behind(int fd, const char* data, size_t size);
// Whether any delivery was made in this process: deliver_behind() is false for every text before.
// Lock-free.
bool any_pipe_delivered() noexcept;
// How many files of this process a request reached after their writers had handed them over (so
// their runs took them as written) ended without their whole text: given up with their line, or
// closed by their readers. Lock-free.
uint64_t files_cut_after_hand_over() noexcept;

// For a console line to `fd` that deliver_behind() did not take: true when `fd`'s writes may wait
// (a pipe, a FIFO, a socket, a terminal), in which case the text was written as its reader took it,
// waiting for room as any program's console does, however slow the reader; or given up, it and
// every later console line there, once a request came while the wait went on and an earlier
// request had reached the process (a second Ctrl-C), or, after give_up_stalled_deliveries, once
// the pipe took nothing for about a second: the bytes given up are named by wait_for_deliveries'
// line. A reader that has gone drops the text. False otherwise (the caller writes it as usual).
// While such a write waits, deliveries_pending() is true.
bool write_console(int fd, const char* data, size_t size);

// For a file written outside any run to `fd`: whether a delivery or a line behind one still goes
// where `fd` leads (ahead of `self`, the place held by that file, when it holds one). When one does,
// waits up to `wait_ms` for it to move on first; `moved` is then the count of bytes taken there so
// far (the caller tells a stalled reader by it). False at once for a place no delivery went.
bool delivery_ahead(int fd, int64_t wait_ms, uint64_t& moved, const delivery* self = nullptr);

// For a file written outside any run into `fd`, from its opening: its place is held by its writer,
// who writes there itself (behind what delivery_ahead finds ahead), until release_place; files
// delivered and lines written there meanwhile follow its text whole. nullptr when `fd`'s writes
// never wait or no hold can be made (the file is then written as before).
std::shared_ptr<delivery> hold_place(int fd, const std::string& path);
// The held place took `bytes` of the writer's text (what later writers' waits count as moving).
void place_took(delivery& held, size_t bytes);
// The writer is done: what waits behind it goes on.
void release_place(delivery& held);

// For the end of a run no request reached, before its caller goes on: returns once the lines
// written behind deliveries are in their places, as a program's own lines are when it goes on (so
// that what the caller writes next comes after them). Lines held behind a delivery a request
// reached go on beside the program, and so do the rest once a request reaches `run`.
void wait_for_lines(const run_stop_state& run);

// Whether a delivery of a file is going on, or the program's end waits for its deliveries
// (wait_for_deliveries). Lock-free: safe from a signal handler.
bool deliveries_pending() noexcept;

// Returns once no delivery of a file goes on and the console and log lines behind them are in
// their pipes (for a program that ends once its deliveries end). A request made during the wait, or
// a pipe that takes nothing for about a second after give_up_stalled_deliveries, gives the lines up
// too (the files go by their own rules, with their lines); the result then is one line saying what
// was given up where (for the program's standard error: its console may be that very pipe), empty
// when nothing was.
std::string wait_for_deliveries();

// Returns once every delivery that a request (or a rule) has reached so far has been given up, its
// line logged.
void settle_deliveries();

// Why the deliveries of a run's owner are given up at its teardown.
enum class owner_end : uint8_t { deletion, program_end };

// Gives up every delivery of the runs of `run` (their lines logged, naming `why`) and returns once
// they ended: for the teardown of the owner whose run state it is.
void give_up_deliveries(const run_stop_state* run, owner_end why = owner_end::deletion);

// From now on, a delivery that a request reached is given up, with its line, once its pipe has
// taken nothing for about a second (counted from this call at the earliest): for a program asked to
// end by a signal that means it (SIGTERM, SIGHUP), which then ends within a few seconds whatever
// its readers do. Lock-free: safe from a signal handler.
void give_up_stalled_deliveries() noexcept;

// For an end of the process while threads still write (a program that ends with calls under way):
// no file begins from now on, and this returns once every delivery of a run no request reached has
// its text whole in its pipe; a request made meanwhile (a signal) gives those up, with its line.
void finish_unrequested_deliveries() noexcept;

// For the end of the process: every delivery still going on is given up, with the line of the
// program's end, and every line behind one gets one last write of what its pipe takes without
// waiting, then is dropped. With `wait`, returns once the delivery thread has logged and ended (at
// most about half a second); without, at once.
void abandon_deliveries(bool wait) noexcept;

} // namespace zt::fs
