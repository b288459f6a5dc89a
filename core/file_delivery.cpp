#include "core/file_delivery.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/run_stop.h"

namespace zt::fs {

namespace {

using steady = std::chrono::steady_clock;

// A pipe (or socket, or device) by its inode: two descriptors of one pipe are one target.
struct pipe_key {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const pipe_key& other) const { return dev == other.dev && ino == other.ino; }
};

// How much text a writer of a run no request reached may hand over beyond what its reader took
// before it waits (about a pipe's worth, as when it wrote into the pipe itself), and the most the
// thread writes at once.
constexpr size_t c_queue_bound = size_t{1} << 16;
constexpr size_t c_write_piece = size_t{1} << 16;
constexpr auto c_tick = std::chrono::milliseconds(20);
// How long a pipe may take nothing, after give_up_stalled_deliveries, before its deliveries go.
constexpr auto c_stall_bound = std::chrono::seconds(1);
// The most text the lines behind one delivery hold.
constexpr size_t c_lines_bound = size_t{1} << 20;

// What gave a delivery up, for its line.
enum class give_up_cause : uint8_t {
    later_request,     // a request after its run's first one
    deletion,          // the teardown of the run's owner
    program_end,       // the end of the process
    request_at_end,    // a request while the ending process waited for the file
    stalled,           // its pipe took nothing for a second after give_up_stalled_deliveries
    behind_stalled,    // it would wait behind an earlier file whose reader took nothing since its stop
    reader_stopped,    // the ending process waited for it, and its only reader is a thread the end stopped
};

} // namespace

// One file (or the lines behind one) on its way into a pipe. The fields after `start` are the
// delivery state's, under its mutex; the ones before are set before the delivery is listed.
class delivery {
public:
    int fd = -1;          // the thread's descriptor: closed by the thread alone, once the delivery ended
    bool own = false;     // a non-blocking descriptor of the delivery's own
    bool socket = false;  // written with send, without blocking
    bool lines = false;   // console or log lines written behind a delivery
    bool direct = false;  // a file written outside any run by its own writer, which holds the place
    bool device = false;  // a terminal or another character device
    std::string path;
    pipe_key key{};
    size_t place = 0;     // its pipe's record (delivery_state::used)
    std::shared_ptr<const run_stop_state> run;
    uint64_t start = 0;   // the run's start (run_stop_state::starts) that wrote the file

    std::string queue{};  // the text handed over; `head` bytes of it were written
    size_t head = 0;
    uint64_t moved = 0;   // bytes the pipe took
    bool writer_closed = false;
    bool handed_over = false;  // a request reached the run: its writer no longer waits
    run_stop_state::request_marks marks{};
    uint64_t taken_at_hand_over = 0;  // by the reader of its place, when a request reached the run
    int failed = 0;            // errno of the write that failed (EPIPE: the reader closed its end)
    bool writing = false;      // the thread writes a piece of it, without the mutex
    bool given_up = false;
    bool give_up_now = false;  // asked by the teardown of the run's owner, a rule or the process's end
    give_up_cause cause = give_up_cause::later_request;
    bool waited_at_end = false;  // no request had reached it when the process began to end
    bool ended = false;          // out of the list, its descriptor closed
};

