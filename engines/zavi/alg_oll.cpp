// OLL: core-guided search with soft cardinality constraints over incremental totalizers.
#include <algorithm>
#include <set>

#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

// Raises a lower bound core by core and turns each core of several literals into a totalizer whose
// outputs act as new soft constraints. start adds the literals, rebuilds the solver and fills the
// lookup map; then the loops solve, look up core literals in assumption_soft_map or outputBounds,
// and rebuild the assumptions. raise_bound loosens a totalizer that took part in a core, while
// relax ties the core's literals together. The weighted loop also charges each core its smallest
// weight, splits heavier members and admits assumptions from heavy to light.
void OLL::printConfiguration() {
    print_Card_configuration(cardinality_encoding);
}

zt::result_status OLL::search() {
    // Only the models this search finds count (not the preprocessor's best model).
    maxsat_formula->model.clear();
    if (cardinality_encoding != 1) {
        totalizer_only_error("search", __LINE__, "OLL", cardinality_encoding, ".");
        return zt::result_status::unknown;
    }
    printConfiguration();
    return reconstruct_answer(maxsat_formula->problem_type == 1 ? weighted() : unweighted());
}

// One literal serves as both relaxation and assumption literal, so a literal read from a core can
// go straight into a totalizer as an input.
void OLL::initRelaxation() {
    for (Soft& s : maxsat_formula->soft_clauses) {
        const dade::Lit r = maxsat_formula->newLiteral(false);
        s.relaxation_lits.push_back(r);
        s.assumption_lit = r;
    }
}

bool OLL::rebuildSolver() {
    return rebuild_with_relaxed_softs(*this, 0);
}

// The map needs the assumption literals that initRelaxation sets, hence the order. relaxedSoft and
// the map's values are both indexed like soft_clauses and must follow it when a clause is added.
bool OLL::start() {
    initRelaxation();
    if (!rebuildSolver()) return false;
    MaxSATFormula& f = *maxsat_formula;
    relaxedSoft.resize(f.soft_clauses.size(), false);
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) assumption_soft_map[f.soft_clauses[i].assumption_lit] = i;
    return true;
}

zt::result_status OLL::undecided(zt::result_status r) const {
    return maxsat_formula->model.empty() ? r : zt::result_status::sat;
}

// Overwrites ubCost without comparing, so the weighted loop checks for a cheaper model before it
// calls this.
weight_t OLL::take_model(const zt::zt_vector<dade::lbool>& model, weight_t cost) {
    MaxSATFormula& f = *maxsat_formula;
    f.model = model;
    ubCost = cost;
    if (!pb_input_without_objective()) printBound(ubCost);
    return ubCost;
}

// Allows one more true input in the totalizer behind p. Output b, counted from 0, being true means
// that more than b inputs are true, so assuming it false permits b of them. With four outputs and
// bound 1, output 2 is assumed next; from bound 3 no output is left and the totalizer stops
// limiting anything. The new output carries weight w.
void OLL::raise_bound(dade::Lit p, uint64_t w, totalizer_list& softTotalizers, std::set<dade::Lit>& outputAssumptions) {
    const output_bound entry = outputBounds[p];
    Encoder& e = *softTotalizers[static_cast<size_t>(entry.encoder)];
    joinScratch.clear();
    encodingScratch.clear();
    // This call extends the totalizer to the next bound. The assumptions it writes to the scratch
    // list are not used, since callers assume what stands in outputAssumptions.
    e.incUpdateCardinality(joinScratch, e.lits(), static_cast<int64_t>(entry.bound + 1), encodingScratch);
    if (entry.bound + 1 < e.outputs().size()) {
        const dade::Lit o = e.outputs()[entry.bound + 1];
        outputBounds[o] = output_bound{entry.encoder, entry.bound + 1, w};
        outputAssumptions.insert(o);
    }
}

