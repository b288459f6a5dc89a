// Vivification of redundant clauses of tiers 2 and 1: candidates are simplified at the root,
// ordered by literal occurrence counts so that neighbours share their leading literals, and each
// is tried by assuming the negations of its literals (its own clause left out of propagation);
// a conflict or an implied literal removes, replaces or shortens it.
#include <algorithm>
#include <cmath>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// An empty total gives 0 instead of a division by zero.
double percent(uint64_t a, uint64_t b) { return b == 0 ? 0.0 : 100.0 * static_cast<double>(a) / static_cast<double>(b); }

// The binary test is needed because a binary assignment stores the other literal of its clause in
// the reason field, not a clause reference.
bool is_decision(const assigned_t& a) { return !a.binary() && a.reason() == INVALID_REF; }

} // namespace

void rure_solver::zevodo_vivify() {
    if (inconsistent || !pbool(rure_param::vivify_use) || stats.get(stat_id::clauses_redundant) == 0) return;
    const double tier1 = static_cast<double>(pint(rure_param::vivify_tier1));
    const double tier2 = static_cast<double>(pint(rure_param::vivify_tier2));
    // The two settings are relative weights and their sum is the divisor below, so both being 0
    // turns the pass off. Weights 1 for tier 1 and 3 for tier 2 give shares of 0.25 and 0.75.
    if (tier1 + tier2 == 0) return;
    profiles.start_module(kis_profile_module::vivify);
    stats.inc(stat_id::vivifications);
    if (debug_mode) vivifying = true;
    const uint64_t limit = set_effort_limit(rure_param::vivify_effort, stat_id::probing_ticks, vivify_adjustment());
    // `delta` is fixed before the first round, and each round adds its share to the tick count at
    // its own start. Ticks that the tier 2 round leaves unused are therefore not handed to tier 1.
    const uint64_t delta = limit - stats.get(stat_id::probing_ticks);
    vivify_round(true, delta, tier2 / (tier1 + tier2));
    if (!inconsistent && !check_terminate(17)) vivify_round(false, delta, tier1 / (tier1 + tier2));
    vivifying = false;
    profiles.stop_module(kis_profile_module::vivify);
}

uint64_t rure_solver::vivify_adjustment() const {
    return stats.get(stat_id::clauses_irredundant) + stats.get(stat_id::clauses_redundant) + 1;
}

void rure_solver::vivify_round(bool tier2, uint64_t delta, double share) {
    const char* name = tier2 ? "vivify-redundant-tier2" : "vivify-redundant-tier1";
    // Scheduling and sorting rewrite the literals of clauses, including the first two positions
    // that are watched. The large watches are therefore dropped first and rebuilt only after the
    // sort.
    zevodo_flush_large_watches();
    std::vector<uint32_t> counts(2ull * vars, 0), schedule, sorted;
    schedule_vivification_candidates(name, schedule, counts, tier2);
    sort_vivification_candidates(schedule, counts);
    zevodo_watch_large_clauses();
    const uint64_t scheduled = schedule.size();
    // On top of its share, the round gets an allowance that grows with the schedule: 90 scheduled
    // clauses add 91 * log10(100) = 182 ticks.
    const uint64_t round_limit = stats.get(stat_id::probing_ticks) +
                                 static_cast<uint64_t>(static_cast<double>(delta) * share) +
                                 static_cast<uint64_t>(static_cast<double>(scheduled + 1) *
                                                       std::log10(static_cast<double>(scheduled) + 10.0));
    const uint64_t redundant = stats.get(stat_id::clauses_redundant);
    if (!quiet_mode)
        rure_phase(name, stat_id::vivifications,
                   zt::ssb("scheduled %zu clauses %.0f%% of %zu", scheduled, percent(scheduled, redundant), redundant).c_str());
    uint64_t tried = 0, vivified = 0;
    while (!schedule.empty()) {
        // The limit is checked between candidates, so the last one tried may overrun it.
        if (stats.get(stat_id::probing_ticks) > round_limit) break;
        if (check_terminate(16)) break;
        // The schedule is sorted with the worst candidate first, so taking from the back yields
        // the best one.
        clause* c = clause_at(schedule.back());
        schedule.pop_back();
        // A scheduled clause can be garbage already, for example when simplification replaced it
        // with a binary clause.
        if (c->garbage()) continue;
        ++tried;
        if (vivify_clause(c, sorted, counts)) ++vivified;
        // A tried clause loses its priority, while those left in the schedule keep theirs and so
        // go first in a later round.
        c->set_flag(clause::f_vivify, false);
        if (inconsistent) break;
    }
    // vivify_clause leaves its decisions in place for the next candidate to reuse, so the round
    // itself has to return to the root level.
    if (level != 0) zevodo_backtrack_without_updating_phases(0);
    if (!quiet_mode) {
        rure_phase(name, stat_id::vivifications,
                   zt::ssb("vivified %zu clauses %.0f%% out of %zu tried", vivified, percent(vivified, tried), tried).c_str());
        if (!inconsistent) {
            const uint64_t remaining = schedule.size();
            if (remaining == 0) {
                rure_phase(name, stat_id::vivifications, "all scheduled clauses tried");
            } else {
                rure_phase(name, stat_id::vivifications,
                           zt::ssb("%zu clauses remain %.0f%% out of %zu scheduled", remaining,
                                   percent(remaining, scheduled), scheduled).c_str());
                uint64_t prioritized = 0;
                for (const uint32_t ref : schedule) prioritized += clause_at(ref)->flag(clause::f_vivify) ? 1 : 0;
                if (prioritized == 0) rure_phase(name, stat_id::vivifications, "no prioritized clauses left");
                else
                    rure_phase(name, stat_id::vivifications,
                               zt::ssb("keeping %zu clauses prioritized %.0f%%", prioritized,
                                       percent(prioritized, remaining)).c_str());
            }
        }
    }
    zevodo_report(vivified == 0, tier2 ? 'u' : 'v', name);
}