namespace {

// A place deliveries went to, kept for the process's life (a later line or file to it follows them).
struct place_record {
    pipe_key key;
    uint64_t moved = 0;  // bytes it took from every delivery
    // The last moment it took text, or held none waiting: since then text waits there untaken.
    steady::time_point waiting_since{};
    std::string last_path{};  // of the last file delivered there, for the end's line
    bool delivered = false;   // a run's file went there (not only files written outside any run)
};

// What the end of the program gave up of one place while it waited for it (wait_for_deliveries).
struct end_loss {
    size_t place;
    uint64_t bytes;
};

struct delivery_state {
    std::mutex mutex;
    std::condition_variable wake;      // for the thread: text came, a give-up was asked
    std::condition_variable progress;  // for writers and waiters: the thread went on
    std::deque<std::shared_ptr<delivery>> list;
    std::vector<place_record> used;
    // The runs (by their start) whose deliveries a request gave up: a file such a run delivers
    // later is given up too.
    struct given_up_run {
        std::weak_ptr<const run_stop_state> run;
        uint64_t start;
    };
    std::vector<given_up_run> given_up_runs;
    bool running = false;
    bool ending = false;     // the process ends: no file begins
    bool abandoned = false;  // and nothing more is written but one last write of the lines
    uint64_t requests_at_ending = 0;
    uint64_t passes = 0;
    // The program's end waits for its files and the lines behind them (wait_for_deliveries): a
    // request made since, or a pipe stalled after a stop signal, gives the lines up too.
    bool end_waits = false;
    uint64_t requests_at_end_wait = 0;
    bool end_stalled = false;  // the stall rule gave something up during that wait
    std::vector<end_loss> end_losses;
    // The consoles (pipes where no delivery went) whose lines were given up: later lines there go.
    std::vector<pipe_key> consoles_given_up;
};

// The deliveries of files going on (lines behind them not counted), for signal handlers.
std::atomic<int> s_files_pending{0};
// The files that their writers had handed over (their runs took them as written) and that ended
// without their whole text: given up, or closed by their readers.
std::atomic<uint64_t> s_files_cut{0};
// Whether any delivery was ever made: a line to a pipe looks no further otherwise.
std::atomic<bool> s_any_pipe_used{false};
// The program's end waits for its deliveries and the lines behind them.
std::atomic<bool> s_end_waiting{false};
// Console writes waiting for room in their pipes, and whether any console was given up.
std::atomic<int> s_consoles_waiting{0};
std::atomic<bool> s_any_console_given_up{false};
// Since when (steady clock, ns; 0: never) a delivery whose pipe takes nothing is given up.
std::atomic<int64_t> s_stall_from_ns{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "set from signal handlers");

void prepare_fork();
void after_fork_in_parent();
void after_fork_in_child();
void at_process_exit();

// Made at the first use, never destroyed: the thread and the process's end use it while the static
// objects go.
std::atomic<delivery_state*> s_made{nullptr};

delivery_state& state() {
    static delivery_state* s = [] {
        delivery_state* made = new delivery_state();
        std::atexit(&at_process_exit);
        s_made.store(made);
        return made;
    }();
    return *s;
}

// The fork handlers are registered before any other of the process's, as the library is loaded:
// prepare handlers run in the reverse order of registration, so the delivery's mutex is taken after
// every other handler's locks (the logs' among them, core/log_manager.cpp), as on every other path
// (a console line holds the log's locks when it reaches the mutex). A fork beside a console line, a
// log line or a delivery never deadlocks. Each copy of the library has a state of its own.
[[gnu::constructor(101)]] void register_fork_handlers() {
    ::pthread_atfork(&prepare_fork, &after_fork_in_parent, &after_fork_in_child);
}

// Whether the forking thread's prepare handler took the mutex (the state may be made meanwhile).
thread_local bool t_held_for_fork = false;

void prepare_fork() {
    t_held_for_fork = s_made.load() != nullptr;
    if (t_held_for_fork) state().mutex.lock();
}

void after_fork_in_parent() {
    if (t_held_for_fork) state().mutex.unlock();
    t_held_for_fork = false;
}

// The child has no delivery thread and none of the parent's deliveries: their descriptors close,
// and a stream of the parent's that the child flushes at its end finds its delivery given up.
void after_fork_in_child() {
    if (!t_held_for_fork) return;
    t_held_for_fork = false;
    delivery_state& s = state();
    for (const std::shared_ptr<delivery>& d : s.list) {
        if (d->fd >= 0) ::close(d->fd);
        d->fd = -1;
        d->given_up = true;
        d->ended = true;
    }
    s.list.clear();
    s.running = false;
    s_files_pending.store(0);
    new (&s.wake) std::condition_variable();
    new (&s.progress) std::condition_variable();
    new (&s.mutex) std::mutex();
}

void at_process_exit() {
    abandon_deliveries(true);
}

// A non-blocking descriptor of what `fd` leads to that is the delivery's alone (its flags are
// shared with no one, such as a duplicate of the standard output), or -1: a socket, or no reopening.
// A terminal reopened so never becomes the process's controlling terminal.
int own_descriptor(int fd, const struct stat& info) {
    if (S_ISSOCK(info.st_mode)) return -1;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(link.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat reached {};
    if (own >= 0 && (::fstat(own, &reached) != 0 || reached.st_dev != info.st_dev || reached.st_ino != info.st_ino)) {
        ::close(own);
        return -1;
    }
    return own;
}

// The delivery's descriptor made from `fd` (taken over when a descriptor of its own replaces it).
void take_descriptor(delivery& d, int fd, const struct stat& info, bool close_given) {
    d.socket = S_ISSOCK(info.st_mode);
    d.device = S_ISCHR(info.st_mode);
    d.key = pipe_key{info.st_dev, info.st_ino};
    const int own = own_descriptor(fd, info);
    if (own >= 0) {
        if (close_given) ::close(fd);
        d.fd = own;
        d.own = true;
    } else {
        d.fd = close_given ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    }
}

// Starts the thread when it is not running (under the mutex); false when it cannot start. It takes
// no signal: they go to the program's threads.
bool start_thread(delivery_state& s);

// Writes what the pipe takes now: the whole piece or part of it, without blocking. -1 with errno.
// The calling thread blocks SIGPIPE (the delivery thread blocks every signal; abandon_deliveries
// blocks it around its writes): the SIGPIPE of a write into a pipe whose reader has gone is taken.
ssize_t write_piece(const delivery& d, const char* data, size_t size) {
    ssize_t put = -1;
    do {
        if (d.socket) {
            put = ::send(d.fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        } else if (d.own) {
            put = ::write(d.fd, data, size);
        } else {
            // A descriptor shared with its owner keeps its flags: a pipe that polls writable takes
            // PIPE_BUF bytes at once, so a write of that many does not block.
            struct pollfd p {
                d.fd, POLLOUT, 0
            };
            if (::poll(&p, 1, 0) != 1) {
                errno = EAGAIN;
                return -1;
            }
            put = ::write(d.fd, data, std::min<size_t>(size, PIPE_BUF));
        }
    } while (put < 0 && errno == EINTR);
    if (put < 0 && errno == EPIPE) {
        // The SIGPIPE of that write, pending on this thread, is taken.
        const int reason = errno;
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        const timespec none{};
        while (::sigtimedwait(&pipe_signal, nullptr, &none) == SIGPIPE) {
        }
        errno = reason;
    }
    return put;
}

void log_line(int line, const std::string& text) {
    logs::print_log(logs::error, logs::core, 0, "deliver", line, [&text] { return text.c_str(); });
}

std::string given_up_line(const delivery& d) {
    const std::string took =
        "<" + d.path + "> took " + std::to_string(d.moved) + " bytes; the text is not written whole";
    const std::string under_way = "a delivery under way was given up ";
    switch (d.cause) {
    case give_up_cause::later_request: return under_way + "at a second stop request: " + took;
    case give_up_cause::deletion: return under_way + "at the manager's deletion: " + took;
    case give_up_cause::program_end: return under_way + "at the program's end: " + took;
    case give_up_cause::request_at_end: return under_way + "at a stop request as the program ended: " + took;
    case give_up_cause::stalled:
        return under_way + "after the stop signal, its reader having taken nothing for a second: " + took;
    case give_up_cause::reader_stopped:
        return under_way + "at the program's end, which stopped its reader (a thread of this program): " + took;
    case give_up_cause::behind_stalled:
        return "a delivery was given up at the stop request: it would wait behind an earlier file whose reader "
               "has taken nothing since its own stop; " + took;
    }
    return took;
}

// The bytes the pipe took, not the reader: what the pipe held when its reader left is lost with it.
std::string closed_line(const delivery& d) {
    return "<" + d.path + "> was closed by its reader after the pipe took " + std::to_string(d.moved) +
           " bytes: the text is not written whole";
}

// The errno of a delivery that can take no more text, or 0.
int end_reason(const delivery_state& s, const delivery& d) {
    if (d.failed != 0) return d.failed;
    if (d.given_up || d.give_up_now || s.abandoned) return ECANCELED;
    return 0;
}

bool still_going(const delivery& d) {
    return !d.given_up && !d.give_up_now && d.failed == 0 && !d.ended;
}

// Whether `d` is the first delivery of its pipe in the list (the one that writes).
bool first_of_its_pipe(const delivery_state& s, const delivery& d) {
    for (const std::shared_ptr<delivery>& other : s.list) {
        if (other.get() == &d) return true;
        if (other->key == d.key) return false;
    }
    return false;
}

// The bytes the reader of `d`'s place took so far (under the mutex): what the place took less what
// it still holds (text a pseudo-terminal passed on to its other side counts as taken).
uint64_t taken_by_reader(const delivery_state& s, const delivery& d) {
    const uint64_t moved = s.used[d.place].moved;
    int held = 0;
    const unsigned long what = d.socket ? SIOCOUTQ : d.device ? TIOCOUTQ : FIONREAD;
    if (d.fd < 0 || ::ioctl(d.fd, what, &held) != 0 || held < 0) return moved;
    return moved >= static_cast<uint64_t>(held) ? moved - static_cast<uint64_t>(held) : 0;
}

// Whether an earlier file of another run waits in the list before `d` for its pipe, a request
// reached that run, and its reader has taken nothing since (under the mutex). One that a later
// request gives up (the thread has yet to see it) is no longer waited behind.
bool behind_a_stalled_file(const delivery_state& s, const delivery& d) {
    for (const std::shared_ptr<delivery>& other : s.list) {
        if (other.get() == &d) return false;
        if (other->key != d.key || other->lines || !still_going(*other) || !other->handed_over) continue;
        if (other->run == d.run && other->start == d.start) continue;
        if (other->run->requested_since(other->marks)) continue;
        if (taken_by_reader(s, *other) == other->taken_at_hand_over) return true;
    }
    return false;
}

// Whether the thread is writing a piece into the pipe `key` without the mutex (under it): the
// place's count does not hold that piece yet, while the pipe may, so what its reader took cannot be
// told until the thread is back.
bool writing_into(const delivery_state& s, const pipe_key& key) {
    for (const std::shared_ptr<delivery>& other : s.list)
        if (other->writing && other->key == key) return true;
    return false;
}

// Where the writer of a run that a request reached stops waiting (on the writer's thread, under
// the mutex, which `lock` holds): the requests made so far are the delivery's marks. A file that
// would wait behind an earlier one whose reader takes nothing is given up instead of held (memory
// stays bounded however many stopped runs write there). The reader's take is counted once no piece
// is on its way into the pipe (a short wait: the thread's writes never block).
void hand_over_if_requested(delivery_state& s, std::unique_lock<std::mutex>& lock, delivery& d) {
    for (;;) {
        // A file the program's end waits for is given up by a request (finish_unrequested_deliveries):
        // its writer learns that from its own write or close, so its run says the file was not written.
        if (d.handed_over || d.waited_at_end || d.run == nullptr || !d.run->stop_requested()) return;
        if (!writing_into(s, d.key)) break;
        s.progress.wait_for(lock, c_tick);
    }
    d.handed_over = true;
    d.marks = d.run->marks();
    d.taken_at_hand_over = taken_by_reader(s, d);
    if (!d.lines && !d.give_up_now && behind_a_stalled_file(s, d)) {
        d.give_up_now = true;
        d.cause = give_up_cause::behind_stalled;
        s.wake.notify_all();
    }
}

// The delivery's run gave up its deliveries: its later ones go too (under the mutex).
void note_given_up_run(delivery_state& s, const delivery& d) {
    auto& runs = s.given_up_runs;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const delivery_state::given_up_run& r) {
                                  const std::shared_ptr<const run_stop_state> run = r.run.lock();
                                  return run == nullptr || run->starts() != r.start;
                              }),
               runs.end());
    for (const delivery_state::given_up_run& r : runs)
        if (r.run.lock() == d.run && r.start == d.start) return;
    try {
        runs.push_back(delivery_state::given_up_run{d.run, d.start});
    } catch (const std::bad_alloc&) {
        // A later file of the run then goes on as one of its own.
    }
}

