#include "core/input_cache.h"

#include <fcntl.h>
#include <linux/kcmp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/static_string.h"

namespace zt::fs {

namespace {

// What a path leads to: a pipe, FIFO or socket by device and inode.
struct input_key {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator<(const input_key& other) const {
        return dev != other.dev ? dev < other.dev : ino < other.ino;
    }
    bool operator==(const input_key& other) const { return dev == other.dev && ino == other.ino; }
};

bool pipe_key(const std::string& path, input_key& key, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) return false;
    key = input_key{info.st_dev, info.st_ino};
    return true;
}

// The descriptor of this process that `path` reaches through /proc and that stands for `info`, or -1.
int own_descriptor_for(const std::string& path, const struct stat& info) {
    const int number = own_descriptor_reached(path);
    struct stat by_descriptor {};
    if (number < 0 || ::fstat(number, &by_descriptor) != 0) return -1;
    return by_descriptor.st_dev == info.st_dev && by_descriptor.st_ino == info.st_ino ? number : -1;
}

// An opening of a pipe whose text a read took: the descriptor number that stood for it when it was
// read, and an epoll instance on which that descriptor was registered. The kernel keeps such a
// registration exactly as long as the open file description lives, whatever numbers stand for it
// (the one read, a duplicate, none but another's), so the registration holds on to the opening
// without holding it open (which would keep a writer from ever seeing its reader leave).
struct drained_opening {
    input_key key;
    int fd = -1;
    int watch = -1;
};

// Whether the opening still lives: its registration is still listed among the watch's targets.
bool still_open(const drained_opening& mark) {
    // The number read still stands for it: the registration answers at once.
    struct epoll_event event {};
    if (::epoll_ctl(mark.watch, EPOLL_CTL_MOD, mark.fd, &event) == 0) return true;
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fdinfo/%d", mark.watch);
    std::FILE* info = std::fopen(name, "re");
    if (info == nullptr) return false;
    bool listed = false;
    char line[256];
    while (!listed && std::fgets(line, sizeof line, info) != nullptr) listed = std::strncmp(line, "tfd:", 4) == 0;
    std::fclose(info);
    return listed;
}

// Whether descriptor `fd` stands for the opening of `mark`, whatever its number (a duplicate made
// by dup or os.dup is the same opening; a new opening at the number of a closed one is not). The
// kernel compares the open file descriptions (kcmp's KCMP_EPOLL_TFD, against the registration).
// A kernel that refuses kcmp leaves the numbers alone to tell: the one read, or any number of the
// same pipe while the opening read still lives, which refuses a second opening of a FIFO made
// while the first is open rather than read a drained opening again.
bool same_opening(const drained_opening& mark, int fd) {
    const pid_t self = ::getpid();
    struct kcmp_epoll_slot slot {
        static_cast<uint32_t>(mark.watch), static_cast<uint32_t>(mark.fd), 0
    };
    const long same = ::syscall(SYS_kcmp, self, self, KCMP_EPOLL_TFD, fd, reinterpret_cast<unsigned long>(&slot));
    if (same >= 0) return same == 0;
    if (errno == ENOENT || errno == EBADF) return false;  // the opening read is gone
    return fd == mark.fd || still_open(mark);
}

struct run_texts {
    int scopes = 0;
    std::map<input_key, std::shared_ptr<memory_file>> texts;
};

// The texts each run keeps, and the openings that reads drained. Never destroyed: reads may come
// during the static destructors; the fork handlers let a child start the lock afresh.
struct input_registry {
    std::mutex mutex;
    std::map<const run_stop_state*, run_texts> runs;
    std::vector<drained_opening> drained;

    // Drops the marks of openings closed since (their descriptors now stand for something else or
    // nothing); with the lock.
    void forget_closed() {
        for (size_t i = 0; i < drained.size();) {
            if (still_open(drained[i])) {
                ++i;
                continue;
            }
            ::close(drained[i].watch);
            drained[i] = drained.back();
            drained.pop_back();
        }
    }
};

input_registry& inputs() {
    static input_registry* registry = [] {
        auto* made = new input_registry();
        ::pthread_atfork([] { inputs().mutex.lock(); }, [] { inputs().mutex.unlock(); },
                         [] { new (&inputs().mutex) std::mutex(); });
        return made;
    }();
    return *registry;
}

// Marks the opening that descriptor `fd` stands for as drained; with the lock.
void mark_drained(input_registry& r, const input_key& key, int fd) {
    r.forget_closed();
    for (const drained_opening& mark : r.drained)
        if (mark.key == key && same_opening(mark, fd)) return;
    drained_opening mark{key, fd, ::epoll_create1(EPOLL_CLOEXEC)};
    struct epoll_event event {};
    if (mark.watch < 0) return;
    if (::epoll_ctl(mark.watch, EPOLL_CTL_ADD, fd, &event) != 0) {
        ::close(mark.watch);
        return;
    }
    try {
        r.drained.push_back(mark);
    } catch (const std::bad_alloc&) {
        ::close(mark.watch);
    }
}

} // namespace

