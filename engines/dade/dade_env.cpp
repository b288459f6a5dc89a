#include "engines/dade/dade_env.h"

#include "core/dispatcher.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/dade/dade_log.h"

namespace dade {

std::shared_ptr<global_timer_t> find_global_timer() {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->dispatcher() == nullptr) return nullptr;
    return root->dispatcher()->find_timer("global_timer");
}

uint64_t peak_memory_bytes() {
    const zt::user_and_system_info info;
    return info.get_app_ram_size(true);
}

// Through the log's entry, which holds the root for the line (another thread may delete it).
void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::dade, 0, function, line, message);
}

} // namespace dade
