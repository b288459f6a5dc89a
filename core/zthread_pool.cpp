#include "core/zthread_pool.h"

#include <link.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <future>
#include <new>
#include <vector>
#include <system_error>

#include "core/run_stop.h"
#include "core/runtime_support.h"
#include "core/static_string.h"

namespace zt::threads {

namespace {

// The argument of the C library's __tls_get_addr: a module's thread-local block and an offset in it.
struct tls_index {
    unsigned long module;
    unsigned long offset;
};
extern "C" void* __tls_get_addr(tls_index* index);

// The modules (executable and loaded libraries) that have thread-local data.
struct tls_modules {
    std::array<unsigned long, 128> ids{};
    size_t count = 0;
};

tls_modules modules_with_thread_local_data() {
    tls_modules m;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& found = *static_cast<tls_modules*>(data);
            if (info->dlpi_tls_modid != 0 && found.count < found.ids.size()) found.ids[found.count++] = info->dlpi_tls_modid;
            return 0;
        },
        &m);
    return m;
}

// The steps added by add_thread_start_step.
std::array<std::atomic<void (*)()>, 8> g_start_steps{};
std::atomic<size_t> g_start_step_count{0};

// The bytes the thread's allocator must give before the thread-local data is taken.
constexpr size_t c_probe_bytes = 64u << 10;

// Run first in a new thread. The thread-local data of a library loaded after the program started
// (the Python module and the libraries it brings) is allocated at a thread's first use of it, and
// the C library ends the process when that allocation fails ("cannot allocate memory for
// thread-local data"). Here it is allocated before anything else uses it, after a probe of the
// allocator: false (the thread is refused) when the probe fails. Then the added steps run; false
// when one throws. Allocates nothing else.
bool take_thread_local_data(const tls_modules& modules) noexcept {
    void* probe = std::malloc(c_probe_bytes);
    if (probe == nullptr) return false;
    // Freed into the thread's arena: the thread-local blocks and the steps' small objects below
    // are carved from it.
    std::free(probe);
    for (size_t i = 0; i < modules.count; ++i) {
        tls_index index{modules.ids[i], 0};
        __tls_get_addr(&index);
    }
    const size_t steps = std::min(g_start_step_count.load(std::memory_order_acquire), g_start_steps.size());
    try {
        for (size_t i = 0; i < steps; ++i) {
            if (auto* step = g_start_steps[i].load(std::memory_order_acquire)) step();
        }
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

void add_thread_start_step(void (*step)()) {
    const size_t i = g_start_step_count.fetch_add(1, std::memory_order_acq_rel);
    if (i < g_start_steps.size()) g_start_steps[i].store(step, std::memory_order_release);
}

zthread::~zthread() {
    join();
    function = nullptr;
}

bool zthread::start() {
    if (!function) return false;
    if (thread.joinable()) return true;
    prepare_thread_message_rings();
    std::promise<bool> taken;
    std::future<bool> started = taken.get_future();
    // A thread started for a run works for it: the run's stop request reaches it.
    thread = std::thread([this, run = current_run_stop(), modules = modules_with_thread_local_data(),
                          taken = std::move(taken)]() mutable {
        if (!take_thread_local_data(modules)) {
            taken.set_value(false);
            return;
        }
        taken.set_value(true);
        const run_stop_binding binding(run);
        // Threads format their messages into rings of their own, never into slots another thread reads.
        use_thread_message_ring();
        running.store(true);
        function();
        running.store(false);
    });
    if (!started.get()) {
        thread.join();
        throw std::system_error(std::make_error_code(std::errc::not_enough_memory),
                                "no memory for the new thread's thread-local data");
    }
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
    // The controlling thread reads the workers' results with the same libraries: its own
    // thread-local data is taken here too, while a refusal is still clean.
    if (!take_thread_local_data(modules_with_thread_local_data())) {
        log_core(logs::level_type::error, "start", __LINE__, [] {
            return ssb("zthread pool: no memory for the thread-local data of the controlling thread (%s).",
                       "no worker starts")
                .c_str();
        });
        return 0;
    }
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

void leave_parent_threads_after_fork(std::unordered_map<std::string, zthread>& threads) noexcept {
    static auto* left = new std::vector<std::unordered_map<std::string, zthread>>();
    try {
        left->push_back(std::move(threads));
    } catch (...) {
        new (&threads) std::unordered_map<std::string, zthread>();
    }
    threads.clear();
}

void zthread_pool::forget_workers_after_fork() noexcept {
    // A thread of the parent may have held the mutex or waited on the conditions.
    new (&mutex_) std::mutex();
    new (&condition_) std::condition_variable();
    new (&done_) std::condition_variable();
    leave_parent_threads_after_fork(workers_);
    tasks_.clear();
    completed_count_.store(added_count_);
    worker_count_ = 0;
    stopping_.store(false);
}

void zthread_pool::add_task(const std::string& task_name, std::function<void()> function) {
    if (!function) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        tasks_.push_back(ztask{task_name, added_count_, std::move(function), false, current_run_stop()});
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
        // The task works for the run that added it.
        const run_stop_binding binding(std::move(task.run));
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