void rure_solver::schedule_vivification_candidates(const char* name, std::vector<uint32_t>& schedule,
                                                   std::vector<uint32_t>& counts, bool tier2) {
    const uint32_t t1 = static_cast<uint32_t>(pint(rure_param::tier1));
    // The glue ranges do not overlap: with tier1 = 2 and tier2 = 6, the tier 2 round takes glue 3
    // to 6 and the tier 1 round 0 to 2.
    const uint32_t lower = tier2 ? t1 + 1 : 0;
    const uint32_t upper = tier2 ? static_cast<uint32_t>(pint(rure_param::tier2)) : t1;
    uint64_t prioritized = 0;
    for (int pass = 0; pass < 2; ++pass) {
        walk_arena([&](clause* c) {
            if (c->garbage()) return;
            // Literals are counted in one pass only, so that no clause counts twice. This comes
            // before the tier filter, so the counts cover every clause walked that is not garbage,
            // whatever its tier.
            if (pass == 1) count_clause(c, counts);
            if (!c->redundant() || c->glue() < lower || c->glue() > upper) return;
            // Pass 0 takes the clauses without the priority flag and pass 1 those with it.
            if (c->flag(clause::f_vivify) != (pass == 1)) return;
            if (simplify_vivification_candidate(c)) return;
            schedule.push_back(reference_of(c));
            if (pass == 1) ++prioritized;
        });
    }
    if (prioritized == 0) {
        rure_phase(name, stat_id::vivifications, zt::ssb("prioritizing all %zu scheduled clauses", schedule.size()).c_str());
        // When no priorities are left over, every scheduled clause gets the flag. Those the round
        // does not reach keep it, and so come first next time.
        for (const uint32_t ref : schedule) clause_at(ref)->set_flag(clause::f_vivify, true);
    } else {
        rure_phase(name, stat_id::vivifications,
                   zt::ssb("prioritized %zu clauses %.0f%%", prioritized, percent(prioritized, schedule.size())).c_str());
    }
}

