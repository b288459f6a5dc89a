// Minimisation of the deduced clause: a literal is dropped when every literal of its reason is in
// the clause, fixed at the root or itself implied, recursively (depth-limited; binary reason chains
// are followed iteratively). Verdicts are cached as removable / poisoned marks for one analysis.
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_reset_poisoned() {
    for (const uint32_t v : poisoned_vars) assigned[v].set_flag(assigned_t::a_poisoned, false);
    poisoned_vars.clear();
}

// Gives the verdict that needs no look at the reason: 1 for implied, -1 for not removable, 0 when
// the reason has to be followed.
int rure_solver::minimized_index(bool minimizing, uint32_t lit, uint32_t depth) const {
    const assigned_t& a = assigned[lit >> 1];
    const uint32_t lv = a.level();
    if (lv == 0) return 1;
    // Literals of the clause carry the removable mark themselves, so at depth 0 it would make each
    // of them look redundant; it counts only for literals reached through a reason.
    if (a.flag(assigned_t::a_removable) && depth > 0) return 1;
    // A decision has no reason to resolve with, and a poisoned variable has already failed in this
    // analysis.
    if ((!a.binary() && a.reason() == INVALID_REF) || a.flag(assigned_t::a_poisoned)) return -1;
    if (depth > 0 && !minimizing) return 0;
    if (frames[lv].used < 2) return -1;
    return 0;
}

// Testing the flag first puts a variable on each list at most once; the poisoned list is what the
// reset walks later.
void rure_solver::mark_minimized(uint32_t idx, bool implied) {
    assigned_t& a = assigned[idx];
    if (implied) {
        if (a.flag(assigned_t::a_removable)) return;
        a.set_flag(assigned_t::a_removable, true);
        removable_vars.push_back(idx);
    } else if (!a.flag(assigned_t::a_poisoned)) {
        a.set_flag(assigned_t::a_poisoned, true);
        poisoned_vars.push_back(idx);
    }
}

bool rure_solver::minimize_literal(bool minimizing, uint32_t lit, uint32_t depth) {
    // Stopping at the depth limit sets no mark on this literal, but the failure travels up and
    // poisons the variables through which it was reached.
    if (!params || depth >= opt_minimize_depth) return false;
    const int index = minimized_index(minimizing, lit, depth);
    if (index != 0) return index > 0;
    const assigned_t& a = assigned[lit >> 1];
    const bool res = a.binary() ? minimize_binary(minimizing, a.reason(), depth)
                                : minimize_reference(minimizing, a.reason(), lit, depth);
    if (depth > 0) mark_minimized(lit >> 1, res);
    return res;
}

bool rure_solver::minimize_reference(bool minimizing, uint32_t ref, uint32_t lit, uint32_t depth) {
    if (ref == REASON_UNIT) return true;
    const clause* c = zevodo_dereference_clause(ref);
    if (c == nullptr) return false;
    if (opt_minimize_ticks > 0) stats.inc(stat_id::search_ticks);
    // The depth saturates instead of wrapping to 0, which would make a reached literal count as
    // one of the clause.
    const uint32_t next = depth == 0xFFFFFFFFu ? depth : depth + 1;
    const uint32_t n = c->size();
    const uint32_t implied = lit ^ 1u;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t other = c->lit(i);
        // The reason holds the negation of lit as the literal it implies; only the others have to
        // be justified.
        if (other == implied || other == lit) continue;
        if (!minimize_literal(minimizing, other, next)) return false;
    }
    return true;
}

bool rure_solver::minimize_binary(bool minimizing, uint32_t lit, uint32_t depth) {
    // Nested calls share this stack, so each one works above its own mark and cuts the stack back
    // to it at the end.
    const size_t mark = minimize_stack.size();
    bool res;
    for (;;) {
        // Depth 1 is passed so that removable marks are honoured along the chain, whatever the
        // caller's depth.
        const int index = minimized_index(minimizing, lit, 1);
        if (index != 0) {
            res = index > 0;
            break;
        }
        minimize_stack.push_back(lit >> 1);
        const assigned_t& a = assigned[lit >> 1];
        if (a.binary()) {
            lit = a.reason();
            continue;
        }
        res = minimize_reference(minimizing, a.reason(), lit, depth == 0xFFFFFFFFu ? depth : depth + 1);
        break;
    }
    // Each variable on the chain is implied by the next one, so the verdict at its end holds for
    // them all.
    for (size_t i = mark; i < minimize_stack.size(); ++i) mark_minimized(minimize_stack[i], res);
    minimize_stack.resize(mark);
    return res;
}

bool rure_solver::zevodo_minimize_literal(uint32_t lit, bool lit_in_clause) {
    return minimize_literal(false, lit, lit_in_clause ? 0 : 1);
}

void rure_solver::zevodo_minimize_clause() {
    profile_scope scope(profiles, kis_profile_module::minimize);
    if (learned_lits.empty()) return;
    if (learned_lits[0] >= 2 * vars) {
        is_valid_index(learned_lits[0]);
        rlog(l_error, "zevodo_minimize_clause", __LINE__,
             [this] { return zt::ssb("Error in minimizing clause. Lit=<%d>", int(learned_lits[0])).c_str(); });
        internal_error = true;
        return;
    }
    // These marks make the walk stop with success when a reason leads back to a literal of the
    // clause. They are set even if the shrink level skips the removal below.
    for (const uint32_t l : learned_lits) mark_minimized(l >> 1, true);
    if (shrink_level > 2) return;
    uint64_t removed = 0;
    // Index 0 is never tried, as the clause must keep its asserting literal. Removed literals are
    // only overwritten here and keep their mark, so others may still rest on them; the later pass
    // closes the gaps in order.
    for (size_t i = learned_lits.size(); i-- > 1;) {
        if (minimize_literal(true, learned_lits[i], 0)) {
            learned_lits[i] = INVALID_LIT;
            ++removed;
        }
    }
    size_t j = 0;
    for (size_t i = 0; i < learned_lits.size(); ++i)
        if (learned_lits[i] != INVALID_LIT) learned_lits[j++] = learned_lits[i];
    learned_lits.resize(j);
    stats.add(stat_id::literals_minimized, removed);
    zevodo_reset_poisoned();
}

} // namespace rure
