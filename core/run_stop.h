#pragma once
// The process-wide request to stop the running engines: Ctrl-C in Python, a signal to the host
// program, stop() from another thread. Every engine reads it where it checks its time limit and ends
// as it would at that limit; the frame then reports the run as stopped (103). Lock-free: safe from
// any thread and from a signal handler.
namespace zt {

void request_run_stop() noexcept;
bool run_stop_requested() noexcept;
// Forgets the request: at the end of the frame's pass over the engines and when a Python call starts
// its solve, so that a request left from an earlier run does not stop the next one.
void clear_run_stop() noexcept;

} // namespace zt
