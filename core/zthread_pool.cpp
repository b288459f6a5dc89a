#include "core/zthread_pool.h"

#include <chrono>
#include <exception>

#include "core/runtime_support.h"
#include "core/static_string.h"

namespace zt::threads {

zthread::~zthread() {
    join();
    function = nullptr;
}

bool zthread::start() {
    if (!function) return false;
    if (thread.joinable()) return true;
    prepare_thread_message_rings();
    thread = std::thread([this] {
        // Threads format their messages into rings of their own, never into slots another thread reads.
        use_thread_message_ring();
        running.store(true);
        function();
        running.store(false);
    });
    return true;
}

void zthread::join() {
    if (thread.joinable()) thread.join();
    running.store(false);
}

zthread_pool::~zthread_pool() { destroy(); }

bool zthread_pool::init(uint32_t count, const std::string& name_prefix) {
    if (count == 0) {
        log_core(logs::level_type::error, "init", __LINE__, [] {
            return ssb("zthread pool initialization failed (thread count = 0).", "").c_str();
        });
        return false;
    }
    name_prefix_ = name_prefix.empty() ? std::string(default_name_prefix) : name_prefix;
    if (count == worker_count_) return true;
    destroy();
    worker_count_ = count;
    stopping_.store(false);
    create_workers();
    return true;
}

void zthread_pool::create_workers() {
    std::lock_guard<std::mutex> guard(mutex_);
    for (uint32_t i = 0; i < worker_count_; ++i) {
        std::string worker_name = name_prefix_ + std::to_string(i);
        auto work = create_work_function([this, worker_name] { run(worker_name); });
        workers_.try_emplace(worker_name, worker_name, std::move(work));
    }
}

uint64_t zthread_pool::start() {
    std::lock_guard<std::mutex> guard(mutex_);
    uint64_t refused = 0;
    for (auto& [name, worker] : workers_) {
        if (!worker.function || worker.thread.joinable()) continue;
        worker.running.store(true);
        // The system may refuse a thread (address-space or thread limits, std::system_error), or
        // the memory for its message rings (std::bad_alloc): that worker stays unstarted.
        bool started = false;
        try {
            started = worker.start();
        } catch (const std::exception&) {
        }
        if (!started) {
            worker.running.store(false);
            ++refused;
        }
    }
    if (refused != 0) {
        log_core(logs::level_type::error, "start", __LINE__, [&] {
            return ssb("zthread pool: %lu of %zd workers could not start (the system refused the threads).",
                       refused, workers_.size())
                .c_str();
        });
    }
    return workers_.size() - refused;
}

void zthread_pool::destroy() {
    {
        // Setting the flag under the mutex means a worker between its predicate check and its wait
        // cannot miss the wake-up below.
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_.store(true);
    }
    condition_.notify_all();
    done_.notify_all();
    for (auto& [name, worker] : workers_) worker.join();
    std::lock_guard<std::mutex> guard(mutex_);
    workers_.clear();
    worker_count_ = 0;
}

void zthread_pool::add_task(const std::string& task_name, std::function<void()> function) {
    if (!function) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        tasks_.push_back(ztask{task_name, added_count_, std::move(function), false});
        ++added_count_;
    }
    condition_.notify_one();
}

void zthread_pool::run(const std::string& worker_name) {
    while (!stopping_.load()) {
        ztask task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            condition_.wait(lock, [this] { return stopping_.load() || !tasks_.empty(); });
            if (stopping_.load() || tasks_.empty()) continue;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        set_worker_busy(worker_name, true);
        // A failing task must not end the process: log it and count it as done.
        try {
            task.function();
        } catch (const std::exception& e) {
            log_core(logs::level_type::error, "run", __LINE__, [&] {
                return ssb("zthread pool task <%s> failed with exception: %s", task.name, e.what()).c_str();
            });
        } catch (...) {
            log_core(logs::level_type::error, "run", __LINE__, [&] {
                return ssb("zthread pool task <%s> failed with an unknown exception.", task.name).c_str();
            });
        }
        task.finished = true;
        bool all_done = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            all_done = completed_count_.fetch_add(1) + 1 == added_count_;
        }
        if (all_done) done_.notify_all();
    }
}

void zthread_pool::set_worker_busy(const std::string& worker_name, bool busy) {
    auto it = workers_.find(worker_name);
    if (it != workers_.end()) it->second.running.store(busy);
}

bool zthread_pool::all_workers_free() const {
    for (const auto& [name, worker] : workers_)
        if (worker.running.load()) return false;
    return true;
}

void zthread_pool::wait_all() {
    // Woken by the worker that completes the last task; the 5 ms wake-ups still see workers that
    // ended or never started, and a destroy.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_.load() && !workers_.empty() && !all_workers_free() && completed_count_.load() != added_count_)
        done_.wait_for(lock, std::chrono::milliseconds(5));
}

uint64_t zthread_pool::get_worker_count() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return workers_.size();
}

uint64_t zthread_pool::get_task_count() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return tasks_.size();
}

uint64_t zthread_pool::get_completed_task_count() const { return completed_count_.load(); }

uint64_t zthread_pool::get_finished_task_count() const {
    std::lock_guard<std::mutex> guard(mutex_);
    uint64_t n = 0;
    for (const ztask& t : tasks_)
        if (t.finished) ++n;
    return n;
}

} // namespace zt::threads
