#pragma once
// The process-wide service root: owns the seven services, fixes their construction, init, finish
// and destruction order, and hands them out. s_instance is the newest live root (null when none
// lives). Construction, init, finish and destruction belong to one thread; accessors are
// constant-time reads usable from any thread while the root lives. A thread that uses the newest
// root while other threads may make or delete roots (a log line) holds it with a global_root::hold.
#include <atomic>
#include <cstdint>
#include <memory>

namespace zt {
class i_application;
}
namespace zt::events {
class i_dispatcher;
}
namespace zt::fs {
class i_file_system;
}
namespace zt::logs {
class i_log_manager;
}
namespace zt::net {
class i_network_manager;
}
namespace zt::store {
class i_param_manager;
}
namespace zt::stat {
class i_profiler;
}
namespace zt::threads {
class i_thread_manager;
}

namespace zt {

class global_root_impl;

class global_root {
public:
    // The newest live root, or null. Published once the root is made and withdrawn (the next newest
    // live root, or null, in its place) before the root is torn down, atomically: a thread may read
    // it while another makes or deletes a root.
    static inline std::atomic<global_root*> s_instance{nullptr};

    // A thread's hold on the newest live root for the length of one use (a log line): the root it
    // got is not torn down before the hold ends, as a root's destructor, once it has withdrawn the
    // root, waits for the holds begun before. Holds nest (an inner one costs a thread-local count);
    // an outer one costs a few atomic operations. Never held across a wait for another thread.
    class hold {
    public:
        hold() noexcept;
        ~hold();
        hold(const hold&) = delete;
        hold& operator=(const hold&) = delete;
        // The root held (instance() at the hold's start), or null.
        global_root* get() const noexcept { return root_; }

    private:
        global_root* root_;
    };

    // The root whose services the calling thread finishes in that root's destructor (which has
    // withdrawn it from s_instance by then, so that the services find their own root while they
    // stop), else s_instance.
    static global_root* instance() noexcept;

    // Heap-allocated root owned by the caller.
    static global_root* create_instance(i_application* app);

    explicit global_root(i_application* app);
    global_root(const global_root&) = delete;
    global_root& operator=(const global_root&) = delete;
    ~global_root();

    // Initialises file system, network, log, parameters, threads, profiler (all of them, even
    // after a failure); true when every one succeeded.
    bool init();
    // Profiler clear, dispatcher stop, log close_network, threads destroy, network clear, log destroy.
    void finish();

    i_application* application() const;
    events::i_dispatcher* dispatcher() const;
    fs::i_file_system* file_system() const;
    logs::i_log_manager* log_manager() const;
    net::i_network_manager* network_manager() const;
    store::i_param_manager* param_manager() const;
    stat::i_profiler* profiler() const;
    threads::i_thread_manager* thread_manager() const;

    // The root's number in the process, never given to another root (counted from 1): what a root
    // made tells a later root apart from its own, also one made at the same address.
    uint64_t serial() const noexcept { return serial_; }

private:
    std::unique_ptr<global_root_impl> impl_;
    uint64_t serial_ = 0;
};

} // namespace zt
