// WBO: core-guided search with exactly-one relaxation of cores, weight strategies and a fresh DADE
// solver after every core.
#include <set>

#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

// Chooses between the plain search and the search by weight levels. Levels need a weighted problem
// and mode 1 or 2; a largest weight of 1 leaves only one level, so the mode is dropped to 0 first.
zt::result_status WBO::search() {
    // Only the models this search finds count (not the preprocessor's best model).
    maxsat_formula->model.clear();
    if (maxsat_formula->max_weight == 1) weightMode = 0;
    if (symmetryOn) initSymmetry();
    if (maxsat_formula->problem_type != 0 && weightMode != 0) {
        if (weightMode != 1 && weightMode != 2) return zt::result_status::error;
        return reconstruct_answer(weightSearch());
    }
    return reconstruct_answer(normalSearch());
}

// Running out of time or budget still answers sat once a model is stored; otherwise the solver's
// own answer passes through.
zt::result_status WBO::undecided(zt::result_status r) const {
    return maxsat_formula->model.empty() ? r : zt::result_status::sat;
}

// Solves the hard part before initAssumptions has added any assumptions. A model gives the first
// upper bound, and both searches stop with this answer if there is none.
zt::result_status WBO::unsatSearch() {
    using zt::result_status;
    if (!rebuildHardSolver() || !dade_solver) return result_status::error;
    const result_status r = search_dade_sat_solver(dade_solver, softAssumptions);
    if (r == result_status::unsat) {
        ++unsat_calls;
        return r;
    }
    if (r == result_status::sat) {
        const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
        ++sat_calls;
        // The bound holds the weight the set-up netted or preprocessing removed.
        ubCost = model_cost(model);
        maxsat_formula->model = model;
        printBound(ubCost);
    }
    return r;
}

// Each soft clause gets a fresh literal a, which is added to its clause: assuming not a enforces
// the clause, and leaving a free switches it off. The map is keyed by the positive literal, the
// form looked up from the conflict list, and stores an index because soft_clauses grows later.
void WBO::initAssumptions(zt::zt_vector<dade::Lit>& assumps) {
    MaxSATFormula& f = *maxsat_formula;
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) {
        const dade::Lit a = f.newLiteral(false);
        f.soft_clauses[i].assumption_lit = a;
        assumption_soft_map[a] = i;
        assumps.push_back(dade::neg(a));
    }
}

// Raises the lower bound core by core with every soft clause loaded. The first satisfiable answer
// is therefore optimal, since the model pays only for relaxations the cores forced.
zt::result_status WBO::normalSearch() {
    using zt::result_status;
    const result_status first = unsatSearch();
    // Without a model of the hard part (UNSAT, time-out, error) the search ends with that answer.
    if (first != result_status::sat) return first;
    initAssumptions(softAssumptions);
    if (!rebuildSolver()) return result_status::error;
    for (;;) {
        const result_status r = search_dade_sat_solver(dade_solver, softAssumptions);
        if (r == result_status::unsat) {
            zt::zt_vector<dade::Lit> core;
            const weight_t c = price_core(core);
            if (c == 0) return result_status::error;
            // The model already stored costs as much as the proven bound, so no further relaxation
            // is needed.
            if (lbCost == ubCost) return result_status::optimum;
            relaxCore(core, c, softAssumptions);
            // relaxCore changes only the formula; the solver sees the new literals and clauses
            // after this rebuild.
            if (!rebuildSolver()) return result_status::error;
            continue;
        }
        if (r != result_status::sat) return undecided(r);
        const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
        ++sat_calls;
        ubCost = model_cost(model);
        printBound(lbCost);
        maxsat_formula->model = model;
        return result_status::optimum;
    }
}

// Loads only soft clauses whose weight reaches max_weight, and lowers that level whenever the
// loaded part is satisfiable. Models of a partial load improve the upper bound; the search ends
// when the bounds meet or when a model satisfies the full load.
zt::result_status WBO::weightSearch() {
    using zt::result_status;
    const result_status first = unsatSearch();
    if (first != result_status::sat) return first;
    initAssumptions(softAssumptions);
    // Must precede the rebuild, which filters the soft clauses by max_weight.
    updateCurrentWeight(weightMode);
    if (!rebuildWeightSolver(weightMode)) return result_status::error;
    MaxSATFormula& f = *maxsat_formula;
    for (;;) {
        const result_status r = search_dade_sat_solver(dade_solver, softAssumptions);
        if (r == result_status::unsat) {
            zt::zt_vector<dade::Lit> core;
            const weight_t c = price_core(core);
            if (c == 0) return result_status::error;
            relaxCore(core, c, softAssumptions);
            if (!rebuildWeightSolver(weightMode)) return result_status::error;
            continue;
        }
        if (r != result_status::sat) return undecided(r);
        const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
        ++sat_calls;
        if (softsInSolver == f.soft_clauses.size()) {
            // Every soft clause is in the solver: the model costs exactly the lower bound.
            if (lbCost < ubCost) {
                ubCost = lbCost;
                f.model = model;
                printBound(lbCost);
            }
            return result_status::optimum;
        }
        // The model satisfies this level only, so its cost over the formula may exceed the lower
        // bound and is computed in full.
        updateCurrentWeight(weightMode);
        const weight_t cost = model_cost(model);
        if (cost < ubCost) {
            ubCost = cost;
            f.model = model;
            printBound(ubCost);
        }
        if (ubCost == lbCost) return result_status::optimum;
        if (!rebuildWeightSolver(weightMode)) return result_status::error;
    }
}