// Whether a request gave up the deliveries of the run that delivers `d` (under the mutex).
bool run_gave_up(const delivery_state& s, const delivery& d) {
    for (const delivery_state::given_up_run& r : s.given_up_runs)
        if (r.start == d.start && r.run.lock() == d.run) return true;
    return false;
}

// Adds `bytes` given up at `place` to what the program's end names (under the mutex).
void add_end_loss(delivery_state& s, size_t place, uint64_t bytes) {
    try {
        for (end_loss& loss : s.end_losses)
            if (loss.place == place) {
                loss.bytes += bytes;
                return;
            }
        s.end_losses.push_back(end_loss{place, bytes});
    } catch (const std::bad_alloc&) {
        // The line then names the other places only.
    }
}

// What a delivery given up while the program's end waits for it leaves unwritten (under the mutex).
void note_end_loss(delivery_state& s, const delivery& d) {
    if (s.end_waits) add_end_loss(s, d.place, d.queue.size() - d.head);
}

// After give_up_stalled_deliveries: the places that took nothing for the bound while a delivery a
// request reached waits there lose every such delivery (under the mutex).
void give_up_stalled(delivery_state& s) {
    const int64_t from_ns = s_stall_from_ns.load();
    if (from_ns == 0) return;
    const steady::time_point from{steady::duration(from_ns)};
    const steady::time_point now = steady::now();
    for (const std::shared_ptr<delivery>& d : s.list) {
        if (d->direct || !still_going(*d) || (d->lines ? !s.end_waits : !d->handed_over)) continue;
        const place_record& place = s.used[d->place];
        if (now - std::max(from, place.waiting_since) < c_stall_bound) continue;
        d->give_up_now = true;
        d->cause = give_up_cause::stalled;
        if (s.end_waits) s.end_stalled = true;
    }
}

