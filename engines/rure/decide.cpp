// Decisions from the focused-mode queue or the stable-mode score heap, phase choice, bumping of
// analysed variables and the moving averages of each mode.
#include <algorithm>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_init_smooth(smooth_data& s, int window, const char* name) {
    s.value = 0;
    s.biased = 0;
    s.alpha = window > 0 ? 1.0 / window : 0.0;
    s.beta = window > 0 ? 1.0 - 1.0 / window : 0.0;
    s.exp = 1;
    s.name = name;
    s.count = 0;
}

// Corrects the average for its start at 0 by dividing by 1 - beta^count. With window 4 and a first
// sample of 8, biased is 2, exp 0.75 and value 2 / 0.25 = 8. The test for 1.0 avoids a division by
// zero when beta rounds to 1, and once exp underflows to 0 no correction is needed.
void rure_solver::zevodo_update_smooth(smooth_data& s, double sample) {
    ++s.count;
    s.biased += s.alpha * (sample - s.biased);
    if (s.exp != 0) {
        s.exp = s.beta * s.exp;
        s.value = s.exp == 1.0 ? s.biased : s.biased / (1 - s.exp);
    } else {
        s.value = s.biased;
    }
}

void rure_solver::zevodo_init_averages(averages_data& a) {
    // A second call must not reset averages that already hold samples.
    if (a.initialized) return;
    const int slow = pint(rure_param::ema_slow);
    const int fast = pint(rure_param::ema_fast);
    if (!quiet_mode) {
        zevodo_init_smooth(a.smooth[uint32_t(smooth_id::level)], slow, "level");
        zevodo_init_smooth(a.smooth[uint32_t(smooth_id::size)], slow, "size");
        zevodo_init_smooth(a.smooth[uint32_t(smooth_id::trail)], slow, "trail");
    }
    zevodo_init_smooth(a.smooth[uint32_t(smooth_id::fast_glue)], fast, "fast_glue");
    zevodo_init_smooth(a.smooth[uint32_t(smooth_id::slow_glue)], slow, "slow_glue");
    zevodo_init_smooth(a.smooth[uint32_t(smooth_id::decision_rate)], slow, "decision_rate");
    a.initialized = true;
}

// The increment grows after the whole batch, so variables of one analysis get the same bump unless
// a rescale comes between.
void rure_solver::bump_analyzed_variable_scores() {
    for (const uint32_t v : analyzed_vars)
        if (var_flags[v].has(flags::active)) bump_analyzed_variable_score(v);
    bump_score_increment();
}

void rure_solver::bump_analyzed_variable_score(uint32_t idx) {
    if (!scores) return;
    heap_t& h = *scores;
    const double old_score = idx < h.vars ? h.score[idx] : 0.0;
    const double new_score = old_score + scinc;
    // The heap's update stores the score, sets `tainted` and sifts when the variable is in the heap;
    // an increment lost against a large score changes nothing.
    if (new_score != old_score) h.update(idx, new_score);
    if (new_score > 1e150) rescale_scores();
}

// Raising the increment has the effect of decaying all older scores without touching them. An
// opt_decay of 50 multiplies it by 1 / 0.95, about 1.053. The limit of 1e150 leaves ample room
// before a double overflows.
void rure_solver::bump_score_increment() {
    scinc *= 1.0 / (1.0 - opt_decay * 0.001);
    if (scinc > 1e150) rescale_scores();
}

// Scores and increment shrink by the same factor, so their ratios and the heap order stay. A
// maximum of 2e150 with increment 1e150 becomes 1 and 0.5.
void rure_solver::rescale_scores() {
    if (!scores) return;
    stats.inc(stat_id::rescaled);
    const double m = scores->max_score();
    rure_phase("rescale", stat_id::rescaled, zt::ssb("maximum score %g increment %g", m, scinc).c_str());
    const double factor = 1.0 / std::max(scinc, m);
    scores->rescale_heap(factor);
    scinc *= factor;
    rure_phase("rescale", stat_id::rescaled, zt::ssb("rescaled by factor %g", factor).c_str());
}

