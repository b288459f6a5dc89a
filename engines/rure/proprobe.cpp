// Probing propagation: two watched literals at any level, one clause optionally left out, booked
// in the probing statistics (and in the backbone or vivification ones while those passes run).
#include "engines/rure/rure_solver.h"

namespace rure {

clause* rure_solver::zevodo_probing_propagate(const clause* ignore, bool flush) {
    profile_scope scope(profiles, kis_profile_module::propagate);
    // The literal propagation counts into `ticks`; this call's share becomes `propagation_ticks`.
    ticks = 0;
    const uint64_t start_at = propagate;
    clause* res = nullptr;
    while (res == nullptr && propagate < trail.size()) {
        const uint32_t lit = trail[propagate++];
        res = propagate_literal_full(ignore, lit, propagation_type::type_probing);
    }
    propagation_ticks = ticks;
    const uint64_t n = propagate - start_at;
    stats.add(stat_id::propagations, n);
    stats.add(stat_id::probing_propagations, n);
    if (metrics_mode) {
        if (backbone_computing) {
            stats.add(stat_id::backbone_propagations, n);
            stats.add(stat_id::backbone_ticks, propagation_ticks);
        }
        if (vivifying) {
            stats.add(stat_id::vivify_propagations, n);
            stats.add(stat_id::vivify_ticks, propagation_ticks);
        }
    }
    stats.add(stat_id::probing_ticks, propagation_ticks);
    stats.add(stat_id::ticks, propagation_ticks);
    if (res == nullptr) {
        if (flush && level == 0 && unflushed != 0) zevodo_flush_trail();
    } else if (level == 0) {
        inconsistent = true;
        zevodo_check_and_add_empty();
        zevodo_add_empty_to_proof();
    }
    return res;
}

} // namespace rure
