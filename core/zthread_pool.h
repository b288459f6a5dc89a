#pragma once
// Named threads, named tasks and the worker pool: a fixed set of named workers taking tasks from one
// FIFO queue. One controlling thread drives a pool; the queue and counters are guarded by one mutex.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace zt {
class run_stop_state;
}

namespace zt::threads {

// Wraps any callable (a lambda with its captures) into the function a thread or a task takes.
template <typename F>
std::function<void()> create_work_function(F&& f) {
    return std::function<void()>(std::forward<F>(f));
}

// Adds a step that takes a library's thread-local objects that have destructors: such an object
// registers its destructor at its first use in a thread, and the C library ends the process when
// that registration finds no memory. Every thread of this file runs the steps when it starts (the
// controlling thread of a pool when the pool starts), right after its thread-local data is taken,
// where a step that throws refuses the thread cleanly. Up to 8 steps, added before threads start.
void add_thread_start_step(void (*step)());

// A named thread. Destroying it joins the thread if it was started (blocks until the function returns).
// Not copyable or movable: registries keep it in node-stable maps.
struct zthread {
    zthread() = default;
    zthread(std::string thread_name, std::function<void()> work)
        : name(std::move(thread_name)), function(std::move(work)) {}
    zthread(const zthread&) = delete;
    zthread& operator=(const zthread&) = delete;
    ~zthread();

    // false without a function; true when already started (nothing launched) or launched now.
    // A thread the system refuses (no stack, or no memory for its thread-local data, which the
    // thread takes first) throws std::system_error.
    bool start();
    // Joins a started thread and clears `running`.
    void join();

    std::string name;
    std::thread thread;
    std::function<void()> function;
    std::atomic<bool> running{false};
};

// In a forked child: empties `threads`, a map of the parent's threads, without destroying them
// (destroying a zthread would join a thread the child has not). They are kept, never freed; where
// the child has no memory for that, the map is left to leak instead.
void leave_parent_threads_after_fork(std::unordered_map<std::string, zthread>& threads) noexcept;

struct ztask {
    std::string name;
    uint64_t number = 0;              // tasks are numbered 0, 1, 2 ... over the pool's life
    std::function<void()> function;
    bool finished = false;
    std::shared_ptr<const run_stop_state> run;  // the run the task works for (its stop request)
};

class i_zthread_pool {
public:
    virtual ~i_zthread_pool() = default;
    virtual bool init(uint32_t count, const std::string& name_prefix) = 0;
    virtual uint64_t start() = 0;
    virtual void destroy() = 0;
    virtual void add_task(const std::string& task_name, std::function<void()> function) = 0;
    virtual void wait_all() = 0;
    virtual uint64_t get_worker_count() const = 0;
    virtual uint64_t get_task_count() const = 0;
    virtual uint64_t get_completed_task_count() const = 0;
    virtual uint64_t get_finished_task_count() const = 0;
};

// Counters run over the pool's whole life, so wait_all returns once every task ever added has
// completed, also after the workers were re-created. A task that throws is logged and counted as
// completed; empty tasks are not queued. Workers stay marked busy from start until their loop ends.
// start returns the number of workers that run: fewer than configured when the system refused
// threads (logged); the others stay unstarted and destroy joins those that run.
class zthread_pool : public i_zthread_pool {
public:
    static constexpr const char* default_name_prefix = "zthread_pool_worker_";

    zthread_pool() = default;
    zthread_pool(const zthread_pool&) = delete;
    zthread_pool& operator=(const zthread_pool&) = delete;
    ~zthread_pool() override;

    bool init(uint32_t count, const std::string& name_prefix) override;
    uint64_t start() override;
    void destroy() override;
    void add_task(const std::string& task_name, std::function<void()> function) override;
    void wait_all() override;
    uint64_t get_worker_count() const override;
    uint64_t get_task_count() const override;
    uint64_t get_completed_task_count() const override;
    uint64_t get_finished_task_count() const override;

    // The fork handlers: before the fork, hold_for_fork takes the pool's lock (no other thread is
    // then inside the queue); after it the parent lets it go. In the child the workers are the
    // parent's threads, which the child has not: forget_workers_after_fork leaves them as they are,
    // drops the queued tasks and sets the lock afresh, and the next init and start create workers
    // of the child's own.
    void hold_for_fork() noexcept { mutex_.lock(); }
    void release_after_fork() noexcept { mutex_.unlock(); }
    void forget_workers_after_fork() noexcept;

private:
    void create_workers();
    void run(const std::string& worker_name);
    void set_worker_busy(const std::string& worker_name, bool busy);
    bool all_workers_free() const;

    uint32_t worker_count_ = 0;
    uint64_t added_count_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> completed_count_{0};
    std::string name_prefix_ = default_name_prefix;
    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::condition_variable done_;  // wait_all waits on it for the last task
    std::unordered_map<std::string, zthread> workers_;
    std::deque<ztask> tasks_;
};

} // namespace zt::threads
