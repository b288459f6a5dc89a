#include "core/file_delivery.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/log_manager.h"
#include "core/run_stop.h"

namespace zt::fs {

namespace {

// A pipe (or socket) by its inode: two descriptors of one pipe are one target.
struct pipe_key {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const pipe_key& other) const { return dev == other.dev && ino == other.ino; }
};

// How much text a writer of a run going on without a request may hand over beyond what its reader
// took before it waits (about a pipe's worth, as when it wrote into the pipe itself), and the most
// the thread writes at once.
constexpr size_t c_queue_bound = size_t{1} << 16;
constexpr size_t c_write_piece = size_t{1} << 16;
constexpr auto c_tick = std::chrono::milliseconds(20);

} // namespace

// One file (or the lines behind one) on its way into a pipe. The fields after `run` are the
// delivery state's, under its mutex; the ones before are set before the delivery is listed.
class delivery {
public:
    int fd = -1;          // the thread's descriptor: closed by the thread alone, once the delivery ended
    bool own = false;     // a non-blocking descriptor of the delivery's own
    bool socket = false;  // written with send, without blocking
    bool lines = false;   // console or log lines written behind a delivery
    std::string path;
    pipe_key key{};
    std::shared_ptr<const run_stop_state> run;
    uint64_t start = 0;   // the run's start (run_stop_state::starts) that wrote the file

    std::string queue{};  // the text handed over; `head` bytes of it were written
    size_t head = 0;
    uint64_t moved = 0;   // bytes the reader took
    bool writer_closed = false;
    bool handed_over = false;  // the run was at its end: its writer no longer waits
    run_stop_state::request_marks marks{};
    int failed = 0;            // errno of the write that failed (EPIPE: the reader closed its end)
    bool writing = false;      // the thread writes a piece of it, without the mutex
    bool given_up = false;
    bool give_up_now = false;  // asked by the teardown of the run's owner
    bool ended = false;        // out of the list, its descriptor closed
};