// Replaces a core, whose cost the caller has already charged, with a constraint on further
// violations. A lone soft clause is released by a unit clause; several literals get a new
// totalizer.
void OLL::relax(const zt::zt_vector<dade::Lit>& softRelax, const zt::zt_vector<dade::Lit>& outputRelax, uint64_t w,
                totalizer_list& softTotalizers, std::set<dade::Lit>& outputAssumptions) {
    if (softRelax.size() == 1 && outputRelax.empty()) {
        // The soft clause is given up for good.
        dade_solver->addClause1(softRelax[0]);
        return;
    }
    // A lone totalizer output needs nothing here, because raise_bound has already moved it to its
    // next bound.
    if (softRelax.size() + outputRelax.size() <= 1) return;
    auto e = std::make_shared<Encoder>(3, 1, 0, 0);
    e->init_solvers(dade_solver, vaza_solver);
    zt::zt_vector<dade::Lit> inputs = softRelax;
    inputs.insert(inputs.end(), outputRelax.begin(), outputRelax.end());
    e->buildCardinality(inputs, 1);
    softTotalizers.push_back(e);
    // The core shows that at least one input must be true, and that one is paid for. Output 1
    // becomes true from the second input on, so it is the next thing to assume false, at weight w.
    const dade::Lit o = e->outputs()[1];
    // The totalizer is recorded by its position, which stays valid because softTotalizers is only
    // ever appended to.
    outputBounds[o] = output_bound{static_cast<int>(softTotalizers.size() - 1), 1, w};
    outputAssumptions.insert(o);
}

zt::result_status OLL::unweighted() {
    using zt::result_status;
    if (!start()) return result_status::error;
    MaxSATFormula& f = *maxsat_formula;
    const bool pb_without_objective = pb_input_without_objective();
    zt::zt_vector<dade::Lit> assumptions, softRelax, outputRelax;
    std::set<dade::Lit> outputAssumptions;
    totalizer_list softTotalizers;
    for (;;) {
        const result_status r = search_dade_sat_solver(dade_solver, assumptions);
        if (r == result_status::sat) {
            const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
            ++sat_calls;
            const weight_t cost = model_cost(model);
            take_model(model, cost);
            // Only the first solve runs without assumptions, so a later model meets them all and
            // matches the lower bound.
            if (sat_calls > 1) return result_status::optimum;
            if (cost == fixed_cost()) return pb_without_objective ? result_status::sat : result_status::optimum;
            for (const Soft& s : f.soft_clauses) assumptions.push_back(dade::neg(s.assumption_lit));
            continue;
        }
        if (r != result_status::unsat) return undecided(r);
        ++lbCost;
        ++unsat_calls;
        if (sat_calls == 0) return result_status::unsat;
        if (lbCost == ubCost) return result_status::optimum;
        // The core is copied because the steps below add clauses to the same solver while it is
        // still being read.
        const zt::zt_vector<dade::Lit> conflict = dade_solver->get_conflict_list();
        // A model exists, so the relaxed formula has one too: a core is never empty.
        if (conflict.empty()) return result_status::error;
        core_size_sum += conflict.size();
        softRelax.clear();
        outputRelax.clear();
        for (const dade::Lit p : conflict) {
            const auto soft = assumption_soft_map.find(p);
            if (soft != assumption_soft_map.end()) {
                relaxedSoft[soft->second] = true;
                softRelax.push_back(p);
            }
            if (outputBounds.count(p) != 0) {
                // The violated bound leaves the assumptions before the next one enters; the old
                // output still becomes an input of the core's new totalizer.
                outputAssumptions.erase(p);
                outputRelax.push_back(p);
                raise_bound(p, 1, softTotalizers, outputAssumptions);
            }
        }
        relax(softRelax, outputRelax, 1, softTotalizers, outputAssumptions);
        // Relaxed clauses do not come back as assumptions; their limits now live in the totalizer
        // outputs.
        assumptions.clear();
        for (uint64_t i = 0; i < f.soft_clauses.size(); ++i)
            if (!relaxedSoft[i]) assumptions.push_back(dade::neg(f.soft_clauses[i].assumption_lit));
        for (const dade::Lit o : outputAssumptions) assumptions.push_back(dade::neg(o));
    }
}