// Has to run before relaxCore: the count raised here is the core number that symmetryLog records,
// and the weights must still be those the core was found with.
weight_t WBO::price_core(zt::zt_vector<dade::Lit>& core) {
    ++unsat_calls;
    core = dade_solver->get_conflict_list();
    // The hard part has a model, so a core is never empty.
    if (core.empty()) return 0;
    const weight_t c = computeCostCore(core);
    lbCost += c;
    return c;
}

// The core costs the smallest weight among its soft clauses: weights 5, 3 and 8 give 3. Literals
// outside the map are passed over, and an unweighted problem pays 1 per core.
weight_t WBO::computeCostCore(const zt::zt_vector<dade::Lit>& core) const {
    if (maxsat_formula->problem_type == 0) return 1;
    weight_t cost = c_no_weight;
    for (const dade::Lit p : core) {
        const auto it = assumption_soft_map.find(p);
        if (it == assumption_soft_map.end()) continue;
        const weight_t w = maxsat_formula->soft_clauses[it->second].weight;
        if (w < cost) cost = w;
    }
    return cost;
}

// Every soft clause of the core gains a fresh relaxation literal worth c, exactly one of which
// must be true. For weights 5 and 3 with c = 3, the second is relaxed in place, while the first
// drops to 2 and gains a relaxed copy of weight 3.
void WBO::relaxCore(const zt::zt_vector<dade::Lit>& core, weight_t c, zt::zt_vector<dade::Lit>& assumps) {
    MaxSATFormula& f = *maxsat_formula;
    zt::zt_vector<dade::Lit> newRelax;
    for (const dade::Lit p : core) {
        const auto it = assumption_soft_map.find(p);
        if (it == assumption_soft_map.end()) continue;
        const uint64_t i = it->second;
        if (f.soft_clauses[i].weight == c) {
            const dade::Lit r = f.newLiteral(false);
            f.soft_clauses[i].relaxation_lits.push_back(r);
            newRelax.push_back(r);
            // Comes after the push, because symmetryLog reads the last relaxation literal.
            if (symmetryOn) symmetryLog(i);
            continue;
        }
        // The heavier soft clause keeps the rest of its weight; a copy of weight c is relaxed.
        f.soft_clauses[i].weight -= c;
        // Copied because addSoftClause grows soft_clauses, and a reference to an element could
        // dangle.
        const zt::zt_vector<dade::Lit> lits = f.soft_clauses[i].clause;
        zt::zt_vector<dade::Lit> relaxation = f.soft_clauses[i].relaxation_lits;
        const dade::Lit r = f.newLiteral(false);
        relaxation.push_back(r);
        newRelax.push_back(r);
        f.addSoftClause(c, lits, relaxation);
        // The copy needs its own assumption, so that later cores can name it apart from the
        // remainder, which keeps the old one.
        const dade::Lit a = f.newLiteral(false);
        f.soft_clauses.back().assumption_lit = a;
        assumption_soft_map[a] = f.soft_clauses.size() - 1;
        assumps.push_back(dade::neg(a));
        if (symmetryOn) symmetryLog(f.soft_clauses.size() - 1);
    }
    encodeEO(newRelax);
    core_size_sum += core.size();
}