namespace {

struct delivery_state {
    std::mutex mutex;
    std::condition_variable wake;      // for the thread: text came, a give-up was asked
    std::condition_variable progress;  // for writers and waiters: the thread went on
    std::deque<std::shared_ptr<delivery>> list;
    std::vector<pipe_key> used;        // the pipes deliveries went to
    // The runs (by their start) whose deliveries a request gave up: a file such a run delivers
    // later is given up too.
    struct given_up_run {
        std::weak_ptr<const run_stop_state> run;
        uint64_t start;
    };
    std::vector<given_up_run> given_up_runs;
    bool running = false;
    bool abandoned = false;
    uint64_t passes = 0;
};

// The deliveries of files going on (lines behind them not counted), for signal handlers.
std::atomic<int> s_files_pending{0};
// Whether any delivery was ever made: a line to a pipe looks no further otherwise.
std::atomic<bool> s_any_pipe_used{false};

void prepare_fork();
void after_fork_in_parent();
void after_fork_in_child();
void at_process_exit();

// Made at the first delivery, never destroyed: the thread and the process's end use it while the
// static objects go.
std::atomic<delivery_state*> s_made{nullptr};

delivery_state& state() {
    static delivery_state* s = [] {
        delivery_state* made = new delivery_state();
        ::pthread_atfork(&prepare_fork, &after_fork_in_parent, &after_fork_in_child);
        std::atexit(&at_process_exit);
        s_made.store(made);
        return made;
    }();
    return *s;
}

void prepare_fork() {
    state().mutex.lock();
}

void after_fork_in_parent() {
    state().mutex.unlock();
}

// The child has no delivery thread and none of the parent's deliveries: their descriptors close,
// and a stream of the parent's that the child flushes at its end finds its delivery given up.
void after_fork_in_child() {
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

bool pipe_like(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// A non-blocking descriptor of the pipe `fd` leads to that is the delivery's alone (its flags are
// shared with no one, such as a duplicate of the standard output), or -1: a socket, or no reopening.
int own_descriptor(int fd, const struct stat& info) {
    if (S_ISSOCK(info.st_mode)) return -1;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(link.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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
        // The SIGPIPE of that write, pending on this thread (which blocks every signal), is taken.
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
    return "a delivery under way was given up at a second stop request: <" + d.path + "> took " +
           std::to_string(d.moved) + " bytes; the text is not written whole";
}

std::string closed_line(const delivery& d) {
    return "<" + d.path + "> was closed by its reader after it took " + std::to_string(d.moved) +
           " bytes: the text is not written whole";
}

// Where the writer of a run that is at its end stops waiting (on the writer's thread, under the
// mutex): the requests made so far are the delivery's marks.
void hand_over_if_at_end(delivery& d) {
    if (d.handed_over || d.run == nullptr || !d.run->at_its_end()) return;
    d.handed_over = true;
    d.marks = d.run->marks();
}

// The errno of a delivery that can take no more text, or 0.
int end_reason(const delivery_state& s, const delivery& d) {
    if (d.failed != 0) return d.failed;
    if (d.given_up || s.abandoned) return ECANCELED;
    return 0;
}

// Whether `d` is the first delivery of its pipe in the list (the one that writes).
bool first_of_its_pipe(const delivery_state& s, const delivery& d) {
    for (const std::shared_ptr<delivery>& other : s.list) {
        if (other.get() == &d) return true;
        if (other->key == d.key) return false;
    }
    return false;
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

void run_deliveries() {
    delivery_state& s = state();
    std::vector<std::string> lines;
    std::vector<struct pollfd> polls;
    std::vector<delivery*> heads;
    std::string piece;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        // The deliveries a request (made after their run reached its end) or a teardown gives up.
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (d->given_up || d->failed != 0) continue;
            if (s.abandoned) {
                d->given_up = true;
            } else if (!d->lines && (d->give_up_now || (d->handed_over && d->run->requested_since(d->marks)))) {
                d->given_up = true;
                lines.push_back(given_up_line(*d));
                note_given_up_run(s, *d);
            }
        }
        // Their lines first, then they end: whoever waits for them finds the lines logged.
        if (!lines.empty()) {
            lock.unlock();
            for (const std::string& line : lines) log_line(__LINE__, line);
            lines.clear();
            lock.lock();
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
            if (!d.lines) s_files_pending.fetch_sub(1);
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
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (d->head < d->queue.size() && d->failed == 0 && !d->given_up && first_of_its_pipe(s, *d)) {
                polls.push_back(pollfd{d->fd, POLLOUT, 0});
                heads.push_back(d.get());
            }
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
                if (d.head > c_queue_bound && d.head * 2 > d.queue.size()) {
                    d.queue.erase(0, d.head);
                    d.head = 0;
                }
            } else if (put < 0 && reason != EAGAIN && reason != EWOULDBLOCK) {
                d.failed = reason;
                // A writer still at work (or waiting for the text to go) learns it from its own
                // write or close, and its caller says so; one that handed the text over and left
                // learns nothing: the line is the delivery's.
                if (!d.lines && d.writer_closed && d.handed_over) lines.push_back(closed_line(d));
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

bool pipe_used(const delivery_state& s, const pipe_key& key) {
    return std::find(s.used.begin(), s.used.end(), key) != s.used.end();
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
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.abandoned) {
        errno = ECANCELED;
        return nullptr;
    }
    try {
        if (!pipe_used(s, pipe_key{info.st_dev, info.st_ino})) s.used.push_back(pipe_key{info.st_dev, info.st_ino});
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
    hand_over_if_at_end(*d);
    // A run whose deliveries a request gave up delivers no later file either.
    if (run_gave_up(s, *d)) d->give_up_now = true;
    s_files_pending.fetch_add(1);
    s_any_pipe_used.store(true);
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
    hand_over_if_at_end(d);
    while (!d.handed_over && d.queue.size() - d.head > c_queue_bound) {
        s.progress.wait_for(lock, c_tick);
        if (const int reason = end_reason(s, d)) {
            errno = reason;
            return -1;
        }
        hand_over_if_at_end(d);
    }
    return static_cast<ssize_t>(size);
}

int delivery_close(delivery& d) {
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    d.writer_closed = true;
    s.wake.notify_all();
    hand_over_if_at_end(d);
    while (!d.handed_over && !d.ended && end_reason(s, d) == 0) {
        s.progress.wait_for(lock, c_tick);
        if (end_reason(s, d) != 0) break;
        hand_over_if_at_end(d);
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
    if (::fstat(fd, &info) != 0 || !pipe_like(info.st_mode)) return false;
    const pipe_key key{info.st_dev, info.st_ino};
    delivery_state& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (!pipe_used(s, key)) return false;
    delivery* last = nullptr;
    for (const std::shared_ptr<delivery>& d : s.list)
        if (d->key == key) last = d.get();
    size_t done = 0;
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
        }
        if (done == size) return true;
    }
    if (s.abandoned) return true;
    try {
        if (last == nullptr || !last->lines) {
            auto lines = std::make_shared<delivery>();
            lines->lines = true;
            lines->writer_closed = true;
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
        last->queue.append(data + done, size - done);
    } catch (const std::bad_alloc&) {
        return true;
    }
    s.wake.notify_all();
    return true;
}

bool any_pipe_delivered() noexcept {
    return s_any_pipe_used.load();
}

bool deliveries_pending() noexcept {
    return s_files_pending.load() > 0;
}

void wait_for_deliveries() {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    while (s.running && s_files_pending.load() > 0) s.progress.wait_for(lock, c_tick);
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

void give_up_deliveries(const run_stop_state* run) {
    if (run == nullptr || s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const auto any_of_run = [&s, run] {
        for (const std::shared_ptr<delivery>& d : s.list)
            if (!d->lines && d->run.get() == run) return true;
        return false;
    };
    for (const std::shared_ptr<delivery>& d : s.list)
        if (!d->lines && d->run.get() == run) d->give_up_now = true;
    s.wake.notify_all();
    while (s.running && any_of_run()) s.progress.wait_for(lock, c_tick);
}

void abandon_deliveries(bool wait) noexcept {
    if (s_made.load() == nullptr) return;
    delivery_state& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.abandoned) {
        s.abandoned = true;
        // The lines behind the deliveries (given up with them) get what their pipes take now.
        for (const std::shared_ptr<delivery>& d : s.list) {
            if (!d->lines || d->fd < 0 || d->writing) continue;
            const ssize_t put = write_piece(*d, d->queue.data() + d->head, d->queue.size() - d->head);
            if (put > 0) d->head += static_cast<size_t>(put);
        }
    }
    s.wake.notify_all();
    if (!wait) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (s.running && std::chrono::steady_clock::now() < until) s.progress.wait_for(lock, c_tick);
}

} // namespace zt::fs
