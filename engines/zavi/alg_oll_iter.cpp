// Iterative OLL: set-up, assumptions under the stratification level, the search loop with delayed
// reformulation, the model check on the input's clauses and the stratification rule.
#include <set>

#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"
#include "model/cnf_storage.h"

namespace omsat {

// Runs a core-guided MaxSAT search that assumes only the literals whose weight reaches
// currentWeight. setup() builds the solver and must find a model of the hard constraints first;
// weighted() then alternates solver calls with bound updates until lbCost meets ubCost. A core
// raises lbCost and lowers its literals' weights at once, but its totalizer waits in delayedCores
// until the next satisfiable call. A model goes through checkModel(), which may lower ubCost. Once
// a satisfiable call leaves no core to reformulate, currentWeight falls and lighter literals come
// into play.
void OLL_ITER::printConfiguration() {
    print_Card_configuration(cardinality_encoding);
}

zt::result_status OLL_ITER::search() {
    using zt::result_status;
    // Encoding 1 is required because reformulateCore() creates its encoders with that value fixed.
    if (cardinality_encoding != 1) {
        totalizer_only_error("search", __LINE__, "OLL", cardinality_encoding, ".");
        return result_status::error;
    }
    log_text(log_warning, "search", __LINE__, "WARNING: the OLL implementation has not been tested properly");
    printConfiguration();
    bool proceed = false;
    const result_status r = setup(proceed);
    // With proceed false the status is final, for example optimum when no soft clause is left to
    // satisfy. With proceed true a first model is stored and weighted() has to run.
    if (!proceed) {
        if (r == result_status::unsat) logPrint("No solutions to instance");
        if (r != result_status::optimum) return r;
        logPrint("Solved by preprocessing");
        // The weight the set-up netted from complementary unit softs is part of every cost.
        ubCost = removed_weight + standardize_offset;
        printBound(ubCost);
        if (preprocessing_active) reconstruct_original_model();
        return r;
    }
    const result_status w = weighted();
    if (w == result_status::error) return w;
    // Waits until the loop is over: up to then the stored model must stay in the solver's
    // variables, because hardenClauses() looks literals up in it.
    if (preprocessing_active && !maxsat_formula->model.empty()) reconstruct_original_model();
    return w;
}

zt::result_status OLL_ITER::setup(bool& proceed) {
    using zt::result_status;
    proceed = false;
    startTime = lastUbTime = lastLbTime = now_seconds();
    MaxSATFormula& f = *maxsat_formula;
    f.model.clear();
    initAssumptions();
    if (!rebuildSolver()) return result_status::error;
    solver_vars_at_setup = static_cast<uint64_t>(dade_solver->nVars());
    // Both start at the top weight, so a hardening pass can run as soon as the gap drops below
    // max_weight, and the stratification level can only come down from here.
    currentWeight = hardenLevel = f.max_weight;
    logPrint(zt::ssb("Init hard w = %s", zt::sat::weight_to_str(f.max_weight)).c_str());
    const result_status r = searchSATSolverE(dade_solver);
    if (r == result_status::sat) {
        checkModel(dade_solver->get_model());
        // sat_calls is therefore 1 when weighted() starts, which lets findNextWeightDiversity()
        // test the top weight before lowering it.
        ++sat_calls;
        if (f.soft_clauses.empty()) return result_status::optimum;
        proceed = true;
        return result_status::unknown;
    }
    // Only UNSAT is a proof; any other answer (time-out, error) ends the search with it.
    return r;
}

void OLL_ITER::initAssumptions() {
    MaxSATFormula& f = *maxsat_formula;
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) {
        Soft& s = f.soft_clauses[i];
        // Only clause[0] is read, so a soft clause has to arrive as a unit. The stored literal is
        // its negation, true when the soft clause is violated, and cores are looked up in that
        // form; setAssumptions() negates it back.
        const dade::Lit a = dade::neg(s.clause[0]);
        s.assumption_lit = a;
        const auto known = assumption_soft_map.find(a);
        if (known != assumption_soft_map.end() && known->second < i) {
            // Copies of one unit soft (the unweighted set-up keeps them) share their literal: the
            // first copy carries the summed weight, so each core lowers it once per copy.
            f.soft_clauses[known->second].weight += s.weight;
            // Three copies of weight 1 leave the first with weight 3 and the other two with 0,
            // adding 2 to removedLits. The zero weight keeps the undefined literal out of the
            // assumptions.
            s.weight = 0;
            s.assumption_lit = lit_Undef;
            ++removedLits;
            continue;
        }
        assumption_soft_map[a] = i;
        activeLits.insert(a);
    }
}