zt::result_status OLL::weighted() {
    using zt::result_status;
    if (!start()) return result_status::error;
    MaxSATFormula& f = *maxsat_formula;
    zt::zt_vector<dade::Lit> assumptions, softRelax, outputRelax, clause;
    std::set<dade::Lit> outputAssumptions;
    totalizer_list softTotalizers;
    // The search starts at the heaviest weight and lowers this threshold after models, so early
    // cores consist of heavy literals and raise the bound in large steps.
    currentWeight = f.max_weight;
    const auto weight_of = [&](dade::Lit p) {
        const auto soft = assumption_soft_map.find(p);
        if (soft != assumption_soft_map.end()) return f.soft_clauses[soft->second].weight;
        return outputBounds[p].weight;
    };
    // Literals lighter than currentWeight are left out for now, which means that a model found
    // here need not be optimal.
    const auto assume_level = [&] {
        assumptions.clear();
        for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) {
            const Soft& s = f.soft_clauses[i];
            if (!relaxedSoft[i] && s.weight >= currentWeight) assumptions.push_back(dade::neg(s.assumption_lit));
        }
        for (const dade::Lit o : outputAssumptions)
            if (outputBounds[o].weight >= currentWeight) assumptions.push_back(dade::neg(o));
    };
    for (;;) {
        const result_status r = search_dade_sat_solver(dade_solver, assumptions);
        if (r == result_status::sat) {
            const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
            ++sat_calls;
            const weight_t cost = model_cost(model);
            if (cost < ubCost || sat_calls == 1) take_model(model, cost);
            if (sat_calls > 1) {
                // Counts literals still held back by the threshold. None left out means that the
                // model satisfied the full set of assumptions and is optimal. Relaxed clauses are
                // counted too, which can at worst cost another round at a lower threshold.
                uint64_t below = 0;
                for (const Soft& s : f.soft_clauses)
                    if (s.weight < currentWeight) ++below;
                for (const dade::Lit o : outputAssumptions)
                    if (outputBounds[o].weight < currentWeight) ++below;
                if (below == 0) return result_status::optimum;
            }
            currentWeight = findNextWeightDiversity(currentWeight, outputAssumptions);
            assume_level();
            continue;
        }
        if (r != result_status::unsat) return undecided(r);
        const zt::zt_vector<dade::Lit> conflict = dade_solver->get_conflict_list();
        if (sat_calls != 0 && conflict.empty()) return result_status::error;
        weight_t m = c_no_weight;
        // Core weights 5, 3 and 8 give m = 3: lbCost grows by 3, the literal of weight 3 is used
        // up, and the others keep 2 and 5.
        for (const dade::Lit p : conflict) m = std::min(m, weight_of(p));
        ++unsat_calls;
        if (sat_calls == 0) return result_status::unsat;
        lbCost += m;
        if (lbCost == ubCost) return result_status::optimum;
        core_size_sum += conflict.size();
        softRelax.clear();
        outputRelax.clear();
        for (const dade::Lit p : conflict) {
            const auto soft = assumption_soft_map.find(p);
            if (soft != assumption_soft_map.end()) {
                const uint64_t i = soft->second;
                if (f.soft_clauses[i].weight > m) {
                    // Split: the part of weight m joins the core's totalizer, the rest stays assumed.
                    f.soft_clauses[i].weight -= m;
                    while (static_cast<uint64_t>(dade_solver->nVars()) > f.var_count) f.newLiteral(false);
                    // Totalizers create solver variables that the formula has not numbered. The
                    // padding above brings var_count up to nVars(), so l gets the index that
                    // newVar creates in the solver below.
                    const dade::Lit l = f.newLiteral(false);
                    // A copy is needed, since addSoftClause can grow soft_clauses and leave a
                    // reference into it dangling.
                    const zt::zt_vector<dade::Lit> lits = f.soft_clauses[i].clause;
                    f.addSoftClause(m, lits, zt::zt_vector<dade::Lit>(1, l));
                    // The new part counts as relaxed from the start, because its weight was
                    // charged with this core. The push also keeps relaxedSoft as long as
                    // soft_clauses.
                    relaxedSoft.push_back(true);
                    dade_solver->newVar(true, true);
                    clause = lits;
                    clause.push_back(l);
                    dade_solver->addClause(clause);
                    f.soft_clauses.back().assumption_lit = l;
                    // Registers the new part under its own literal, so a lookup by l finds it just
                    // like an original clause.
                    assumption_soft_map[l] = f.soft_clauses.size() - 1;
                    softRelax.push_back(l);
                } else {
                    relaxedSoft[i] = true;
                    softRelax.push_back(p);
                }
                continue;
            }
            const output_bound entry = outputBounds[p];
            if (entry.weight != m) {
                // Split: a fresh totalizer over the same inputs at the same bound takes weight m.
                auto e2 = std::make_shared<Encoder>(3, 1, 0, 0);
                e2->init_solvers(dade_solver, vaza_solver);
                Encoder& e = *softTotalizers[static_cast<size_t>(entry.encoder)];
                // The copy is needed because one output cannot carry two bounds: p must stay at
                // its bound for the remaining weight while the part of weight m moves on.
                e2->buildCardinality(e.lits(), static_cast<int64_t>(entry.bound));
                softTotalizers.push_back(e2);
                const dade::Lit o = e2->outputs()[entry.bound];
                outputBounds[o] = output_bound{static_cast<int>(softTotalizers.size() - 1), entry.bound, m};
                outputRelax.push_back(o);
                // p stays in outputAssumptions with its bound unchanged. From weight 8 and m = 3
                // it keeps 5, while o takes the 3.
                outputBounds[p] = output_bound{entry.encoder, entry.bound, entry.weight - m};
                // The fresh output o stands in for p in this core, so the copy's next bound is
                // assumed at weight m.
                raise_bound(o, m, softTotalizers, outputAssumptions);
            } else {
                outputAssumptions.erase(p);
                outputRelax.push_back(p);
                raise_bound(p, m, softTotalizers, outputAssumptions);
            }
        }
        relax(softRelax, outputRelax, m, softTotalizers, outputAssumptions);
        assume_level();
    }
}