void run_deliveries() {
    delivery_state& s = state();
    std::vector<std::string> lines;
    std::vector<struct pollfd> polls;
    std::vector<delivery*> heads;
    std::string piece;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        give_up_stalled(s);
        // The deliveries a request (made after their run's first), a teardown, a rule or the
        // process's end gives up.
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (d->given_up || d->failed != 0) continue;
            if (s.abandoned) {
                d->given_up = true;
            } else if (d->direct) {
                continue;
            } else if (!d->lines && (d->give_up_now || (d->handed_over && d->run->requested_since(d->marks)))) {
                if (d->writer_closed && d->handed_over) s_files_cut.fetch_add(1);
                d->given_up = true;
                lines.push_back(given_up_line(*d));
                note_given_up_run(s, *d);
                note_end_loss(s, *d);
            } else if (d->lines && s.end_waits &&
                       (d->give_up_now || process_stop_requests() != s.requests_at_end_wait)) {
                d->given_up = true;
                note_end_loss(s, *d);
            }
        }
        // Their lines first, then they end: whoever waits for them finds the lines logged. A file
        // given up meanwhile (one given up at its hand-over may be closed already, its text empty)
        // is looked at again before anything ends, so that it ends with its line, not as whole.
        if (!lines.empty()) {
            lock.unlock();
            for (const std::string& line : lines) log_line(__LINE__, line);
            lines.clear();
            lock.lock();
            continue;
        }
        for (auto it = s.list.begin(); it != s.list.end();) {
            delivery& d = **it;
            const bool whole = d.writer_closed && d.head == d.queue.size();
            if (!d.given_up && d.failed == 0 && !whole) {
                ++it;
                continue;
            }
            if (d.fd >= 0) ::close(d.fd);
            d.fd = -1;
            d.ended = true;
            std::string().swap(d.queue);
            d.head = 0;
            if (!d.lines && !d.direct) s_files_pending.fetch_sub(1);
            it = s.list.erase(it);
        }
        ++s.passes;
        s.progress.notify_all();
        if (s.list.empty()) {
            s.running = false;
            return;
        }
        polls.clear();
        heads.clear();
        const steady::time_point now = steady::now();
        for (const std::shared_ptr<delivery>& d : s.list) {
            // A place held by a writer outside any run is written by that writer alone.
            if (d->failed != 0 || d->given_up || !first_of_its_pipe(s, *d)) continue;
            if (d->direct || d->head == d->queue.size()) {
                s.used[d->place].waiting_since = now;  // nothing waits there: the writer is at work
                continue;
            }
            polls.push_back(pollfd{d->fd, POLLOUT, 0});
            heads.push_back(d.get());
        }
        if (polls.empty()) {
            s.wake.wait_for(lock, c_tick);
            continue;
        }
        lock.unlock();
        const int ready = ::poll(polls.data(), polls.size(), static_cast<int>(c_tick.count()));
        lock.lock();
        if (ready <= 0) continue;
        for (size_t k = 0; k < polls.size(); ++k) {
            if (polls[k].revents == 0) continue;
            // Still listed: only this thread takes a delivery out of the list.
            delivery& d = *heads[k];
            if (d.given_up || d.failed != 0 || s.abandoned) continue;
            piece.assign(d.queue, d.head, std::min(d.queue.size() - d.head, c_write_piece));
            d.writing = true;
            lock.unlock();
            const ssize_t put = write_piece(d, piece.data(), piece.size());
            const int reason = errno;
            lock.lock();
            d.writing = false;
            if (put > 0) {
                d.head += static_cast<size_t>(put);
                d.moved += static_cast<uint64_t>(put);
                place_record& place = s.used[d.place];
                place.moved += static_cast<uint64_t>(put);
                place.waiting_since = steady::now();
                if (d.head > c_queue_bound && d.head * 2 > d.queue.size()) {
                    d.queue.erase(0, d.head);
                    d.head = 0;
                }
            } else if (put < 0 && reason != EAGAIN && reason != EWOULDBLOCK) {
                d.failed = reason;
                // A writer still at work (or waiting for the text to go) learns it from its own
                // write or close, and its caller says so; one that handed the text over and left
                // learns nothing: the line is the delivery's. A reader that closed its end is
                // named in either case.
                const bool left = d.writer_closed && d.handed_over;
                if (!d.lines && (left || reason == EPIPE)) lines.push_back(closed_line(d));
                if (!d.lines && left) s_files_cut.fetch_add(1);
            }
        }
        s.progress.notify_all();
        if (!lines.empty()) {
            lock.unlock();
            for (const std::string& line : lines) log_line(__LINE__, line);
            lines.clear();
            lock.lock();
        }
    }
}

