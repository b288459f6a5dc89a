#pragma once
// How the file handles open a path, by what it leads to. A descriptor of this process reached by a
// path (/dev/stdout, /proc/self/fd/N, links to them) is shared, not reopened, so text goes where the
// descriptor stands and nothing before or after it is lost. A FIFO is opened without blocking: a
// writer waits for no reader, a reader waits a bounded time for a writer and gives up sooner on a
// stop request of its run. A device is written in place, never truncated. Stateless, any thread.
// Only the FIFO's refusals log a line; every other failure is left to the caller, with errno.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zt::fs {

// Where a write of `path` lands. A chain of links is followed to the name it ends at, so the links
// stay and that name gets the text; a link under /proc (an open descriptor) or a chain that does not
// end (a loop) leaves `path` itself, with `info` from stat when it leads somewhere.
struct write_place {
    std::string path;      // the name written
    bool exists = false;   // `path` names something (`info` holds what)
    bool regular = false;  // an existing regular file, or a missing name: replaced or created whole
    bool followed = false; // at least one link was followed
    struct stat info {};
};
write_place resolve_write_place(const std::string& path);

// A duplicate of this process's own descriptor that `path` reaches through /proc (directly, through
// /dev/stdout, /dev/fd or links), when that descriptor allows `access` (O_RDONLY or O_WRONLY) and,
// with `pipes_only`, is a pipe or a socket; -1 otherwise. Standard output and error are flushed
// first (flush_standard_streams), so the lines printed so far come before what is written through
// the duplicate.
int shared_descriptor(const std::string& path, int access, bool pipes_only);

// Opens `path` for writing where it stands: a shared descriptor, a FIFO without blocking (no reader:
// the error line "no reader on <path>" and -1 with errno ENXIO), a device or a descriptor of another
// process without truncation and appending, anything else created if missing and truncated
// (`truncate`) or appended to. -1 with errno on failure; only the FIFO's failure logs a line.
int open_for_writing(const std::string& path, bool truncate);

// How long a reader outside any run waits for the writer of a FIFO.
inline constexpr int64_t c_fifo_writer_wait_ms = 10000;

// Opens `path` for reading. A FIFO (or this process's own pipe) is opened without blocking and then
// waits until its writer has written or closed it: within a run until the run is asked to stop,
// outside any run (nothing could ask) at most `wait_ms`. Without text by then: -1 with errno EAGAIN
// and the error line "no writer on <path>", or, when a writer holds the FIFO open but has sent
// nothing, "no text on <path> ...". -1 with errno on other failures, without a line.
int open_for_reading(const std::string& path, int64_t wait_ms = c_fifo_writer_wait_ms);

// How a wait on a pipe ended: ready for the read or write (or its other end closed), or given up.
enum class pipe_wait : uint8_t { ready, stopped, timed_out };

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), in short polls that signals may
// interrupt: within a run until the run is asked to stop, outside any run at most `wait_ms`.
pipe_wait wait_for_pipe(int fd, short events, int64_t wait_ms);

// A stdio stream over a pipe or socket descriptor (taken over: the stream closes it) whose reads and
// writes are never cut short by a signal and take the stop request: each read waits for text and
// each write for room as wait_for_pipe does (`c_fifo_writer_wait_ms` outside any run), and a read or
// write given up so fails (the stream's error flag, errno ECANCELED or ETIMEDOUT) with an error line
// naming `path` and what happened. A read ends only at the end of the pipe or on a failure.
// Nullptr (fd left open) when no stream can be made.
std::FILE* open_pipe_stream(int fd, const std::string& path, bool writing);

// Whether the descriptor is a pipe, a FIFO or a socket.
bool is_pipe_descriptor(int fd);

// Whether `path` (links followed) names a FIFO or a pipe: its text has no size and is read to its end.
bool is_pipe(const std::string& path);

// A file in memory that code opening files by name reaches as /proc/self/fd/N (each open of the
// name reads it from its start). Owns its descriptor; one thread at a time.
class memory_file {
public:
    memory_file();
    ~memory_file();
    memory_file(const memory_file&) = delete;
    memory_file& operator=(const memory_file&) = delete;

    // False when the system made no such file (errno tells why).
    bool valid() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }
    // Replaces the file's text; false when it cannot be written.
    bool write_text(const std::string& text);
    bool read_text(std::string& text) const;

private:
    int fd_ = -1;
    std::string name_;
};

} // namespace zt::fs
