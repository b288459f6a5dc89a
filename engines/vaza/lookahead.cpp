// Lookahead for cube-and-conquer: the splitting literal is the probe of the binary implication
// graph with the longest propagation (failed probes learn their units), or the most occurring
// literal once a stop is asked; cubes split the assumptions up to a depth.
#include "engines/vaza/internal.h"
#include "engines/vaza/radix.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <climits>

namespace vaza {

namespace {
// Chooses literals to split on and grows a set of cubes from them. generate_cubes works in rounds:
// it assumes a cube, asks lookahead_probing for a literal and replaces the cube by its two
// extensions, while lookahead asks for a single literal. Once a stop is requested, cheaper
// occurrence counts replace probing. The methods share the solver's trail, assumptions and
// terminate flag, so the caller's assumptions are saved and put back. This value, which is no
// literal, reports that the formula was refuted, as distinct from 0 for "nothing to split on".
constexpr int refuted = INT_MIN;
} // namespace

bool InternalState::lookahead_usable(int idx) const {
    const Flags& f = flags(idx);
    return f.is_active() && f.assumed == 0;
}

// Returns 0 when the formula is already solved, when probing refutes it and when no literal is
// left to split on, so 0 alone does not tell these cases apart.
int InternalState::lookahead() {
    start(profile_module::lookahead);
    lookingahead = true;
    int res = already_solved();
    if (res == 0) res = restore_clauses();
    int lit = 0;
    if (res == 0) {
        lit = lookahead_probing();
        if (lit == refuted) lit = 0;
    }
    reset_solving();
    report_solving(res);
    lookingahead = false;
    stop(profile_module::lookahead);
    return lit;
}

void InternalState::lookahead_generate_probes() {
    count_probe_noccs();
    for (int idx = 1; idx <= max_var; ++idx) {
        // A literal becomes a probe if its negation has occurrences, since assigning it then has
        // clauses to propagate through. The propfixed test skips probes for which no new unit has
        // been fixed since the recorded count; the value -1 set in lookahead_probing lets them all
        // pass. Both signs of a variable can qualify.
        if (noccs(idx) > 0 && propfixed[vlit(-idx)] < stats.fixed.all) probes.push_back(-idx);
        if (noccs(-idx) > 0 && propfixed[vlit(idx)] < stats.fixed.all) probes.push_back(idx);
    }
    sort_probes();
}

void InternalState::lookahead_flush_probes() { flush_probes(); }

int InternalState::lookahead_next_probe() { return next_probe(true); }

// Counts occurrences in irredundant clauses that are not garbage and returns the literal with the
// highest count, or 0 if no usable unassigned variable occurs.
int InternalState::most_occurring_literal() {
    init_noccs();
    for (const Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int lit : *c)
            if (active(lit)) ++noccs(lit);
    }
    if (unsat) {
        // The counters are released on this early exit as well as on the normal one.
        reset_noccs();
        return refuted;
    }
    propagate();
    int best = 0;
    int64_t count = 0;
    for (int idx = 1; idx <= max_var; ++idx) {
        if (!lookahead_usable(idx) || values[idx] != 0) continue;
        // The negative literal is tested first and the comparison is strict, so ties go to the
        // lower variable and to its negative sign: with 4 occurrences of both 3 and -3, -3 is
        // kept.
        if (noccs(-idx) > count) {
            count = noccs(-idx);
            best = -idx;
        }
        if (noccs(idx) > count) {
            count = noccs(idx);
            best = idx;
        }
    }
    reset_noccs();
    return best;
}

// Runs at decision level 0 and returns a literal, 0 or refuted. It clears the terminate flag on
// entry, so what cuts the probing short is a stop that arrives while it runs.
int InternalState::lookahead_probing() {
    if (stats.active == 0) return 0;
    terminate_requested.store(false, std::memory_order_seq_cst);
    if (unsat) return refuted;
    if (level() > 0) backtrack(0);
    if (!propagate()) {
        learn_empty_clause();
        return refuted;
    }
    if (terminate_requested.load(std::memory_order_seq_cst)) return most_occurring_literal();
    decompose();
    if (ternary()) decompose();
    mark_duplicated_binary_clauses_as_garbage();
    lim.conflicts = -1;
    // Probes left from an earlier round are filtered before they are used again.
    if (!probes.empty()) lookahead_flush_probes();
    // -1 lies below any count of fixed units, so a round can try a literal that was already probed
    // in an earlier one.
    for (int v = 1; v <= max_var; ++v) propfixed[vlit(v)] = propfixed[vlit(-v)] = -1;
    propagated = propagated2 = trail.size();
    // This is the fallback answer if there turns out to be nothing to probe or a stop comes before
    // the first probe.
    int res = most_occurring_literal();
    mode_flags |= mode_probe;
    if (unsat) {
        mode_flags &= ~static_cast<unsigned>(mode_probe);
        return refuted;
    }
    int64_t best = -1;
    while (!terminate_requested.load(std::memory_order_seq_cst)) {
        const int probe = lookahead_next_probe();
        if (probe == 0) break;
        ++stats.lookahead_probes;
        probe_assign_decision(probe);
        int64_t score = 0;
        if (probe_propagate()) {
            // The trail length has to be read before backtracking, which removes the propagated
            // literals. A probe that leaves 40 literals on the trail beats one that leaves 25.
            score = static_cast<int64_t>(trail.size());
            backtrack(0);
        } else {
            failed_literal(probe);
        }
        probehbr_chains.clear();
        if (score > best) {
            best = score;
            res = probe;
        } else if (score == best && res != 0 && btab[vidx(probe)] > btab[vidx(res)]) {
            res = probe;
        }
        if (unsat) {
            // The probe mode bit is cleared on each way out after it was set, so it does not leak
            // into later search.
            mode_flags &= ~static_cast<unsigned>(mode_probe);
            return refuted;
        }
    }
    mode_flags &= ~static_cast<unsigned>(mode_probe);
    if (unsat) return refuted;
    // Units learned from failed probes may still await full propagation; a conflict here refutes
    // the formula.
    if (propagated < trail.size()) {
        if (!propagate()) {
            learn_empty_clause();
            return refuted;
        }
        sort_watches();
    }
    return res;
}

