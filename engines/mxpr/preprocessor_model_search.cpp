// Good-model search: a stratified search with assumptions and cores on the shared SAT solver
// (the a-search), improvement of its model by the weighted local search, and local-search runs
// from random starts. Models hold one value per variable; a variable past the end counts false.
#include <algorithm>
#include <cmath>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"
#include "engines/mxpr/wls.h"

namespace mxpr {

namespace {

// The largest value loses against any real cost; tryHARD relies on this, since no label weight
// exceeds it when no model was found.
constexpr uint64_t c_no_cost = ~uint64_t{0};

// Literal 7 is variable 3 negated, so with a model of three values, for variables 0 to 2, it
// counts as true.
bool lit_true(const zt::zt_vector<bool>& model, int l) {
    const size_t v = static_cast<size_t>(l >> 1);
    const bool value = v < model.size() && model[v];
    return value == ((l & 1) == 0);
}

} // namespace

// Sums the weights of objective 0 over the live soft clauses that the model falsifies. Hard
// clauses are not checked, so the caller must pass a model that satisfies them; empty soft clauses
// add nothing.
uint64_t Preprocessor::modelCostCheck(const zt::zt_vector<bool>& model) const {
    uint64_t cost = 0;
    for (size_t c = 0; c < pi.clauses.size(); ++c) {
        const ClauseMP& cl = pi.clauses[c];
        if (pi.isClauseRemoved[c] || cl.isHard() || cl.lit.empty()) continue;
        bool sat = false;
        for (const int l : cl.lit)
            if (lit_true(model, l)) {
                sat = true;
                break;
            }
        if (!sat) cost += cl.weight(0);
    }
    return cost;
}

// On success candidate holds the former best model, so callers must refill it before using it
// again. An equal cost keeps the older model.
bool Preprocessor::updateBestModel(zt::zt_vector<bool>& best, uint64_t& cost, zt::zt_vector<bool>& candidate) {
    const uint64_t c = modelCostCheck(candidate);
    if (c >= cost) return false;
    cost = c;
    best.swap(candidate);
    return true;
}

uint64_t Preprocessor::findGoodModel(zt::zt_vector<bool>& model, int asearchIterLimit, double improveTimeLimit,
                                     int wlsTries, double wlsTimeLimit) {
    prepareSatSolver();
    zt::zt_vector<std::pair<uint64_t, int>> labels;
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.isVarRemoved(v)) continue;
        for (const int l : {2 * v, 2 * v + 1})
            if (pi.isLitLabel(l, 0)) labels.emplace_back(pi.labelWeight(v, 0), l);
    }
    // The two a-search methods need ascending weights: a stratum is an index range of this list,
    // with the heaviest labels at the end.
    std::sort(labels.begin(), labels.end());
    const Log::Technique t = rLog.currentTechnique;
    uint64_t cost = c_no_cost;
    zt::zt_vector<bool> candidate;
    if (asearchIterLimit != 0) {
        // Time kept back for the local search: with an improvement limit of 30 it is 30 when 100
        // seconds are left, but 20 when 40 are left.
        const double reserve = std::min(improveTimeLimit, 0.5 * rLog.allocatedTimeLeft(t));
        cost = findGoodModelA(labels, model, asearchIterLimit, reserve);
        if (!model.empty() && rLog.requestTime(t) && improveTimeLimit > 0 &&
            wls::do_search(pi, model, candidate, std::min(improveTimeLimit, rLog.allocatedTimeLeft(t)), 0,
                           static_cast<uint32_t>(rng.generate_int())))
            updateBestModel(model, cost, candidate);
    }
    for (int k = 0; k < wlsTries; ++k) {
        if (!rLog.requestTime(t)) break;
        if (!wls::do_search(pi, {}, candidate, std::min(wlsTimeLimit, rLog.allocatedTimeLeft(t)), 0,
                            static_cast<uint32_t>(rng.generate_int())))
            continue;
        uint64_t s = 0;
        for (const auto& [w, l] : labels)
            if (!lit_true(candidate, l)) s += w;
        if (s < cost) {
            cost = s;
            model = candidate;
        }
    }
    // The cheapest model of the run and its cost are kept for the caller of the preprocessor.
    if (!model.empty() && cost < bestCost) {
        bestCost = cost;
        bestModel = model;
    }
    return cost;
}

// Cuts the sorted labels into strata, kept as start indexes. A stratum starts where a weight
// exceeds the running sum, or where enough labels have gone by and the weight changes. With
// weights 1, 1, 1, 10, s is 6; at index 3 the weight 10 beats the sum 3, so strata become {0, 3}
// and the 10 is dealt with before the light labels.
uint64_t Preprocessor::findGoodModelA(const zt::zt_vector<std::pair<uint64_t, int>>& labels,
                                      zt::zt_vector<bool>& model, int iterLimit, double reserve) {
    const int m = static_cast<int>(labels.size());
    int s = static_cast<int>(3.0 * std::sqrt(static_cast<double>(m)));
    if (s == 0) s = 1;
    zt::zt_vector<int> strata{0};
    uint64_t sum = 0;
    int i = 0;
    for (int d = 0; d < m;) {
        bool start = false;
        if (d > 1 && labels[static_cast<size_t>(d)].first > sum) {
            start = true;
        } else {
            ++i;
            start = d > 0 && i >= s && labels[static_cast<size_t>(d)].first != labels[static_cast<size_t>(d) - 1].first;
        }
        if (!start) {
            sum += labels[static_cast<size_t>(d)].first;
            ++d;
            continue;
        }
        strata.push_back(d);
        i = 0;
        if (d + s >= m) break;
        sum += labels[static_cast<size_t>(d + s)].first;
        d += s + 1;
    }
    if (iterLimit == 0) return c_no_cost;
    uint64_t cost = c_no_cost;
    findGoodModelSub(labels, m, strata, {}, cost, model, iterLimit, reserve, opt.modelSearchAsearchType != 0);
    return cost;
}