// Returns the largest weight strictly below w, or 1 when no weight between 1 and w exists. With
// weights 9, 5 and 2, w = 9 gives 5 and w = 2 gives 1.
uint64_t OLL::findNextWeight(uint64_t w, const std::set<dade::Lit>& outputAssumptions) {
    uint64_t next = 1;
    for (const Soft& s : maxsat_formula->soft_clauses)
        if (s.weight > next && s.weight < w) next = s.weight;
    for (const dade::Lit o : outputAssumptions) {
        const auto it = outputBounds.find(o);
        const uint64_t v = it == outputBounds.end() ? 0 : it->second.weight;
        if (v < w && v > next) next = v;
    }
    return next;
}

// Lowers the threshold until the admitted literals are diverse enough or nothing more can be
// admitted. After the first model the current weight itself is tried first; after later models the
// search starts at the next lower one. Candidates fall strictly until they reach 1, so the loop
// ends.
uint64_t OLL::findNextWeightDiversity(uint64_t w, const std::set<dade::Lit>& outputAssumptions) {
    uint64_t next = w;
    bool findNext = false;
    const uint64_t everything = maxsat_formula->soft_clauses.size() + outputAssumptions.size();
    for (;;) {
        // Each candidate costs a pass over the literals; once the time is up the weight stands (no
        // solve runs after that).
        if (global_time_up()) return next;
        if (sat_calls > 1 || findNext) next = findNextWeight(next, outputAssumptions);
        level_count count(next);
        for (const Soft& s : maxsat_formula->soft_clauses) count.add(s.weight);
        for (const dade::Lit o : outputAssumptions) {
            // Uses find rather than operator[], so an output without an entry counts as weight 0
            // and none is inserted.
            const auto it = outputBounds.find(o);
            count.add(it == outputBounds.end() ? 0 : it->second.weight);
        }
        // Level 1 admits every literal of positive weight: the rule never goes below it.
        if (count.diverse() || count.n == everything || next <= 1) return next;
        // On the first call the starting weight has now been tested, so the following passes must
        // move down or they would test it again.
        if (sat_calls == 1) findNext = true;
    }
}

} // namespace omsat
