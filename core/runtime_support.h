#pragma once
// Small helpers shared by the runtime services: a core-module log line and service lookups through
// the service root, and a sleep that resumes for the remaining time when a signal interrupts it.
#include <cerrno>
#include <ctime>
#include <functional>

#include "core/log_manager.h"
#include "core/root.h"

namespace zt {

// Logs with module core and verbosity 0; does nothing while no service root exists.
inline void log_core(logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    logs::print_log(level, logs::module_type::core, 0, function, line, text);
}

// The thread manager and network manager of the newest root (of the root a thread tears down, on
// that thread: global_root::instance); null while no root exists.
inline threads::i_thread_manager* root_thread_manager() {
    global_root* root = global_root::instance();
    return root ? root->thread_manager() : nullptr;
}
inline net::i_network_manager* root_network_manager() {
    global_root* root = global_root::instance();
    return root ? root->network_manager() : nullptr;
}

inline void sleep_interrupted(time_t seconds, long nanoseconds) {
    struct timespec pause{seconds, nanoseconds};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

} // namespace zt