// Adds a ladder of n - 1 helper literals as hard clauses of the formula, so later rebuilds load it
// again. For n = 3, s[0] equals lits[0], s[1] equals s[0] or lits[1], and lits[2] is true exactly
// when s[1] is false. An empty list adds nothing; a single literal is simply asserted.
void WBO::encodeEO(const zt::zt_vector<dade::Lit>& lits) {
    MaxSATFormula& f = *maxsat_formula;
    const size_t n = lits.size();
    if (n == 0) return;
    if (n == 1) {
        f.addHardClause(lits);
        return;
    }
    // s[j]: one of lits[0..j] is true.
    zt::zt_vector<dade::Lit> s;
    for (size_t j = 0; j + 1 < n; ++j) s.push_back(f.newLiteral(false));
    const auto add = [&f](std::initializer_list<dade::Lit> c) { f.addHardClause(zt::zt_vector<dade::Lit>(c)); };
    using dade::neg;
    for (size_t j = 0; j < n; ++j) {
        if (j == 0) {
            add({lits[0], neg(s[0])});
            add({neg(lits[0]), s[0]});
        } else if (j + 1 < n) {
            add({neg(s[j - 1]), s[j]});
            // Keeps s[j] false until some literal up to j is true. Without it the ladder could
            // claim a true literal where there is none, and the last step would not force one.
            add({lits[j], neg(s[j]), s[j - 1]});
            add({neg(lits[j]), s[j]});
            // The at-most-one part: lits[j] cannot follow an earlier true literal.
            add({neg(lits[j]), neg(s[j - 1])});
        } else {
            add({lits[n - 1], s[n - 2]});
            add({neg(lits[n - 1]), neg(s[n - 2])});
        }
    }
}

// Finds the largest weight strictly below w, but at least 1. Among weights 9, 4 and 2, level 9
// leads to 4, and level 2 leads to 1.
weight_t WBO::findNextWeight(weight_t w) const {
    weight_t next = 1;
    for (const Soft& s : maxsat_formula->soft_clauses)
        if (s.weight > next && s.weight < w) next = s.weight;
    return next;
}

weight_t WBO::findNextWeightDiversity(weight_t w) const {
    const uint64_t softs = maxsat_formula->soft_clauses.size();
    bool findNext = false;
    for (;;) {
        // With one model so far, the current level itself is tested first; after later models the
        // level drops before the test, so the search moves on.
        if (sat_calls > 1 || findNext) w = findNextWeight(w);
        for (;;) {
            // Each candidate costs a pass over the soft clauses; once the time is up the weight
            // stands (no solve runs after that).
            if (global_time_up()) return w;
            level_count count(w);
            for (const Soft& s : maxsat_formula->soft_clauses) count.add(s.weight);
            // Level 1 admits every soft clause of positive weight: the rule never goes below it.
            if (softs == 0 || count.diverse() || count.n == softs || w <= 1) return w;
            if (sat_calls != 1) break;
            findNext = true;
            w = findNextWeight(w);
        }
    }
}

void WBO::updateCurrentWeight(int mode) {
    MaxSATFormula& f = *maxsat_formula;
    weight_t w = 0;
    if (mode == 1) w = findNextWeight(f.max_weight);
    else if (mode == 2) w = findNextWeightDiversity(f.max_weight);
    else return;
    // max_weight doubles as the current level of the weight search, so its earlier value is lost
    // here.
    if (w != f.hard_weight) f.max_weight = w;
}

// The clause is the soft clause, its relaxation literals and its assumption literal; any one of
// the latter two kinds satisfies it. The caller's buffer is overwritten on each call.
void WBO::add_soft_to_solver(const Soft& soft, zt::zt_vector<dade::Lit>& clause) {
    clause = soft.clause;
    clause.insert(clause.end(), soft.relaxation_lits.begin(), soft.relaxation_lits.end());
    clause.push_back(soft.assumption_lit);
    dade_solver->addClause(clause);
}

bool WBO::rebuildHardSolver() {
    if (!fresh_dade_solver(*this, "rebuildHardSolver", c_invalid_solver)) return false;
    return encode_formula_constraints(*this, *maxsat_formula);
}

bool WBO::rebuildSolver() {
    if (!fresh_dade_solver(*this, "rebuildSolver", c_invalid_solver)) return false;
    if (symmetryOn) symmetryBreaking();
    zt::zt_vector<dade::Lit> clause;
    for (const Soft& s : maxsat_formula->soft_clauses) add_soft_to_solver(s, clause);
    return encode_formula_constraints(*this, *maxsat_formula);
}

bool WBO::rebuildWeightSolver(int) {
    if (!fresh_dade_solver(*this, "rebuildWeightSolver", "rebuild weight solver: Invalid solver (vaza_solver = %s)")) return false;
    if (symmetryOn) symmetryBreaking();
    // Counted anew on every rebuild; weightSearch compares it with the number of soft clauses to
    // recognise a full load.
    softsInSolver = 0;
    zt::zt_vector<dade::Lit> clause;
    for (const Soft& s : maxsat_formula->soft_clauses) {
        // The level comes from max_weight, not from the argument. Skipped clauses keep their
        // assumptions, but those literals then occur in no soft clause of the solver.
        if (s.weight < maxsat_formula->max_weight) continue;
        add_soft_to_solver(s, clause);
        ++softsInSolver;
    }
    return encode_formula_constraints(*this, *maxsat_formula);
}

} // namespace omsat