// Returns true only if the clause is satisfied at the root. A clause replaced by a binary one is
// marked garbage but still returns false, so it is scheduled and later skipped by vivify_round.
bool rure_solver::simplify_vivification_candidate(clause* c) {
    const auto warn = [&](const std::string& text) {
        rlog(l_warning, "simplify_vivification_candidate", __LINE__, [&] { return text.c_str(); });
    };
    // At level 0 every assigned value is permanent, which is what allows literals to be dropped
    // for good below. learned_lits serves as the scratch buffer, so it must be empty on entry and
    // is emptied on the way out.
    if (level != 0) {
        warn(zt::ssb("Simplify vivification: level <%d> != 0", int(level)).c_str());
        return false;
    }
    if (!c->redundant()) {
        warn("Simplify vivification: clause is not redundant");
        return false;
    }
    if (!learned_lits.empty()) {
        warn("Simplify vivification: clause sstack is not empty.");
        return false;
    }
    const uint32_t old_size = c->size();
    for (uint32_t k = 0; k < old_size; ++k) {
        const uint32_t l = c->lit(k);
        const int8_t v = values[l];
        if (v > 0) {
            zevodo_mark_clause_as_garbage(c);
            learned_lits.clear();
            return true;
        }
        if (v == 0) learned_lits.push_back(l);
    }
    const uint32_t k = static_cast<uint32_t>(learned_lits.size());
    if (k == old_size) {
        learned_lits.clear();
        return false;
    }
    if (k == 2) {
        zevodo_new_binary_clause(true, learned_lits[0], learned_lits[1]);
        zevodo_mark_clause_as_garbage(c);
        learned_lits.clear();
        return false;
    }
    // The shortened clause is added to the checker and the proof before the old one is deleted,
    // because its derivation rests on the old clause. Both steps need the old literals still in
    // place.
    zevodo_check_and_add_internal(k, learned_lits.data());
    zevodo_add_lits_to_proof(k, learned_lits.data());
    zevodo_remove_checker_clause(c);
    zevodo_delete_clause_from_proof(c);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < old_size; ++i) kept += values[c->lit(i)] >= 0 ? 1 : 0;
    // After complete root propagation none of these can fail; if one does, the solver is broken.
    std::string text;
    if (kept <= 2) text = zt::ssb("Simplify vivification: new size[%d] <= 2", int(kept)).c_str();
    else if (kept != k) text = zt::ssb("Simplify vivification: new size[%d] != non false count[%d]", int(kept), int(k)).c_str();
    else if (kept >= old_size) text = zt::ssb("Simplify vivification: new size[%d] >= ols size[%d]", int(kept), int(old_size)).c_str();
    if (!text.empty()) {
        warn(text);
        internal_error = true;
        learned_lits.clear();
        return false;
    }
    for (uint32_t i = 0; i < k; ++i) c->set_lit(i, learned_lits[i]);
    c->set_size(k);
    // A search position kept from the longer clause could lie past the new end; 2 is the first
    // position after the two watched literals.
    c->set_searched(2);
    // The glue is kept below the size: a clause with glue 4 cut from 6 literals to 4 is promoted
    // with glue 3.
    if (k <= c->glue()) zevodo_promote_clause(c, k - 1);
    // The size no longer tells how many literal slots the clause occupies, so INVALID_LIT marks
    // the last original slot. Only the first shrink may write it, since a later old_size - 1 would
    // point into the middle.
    if (!c->shrunken()) {
        c->set_flag(clause::f_shrunken, true);
        c->set_lit(old_size - 1, INVALID_LIT);
    }
    learned_lits.clear();
    return false;
}

void rure_solver::count_clause(const clause* c, std::vector<uint32_t>& counts) {
    const uint32_t n = c->size();
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t& x = counts[c->lit(k)];
        // The counter stops at its maximum instead of wrapping, which would turn the most frequent
        // literal into a rare one.
        if (x != 0x7FFFFFFFu) ++x;
    }
}

void rure_solver::vivify_sort_lits_by_counts(size_t n, uint32_t* lits, const std::vector<uint32_t>& counts) {
    // Frequent literals come first, and equal counts are decided by the larger literal. With
    // counts 5, 5 and 9 for literals 8, 3 and 2, the order is 2, 8, 3. The tie rule gives the same
    // literals the same order in every clause, which lets neighbours share decisions.
    std::sort(lits, lits + n, [&](uint32_t a, uint32_t b) { return counts[a] > counts[b] || (counts[a] == counts[b] && a > b); });
}

void rure_solver::vivify_sort_stack_by_counts(std::vector<uint32_t>& stack, const std::vector<uint32_t>& counts) {
    profile_scope scope(profiles, kis_profile_module::sort);
    vivify_sort_lits_by_counts(stack.size(), stack.data(), counts);
}

void rure_solver::vivify_sort_clause_by_counts(clause* c, const std::vector<uint32_t>& counts) {
    const uint32_t n = c->size();
    sort_buffer.resize(n);
    for (uint32_t k = 0; k < n; ++k) sort_buffer[k] = c->lit(k);
    vivify_sort_lits_by_counts(n, sort_buffer.data(), counts);
    for (uint32_t k = 0; k < n; ++k) c->set_lit(k, sort_buffer[k]);
    sort_buffer.clear();
}

