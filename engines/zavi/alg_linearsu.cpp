// Linear SAT-UNSAT search, plain and level by level for multilevel weights.
#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

// Minimises the cost of falsified soft clauses from above: find a model, measure its cost, demand
// a strictly cheaper one, and stop when the solver finds none. The plain search bounds the whole
// objective at once, through a pseudo-Boolean encoding for weighted input (type 1) and a
// cardinality encoding otherwise. The level search minimises one weight at a time in the order of
// bmo_weights and freezes each result as a bound for the levels after it. Both create relaxation
// literals first, then rebuild the solver, then encode bounds over objectiveLits. An empty
// maxsat_formula->model means that no answer has been stored yet.
zt::result_status LinearSU::search() {
    // Only the models this search finds count (not the preprocessor's best model).
    maxsat_formula->model.clear();
    const int type = maxsat_formula->problem_type;
    if (type == 1) weightsAreBMO = isBMO(true);
    encoder->init_solvers(dade_solver, vaza_solver);
    printConfiguration1(weightsAreBMO, type);
    // A weighted formula without soft clauses has no weight levels: the plain search handles it.
    if (type == 1 && bmoEnabled && weightsAreBMO && !bmo_weights.empty()) return reconstruct_answer(bmoSearch());
    return reconstruct_answer(normalSearch());
}

// Within one weight level all weights are equal, so the level search counts literals and reports
// the cardinality encoding even for weighted input.
void LinearSU::printConfiguration1(bool bmo, int problem_type) {
    print_LinearSU_configuration();
    if (problem_type == 0 || bmo) print_Card_configuration(encoder->cardinality_encoding);
    else print_PB_configuration(encoder->pb_encoding);
}

// Literals and weights are pushed in pairs, so index i in both objective lists means the same soft
// clause. The method appends, so it must run once per search and before the solver is rebuilt.
void LinearSU::initRelaxation() {
    for (Soft& s : maxsat_formula->soft_clauses) {
        const dade::Lit r = maxsat_formula->newLiteral(false);
        s.relaxation_lits.push_back(r);
        objectiveLits.push_back(r);
        objectiveWeights.push_back(s.weight);
    }
}

// The encoder is given the solver pointers again after each rebuild, because its clauses must land
// in the solver that is searched next.
bool LinearSU::rebuildSolver(uint64_t min_weight) {
    if (!rebuild_with_relaxed_softs(*this, min_weight)) return false;
    encoder->init_solvers(dade_solver, vaza_solver);
    return true;
}

// Makes the solver's next decisions start near the last model: a true argument asks for the value
// false, as in MiniSat, so the comparison is with l_False.
void LinearSU::savePhase() {
    const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
    // The model may be shorter than the input's variable range, or longer because of encoding
    // variables, so the loop stops at the smaller of the two.
    const uint64_t n = std::min<uint64_t>(maxsat_formula->initial_var_count, model.size());
    for (uint64_t v = 0; v < n; ++v) dade_solver->setPolarity(static_cast<int>(v), model[v] == dade::l_False);
    for (const Soft& s : maxsat_formula->soft_clauses) {
        if (s.relaxation_lits.empty()) continue;
        const int v = dade::var(s.relaxation_lits[0]);
        if (static_cast<size_t>(v) < model.size())
            dade_solver->setPolarity(v, dade_solver->get_model_item(static_cast<size_t>(v)) == dade::l_False);
    }
}

// A search cut short still reports sat when a model is stored: the answer is valid but not proved
// optimal.
zt::result_status LinearSU::undecided(zt::result_status r) const {
    return maxsat_formula->model.empty() ? r : zt::result_status::sat;
}

zt::result_status LinearSU::normalSearch() {
    using zt::result_status;
    initRelaxation();
    if (!rebuildSolver(1)) return result_status::error;
    const bool without_objective = pb_input_without_objective();
    for (;;) {
        const result_status r = searchSATSolverE(dade_solver);
        if (r != result_status::sat) {
            if (r != result_status::unsat) return undecided(r);
            ++unsat_calls;
            // With a stored model, unsat refutes only the bound of cost - 1, so that model is
            // optimal. Without one, no bound has been added yet and the relaxed formula itself has
            // no solution.
            return maxsat_formula->model.empty() ? result_status::unsat : result_status::optimum;
        }
        const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
        ++sat_calls;
        // The reported cost holds the weight the set-up netted or preprocessing removed; the bound
        // below is on the working objective, which the fixed cost is not part of.
        const weight_t reported = model_cost(model);
        const weight_t cost = reported - fixed_cost();
        maxsat_formula->model = model;
        savePhase();
        if (!without_objective) printBound(reported);
        // Nothing is left to improve at zero, and returning here also keeps cost - 1 below from
        // passing under zero.
        if (cost == 0) {
            ubCost = reported;
            return without_objective ? result_status::sat : result_status::optimum;
        }
        // For a reported cost of 12 with 2 fixed, cost is 10 and the next model may cost at most 9
        // on the working objective.
        const weight_t k = cost - 1;
        bool ok = true;
        if (maxsat_formula->problem_type == 1) {
            if (encoder->hasPBEncoding()) {
                ok = encoder->updatePB(k);
            } else {
                // The size estimate can change the encoding only here, before the first bound is
                // built; later rounds tighten the existing encoding through updatePB.
                if (encoder->pb_encoding == 1 && encoder->predictPB(objectiveLits, objectiveWeights, k) > 2999999)
                    encoder->pb_encoding = 2;
                ok = encoder->encodePB(objectiveLits, objectiveWeights, k);
            }
        } else if (encoder->hasCardEncoding()) {
            encoder->updateCardinality(static_cast<int64_t>(k));
        } else {
            ok = encoder->encodeCardinality(objectiveLits, static_cast<int64_t>(k));
        }
        ubCost = reported;
        // A bound the solver refuses as inconsistent proves the last model optimal; one cut short
        // by the time limit ends the search as a time-out.
        if (!ok && !dade_solver->okay()) return result_status::optimum;
        if (!ok) return global_time_up() ? undecided(result_status::timeout) : result_status::error;
    }
}

