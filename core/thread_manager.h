#pragma once
// The process-wide registry of named threads and owner of the shared worker pool.
// The registry is guarded by one mutex, so threads may be created and awaited from any thread;
// joins always happen outside that mutex. Returned zthread pointers stay valid until the entry is
// removed by waiting_thread_end or destroy.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/zthread_pool.h"

namespace zt::threads {

class i_thread_manager {
public:
    virtual ~i_thread_manager() = default;
    virtual bool init() = 0;
    virtual void destroy() = 0;
    virtual zthread* create_thread(const std::string& name, bool start, std::function<void()> function) = 0;
    virtual zthread* get_thread_by_name(const std::string& name, bool quiet) = 0;
    virtual bool start_thread(const std::string& name) = 0;
    // Waits for the named thread's function to return and removes it; false when not registered.
    virtual bool waiting_thread_end(const std::string& name, bool quiet) = 0;
    virtual i_zthread_pool* pool() = 0;
};

class thread_manager : public i_thread_manager {
public:
    thread_manager();
    thread_manager(const thread_manager&) = delete;
    thread_manager& operator=(const thread_manager&) = delete;
    ~thread_manager() override;

    // Configures (does not start) the shared pool with pool_worker_count(hardware threads) workers.
    bool init() override;
    void destroy() override;
    zthread* create_thread(const std::string& name, bool start, std::function<void()> function) override;
    zthread* get_thread_by_name(const std::string& name, bool quiet) override;
    bool start_thread(const std::string& name) override;
    bool waiting_thread_end(const std::string& name, bool quiet) override;
    i_zthread_pool* pool() override { return &pool_; }

    // The fork handlers, as the pool's: the registry and the pool are held across the fork. In the
    // child the named threads and the pool's workers are the parent's; they are forgotten, never
    // joined (see zthread_pool::forget_workers_after_fork).
    void hold_for_fork() noexcept;
    void release_after_fork() noexcept;
    void forget_threads_after_fork() noexcept;

    // 2 workers for up to 2 cores (also when the count is unknown, 0), else one less than the cores.
    static uint32_t pool_worker_count(uint32_t cores) { return cores <= 2 ? 2 : cores - 1; }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, zthread> threads_;
    zthread_pool pool_;
};

} // namespace zt::threads