bool rure_solver::worse_candidate(const std::vector<uint32_t>& counts, uint32_t a, uint32_t b) {
    const clause* ca = clause_at(a);
    const clause* cb = clause_at(b);
    const bool ma = ca->flag(clause::f_vivify), mb = cb->flag(clause::f_vivify);
    // True means that `a` is tried after `b`. A missing priority flag decides first, then the
    // lower count at the first differing literal. If one clause is a prefix of the other, the
    // shorter is worse. The reference settles what remains, so the order is strict as std::sort
    // requires.
    if (ma != mb) return !ma;
    const uint32_t na = ca->size(), nb = cb->size();
    for (uint32_t k = 0; k < na && k < nb; ++k) {
        const uint32_t x = ca->lit(k), y = cb->lit(k);
        if (x == y) continue;
        return counts[x] < counts[y] || (counts[x] == counts[y] && x < y);
    }
    if (na != nb) return na < nb;
    return a < b;
}

void rure_solver::sort_vivification_candidates(std::vector<uint32_t>& schedule, const std::vector<uint32_t>& counts) {
    profile_scope scope(profiles, kis_profile_module::sort);
    // worse_candidate compares clauses position by position, so each clause must have its literals
    // in count order before the schedule is sorted.
    for (const uint32_t ref : schedule) vivify_sort_clause_by_counts(clause_at(ref), counts);
    if (schedule.size() < 2) return;
    std::sort(schedule.begin(), schedule.end(), [&](uint32_t a, uint32_t b) { return worse_candidate(counts, a, b); });
}

// ---- one candidate -----------------------------------------------------------------------------

void rure_solver::vivify_inc_subsume() {
    stats.inc(stat_id::vivify_subsumed);
    stats.inc(stat_id::subsumed);
}

void rure_solver::vivify_inc_strengthened() {
    stats.inc(stat_id::vivify_strengthened);
    stats.inc(stat_id::strengthened);
}

void rure_solver::reset_vivify_analyzed() {
    // Only literals listed in vivify_analyzed lose their flag, so whoever sets a_analyzed must
    // also push the literal there. learned_lits is cleared too, so this may run only after
    // vivify_learn has used it.
    for (const uint32_t l : vivify_analyzed) assigned[l >> 1].set_flag(assigned_t::a_analyzed, false);
    vivify_analyzed.clear();
    learned_lits.clear();
}

