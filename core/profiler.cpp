/*
 * Keeps statistics in a hash map keyed by unit id; creation returns the unit already there for a
 * known id, and lookups fall back to a shared unit marked invalid instead of inserting.
 */
#include "core/profiler.h"

#include "core/runtime_support.h"
#include "core/static_string.h"

namespace zt::stat {

namespace {

statistical_unit make_invalid_unit() {
    statistical_unit unit;
    unit.valid = false;
    return unit;
}

} // namespace

bool profiler::init() {
    // Only unit 0 is reset; other units keep their statistics.
    units_[0] = statistical_unit();
    return true;
}

statistical_unit& profiler::create_statistical_unit(uint64_t id) {
    auto [it, inserted] = units_.try_emplace(id);
    if (!inserted) {
        log_core(logs::warning, "create_statistical_unit", __LINE__,
                 [id] { return ssb("Such statistical unit with ID <%zd> already exists", id).c_str(); });
    }
    return it->second;
}

const statistical_unit& profiler::stat(uint64_t id) const {
    static const statistical_unit s_invalid_stat_unit = make_invalid_unit();
    auto it = units_.find(id);
    return it != units_.end() ? it->second : s_invalid_stat_unit;
}

statistical_unit& profiler::stat(uint64_t id) {
    // Being static, this fallback is shared by all profilers and keeps what is written into it.
    static statistical_unit s_invalid_stat_unit = make_invalid_unit();
    auto it = units_.find(id);
    return it != units_.end() ? it->second : s_invalid_stat_unit;
}

} // namespace zt::stat
