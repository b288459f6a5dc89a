#pragma once
// The process-wide request to stop the running engines: Ctrl-C in Python, a signal to the host
// program, stop() from another thread. Every engine reads it where it checks its time limit and ends
// as it would at that limit; the frame then reports the run as stopped (103). Lock-free: safe from
// any thread and from a signal handler.
namespace zt {

void request_run_stop() noexcept;
bool run_stop_requested() noexcept;
// Called when a run starts: a request left from an earlier run does not stop this one.
void clear_run_stop() noexcept;

} // namespace zt