// Orders the variables by occurrences of both signs together, most frequent first and ties by
// index. If variable 4 occurs 7 times and variables 2 and 5 occur 3 times, the order begins 4, 2,
// 5. Index 0 is in the list too, so readers must skip it.
void InternalState::lookahead_populate_locc(std::vector<int>& order) {
    std::vector<std::pair<int, uint32_t>> occ(static_cast<size_t>(max_var) + 1);
    for (int v = 0; v <= max_var; ++v) occ[static_cast<size_t>(v)] = {v, 0};
    for (const Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int lit : *c)
            if (active(lit)) ++occ[static_cast<size_t>(vidx(lit))].second;
    }
    std::sort(occ.begin(), occ.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    order.clear();
    order.reserve(static_cast<size_t>(max_var));
    for (const auto& [v, count] : occ) order.push_back(v);
}

// The order is computed once, so usability and value are tested again here at the time of the
// query. The literal returned is positive, or 0 if no variable is left.
int InternalState::lookahead_locc(const std::vector<int>& order) const {
    for (const int v : order)
        if (v != 0 && lookahead_usable(v) && values[v] == 0) return v;
    return 0;
}

// Returns false, with no cubes and status 0, if there is no active variable or the depth is 0.
// Otherwise it returns true, and status 20 reports unsatisfiable.
bool InternalState::generate_cubes(CubesWithStatus& result, int depth, int min_depth) {
    std::vector<raw_clause>& cubes = result.cubes;
    result.status = 0;
    cubes.clear();
    if (stats.active == 0 || depth == 0) return false;
    lookingahead = true;
    start(profile_module::lookahead);
    terminate_requested.store(false, std::memory_order_seq_cst);
    int res = already_solved();
    if (res == 0) res = restore_clauses();
    if (res != 0 || unsat) {
        lookingahead = false;
        res = solve(true);
        lookingahead = true;
        if (res != 0 || unsat) {
            result.status = 20;
            lookingahead = false;
            stop(profile_module::lookahead);
            return true;
        }
    }
    reset_limits();
    // reset_assumptions runs for each cube below, so the caller's assumptions are copied here and
    // assumed again at the end.
    const std::vector<int> saved = assumptions.literals;
    // Splitting starts from one cube, the caller's assumptions. A round at most doubles the set,
    // so depth 3 gives up to 8 cubes.
    cubes.push_back(assumptions);
    std::vector<int> order;
    lookahead_populate_locc(order);
    std::vector<raw_clause> current;
    for (int i = 0; i < depth && !unsat; ++i) {
        current.swap(cubes);
        cubes.clear();
        for (const raw_clause& c : current) {
            reset_assumptions();
            for (const int lit : c.literals) assume(lit);
            restore_clauses();
            if (!unsat && level() == 0 && !propagate()) learn_empty_clause();
            // A refutation while splitting refutes the formula itself (cube literals are only
            // assumed): generation ends with no cubes and the formula unsatisfiable.
            if (unsat) break;
            const int lit = terminate_requested.load(std::memory_order_seq_cst) ? lookahead_locc(order) : lookahead_probing();
            if (unsat || lit == refuted) break;
            if (lit != 0) {
                // The two extensions differ in the sign of lit, so together they cover exactly
                // what the cube covered.
                raw_clause a{c.id, c.literals}, b{c.id, c.literals};
                a.literals.push_back(lit);
                b.literals.push_back(-lit);
                cubes.push_back(std::move(a));
                cubes.push_back(std::move(b));
            } else {
                // A cube that cannot be split is carried over; dropping it would leave part of the
                // search space uncovered.
                cubes.push_back(c);
            }
        }
        // The test comes after a round: with min_depth 2 and a larger depth, a pending stop ends
        // the loop after the round with i = 2 at the earliest.
        if (i >= min_depth && terminate_requested.load(std::memory_order_seq_cst)) break;
    }
    if (unsat) {
        cubes.clear();
        result.status = 20;
    }
    reset_assumptions();
    for (const int lit : saved) assume(lit);
    lookingahead = false;
    stop(profile_module::lookahead);
    return true;
}

// Rejects a cube that holds a 0, a repeated literal or a literal with its negation. It sorts a
// copy, so the cube keeps its order. Comparing neighbours is enough as long as the ordering puts
// literals of one variable side by side, as with 3 and -3 in {3, -1, -3}.
bool non_tautological_cube(const raw_clause& cube) {
    std::vector<int> lits = cube.literals;
    std::sort(lits.begin(), lits.end(), clause_lit_less_than());
    for (size_t k = 0; k < lits.size(); ++k) {
        if (lits[k] == 0) return false;
        // Negating in 64 bits avoids the overflow that -INT_MIN would cause in int.
        if (k > 0 &&
            (lits[k] == lits[k - 1] || static_cast<int64_t>(lits[k]) == -static_cast<int64_t>(lits[k - 1])))
            return false;
    }
    return true;
}

} // namespace vaza
