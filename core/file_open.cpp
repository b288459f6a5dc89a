#include "core/file_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/sockios.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "core/file_delivery.h"
#include "core/input_cache.h"
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/standard_streams.h"
#include "core/static_string.h"

namespace zt::fs {

namespace stdfs = std::filesystem;

// `stopped`, noted in the calling thread's stoppable_call as a wait or transfer of it ended.
pipe_wait stopped_here() noexcept;

namespace {

void log_error(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, function, line, text);
}

bool on_proc_file_system(const std::string& path) {
    const std::string folder = stdfs::path(path).parent_path().string();
    struct statfs info {};
    return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The link under /proc that `path` reaches through its chain of links (the path itself when it is
// one); empty when the chain ends elsewhere.
std::string proc_link_of(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::string();
        if (on_proc_file_system(current)) return current;
        std::error_code ec;
        stdfs::path next = stdfs::read_symlink(current, ec);
        if (ec) return std::string();
        if (next.is_relative()) next = stdfs::path(current).parent_path() / next;
        current = next.string();
    }
    return std::string();
}

// The descriptor number a /proc link names (…/fd/N), or -1.
int descriptor_number(const std::string& link) {
    const stdfs::path p(link);
    if (p.parent_path().filename() != "fd") return -1;
    const std::string digits = p.filename().string();
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

bool pipe_like(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// What stands at the other end of a FIFO opened for reading that holds no text, learnt without
// taking any text from it (tee duplicates what a pipe holds into another pipe).
enum class writer_state : uint8_t { text, holds_open, none };

writer_state writer_of(int fd) {
    int probe[2];
    if (::pipe2(probe, O_CLOEXEC | O_NONBLOCK) != 0) return writer_state::holds_open;
    const ssize_t got = ::tee(fd, probe[1], 1, SPLICE_F_NONBLOCK);
    const int reason = errno;
    ::close(probe[0]);
    ::close(probe[1]);
    if (got > 0) return writer_state::text;
    // No writer: nothing to wait for (0). A writer that sends nothing: EAGAIN. A socket: no tee.
    return got == 0 ? writer_state::none : reason == EAGAIN || reason == EINVAL ? writer_state::holds_open
                                                                                : writer_state::none;
}

// The calling thread's time limit of an engine that counts from its reading (innermost).
thread_local input_time_limit* t_input_limit = nullptr;

// The calling thread's call outside any run that a stop reaches (innermost).
thread_local stoppable_call* t_stoppable_call = nullptr;

// Set at the hurried end of the process: every pipe transfer ends at once (abandon_pipe_transfers).
std::atomic<bool> g_transfers_abandoned{false};

// How a wait given up for `why` is told: "before the stop request", "within 10000 ms", "within
// zavi.global_time_limit (1 s)".
std::string wait_end_text(pipe_wait why, int64_t wait_ms) {
    if (why == pipe_wait::stopped) return "before the stop request";
    if (why == pipe_wait::time_limit && t_input_limit != nullptr) return "within " + t_input_limit->text();
    return "within " + std::to_string(wait_ms) + " ms";
}

// How long after its last byte a transfer counts as still under way when it is given up, and how
// long a wait must find nothing moving before the other end counts as one that moves nothing.
constexpr auto c_moving_window = std::chrono::milliseconds(200);

// What the other end of a transfer given up was doing: it moved bytes just before (`moving`), a wait
// found it moving nothing for a while (`stalled`), or neither is known (the stop came between two
// pieces, while this end made or used the text).
enum class other_end : uint8_t { stalled, moving, unknown };

// The line of a read or write of a pipe given up after `moved` bytes, the last `idle_ms` before: an
// error, but for a read a stop ended, which is how a stopped run ends, no failure.
void log_given_up(const char* function, int line, const std::string& path, bool writing, pipe_wait why,
                  uint64_t moved, int64_t wait_ms, other_end end = other_end::stalled, int64_t idle_ms = 0) {
    const logs::level_type level = why == pipe_wait::stopped && !writing ? logs::notice : logs::error;
    logs::print_log(level, logs::core, 0, function, line, [&] {
        if (end != other_end::stalled) {
            // Nothing moved yet: no transfer was under way.
            if (moved == 0 && writing)
                return ssb("nothing was written to <%s> %s: the text is not written", path, wait_end_text(why, wait_ms))
                    .c_str();
            if (moved == 0) return ssb("nothing was read from <%s> %s: the text is not read", path, wait_end_text(why, wait_ms)).c_str();
            const std::string at = why == pipe_wait::time_limit && t_input_limit != nullptr
                                       ? "at " + t_input_limit->text()
                                       : std::string("at the stop request");
            const char* still = end != other_end::moving ? ""
                                : writing                ? " and its reader was still reading"
                                                         : " and its writer was still sending";
            if (writing)
                return ssb("a transfer under way was ended %s: <%s> took %s bytes%s; the text is not written whole",
                           at, path, std::to_string(moved), still)
                    .c_str();
            return ssb("a transfer under way was ended %s: <%s> gave %s bytes%s; the text is not read whole", at,
                       path, std::to_string(moved), still)
                .c_str();
        }
        const std::string when = wait_end_text(why, wait_ms);
        const std::string after = moved == 0 ? std::string() : ", after " + std::to_string(moved) + " bytes";
        if (writing)
            return ssb("<%s> takes no more text %s%s: its reader holds it open and reads nothing; the text is not "
                       "written whole",
                       path, when, after)
                .c_str();
        if (moved == 0)
            return ssb("no text on <%s> %s: its writer holds it open and sends nothing", path, when).c_str();
        // What the writer did: its bytes, then a pause (of a writer that stalled, or of one that sends
        // its text in pieces, the end falling between two of them).
        return ssb("no more text on <%s> %s%s: its writer holds it open and has sent nothing for %s ms; the text "
                   "is not read whole",
                   path, when, after, std::to_string(idle_ms))
            .c_str();
    });
}

// Counts the forks this process came from (a child's handler counts one more).
std::atomic<unsigned> s_fork_generation{0};

// The lock of a pipe stream's calls. Recursive: a line that a failure logs may reach this very
// stream (a log file that is this FIFO). A child forked while another thread held it (a write that
// waited for its reader) has none of the parent's other threads: its first use there starts the
// lock afresh, so the child's end, which flushes every stream, does not wait for it.
class cookie_lock {
public:
    void lock() {
        const unsigned now = s_fork_generation.load(std::memory_order_relaxed);
        if (generation_ != now) {
            new (&mutex_) std::recursive_mutex();
            generation_ = now;
        }
        mutex_.lock();
    }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
    unsigned generation_ = s_fork_generation.load(std::memory_order_relaxed);
};

// The state of a pipe stream: its descriptor, its name for the lines, the bytes moved so far, and
// how it was given up (a stream given up fails every later read or write at once, without a line).
// A stream a run writes into a pipe hands its text to a delivery instead (core/file_delivery.h),
// which owns the descriptor. The stream's functions hold `lock`: stdio serialises the calls of one
// stream with a lock of its own, which a thread checker does not see (the end of the process
// flushes every stream from its own thread).
struct pipe_cookie {
    int fd;
    std::string path;
    uint64_t moved = 0;
    std::chrono::steady_clock::time_point last_moved{};
    int given_up = 0;
    // A socket, not a pipe: reads with MSG_DONTWAIT, and what a writer's reader has not taken yet
    // is its send queue.
    bool socket = false;
    // Reads that never block: a socket, or a non-blocking pipe descriptor. Otherwise (a pipe whose
    // own descriptor could not be made) each read waits for text first.
    bool nonblocking = false;
    std::shared_ptr<delivery> delivered{};
    // The place a file written outside any run holds while it writes (core/file_delivery.h).
    std::shared_ptr<delivery> held{};
    // Lines (a log file): outside any run they go behind a delivery to the same place, never waiting.
    bool lines = false;
    // The stream's buffer (for reads, its size is what a read asks for); it goes with the stream.
    std::unique_ptr<char[]> buffer{};
    cookie_lock lock{};
};

void count_moved(pipe_cookie& pipe, ssize_t bytes) {
    pipe.moved += static_cast<uint64_t>(bytes);
    if (bytes > 0) pipe.last_moved = std::chrono::steady_clock::now();
}

// The bytes a writer's end of a pipe or socket holds that its reader has not taken yet, or -1.
int64_t bytes_not_taken(const pipe_cookie& pipe) {
    int queued = 0;
    return ::ioctl(pipe.fd, pipe.socket ? SIOCOUTQ : FIONREAD, &queued) == 0 ? queued : -1;
}

// Gives the stream up for `why`. `waited_from`: when the wait that ended so began (the epoch when
// the transfer ended between two pieces, without a wait).
int given_up(pipe_cookie& pipe, bool writing, pipe_wait why,
             std::chrono::steady_clock::time_point waited_from = {}) {
    // Marked first: a line that reaches this stream (a log file that is this FIFO) fails at once.
    pipe.given_up = why == pipe_wait::stopped || why == pipe_wait::abandoned ? ECANCELED : ETIMEDOUT;
    // At the hurried end of the process nothing is logged: the log's own locks may be held for good.
    if (why == pipe_wait::abandoned) {
        errno = pipe.given_up;
        return -1;
    }
    const auto now = std::chrono::steady_clock::now();
    other_end end = other_end::unknown;
    if (pipe.moved > 0 && now - pipe.last_moved < c_moving_window) end = other_end::moving;
    else if (waited_from != std::chrono::steady_clock::time_point{} &&
             now - std::max(waited_from, pipe.last_moved) >= c_moving_window)
        end = other_end::stalled;
    // A reader that took some of the text and pauses (a pager) is not one that reads nothing: only
    // one that left in the pipe all that was written is.
    if (end == other_end::stalled && writing && pipe.moved > 0) {
        const int64_t left = bytes_not_taken(pipe);
        if (left < 0 || static_cast<uint64_t>(left) < pipe.moved) end = other_end::unknown;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - pipe.last_moved).count();
    log_given_up(writing ? "write" : "read", __LINE__, pipe.path, writing, why, pipe.moved, c_fifo_writer_wait_ms, end,
                 pipe.moved > 0 ? static_cast<int64_t>(idle) : 0);
    errno = pipe.given_up;
    return -1;
}

// True, with errno as when the stream was given up, for a stream given up before.
bool was_given_up(const pipe_cookie& pipe) {
    if (pipe.given_up == 0) return false;
    errno = pipe.given_up;
    return true;
}

ssize_t pipe_read(void* cookie, char* data, size_t size) {
    pipe_cookie& pipe = *static_cast<pipe_cookie*>(cookie);
    const std::lock_guard<cookie_lock> hold(pipe.lock);
    if (was_given_up(pipe)) return -1;
    for (bool empty = !pipe.nonblocking;;) {
        // Looked at before every read: a writer that keeps the pipe full never lets a poll find it
        // empty, and the stop must still reach the transfer.
        const pipe_wait ended = transfer_end();
        if (ended != pipe_wait::ready) return given_up(pipe, false, ended);
        // A poll only where a read would block: the pipe was found empty (or cannot be read
        // without blocking), so the wait can take the stop request.
        if (empty) {
            const auto from = std::chrono::steady_clock::now();
            const pipe_wait waited = wait_for_pipe(pipe.fd, POLLIN, c_fifo_writer_wait_ms);
            if (waited != pipe_wait::ready) return given_up(pipe, false, waited, from);
        }
        const ssize_t got = pipe.socket ? ::recv(pipe.fd, data, size, MSG_DONTWAIT) : ::read(pipe.fd, data, size);
        if (got >= 0) {
            count_moved(pipe, got);
            return got;
        }
        // Interrupted by a signal: again at once; found empty: again after the wait.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        empty = errno != EINTR || !pipe.nonblocking;
    }
}

// A file written where a delivery still goes (or lines behind one) follows what they hold: it waits
// for them to be taken as a write waits for room, with the same ends (the stop, the bound of a wait
// outside any run, counted from the last byte the place took, the hurried end of the process).
// `from` is then when the wait that ended began.
pipe_wait wait_behind_deliveries(const pipe_cookie& pipe, std::chrono::steady_clock::time_point& from) {
    const bool in_run = current_run_stop() != nullptr;
    uint64_t seen = UINT64_MAX;
    for (;;) {
        const pipe_wait ended = transfer_end();
        if (ended != pipe_wait::ready) return ended;
        uint64_t moved = 0;
        if (!delivery_ahead(pipe.fd, 20, moved, pipe.held.get())) return pipe_wait::ready;
        const auto now = std::chrono::steady_clock::now();
        if (moved != seen) {
            seen = moved;
            from = now;
        }
        if (!in_run && now - from >= std::chrono::milliseconds(c_fifo_writer_wait_ms))
            return pipe_wait::timed_out;
    }
}

ssize_t write_to_pipe(pipe_cookie& pipe, const char* data, size_t size) {
    if (pipe.delivered != nullptr) return delivery_write(*pipe.delivered, data, size);
    if (was_given_up(pipe)) return -1;
    // Lines to a place a run's delivery uses go behind it, without waiting on its reader.
    if (pipe.lines && deliver_behind(pipe.fd, data, size)) {
        count_moved(pipe, static_cast<ssize_t>(size));
        return static_cast<ssize_t>(size);
    }
    if (!pipe.lines && (pipe.held != nullptr || any_pipe_delivered())) {
        auto from = std::chrono::steady_clock::now();
        const pipe_wait waited = wait_behind_deliveries(pipe, from);
        if (waited != pipe_wait::ready) return given_up(pipe, true, waited, from);
    }
    for (size_t done = 0; done < size;) {
        const auto from = std::chrono::steady_clock::now();
        // As for reads: a reader that keeps taking the text never lets a poll find the pipe full.
        const pipe_wait ended = transfer_end();
        if (ended != pipe_wait::ready) return given_up(pipe, true, ended);
        const pipe_wait waited = wait_for_pipe(pipe.fd, POLLOUT, c_fifo_writer_wait_ms);
        if (waited != pipe_wait::ready) return given_up(pipe, true, waited, from);
        // A pipe that polls writable takes PIPE_BUF bytes at once: a write of that many never blocks.
        const ssize_t put = ::write(pipe.fd, data + done, std::min<size_t>(size - done, PIPE_BUF));
        if (put > 0) {
            done += static_cast<size_t>(put);
            count_moved(pipe, put);
            if (pipe.held != nullptr) place_took(*pipe.held, static_cast<size_t>(put));
        } else if (put < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

// A stream's write fails with 0 and errno, never a negative count: stdio takes the count as unsigned
// in a write that passes its buffer by, and would copy past the caller's text after a -1.
ssize_t pipe_write(void* cookie, const char* data, size_t size) {
    pipe_cookie& pipe = *static_cast<pipe_cookie*>(cookie);
    const std::lock_guard<cookie_lock> hold(pipe.lock);
    const ssize_t put = write_to_pipe(pipe, data, size);
    return put < 0 ? 0 : put;
}

int pipe_close(void* cookie) {
    pipe_cookie* pipe = static_cast<pipe_cookie*>(cookie);
    int rc = 0;
    {
        const std::lock_guard<cookie_lock> hold(pipe->lock);
        rc = pipe->delivered != nullptr ? delivery_close(*pipe->delivered) : ::close(pipe->fd);
        if (pipe->held != nullptr) release_place(*pipe->held);
    }
    delete pipe;
    return rc;
}

bool set_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The most a pipe stream's read asks for at once, and the buffer of a stream that writes.
constexpr size_t c_pipe_read_piece = size_t{1} << 20;
constexpr size_t c_pipe_write_buffer = size_t{1} << 16;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// For a blocking descriptor of a pipe (shared with its owner, who set its flags): a non-blocking
// descriptor of the same pipe that is this stream's alone, opened through /proc; -1 when the
// descriptor needs none (a socket, a non-blocking one) or none can be made.
int own_reader_descriptor(int fd) {
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode) || flags < 0 || (flags & O_NONBLOCK) != 0) return -1;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(link.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat reached {};
    if (own >= 0 && (::fstat(own, &reached) != 0 || !same_file(info, reached))) {
        ::close(own);
        return -1;
    }
    return own;
}

// Whether the stream's descriptor is a socket, and whether its reads never block.
void set_stream_mode(pipe_cookie& pipe) {
    struct stat info {};
    pipe.socket = ::fstat(pipe.fd, &info) == 0 && S_ISSOCK(info.st_mode);
    const int flags = ::fcntl(pipe.fd, F_GETFL);
    pipe.nonblocking = pipe.socket || (flags >= 0 && (flags & O_NONBLOCK) != 0);
}

int fail_with(int fd, int reason) {
    if (fd >= 0) ::close(fd);
    errno = reason;
    return -1;
}

} // namespace

int own_descriptor_reached(const std::string& path) {
    const std::string link = proc_link_of(path);
    return link.empty() ? -1 : descriptor_number(link);
}

write_place resolve_write_place(const std::string& path) {
    write_place place;
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            place.path = current;
            place.regular = true;
            return place;
        }
        if (!S_ISLNK(info.st_mode)) {
            place.path = current;
            place.exists = true;
            place.regular = S_ISREG(info.st_mode);
            place.info = info;
            return place;
        }
        std::error_code ec;
        stdfs::path next = stdfs::read_symlink(current, ec);
        if (ec || on_proc_file_system(current)) break;
        if (next.is_relative()) next = stdfs::path(current).parent_path() / next;
        current = next.string();
        place.followed = true;
    }
    place = write_place{};
    place.path = path;
    place.exists = ::stat(path.c_str(), &place.info) == 0;
    return place;
}

int shared_descriptor(const std::string& path, int access, bool pipes_only) {
    const std::string link = proc_link_of(path);
    const int number = link.empty() ? -1 : descriptor_number(link);
    if (number < 0) return -1;
    struct stat by_path {};
    struct stat by_descriptor {};
    if (::stat(path.c_str(), &by_path) != 0 || ::fstat(number, &by_descriptor) != 0) return -1;
    if (by_path.st_dev != by_descriptor.st_dev || by_path.st_ino != by_descriptor.st_ino) return -1;
    if (pipes_only && !pipe_like(by_descriptor.st_mode)) return -1;
    const int flags = ::fcntl(number, F_GETFL);
    const int mode = flags & O_ACCMODE;
    if (flags < 0 || (mode != O_RDWR && mode != access)) return -1;
    flush_standard_streams();
    return ::fcntl(number, F_DUPFD_CLOEXEC, 3);
}

int open_for_writing(const std::string& path, bool truncate) {
    const int shared = shared_descriptor(path, O_WRONLY, false);
    if (shared >= 0) return shared;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISFIFO(info.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENXIO) {
            log_error("open_for_writing", __LINE__, [&] { return ssb("no reader on <%s>", path).c_str(); });
            return fail_with(-1, ENXIO);
        }
        if (fd < 0) return -1;
        return set_blocking(fd) ? fd : fail_with(fd, errno);
    }
    if (exists && (!S_ISREG(info.st_mode) || !proc_link_of(path).empty()))
        return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
}

int open_for_reading(const std::string& path, int64_t wait_ms) {
    bool kept = false;
    const int from_memory = open_kept_text(path, kept);
    if (kept) return from_memory;
    if (refuse_drained_pipe(path)) return -1;
    int fd = shared_descriptor(path, O_RDONLY, true);
    const bool shared = fd >= 0;
    if (!shared) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
            return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -1;
    }
    const pipe_wait waited = wait_for_pipe(fd, POLLIN, wait_ms);
    const writer_state writer = waited == pipe_wait::ready ? writer_state::text : writer_of(fd);
    if (writer == writer_state::none) {
        log_error("open_for_reading", __LINE__, [&] {
            if (waited == pipe_wait::time_limit)
                return ssb("no writer on <%s> %s", path, wait_end_text(waited, wait_ms)).c_str();
            return ssb("no writer on <%s>", path).c_str();
        });
        return fail_with(fd, EAGAIN);
    }
    if (writer == writer_state::holds_open) {
        log_given_up("open_for_reading", __LINE__, path, false, waited, 0, wait_ms);
        return fail_with(fd, EAGAIN);
    }
    // A FIFO opened here stays non-blocking: its stream reads without blocking. A shared
    // descriptor keeps the flags its owner gave it.
    return fd;
}

pipe_wait wait_for_pipe(int fd, short events, int64_t wait_ms) {
    const bool in_run = current_run_stop() != nullptr;
    input_time_limit* limit = t_input_limit;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        struct pollfd p {
            fd, events, 0
        };
        const int ready = ::poll(&p, 1, 20);
        // Ready, the other end closed, or a failure that the read or write that follows reports.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return pipe_wait::ready;
        if (g_transfers_abandoned.load(std::memory_order_relaxed)) return pipe_wait::abandoned;
        if (call_stop_requested()) return stopped_here();
        const auto now = std::chrono::steady_clock::now();
        if (limit != nullptr && now >= limit->deadline_) {
            limit->reached_ = true;
            return pipe_wait::time_limit;
        }
        if (!in_run && now >= until) return pipe_wait::timed_out;
    }
}

