// Bounded variable elimination: schedule and bound, rounds of forward subsumption and elimination
// in dense mode, the step of one variable (resolvents connected, old clauses weakened onto the
// extension stack), binary removal and root-unit flushing over the occurrence lists.
#include <cmath>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// Removes variables by replacing their clauses with resolvents, in rounds that stop at a
// resolution limit, a round limit or when nothing more is gained. Counters and marks decide
// whether a pass is due; the pass enters dense mode, eliminates candidates one by one and returns
// to sparse mode. For one variable, the resolvents are generated, added, and only then are the old
// clauses saved for model extension and deleted. Units found on the way are flushed through the
// occurrence lists before the next variable, and the inconsistent flag ends the rounds. The
// conflict interval grows by n times the squared logarithm, so n = 91 scales to 364.
double eliminate_scale(uint64_t n) {
    const double l = std::log10(static_cast<double>(n) + 9.0);
    return static_cast<double>(n) * l * l;
}

} // namespace

// A pass is due once the reduction and conflict limits are reached and the added or removed
// variable count exceeds its mark. Both marks are set to the current counts after completion at
// the maximum bound, so further passes then wait for a change.
bool rure_solver::zevodo_eliminating() {
    if (!eliminate_enabled) return false;
    if (stats.get(stat_id::clauses_irredundant) == 0) return false;
    if (stats.get(stat_id::reductions) < eliminate_reductions_limit) return false;
    if (stats.get(stat_id::conflicts) < eliminate_limit) return false;
    if (stats.get(stat_id::variables_added) > eliminate_added_mark) return true;
    return stats.get(stat_id::variables_removed) > eliminate_removed_mark;
}

int rure_solver::zevodo_eliminate() {
    stats.inc(stat_id::eliminations);
    do_eliminate();
    update_conflict_limit(rure_param::eliminate_interval, stat_id::eliminations, eliminate_scale, true, eliminate_limit);
    // Demands at least one more clause reduction before the next pass, whatever the conflict limit
    // says.
    eliminate_reductions_limit = stats.get(stat_id::reductions) + 1;
    last_eliminate_ticks = stats.get(stat_id::search_ticks);
    // 20 is the customary SAT solver code for unsatisfiable; 0 means undecided.
    return inconsistent ? 20 : 0;
}

void rure_solver::do_eliminate() {
    if (zevodo_backtrack_propagate_and_flush_trail() != nullptr) {
        // A root conflict here is the empty clause.
        if (!inconsistent) {
            inconsistent = true;
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
        }
    }
    if (inconsistent) return;
    stop_search_and_start_simplifier(kis_profile_module::eliminate);
    if (!quiet_mode)
        rure_phase("eliminate", stat_id::eliminations,
                   zt::ssb("elimination limit of <%zu> conflicts hit", eliminate_limit).c_str());
    init_map_and_subsolver();
    std::vector<litwatch> redundant_binaries;
    // Only redundant binaries move aside. Irredundant ones stay in the lists, because resolution
    // needs every irredundant clause of the pivot.
    zevodo_enter_dense_mode(nullptr, &redundant_binaries);
    eliminate_variables();
    zevodo_resume_sparse_mode(true, nullptr, &redundant_binaries);
    // Assigning a fresh vector gives up the storage, which clear() would keep.
    redundant_binaries = std::vector<litwatch>();
    reset_map_and_subsolver();
    stats.check_statistics();
    stop_simplifier_and_resume_search(kis_profile_module::eliminate);
}

// Scales the effort with the problem size. For 90 active variables and 50 clauses this is 100 + 91
// * log10(100) = 282.
uint64_t rure_solver::eliminate_adjustment() const {
    const double a = static_cast<double>(active);
    const double clauses =
        static_cast<double>(stats.get(stat_id::clauses_irredundant) + stats.get(stat_id::clauses_redundant));
    return static_cast<uint64_t>(2.0 * clauses + (a + 1.0) * std::log10(a + 10.0));
}

