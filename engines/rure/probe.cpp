// The probing pass: due by conflicts after a reduction, it runs at the root substitution, the
// binary-clause backbone, vivification and sweeping, then substitution and the backbone again.
#include <cmath>

#include "core/static_string.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

double probe_scale(uint64_t n) {
    return static_cast<double>(static_cast<uint64_t>(static_cast<double>(n) * std::log10(static_cast<double>(n) + 9.0)));
}

} // namespace

bool rure_solver::zevodo_probing() {
    if (!probe_enabled) return false;
    if (stats.get(stat_id::reductions) < probe_reductions_limit) return false;
    return stats.get(stat_id::conflicts) >= probe_limit;
}

int rure_solver::zevodo_probe() {
    stats.inc(stat_id::probings);
    probing = true;
    probe1();
    update_conflict_limit(rure_param::probe_interval, stat_id::probings, probe_scale, true, probe_limit);
    probe_reductions_limit = stats.get(stat_id::reductions) + 1;
    last_probe_ticks = stats.get(stat_id::search_ticks);
    probing = false;
    return inconsistent ? 20 : 0;
}

void rure_solver::probe1() {
    zevodo_backtrack_propagate_and_flush_trail();
    stop_search_and_start_simplifier(kis_profile_module::probe);
    if (!quiet_mode)
        rure_phase("probe", stat_id::probings, zt::ssb("probing limit hit after %zu conflicts", probe_limit).c_str());
    zevodo_substitute();
    zevodo_binary_clauses_backbone();
    zevodo_vivify();
    zevodo_sweep();
    zevodo_substitute();
    zevodo_binary_clauses_backbone();
    stop_simplifier_and_resume_search(kis_profile_module::probe);
}

} // namespace rure