// Starts a level: rebuilds the solver, narrows the objective to soft clauses of exactly this
// weight, and adds the bounds of finished levels again. level_bounds[j] belongs to level_lits[j],
// so the two lists must grow together.
bool LinearSU::rebuildBMO(const zt::zt_vector<zt::zt_vector<dade::Lit>>& level_lits,
                          const zt::zt_vector<int>& level_bounds, uint64_t weight) {
    if (!rebuildSolver(weight)) return false;
    objectiveLits.clear();
    objectiveWeights.clear();
    for (const Soft& s : maxsat_formula->soft_clauses) {
        if (s.weight != weight || s.relaxation_lits.empty()) continue;
        objectiveLits.push_back(s.relaxation_lits[0]);
        objectiveWeights.push_back(s.weight);
    }
    for (size_t j = 0; j < level_lits.size(); ++j) {
        // A fresh encoding per frozen level: the encoder holds one at a time.
        encoder->reset_data();
        if (!encoder->encodeCardinality(level_lits[j], level_bounds[j])) {
            dade_solver->set_build_error(true);
            return false;
        }
    }
    // Dropping the last frozen encoding lets the current level build its own first bound instead
    // of tightening a finished level's.
    encoder->reset_data();
    return true;
}

// lbCost accumulates the proven cost of finished levels. prev is the weighted cost of the latest
// model in the current level, and 0 means that no bound has been encoded for it.
zt::result_status LinearSU::bmoSearch() {
    using zt::result_status;
    initRelaxation();
    size_t level = 0;
    uint64_t w = bmo_weights[0];
    const uint64_t last = bmo_weights.back();
    zt::zt_vector<zt::zt_vector<dade::Lit>> level_lits;
    zt::zt_vector<int> level_bounds;
    uint64_t prev = 0;
    if (!rebuildBMO(level_lits, level_bounds, w)) return result_status::error;
    ubCost = 0;
    for (;;) {
        const result_status r = searchSATSolverE(dade_solver);
        bool next_level = false;
        if (r == result_status::sat) {
            const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
            ++sat_calls;
            const uint64_t d = computeCostModel(model, w);
            // Models are stored at the last level alone, so a time-out at an earlier level returns
            // the solver's own verdict through undecided.
            if (w == last) {
                maxsat_formula->model = model;
                savePhase();
                // The lower bound already holds the weight the set-up netted or preprocessing removed.
                printBound(lbCost + d);
                ubCost = lbCost + d;
                if (d == 0) return result_status::optimum;
            } else if (d == 0) {
                level_lits.push_back(objectiveLits);
                level_bounds.push_back(0);
                next_level = true;
            }
            if (!next_level && d > 0) {
                // Turns weight into a count: with w = 10 and d = 30, q is 3 and the next model may
                // falsify at most 2 clauses of this level.
                const uint64_t q = d / w;
                if (prev == 0) {
                    if (!encoder->encodeCardinality(objectiveLits, static_cast<int64_t>(q) - 1))
                        return dade_solver->okay() || w != last ? result_status::error : result_status::optimum;
                } else {
                    encoder->updateCardinality(static_cast<int64_t>(q) - 1);
                }
                prev = d;
            }
        } else {
            if (r != result_status::unsat) return undecided(r);
            ++unsat_calls;
            if (w == last) return maxsat_formula->model.empty() ? result_status::unsat : result_status::optimum;
            level_lits.push_back(objectiveLits);
            // Unsat proves the previous model's count minimal. With prev = 30 and w = 10 the level
            // is frozen at 3 and lbCost grows by 30.
            level_bounds.push_back(static_cast<int>(prev / w));
            lbCost += prev;
            next_level = true;
        }
        if (next_level) {
            ++level;
            // next_level is set only while w differs from the last weight, so the raised index
            // stays inside bmo_weights.
            w = bmo_weights[level];
            if (!rebuildBMO(level_lits, level_bounds, w)) return result_status::error;
            prev = 0;
        }
    }
}

} // namespace omsat
