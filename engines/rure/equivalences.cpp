// Equivalence gates: lit <-> x from the binary clauses (lit or -x) and (-lit or x).
#include "engines/rure/rure_solver.h"

namespace rure {

// Marks each x that shares a binary clause (lit or x), then looks through the binaries of not_lit
// for an x whose negation is marked. The first such pair defines lit as x and ends the search.
bool rure_solver::zevodo_find_equivalence_gate(uint32_t lit) {
    if (!pbool(rure_param::equivalence_gates_use)) return false;
    if (zevodo_mark_binaries(lit) == 0) return false;
    const uint32_t not_lit = lit_not(lit);
    const watch_block& block = watches[not_lit];
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const watch_unit& w = watch_stack.stack_data[i];
        if (!w.binary()) continue;
        const uint32_t x = w.value();
        if (marks[lit_not(x)] == 0) continue;
        // Marks are shared scratch space and must be zero again on either way out. gates[0] takes
        // units from the list of lit and gates[1] from that of not_lit, the sides
        // zevodo_get_antecedents compares.
        zevodo_unmark_binaries(lit);
        gates[1].push_back(watch_unit(x, watch_unit::w_binary));
        gates[0].push_back(watch_unit(lit_not(x), watch_unit::w_binary));
        stats.inc(stat_id::equivals_extracted);
        return true;
    }
    zevodo_unmark_binaries(lit);
    return false;
}

} // namespace rure