pipe_wait transfer_end() noexcept {
    if (g_transfers_abandoned.load(std::memory_order_relaxed)) return pipe_wait::abandoned;
    if (call_stop_requested()) return stopped_here();
    return input_time_limit_passed() ? pipe_wait::time_limit : pipe_wait::ready;
}

input_time_limit::input_time_limit(std::string name, double seconds) : outer_(t_input_limit) {
    // Beyond a year counts as no limit that a wait could meet; the clock's range stays safe.
    const double bounded = std::min(std::max(seconds, 0.0), 365.0 * 86400.0);
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bounded));
    text_ = name + " (" + ssb("%g", seconds).c_str() + " s)";
    t_input_limit = this;
}

input_time_limit::~input_time_limit() {
    t_input_limit = outer_;
}

bool input_time_limit_passed() noexcept {
    input_time_limit* limit = t_input_limit;
    if (limit == nullptr || std::chrono::steady_clock::now() < limit->deadline_) return false;
    limit->reached_ = true;
    return true;
}

bool read_to_end_now() noexcept {
    return run_stop_requested() || input_time_limit_passed();
}

stoppable_call::stoppable_call(std::shared_ptr<const run_stop_state> state)
    : state_(std::move(state)), outer_(t_stoppable_call) {
    t_stoppable_call = this;
}

