// Binary-clause backbone: candidate literals are probed as stacked decisions on a private trail
// that only binary clauses extend; the negation of the dominator of each conflict is a root unit.
#include <algorithm>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// Each variable has two candidate flags; the low bit of the code picks one, since 2 * i is
// variable i positive and 2 * i + 1 negative.
uint8_t candidate_bit(uint32_t lit) {
    return (lit & 1u) ? flags::backbone_candidate_neg : flags::backbone_candidate_pos;
}

} // namespace

// The counter has to be raised before compute_backbone(), which multiplies it into the round
// limit: a count of 0 would allow no round.
void rure_solver::zevodo_binary_clauses_backbone() {
    if (inconsistent || !params || pint(rure_param::backbone) == 0) return;
    if (check_terminate(2)) return;
    profiles.start_module(kis_profile_module::backbone);
    stats.inc(stat_id::backbone_computations);
    if (metrics_mode) backbone_computing = true;
    const uint64_t failed = compute_backbone();
    zevodo_report(failed == 0, 'b', "backbone");
    backbone_computing = false;
    profiles.stop_module(kis_profile_module::backbone);
}

// Lists flagged literals first, so a run cut short by its effort limit has tried them before the
// rest. With variables 0 and 1 active and only literal 3 flagged, the order is 3, 0, 1, 2.
void rure_solver::schedule_backbone_candidates(std::vector<uint32_t>& candidates) {
    uint64_t unmarked = 0;
    for (uint32_t i = 0; i < vars; ++i) {
        const flags& f = var_flags[i];
        if (!f.has(flags::active)) continue;
        for (const uint32_t lit : {2 * i, 2 * i + 1}) {
            if (f.has(candidate_bit(lit))) candidates.push_back(lit);
            else ++unmarked;
        }
    }
    if (unmarked == 0) return;
    for (uint32_t i = 0; i < vars; ++i) {
        const flags& f = var_flags[i];
        if (!f.has(flags::active)) continue;
        for (const uint32_t lit : {2 * i, 2 * i + 1})
            if (!f.has(candidate_bit(lit))) candidates.push_back(lit);
    }
}

// Prepares the order of the next run. If a surviving candidate still has its flag, nothing
// changes. If there are survivors but none is flagged, they are all flagged, which puts them ahead
// of the literals dropped in this run.
void rure_solver::keep_backbone_candidates(const std::vector<uint32_t>& candidates) {
    uint64_t left = 0, marked = 0;
    for (const uint32_t lit : candidates) {
        const flags& f = var_flags[lit >> 1];
        if (!f.has(flags::active)) continue;
        ++left;
        if (f.has(candidate_bit(lit))) ++marked;
    }
    if (left == 0 || marked != 0) return;
    for (const uint32_t lit : candidates)
        if (var_flags[lit >> 1].has(flags::active)) var_flags[lit >> 1].set(candidate_bit(lit));
}

// Unlike assign_literal(), this leaves `unassigned`, the saved phases and the proof alone, so
// clearing the values is enough to undo it. `reason` is the literal that forced this one,
// INVALID_LIT for a probe, or REASON_UNIT for a found unit.
void rure_solver::backbone_assign(uint32_t lit, bool redundant, uint32_t reason) {
    values[lit] = 1;
    values[lit ^ 1u] = -1;
    trail.push_back(lit);
    assigned_t& a = assigned[lit >> 1];
    a.set_reason(reason);
    a.set_flag(assigned_t::a_redundant, redundant);
    a.set_level(level);
}

// Everything below trail_size must already be propagated, because `propagate` restarts at that
// point and earlier literals are not visited again.
void rure_solver::backbone_backtrack(uint64_t trail_size, uint32_t new_level) {
    while (trail.size() > trail_size) {
        const uint32_t lit = trail.back();
        trail.pop_back();
        values[lit] = 0;
        values[lit ^ 1u] = 0;
    }
    level = new_level;
    propagate = trail_size;
}

clause* rure_solver::backbone_propagate() {
    const bool stop_at_large = large_clauses_watched_after_binary_clauses;
    propagation_ticks = 0;
    const uint64_t start_at = propagate;
    clause* res = nullptr;
    while (res == nullptr && propagate < trail.size()) res = backbone_propagate_literal(stop_at_large, trail[propagate++]);
    const uint64_t n = propagate - start_at;
    stats.add(stat_id::backbone_propagations, n);
    stats.add(stat_id::probing_propagations, n);
    stats.add(stat_id::propagations, n);
    stats.add(stat_id::backbone_ticks, propagation_ticks);
    stats.add(stat_id::probing_ticks, propagation_ticks);
    stats.add(stat_id::ticks, propagation_ticks);
    return res;
}

