// Propagation beyond conflicts: every literal implied from the trail is assigned, falsified
// clauses are passed over; the work is booked as search propagation.
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_propagate_beyond_conflicts() {
    profile_scope scope(profiles, kis_profile_module::propagate);
    ticks = 0;
    propagation_ticks = 0;
    const uint64_t start_at = propagate;
    propagate_literals_beyond_conflicts();
    propagation_ticks = ticks;
    update_search_propagation_statistics(start_at);
}

void rure_solver::propagate_literals_beyond_conflicts() {
    while (propagate < trail.size()) {
        const uint32_t lit = trail[propagate++];
        propagate_literal_full(nullptr, lit, propagation_type::type_beyond_conflicts);
    }
}

} // namespace rure
