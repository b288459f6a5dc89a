// Warm-up: decisions and propagation that carries on past conflicts assign every variable, which
// writes a complete assignment into the saved phases; everything is then undone, phases kept.
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_warmup() {
    profile_scope scope(profiles, kis_profile_module::warmup);
    stats.inc(stat_id::warmups);
    while (unassigned != 0) {
        if (check_terminate(19)) break;
        zevodo_decide();
        // A decision that found no variable has set the internal error: stop instead of looping.
        if (internal_error) break;
        zevodo_propagate_beyond_conflicts();
    }
    zevodo_backtrack_without_updating_phases(0);
}

} // namespace rure
