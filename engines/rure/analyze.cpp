// Conflict analysis: root conflicts, reuse of single-literal conflicts, failed-literal units at
// level 1, first-UIP deduction with glue recomputation, level sort and reason-side bumping.
#include <algorithm>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Returns 0 when the search can go on, 20 when the formula is unsatisfiable and 101 on an internal
// error. One call may take several rounds: when deduction strengthens a clause instead of reaching
// a UIP, that clause becomes the conflict of the next round.
int rure_solver::zevodo_analyze(clause* conflict_clause) {
    if (inconsistent) return 20;
    profile_scope scope(profiles, kis_profile_module::analyze);
    // Sampled once per conflict and before the loop, because the rounds below may backtrack and so
    // change both the trail and the level.
    if (!probing) {
        update_trail_average();
        update_decision_rate_average();
        if (!quiet_mode) zevodo_update_smooth(get_stable_smooth_data(smooth_id::level), double(level));
    }
    clause* c = conflict_clause;
    for (;;) {
        int code = 0;
        uint32_t conflict_level = 0;
        if (c == nullptr || c->size() < 2) {
            // A missing or one-literal conflict is an internal error, never a root conflict.
            one_literal_on_conflict_level(c, conflict_level);
            internal_error = true;
            return 101;
        }
        // True means the clause had a single literal on its highest level and has already been
        // turned into an assignment, so there is nothing to learn. Otherwise conflict_level now
        // holds the level that selects the branch.
        if (one_literal_on_conflict_level(c, conflict_level)) {
            code = 1;
        } else if (conflict_level == 0) {
            code = -1;
        } else if (conflict_level == 1) {
            analyze_failed_literal(c);
            code = 1;
        } else {
            int error = 0;
            clause* next = zevodo_deduce_first_uip_clause(c, error);
            if (next != nullptr) {
                // The partly built clause belongs to the abandoned resolution and must be emptied
                // before the strengthened clause is analyzed from scratch.
                reset_analysis_but_not_analyzed_literals();
                c = next;
                code = 0;
            } else if (error == DEDUCE_ERROR) {
                internal_error = true;
                return 101;
            } else {
                if (minimize_mode) {
                    sort_deduced_clause();
                    zevodo_minimize_clause();
                    if (shrink_level != 0) zevodo_shrink_clause();
                }
                // Has to run before the reset below, since it walks learned_lits, and before the
                // bump, since the variables it adds to analyzed_vars are meant to be bumped too.
                analyze_reason_side_literals();
                zevodo_learn_clause();
                reset_analysis_but_not_analyzed_literals();
                code = 1;
            }
        }
        // Runs after every round, including one that ended in a strengthened clause. A flag left
        // set would make analyze_literal skip that variable in the next round and the count of
        // open literals would come out too low.
        if (!analyzed_vars.empty()) {
            if (!probing && opt_bump_use) zevodo_bump_analyzed();
            zevodo_reset_only_analyzed_literals();
        }
        // Also catches an invalid literal found by the debug check in sort_deduced_clause, which
        // has no return value to report it.
        if (internal_error) return 101;
        if (code != 0) return code == 1 ? 0 : 20;
    }
}

