#pragma once
// The text a process holds buffered for its standard output and error, written out before a file
// handle writes to one of the process's own descriptors, so that what was printed before stands
// before the handle's text. C stdio's buffers are flushed here; an embedding with buffers of its
// own (the Python module: sys.stdout and sys.stderr) registers a hook that flushes them. Any thread.
namespace zt::fs {

using stream_flush_hook = void (*)();

// Registers the hook (nullptr: none), called before C stdio's flush. The hook is called from the
// thread that opens the file, with no lock of this system held, and must not throw.
void set_stream_flush_hook(stream_flush_hook hook) noexcept;

// Calls the hook, then flushes C stdio's standard output and error.
void flush_standard_streams() noexcept;

} // namespace zt::fs
