/*
 * Searches for an assignment that satisfies the hard clauses and leaves as little soft weight
 * unsatisfied as possible, by flipping one variable at a time. build_instance copies the clauses
 * and builds occurrence and neighbour lists, and must run before local_search. Each try starts in
 * init, then alternates pick_var and flip, which keep scores, true-literal counts, the unsatisfied
 * lists and the list of improving variables in step. Dynamic clause weights steer the search out
 * of local optima, while the input weights measure the solution. The best assignment is kept in
 * best_value for printing and checking.
 */
#include "engines/mxpr/wls.h"

#include <string>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"

namespace wls {

namespace {

constexpr litk c_terminator{-1, 0, 0};

template <typename T>
void release(zt::zt_vector<T>& v) {
    // Clearing alone may keep the capacity, so the vector is also asked to give its memory back.
    v.clear();
    v.shrink_to_fit();
}

} // namespace

void WeightedSearch::allocate_memory() {
    // Variables count from 1, so index num_vars itself must exist; clauses count from 0.
    const size_t nv = static_cast<size_t>(num_vars) + 10;
    const size_t nc = static_cast<size_t>(num_clauses) + 10;
    var_occs.assign(nv, {});
    var_occ_count.assign(nv, 0);
    var_neighbours.assign(nv, {});
    var_neighbour_count.assign(nv, 0);
    cur_value.assign(nv, 0);
    best_value.assign(nv, 0);
    score.assign(nv, 0);
    last_flip.assign(nv, 0);
    // -1 means the variable is not in good_vars.
    good_var_pos.assign(nv, -1);
    mark.assign(nv, 0);
    dyn_weight.assign(nc, 0);
    true_count.assign(nc, 0);
    true_var.assign(nc, 0);
    hard_unsat_pos.assign(nc, 0);
    soft_unsat_pos.assign(nc, 0);
    in_raised_soft.assign(nc, 0);
    good_vars.clear();
    hard_unsat.clear();
    soft_unsat.clear();
    raised_hard.clear();
    raised_soft.clear();
}

void WeightedSearch::free_memory() {
    release(clause_lits);
    release(clause_len);
    release(input_weight);
    release(var_occs);
    release(var_occ_count);
    release(var_neighbours);
    release(var_neighbour_count);
    release(cur_value);
    release(best_value);
    release(dyn_weight);
    release(true_count);
    release(true_var);
    release(score);
    release(last_flip);
    release(hard_unsat);
    release(hard_unsat_pos);
    release(soft_unsat);
    release(soft_unsat_pos);
    release(good_vars);
    release(good_var_pos);
    release(raised_hard);
    release(raised_soft);
    release(in_raised_soft);
    release(mark);
    release(scratch);
}

// Literals must name variables from 1 to num_vars, and just the first clause_len entries of a
// clause are read. The occurrence lists take two passes: count and size them, then fill them with
// the same counter as a cursor, which leaves it at the count again.
void WeightedSearch::build_instance(int vars, int clauses, uint64_t top, const zt::zt_vector<zt::zt_vector<litk>>& lits,
                                    const zt::zt_vector<int>& lens, const zt::zt_vector<uint64_t>& weights) {
    const uint64_t t0 = zt::get_system_time();
    num_vars = vars;
    num_clauses = clauses;
    top_weight = top;
    clause_lits = lits;
    clause_len = lens;
    input_weight = weights;
    allocate_memory();
    weighted = num_soft = 0;
    total_soft_weight = 0;
    for (int c = 0; c < num_clauses; ++c) {
        const auto& cl = clause_lits[static_cast<size_t>(c)];
        for (int k = 0; k < clause_len[static_cast<size_t>(c)]; ++k) ++var_occ_count[static_cast<size_t>(cl[static_cast<size_t>(k)].var)];
        if (hard(c)) continue;
        ++num_soft;
        total_soft_weight += input_weight[static_cast<size_t>(c)];
        // A single soft weight other than 1 switches settings to the weighted parameters.
        if (input_weight[static_cast<size_t>(c)] != 1) weighted = 1;
    }
    for (int v = 1; v <= num_vars; ++v) {
        // One extra slot holds the terminator: a variable with 3 occurrences gets 4 entries, while
        // its count stays 3.
        var_occs[static_cast<size_t>(v)].resize(static_cast<size_t>(var_occ_count[static_cast<size_t>(v)]) + 1);
        var_occ_count[static_cast<size_t>(v)] = 0;
    }
    for (int c = 0; c < num_clauses; ++c) {
        const auto& cl = clause_lits[static_cast<size_t>(c)];
        for (int k = 0; k < clause_len[static_cast<size_t>(c)]; ++k) {
            const litk& l = cl[static_cast<size_t>(k)];
            var_occs[static_cast<size_t>(l.var)][static_cast<size_t>(var_occ_count[static_cast<size_t>(l.var)]++)] = l;
        }
    }
    for (int v = 1; v <= num_vars; ++v) var_occs[static_cast<size_t>(v)].back() = c_terminator;
    const double elapsed = static_cast<double>(zt::get_system_time() - t0) / 1000000.0;
    // Neighbour lists can be costly to build on a large instance, so they are skipped when the
    // steps above took over a second or there are more than ten million clauses.
    // update_goodvarstack1 then scans the clauses of the flipped variable instead.
    use_neighbours = (elapsed > 1.0 || num_clauses > 10000000) ? 0 : 1;
    if (use_neighbours) build_neighbor_relation();
    best_feasible = 0;
    // One above the worst possible sum, so even a feasible assignment that violates every soft
    // clause counts as an improvement.
    best_soft_weight = total_soft_weight + 1;
}

// Two variables are neighbours when they share a clause. `mark` drops repeats, and marking v first
// keeps it out of its own list. The marks are cleared through `scratch`, so the cleanup costs as
// much as the neighbours found and not a pass over all variables.
void WeightedSearch::build_neighbor_relation() {
    for (int v = 1; v <= num_vars; ++v) {
        mark[static_cast<size_t>(v)] = 1;
        scratch.clear();
        const auto& occ = var_occs[static_cast<size_t>(v)];
        for (int i = 0; i < var_occ_count[static_cast<size_t>(v)]; ++i) {
            const int c = occ[static_cast<size_t>(i)].clause;
            const auto& cl = clause_lits[static_cast<size_t>(c)];
            for (int k = 0; k < clause_len[static_cast<size_t>(c)]; ++k) {
                const int u = cl[static_cast<size_t>(k)].var;
                if (mark[static_cast<size_t>(u)]) continue;
                mark[static_cast<size_t>(u)] = 1;
                scratch.push_back(u);
            }
        }
        mark[static_cast<size_t>(v)] = 0;
        var_neighbours[static_cast<size_t>(v)] = scratch;
        var_neighbour_count[static_cast<size_t>(v)] = static_cast<int>(scratch.size());
        for (const int u : scratch) mark[static_cast<size_t>(u)] = 0;
    }
}

// local_search shortens step_limit as it runs, so these values have to be set again before each
// search.
void WeightedSearch::settings() {
    try_limit = 100000000;
    no_improve_steps = 10000000;
    good_random_prob = 0.01f;
    raised_hard_min = 0;
    if (weighted == 1) {
        step_limit = 10000000;
        walk_prob = 0.1f;
        smooth_prob = num_vars > 2000 ? 0.0001f : 0.01f;
        sample_size = 15;
        // build_instance sets `weighted` at a soft clause, so num_soft is at least 1 here. A top
        // weight of 1000000 over 50 soft clauses gives 20000, which selects the larger increment
        // and cap.
        const bool wide = static_cast<int64_t>(top_weight) / static_cast<int64_t>(num_soft) > 10000;
        hard_weight_inc = wide ? 300 : 3;
        // With cap 0, increase_weights skips every soft clause whose weight is at least 1, so just
        // the hard clauses gain weight.
        soft_weight_cap = wide ? 500 : 0;
    } else {
        step_limit = 200000000;
        const bool small = num_vars < 1100;
        walk_prob = small ? 0.0f : 0.091f;
        smooth_prob = small ? 0.01f : 0.000003f;
        sample_size = small ? 15 : 42;
        hard_weight_inc = 1;
        soft_weight_cap = small ? 0 : 400;
    }
}

// Adds u only if flipping it would gain something and it is not listed yet, so callers may offer
// the same variable repeatedly.
void WeightedSearch::push_good(int u) {
    if (score[static_cast<size_t>(u)] <= 0 || good_var_pos[static_cast<size_t>(u)] != -1) return;
    good_var_pos[static_cast<size_t>(u)] = static_cast<int>(good_vars.size());
    good_vars.push_back(u);
}

// Fills the gap with the last entry: removing 4 from 4, 9, 2 leaves 2, 9. u must be in the list.
// Its position is reset last, because when u is the last entry itself, the line that stores top's
// slot writes to the same place.
void WeightedSearch::remove_good(int u) {
    const int slot = good_var_pos[static_cast<size_t>(u)];
    const int top = good_vars.back();
    good_vars[static_cast<size_t>(slot)] = top;
    good_var_pos[static_cast<size_t>(top)] = slot;
    good_vars.pop_back();
    good_var_pos[static_cast<size_t>(u)] = -1;
}

void WeightedSearch::push_unsat(int c) {
    if (hard(c)) {
        hard_unsat_pos[static_cast<size_t>(c)] = static_cast<int>(hard_unsat.size());
        hard_unsat.push_back(c);
        ++hard_unsat_count;
    } else {
        soft_unsat_pos[static_cast<size_t>(c)] = static_cast<int>(soft_unsat.size());
        soft_unsat.push_back(c);
        soft_unsat_weight += input_weight[static_cast<size_t>(c)];
    }
}

// Swaps with the last entry as remove_good does. The clause must be on its list; its stored
// position is left stale and means nothing until push_unsat sets it again.
void WeightedSearch::pop_unsat(int c) {
    zt::zt_vector<int>& stack = hard(c) ? hard_unsat : soft_unsat;
    zt::zt_vector<int>& pos = hard(c) ? hard_unsat_pos : soft_unsat_pos;
    const int slot = pos[static_cast<size_t>(c)];
    const int top = stack.back();
    stack[static_cast<size_t>(slot)] = top;
    pos[static_cast<size_t>(top)] = slot;
    stack.pop_back();
    if (hard(c)) --hard_unsat_count;
    else soft_unsat_weight -= input_weight[static_cast<size_t>(c)];
}

// Starts a try from scratch. The order matters: values first, then true counts and the unsatisfied
// lists, then scores, since each step reads the one before. A non-empty `start` is indexed from 1
// and needs num_vars + 1 entries; entries other than 0 or 1 are drawn at random.
void WeightedSearch::init(const zt::zt_vector<int>& start) {
    raised_soft.clear();
    for (int c = 0; c < num_clauses; ++c) {
        in_raised_soft[static_cast<size_t>(c)] = 0;
        if (hard(c)) {
            dyn_weight[static_cast<size_t>(c)] = 1;
            continue;
        }
        dyn_weight[static_cast<size_t>(c)] = input_weight[static_cast<size_t>(c)];
        // Soft clauses that begin above 1 are listed as raised at once, so smoothing can lower
        // them too.
        if (dyn_weight[static_cast<size_t>(c)] > 1) {
            in_raised_soft[static_cast<size_t>(c)] = 1;
            raised_soft.push_back(c);
        }
    }
    for (int v = 1; v <= num_vars; ++v) {
        int value = start.empty() ? -1 : start[static_cast<size_t>(v)];
        if (value != 0 && value != 1) value = static_cast<int>(draw() % 2);
        cur_value[static_cast<size_t>(v)] = value;
        last_flip[static_cast<size_t>(v)] = 0;
    }
    hard_unsat.clear();
    soft_unsat.clear();
    raised_hard.clear();
    raised_hard_count = 0;
    hard_unsat_count = 0;
    soft_unsat_weight = 0;
    for (int c = 0; c < num_clauses; ++c) {
        int count = 0;
        const auto& cl = clause_lits[static_cast<size_t>(c)];
        for (int k = 0; k < clause_len[static_cast<size_t>(c)]; ++k) {
            const litk& l = cl[static_cast<size_t>(k)];
            if (cur_value[static_cast<size_t>(l.var)] == l.positive) {
                ++count;
                // Holds the last true variable seen. It is relied on while the count is exactly 1,
                // when it names the clause's sole support.
                true_var[static_cast<size_t>(c)] = l.var;
            }
        }
        true_count[static_cast<size_t>(c)] = count;
        if (count == 0) push_unsat(c);
    }
    good_vars.clear();
    for (int v = 1; v <= num_vars; ++v) {
        // The score is the dynamic weight a flip would gain. An unsatisfied clause adds its
        // weight, and a clause that v alone satisfies subtracts it: with weights 3 and 1 the score
        // is 2, so v enters good_vars.
        int64_t s = 0;
        const auto& occ = var_occs[static_cast<size_t>(v)];
        for (int i = 0; i < var_occ_count[static_cast<size_t>(v)]; ++i) {
            const litk& l = occ[static_cast<size_t>(i)];
            const size_t c = static_cast<size_t>(l.clause);
            if (true_count[c] == 0) s += static_cast<int64_t>(dyn_weight[c]);
            else if (true_count[c] == 1 && cur_value[static_cast<size_t>(v)] == l.positive)
                s -= static_cast<int64_t>(dyn_weight[c]);
        }
        score[static_cast<size_t>(v)] = s;
        good_var_pos[static_cast<size_t>(v)] = -1;
        push_good(v);
    }
}

bool WeightedSearch::better(int u, int best) const {
    const int64_t su = score[static_cast<size_t>(u)], sb = score[static_cast<size_t>(best)];
    // On equal scores the variable flipped longest ago wins, which discourages going back and
    // forth. One not flipped in this try has 0 and counts as oldest.
    return su > sb || (su == sb && last_flip[static_cast<size_t>(u)] < last_flip[static_cast<size_t>(best)]);
}

// While improving variables exist, one of them is chosen: now and then at random, else the best of
// a short list or the best of a sample. Otherwise the search is at a local optimum, so clause
// weights are adjusted and a variable is taken from an unsatisfied clause even if its flip makes
// things worse.
int WeightedSearch::pick_var() {
    if (!good_vars.empty()) {
        const int n = static_cast<int>(good_vars.size());
        if (chance(good_random_prob)) return good_vars[static_cast<size_t>(index(n))];
        if (n < sample_size) {
            int best = good_vars[0];
            for (int i = 1; i < n; ++i)
                if (better(good_vars[static_cast<size_t>(i)], best)) best = good_vars[static_cast<size_t>(i)];
            return best;
        }
        // Draws with replacement, so the cost stays fixed however long the list is, and one
        // variable may be drawn twice.
        int best = good_vars[static_cast<size_t>(index(n))];
        for (int k = 1; k < sample_size; ++k) {
            const int u = good_vars[static_cast<size_t>(index(n))];
            if (better(u, best)) best = u;
        }
        return best;
    }
    update_clause_weights();
    // Hard clauses come first. Some clause must be unsatisfied here: while best_soft_weight is
    // above 0, local_search returns before picking once nothing is left to satisfy.
    const int c = !hard_unsat.empty() ? hard_unsat[static_cast<size_t>(index(static_cast<int>(hard_unsat.size())))]
                                      : soft_unsat[static_cast<size_t>(index(static_cast<int>(soft_unsat.size())))];
    const auto& cl = clause_lits[static_cast<size_t>(c)];
    const int len = clause_len[static_cast<size_t>(c)];
    if (chance(walk_prob)) return cl[static_cast<size_t>(index(len))].var;
    int best = cl[0].var;
    for (int k = 1; k < len; ++k)
        if (better(cl[static_cast<size_t>(k)].var, best)) best = cl[static_cast<size_t>(k)].var;
    return best;
}

// Updates scores incrementally, visiting just the clauses of v. A clause affects scores when its
// true count moves between 0 and 1 or between 1 and 2; with larger counts no single variable
// decides it.
void WeightedSearch::flip(int v) {
    // Saved because the clause updates below also change v's own score. Flipping back undoes the
    // gain exactly, so the final score is -s whatever was added meanwhile.
    const int64_t s = score[static_cast<size_t>(v)];
    const int value = 1 - cur_value[static_cast<size_t>(v)];
    // Must change before the clauses are visited: the search for the remaining true literal relies
    // on v's old literal already reading as false.
    cur_value[static_cast<size_t>(v)] = value;
    const auto& occ = var_occs[static_cast<size_t>(v)];
    for (int i = 0; i < var_occ_count[static_cast<size_t>(v)]; ++i) {
        const litk& o = occ[static_cast<size_t>(i)];
        const size_t c = static_cast<size_t>(o.clause);
        const int64_t w = static_cast<int64_t>(dyn_weight[c]);
        const auto& cl = clause_lits[c];
        const int len = clause_len[c];
        if (value == o.positive) {
            const int n = ++true_count[c];
            if (n == 2) {
                // The former sole support is no longer critical, so its flip stops costing w.
                score[static_cast<size_t>(true_var[c])] += w;
            } else if (n == 1) {
                true_var[c] = v;
                // The clause is satisfied now, so its variables lose the gain they had for fixing
                // it.
                for (int k = 0; k < len; ++k) score[static_cast<size_t>(cl[static_cast<size_t>(k)].var)] -= w;
                pop_unsat(o.clause);
            }
        } else {
            const int n = --true_count[c];
            if (n == 1) {
                for (int k = 0; k < len; ++k) {
                    const litk& l = cl[static_cast<size_t>(k)];
                    // Finds the one literal still true, whose variable now bears the cost of
                    // breaking the clause. true_var may be stale from when the count was higher,
                    // so it is set again here.
                    if (cur_value[static_cast<size_t>(l.var)] != l.positive) continue;
                    score[static_cast<size_t>(l.var)] -= w;
                    true_var[c] = l.var;
                    break;
                }
            } else if (n == 0) {
                // With no true literal left, flipping any variable of the clause would gain w.
                for (int k = 0; k < len; ++k) score[static_cast<size_t>(cl[static_cast<size_t>(k)].var)] += w;
                push_unsat(o.clause);
            }
        }
    }
    score[static_cast<size_t>(v)] = -s;
    update_goodvarstack1(v);
}

void WeightedSearch::update_goodvarstack1(int v) {
    // Walks downwards because remove_good moves the last entry into the freed slot, and that entry
    // has already been examined. Removal comes before insertion, so just the old entries are
    // swept.
    for (int i = static_cast<int>(good_vars.size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= good_vars.size()) continue;
        const int u = good_vars[static_cast<size_t>(i)];
        if (score[static_cast<size_t>(u)] <= 0) remove_good(u);
    }
    if (use_neighbours) {
        // Apart from v, a flip changes scores only of variables that share a clause with it, so no
        // others need to be offered.
        for (const int u : var_neighbours[static_cast<size_t>(v)]) push_good(u);
        return;
    }
    const auto& occ = var_occs[static_cast<size_t>(v)];
    for (int i = 0; i < var_occ_count[static_cast<size_t>(v)]; ++i) {
        const size_t c = static_cast<size_t>(occ[static_cast<size_t>(i)].clause);
        for (int k = 0; k < clause_len[c]; ++k) push_good(clause_lits[c][static_cast<size_t>(k)].var);
    }
    // The clause scan also offers v itself, unlike the neighbour lists. After a flip that made
    // things worse v has a positive score, and leaving it listed would invite undoing the step at
    // once.
    if (good_var_pos[static_cast<size_t>(v)] != -1 && score[static_cast<size_t>(v)] > 0) remove_good(v);
}

void WeightedSearch::update_clause_weights() {
    // Smoothing also needs more raised hard clauses than raised_hard_min; without them the weights
    // are increased.
    if (chance(smooth_prob) && raised_hard_count > raised_hard_min) smooth_weights();
    else increase_weights();
}

void WeightedSearch::increase_weights() {
    for (const int c : hard_unsat) {
        const size_t ci = static_cast<size_t>(c);
        dyn_weight[ci] += hard_weight_inc;
        // True at the first raise from the base weight 1, for example 4 with an increment of 3, so
        // a clause is listed once. Later raises give 7, 10 and so on.
        if (dyn_weight[ci] == hard_weight_inc + 1) {
            raised_hard.push_back(c);
            ++raised_hard_count;
        }
        for (int k = 0; k < clause_len[ci]; ++k) {
            const int u = clause_lits[ci][static_cast<size_t>(k)].var;
            // Unsatisfied clauses add their weight to each of their variables, so the increment
            // goes to all of them and may lift some into good_vars.
            score[static_cast<size_t>(u)] += static_cast<int64_t>(hard_weight_inc);
            push_good(u);
        }
    }
    for (const int c : soft_unsat) {
        const size_t ci = static_cast<size_t>(c);
        // The test comes before the raise: with cap 500, a clause at 500 still goes to 501 and is
        // then skipped.
        if (dyn_weight[ci] > soft_weight_cap) continue;
        dyn_weight[ci] += 1;
        // Soft clauses start at different weights, so a flag is needed to tell whether one is
        // already listed.
        if (dyn_weight[ci] > 1 && !in_raised_soft[ci]) {
            in_raised_soft[ci] = 1;
            raised_soft.push_back(c);
        }
        for (int k = 0; k < clause_len[ci]; ++k) {
            const int u = clause_lits[ci][static_cast<size_t>(k)].var;
            score[static_cast<size_t>(u)] += 1;
            push_good(u);
        }
    }
}

void WeightedSearch::smooth_weights() {
    for (size_t i = 0; i < raised_hard.size();) {
        const size_t c = static_cast<size_t>(raised_hard[i]);
        // Just satisfied clauses are lowered; unsatisfied ones keep the pressure they built up.
        // With a true count of 1, the sole support pays less for breaking the clause, so its score
        // rises.
        if (true_count[c] > 0) {
            dyn_weight[c] -= hard_weight_inc;
            if (true_count[c] == 1) {
                score[static_cast<size_t>(true_var[c])] += static_cast<int64_t>(hard_weight_inc);
                push_good(true_var[c]);
            }
            // Hard weights are 1 plus a multiple of the increment, so repeated lowering lands
            // exactly on 1 and the clause leaves the list.
            if (dyn_weight[c] == 1) {
                raised_hard[i] = raised_hard.back();
                raised_hard.pop_back();
                --raised_hard_count;
                // The slot now holds the former last entry, so i stays where it is to examine that
                // one too.
                continue;
            }
        }
        ++i;
    }
    for (size_t i = 0; i < raised_soft.size();) {
        const size_t c = static_cast<size_t>(raised_soft[i]);
        if (true_count[c] > 0) {
            // Listed soft clauses stand above 1, so this cannot wrap. A clause may fall below its
            // input weight, which affects the search but not the cost, since soft_unsat_weight
            // uses input_weight.
            dyn_weight[c] -= 1;
            if (true_count[c] == 1) {
                score[static_cast<size_t>(true_var[c])] += 1;
                push_good(true_var[c]);
            }
            if (dyn_weight[c] == 1 && in_raised_soft[c]) {
                in_raised_soft[c] = 0;
                raised_soft[i] = raised_soft.back();
                raised_soft.pop_back();
                continue;
            }
        }
        ++i;
    }
}

void WeightedSearch::update_goodvarstack2(int v) {
    for (int i = static_cast<int>(good_vars.size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= good_vars.size()) continue;
        const int u = good_vars[static_cast<size_t>(i)];
        if (score[static_cast<size_t>(u)] <= 0) remove_good(u);
    }
    // Relies on the neighbour lists alone, which stay empty when build_neighbor_relation was not
    // run.
    for (const int u : var_neighbours[static_cast<size_t>(v)]) push_good(u);
}

// Returns when a feasible assignment with no unsatisfied soft weight is found or the tries run
// out. Each try starts again from init, while best_value and best_soft_weight carry over.
void WeightedSearch::local_search(const zt::zt_vector<int>& start) {
    settings();
    for (int64_t tries = 1; tries < try_limit; ++tries) {
        init(start);
        for (int64_t step = 1; step < step_limit; ++step) {
            // Tested before each flip, so the starting assignment can already count as a solution.
            // Later ones must be strictly better.
            if (hard_unsat_count == 0 && soft_unsat_weight < best_soft_weight) {
                // Each improvement grants another no_improve_steps from here: one at step 500
                // moves the limit to 10000500. The limit stays in force for later tries, since
                // settings runs once before the loop.
                step_limit = step + no_improve_steps;
                best_soft_weight = soft_unsat_weight;
                best_feasible = 1;
                best_value = cur_value;
                best_time = zt::get_system_time_sec();
                if (best_soft_weight == 0) return;
            }
            const int v = pick_var();
            flip(v);
            // Steps count from 1, so a flipped variable differs from one still at 0.
            last_flip[static_cast<size_t>(v)] = step;
        }
    }
}

void WeightedSearch::print_best_solution() const {
    if (best_feasible == 0) return;
    std::string text;
    // Values 1, 0, 1 give the text "v 1 -2 3". The size test ends the loop at once if best_value
    // has been released.
    for (int i = 1; i <= num_vars && static_cast<size_t>(i) < best_value.size(); ++i) {
        text += ' ';
        if (best_value[static_cast<size_t>(i)] == 0) text += '-';
        text += std::to_string(i);
    }
    mxpr::log_line(mxpr::log_info, "print_best_solution", __LINE__, [&text] { return zt::ssb("v%s", text).c_str(); });
}

// Recomputes the cost from the clauses and input weights instead of trusting the running counters.
// A false hard clause fails at once; otherwise the unsatisfied soft weight must equal
// best_soft_weight exactly.
bool WeightedSearch::verify_sol() const {
    uint64_t weight = 0;
    for (int c = 0; c < num_clauses; ++c) {
        const size_t ci = static_cast<size_t>(c);
        bool sat = false;
        for (int k = 0; k < clause_len[ci] && !sat; ++k) {
            const litk& l = clause_lits[ci][static_cast<size_t>(k)];
            sat = static_cast<size_t>(l.var) < best_value.size() && best_value[static_cast<size_t>(l.var)] == l.positive;
        }
        if (sat) continue;
        if (hard(c)) return false;
        weight += input_weight[ci];
    }
    return weight == best_soft_weight;
}

void WeightedSearch::simple_print() const {
    if (best_feasible == 1) verify_sol();
}

} // namespace wls