// Sorts by key in rising order: a comparison sort for small batches, else a radix sort by bytes
// from the lowest up. Each radix pass must be stable, or it would undo the order of the lower
// bytes.
void rure_solver::sort_bump() {
    if (bump_ranks.size() < 2) return;
    if (analyzed_vars.size() < 32) {
        profile_scope scope(profiles, kis_profile_module::sort);
        std::stable_sort(bump_ranks.begin(), bump_ranks.end(),
                         [](const data_rank& a, const data_rank& b) { return a.key < b.key; });
        return;
    }
    std::vector<data_rank> scratch(bump_ranks.size());
    uint32_t all_and = 0xFFFFFFFFu;
    uint32_t all_or = 0;
    for (const data_rank& r : bump_ranks) {
        all_and &= r.key;
        all_or |= r.key;
    }
    for (unsigned shift = 0; shift < 32; shift += 8) {
        // When the AND and the OR of the keys agree in a byte, it is the same in every key and its
        // pass can be skipped: 0x0102 and 0x0105 need only the lowest byte.
        if (((all_and >> shift) & 0xFF) == ((all_or >> shift) & 0xFF)) continue;
        size_t counts[257] = {};
        bool sorted = true;
        uint32_t prev = 0;
        for (const data_rank& r : bump_ranks) {
            const uint32_t d = (r.key >> shift) & 0xFF;
            if (d < prev) sorted = false;
            prev = d;
            ++counts[d + 1];
        }
        if (sorted) continue;
        // Counts are stored one slot up, so after summing counts[d] is the first position for
        // digit d. Two keys with digit 0 and one with digit 1 give starts 0 and 2.
        for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
        for (const data_rank& r : bump_ranks) scratch[counts[(r.key >> shift) & 0xFF]++] = r;
        bump_ranks.swap(scratch);
    }
}

// Stamps are copied before any variable moves, and sorting by them keeps the analysed variables in
// their relative order. For queue 3, 1, 5, 2 and analysed 5 and 3, the result is 1, 2, 3, 5.
void rure_solver::move_analyzed_variables_to_front_of_queue() {
    for (const uint32_t v : analyzed_vars) bump_ranks.push_back(data_rank{v, links[v].stamp});
    sort_bump();
    for (const data_rank& r : bump_ranks) {
        const uint32_t v = r.data;
        if (!var_flags[v].has(flags::active) || v == queue.last) continue;
        index_links& lv = links[v];
        // The search start must leave an assigned variable before that one moves to the end, or
        // the next search would start from the end again.
        if (values[2 * v] != 0 && queue.search_idx == v) {
            const uint32_t to = lv.prev != INVALID_IDX ? lv.prev : lv.next;
            queue.search_idx = to;
            queue.search_stamp = to != INVALID_IDX ? links[to].stamp : 0;
        }
        // Dequeue.
        if (lv.prev != INVALID_IDX) links[lv.prev].next = lv.next;
        else queue.first = lv.next;
        if (lv.next != INVALID_IDX) links[lv.next].prev = lv.prev;
        else queue.last = lv.prev;
        // Enqueue at the last end.
        lv.prev = queue.last;
        lv.next = INVALID_IDX;
        if (queue.last == INVALID_IDX) queue.first = v;
        else links[queue.last].next = v;
        queue.last = v;
        if (queue.stamp == 0xFFFFFFFFu) {
            zevodo_reassign_queue_stamps();
        } else {
            lv.stamp = ++queue.stamp;
        }
        // An unassigned variable at the end is the latest one, so the search, which walks back
        // through prev, must start there.
        if (values[2 * v] == 0) {
            queue.search_idx = v;
            queue.search_stamp = lv.stamp;
        }
    }
    bump_ranks.clear();
}

void rure_solver::zevodo_bump_analyzed() {
    profile_scope scope(profiles, kis_profile_module::bump);
    const size_t n = analyzed_vars.size();
    if (stable) bump_analyzed_variable_scores();
    else move_analyzed_variables_to_front_of_queue();
    stats.add(stat_id::literals_bumped, n);
}

// Needed because largest_score_unassigned_variable pops assigned variables, which would otherwise
// be missing once they are unassigned.
void rure_solver::zevodo_update_scores() {
    if (!scores) return;
    for (uint32_t v = 0; v < vars; ++v)
        if (var_flags[v].has(flags::active)) scores->push_heap(v);
}