void rure_solver::eliminate_variables() {
    const uint32_t active_before = active;
    const uint64_t limit =
        set_effort_limit(rure_param::eliminate_effort, stat_id::eliminate_resolutions, eliminate_adjustment());
    const bool forward = pbool(rure_param::forward_bve_use);
    const int32_t max_rounds = params ? pint(rure_param::eliminate_rounds) : 0;
    int32_t round = 0;
    uint32_t total = 0;
    bool complete = true;
    for (;;) {
        ++round;
        uint32_t eliminated_now = 0;
        if (forward) {
            // Subsumption may move the propagation position. Restoring it lets the flush below
            // apply any new units to the freshly connected lists.
            const uint64_t saved = propagate;
            complete = zevodo_forward_subsume_during_elimination();
            if (inconsistent) break;
            zevodo_flush_large_connected();
            zevodo_connect_irredundant_large_clauses();
            propagate = saved;
            zevodo_flush_units_while_connected();
            if (inconsistent) break;
        } else {
            zevodo_connect_irredundant_large_clauses();
            complete = true;
        }
        for (uint32_t idx = 0; idx < vars; ++idx) {
            if (check_terminate(3)) {
                complete = false;
                break;
            }
            if (!can_eliminate_variable(idx)) continue;
            // Tested before each candidate, so the work on a single variable can still overshoot
            // the limit.
            if (stats.get(stat_id::eliminate_resolutions) > limit) {
                complete = false;
                break;
            }
            if (eliminate_variable(idx)) ++eliminated_now;
            if (inconsistent) break;
            // Units from the resolvents have to reach the lists now; the next variable would
            // otherwise be resolved on clauses that are already satisfied.
            zevodo_flush_units_while_connected();
            if (inconsistent) break;
        }
        if (eliminated_now > 0) {
            total += eliminated_now;
            // Removing a variable changes the clauses of its neighbours, so a round with any
            // success calls for another one.
            complete = false;
        }
        // Lists are disconnected before the arena is collected, since their entries refer to
        // clauses that collection may move or free.
        if (!inconsistent) {
            zevodo_flush_large_connected();
            zevodo_dense_collect();
        }
        if (!quiet_mode)
            rure_phase("eliminate", stat_id::eliminations,
                       zt::ssb("eliminated %u variables in round %u", eliminated_now, uint32_t(round)).c_str());
        zevodo_report(eliminated_now == 0, 'e', "eliminate");
        if (inconsistent || complete) break;
        if (params && round == max_rounds) break;
        if (stats.get(stat_id::eliminate_resolutions) > limit) break;
        if (check_terminate(4)) break;
    }
    if (!quiet_mode) {
        const double pct = active_before == 0 ? 0.0 : 100.0 * total / active_before;
        rure_phase("eliminate", stat_id::eliminations,
                   zt::ssb("eliminated %u variables %.0f%% out of %u in %d rounds", total, pct, active_before,
                           int(round)).c_str());
    }
    // The flag is still true here only if the last round eliminated nothing and was not cut short,
    // which is what permits a higher bound.
    if (!inconsistent) set_next_elimination_bound(complete);
}

bool rure_solver::eliminate_variable(uint32_t idx) {
    // Cleared before the attempt, so a variable that fails is not tried again until something
    // marks it as a candidate.
    var_flags[idx].clear(flags::eliminate_candidate);
    uint32_t pivot = INVALID_LIT;
    if (!zevodo_generate_resolvents(idx, pivot)) return false;
    // Resolvents are added while their parent clauses still exist, since the proof derives them
    // from those parents. After a contradiction the parents need no saving.
    connect_resolvents();
    if (!inconsistent) weaken_clauses(pivot);
    stats.inc(stat_id::eliminated);
    zevodo_mark_eliminated_variable(idx);
    inc_gate_eliminated();
    switch (gate_kind) {
    case 1: stats.inc(stat_id::equivals_eliminated); break;
    case 2: stats.inc(stat_id::ands_eliminated); break;
    case 3: stats.inc(stat_id::if_else_eliminated); break;
    case 4: stats.inc(stat_id::definits_eliminated); break;
    default: break;
    }
    return true;
}

// Reads a flat list in which INVALID_LIT ends each clause. With all literals unassigned, a b
// INVALID c INVALID gives the binary (a b) and the unit c. True literals drop the clause and false
// ones are left out.
void rure_solver::connect_resolvents() {
    learned_lits.clear();
    bool satisfied = false;
    for (size_t i = 0; i < resolvents.size(); ++i) {
        const uint32_t l = resolvents[i];
        if (l != INVALID_LIT) {
            if (satisfied) continue;
            const int8_t v = values[l];
            if (v > 0) satisfied = true;
            else if (v == 0) learned_lits.push_back(l);
            continue;
        }
        if (!satisfied) {
            // All literals of this resolvent are false, so it is the empty clause and the
            // remaining ones no longer matter.
            if (learned_lits.empty()) {
                zevodo_check_and_add_empty();
                zevodo_add_empty_to_proof();
                inconsistent = true;
                break;
            }
            if (learned_lits.size() == 1) zevodo_learned_unit(learned_lits[0]);
            else zevodo_new_irredundant_clause();
        }
        satisfied = false;
        learned_lits.clear();
    }
    learned_lits.clear();
    resolvents.clear();
}

