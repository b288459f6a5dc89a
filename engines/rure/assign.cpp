// Assignment, trail and backtracking (with chronological backtracking), target and best phase
// snapshots, trail flushing and reason-clause marks.
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"
#include "engines/rure/assign_inline.h"

namespace rure {

// Literals run from 0 to 2 * vars - 1, so 3 variables allow 0 to 5. The 64-bit product avoids a
// wrap for large vars. A failure is only logged; internal_error stays unchanged.
bool rure_solver::is_valid_index(uint32_t lit) const {
    if (lit < 2ull * vars) return true;
    rlog(l_error, "is_valid_index", __LINE__, [&] {
        return zt::ssb("Invalid literal <%d>. Literal count = <%d>", int(lit), int(2 * vars)).c_str();
    });
    return false;
}

// Uses the current level, so the caller must have opened the new level before. INVALID_REF as
// reason means that no clause forced the literal.
void rure_solver::zevodo_assign_decision(uint32_t lit) {
    assign_literal(lit, level, INVALID_REF);
}

// Assigns at level 0 whatever the current level is, so a root literal can sit on the trail behind
// literals of higher levels. Backtracking copes with this by keeping it.
void rure_solver::zevodo_assign_unit(uint32_t lit, const char*) {
    assign_literal(lit, 0, REASON_UNIT);
}

void rure_solver::zevodo_learned_unit(uint32_t lit) {
    zevodo_assign_unit(lit, "learned reason");
    zevodo_check_and_add_unit(lit);
    zevodo_add_unit_to_proof(lit);
}

void rure_solver::zevodo_original_unit(uint32_t lit) {
    zevodo_assign_unit(lit, "original reason");
}

// The level comes from the other literal, not from the current level. The reason field holds that
// literal instead of an arena reference, so a_binary must be tested before the reason is
// dereferenced.
void rure_solver::zevodo_assign_binary(bool redundant, uint32_t lit, uint32_t other) {
    assign_literal(lit, assigned[other >> 1].level(), other);
    assigned_t& a = assigned[lit >> 1];
    a.set_flag(assigned_t::a_binary, true);
    a.set_flag(assigned_t::a_redundant, redundant);
}

// Finds the lowest level at which the clause already forces lit, which is the highest level among
// its other literals: levels 2, 5 and 3 give 5 even if the solver is at level 9. All the others
// must be false. A violation sets internal_error and returns the maximum found so far.
uint32_t rure_solver::zevodo_assignment_level(uint32_t lit, const clause* c) {
    uint32_t lvl = 0;
    const uint32_t n = c->size();
    const uint32_t lit_count = 2 * vars;
    const int8_t* const vals = values.data();
    const assigned_t* const records = assigned.data();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t other = c->lit(i);
        if (other == lit) continue;
        if (other >= lit_count) [[unlikely]] {
            rlog(l_error, "zevodo_assignment_level", __LINE__, [other, lit_count] {
                return zt::ssb("Error: other (%d) > lit count (%d)", int(other), int(lit_count)).c_str();
            });
            internal_error = true;
            break;
        }
        if (vals[other] != -1) [[unlikely]] {
            const int v = vals[other];
            rlog(l_error, "zevodo_assignment_level", __LINE__, [other, v] {
                return zt::ssb("Error: values[other] >= 0. (other = %d, value = %d)", int(other), v).c_str();
            });
            internal_error = true;
            break;
        }
        const uint32_t l = records[other >> 1].level();
        if (l > lvl) lvl = l;
    }
    return lvl;
}

void rure_solver::zevodo_assign_reference(uint32_t lit, uint32_t ref, const clause* c) {
    assign_literal(lit, zevodo_assignment_level(lit, c), ref);
}

// Clears both polarities, as they are stored separately. The counter may not exceed vars, which
// would mean that a variable was unassigned twice.
bool rure_solver::backtrack_unassign(uint32_t lit) {
    if (lit >= 2 * vars) {
        is_valid_index(lit);
        return false;
    }
    values[lit] = 0;
    values[lit ^ 1u] = 0;
    if (unassigned < vars) {
        ++unassigned;
        return true;
    }
    rlog(l_error, "backtrack_unassign", __LINE__, [&] {
        return zt::ssb("Unassigned literal count (%d) >= Var count (%d). Literal <%d>", int(unassigned), int(vars),
                       int(lit)).c_str();
    });
    internal_error = true;
    return false;
}

// Moves the search position only towards larger stamps, so that a decision search starting there
// does not miss a freshly unassigned variable with a later stamp.
void rure_solver::add_unassigned_variable_back_to_queue(uint32_t lit) {
    const uint32_t idx = lit >> 1;
    if (links[idx].stamp > queue.search_stamp) {
        queue.search_idx = idx;
        queue.search_stamp = links[idx].stamp;
    }
}

