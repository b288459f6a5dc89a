#include "engines/dade/dade_env.h"

#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/dade/dade_log.h"

namespace dade {

std::shared_ptr<global_timer_t> find_global_timer() { return nullptr; }

uint64_t peak_memory_bytes() {
    const zt::user_and_system_info info;
    return info.get_app_ram_size(true);
}

const char* flex_time(uint64_t us) {
    if (us > 180000000ull) return zt::ssb("%.3f (%s)", static_cast<double>(us) / 60000000.0, "min").c_str();
    if (us > 1000000ull) return zt::ssb("%.3f (%s)", static_cast<double>(us) / 1000000.0, "sec").c_str();
    if (us > 1000ull) return zt::ssb("%.3f (%s)", static_cast<double>(us) / 1000.0, "ms").c_str();
    return zt::ssb("%.3f (%s)", static_cast<double>(us), "mks").c_str();
}

void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->log_manager() == nullptr) return;
    root->log_manager()->print_log(static_cast<zt::logs::level_type>(level), zt::logs::dade, 0, function, line,
                                   message);
}

} // namespace dade
