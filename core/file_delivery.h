#pragma once
// Deliveries of the files a run writes into pipes (a FIFO, /dev/stdout read by a pipe, a socket).
// Each such file is a delivery: its writer hands the text over, and one thread of the process writes
// it into the pipe as the reader takes it, without blocking, in order: one pipe's later file (and
// the console and log lines written to that pipe meanwhile) follows the earlier one whole. While the
// run goes on without a request, its writer waits for the reader as any program writing into a
// pipe does; once the run is at its end (asked to stop, or at its time limit), its writer no longer
// waits: the text not yet taken goes on being written beside the program, however long the reader
// pauses, until the reader has it all, closes its end (a line says so), or a request made after
// that moment gives it up (a second stop, a second signal, the manager's deletion; its line). The
// end of the process gives every delivery up at once, without a line.
//
// All of a delivery's state is under one mutex of the process; the thread writes through a
// non-blocking descriptor of its own, so neither it nor a line ever waits on a reader while it holds
// the mutex. Thread-safe; a forked child has none of the parent's deliveries.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace zt {
class run_stop_state;
}

namespace zt::fs {

class delivery;

// For a pipe stream opened for writing within the run `run`: the delivery of its text, which takes
// over `fd` (nullptr, errno set and `fd` left open, when none can be made).
std::shared_ptr<delivery> begin_delivery(int fd, const std::string& path, std::shared_ptr<const run_stop_state> run);

// The stream's write: the bytes go to the delivery. Waits only while the run goes on without a
// request and the reader has more than a pipe's worth still to take. -1 with errno when the
// delivery failed (EPIPE: the reader closed its end) or was given up (ECANCELED).
ssize_t delivery_write(delivery& d, const char* data, size_t size);

// The stream's close: the text is whole. Waits until the reader took it all while the run goes on
// without a request; once the run is at its end, returns at once and the delivery goes on. -1 with
// errno when it failed or was given up before the return.
int delivery_close(delivery& d);

// For a console or log line (or any text written outside a run) to `fd`: true when `fd` is a pipe
// that a delivery used, in which case the text went behind the deliveries still going to that pipe,
// or was written at once if the pipe had room and none goes on; it never waits on the reader.
// False otherwise (the caller writes it as usual).
bool deliver_behind(int fd, const char* data, size_t size);
// Whether any delivery was made in this process: deliver_behind() is false for every text before.
// Lock-free.
bool any_pipe_delivered() noexcept;

// Whether a delivery of a file is going on. Lock-free: safe from a signal handler.
bool deliveries_pending() noexcept;

// Returns once no delivery of a file goes on (for a program that ends once its deliveries end).
void wait_for_deliveries();

// Returns once every delivery that a request has reached so far has been given up, its line logged.
void settle_deliveries();

// Gives up every delivery of the runs of `run` (their lines logged) and returns once they ended: for
// the teardown of the manager whose run state it is.
void give_up_deliveries(const run_stop_state* run);

// For the end of the process: every delivery (and every line behind one) is given up at once,
// without a line, after one last write of what the pipes take without waiting. With `wait`, returns
// once the delivery thread has ended (at most about half a second); without, at once.
void abandon_deliveries(bool wait) noexcept;

} // namespace zt::fs