void rure_solver::add_unassigned_variable_back_to_heap(uint32_t lit) {
    if (scores) scores->push_heap(lit >> 1);
}

// Compares the number of assigned variables with the records so far. Ties keep the older snapshot.
void rure_solver::zevodo_update_target_and_best_phases() {
    if (probing || !stable) return;
    const uint32_t n = vars - unassigned;
    if (n > max_target_assigned) {
        max_target_assigned = n;
        zevodo_save_target_phases();
        stats.inc(stat_id::target_saved);
    }
    if (n > max_best_assigned) {
        max_best_assigned = n;
        zevodo_save_best_phases();
        stats.inc(stat_id::best_saved);
    }
}

// Needs new_level to be at most level. Literals assigned out of order may belong to a kept level,
// so the trail is compacted instead of cut: if the entries from position 4 have levels 3, 1, 3, 2
// and new_level is 2, positions 4 and 5 end up with the literals of levels 1 and 2.
void rure_solver::zevodo_backtrack_without_updating_phases(uint32_t new_level) {
    if (new_level == level) return;
    // Must be read before the resize below drops this frame.
    const uint32_t start_at = frames.at(new_level + 1).trail_start;
    frames.resize(new_level + 1);
    uint64_t w = start_at;
    const uint64_t end = trail.size();
    for (uint64_t r = start_at; r < end; ++r) {
        const uint32_t lit = trail[r];
        assigned_t& a = assigned[lit >> 1];
        if (a.level() > new_level) {
            backtrack_unassign(lit);
            if (stable) add_unassigned_variable_back_to_heap(lit);
            else add_unassigned_variable_back_to_queue(lit);
        } else {
            a.set_trail_pos(static_cast<uint32_t>(w));
            trail[w++] = lit;
        }
    }
    trail.resize(w);
    level = new_level;
    // Kept literals have moved to new positions, so propagation resumes at the start of the
    // compacted part and visits them again.
    propagate = start_at;
}

void rure_solver::zevodo_backtrack_in_consistent_state(uint32_t new_level) {
    zevodo_update_target_and_best_phases();
    zevodo_backtrack_without_updating_phases(new_level);
}

// The conflicting level is removed first, so that the phase snapshots are not taken from an
// assignment with a conflict. Above level 0, new_level must therefore be below the current level.
void rure_solver::zevodo_backtrack_after_conflict(uint32_t new_level) {
    if (level > 0) zevodo_backtrack_without_updating_phases(level - 1);
    zevodo_update_target_and_best_phases();
    zevodo_backtrack_without_updating_phases(new_level);
}

clause* rure_solver::zevodo_backtrack_propagate_and_flush_trail() {
    if (level == 0) return nullptr;
    zevodo_backtrack_in_consistent_state(0);
    // Inside a probing pass the root propagation is booked as probing propagation.
    if (probing) return zevodo_probing_propagate(nullptr, true);
    return zevodo_search_propagate();
}

// Only the list is emptied: values and assigned keep their entries, so the literals remain
// assigned. propagate has to restart at 0 to match the empty trail.
void rure_solver::zevodo_flush_trail() {
    trail.clear();
    propagate = 0;
    unflushed = 0;
}

void rure_solver::zevodo_mark_reason_clauses(uint32_t start_ref) {
    for (const uint32_t lit : trail) {
        const assigned_t& a = assigned[lit >> 1];
        // Binary reasons are literals and the two special values are no references, so they are
        // sorted out before the dereference. Clauses below start_ref are left unmarked.
        if (a.binary() || a.reason() == INVALID_REF || a.reason() == REASON_UNIT || a.reason() < start_ref) continue;
        clause* c = zevodo_dereference_clause(a.reason());
        if (c == nullptr) return;
        c->set_flag(clause::f_reason, true);
    }
}

// Finds the clauses through the trail again, so it clears every mark only if trail, reasons and
// start_ref are the same as when marking.
void rure_solver::zevodo_unmark_reason_clauses(uint32_t start_ref) {
    for (const uint32_t lit : trail) {
        const assigned_t& a = assigned[lit >> 1];
        if (a.binary() || a.reason() == INVALID_REF || a.reason() == REASON_UNIT || a.reason() < start_ref) continue;
        clause* c = zevodo_dereference_clause(a.reason());
        if (c == nullptr) return;
        c->set_flag(clause::f_reason, false);
    }
}

bool rure_solver::zevodo_flush_and_mark_reason_clauses(uint32_t start_ref) {
    if (unflushed > 0) zevodo_backtrack_propagate_and_flush_trail();
    else zevodo_mark_reason_clauses(start_ref);
    return true;
}

} // namespace rure