uint32_t rure_solver::zevodo_next_decision_variable() {
    return stable ? largest_score_unassigned_variable() : last_enqueued_unassigned_variable();
}

uint32_t rure_solver::largest_score_unassigned_variable() {
    if (!scores) return INVALID_IDX;
    heap_t& h = *scores;
    // Assigned variables are dropped for good here, but the variable returned stays in the heap.
    while (!h.empty()) {
        const uint32_t v = h.top();
        if (values[2 * v] == 0) return v;
        h.pop_top();
    }
    rlog(l_error, "largest_score_unassigned_variable", __LINE__,
         [] { return zt::ssb("%s", "Score heap is empty while variables are unassigned.").c_str(); });
    return INVALID_IDX;
}

uint32_t rure_solver::last_enqueued_unassigned_variable() {
    if (unassigned == 0) {
        rlog(l_error, "last_enqueued_unassigned_variable", __LINE__, [] {
            return zt::ssb("%s", "Unassigned literal count = 0. (last_enqueued_unassigned_variable)").c_str();
        });
        return INVALID_IDX;
    }
    uint32_t v = queue.search_idx;
    if (v >= vars) {
        rlog(l_error, "is_valid_index", __LINE__, [&] {
            return zt::ssb("Invalid literal <%d>. Literal count = <%d>", int(v), int(2 * vars)).c_str();
        });
        return INVALID_IDX;
    }
    if (values[2 * v] == 0) return v;
    while (v != INVALID_IDX && values[2 * v] != 0) v = links[v].prev;
    if (v == INVALID_IDX) {
        rlog(l_error, "last_enqueued_unassigned_variable", __LINE__,
             [] { return zt::ssb("Invalid index <%d>. (last_enqueued_unassigned_variable)", -1).c_str(); });
        return INVALID_IDX;
    }
    // Saving the position spares the next search the assigned variables just passed.
    queue.search_idx = v;
    queue.search_stamp = links[v].stamp;
    return v;
}

// Tries the target phase, then the saved one, then the initial one; a stored 0 means no phase.
// Target mode 2 applies in both modes, mode 1 only in stable mode, and opt_force_phase_use goes
// straight to the initial phase.
int rure_solver::decide_phase(uint32_t idx) {
    if (!opt_force_phase_use) {
        if (opt_target_mode == 2 || (opt_target_mode == 1 && stable)) {
            const signed char t = target_phases[idx];
            if (t != 0) {
                stats.inc(stat_id::target_decisions);
                return t;
            }
        }
        if (opt_phase_saving_use) {
            const signed char s = saved_phases[idx];
            if (s != 0) {
                stats.inc(stat_id::saved_decisions);
                return s;
            }
        }
    }
    stats.inc(stat_id::initial_decisions);
    return get_initial_phase();
}

void rure_solver::zevodo_decide() {
    profile_scope scope(profiles, kis_profile_module::decide);
    const uint32_t v = zevodo_next_decision_variable();
    if (v == INVALID_IDX || v >= vars) {
        // No valid variable: an internal inconsistency; no decision is made.
        internal_error = true;
        return;
    }
    stats.inc(stat_id::decisions);
    stats.inc(stable ? stat_id::stable_decisions : stat_id::focused_decisions);
    const int phase = decide_phase(v);
    // Variable 3 with phase -1 gives literal 7, with phase 1 literal 6.
    const uint32_t lit = phase > 0 ? 2 * v : 2 * v + 1;
    ++level;
    // Pushed before the assignment, so the frame records the trail size without the decision,
    // which is where this level begins.
    frames.push_back(frame{0, lit, static_cast<uint32_t>(trail.size()), 0, 0});
    zevodo_assign_decision(lit);
}

// Opens a level like zevodo_decide, but for a given literal and without counting a decision. The
// literal's value is not tested, so the caller must pass an unassigned one.
void rure_solver::zevodo_internal_assume(uint32_t lit) {
    ++level;
    frames.push_back(frame{0, lit, static_cast<uint32_t>(trail.size()), 0, 0});
    zevodo_assign_decision(lit);
}

} // namespace rure
