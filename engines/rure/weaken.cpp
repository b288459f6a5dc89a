// Weakening: removed clauses go onto the extension stack in external literals, witness first, with
// the literals false at the root left out.
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::push_witness_literal(uint32_t lit) {
    extension_stack.push_back(extension_t::make(export_literal(lit), true));
}

void rure_solver::push_clause_literal(uint32_t lit) {
    if (values[lit] < 0) return;
    extension_stack.push_back(extension_t::make(export_literal(lit), false));
}

void rure_solver::zevodo_weaken_unit(uint32_t lit) {
    stats.inc(stat_id::weakened);
    push_witness_literal(lit);
}

void rure_solver::zevodo_weaken_binary(uint32_t lit, uint32_t other) {
    stats.inc(stat_id::weakened);
    push_witness_literal(lit);
    push_clause_literal(other);
}

void rure_solver::zevodo_weaken_clause(uint32_t lit, const clause* c) {
    stats.inc(stat_id::weakened);
    push_witness_literal(lit);
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i)
        if (c->lit(i) != lit) push_clause_literal(c->lit(i));
}

} // namespace rure