bool rure_solver::vivify_clause(clause* c, std::vector<uint32_t>& sorted, std::vector<uint32_t>& counts) {
    sorted.clear();
    const uint32_t size_ = c->size();
    for (uint32_t k = 0; k < size_; ++k) {
        const uint32_t l = c->lit(k);
        const int8_t v = values[l];
        // Decisions of the previous candidate may still be in force, so a value counts as
        // permanent only at level 0.
        const bool root = v != 0 && assigned[l >> 1].level() == 0;
        if (root && v > 0) {
            zevodo_mark_clause_as_garbage(c);
            break;
        }
        if (root) continue;
        sorted.push_back(l);
    }
    if (c->garbage() || sorted.size() == 2) return false;
    const uint32_t nonfalse = static_cast<uint32_t>(sorted.size());
    stats.inc(stat_id::vivify_checks);
    // The candidate may be the reason of its only true literal, left from the previous candidate.
    uint32_t true_lit = INVALID_LIT, trues = 0, falses = 0;
    for (uint32_t k = 0; k < size_; ++k) {
        const int8_t v = values[c->lit(k)];
        if (v > 0) {
            ++trues;
            true_lit = c->lit(k);
        } else if (v < 0) {
            ++falses;
        }
    }
    if (trues == 1 && falses + 1 == size_) {
        const assigned_t& a = assigned[true_lit >> 1];
        // Were the clause left as a reason, it would seem to imply its own literal and be removed
        // on its own account. Going back below that level undoes the assignment.
        if (!a.binary() && a.reason() == reference_of(c) && a.level() > 0)
            zevodo_backtrack_without_updating_phases(a.level() - 1);
    }
    vivify_sort_stack_by_counts(sorted, counts);
    if (sorted.empty()) return false;
    uint32_t implied = 0;
    bool conflicted = false;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const uint32_t x = sorted[i];
        // Decision i + 1 should be the negation of sorted[i]. If the previous candidate decided on
        // the negations of a, b and c and this one is a, b, d, the first two levels are reused,
        // and at i = 2 the solver backtracks to level 2 before assuming the negation of d.
        if (i < level) {
            if (frames[i + 1].decision == (x ^ 1u)) {
                stats.inc(stat_id::vivify_reused);
                stats.inc(stat_id::vivify_probes);
                continue;
            }
            zevodo_backtrack_without_updating_phases(static_cast<uint32_t>(i));
        }
        const int8_t v = values[x];
        // The negations of earlier literals already make x true, so the clause adds nothing and is
        // dropped.
        if (v > 0) {
            zevodo_mark_clause_as_garbage(c);
            stats.inc(stat_id::vivify_implied);
            stats.inc(stat_id::vivified);
            return true;
        }
        // x is already false without a decision of its own, so it is a candidate for removal from
        // the clause.
        if (v < 0) {
            ++implied;
            continue;
        }
        stats.inc(stat_id::vivify_probes);
        zevodo_internal_assume(x ^ 1u);
        clause* k = zevodo_probing_propagate(c, true);
        if (k == nullptr) continue;
        // Analysis reads levels and reasons, so it must come before the backtrack. Only the
        // conflicting level is undone; the earlier decisions stay for reuse.
        vivify_binary_or_large_conflict(k);
        const bool subsumed = vivify_analyze(c, k);
        zevodo_backtrack_without_updating_phases(level - 1);
        if (subsumed) {
            zevodo_mark_clause_as_garbage(c);
            vivify_inc_subsume();
            reset_vivify_analyzed();
            stats.inc(stat_id::vivified);
            return true;
        }
        conflicted = true;
        break;
    }
    if (!conflicted) {
        // If no literal was implied false, each one needed its own decision and nothing can be
        // dropped. Otherwise the clause is reduced to its decision literals: for a, b, d with d
        // made false by the others, a and b remain.
        if (implied == 0) return false;
        for (const uint32_t x : sorted) {
            assigned_t& a = assigned[x >> 1];
            if (values[x] >= 0 || a.level() == 0 || !is_decision(a) || a.analyzed()) continue;
            a.set_flag(assigned_t::a_analyzed, true);
            vivify_analyzed.push_back(x);
            learned_lits.push_back(x);
        }
    }
    const bool ok = vivify_learn(c, nonfalse);
    reset_vivify_analyzed();
    if (ok) stats.inc(stat_id::vivified);
    return ok;
}

// The literals of the conflict above the root level become the starting worklist for
// vivify_analyze.
void rure_solver::vivify_binary_or_large_conflict(clause* k) {
    const uint32_t n = k->size();
    for (uint32_t j = 0; j < n; ++j) {
        const uint32_t l = k->lit(j);
        assigned_t& a = assigned[l >> 1];
        if (a.level() == 0 || a.analyzed()) continue;
        a.set_flag(assigned_t::a_analyzed, true);
        vivify_analyzed.push_back(l);
    }
}

bool rure_solver::vivify_analyze(clause* c, clause* k) {
    const uint32_t n = c->size();
    for (uint32_t j = 0; j < n; ++j) marks[c->lit(j)] = 1;
    // The candidate is subsumed if the conflict clause has no literal outside it, apart from those
    // false at the root. The reasons met below are put to the same test.
    bool subsumed = true;
    for (uint32_t j = 0; j < k->size(); ++j) {
        const uint32_t l = k->lit(j);
        if (values[l] < 0 && assigned[l >> 1].level() == 0) continue;
        if (marks[l] == 0) subsumed = false;
    }
    const auto add = [&](uint32_t m) {
        assigned_t& a = assigned[m >> 1];
        if (a.analyzed()) return;
        a.set_flag(assigned_t::a_analyzed, true);
        vivify_analyzed.push_back(m);
    };
    // The worklist grows while it is walked, so it is indexed and the literal is copied out;
    // iterators could be invalidated by the push in `add`. Walking back through the reasons ends
    // at decisions, which form the learned clause.
    for (size_t at = 0; at < vivify_analyzed.size(); ++at) {
        const uint32_t l = vivify_analyzed[at];
        const assigned_t r = assigned[l >> 1];
        if (is_decision(r)) {
            learned_lits.push_back(l);
        } else if (r.binary()) {
            const uint32_t o = r.reason();
            if (marks[l ^ 1u] != 0 && marks[o] != 0) subsumed = true;
            if (assigned[o >> 1].level() != 0) add(o);
        } else if (r.reason() != REASON_UNIT) {
            const clause* d = clause_at(r.reason());
            bool all = marks[l ^ 1u] != 0;
            for (uint32_t j = 0; j < d->size(); ++j) {
                const uint32_t m = d->lit(j);
                if (m == l || m == (l ^ 1u) || assigned[m >> 1].level() == 0) continue;
                if (marks[m] == 0) all = false;
                add(m);
            }
            if (all) subsumed = true;
        }
    }
    // `marks` is shared scratch space and has to be all zero again for the next user.
    for (uint32_t j = 0; j < n; ++j) marks[c->lit(j)] = 0;
    // A single learned literal is stronger than dropping the candidate, so that case goes on to
    // vivify_learn as a unit.
    return subsumed && learned_lits.size() != 1;
}