// Finds the highest level in the clause and backtracks to it, then moves the two highest literals
// to the watched positions. If just one literal sits on that level, the clause is really a late
// propagation: with levels 5, 3, 3 the solver goes back to level 4 and assigns the level 5 literal
// true. With two or more it stays a conflict and the result is false.
bool rure_solver::one_literal_on_conflict_level(clause* c, uint32_t& conflict_level) {
    if (c == nullptr) {
        rlog(l_error, "one_literal_on_conflict_level", __LINE__, [] { return zt::ssb("%s", "Conflict is null!").c_str(); });
        return false;
    }
    const uint32_t n = c->size();
    if (n < 2) {
        rlog(l_error, "one_literal_on_conflict_level", __LINE__,
             [n] { return zt::ssb("Conflict size <%d> is less 1.", int(n)).c_str(); });
        return false;
    }
    uint32_t clevel = NO_LEVEL;
    uint32_t count = 0;
    uint32_t forced = INVALID_LIT;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = c->lit(i);
        const uint32_t lv = assigned[l >> 1].level();
        if (lv == clevel) {
            ++count;
            // No literal can be above the current level, and two on it already prove a real
            // conflict. The count is therefore not exact beyond 2, which is enough for the test
            // further down.
            if (clevel == level) break;
        } else if (clevel == NO_LEVEL || lv > clevel) {
            clevel = lv;
            count = 1;
            forced = l;
        }
    }
    conflict_level = clevel;
    // Every literal is false at the root, so no assignment can satisfy the clause. The false
    // result together with conflict_level 0 makes the caller report 20.
    if (clevel == 0) {
        inconsistent = true;
        zevodo_check_and_add_empty();
        zevodo_add_empty_to_proof();
        return false;
    }
    // Deduction compares literal levels with the current level, so the two must agree before it
    // starts.
    if (clevel < level) zevodo_backtrack_after_conflict(clevel);
    if (n > 2) {
        const uint32_t ref = reference_of(c);
        // Selects the highest level for position 0, then the highest of the rest for position 1.
        // Backtracking then unassigns the watched literals no later than the others, which keeps
        // the watches meaningful.
        for (uint32_t i = 0; i < 2; ++i) {
            uint32_t best_pos = i;
            uint32_t best_level = assigned[c->lit(i) >> 1].level();
            for (uint32_t j = i + 1; j < n; ++j) {
                const uint32_t lv = assigned[c->lit(j) >> 1].level();
                if (lv > best_level) {
                    best_level = lv;
                    best_pos = j;
                }
                // Nothing in the clause exceeds clevel, so the best position is already settled
                // here.
                if (lv == clevel) break;
            }
            if (best_pos == i) continue;
            // Swapping positions 0 and 1 leaves the same two literals watched. Only a literal
            // coming from position 2 or beyond needs the watch lists changed, and the old watch
            // must go before the swap, while lit(i) still names the old literal.
            if (best_pos > 1) {
                if (watching) zevodo_remove_blocking_watch(watches[c->lit(i)], ref);
                else
                    rlog(l_warning, "zevodo_unwatch_blocking", __LINE__, [&] {
                        return zt::ssb("watching is disabled in unwatch_blocking(): lit <%u>, ref <%u>", c->lit(i), ref).c_str();
                    });
            }
            c->swap_lits(i, best_pos);
            if (best_pos > 1) {
                if (watching) {
                    // A long clause takes two consecutive entries, the blocking literal first and
                    // the reference second, so the order of these pushes matters.
                    zevodo_push_vectors(watches[c->lit(i)], watch_unit(c->lit(1 - i), 0));
                    zevodo_push_vectors(watches[c->lit(i)], watch_unit(ref, 0));
                } else {
                    rlog(l_warning, "zevodo_watch_blocking", __LINE__, [&] {
                        return zt::ssb("watching is disabled in watch_blocking(): lit <%u>, blocking <%u>, ref <%u>",
                                       c->lit(i), c->lit(1 - i), ref).c_str();
                    });
                }
            }
        }
    }
    if (count > 1) return false;
    // clevel is at least 1 here because the root case has returned. Going one level lower
    // unassigns only the forced literal of this clause; the others stay false, so the clause is
    // now unit.
    zevodo_backtrack_after_conflict(clevel - 1);
    if (n == 2) {
        // A binary reason is stored as the other literal itself, not as a clause reference, so
        // that literal has to be picked out.
        const uint32_t other = c->lit(0) == forced ? c->lit(1) : c->lit(0);
        zevodo_assign_binary(c->redundant(), forced, other);
    } else {
        zevodo_assign_reference(forced, reference_of(c), c);
    }
    return true;
}

