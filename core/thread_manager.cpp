/*
 * Keeps named threads in a map under one mutex, beside a worker pool, and carries both across
 * fork(). A thread enters the map through create_thread, is started there or later by
 * start_thread, and leaves through waiting_thread_end or destroy, which take it out under the
 * mutex and join it after unlocking. Each manager adds itself to a registry, through which the
 * fork handlers lock the managers before a fork, unlock them in the parent and reset them in the
 * child.
 */
#include "core/thread_manager.h"

#include "core/runtime_support.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"

#include <pthread.h>

#include <new>
#include <vector>

#include "core/fork_registry.h"

namespace zt::threads {

namespace {

void warn_not_found(const std::string& name) {
    log_core(logs::level_type::warning, "get_thread_by_name", __LINE__,
             [&] { return ssb("Thread with name <%s> not found!", name).c_str(); });
}

void error_empty_name(const char* function) {
    log_core(logs::level_type::error, function, __LINE__, [] { return ssb("Thread name is empty!", "").c_str(); });
}

using live_managers = fork_registry<thread_manager>;

// No other thread is inside a manager's registry or pool while the process forks. The pool logs
// under its lock, so these are taken before the log's: prepare handlers run in the reverse order
// of their registration, and the root makes its log (which registers its handler) first.
void hold_managers() {
    live_managers::hold_each([](thread_manager& manager) { manager.hold_for_fork(); });
}

void release_managers() {
    live_managers::after_fork(false, [](thread_manager& manager) { manager.release_after_fork(); });
}

// A forked child has only the forking thread: every manager forgets the parent's threads.
void forget_parent_threads() {
    live_managers::after_fork(true, [](thread_manager& manager) { manager.forget_threads_after_fork(); });
}

} // namespace

// The static initializer runs on the first construction only, so later managers add themselves
// without registering the handlers again.
thread_manager::thread_manager() {
    // One copy of the library registers the handlers: the registry of managers is the process's.
    static const bool handler = live_managers::first_to_register() &&
                                pthread_atfork(&hold_managers, &release_managers, &forget_parent_threads) == 0;
    (void)handler;
    // This comes last, when the mutex, map and pool are constructed: from here on a fork in
    // another thread may lock this manager.
    live_managers::add(this);
}

thread_manager::~thread_manager() {
    // The manager stays registered while its threads are joined, so a fork made in that time still
    // holds its locks. It is removed before its members are destroyed.
    destroy();
    live_managers::remove(this);
}

// Lock order is the registry's mutex, then the pool; release_after_fork undoes it in reverse.
void thread_manager::hold_for_fork() noexcept {
    mutex_.lock();
    pool_.hold_for_fork();
}

void thread_manager::release_after_fork() noexcept {
    pool_.release_after_fork();
    mutex_.unlock();
}

void thread_manager::forget_threads_after_fork() noexcept {
    // The child's copy of the mutex was locked by hold_for_fork. A new mutex is built over it
    // instead of unlocking it, so the child starts with an unlocked one.
    new (&mutex_) std::mutex();
    leave_parent_threads_after_fork(threads_);
    pool_.forget_workers_after_fork();
}

// An unknown core count (0) still gives 2 workers, and 8 cores give 7.
bool thread_manager::init() {
    const uint32_t cores = user_and_system_info().get_cpu_cores();
    return pool_.init(pool_worker_count(cores), std::string());
}

void thread_manager::destroy() {
    pool_.destroy();
    std::unordered_map<std::string, zthread> left;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Swapping the map out lets the joins below run without the mutex, so a thread that calls
        // this manager before it returns does not deadlock. An entry created after the swap lands
        // in the emptied map, and this call does not wait for it.
        left.swap(threads_);
    }
    const size_t n = left.size();
    if (n == 0) return;
    log_core(logs::level_type::warning, "destroy", __LINE__, [&] {
        return ssb("Not all threads were stopped  (turned off)!   %zd threads are still running:", n).c_str();
    });
    for (auto& [name, thread] : left) {
        // The capture gives the name a new variable because a C++17 lambda cannot capture a
        // structured binding directly.
        log_core(logs::level_type::warning, "destroy", __LINE__,
                 [&n = name] { return ssb("... waiting for completion of thread <%s>", n).c_str(); });
        thread.join();
    }
    log_core(logs::level_type::notice, "destroy", __LINE__, [] { return ssb("All threads are finished.", "").c_str(); });
}

zthread* thread_manager::create_thread(const std::string& name, bool start, std::function<void()> function) {
    if (name.empty()) {
        error_empty_name("create_thread");
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = threads_.find(name);
    if (found != threads_.end()) {
        log_core(logs::level_type::warning, "create_thread", __LINE__,
                 [&] { return ssb("Thread <%s> already exists!", name).c_str(); });
        // For a name already registered the existing entry comes back unchanged: the new function
        // is dropped and `start` is not looked at.
        return &found->second;
    }
    // The first `name` is the map key, the second goes to the zthread built in place. Map nodes do
    // not move on a rehash, so the returned pointer outlives later insertions.
    auto [it, inserted] = threads_.try_emplace(name, name, std::move(function));
    if (!inserted) {
        log_core(logs::level_type::error, "create_thread", __LINE__,
                 [&] { return ssb("Thread <%s> cannot be created!", name).c_str(); });
        return nullptr;
    }
    // The thread starts while the mutex is held; if its function calls this manager at once, it
    // waits until create_thread returns.
    if (start && it->second.function) it->second.start();
    return &it->second;
}

// `quiet` silences the line about a missing thread, but an empty name is logged as an error either
// way.
zthread* thread_manager::get_thread_by_name(const std::string& name, bool quiet) {
    if (name.empty()) {
        error_empty_name("get_thread_by_name");
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = threads_.find(name);
    if (it != threads_.end()) return &it->second;
    if (!quiet) warn_not_found(name);
    return nullptr;
}

// An empty name needs no check of its own: create_thread never registers one, so it is simply not
// found.
bool thread_manager::start_thread(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = threads_.find(name);
    if (it == threads_.end()) {
        log_core(logs::level_type::error, "start_thread", __LINE__,
                 [&] { return ssb("Thread with name <%s> not found and cannot be started!", name).c_str(); });
        return false;
    }
    return it->second.start();
}

bool thread_manager::waiting_thread_end(const std::string& name, bool quiet) {
    decltype(threads_)::node_type node;
    if (name.empty()) {
        error_empty_name("get_thread_by_name");
    } else {
        std::lock_guard<std::mutex> guard(mutex_);
        // Extracting the node removes the entry before the join. The name is free for a new thread
        // while the old one still runs, and a second waiter for the same name gets false at once.
        node = threads_.extract(name);
    }
    if (node.empty()) {
        if (!quiet) {
            // An empty name was already reported above, so only the closing warning follows for
            // it.
            if (!name.empty()) warn_not_found(name);
            log_core(logs::level_type::warning, "waiting_thread_end", __LINE__,
                     [&] { return ssb("Thread <%s> does not exist and cannot be stopped!", name).c_str(); });
        }
        return false;
    }
    // The node's destruction joins the thread, outside the registry's mutex.
    node.mapped().join();
    return true;
}

} // namespace zt::threads
