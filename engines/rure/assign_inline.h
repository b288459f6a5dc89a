#pragma once
// The assignment steps shared by the trail operations and propagation (inlined on the hot path).
#include "engines/rure/rure_solver.h"

namespace rure {

inline void rure_solver::assign_literal(uint32_t lit, uint32_t lvl, uint32_t reason) {
    values[lit] = 1;
    values[lit ^ 1u] = -1;
    --unassigned;
    if (lvl == 0) {
        zevodo_mark_fixed_literal(lit);
        ++unflushed;
        if (reason != REASON_UNIT) {
            zevodo_check_and_add_unit(lit);
            zevodo_add_unit_to_proof(lit);
        }
    }
    const uint32_t pos = static_cast<uint32_t>(trail.size());
    trail.push_back(lit);
    if (!probing) saved_phases[lit >> 1] = (lit & 1u) ? -1 : 1;
    assigned_t& a = assigned[lit >> 1];
    a.clear_low_flags();
    a.set_level(lvl);
    a.set_trail_pos(pos);
    a.set_reason(reason);
}

} // namespace rure
