// On-the-fly strengthening and subsumption during first-UIP deduction: a reason clause that the
// resolvent makes shorter loses the resolved literal (a reason of three non-root literals becomes a
// binary clause) and is the next conflict; at the first resolution it may also subsume the conflict.
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

clause* rure_solver::zevodo_on_the_fly_strengthen(clause* c, uint32_t lit) {
    // Shortening an irredundant clause changes the formula, so the variable of lit becomes an
    // elimination candidate again. The flag test keeps a variable that is already marked from
    // being counted twice.
    if (!c->redundant()) {
        flags& f = var_flags[lit >> 1];
        if (!f.has(flags::eliminate_candidate) && !f.has(flags::fixed)) {
            f.set(flags::eliminate_candidate);
            stats.inc(stat_id::variables_removed);
        }
    }
    return antecedent_size == 3 ? binary_on_the_fly_strengthen(c, lit) : large_on_the_fly_strengthen(c, lit);
}

clause* rure_solver::binary_on_the_fly_strengthen(clause* c, uint32_t lit) {
    uint32_t kept[2] = {INVALID_LIT, INVALID_LIT};
    uint32_t k = 0;
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n && k < 2; ++i) {
        const uint32_t l = c->lit(i);
        // Literals false at level 0 stay false, so they drop out along with lit. From 8, 5, 12, 3
        // with lit 5 and 3 at level 0, kept becomes 8, 12.
        if (l == lit || var_level(l) == 0) continue;
        kept[k++] = l;
    }
    // No clause or watch has been changed yet at this point, so the failure leaves them as they
    // were.
    if (k != 2) {
        rlog(l_error, "binary_on_the_fly_strengthen", __LINE__,
             [k] { return zt::ssb("Strengthened clause keeps <%u> literals instead of 2.", k).c_str(); });
        internal_error = true;
        return nullptr;
    }
    const bool redundant = c->redundant();
    zevodo_new_binary_clause(redundant, kept[0], kept[1]);
    const uint32_t ref = reference_of(c);
    zevodo_remove_blocking_watch(watches[c->lit(0)], ref);
    zevodo_remove_blocking_watch(watches[c->lit(1)], ref);
    zevodo_mark_clause_as_garbage(c);
    // The conflict object is reused to hold the binary clause, overwriting its former contents.
    conflict->set_size(2);
    conflict->set_lit(0, kept[0]);
    conflict->set_lit(1, kept[1]);
    conflict->set_flag(clause::f_redundant, redundant);
    stats.inc(stat_id::conflicts);
    return conflict;
}

clause* rure_solver::large_on_the_fly_strengthen(clause* c, uint32_t lit) {
    stats.inc(stat_id::on_fly_strengthened);
    // Puts lit in slot 1, where the compaction below overwrites it. Both slots are watched, so the
    // swap needs no change to the watch lists.
    if (c->lit(0) == lit) c->swap_lits(0, 1);
    const uint32_t ref = reference_of(c);
    zevodo_remove_blocking_watch(watches[lit], ref);
    // Has to run while c still holds its old literals, since the loop below overwrites them in
    // place.
    zevodo_shrink_clause_in_proof(*c, lit, c->lit(0));
    zevodo_check_shrink_clause(c, lit, c->lit(0));
    const uint32_t old_size = c->size();
    // Slot 0 stays and writing starts over lit. From 9, 4, 6, 11, 2 with lit 4 and 11 at level 0
    // comes 9, 6, 2, so new_size is 3.
    uint32_t j = 1;
    for (uint32_t i = 2; i < old_size; ++i) {
        const uint32_t l = c->lit(i);
        if (var_level(l) == 0) continue;
        c->set_lit(j++, l);
        if (!c->redundant()) {
            flags& f = var_flags[l >> 1];
            if (!f.has(flags::subsume_candidate)) {
                f.set(flags::subsume_candidate);
                stats.inc(stat_id::variables_added);
            }
        }
    }
    const uint32_t new_size = j;
    c->set_size(new_size);
    c->set_searched(2);
    // Keeps the glue below the size: a glue of 6 in a clause cut to 4 literals is promoted to 3.
    if (c->redundant() && !c->keep() && c->glue() >= new_size) zevodo_promote_clause(c, new_size - 1);
    // Only the first shrink writes the marker, so it stays in the last slot of the original
    // length. A cut from 6 to 4 puts it in slot 5, and a later cut to 3 leaves it there.
    if (!c->shrunken()) {
        c->set_flag(clause::f_shrunken, true);
        c->set_lit(old_size - 1, INVALID_LIT);
    }
    // The second watch goes to the highest level in the tail, because backtracking unassigns that
    // literal first.
    uint32_t best = 1;
    for (uint32_t i = 2; i < new_size; ++i)
        if (var_level(c->lit(i)) > var_level(c->lit(best))) best = i;
    if (best != 1) c->swap_lits(1, best);
    zevodo_watch_blocking(c->lit(1), c->lit(0), ref);
    // The watch in the list of the first literal gets the new second literal as blocking literal.
    watch_block& b = watches[c->lit(0)];
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
        // A binary watch takes one unit. Others take two, blocking literal then reference, hence
        // the extra step of i.
        if (data[i].binary()) continue;
        if (data[i + 1].value() == ref) {
            data[i] = watch_unit(c->lit(1), 0);
            break;
        }
        ++i;
    }
    stats.inc(stat_id::conflicts);
    return c;
}

void rure_solver::zevodo_on_the_fly_subsume(clause* c, clause* d) {
    if (d == conflict) return;  // a binary conflict has no arena record to delete
    zevodo_mark_clause_as_garbage(d);
    stats.inc(stat_id::on_fly_subsumed);
    if (d->redundant()) {
        if (c != conflict && c->redundant() && !c->keep()) {
            // The surviving clause inherits the better glue: with 3 for d and 5 for c, c is
            // promoted to 3.
            if (d->glue() < c->glue()) zevodo_promote_clause(c, d->glue());
            if (c->glue() <= opt_tier2 && c->used() < 2) c->set_used(2);
        }
        return;
    }
    if (c == conflict) {
        if (!c->redundant()) return;
        // The binary clause just added takes the subsumed clause's place in the formula.
        for (int k = 0; k < 2; ++k) {
            const uint32_t a = c->lit(k), o = c->lit(1 - k);
            watch_block& b = watches[a];
            for (uint64_t i = b.begin_index + b.size; i-- > b.begin_index;) {
                watch_unit& u = watch_stack.stack_data[i];
                if (u.binary() && u.value() == o) {
                    u.flags = static_cast<uint16_t>(u.flags & ~watch_unit::w_redundant);
                    break;
                }
            }
        }
        c->set_flag(clause::f_redundant, false);
        stats.inc(stat_id::clauses_irredundant);
        stats.dec(stat_id::clauses_redundant);
        return;
    }
    if (!c->redundant()) return;
    c->set_flag(clause::f_redundant, false);
    const uint32_t ref = reference_of(c);
    // Raised when c lies beyond it, so that last_irredundant is not left before an irredundant
    // clause.
    if (last_irredundant == INVALID_REF || last_irredundant < ref) last_irredundant = ref;
    stats.inc(stat_id::clauses_irredundant);
    stats.dec(stat_id::clauses_redundant);
}

} // namespace rure
