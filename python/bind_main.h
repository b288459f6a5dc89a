#pragma once
// Shared pieces of the manager, storage and LP bindings: the Python face of the log level (a scoped
// copy of the native level enumeration, so its values compare equal only among themselves), the
// no-manager guard and the range guard.
#include <cstdint>

#include "core/log_manager.h"

namespace zt::pyb {

enum class log_level : std::uint8_t {
    unknown = 0,
    alert = 1,
    critical = 2,
    error = 3,
    warning = 4,
    notice = 5,
    info = 6,
    debug = 7,
    trace = 8,
    console_only = 9,
    file_only = 10,
};

inline logs::level_type to_native(log_level level) noexcept {
    return static_cast<logs::level_type>(level);
}

// Raises RuntimeError "talvex: no manager exists" while no service root is alive (before the first
// manager and after the last one is gone): the log functions and the storage constructors need it.
void require_root();

// A call that works on the manager's services without the GIL (a formula encoder run) holds one
// of these from before it releases the GIL until it has finished; the manager's stop and its
// deletion wait until none is held, so the services outlive every such call. Made with the GIL.
class service_use {
public:
    service_use();
    ~service_use();
    service_use(const service_use&) = delete;
    service_use& operator=(const service_use&) = delete;
    // Ends the use early (before the GIL is taken back); the destructor then does nothing.
    void end();

private:
    bool active_ = true;
};

// Returns once no service_use is held; called with the GIL, which it releases while it waits.
void wait_for_service_users();

// Raises IndexError (the framework vectors' text) unless i < n.
void check_index(uint64_t i, uint64_t n);

} // namespace zt::pyb
