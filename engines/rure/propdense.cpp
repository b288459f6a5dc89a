// Root-level propagation over full occurrence lists while large clauses are not watched.
#include "engines/rure/assign_inline.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Runs the trail to a fixpoint and returns false on a conflict. Implied literals are assigned at
// level 0, so a conflict refutes the formula and no conflict clause has to be handed back for
// analysis.
bool rure_solver::zevodo_dense_propagate() {
    profile_scope scope(profiles, kis_profile_module::propagate);
    const uint64_t start_at = propagate;
    bool ok = true;
    while (ok && propagate < trail.size()) ok = non_watching_propagate_literal(trail[propagate++]);
    const uint64_t n = propagate - start_at;
    stats.add(stat_id::dense_propagations, n);
    stats.add(stat_id::propagations, n);
    if (!ok) {
        zevodo_check_and_add_empty();
        zevodo_add_empty_to_proof();
        inconsistent = true;
    }
    return ok;
}

// Here each list entry is a single unit, for large clauses as well, in contrast to the head and
// tail pairs of the watch walk. Returns false as soon as a clause has no literal left that could
// be true.
bool rure_solver::non_watching_propagate_literal(uint32_t lit) {
    const uint32_t not_lit = lit_not(lit);
    const watch_block& block = watches[not_lit];
    const uint64_t begin = block.begin_index, end = block.begin_index + block.size;
    uint64_t t = 1 + (block.size + 31) / 32;
    for (uint64_t i = begin; i < end; ++i) {
        const watch_unit w = watch_stack.stack_data[i];
        if (w.binary()) {
            const uint32_t other = w.value();
            const int8_t v = values[other];
            if (v > 0) continue;
            if (v < 0) return false;
            assign_literal(other, 0, not_lit);
            assigned_t& a = assigned[other >> 1];
            a.set_flag(assigned_t::a_binary, true);
            a.set_flag(assigned_t::a_redundant, w.redundant());
            continue;
        }
        ++t;
        clause* c = zevodo_dereference_clause(w.value());
        if (c == nullptr || c->garbage()) continue;
        // The scan stops at the second unassigned literal, since the clause can then imply
        // nothing. A true literal further on goes unseen and the clause is just left as it is.
        uint32_t unit = INVALID_LIT;
        uint32_t open = 0;
        bool satisfied = false;
        const uint32_t n = c->size();
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t l = c->lit(k);
            if (l == not_lit) continue;
            const int8_t v = values[l];
            if (v < 0) continue;
            if (v > 0) {
                satisfied = true;
                break;
            }
            if (++open == 2) break;
            unit = l;
        }
        if (satisfied) {
            // The satisfying value belongs to the root level and will not be undone, so the clause
            // is no longer needed.
            zevodo_mark_clause_as_garbage(c);
            continue;
        }
        if (open == 2) continue;
        // With two open literals ruled out above, none means the clause is falsified, and exactly
        // one means `unit` is implied with this clause as reason.
        if (open == 0) return false;
        assign_literal(unit, 0, reference_of(c));
    }
    ticks += t;
    stats.add(stat_id::dense_ticks, t);
    return true;
}

} // namespace rure