bool OLL_ITER::rebuildSolver() {
    // The formula's own pseudo-Boolean and cardinality constraints go in too: without them an OPB
    // input would be solved without its constraints.
    return rebuild_dade_solver(*this);
}

// Rebuilds the list for the current level and returns how many literals with weight left were held
// back. With currentWeight 4 and weights 6, 4, 3 and 0, two are assumed and 1 is returned. The
// level must be at least 1, or spent literals would be assumed too.
int OLL_ITER::setAssumptions(zt::zt_vector<dade::Lit>& assumptions) {
    assumptions.clear();
    int left = 0;
    for (const Soft& s : maxsat_formula->soft_clauses) {
        if (s.weight < currentWeight) {
            if (s.weight != 0) ++left;
        } else {
            assumptions.push_back(dade::neg(s.assumption_lit));
        }
    }
    for (const dade::Lit p : outputAssumptions) {
        const uint64_t v = outputBounds[p].weight;
        if (v < currentWeight) {
            if (v != 0) ++left;
        } else {
            assumptions.push_back(dade::neg(p));
        }
    }
    return left;
}

zt::result_status OLL_ITER::weighted() {
    using zt::result_status;
    totalizer_list softTotalizers;
    zt::zt_vector<dade::Lit> assumptions, core;
    currentWeight = findNextWeightDiversity(currentWeight);
    while (lbCost <= ubCost) {
        const int left = setAssumptions(assumptions);
        logPrint("Doing a SAT call at " + print_timeSinceStart());
        const result_status r = search_dade_sat_solver(dade_solver, assumptions);
        if (r == result_status::unsat) {
            processCore(dade_solver->get_conflict_list(), core);
            // A model exists and every hardened literal holds in it: a core is never empty.
            if (core.empty()) return result_status::error;
            const uint64_t cost = computeCostCore(core);
            lbCost += cost;
            lastLbTime = now_seconds();
            logPrint(zt::ssb("LB : %lu CS : %zu W: %lu", lbCost, core.size(), cost).c_str());
            ++unsat_calls;
            // The best model costs exactly the proven bound, so the waiting cores need no
            // totalizer any more.
            if (lbCost == ubCost) {
                logPrint(zt::ssb("Terminating with %lu unrelaxed out of %d", pendingCores, left).c_str());
                printBound(ubCost);
                return result_status::optimum;
            }
            core_size_sum += core.size();
            // Without lowering the weights here, the next call would assume the same literals and
            // run into the same core. At cost 3, weights 5 and 3 become 2 and 0.
            decreaseWeights(core, cost, softTotalizers);
            delayedCores.push_back(core);
            delayedCosts.push_back(cost);
            ++pendingCores;
            continue;
        }
        // A time-out or error ends the loop, but a stored model is still handed back as
        // satisfiable, without a claim that it is optimal.
        if (r != result_status::sat) return maxsat_formula->model.empty() ? r : result_status::sat;
        ++sat_calls;
        checkModel(dade_solver->get_model());
        if (lbCost == ubCost) {
            logPrint("LB == UB");
            logPrint(zt::ssb("Terminating with %lu unrelaxed out of %d", pendingCores, unsat_calls).c_str());
            printBound(ubCost);
            logPrint(zt::ssb("HARDENED: %d", hardenedCount).c_str());
            return result_status::optimum;
        }
        // Comes before the reformulation, so outputs created there are first examined for
        // hardening after a later model.
        hardenClauses(softTotalizers);
        // New outputs are new assumptions at this same level, so the solver is asked again before
        // the weight falls. A satisfiable call with no core waiting shows that the level is
        // finished.
        if (reformulateDelayed(softTotalizers)) continue;
        // No literal was held back and no core was waiting, so a lower weight would add no
        // assumption and the bounds could not meet.
        if (left == 0) {
            logPrint("WEIRDNESS IS GOING ON");
            logPrint(zt::ssb("Cur W: %lu", currentWeight).c_str());
            return result_status::error;
        }
        logPrint(zt::ssb("Updating weight: %lu", currentWeight).c_str());
        currentWeight = findNextWeightDiversity(currentWeight);
    }
    logPrint("LB > UB ERROR");
    return result_status::error;
}