int open_kept_text(const std::string& path, bool& kept) {
    kept = false;
    const std::shared_ptr<const run_stop_state> run = current_run_stop();
    if (run == nullptr) return -1;
    input_key key;
    struct stat info {};
    if (!pipe_key(path, key, info)) return -1;
    std::shared_ptr<memory_file> text;
    {
        input_registry& r = inputs();
        const std::lock_guard<std::mutex> guard(r.mutex);
        const auto at = r.runs.find(run.get());
        if (at == r.runs.end()) return -1;
        const auto found = at->second.texts.find(key);
        if (found == at->second.texts.end()) return -1;
        text = found->second;
    }
    kept = true;
    // Opened by name: a descriptor of its own, read from the start.
    return ::open(text->name().c_str(), O_RDONLY | O_CLOEXEC);
}

bool refuse_drained_pipe(const std::string& path) {
    input_key key;
    struct stat info {};
    if (!pipe_key(path, key, info)) return false;
    const int fd = own_descriptor_for(path, info);
    if (fd < 0) return false;
    {
        input_registry& r = inputs();
        const std::lock_guard<std::mutex> guard(r.mutex);
        r.forget_closed();
        bool drained = false;
        for (const drained_opening& mark : r.drained) drained = drained || (mark.key == key && same_opening(mark, fd));
        if (!drained) return false;
    }
    logs::print_log(logs::error, logs::core, 0, "open_for_reading", __LINE__, [&] {
        return ssb("no text left on <%s>: a pipe gives its text once, and an earlier read took it; give each run a "
                   "file, a FIFO or a new pipe",
                   path)
            .c_str();
    });
    errno = ENODATA;
    return true;
}

run_input_scope::run_input_scope(std::shared_ptr<const run_stop_state> run, bool keep)
    : run_(std::move(run)), keep_(keep) {
    if (run_ == nullptr || !keep_) return;
    input_registry& r = inputs();
    const std::lock_guard<std::mutex> guard(r.mutex);
    ++r.runs[run_.get()].scopes;
}

run_input_scope::~run_input_scope() {
    if (run_ == nullptr || !keep_) return;
    std::map<input_key, std::shared_ptr<memory_file>> texts;  // freed outside the lock
    input_registry& r = inputs();
    const std::lock_guard<std::mutex> guard(r.mutex);
    const auto at = r.runs.find(run_.get());
    if (at == r.runs.end() || --at->second.scopes > 0) return;
    texts.swap(at->second.texts);
    r.runs.erase(at);
}

void note_pipe_read(const std::string& path, const std::string& text, bool whole) {
    input_key key;
    struct stat info {};
    if (!pipe_key(path, key, info)) return;
    const int own = own_descriptor_for(path, info);
    const std::shared_ptr<const run_stop_state> run = current_run_stop();
    input_registry& r = inputs();
    {
        const std::lock_guard<std::mutex> guard(r.mutex);
        // Read to its end, or begun: what is left of it is not the text.
        if (own >= 0 && (whole || !text.empty())) mark_drained(r, key, own);
        if (!whole || run == nullptr) return;
        const auto at = r.runs.find(run.get());
        if (at == r.runs.end() || at->second.texts.count(key) != 0) return;
    }
    auto memory = std::make_shared<memory_file>();
    if (!memory->valid() || !memory->write_text(text)) {
        const int reason = errno;
        logs::print_log(logs::warning, logs::core, 0, "note_pipe_read", __LINE__, [&] {
            return ssb("The text of <%s> cannot be kept for the run's other readers (errno %d).", path, reason).c_str();
        });
        return;
    }
    const std::lock_guard<std::mutex> guard(r.mutex);
    const auto at = r.runs.find(run.get());
    if (at != r.runs.end()) at->second.texts.emplace(key, std::move(memory));
}

} // namespace zt::fs