// Handles a conflict on level 1, where the negated decision always follows. Walking the trail
// backwards also finds every literal that all paths to the conflict pass through, and its negation
// is a unit as well. Example: a implies b, b implies c and d, and c with d conflict. Resolving d
// and c merges both into b, so not b is learned, then not a.
void rure_solver::analyze_failed_literal(clause* c) {
    const uint32_t failed = frames[1].decision;
    const uint32_t not_failed = failed ^ 1u;
    uint32_t unresolved = 0;
    bool done = false;
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n && !done; ++i) {
        const uint32_t l = c->lit(i);
        // The conflict contains the negated decision directly, so no other literal can lie on
        // every path and the trail walk is skipped.
        if (l == not_failed) {
            done = true;
            break;
        }
        assigned_t& a = assigned[l >> 1];
        if (a.level() != 0 && !a.analyzed()) {
            a.set_flag(assigned_t::a_analyzed, true);
            analyzed_vars.push_back(l >> 1);
            ++unresolved;
        }
    }
    for (uint64_t t = trail.size(); !done && t-- > 0;) {
        const uint32_t lit = trail[t];
        assigned_t& a = assigned[lit >> 1];
        if (!a.analyzed()) continue;
        // unresolved counts flagged variables the walk has not yet replaced by their reasons. With
        // one left, this literal alone leads to the conflict.
        if (unresolved == 1) learned_lits.push_back(lit ^ 1u);
        if (a.binary()) {
            const uint32_t other = a.reason();
            if (other == not_failed) break;
            assigned_t& oa = assigned[other >> 1];
            // An already flagged reason merges two paths and lowers the count. A new one takes the
            // place of the current literal, so the count stays the same.
            if (oa.analyzed()) {
                --unresolved;
            } else {
                oa.set_flag(assigned_t::a_analyzed, true);
                analyzed_vars.push_back(other >> 1);
            }
            continue;
        }
        if (a.reason() == INVALID_REF || a.reason() == REASON_UNIT) {
            // The decision itself (or a root unit) cannot be resolved further.
            break;
        }
        clause* r = zevodo_dereference_clause(a.reason());
        if (r == nullptr) break;
        const uint32_t rn = r->size();
        bool hit = false;
        for (uint32_t k = 0; k < rn; ++k) {
            const uint32_t other = r->lit(k);
            if (other == lit) continue;
            if (other == not_failed) {
                hit = true;
                break;
            }
            assigned_t& oa = assigned[other >> 1];
            if (oa.level() == 0 || oa.analyzed()) continue;
            oa.set_flag(assigned_t::a_analyzed, true);
            analyzed_vars.push_back(other >> 1);
            ++unresolved;
        }
        if (hit) break;
        // The current literal has been replaced by its reason, whose newly flagged literals were
        // added to the count above.
        --unresolved;
    }
    learned_lits.push_back(not_failed);
    if (!probing) zevodo_update_learned(0, 1);
    // The units hold without any decision, so they must be assigned at the root. The flags set
    // above stay in analyzed_vars for the caller to bump and clear.
    zevodo_backtrack_without_updating_phases(0);
    for (const uint32_t l : learned_lits) {
        // A unit that is already true needs no action; this also covers a literal that was
        // collected twice.
        if (values[l] == 0) zevodo_learned_unit(l);
        else if (values[l] < 0) {
            // Two learned units contradict each other: the formula is unsatisfiable at the root.
            inconsistent = true;
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
        }
    }
    learned_lits.clear();
    iterating = true;
}

// Sorts levels ascending, by bytes from 32 entries on and by insertion below that. Each byte pass
// keeps the order of equal bytes, on which the later passes depend.
void rure_solver::sort_levels() {
    if (levels.size() < 2) return;
    if (levels.size() >= 32) {
        std::vector<uint32_t>& scratch = sort_buffer;
        scratch.resize(levels.size());
        for (unsigned shift = 0; shift < 32; shift += 8) {
            size_t counts[257] = {};
            bool sorted = true;
            uint32_t prev = 0;
            for (const uint32_t l : levels) {
                const uint32_t d = (l >> shift) & 0xFF;
                if (d < prev) sorted = false;
                prev = d;
                ++counts[d + 1];
            }
            // A stable pass over bytes already in order would change nothing, so high bytes that
            // are all zero cost just the counting.
            if (sorted) continue;
            // Counts were stored one slot up, so the running sum turns counts[d] into the first
            // position for byte d. Bytes 2, 0, 2 give start 0 for byte 0 and start 1 for byte 2.
            for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
            for (const uint32_t l : levels) scratch[counts[(l >> shift) & 0xFF]++] = l;
            levels.swap(scratch);
        }
        scratch.clear();
        return;
    }
    profile_scope scope(profiles, kis_profile_module::sort);
    // Insertion sort: fewer than 32 entries.
    for (size_t i = 1; i < levels.size(); ++i) {
        const uint32_t v = levels[i];
        size_t j = i;
        while (j > 0 && levels[j - 1] > v) {
            levels[j] = levels[j - 1];
            --j;
        }
        levels[j] = v;
    }
}