stoppable_call::~stoppable_call() {
    t_stoppable_call = outer_;
}

bool stoppable_call::stop_requested() const noexcept {
    return state_ != nullptr && state_->stop_requested();
}

pipe_wait stopped_here() noexcept {
    if (stoppable_call* call = t_stoppable_call) call->ended_ = true;
    return pipe_wait::stopped;
}

bool call_stop_requested() noexcept {
    if (run_stop_requested()) return true;
    const stoppable_call* call = t_stoppable_call;
    return call != nullptr && call->stop_requested();
}

std::FILE* open_pipe_stream(int fd, const std::string& path, bool writing, bool lines) {
    static const bool counting_forks =
        ::pthread_atfork(nullptr, nullptr, [] { s_fork_generation.fetch_add(1, std::memory_order_relaxed); }) == 0;
    (void)counting_forks;
    pipe_cookie* pipe = new (std::nothrow) pipe_cookie{fd, path};
    if (pipe == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    const int own = writing ? -1 : own_reader_descriptor(fd);
    if (own >= 0) pipe->fd = own;
    pipe->lines = lines;
    set_stream_mode(*pipe);
    cookie_io_functions_t io{};
    io.read = writing ? nullptr : &pipe_read;
    io.write = writing ? &pipe_write : nullptr;
    io.close = &pipe_close;
    std::FILE* stream = ::fopencookie(pipe, writing ? "wb" : "rb", io);
    if (stream == nullptr) {
        if (own >= 0) ::close(own);  // the caller's descriptor stays open
        delete pipe;
        return nullptr;
    }
    if (own >= 0) ::close(fd);
    // A file a run writes into a pipe is delivered (core/file_delivery.h): the delivery takes the
    // descriptor over. Without one (none could be made) the stream writes into the pipe itself.
    if (writing) {
        if (std::shared_ptr<const run_stop_state> run = current_run_stop()) {
            const int reason = errno;
            pipe->delivered = begin_delivery(fd, path, std::move(run));
            if (pipe->delivered != nullptr) pipe->fd = -1;
            // At the end of the process no file begins: none is left cut where it goes.
            else if (errno == ECANCELED) pipe->given_up = ECANCELED;
            errno = reason;
        } else if (!lines) {
            // Outside any run the file holds its place from its opening on: a run's file or a line
            // that comes meanwhile follows it whole.
            const int reason = errno;
            pipe->held = hold_place(fd, path);
            errno = reason;
        }
    }
    // The stream's buffer is the cookie's own, made here (the stream leaves a buffer it is given to
    // its owner: the cookie frees it at the close): reads ask for large pieces, as its size sets
    // theirs. Made before the cookie's lock is first taken, so that a thread checker sees every
    // thread that later hands the buffer to the cookie (a flush from another thread) come after.
    const size_t buffer_size = writing ? c_pipe_write_buffer : c_pipe_read_piece;
    pipe->buffer.reset(new (std::nothrow) char[buffer_size]);
    if (pipe->buffer) ::setvbuf(stream, pipe->buffer.get(), _IOFBF, buffer_size);
    { const std::lock_guard<cookie_lock> published(pipe->lock); }
    return stream;
}

void abandon_pipe_transfers() noexcept {
    g_transfers_abandoned.store(true, std::memory_order_relaxed);
}

bool is_pipe_descriptor(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && pipe_like(info.st_mode);
}

bool writes_may_wait(const struct stat& info) {
    // The memory devices (major 1: /dev/null, /dev/zero, /dev/full, ...) take or refuse at once.
    return pipe_like(info.st_mode) || (S_ISCHR(info.st_mode) && major(info.st_rdev) != 1);
}

bool writes_may_wait(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && writes_may_wait(info);
}

bool is_pipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && pipe_like(info.st_mode);
}

memory_file::memory_file() : fd_(::memfd_create("tvx_memory_file", MFD_CLOEXEC)) {
    if (fd_ >= 0) name_ = "/proc/self/fd/" + std::to_string(fd_);
}

memory_file::~memory_file() {
    if (fd_ >= 0) ::close(fd_);
}

bool memory_file::write_text(const std::string& text) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        const ssize_t put = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool memory_file::read_text(std::string& text) const {
    text.clear();
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
    text.resize(static_cast<size_t>(info.st_size));
    for (size_t done = 0; done < text.size();) {
        const ssize_t got = ::pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace zt::fs