// Stores the model if it improves ubCost and tells whether it did. The cost is taken on the
// input's clauses directly without preprocessing, through a reconstructed copy when
// reconstructModels is set, and otherwise from the objective alone. f.model gets the solver's
// model, not the reconstructed copy.
bool OLL_ITER::checkModel(const zt::zt_vector<dade::lbool>& model) {
    MaxSATFormula& f = *maxsat_formula;
    const weight_t label = computeCostObjective(model);
    weight_t clause_cost = label;
    if (!preprocessing_active) {
        clause_cost = computeCostOriginalClauses(model);
    } else if (reconstructModels) {
        zt::zt_vector<dade::lbool> input_model;
        reconstruct_model_prepro(model, input_model, false);
        clause_cost = computeCostOriginalClauses(input_model);
    }
    if (clause_cost < label)
        logPrint(zt::ssb("DIF: label-cost: %lu clause-cost: %lu", label, clause_cost).c_str());
    // The first model is always taken, so the search never ends without one.
    if (clause_cost < ubCost || f.model.empty()) {
        ubCost = clause_cost;
        lastUbTime = now_seconds();
        f.model = model;
        printBound(ubCost);
        printProgress();
        return true;
    }
    return false;
}

// Finds the largest weight strictly below w, with 1 as the floor. For weights 8, 5 and 3, w = 8
// gives 5 and w = 3 gives 1.
uint64_t OLL_ITER::findNextWeight(uint64_t w) {
    uint64_t next = 1;
    for (const Soft& s : maxsat_formula->soft_clauses)
        if (s.weight > next && s.weight < w) next = s.weight;
    for (const dade::Lit p : outputAssumptions) {
        const uint64_t v = outputBounds[p].weight;
        if (v < w && v > next) next = v;
    }
    return next;
}

// Steps down through the weights until level_count reports a diverse level, its count reaches the
// number of live literals, or the level is 1. After the first model alone, round one tests w
// itself; later calls lower it in round one, so the level falls if it was above 1 and time
// remains.
uint64_t OLL_ITER::findNextWeightDiversity(uint64_t w) {
    uint64_t next = w;
    bool findNext = false;
    for (int round = 0; round < 1000; ++round) {
        // Each candidate costs a pass over the literals; once the time is up the weight stands (no
        // solve runs after that).
        if (global_time_up()) return next;
        if (sat_calls > 1 || findNext) next = findNextWeight(next);
        level_count count(next);
        for (const Soft& s : maxsat_formula->soft_clauses) count.add(s.weight);
        for (const dade::Lit p : outputAssumptions) count.add(outputBounds[p].weight);
        if (count.diverse() || count.n >= nRealSoft() + outputAssumptions.size() || next <= 1) return next;
        if (sat_calls == 1) findNext = true;
    }
    logPrint("Check weights on this instance ");
    return next;
}

// removedLits also counts totalizer outputs that were spent or hardened, so this is not a count of
// soft clauses by itself. The caller adds outputAssumptions.size(), which still includes those
// outputs.
uint64_t OLL_ITER::nRealSoft() const {
    return maxsat_formula->soft_clauses.size() - static_cast<uint64_t>(removedLits);
}

double OLL_ITER::timeSinceStart() const {
    return now_seconds() - startTime;
}

std::string OLL_ITER::print_timeSinceStart() const {
    return zt::ssb("%f", timeSinceStart()).c_str();
}

void OLL_ITER::printProgress() {
    logPrint("Progress at: " + print_timeSinceStart());
    logPrint(zt::ssb("UB: %lu at %f", ubCost, lastUbTime - startTime).c_str());
    logPrint(zt::ssb("LB: %lu at %f", lbCost, lastLbTime - startTime).c_str());
    const double later = lastUbTime > lastLbTime ? lastUbTime : lastLbTime;
    logPrint(zt::ssb("GAP: %lu at %f", ubCost - lbCost, later - startTime).c_str());
    logPrint(zt::ssb("HARDENED: %d", hardenedCount).c_str());
}

void OLL_ITER::extendModel() {
    MaxSATFormula& f = *maxsat_formula;
    zt::zt_vector<dade::Lit> assumptions;
    // Variables from solver_vars_at_setup upward were added after the set-up, such as those of
    // totalizers, so only the ones below are fixed and the solver fills in the rest. A value other
    // than l_False is assumed true.
    for (uint64_t v = 0; v < solver_vars_at_setup && v < f.model.size(); ++v)
        assumptions.push_back(dade::mkLit(static_cast<int>(v), f.model[v] == dade::l_False));
    search_dade_sat_solver(dade_solver, assumptions);
    f.model = dade_solver->get_model();
}

void OLL_ITER::resetActivities() {
    logPrint("Reseting after hardening");
    for (int v = 0; v < dade_solver->nVars(); ++v) dade_solver->resetActivity(static_cast<size_t>(v));
}

} // namespace omsat
