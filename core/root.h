#pragma once
// The process-wide service root: owns the seven services, fixes their construction, init, finish
// and destruction order, and hands them out. s_instance is the newest live root (null when none
// lives). Construction, init, finish and destruction belong to one thread; accessors are
// constant-time reads usable from any thread while the root lives.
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
    // The newest live root, or null.
    static inline global_root* s_instance = nullptr;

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