// Places the learned literals by descending level with a counting sort, keeping the UIP at
// position 0. It relies on analyze_literal having counted the literals of each level in used. With
// two literals on level 2 and one on level 5, level 5 gets position 1 and level 2 gets positions 2
// and 3.
void rure_solver::sort_deduced_clause() {
    sort_levels();
    uint32_t pos = 1;
    for (size_t i = levels.size(); i-- > 0;) {
        frame& f = frames[levels[i]];
        // used serves as the next free position during the sort, so the real count is parked here
        // and put back afterwards.
        f.saved_used = f.used;
        const uint32_t start_pos = pos;
        pos += f.used;
        f.used = start_pos;
    }
    // Borrows the storage of sort_buffer and hands back the old storage of learned_lits below,
    // which saves an allocation per conflict. sort_levels uses the same buffer and must be
    // finished by now.
    std::vector<uint32_t> placed;
    placed.swap(sort_buffer);
    placed.assign(learned_lits.size(), INVALID_LIT);
    placed[0] = learned_lits[0];
    for (size_t i = 1; i < learned_lits.size(); ++i) {
        const uint32_t l = learned_lits[i];
        frame& f = frames[assigned[l >> 1].level()];
        placed[f.used++] = l;
    }
    learned_lits.swap(placed);
    placed.clear();
    sort_buffer.swap(placed);
    for (const uint32_t lv : levels) frames[lv].used = frames[lv].saved_used;
    if (debug_mode) {
        for (const uint32_t l : learned_lits) {
            if (l >= 2 * vars) {
                is_valid_index(l);
                rlog(l_error, "sort_deduced_clause", __LINE__,
                     [l] { return zt::ssb("Literal <%d> is invalid (sort_deduced_clause).", int(l)).c_str(); });
                internal_error = true;
            }
        }
    }
}

// Extends the bump to variables in the reasons of the learned literals. Too many additions are all
// undone and the pause between attempts grows by one; a success halves it. From an interval of 4,
// a failure skips the next 5 eligible calls and a success the next 2.
void rure_solver::analyze_reason_side_literals() {
    if (!opt_bump_use || !opt_bump_reasons_use || probing) return;
    if (bump_reasons_skip > 0) {
        --bump_reasons_skip;
        return;
    }
    if (get_average_value(smooth_id::decision_rate) >= double(opt_bump_reasons_rate)) return;
    const size_t n = analyzed_vars.size();
    // The budget scales with the variables analyzed so far: 20 variables and a factor of 10 allow
    // 200 in total.
    const uint64_t limit = uint64_t(n) * uint64_t(opt_bump_reasons_limit);
    for (const uint32_t l : learned_lits) {
        analyze_reason_side_literal(limit, l);
        if (analyzed_vars.size() > limit) break;
    }
    if (analyzed_vars.size() > limit) {
        // Flags and list entries must go together, because the later reset clears only the
        // variables still listed.
        for (size_t i = n; i < analyzed_vars.size(); ++i) assigned[analyzed_vars[i]].set_flag(assigned_t::a_analyzed, false);
        analyzed_vars.resize(n);
        if (bump_reasons_interval != 0xFFFFFFFFu) ++bump_reasons_interval;
        bump_reasons_skip = bump_reasons_interval;
    } else {
        bump_reasons_interval /= 2;
        bump_reasons_skip = bump_reasons_interval;
    }
}

void rure_solver::analyze_reason_side_literal(uint64_t limit, uint32_t lit) {
    const assigned_t& a = assigned[lit >> 1];
    if (a.reason() == INVALID_REF || a.reason() == REASON_UNIT) return;
    if (a.binary()) {
        mark_reason_side_literal(a.reason());
        return;
    }
    clause* r = zevodo_dereference_clause(a.reason());
    if (r == nullptr) return;
    stats.inc(stat_id::search_ticks);
    const uint32_t n = r->size();
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t other = r->lit(k);
        // The learned literal is false, so its reason contains the opposite literal as the
        // propagated one, and that variable is not a cause.
        if (other == (lit ^ 1u)) continue;
        mark_reason_side_literal(other);
        if (analyzed_vars.size() > limit) return;
    }
}

void rure_solver::mark_reason_side_literal(uint32_t lit) {
    assigned_t& a = assigned[lit >> 1];
    if (a.level() == 0 || a.analyzed()) return;
    a.set_flag(assigned_t::a_analyzed, true);
    analyzed_vars.push_back(lit >> 1);
}

