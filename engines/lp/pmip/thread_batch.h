#pragma once
// Named threads of one parallel MIP run, created unstarted, started together and joined. A thread
// that cannot be created or started, and an exception that would end one of the threads, become
// the run's failure (pm_scheduler::record_failure), so no thread is left running or unjoined.
// Used by one thread at a time (the one that creates the batch).
#include <functional>
#include <string>
#include <vector>

namespace zt::keld::pmip {

class pm_scheduler;

class thread_batch {
public:
    thread_batch(pm_scheduler& scheduler, size_t capacity);
    ~thread_batch() { join(); }
    thread_batch(const thread_batch&) = delete;
    thread_batch& operator=(const thread_batch&) = delete;

    // Creates an unstarted thread running `work`; false once the run has failed (nothing created).
    bool add(const std::string& name, std::function<void()> work) noexcept;
    // Starts every created thread, in creation order, unless the run has failed; false when not
    // all of them run.
    bool start() noexcept;
    // Waits for every created thread (an unstarted one at once) and removes it, in creation order.
    void join() noexcept;
    size_t size() const noexcept { return names_.size(); }

private:
    pm_scheduler& scheduler_;
    std::vector<std::string> names_;
    size_t capacity_;
};

} // namespace zt::keld::pmip
