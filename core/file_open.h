#pragma once
// How the file handles open a path, by what it leads to. A descriptor of this process reached by a
// path (/dev/stdout, /proc/self/fd/N, links to them) is shared, not reopened, so text goes where the
// descriptor stands and nothing before or after it is lost. A FIFO is opened without blocking: a
// writer waits for no reader, a reader waits a bounded time for a writer and gives up sooner on a
// stop request of its run. A device is written in place, never truncated. Stateless, any thread.
// Only the FIFO's refusals log a line; every other failure is left to the caller, with errno.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zt {
class run_stop_state;
}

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

// The number of this process's descriptor that `path` reaches through /proc (directly, through
// /dev/stdin, /dev/fd or links), or -1; what the descriptor stands for is not looked at.
int own_descriptor_reached(const std::string& path);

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
// nothing, "no text on <path> ...". -1 with errno on other failures, without a line. A FIFO opened
// here stays non-blocking. An input whose text the run keeps (run_input_scope, core/input_cache.h)
// is opened on that text; an opening of a pipe of this process that a read drained is refused
// (errno ENODATA, its line).
int open_for_reading(const std::string& path, int64_t wait_ms = c_fifo_writer_wait_ms);

// How a wait on a pipe ended: ready for the read or write (or its other end closed), or given up:
// at the run's stop request, at the bound outside any run, at the reading engine's time limit, or
// at the hurried end of the process (abandon_pipe_transfers).
enum class pipe_wait : uint8_t { ready, stopped, timed_out, time_limit, abandoned };

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), in short polls that signals may
// interrupt: within a run until the run is asked to stop (or the calling thread's input_time_limit
// passes), outside any run at most `wait_ms`.
pipe_wait wait_for_pipe(int fd, short events, int64_t wait_ms);

// Whether a transfer still moving is to end now: `stopped` at the calling thread's run's stop
// request (or its stoppable_call's), `time_limit` once its input_time_limit passed, `abandoned` at
// the process's hurried end, else `ready`. Lock-free and cheap: looked at before every piece a pipe
// stream moves.
pipe_wait transfer_end() noexcept;

// A call outside any run that a stop request reaches as it reaches a run (a configuration read at a
// manager's init, a model or side file read from Python: Ctrl-C or the manager's stop() asks): for
// the object's life the calling thread's waits for a pipe and its pipe transfers also end at
// `state`'s request, with the lines of a stop, while each wait keeps the bound of a wait outside any
// run. Scoped like a lock; one thread; nested calls keep the innermost state.
class stoppable_call {
public:
    explicit stoppable_call(std::shared_ptr<const run_stop_state> state);
    ~stoppable_call();
    stoppable_call(const stoppable_call&) = delete;
    stoppable_call& operator=(const stoppable_call&) = delete;

    // Whether the call was asked to stop (its waits and transfers end, or ended, at the request).
    bool stop_requested() const noexcept;
    // Whether a wait or a transfer of the call ended at the request (what it read is not whole).
    bool ended() const noexcept { return ended_; }

private:
    friend bool call_stop_requested() noexcept;
    friend pipe_wait stopped_here() noexcept;
    std::shared_ptr<const run_stop_state> state_;
    stoppable_call* outer_;
    bool ended_ = false;
};

// Whether the calling thread's run, or its stoppable_call, was asked to stop.
bool call_stop_requested() noexcept;

// A time limit of an engine that counts from its reading: while the object lives, the calling
// thread's waits for an input's writer or text (wait_for_pipe) end when it passes, as at a stop
// request, and their lines name it ("no writer on <q.wcnf> within zavi.global_time_limit (1 s)").
// Scoped like a lock; one thread; nested limits keep the earlier deadline.
class input_time_limit {
public:
    // `name` is the parameter, `seconds` its value, counted from now.
    input_time_limit(std::string name, double seconds);
    ~input_time_limit();
    input_time_limit(const input_time_limit&) = delete;
    input_time_limit& operator=(const input_time_limit&) = delete;

    // Whether a wait of this thread ended at the limit.
    bool reached() const { return reached_; }
    const std::string& text() const { return text_; }

private:
    friend pipe_wait wait_for_pipe(int, short, int64_t);
    std::chrono::steady_clock::time_point deadline_;
    std::string text_;  // "zavi.global_time_limit (1 s)"
    bool reached_ = false;
    input_time_limit* outer_;
    friend bool input_time_limit_passed() noexcept;
};

// Whether the calling thread's input_time_limit has passed (then marked reached; false without
// one): a reader's loop asks it beside the run's stop request, so that a read ends at the limit
// as a wait for its text does. One clock read: ask it once in many lines.
bool input_time_limit_passed() noexcept;

// Whether a reader's loop is to end now: the calling thread's run was asked to stop, or its
// input_time_limit passed.
bool read_to_end_now() noexcept;

// A stdio stream over a pipe or socket descriptor, or for writing over any descriptor whose writes
// may wait (writes_may_wait: a terminal too), taken over (the stream closes it), whose reads and
// writes are never cut short by a signal and take the stop request: each read waits for text and
// each write for room as wait_for_pipe does (`c_fifo_writer_wait_ms` outside any run), and a read or
// write given up so fails (the stream's error flag, errno ECANCELED or ETIMEDOUT) with a line naming
// `path` and what happened (an error line; a notice for a read a stop ended, a stop being no
// failure). The stop, the time limit and the process's hurried end are also
// looked at before every piece moved (transfer_end), so they end a transfer however steadily the
// other end moves; its line then says "a transfer under way was ended at the stop request: ...", and
// says that the other end "holds it open and sends (reads) nothing" only of one that moved nothing
// for a while before (a reader: that took none of the text). A stream opened for writing within a
// run is a delivery instead (core/file_delivery.h): its text goes to the reader whole, beside the
// program once a request reached the run, and what comes after that gives it up. A write outside
// any run to a place a delivery uses follows what the deliveries still hold: a stream of `lines` (a
// log file) goes behind them without waiting; any other (a model or solution file) waits for them to
// be through as it waits for room, and then writes itself, so it returns once its text is in the
// pipe, or fails with its line at the stop or the bound. A read ends only at the end of the
// pipe or on a failure. Reads go in pieces of up to 1 MiB, without blocking (a pipe is read through
// a descriptor of its own, made non-blocking, so the flags of a descriptor shared with others stay
// as they are); only a read that finds the pipe empty waits, in polls. The stream's functions may be
// called from any thread, one at a time. Nullptr (fd left open) when no stream can be made.
std::FILE* open_pipe_stream(int fd, const std::string& path, bool writing, bool lines = false);

// For the hurried end of the process (the interpreter's end with native calls under way): every read
// and write of a pipe stream, and every wait for a pipe, ends at once as given up (errno ECANCELED,
// no line), so no stream stays locked by a transfer that waits on the other end. Lock-free, once.
void abandon_pipe_transfers() noexcept;

// Whether the descriptor is a pipe, a FIFO or a socket.
bool is_pipe_descriptor(int fd);

// Whether a write to what `info` describes can wait on another party: a pipe, a FIFO, a socket, a
// terminal or another character device; not a memory device (/dev/null, /dev/zero, /dev/full),
// whose writes never wait. Such a file is written through a pipe stream (open_pipe_stream).
bool writes_may_wait(const struct stat& info);
bool writes_may_wait(int fd);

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