void rure_solver::update_trail_average() {
    if (quiet_mode) return;
    // The share of active variables on the trail in percent: 300 entries with 100 unflushed and
    // 400 active give 50. With no active variables the sample is 0, which avoids a division by
    // zero.
    const double sample = active == 0 ? 0.0 : 100.0 * double(trail.size() - unflushed) / double(active);
    zevodo_update_smooth(get_stable_smooth_data(smooth_id::trail), sample);
}

void rure_solver::update_decision_rate_average() {
    const uint64_t d = stats.get(stat_id::decisions);
    averages_data& a = current_averages();
    // The sample is the number of decisions since the last conflict recorded in these averages:
    // 1012 after 1000 gives 12.
    zevodo_update_smooth(a.smooth[uint32_t(smooth_id::decision_rate)], double(d - a.decisions_at_last_conflict));
    a.decisions_at_last_conflict = d;
}

// levels lists exactly the levels whose used count analyze_literal raised from 0, so clearing
// those is enough and no scan of all frames is needed.
void rure_solver::reset_levels() {
    for (const uint32_t lv : levels) frames[lv].used = 0;
    levels.clear();
}

void rure_solver::reset_removable() {
    for (const uint32_t v : removable_vars) assigned[v].set_flag(assigned_t::a_removable, false);
    removable_vars.clear();
}

// The analyzed flags survive because bumping still needs them; zevodo_reset_only_analyzed_literals
// drops them afterwards.
void rure_solver::reset_analysis_but_not_analyzed_literals() {
    reset_removable();
    reset_levels();
    learned_lits.clear();
}

void rure_solver::zevodo_reset_only_analyzed_literals() {
    for (const uint32_t v : analyzed_vars) assigned[v].set_flag(assigned_t::a_analyzed, false);
    analyzed_vars.clear();
}

// Adds one literal to the resolvent and returns true only if it is new and on the current level,
// meaning it must still be resolved. New literals from lower levels go straight into the learned
// clause, and root literals are ignored as permanently false.
bool rure_solver::analyze_literal(uint32_t lit) {
    assigned_t& a = assigned[lit >> 1];
    const uint32_t lv = a.level();
    if (lv == 0) return false;
    // Counted before the duplicate test: antecedent_size covers all non-root literals of the
    // clause being resolved, while resolvent_size grows only for new ones. The strengthening test
    // compares the two.
    ++antecedent_size;
    if (a.analyzed()) return false;
    a.set_flag(assigned_t::a_analyzed, true);
    analyzed_vars.push_back(lit >> 1);
    if (debug_mode) resolvent_stack.push_back(lit);
    ++resolvent_size;
    if (lv == level) return true;
    learned_lits.push_back(lit);
    if (frames[lv].used++ == 0) levels.push_back(lv);
    return false;
}

// Recomputes the glue of a redundant clause as its number of distinct levels and promotes the
// clause if that fell. Levels 9, 9, 4, 2 with a stored glue of 5 give 3. A clause that does not
// improve gets the longer-lived mark 2 only if it was already marked and its glue is within
// opt_tier2.
void rure_solver::mark_clause_as_used(clause* c) {
    if (!c->redundant() || c->keep()) return;
    const uint8_t old_used = c->used();
    c->set_used(1);
    const uint32_t glue = c->glue();
    uint32_t count = 0;
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t lv = assigned[c->lit(i) >> 1].level();
        frame& f = frames[lv];
        if (f.level_marked) continue;
        // Reaching the old glue rules out an improvement, so counting stops. The level that hit
        // the limit was not marked and needs no clearing.
        if (++count >= glue) break;
        f.level_marked = 1;
        marked_levels.push_back(lv);
    }
    for (const uint32_t lv : marked_levels) frames[lv].level_marked = 0;
    marked_levels.clear();
    if (count < glue) {
        zevodo_promote_clause(c, count);
        return;
    }
    if (old_used != 0 && glue <= opt_tier2) c->set_used(2);
}

bool rure_solver::remove_resolvent_stack(std::vector<uint32_t>& stack, uint32_t lit) {
    if (stack.empty()) {
        rlog(l_warning, "remove_resolvent_stack", __LINE__, [] { return zt::ssb("%s", "Resolvent stack is empty!").c_str(); });
        return false;
    }
    auto it = std::find(stack.begin(), stack.end(), lit);
    if (it == stack.end()) {
        rlog(l_error, "remove_resolvent_stack", __LINE__, [&] {
            return zt::ssb("Removing stack: p_remove_stack == end_remove_stack (%p)",
                           static_cast<const void*>(stack.data() + stack.size())).c_str();
        });
        return false;
    }
    stack.erase(it);
    return true;
}