// Looks for the stratum v from which the labels up to end can no longer be shown to hold together,
// drops cores from the assumptions until the solver finds a model, and recurses on the labels
// below strata[v] with the surviving assumptions fixed. Each level hands on a shorter strata list,
// so the recursion ends at end == 0 at the latest.
void Preprocessor::findGoodModelSub(const zt::zt_vector<std::pair<uint64_t, int>>& labels, int end,
                                    zt::zt_vector<int>& strata, const zt::zt_vector<int>& fixed, uint64_t& cost,
                                    zt::zt_vector<bool>& model, int iterLimit, double reserve, bool binary) {
    if (end == 0) return;
    const Log::Technique t = rLog.currentTechnique;
    const int q = static_cast<int>(strata.size());
    zt::zt_vector<int> A = fixed;
    zt::zt_vector<bool> candidate;
    const auto assume = [&](int from, int to) {
        for (int p = from; p < to; ++p) A.push_back(labels[static_cast<size_t>(p)].second);
    };
    // Unlike assumptions, these unit clauses stay in the solver for later calls.
    const auto harden = [&](int from, int to) {
        for (int p = from; p < to; ++p) satSolver->addClause1(labels[static_cast<size_t>(p)].second);
    };
    // Time for one call, or false when the search must stop.
    const auto budget = [&](double sign, double& seconds) {
        if (!rLog.requestTime(t)) return false;
        seconds = rLog.allocatedTimeLeft(t) + sign * reserve;
        // A negative budget stops the search only when a model is already in hand.
        return !(seconds < 0 && !model.empty());
    };
    const auto offer = [&] {
        satSolver->getModel(candidate);
        updateBestModel(model, cost, candidate);
    };
    int v = 0;
    double seconds = 0;
    if (binary) {
        int lo = 0, hi = q - 1;
        // With four strata, mid is first 2; a satisfiable answer lowers hi to 1, then an
        // unsatisfiable one at mid 1 raises lo to 1, and v is 1. An unknown answer counts as a
        // failure. Rounding mid up lets lo = mid make progress when hi is lo + 1.
        while (lo < hi) {
            if (!budget(1.0, seconds)) return;
            const int mid = (lo + hi + 1) / 2;
            assume(strata[static_cast<size_t>(mid)], end);
            const zt::result_status r = solveWithin(A, seconds);
            A.resize(fixed.size());
            if (r == zt::result_status::sat) {
                offer();
                hi = mid - 1;
                if (hi == 0) return;
            } else if (r == zt::result_status::unsat || r == zt::result_status::unknown) {
                lo = mid;
            }
        }
        v = lo;
        if (opt.hardenInModelSearch && v < q - 1) {
            assume(strata[static_cast<size_t>(v)], strata[static_cast<size_t>(v) + 1]);
            harden(strata[static_cast<size_t>(v) + 1], end);
        } else {
            assume(strata[static_cast<size_t>(v)], end);
        }
    } else {
        int level_end = end;
        v = -1;
        for (int j = q - 1; j >= 0; --j) {
            if (!budget(1.0, seconds)) return;
            assume(strata[static_cast<size_t>(j)], level_end);
            const zt::result_status r = solveWithin(A, seconds);
            if (r != zt::result_status::sat) {
                v = j;
                break;
            }
            offer();
            if (opt.hardenInModelSearch) harden(strata[static_cast<size_t>(j)], level_end);
            level_end = strata[static_cast<size_t>(j)];
        }
        if (v < 0) return;
    }
    bool next_binary = binary;
    if (opt.modelSearchAsearchType == -1) {
        const int d = q - v;
        // With 10 strata, a split at v = 7 gives 2^3 = 8, which is not above 10, so the next level
        // walks down from the top; v = 6 gives 16 and the next level bisects. Testing d > 20 first
        // keeps the shift in range.
        next_binary = d > 20 || (uint64_t{1} << d) > static_cast<uint64_t>(q);
    }
    if (!budget(-1.0, seconds)) return;
    zt::result_status r = solveWithin(A, seconds);
    zt::zt_vector<int> core;
    while (r == zt::result_status::unsat) {
        satSolver->getCore(core);
        std::sort(core.begin(), core.end());
        const size_t before = A.size();
        // The core holds negated assumptions. With A = {2, 4, 6} and core {3, 7}, 2 and 6 are
        // dropped and 4 stays. The last entry fills each gap, so k moves on only when nothing was
        // removed. Literals taken over from fixed can go as well.
        for (size_t k = 0; k < A.size();) {
            if (std::binary_search(core.begin(), core.end(), A[k] ^ 1)) {
                A[k] = A.back();
                A.pop_back();
            } else {
                ++k;
            }
        }
        // A core without assumptions: the hard clauses alone are unsatisfiable.
        if (A.size() == before) return;
        if (!budget(-1.0, seconds)) return;
        r = solveWithin(A, seconds);
    }
    if (r != zt::result_status::sat) return;
    offer();
    // A negative limit does not count down to 1, so then only time and the number of strata bound
    // the depth.
    if (iterLimit == 1) return;
    // strata[v] has to be read before the resize cuts it off.
    const int next_end = strata[static_cast<size_t>(v)];
    strata.resize(static_cast<size_t>(v));
    findGoodModelSub(labels, next_end, strata, A, cost, model, iterLimit - 1, reserve, next_binary);
}

} // namespace mxpr
