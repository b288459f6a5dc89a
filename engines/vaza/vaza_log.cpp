/*
 * Connects the engine to the process-wide services that hang off zt::global_root::s_instance.
 * Settings, log control and the timer fetch the root anew on each call and test it and the service
 * for null, so they can be called before those exist. The typed parameter reads all go through
 * params(), while clock and memory readings need no root at all.
 */
#include "engines/vaza/vaza_log.h"

#include "core/base_time.h"
#include "core/dispatcher.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/user_and_system_info.h"

namespace vaza {

// Through the log's entry, which holds the root for the line (another thread may delete it).
void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    // The level is cast by number, so the values of log_level have to agree with those of
    // zt::logs::level_type.
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::vaza, 0, function, line, message);
}

void flush_log() {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root != nullptr && root->log_manager() != nullptr) root->log_manager()->flush_log_file();
}

void set_log_verbosity(int verbose) {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root != nullptr && root->log_manager() != nullptr) root->log_manager()->set_module_verbose(zt::logs::vaza, verbose);
}

zt::store::i_param_manager* params() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

bool param_bool(unsigned id) {
    const auto* p = params();
    return p != nullptr && p->get_bool(id);
}
int param_int(unsigned id) {
    const auto* p = params();
    return p != nullptr ? p->get_int(id) : 0;
}
// The fallback stands in for a missing manager, not for an unset value: a stored 0 comes back as
// 0.
int param_or(unsigned id, int fallback) {
    const auto* p = params();
    return p != nullptr ? p->get_int(id) : fallback;
}
double param_double(unsigned id) {
    const auto* p = params();
    return p != nullptr ? p->get_double(id) : 0.0;
}

// Callers have to expect null, which is returned when there is no root or no dispatcher.
std::shared_ptr<zt::events::timer> find_global_timer() {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->dispatcher() == nullptr) return nullptr;
    return root->dispatcher()->find_timer("global_timer");
}

uint64_t app_memory_bytes(bool peak) {
    const zt::user_and_system_info info;
    return info.get_app_ram_size(peak);
}

uint64_t now_us() { return zt::get_system_time(); }
double now_sec() { return zt::get_system_time_sec(); }
const char* duration_text(uint64_t microseconds) { return zt::events::timer::get_flex(microseconds); }

} // namespace vaza
