// Iterative OLL: the cost of a core, the immediate lowering of its weights, its delayed totalizer,
// the raising of a totalizer output's bound and the hardening of literals heavier than the gap.
#include <algorithm>

#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"

namespace omsat {

// Turns cores into weight changes and then into new totalizer outputs that the search can assume.
// computeCostCore() and decreaseWeights() act on a core at once, while reformulateDelayed() builds
// its totalizer after the next satisfiable call. outputBounds ties an output literal to its
// totalizer's position in softTotalizers, its bound and its remaining weight, so that list may
// only grow at the end. hardenClauses() reads the same weights and fixes literals that are too
// costly to violate.
void OLL_ITER::processCore(const zt::zt_vector<dade::Lit>& conflict, zt::zt_vector<dade::Lit>& core) const {
    core.assign(conflict.begin(), conflict.end());
}

// The soft map is asked first, and a literal not found there is taken for a totalizer output.
uint64_t OLL_ITER::literal_weight(dade::Lit p) {
    const auto soft = assumption_soft_map.find(p);
    if (soft != assumption_soft_map.end()) return maxsat_formula->soft_clauses[soft->second].weight;
    return outputBounds[p].weight;
}

uint64_t OLL_ITER::computeCostCore(const zt::zt_vector<dade::Lit>& core) {
    // An unweighted instance pays 1 per core even where merged copies have given a literal a
    // larger weight.
    if (maxsat_formula->problem_type == 0) return 1;
    uint64_t cost = c_no_weight;
    // The lightest literal sets the price: weights 5, 3 and 7 give 3, the most that can be taken
    // from each without passing below zero.
    for (const dade::Lit p : core) cost = std::min(cost, literal_weight(p));
    return cost;
}

void OLL_ITER::decreaseWeights(const zt::zt_vector<dade::Lit>& core, uint64_t cost, totalizer_list& softTotalizers) {
    MaxSATFormula& f = *maxsat_formula;
    for (const dade::Lit p : core) {
        const auto soft = assumption_soft_map.find(p);
        if (soft != assumption_soft_map.end()) {
            Soft& s = f.soft_clauses[soft->second];
            s.weight -= cost;
            if (s.weight == 0) {
                ++removedLits;
                activeLits.erase(p);
                s.assumption_lit = lit_Undef;
            }
            continue;
        }
        output_bound& entry = outputBounds[p];
        const uint64_t v = entry.weight;
        entry.weight = v - cost;
        // Extends the totalizer to bound k + 1 now, so that the next output is encoded by the time
        // increaseBound() gives it a weight.
        extendCardEnc(p, softTotalizers);
        if (v == cost) {
            ++removedLits;
            activeLits.erase(p);
        }
    }
}

std::shared_ptr<Encoder> OLL_ITER::findCardinality(dade::Lit p, int64_t& bound, uint64_t& weight, int& index,
                                                   totalizer_list& softTotalizers) {
    const output_bound entry = outputBounds[p];
    bound = static_cast<int64_t>(entry.bound);
    weight = entry.weight;
    index = entry.encoder;
    // The reference results are set before this test, so hardenClauses() gets the weight even when
    // the index matches no encoder.
    if (index < 0 || static_cast<size_t>(index) >= softTotalizers.size()) return nullptr;
    return softTotalizers[static_cast<size_t>(index)];
}

void OLL_ITER::extendCardEnc(dade::Lit p, totalizer_list& softTotalizers) {
    int64_t k = 0;
    uint64_t weight = 0;
    int index = 0;
    const std::shared_ptr<Encoder> e = findCardinality(p, k, weight, index, softTotalizers);
    if (!e) return;
    zt::zt_vector<dade::Lit> none;
    // The assumptions collected here are not handed to the solver; setAssumptions() bounds the
    // totalizers through outputAssumptions instead.
    scratch.clear();
    e->incUpdateCardinality(none, e->lits(), k + 1, scratch);
}

void OLL_ITER::increaseBound(dade::Lit p, uint64_t cost, totalizer_list& softTotalizers) {
    int64_t k = 0;
    uint64_t weight = 0;
    int index = 0;
    const std::shared_ptr<Encoder> e = findCardinality(p, k, weight, index, softTotalizers);
    // With three outputs, k = 2 is the last index: no output stands for a larger count, so there
    // is nothing further to charge.
    if (!e || static_cast<uint64_t>(k + 1) >= e->outputs().size()) return;
    const dade::Lit o = e->outputs()[static_cast<size_t>(k + 1)];
    const uint64_t bound = static_cast<uint64_t>(k + 1);
    // The next output may still carry weight from an earlier core: 2 left there plus a cost of 3
    // gives 5, where a plain overwrite would lose the 2.
    if (outputAssumptions.count(o) != 0) {
        outputBounds[o] = output_bound{index, bound, cost + outputBounds[o].weight};
    } else {
        outputBounds[o] = output_bound{index, bound, cost};
        outputAssumptions.insert(o);
    }
}

void OLL_ITER::reformulateCore(const zt::zt_vector<dade::Lit>& core, uint64_t cost, totalizer_list& softTotalizers) {
    if (core.empty()) {
        --pendingCores;
        return;
    }
    zt::zt_vector<dade::Lit> relax;
    for (const dade::Lit p : core) {
        // Has to happen before the size test below, because an output that forms a core on its own
        // must still pass the cost on to its next output.
        if (assumption_soft_map.count(p) == 0) increaseBound(p, cost, softTotalizers);
        relax.push_back(p);
    }
    if (core.size() < 2) {
        // Its weight was lowered already: a single literal needs no totalizer.
        --pendingCores;
        return;
    }
    auto e = std::make_shared<Encoder>(3, 1, 0, 0);
    e->init_solvers(dade_solver, vaza_solver);
    e->buildCardinality(relax, 1);
    softTotalizers.push_back(e);
    // This output becomes true once two literals of the core are true. One violation is already
    // paid for in lbCost, so the charge starts with the second.
    const dade::Lit o = e->outputs()[1];
    outputBounds[o] = output_bound{static_cast<int>(softTotalizers.size() - 1), 1, cost};
    outputAssumptions.insert(o);
    activeLits.insert(o);
    --pendingCores;
}

bool OLL_ITER::reformulateDelayed(totalizer_list& softTotalizers) {
    // Read before the loop, since reformulateCore() counts pendingCores down as it goes.
    const uint64_t n = pendingCores;
    // Last found first.
    while (!delayedCores.empty()) {
        reformulateCore(delayedCores.back(), delayedCosts.back(), softTotalizers);
        delayedCores.pop_back();
        delayedCosts.pop_back();
    }
    logPrint(zt::ssb("Relaxed: %lu cores", n).c_str());
    return n != 0;
}

bool OLL_ITER::hardenClauses(totalizer_list& softTotalizers) {
    const uint64_t gap = ubCost - lbCost;
    // hardenLevel is the largest weight the last pass left in place, so a gap that is no smaller
    // leaves nothing heavier to fix.
    if (gap >= hardenLevel) return true;
    logPrint(zt::ssb("Hardening with gap: %lu", gap).c_str());
    hardenLevel = 0;
    int count = 0;
    MaxSATFormula& f = *maxsat_formula;
    for (auto it = activeLits.begin(); it != activeLits.end();) {
        const dade::Lit p = *it;
        const auto soft = assumption_soft_map.find(p);
        uint64_t w = 0;
        if (soft != assumption_soft_map.end()) {
            w = f.soft_clauses[soft->second].weight;
        } else {
            int64_t k = 0;
            int index = 0;
            findCardinality(p, k, w, index, softTotalizers);
        }
        // Violating p would cost at least lbCost + w. With ubCost 10 and lbCost 7, weight 4 leads
        // to 11 and the literal is fixed, while weight 3 leads to 10 and needs the test below.
        bool harden = w > gap;
        // At weight equal to the gap, only a literal the stored model satisfies: the model stays the
        // best known.
        if (!harden && w == gap && static_cast<uint64_t>(dade::var(p)) < f.model.size())
            harden = literalTrueInModel(dade::neg(p), f.model);
        if (!harden) {
            hardenLevel = std::max(hardenLevel, w);
            ++it;
            continue;
        }
        // The unit clause takes over from the assumption; the zero weight set below then keeps the
        // literal out of setAssumptions().
        dade_solver->addClause(zt::zt_vector<dade::Lit>(1, dade::neg(p)));
        if (soft != assumption_soft_map.end()) {
            f.soft_clauses[soft->second].weight = 0;
            f.soft_clauses[soft->second].assumption_lit = lit_Undef;
        } else {
            outputBounds[p].weight = 0;
        }
        ++removedLits;
        ++hardenedCount;
        ++count;
        it = activeLits.erase(it);
    }
    logPrint(zt::ssb("Hardened in total: %d clauses", count).c_str());
    logPrint(zt::ssb("Hardening again at gap %lu", hardenLevel).c_str());
    return true;
}

} // namespace omsat