bool rure_solver::vivify_learn(clause* c, uint32_t nonfalse) {
    const uint32_t n = static_cast<uint32_t>(learned_lits.size());
    if (n == 0) return false;
    if (n == 1) {
        const uint32_t u = learned_lits[0];
        // A unit holds permanently and so must be assigned at the root. Its value is tested only
        // after backtracking, as it may have been fixed there already.
        if (level != 0) zevodo_backtrack_without_updating_phases(0);
        if (values[u] == 0) zevodo_learned_unit(u);
        iterating = true;
        zevodo_mark_clause_as_garbage(c);
        zevodo_probing_propagate(nullptr, true);
        vivify_inc_strengthened();
        stats.inc(stat_id::vivify_units);
        return true;
    }
    uint32_t unassigned_count = 0, highest = 0;
    for (const uint32_t l : learned_lits) {
        if (values[l] == 0) ++unassigned_count;
        else highest = std::max(highest, assigned[l >> 1].level());
    }
    // With no literal unassigned, the target is the second highest level: levels 1, 3 and 5 give
    // 3, which frees the literal at 5. If all share one level, it is 0. With one unassigned, the
    // target is the highest level among the others.
    if (unassigned_count < 2) {
        uint32_t target = 0;
        if (unassigned_count == 1) {
            target = highest;
        } else {
            for (const uint32_t l : learned_lits) {
                const uint32_t lv = assigned[l >> 1].level();
                if (lv < highest) target = std::max(target, lv);
            }
        }
        if (target < level) zevodo_backtrack_without_updating_phases(target);
    }
    // As in simplify_vivification_candidate, a two-literal result becomes a new clause instead of
    // a shrunken large one.
    if (n == 2) {
        zevodo_new_redundant_clause(1);
        zevodo_mark_clause_as_garbage(c);
        vivify_inc_strengthened();
        return true;
    }
    if (n >= nonfalse) return false;
    zevodo_check_and_add_internal(n, learned_lits.data());
    zevodo_add_lits_to_proof(n, learned_lits.data());
    zevodo_remove_checker_clause(c);
    zevodo_delete_clause_from_proof(c);
    // The existing watches are filed under the old first two literals, so these are saved before
    // the compaction below overwrites them.
    const uint32_t a = c->lit(0), b = c->lit(1);
    const uint32_t old_size = c->size();
    // The marks pick out the learned literals while keeping the clause's own order: 8 3 12 5 with
    // 5, 8 and 12 learned becomes 8 12 5. `w` never passes `j`, so no unread literal is
    // overwritten.
    for (const uint32_t l : learned_lits) marks[l] = 1;
    uint32_t w = 0;
    for (uint32_t j = 0; j < old_size; ++j) {
        const uint32_t l = c->lit(j);
        if (marks[l] != 0) c->set_lit(w++, l);
    }
    for (const uint32_t l : learned_lits) marks[l] = 0;
    if (w != n) {
        rlog(l_warning, "vivify_learn", __LINE__, [] { return "learned literals missing from the vivified clause"; });
        internal_error = true;
    }
    if (!c->shrunken()) {
        c->set_flag(clause::f_shrunken, true);
        c->set_lit(old_size - 1, INVALID_LIT);
    }
    c->set_size(n);
    if (n <= c->glue()) zevodo_promote_clause(c, n - 1);
    c->set_searched(2);
    const uint32_t ref = reference_of(c);
    // The old watches go before the new ones are added. If a literal stays among the first two,
    // the reverse order could remove its new watch.
    zevodo_remove_blocking_watch(watches[a], ref);
    zevodo_remove_blocking_watch(watches[b], ref);
    zevodo_watch_blocking(c->lit(0), c->lit(1), ref);
    zevodo_watch_blocking(c->lit(1), c->lit(0), ref);
    vivify_inc_strengthened();
    return true;
}

} // namespace rure