bool start_thread(delivery_state& s) {
    if (s.running) return true;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try {
        std::thread(&run_deliveries).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    s.running = started;
    return started;
}

// Whether a descriptor of the process `pid` ("self" or a number) is open for reading on the pipe
// `key`: its link leads there and its flags are not O_WRONLY.
bool reads_pipe(const std::string& pid, const pipe_key& key) {
    const std::string base = "/proc/" + pid;
    DIR* fds = ::opendir((base + "/fd").c_str());
    if (fds == nullptr) return false;
    bool reads = false;
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        struct stat info {};
        if (::stat((base + "/fd/" + entry->d_name).c_str(), &info) != 0 || info.st_dev != key.dev ||
            info.st_ino != key.ino)
            continue;
        FILE* flags_file = std::fopen((base + "/fdinfo/" + entry->d_name).c_str(), "re");
        if (flags_file == nullptr) continue;
        char line[128];
        unsigned long flags = O_WRONLY;
        while (std::fgets(line, sizeof line, flags_file) != nullptr)
            if (std::sscanf(line, "flags: %lo", &flags) == 1) break;
        std::fclose(flags_file);
        if ((flags & O_ACCMODE) != O_WRONLY) {
            reads = true;
            break;
        }
    }
    ::closedir(fds);
    return reads;
}

// Whether the only readers of the pipe `key` are threads of this process: a descriptor of this
// process reads it, and none of another process this one can look into does.
bool read_only_here(const pipe_key& key) {
    if (!reads_pipe("self", key)) return false;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    const std::string self = std::to_string(::getpid());
    bool elsewhere = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || self == entry->d_name) continue;
        if (reads_pipe(entry->d_name, key)) {
            elsewhere = true;
            break;
        }
    }
    ::closedir(proc);
    return !elsewhere;
}

// The record of the place `key` names, or -1 (under the mutex).
ptrdiff_t place_of(const delivery_state& s, const pipe_key& key) {
    for (size_t k = 0; k < s.used.size(); ++k)
        if (s.used[k].key == key) return static_cast<ptrdiff_t>(k);
    return -1;
}

// The record of `key`, made when missing (under the mutex); -1 for want of memory.
ptrdiff_t record_place(delivery_state& s, const pipe_key& key) {
    const ptrdiff_t found = place_of(s, key);
    if (found >= 0) return found;
    try {
        s.used.push_back(place_record{key});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<ptrdiff_t>(s.used.size() - 1);
}

// The place `fd` leads to when deliveries went there (-1 otherwise), its key in `key`.
bool key_of_written_place(int fd, pipe_key& key, struct stat& info) {
    if (::fstat(fd, &info) != 0 || !writes_may_wait(info)) return false;
    key = pipe_key{info.st_dev, info.st_ino};
    return true;
}

} // namespace

std::shared_ptr<delivery> begin_delivery(int fd, const std::string& path, std::shared_ptr<const run_stop_state> run) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return nullptr;
    std::shared_ptr<delivery> d;
    try {
        d = std::make_shared<delivery>();
        d->path = path;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    d->run = std::move(run);
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.abandoned || s.ending) {
        errno = ECANCELED;
        return nullptr;
    }
    const ptrdiff_t place = record_place(s, pipe_key{info.st_dev, info.st_ino});
    if (place < 0) {
        errno = ENOMEM;
        return nullptr;
    }
    d->place = static_cast<size_t>(place);
    try {
        s.used[d->place].last_path = path;
        s.used[d->place].delivered = true;
        s.list.push_back(d);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!start_thread(s)) {
        s.list.pop_back();
        errno = EAGAIN;
        return nullptr;
    }
    take_descriptor(*d, fd, info, true);
    d->start = d->run->starts();
    // A run whose deliveries a request gave up delivers no later file either.
    if (run_gave_up(s, *d)) d->give_up_now = true;
    // Counted before the hand-over, whose wait lets the thread see the delivery.
    s_files_pending.fetch_add(1);
    s_any_pipe_used.store(true);
    hand_over_if_requested(s, lock, *d);
    return d;
}