// Normally saves the clauses of pivot and then the unit of its negation. Model extension reads the
// stack backwards: it first makes the negation true and flips to pivot if a saved clause would
// stay unsatisfied. In incremental mode the clauses of both sides are saved and no unit is pushed.
void rure_solver::weaken_clauses(uint32_t pivot) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint32_t not_pivot = lit_not(pivot);
    const bool keep_all = pbool(rure_param::incremental_solv_use);
    for (int side = 0; side < 2; ++side) {
        const uint32_t lit = side == 0 ? pivot : not_pivot;
        const bool weaken = side == 0 || keep_all;
        watch_block& block = watches[lit];
        const bool had_clauses = block.size != 0;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
            const watch_unit w = data[i];
            if (w.binary()) {
                const uint32_t other = w.value();
                if (weaken && values[other] <= 0) zevodo_weaken_binary(lit, other);
                // Takes the entry out of the other literal's list only. The list being walked
                // stays intact and is emptied as a whole after the loop.
                zevodo_eliminate_binary(lit, other);
                continue;
            }
            clause* c = zevodo_dereference_clause(w.value());
            if (c == nullptr || c->garbage()) continue;
            if (weaken) {
                bool satisfied = false;
                for (uint32_t k = 0; k < c->size() && !satisfied; ++k) satisfied = values[c->lit(k)] > 0;
                if (!satisfied) zevodo_weaken_clause(lit, c);
            }
            // Entries of this clause in other occurrence lists remain, so every reader of those
            // lists has to skip garbage clauses.
            zevodo_mark_clause_as_garbage(c);
        }
        if (side == 1 && !keep_all && had_clauses) zevodo_weaken_unit(not_pivot);
        zevodo_resize_vector(watches[lit], 0);
    }
    zevodo_flush_units_while_connected();
}

void rure_solver::set_next_elimination_bound(bool complete) {
    const uint32_t max = static_cast<uint32_t>(pint(rure_param::eliminate_bound));
    const uint32_t current = eliminate_bound;
    auto phase = [&](const std::string& text) {
        if (!quiet_mode) rure_phase("eliminate", stat_id::eliminations, text.c_str());
    };
    if (!complete) {
        phase(zt::ssb("incomplete elimination bound %u", current).c_str());
        return;
    }
    if (current == max) {
        phase(zt::ssb("completed maximum elimination bound %u", max).c_str());
        eliminate_added_mark = stats.get(stat_id::variables_added);
        eliminate_removed_mark = stats.get(stat_id::variables_removed);
        if (!quiet_mode) {
            const bool first = max_bound_completed == 0;
            ++max_bound_completed;
            zevodo_report(!first, first ? '!' : ':', "elimination_next");
        }
        return;
    }
    // Doubles the bound up to the maximum: with a maximum of 10 it goes 0, 1, 2, 4, 8, 10. Each
    // step retries all variables, since a larger bound can admit ones rejected before.
    const uint32_t next = current == 0 ? 1 : std::min(2 * current, max);
    phase(zt::ssb("completed elimination bound %u next %u", current, next).c_str());
    eliminate_bound = next;
    try_to_eliminate_all_variables_again();
    zevodo_report(false, '^', "eliminate_again");
}

void rure_solver::try_to_eliminate_all_variables_again() {
    for (uint32_t idx = 0; idx < vars; ++idx) var_flags[idx].set(flags::eliminate_candidate);
    // With the mark at zero, any variable removed so far is enough for the next check to find
    // elimination worthwhile.
    eliminate_removed_mark = 0;
}

void rure_solver::init_map_and_subsolver() {
    subsolver.reset();
    if (pbool(rure_param::definitions_use)) subsolver = subsolver_create(this);
}

void rure_solver::zevodo_eliminate_binary(uint32_t lit, uint32_t other) {
    if (watching) {
        rlog(l_warning, "zevodo_disconnect_binary", __LINE__, [&] {
            return zt::ssb("watching is enabled in disconnect_binary(): lit <%u>, other <%u>", lit, other).c_str();
        });
    } else {
        // Works for dense lists only. The searched entry carries just the binary flag, so it
        // describes an irredundant binary, matching the false passed below.
        zevodo_remove_from_vector(watches[other], watch_unit(lit, watch_unit::w_binary));
    }
    zevodo_delete_binary(false, lit, other);
}

void rure_solver::zevodo_flush_units_while_connected() {
    if (propagate == trail.size()) return;
    // Kept before dense propagation, which advances the position, so that exactly the newly
    // handled literals are visited below.
    const uint64_t start_at = propagate;
    if (!zevodo_dense_propagate()) return;
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint64_t t = start_at; t < trail.size(); ++t) {
        // The list of a true literal holds satisfied clauses. Its large ones become garbage and
        // lose their entries here, while binaries are kept.
        watch_block& block = watches[trail[t]];
        uint64_t j = block.begin_index;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
            const watch_unit w = data[i];
            if (w.binary()) {
                data[j++] = w;
                continue;
            }
            clause* c = zevodo_dereference_clause(w.value());
            if (c != nullptr && !c->garbage()) zevodo_mark_clause_as_garbage(c);
        }
        zevodo_resize_vector(block, j - block.begin_index);
    }
}

} // namespace rure