// Visits the watches of the literal that has just become false. A binary watch holds the other
// literal itself: true is skipped, false is a conflict, and unassigned is assigned with `lit` as
// its reason.
clause* rure_solver::backbone_propagate_literal(bool stop_at_large, uint32_t lit) {
    if (lit >= 2 * vars) {
        rlog(l_error, "backbone_propagate_literal", __LINE__, [&] {
            return zt::ssb("Invalid literal <%d>, literal count = <%d>", int(lit), int(2 * vars)).c_str();
        });
        internal_error = true;
        // Size 0 marks an error instead of a real conflict. compute_backbone() tests for it before
        // calling backbone_analyze(), which reads two literals.
        conflict->set_size(0);
        conflict->set_lit(0, 0);
        conflict->set_lit(1, 0);
        conflict->set_flag(clause::f_redundant, false);
        return conflict;
    }
    const uint32_t not_lit = lit ^ 1u;
    const watch_block& block = watches[not_lit];
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint64_t end = block.begin_index + block.size;
    uint64_t scanned = 0;
    for (uint64_t i = block.begin_index; i < end; ++i) {
        const watch_unit w = data[i];
        ++scanned;
        if (!w.binary()) {
            if (stop_at_large) break;
            // While `watching` is set a large clause takes two units, and the second must be
            // stepped over or it would be read as a watch of its own.
            if (watching) {
                ++i;
                ++scanned;
            }
            continue;
        }
        const uint32_t o = w.value();
        const int8_t v = values[o];
        if (v > 0) continue;
        if (v < 0) {
            conflict->set_size(2);
            conflict->set_lit(0, not_lit);
            conflict->set_lit(1, o);
            conflict->set_flag(clause::f_redundant, w.redundant());
            return conflict;
        }
        backbone_assign(o, w.redundant(), lit);
    }
    // One tick for the visit plus one per started group of 32 units: 0 units cost 1, 32 cost 2, 33
    // cost 3.
    propagation_ticks += 1 + (scanned + 31) / 32;
    return nullptr;
}

// Walks the trail backwards from the two conflict literals, marking the reason of each marked
// variable until a reason is already marked. Both chains pass through that literal, so it alone
// leads to the conflict. Example: probe 0 implies 2, 2 implies 4 and then 6, and {7, 5} fails.
// Literal 6 marks variable 1 through its reason 2, then 4 finds it marked and 2 is returned.
uint32_t rure_solver::backbone_analyze(clause* k) {
    for (uint32_t j = 0; j < 2; ++j) {
        const uint32_t v = k->lit(j) >> 1;
        if (assigned[v].analyzed()) continue;
        assigned[v].set_flag(assigned_t::a_analyzed, true);
        analyzed_vars.push_back(v);
    }
    for (size_t at = trail.size(); at-- > 0;) {
        const uint32_t lit = trail[at];
        if (lit >= 2 * vars) {
            rlog(l_error, "backbone_analyze", __LINE__, [&] {
                return zt::ssb("Invalid lit value in trail: lit = <%d>, lit count = <%d>", int(lit), int(2 * vars)).c_str();
            });
            internal_error = true;
            return 0;
        }
        const assigned_t& a = assigned[lit >> 1];
        if (!a.analyzed()) continue;
        const uint32_t r = a.reason();
        // Within one probe the two chains meet at the probe at the latest, so stepping past a
        // probe or a unit means the reasons are inconsistent.
        if (r == REASON_UNIT || r == INVALID_LIT) {
            rlog(l_error, "backbone_analyze", __LINE__, [&] {
                return zt::ssb("Invalid reason in assigned values: lit = <%d>, lit index = <%d>", int(lit), int(lit >> 1)).c_str();
            });
            internal_error = true;
            return 0;
        }
        assigned_t& ra = assigned[r >> 1];
        if (ra.analyzed()) {
            zevodo_reset_only_analyzed_literals();
            return r;
        }
        ra.set_flag(assigned_t::a_analyzed, true);
        analyzed_vars.push_back(r >> 1);
    }
    zevodo_reset_only_analyzed_literals();
    // The returned 0 is also a valid literal code, so the caller has to test internal_error
    // instead of the value.
    internal_error = true;
    return 0;
}

void rure_solver::check_large_clauses_watched_after_binary_clauses() {
    for (uint32_t l = 0; l < 2 * vars; ++l) {
        const watch_block& b = watches[l];
        for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
            const watch_unit& w = watch_stack.get(i);
            if (!w.binary()) watch_stack.get(++i);
        }
    }
}

