/*
 * Passes the engine's log lines to the shared log under module zavi and reads parameters through
 * the current root's manager. Root and manager are looked up anew for each read, so nothing is
 * cached, and a missing one gives the caller's fallback.
 */
#include "engines/zavi/zavi_log.h"

#include "core/base_time.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"

namespace omsat {

namespace {
zt::store::i_param_manager* params() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}
} // namespace

// Through the log's entry, which holds the root for the line (another thread may delete it).
void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    // The level number is cast straight to level_type, so log_level has to keep the log's
    // numbering.
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::zavi, 0, function, line, message);
}

void log_text(int level, const char* function, int line, const char* text) {
    // Captures only the pointer, so the text has to stay valid until the callback has run.
    log_line(level, function, line, [text] { return text; });
}

bool param_bool(uint32_t id, bool fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_bool(id) : fallback;
}

int64_t param_int(uint32_t id, int64_t fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_int64(id) : fallback;
}

double param_double(uint32_t id, double fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_double(id) : fallback;
}

std::string param_string(uint32_t id, const std::string& fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_string(id) : fallback;
}

double param_double_if_registered(uint32_t id, double fallback) {
    const zt::store::i_param_manager* pm = params();
    // Another engine's id may be unregistered or of another type, so get_double is asked only
    // after this check.
    if (pm == nullptr || !pm->is_value_exist(id, zt::store::value_type::vt_double)) return fallback;
    return pm->get_double(id);
}

double now_seconds() {
    // Microseconds to seconds: 2500000 gives 2.5.
    return static_cast<double>(zt::get_system_time()) / 1000000.0;
}

} // namespace omsat