ssize_t delivery_write(delivery& d, const char* data, size_t size) {
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const int reason = end_reason(s, d)) {
        errno = reason;
        return -1;
    }
    try {
        d.queue.append(data, size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    s.wake.notify_all();
    hand_over_if_requested(s, lock, d);
    while (!d.handed_over && d.queue.size() - d.head > c_queue_bound) {
        s.progress.wait_for(lock, c_tick);
        if (const int reason = end_reason(s, d)) {
            errno = reason;
            return -1;
        }
        hand_over_if_requested(s, lock, d);
    }
    if (const int reason = end_reason(s, d)) {
        errno = reason;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

int delivery_close(delivery& d) {
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    d.writer_closed = true;
    s.wake.notify_all();
    hand_over_if_requested(s, lock, d);
    while (!d.handed_over && !d.ended && end_reason(s, d) == 0) {
        s.progress.wait_for(lock, c_tick);
        if (end_reason(s, d) != 0) break;
        hand_over_if_requested(s, lock, d);
    }
    if (d.ended && d.failed == 0 && !d.given_up) return 0;
    if (const int reason = end_reason(s, d)) {
        errno = reason;
        return -1;
    }
    return 0;
}

bool deliver_behind(int fd, const char* data, size_t size) {
    if (!s_any_pipe_used.load()) return false;
    struct stat info {};
    pipe_key key{};
    if (!key_of_written_place(fd, key, info)) return false;
    delivery_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const ptrdiff_t place = place_of(s, key);
    if (place < 0) return false;
    delivery* last = nullptr;
    for (const std::shared_ptr<delivery>& d : s.list)
        if (d->key == key) last = d.get();
    size_t done = 0;
    // A place only files written outside any run held, none now: lines go there as usual.
    if (last == nullptr && !s.used[static_cast<size_t>(place)].delivered) return false;
    if (last == nullptr) {
        // Nothing goes to the pipe now: what it takes at once is written, and only the rest waits.
        struct pollfd p {
            fd, POLLOUT, 0
        };
        if (::poll(&p, 1, 0) == 1) {
            ssize_t put = -1;
            do put = ::write(fd, data, std::min<size_t>(size, PIPE_BUF));
            while (put < 0 && errno == EINTR);
            if (put < 0) return true;  // a reader that has gone: the text is dropped, as by a console
            done = static_cast<size_t>(put);
            s.used[static_cast<size_t>(place)].moved += done;
        }
        if (done == size) return true;
    }
    if (s.abandoned) return true;
    try {
        if (last == nullptr || !last->lines) {
            auto lines = std::make_shared<delivery>();
            lines->lines = true;
            lines->writer_closed = true;
            lines->place = static_cast<size_t>(place);
            lines->path = "/proc/self/fd/" + std::to_string(fd);
            take_descriptor(*lines, fd, info, false);
            if (lines->fd < 0) return true;
            s.list.push_back(lines);
            if (!start_thread(s)) {
                ::close(lines->fd);
                s.list.pop_back();
                return true;
            }
            last = lines.get();
        }
        // Lines held behind a reader that takes nothing are bounded: the rest is dropped.
        if (last->queue.size() - last->head + (size - done) > c_lines_bound) return true;
        last->queue.append(data + done, size - done);
    } catch (const std::bad_alloc&) {
        return true;
    }
    s.wake.notify_all();
    return true;
}

namespace {

// Whether the console lines to `key` were given up (under the mutex).
bool console_given_up(const delivery_state& s, const pipe_key& key) {
    const std::vector<pipe_key>& given_up = s.consoles_given_up;
    return std::find(given_up.begin(), given_up.end(), key) != given_up.end();
}

// Gives up the console lines to `key`: `bytes` are not written, and nor is any later line there
// (under the mutex). `stalled`: by the stall rule, else by a request.
void give_up_console(delivery_state& s, const pipe_key& key, uint64_t bytes, bool stalled) {
    const ptrdiff_t place = record_place(s, key);
    if (place >= 0) {
        place_record& record = s.used[static_cast<size_t>(place)];
        if (record.last_path.empty()) {
            try {
                record.last_path = "/dev/stdout";
            } catch (const std::bad_alloc&) {
                // The line then names "a pipe".
            }
        }
        add_end_loss(s, static_cast<size_t>(place), bytes);
    }
    if (stalled) s.end_stalled = true;
    try {
        if (!console_given_up(s, key)) s.consoles_given_up.push_back(key);
    } catch (const std::bad_alloc&) {
        // Each later line then waits for its own give-up.
    }
    s_any_console_given_up.store(true);
}

// Counts a console write that waits for room while it lives (deliveries_pending).
class console_wait {
public:
    console_wait() noexcept { s_consoles_waiting.fetch_add(1); }
    ~console_wait() { s_consoles_waiting.fetch_sub(1); }
    console_wait(const console_wait&) = delete;
    console_wait& operator=(const console_wait&) = delete;
};

} // namespace

bool write_console(int fd, const char* data, size_t size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !writes_may_wait(info)) return false;
    const pipe_key key{info.st_dev, info.st_ino};
    if (s_any_console_given_up.load()) {
        delivery_state& s = state();
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (console_given_up(s, key)) {
            add_end_loss(s, static_cast<size_t>(std::max<ptrdiff_t>(0, place_of(s, key))), size);
            return true;
        }
    }
    const uint64_t requests_at_start = process_stop_requests();
    steady::time_point last_taken = steady::now();
    std::optional<console_wait> waiting;
    // Once the pipe has no room at once: a non-blocking descriptor of the console's own, whose
    // writes take what a blocking write would (the room left in the pipe's last page too).
    int own = -1;
    struct own_closer {
        int& fd;
        ~own_closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{own};
    size_t done = 0;
    while (done < size) {
        const int target = own >= 0 ? own : fd;
        if (waiting && own >= 0) {
            ssize_t put = -1;
            do put = ::write(own, data + done, size - done);
            while (put < 0 && errno == EINTR);
            if (put > 0) {
                done += static_cast<size_t>(put);
                last_taken = steady::now();
                continue;
            }
            if (put == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return true;  // the reader has gone
        }
        struct pollfd p {
            target, POLLOUT, 0
        };
        const int ready = ::poll(&p, 1, waiting ? static_cast<int>(c_tick.count()) : 0);
        if (ready == 1 && (p.revents & POLLOUT) != 0) {
            if (own >= 0) continue;
            // A pipe that polls writable takes PIPE_BUF bytes at once (a terminal takes them too).
            ssize_t put = -1;
            do put = ::write(fd, data + done, std::min<size_t>(size - done, PIPE_BUF));
            while (put < 0 && errno == EINTR);
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (put <= 0) return true;  // a reader that has gone: the text is dropped, as by a console
            done += static_cast<size_t>(put);
            last_taken = steady::now();
            continue;
        }
        if (ready == 1) return true;  // an error or hang-up without room: the reader has gone
        if (!waiting) {
            waiting.emplace();
            own = own_descriptor(fd, info);
            continue;
        }
        // A request while the write waits, after an earlier one reached the process; or, after a
        // signal that asks the program to end, a pipe that took nothing for the bound.
        const uint64_t requests = process_stop_requests();
        const bool asked = requests != requests_at_start && requests >= 2;
        const int64_t from_ns = s_stall_from_ns.load();
        const steady::time_point since = std::max(steady::time_point{steady::duration(from_ns)}, last_taken);
        const bool stalled = from_ns != 0 && steady::now() - since >= c_stall_bound;
        if (asked || stalled) {
            delivery_state& s = state();
            const std::lock_guard<std::mutex> lock(s.mutex);
            give_up_console(s, key, size - done, stalled && !asked);
            return true;
        }
    }
    return true;
}

uint64_t files_cut_after_hand_over() noexcept {
    return s_files_cut.load();
}

bool any_pipe_delivered() noexcept {
    return s_any_pipe_used.load();
}

bool delivery_ahead(int fd, int64_t wait_ms, uint64_t& moved, const delivery* self) {
    if (!s_any_pipe_used.load()) return false;
    struct stat info {};
    pipe_key key{};
    if (!key_of_written_place(fd, key, info)) return false;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const auto listed = [&s, &key, self] {
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (d.get() == self) return false;
            if (d->key == key) return true;
        }
        return false;
    };
    if (!listed()) return false;
    s.progress.wait_for(lock, std::chrono::milliseconds(wait_ms));
    const ptrdiff_t place = place_of(s, key);
    moved = place >= 0 ? s.used[static_cast<size_t>(place)].moved : 0;
    return listed();
}

std::shared_ptr<delivery> hold_place(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !writes_may_wait(info)) return nullptr;
    std::shared_ptr<delivery> d;
    try {
        d = std::make_shared<delivery>();
        d->path = path;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    d->direct = true;
    d->key = pipe_key{info.st_dev, info.st_ino};
    d->socket = S_ISSOCK(info.st_mode);
    d->device = S_ISCHR(info.st_mode);
    delivery_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.abandoned) return nullptr;
    const ptrdiff_t place = record_place(s, d->key);
    if (place < 0) return nullptr;
    d->place = static_cast<size_t>(place);
    try {
        s.list.push_back(d);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!start_thread(s)) {
        s.list.pop_back();
        return nullptr;
    }
    s_any_pipe_used.store(true);
    return d;
}

void place_took(delivery& held, size_t bytes) {
    delivery_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    place_record& place = s.used[held.place];
    place.moved += bytes;
    place.waiting_since = steady::now();
    s.progress.notify_all();
}

void release_place(delivery& held) {
    delivery_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    held.writer_closed = true;
    s.wake.notify_all();
}

void wait_for_lines(const run_stop_state& run) {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    std::vector<pipe_key> held;  // places where a delivery a request reached stands first
    const auto lines_to_wait_for = [&s, &held] {
        held.clear();
        for (const std::shared_ptr<delivery>& d : s.list) {
            const bool behind_held = std::find(held.begin(), held.end(), d->key) != held.end();
            if (d->lines && !behind_held && d->head < d->queue.size() && d->failed == 0) return true;
            if (!d->lines && d->handed_over && !behind_held) held.push_back(d->key);
        }
        return false;
    };
    while (s.running && !s.abandoned && !run.stop_requested() && lines_to_wait_for())
        s.progress.wait_for(lock, c_tick);
}

bool deliveries_pending() noexcept {
    return s_files_pending.load() > 0 || s_end_waiting.load() || s_consoles_waiting.load() > 0;
}

namespace {

// The line of what was given up at the program's end and of the console lines given up before it
// (under the mutex); said once, empty when nothing was.
std::string end_losses_line(delivery_state& s) {
    if (s.end_losses.empty()) return {};
    std::string line = "what its reader had not taken was given up at the program's end, ";
    line += s.end_stalled ? "the reader having taken nothing for a second after the stop signal:"
                          : "at a second stop request:";
    for (size_t k = 0; k < s.end_losses.size(); ++k) {
        const place_record& place = s.used[s.end_losses[k].place];
        line += k == 0 ? " <" : ", <";
        line += place.last_path.empty() ? std::string("a pipe") : place.last_path;
        line += "> " + std::to_string(s.end_losses[k].bytes) + " bytes";
    }
    line += " of files and console lines not written";
    s.end_losses.clear();
    return line;
}

} // namespace

std::string wait_for_deliveries() {
    if (s_made.load() == nullptr) return {};
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.end_waits = true;
    s.requests_at_end_wait = process_stop_requests();
    s_end_waiting.store(true);
    const auto pending = [&s] {
        if (s_files_pending.load() > 0) return true;
        for (const std::shared_ptr<delivery>& d : s.list)
            if (d->lines && !d->given_up && d->failed == 0 && d->head < d->queue.size()) return true;
        return false;
    };
    s.wake.notify_all();
    while (s.running && pending()) s.progress.wait_for(lock, c_tick);
    s_end_waiting.store(false);
    s.end_waits = false;
    return end_losses_line(s);
}


void settle_deliveries() {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Two passes: one that began after the call has looked at every delivery.
    const uint64_t until = s.passes + 2;
    s.wake.notify_all();
    while (s.running && s.passes < until) s.progress.wait_for(lock, c_tick);
}

void give_up_deliveries(const run_stop_state* run, owner_end why) {
    if (run == nullptr || s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const auto any_of_run = [&s, run] {
        for (const std::shared_ptr<delivery>& d : s.list)
            if (!d->lines && d->run.get() == run) return true;
        return false;
    };
    for (const std::shared_ptr<delivery>& d : s.list) {
        if (d->lines || d->run.get() != run || d->give_up_now) continue;
        d->give_up_now = true;
        d->cause = why == owner_end::deletion ? give_up_cause::deletion : give_up_cause::program_end;
    }
    s.wake.notify_all();
    while (s.running && any_of_run()) s.progress.wait_for(lock, c_tick);
}

void give_up_stalled_deliveries() noexcept {
    int64_t none = 0;
    const int64_t now = steady::now().time_since_epoch().count();
    s_stall_from_ns.compare_exchange_strong(none, now != 0 ? now : 1);
}

void finish_unrequested_deliveries() noexcept {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.ending) {
        s.ending = true;
        s.requests_at_ending = process_stop_requests();
    }
    for (const std::shared_ptr<delivery>& d : s.list)
        if (!d->lines && !d->direct && !d->handed_over) d->waited_at_end = true;
    // What each waited-for pipe's reader took, and since when it took nothing: one whose only
    // reader is a thread of this process that takes nothing for a second is a reader the end stopped
    // (a daemon thread ends with the interpreter), and its file is given up instead of waited for.
    struct reader_watch {
        std::shared_ptr<delivery> d;
        uint64_t taken;
        steady::time_point since;
    };
    const auto waited_for = [](const delivery& d) {
        return !d.lines && !d.direct && still_going(d) && !d.handed_over && !d.run->stop_requested();
    };
    std::vector<reader_watch> watched;
    std::vector<std::shared_ptr<delivery>> to_look_at;
    try {
        for (;;) {
            bool waiting = false;
            to_look_at.clear();
            const steady::time_point now = steady::now();
            for (const std::shared_ptr<delivery>& d : s.list) {
                if (!waited_for(*d)) continue;
                waiting = true;
                if (d->socket || d->device) continue;
                const uint64_t taken = taken_by_reader(s, *d);
                auto w = std::find_if(watched.begin(), watched.end(), [&d](const reader_watch& r) { return r.d == d; });
                if (w == watched.end()) w = watched.insert(watched.end(), reader_watch{d, taken, now});
                if (taken != w->taken) *w = reader_watch{d, taken, now};
                if (now - w->since >= c_stall_bound) {
                    to_look_at.push_back(d);
                    w->since = now;  // looked at again after another second that takes nothing
                }
            }
            if (!waiting || !s.running) return;
            if (!to_look_at.empty()) {
                lock.unlock();
                std::vector<char> only_here;
                for (const std::shared_ptr<delivery>& d : to_look_at) only_here.push_back(read_only_here(d->key) ? 1 : 0);
                lock.lock();
                for (size_t k = 0; k < to_look_at.size(); ++k) {
                    delivery& d = *to_look_at[k];
                    if (only_here[k] == 0 || !still_going(d) || d.handed_over) continue;
                    d.give_up_now = true;
                    d.cause = give_up_cause::reader_stopped;
                    s.wake.notify_all();
                }
                continue;
            }
            s.progress.wait_for(lock, c_tick);
        }
    } catch (const std::bad_alloc&) {
        // Without room to watch the readers, the end waits for its files as any program's does.
        if (!lock.owns_lock()) lock.lock();
        const auto any_waited_for = [&] {
            return std::any_of(s.list.begin(), s.list.end(), [&](const auto& d) { return waited_for(*d); });
        };
        while (s.running && any_waited_for()) s.progress.wait_for(lock, c_tick);
    }
}

void abandon_deliveries(bool wait) noexcept {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const auto until = steady::now() + std::chrono::milliseconds(500);
    if (!s.abandoned) {
        if (!s.ending) {
            s.ending = true;
            s.requests_at_ending = process_stop_requests();
        }
        // Every file still going is given up, with its line: the thread logs them, and the wait
        // below lets it (a request while the process waited for its files names itself).
        const bool asked = process_stop_requests() != s.requests_at_ending;
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (d->lines || d->direct || !still_going(*d)) continue;
            d->give_up_now = true;
            d->cause = asked && d->waited_at_end ? give_up_cause::request_at_end : give_up_cause::program_end;
        }
        s.wake.notify_all();
        const auto files_listed = [&s] {
            for (const std::shared_ptr<delivery>& d : s.list)
                if (!d->lines && !d->direct) return true;
            return false;
        };
        while (wait && s.running && files_listed() && steady::now() < until)
            s.progress.wait_for(lock, c_tick);
        s.abandoned = true;
        // The lines behind the deliveries (given up with them) get what their pipes take now, from
        // the program's own thread: SIGPIPE is blocked meanwhile, so that a pipe whose reader has
        // gone does not end a program that left it at its default.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (!d->lines || d->fd < 0 || d->writing) continue;
            const ssize_t put = write_piece(*d, d->queue.data() + d->head, d->queue.size() - d->head);
            if (put > 0) d->head += static_cast<size_t>(put);
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    s.wake.notify_all();
    if (!wait) return;
    while (s.running && steady::now() < until) s.progress.wait_for(lock, c_tick);
}

} // namespace zt::fs