// Successful probes stay on the trail and later ones are stacked on them, so implications already
// followed are not followed again. Units found in a round are learned at the root only after the
// private trail has been undone.
uint64_t rure_solver::compute_backbone() {
    if (debug_mode && large_clauses_watched_after_binary_clauses) check_large_clauses_watched_after_binary_clauses();
    std::vector<uint32_t> candidates, found_units;
    schedule_backbone_candidates(candidates);
    const bool report = !quiet_mode && metrics_mode;
    const uint64_t implied0 = stats.get(stat_id::backbone_implied);
    const uint64_t tick_limit =
        set_effort_limit(rure_param::backbone_effort, stat_id::backbone_ticks, static_cast<uint32_t>(active + 1));
    // The allowance grows with each computation up to a cap: with 100 rounds per computation and a
    // cap of 1000, the third may use 300 and the tenth 1000.
    const uint64_t round_limit = params ? std::min<uint64_t>(static_cast<uint64_t>(pint64(rure_param::backbone_max_rounds)),
                                                             stats.get(stat_id::backbone_computations) *
                                                                 static_cast<uint64_t>(pint64(rure_param::backbone_rounds)))
                                        : 0;
    // The private trail starts above whatever the root trail holds.
    const uint64_t base = trail.size();
    propagate = base;
    uint64_t failed = 0, rounds = 0;
    while (rounds != round_limit) {
        if (stats.get(stat_id::backbone_ticks) > tick_limit || check_terminate(0)) break;
        ++rounds;
        stats.inc(stat_id::backbone_rounds);
        const uint32_t active0 = active;
        const size_t learned_mark = found_units.size();
        uint32_t stop_unit = INVALID_LIT;
        size_t j = 0, i = 0;
        const size_t n = candidates.size();
        for (; i < n; ++i) {
            const uint32_t lit = candidates[i];
            const int8_t v = values[lit];
            // The trail is free of conflicts here, so a literal already true on it could not fail
            // if probed alone and is no longer a candidate.
            if (v > 0) {
                var_flags[lit >> 1].clear(candidate_bit(lit));
                continue;
            }
            if (v < 0) {
                // False at level 0 is final. False at a higher level may depend on the stacked
                // probes, so the candidate is kept for a later round.
                if (assigned[lit >> 1].level() != 0) candidates[j++] = lit;
                continue;
            }
            if (stats.get(stat_id::backbone_ticks) > tick_limit || check_terminate(1)) break;
            const uint64_t saved = trail.size();
            const uint32_t saved_level = level;
            ++level;
            stats.inc(stat_id::backbone_probes);
            backbone_assign(lit, false, INVALID_LIT);
            clause* k = backbone_propagate();
            if (k == nullptr) {
                candidates[j++] = lit;
                continue;
            }
            if (k->size() == 0) {
                rlog(l_error, "compute_backbone", __LINE__,
                     [&] { return zt::ssb("Unable to backbone propagate. Failed count = %zd", failed).c_str(); });
                // The private trail is undone so that the solver stays at the root.
                backbone_backtrack(base, 0);
                return failed;
            }
            ++failed;
            stats.inc(stat_id::backbone_units);
            const uint32_t uip = backbone_analyze(k);
            const uint32_t unit = uip ^ 1u;
            backbone_backtrack(saved, saved_level);
            if (internal_error) {
                backbone_backtrack(base, 0);
                return failed;
            }
            // The failed probe is not kept as a candidate. Binary clauses work in both directions:
            // if probe 4 implied the dominator 6, unit 7 propagates back to 5 and settles 4 too.
            found_units.push_back(unit);
            backbone_assign(unit, false, REASON_UNIT);
            // The earlier trail was closed under binary clauses and left this unit unassigned, so
            // a conflict now comes from the unit's own implications. Its negation has failed as
            // well, so the clauses contradict each other.
            if (backbone_propagate() != nullptr) {
                stop_unit = unit;
                ++i;
                break;
            }
        }
        // Keeps the unread tail after an early break. A candidate stopped by the limit is still at
        // `i` and stays; the one that led to a failed unit was stepped over.
        for (; i < n; ++i) candidates[j++] = candidates[i];
        candidates.resize(j);
        // Successful probes were kept above but are true now, so they leave here along with the
        // literals they implied. This holds only for a trail without conflict, hence the test.
        if (stop_unit == INVALID_LIT) {
            size_t q = 0;
            for (const uint32_t lit : candidates) {
                if (values[lit] > 0) var_flags[lit >> 1].clear(candidate_bit(lit));
                else candidates[q++] = lit;
            }
            candidates.resize(q);
        }
        if (trail.size() > base) backbone_backtrack(base, 0);
        if (stop_unit != INVALID_LIT) {
            if (!inconsistent) {
                zevodo_learned_unit(stop_unit);
                zevodo_probing_propagate(nullptr, true);
            }
            break;
        }
        bool any = false;
        for (size_t u = learned_mark; u < found_units.size(); ++u) {
            if (values[found_units[u]] != 0) continue;
            zevodo_learned_unit(found_units[u]);
            any = true;
        }
        if (any && zevodo_probing_propagate(nullptr, true) != nullptr) break;
        stats.add(stat_id::backbone_implied, active0 - active);
        if (candidates.empty()) break;
    }
    if (inconsistent) {
        if (!quiet_mode) rure_phase("backbone", stat_id::backbone_computations, "inconsistent binary clauses");
    } else {
        keep_backbone_candidates(candidates);
        if (report)
            rure_phase("backbone", stat_id::backbone_computations,
                       zt::ssb("found %zu backbone literals %zu implied in %zu rounds", failed,
                               stats.get(stat_id::backbone_implied) - implied0, rounds).c_str());
    }
    return failed;
}

} // namespace rure
