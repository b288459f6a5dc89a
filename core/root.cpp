#include "core/root.h"

#include <pthread.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "core/root_impl.h"

namespace zt {

namespace {

// Live roots in construction order; s_instance is always the last one.
std::mutex& roots_lock() {
    static std::mutex m;
    return m;
}
std::vector<global_root*>& live_roots() {
    static std::vector<global_root*> roots;
    return roots;
}
// The serial of the last root made (under roots_lock).
uint64_t last_serial = 0;

// The holds: each outer hold is counted in the counter of the epoch it began in. A root's
// destructor, after withdrawing the root, opens a new epoch and waits for the counter of the old
// one to empty, so holds begun later (which cannot get the withdrawn root) never keep it waiting.
std::atomic<uint64_t> s_epoch{0};
std::atomic<int64_t> s_holds[2] = {{0}, {0}};
// The calling thread's nesting of holds, and the epoch its outer hold is counted in.
thread_local int t_depth = 0;
thread_local uint64_t t_epoch = 0;
// The root whose destructor the calling thread runs, while it finishes the root's services.
thread_local global_root* t_finishing = nullptr;

// In a child just forked only the forking thread lives: only its own hold stays counted.
void forget_parent_holds() {
    s_holds[0].store(0);
    s_holds[1].store(0);
    if (t_depth > 0) s_holds[t_epoch & 1].store(1);
}
const bool s_fork_handler = pthread_atfork(nullptr, nullptr, &forget_parent_holds) == 0;

} // namespace

global_root::hold::hold() noexcept {
    if (t_depth++ == 0) {
        for (;;) {
            const uint64_t epoch = s_epoch.load();
            s_holds[epoch & 1].fetch_add(1);
            if (s_epoch.load() == epoch) {
                t_epoch = epoch;
                break;
            }
            // A destructor opened a new epoch meanwhile: counted in that one instead.
            s_holds[epoch & 1].fetch_sub(1);
        }
    }
    root_ = instance();
}

global_root* global_root::instance() noexcept {
    return t_finishing != nullptr ? t_finishing : s_instance.load();
}

global_root::hold::~hold() {
    if (--t_depth == 0) s_holds[t_epoch & 1].fetch_sub(1);
}

global_root* global_root::create_instance(i_application* app) {
    return new global_root(app);
}

global_root::global_root(i_application* app) {
    impl_ = std::make_unique<global_root_impl>(app);
    std::lock_guard<std::mutex> guard(roots_lock());
    serial_ = ++last_serial;
    live_roots().push_back(this);
    s_instance.store(this);
}

global_root::~global_root() {
    {
        // Withdrawn first, then waited for: a hold begun before the withdrawal may have got this
        // root and be using it; one begun after gets the next newest root or null. The lock makes
        // one destructor's wait end before another opens an epoch.
        std::lock_guard<std::mutex> guard(roots_lock());
        auto& roots = live_roots();
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        s_instance.store(roots.empty() ? nullptr : roots.back());
        const uint64_t old_epoch = s_epoch.fetch_add(1);
        // A hold of this very thread (a root deleted inside a log line) is not waited for.
        const int64_t own = t_depth > 0 && (t_epoch & 1) == (old_epoch & 1) ? 1 : 0;
        while (s_holds[old_epoch & 1].load() > own) std::this_thread::yield();
    }
    (void)s_fork_handler;
    if (impl_) {
        // The services' stop finds its own root through instance() on this thread (the dispatcher
        // ends its threads in this root's thread manager, the log closes its sender in this root's
        // network manager), and this thread's last log lines reach this root's log.
        global_root* const outer = t_finishing;
        t_finishing = this;
        finish();
        t_finishing = outer;
        impl_.reset();
    }
}

bool global_root::init() {
    bool ok = impl_->file_system.init();
    ok = impl_->network_manager.init() && ok;
    ok = impl_->log_manager.init() && ok;
    ok = impl_->param_manager.init() && ok;
    ok = impl_->thread_manager.init() && ok;
    ok = impl_->profiler.init() && ok;
    return ok;
}

void global_root::finish() {
    impl_->profiler.clear();
    impl_->dispatcher.stop();
    impl_->log_manager.close_network();
    impl_->thread_manager.destroy();
    impl_->network_manager.clear();
    impl_->log_manager.destroy();
}

i_application* global_root::application() const {
    return impl_->application;
}
events::i_dispatcher* global_root::dispatcher() const {
    return &impl_->dispatcher;
}
fs::i_file_system* global_root::file_system() const {
    return &impl_->file_system;
}
logs::i_log_manager* global_root::log_manager() const {
    return &impl_->log_manager;
}
net::i_network_manager* global_root::network_manager() const {
    return &impl_->network_manager;
}
store::i_param_manager* global_root::param_manager() const {
    return &impl_->param_manager;
}
stat::i_profiler* global_root::profiler() const {
    return &impl_->profiler;
}
threads::i_thread_manager* global_root::thread_manager() const {
    return &impl_->thread_manager;
}

} // namespace zt
