// Clause learning with backjumping (or chronological backtracking) and clause promotion.
#include <utility>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_learn_clause() {
    // learned_lits must not be empty here, and its first entry must be the literal that gets
    // assigned after backtracking.
    const uint32_t not_uip = learned_lits[0];
    const uint32_t n = static_cast<uint32_t>(learned_lits.size());
    const uint32_t glue = static_cast<uint32_t>(levels.size());
    // Conflicts met while probing stay out of the search statistics and of the glue averages.
    if (!probing) zevodo_update_learned(glue, n);
    if (n == 1) learn_unit(not_uip);
    else if (n == 2) learn_binary(not_uip);
    else learn_reference(not_uip, glue);
}

void rure_solver::zevodo_update_learned(uint32_t glue, uint32_t n) {
    stats.inc(stat_id::clauses_learned);
    if (stable) zevodo_tick_reluctant();
    stats.add(stat_id::literals_learned, n);
    if (!quiet_mode) zevodo_update_smooth(get_stable_smooth_data(smooth_id::size), double(n));
    zevodo_update_smooth(get_stable_smooth_data(smooth_id::fast_glue), double(glue));
    zevodo_update_smooth(get_stable_smooth_data(smooth_id::slow_glue), double(glue));
}

// Returns the level to backtrack to, given the lowest one the learned clause allows. With level
// 200, jump 20 and a limit of 100, the distance is 199 - 20 = 179, so only one level is undone and
// 199 is returned; with jump 150 the distance is 49 and 150 is returned. The level must be at
// least 1, since level - 1 is unsigned.
uint32_t rure_solver::determine_new_level(uint32_t jump) {
    if (!params || !opt_chrono_use) return jump;
    const uint32_t back = level - 1;
    const uint32_t delta = back - jump;
    if (delta > opt_chrono_levels && delta != 0) {
        stats.inc(stat_id::chronological);
        return back;
    }
    return jump;
}

void rure_solver::learn_unit(uint32_t not_uip) {
    zevodo_backtrack_after_conflict(determine_new_level(0));
    zevodo_learned_unit(not_uip);
    iterating = true;
    stats.inc(stat_id::learned_units);
}

void rure_solver::learn_binary(uint32_t not_uip) {
    const uint32_t other = learned_lits[1];
    // The level of the other literal is read before backtracking, which may unassign it.
    zevodo_backtrack_after_conflict(determine_new_level(assigned[other >> 1].level()));
    zevodo_new_redundant_clause(1);
    zevodo_assign_binary(true, not_uip, other);
}

void rure_solver::learn_reference(uint32_t not_uip, uint32_t glue) {
    const uint32_t n = static_cast<uint32_t>(learned_lits.size());
    uint32_t best = 1;
    uint32_t jump = assigned[learned_lits[1] >> 1].level();
    // Finds the highest level among the literals after the first. Levels 3, 7, 5 at indexes 1 to 3
    // give jump 7 and best 2. The scan stops early once jump is level - 1, the highest level
    // possible below the conflict level.
    for (uint32_t i = 2; i < n && jump + 1 != level; ++i) {
        const uint32_t lv = assigned[learned_lits[i] >> 1].level();
        if (lv > jump) {
            jump = lv;
            best = i;
        }
    }
    // The literal of the jump level must sit at index 1 before the clause is created, so that the
    // first two literals are the last ones to become unassigned, as watching two literals
    // requires.
    std::swap(learned_lits[1], learned_lits[best]);
    const uint32_t ref = zevodo_new_redundant_clause(glue);
    clause* c = ref == INVALID_REF ? nullptr : zevodo_dereference_clause(ref);
    if (c == nullptr) {
        // The arena is exhausted: the instance stops (abort flag and error state are set).
        internal_error = true;
        return;
    }
    c->set_used(glue <= opt_tier2 ? 2 : 1);
    zevodo_backtrack_after_conflict(determine_new_level(jump));
    zevodo_assign_reference(not_uip, ref, c);
}

// Lowers the glue of a redundant clause and counts the tier change. With tier1 = 2 and tier2 = 6,
// glue 9 to 2 sets the keep flag, 9 to 5 sets used to 2, and 9 to 7 or 5 to 4 only store the new
// glue. False means a rejected call that changed nothing; true is also returned when promotion is
// switched off.
bool rure_solver::zevodo_promote_clause(clause* c, uint32_t new_glue) {
    if (!params || !opt_promote_use) return true;
    if (c == nullptr) {
        rlog(l_error, "zevodo_promote_clause", __LINE__, [] { return zt::ssb("%s", "Invalid clause in promote clause").c_str(); });
        return false;
    }
    if (c->keep() || !c->redundant()) {
        rlog(l_warning, "zevodo_promote_clause", __LINE__, [c] {
            return zt::ssb("Invalid clause: keep = %d, redundant = %d", int(c->keep()), int(c->redundant())).c_str();
        });
        return false;
    }
    const uint32_t old_glue = c->glue();
    if (new_glue >= old_glue) {
        rlog(l_warning, "zevodo_promote_clause", __LINE__, [=] {
            return zt::ssb("Invalid glue: new glue(%d) >= old glue(%d)", int(new_glue), int(old_glue)).c_str();
        });
        return false;
    }
    const uint32_t tier1 = opt_tier1;
    // Keeps tier2 from falling below tier1, so the tiers stay ordered for any option values.
    const uint32_t tier2 = opt_tier2 > tier1 ? opt_tier2 : tier1;
    if (new_glue <= tier1) {
        if (old_glue <= tier1) {
            rlog(l_warning, "zevodo_promote_clause", __LINE__, [=] {
                return zt::ssb("Invalid glue: old glue(%d) <= tier1(%d)", int(old_glue), int(tier1)).c_str();
            });
            return false;
        }
        stats.inc(stat_id::clauses_promoted1);
        c->set_flag(clause::f_keep, true);
    } else if (old_glue > tier2) {
        if (new_glue <= tier2) {
            stats.inc(stat_id::clauses_promoted2);
            c->set_used(2);
        } else {
            stats.inc(stat_id::clauses_kept3);
        }
    } else {
        stats.inc(stat_id::clauses_kept2);
    }
    stats.inc(stat_id::clauses_improved);
    c->set_glue(new_glue);
    return true;
}

} // namespace rure