// Resolves the conflict with reasons in reverse trail order until one literal of the current level
// is left. A null result with error untouched means learned_lits holds the clause; a non-null
// result is a strengthened clause to analyze instead.
clause* rure_solver::zevodo_deduce_first_uip_clause(clause* c, int& error) {
    profile_scope scope(profiles, kis_profile_module::deduce);
    if (debug_mode) resolvent_stack.clear();
    if (c->size() > 2) mark_clause_as_used(c);
    // Reserves position 0 for the UIP, which is known only at the end.
    learned_lits.push_back(INVALID_LIT);
    resolvent_size = 0;
    antecedent_size = 0;
    uint32_t conflict_size = 0;
    uint32_t open = 0;
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = c->lit(i);
        if (assigned[l >> 1].level() != 0) ++conflict_size;
        if (analyze_literal(l)) ++open;
    }
    uint32_t resolutions = 0;
    uint64_t t = trail.size();
    while (t > 0) {
        const uint32_t u = trail[--t];
        const assigned_t& a = assigned[u >> 1];
        // Literals from lower levels are flagged too, but they are already in the learned clause
        // and must not be resolved.
        if (!a.analyzed() || a.level() != level) continue;
        if (open == 1) {
            learned_lits[0] = u ^ 1u;
            if (!probing) stats.add(stat_id::literals_deduced, learned_lits.size());
            return nullptr;
        }
        ++resolutions;
        // Starts at 1 to count u itself, which is never passed to analyze_literal below.
        antecedent_size = 1;
        clause* reason_clause = nullptr;
        if (a.binary()) {
            if (analyze_literal(a.reason())) ++open;
        } else {
            const uint32_t ref = a.reason();
            // A decision or unit has no reason to resolve with, and reaching one while several
            // literals are open means the state is inconsistent.
            if (ref == INVALID_REF || ref == REASON_UNIT) {
                rlog(l_error, "zevodo_deduce_first_uip_clause", __LINE__, [ref] {
                    return zt::ssb("Invalid reference <%d> in deduce_first_uip_clause.", int(ref)).c_str();
                });
                error = DEDUCE_ERROR;
                return nullptr;
            }
            reason_clause = zevodo_dereference_clause(ref);
            if (reason_clause == nullptr) {
                error = DEDUCE_ERROR;
                return nullptr;
            }
            const uint32_t rn = reason_clause->size();
            for (uint32_t k = 0; k < rn; ++k) {
                const uint32_t l = reason_clause->lit(k);
                if (l == u) continue;
                if (analyze_literal(l)) ++open;
            }
            mark_clause_as_used(reason_clause);
        }
        --resolvent_size;
        --open;
        // Trail literals are true while the resolvent holds false ones, hence the negation.
        if (debug_mode && !remove_resolvent_stack(resolvent_stack, u ^ 1u)) {
            rlog(l_error, "zevodo_deduce_first_uip_clause", __LINE__,
                 [u] { return zt::ssb("Unable to remove resolvent stack. Lit = <%d>", int(u ^ 1u)).c_str(); });
            error = DEDUCE_ERROR;
            return nullptr;
        }
        // The reason without u is always part of the resolvent, so a reason larger than the
        // resolvent means the two are equal apart from u, and u can be dropped. Reason u, a, b, c
        // has size 4, resolvent a, b, c size 3.
        if (reason_clause != nullptr && opt_on_fly_strengthen_use && antecedent_size > 2 && antecedent_size > resolvent_size) {
            clause* strengthened = zevodo_on_the_fly_strengthen(reason_clause, u);
            if (strengthened != nullptr) {
                // After the first resolution the other parent is the conflict itself. If the
                // resolvent is also smaller than that, it equals the conflict minus one literal,
                // so the strengthened clause subsumes it.
                if (resolutions == 1 && resolvent_size < conflict_size) zevodo_on_the_fly_subsume(strengthened, c);
                return strengthened;
            }
        }
    }
    rlog(l_error, "zevodo_deduce_first_uip_clause", __LINE__, [this] {
        return zt::ssb("Out of range for trail. (trail size = <%d>){%u}", int(trail.size()),
                       trail.empty() ? INVALID_LIT : trail[0]).c_str();
    });
    error = DEDUCE_ERROR;
    return nullptr;
}

} // namespace rure
