/*
 * Holds a table of preset names with their help texts and turns two of those names into parameter
 * writes. The constructor fills the table, has() looks names up in it, and set() works without it,
 * through the manager that params() returns.
 */
#include "engines/vaza/vaza_config.h"

#include "core/param_manager.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cstring>

namespace vaza {

vaza_config::vaza_config() {
    table_.emplace("default", "set default advanced internal options");
    table_.emplace("plain", "disable all internal preprocessing options");
    table_.emplace("sat", "set internal options to target satisfiable instances");
    table_.emplace("unsat", "set internal options to target unsatisfiable instances");
}

bool vaza_config::has(const char* name) const { return name != nullptr && table_.count(name) > 0; }

bool vaza_config::set(const char* name) const {
    zt::store::i_param_manager* pm = params();
    if (name == nullptr || pm == nullptr) return false;
    if (std::strcmp(name, "sat") == 0) {
        // Both writes are attempted even if the first one fails; the result is true if both were
        // accepted.
        const bool a = pm->set_int64(vaza_param::elim_rel_eff, 10);
        const bool b = pm->set_int64(vaza_param::subsume_rel_eff, 60);
        return a && b;
    }
    if (std::strcmp(name, "unsat") == 0) {
        const bool a = pm->set_bool(vaza_param::stabilize, false);
        const bool b = pm->set_bool(vaza_param::walk_use, false);
        return a && b;
    }
    return false;
}

} // namespace vaza
