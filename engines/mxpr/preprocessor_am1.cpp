// At-most-one detection (letters m, G, S, Q): labels of one objective of which the hard clauses let
// at most one soft unit hold at a time cost at least all but one of their weights. That certain
// cost moves into the removed weight and one new soft literal, tied to the group by a hard clause,
// carries the rest. Exclusion is found by unit propagation on the SAT oracle; a label that fails
// on its own is fixed to false.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

// Handles each objective separately, since weights and label polarity differ between them. The
// solver must be prepared before tryAM1 propagates on it, and both exits stop the technique that
// was started.
int Preprocessor::doAM1(bool reuseLabels, bool stratify, bool generalize) {
    rLog.startTechnique(Log::AM1);
    if (!rLog.requestTime(Log::AM1)) {
        rLog.stopTechnique(Log::AM1);
        return 0;
    }
    stats["doAM1"] += 1;
    prepareSatSolver();
    int result = 0;
    for (int o = 0; o < pi.objectives; ++o) {
        zt::zt_vector<int> labels;
        for (int v = 0; v < pi.vars; ++v) {
            const uint32_t mask = pi.labelMask[static_cast<size_t>(v)];
            // Bit o marks the positive literal as a label of objective o, bit 16 + o the negative
            // one; for objective 1 these are bits 1 and 17. With both set, the negative literal is
            // taken.
            const bool pos = (mask >> o) & 1u, neg = (mask >> (16 + o)) & 1u;
            if ((pos || neg) && !pi.isVarRemoved(v)) labels.push_back(pos && !neg ? 2 * v : 2 * v + 1);
        }
        if (rLog.requestTime(Log::AM1)) result += tryAM1(labels, o, reuseLabels, stratify, generalize);
    }
    rLog.stopTechnique(Log::AM1);
    return result;
}

// Works in two phases: propagation fills N, a graph of mutually exclusive labels, then groups are
// grown greedily from it and rewritten. An empty neighbour set means the label is out of play. The
// result counts removed clauses, less the soft units added for flipped labels.
int Preprocessor::tryAM1(zt::zt_vector<int>& labels, int objective, bool reuseLabels, bool stratify,
                         bool generalize) {
    const int o = objective;
    const size_t oi = static_cast<size_t>(o);
    if (generalize) {
        // Adding zero creates the entries, so both statistics exist even when no label flips.
        stats["AM1_litFlips"] += 0;
        stats["AM1G_extra"] += 0;
    }
    auto weight = [&](int l) { return pi.labelWeight(l >> 1, o); };
    std::unordered_map<int, std::set<int>> N;
    auto neighbours = [&](int l) -> std::set<int>& { return N[l]; };
    int result = 0;
    uint64_t maxW = 0;
    zt::zt_vector<int> implied;
    for (const int p : labels) {
        maxW = std::max(maxW, weight(p));
        if (!satSolver->propagate({p}, implied, 2)) {
            // Propagating p failed, so its complement goes to the solver as a unit and the
            // variable is fixed to make p false: true for an odd p, false for an even one.
            satSolver->addClause1(p ^ 1);
            result += setVariable(p >> 1, (p & 1) != 0);
            neighbours(p).clear();
            rLog.removeLabel(1);
            continue;
        }
        // p implies q, so p and -q exclude each other.
        for (const int q : implied) {
            if (q > p || pi.isVarRemoved(q >> 1) || !pi.isLitLabel(q ^ 1, o)) continue;
            neighbours(q ^ 1).insert(p);
            neighbours(p).insert(q ^ 1);
        }
    }
    // With stratify, heavy labels are grouped before light ones: a largest weight of 20 gives
    // thresholds 10, 5, 2, 1. Otherwise there is a single round at 1, which still leaves out
    // weight zero.
    for (uint64_t t = stratify ? maxW / 2 : 1; t != 0; t /= 2) {
        for (const int p : labels) {
            const uint64_t wp = weight(p);
            if (neighbours(p).empty() || wp < t) continue;
            zt::zt_vector<int> group{p};
            uint64_t minW = wp, maxG = wp;
            for (const int q : std::set<int>(neighbours(p))) {
                const std::set<int>& nq = neighbours(q);
                const uint64_t wq = weight(q);
                if (nq.empty() || wq < t) continue;
                // A new member must exclude every member so far. The first is left out of the test
                // because q comes from its neighbour set.
                if (!std::all_of(group.begin() + 1, group.end(), [&](int m) { return nq.count(m) != 0; })) continue;
                group.push_back(q);
                minW = std::min(minW, wq);
                maxG = std::max(maxG, wq);
            }
            const uint64_t k = group.size();
            if (k < 2) continue;
            // Weights 3, 5, 5 show both modes. Plain: 3 is subtracted from each, leaving 0, 2, 2;
            // 6 is removed and the new soft literal weighs 3. Generalized: 5 is subtracted,
            // leaving -2, 0, 0; the first label flips with weight 2, 8 is removed and the new
            // literal weighs 5.
            const uint64_t sub = generalize ? maxG : minW;
            uint64_t sum = 0;
            for (const int m : group) {
                const int c = pi.litClauses[static_cast<size_t>(m)][0];
                const uint64_t w = pi.clauses[static_cast<size_t>(c)].weights[oi];
                sum += w;
                // Signed, because in generalized mode sub can exceed the member's weight.
                const int64_t left = static_cast<int64_t>(w) - static_cast<int64_t>(sub);
                // Without reuse a member joins no later group; with it, a member with weight left
                // keeps its neighbours and may be grouped again.
                if (!reuseLabels) neighbours(m).clear();
                if (left > 0) {
                    pi.clauses[static_cast<size_t>(c)].weights[oi] = static_cast<uint64_t>(left);
                    continue;
                }
                neighbours(m).clear();
                pi.clauses[static_cast<size_t>(c)].weights[oi] = 0;
                if (left == 0) {
                    pi.labelMask[static_cast<size_t>(m >> 1)] &= ~((1u << o) | (1u << (16 + o)));
                    // The clause may still carry weight for another objective, so it goes only
                    // when no weight remains.
                    if (pi.clauses[static_cast<size_t>(c)].isWeightless()) {
                        pi.removeClause(c);
                        ++result;
                    }
                    rLog.removeLabel(1);
                    continue;
                }
                // Below zero: the label moves to -m with the difference.
                const uint64_t d = static_cast<uint64_t>(-left);
                zt::zt_vector<int>& other = pi.litClauses[static_cast<size_t>(m ^ 1)];
                if (!other.empty() && pi.isLabelClause(other[0])) {
                    pi.clauses[static_cast<size_t>(other[0])].addWeight(d, o);
                } else {
                    zt::zt_vector<uint64_t> w2(oi + 1, 0);
                    w2[oi] = d;
                    pi.addClause({m ^ 1}, w2);
                    --result;
                    // A label's soft clause is read as the first entry of its occurrence list, so
                    // the new unit is moved to the front.
                    std::swap(other.front(), other.back());
                }
                // Polarity 2 stands for a soft literal 2v+1 and 1 for 2v, so an even m yields 2.
                pi.mkLabel(m >> 1, o, 2 - (m & 1));
                if (pi.clauses[static_cast<size_t>(c)].isWeightless()) {
                    pi.removeClause(c);
                    ++result;
                }
                stats["AM1_litFlips"] += 1;
            }
            uint64_t removed = (k - 1) * minW;
            if (generalize) {
                // At best the heaviest member holds and all others are paid for. This is at least
                // (k - 1) * minW, so the unsigned difference below cannot wrap.
                removed = sum - maxG;
                stats["AM1G_extra"] += static_cast<double>((sum - maxG) - (k - 1) * minW);
            }
            trace.removeWeight(removed, static_cast<uint64_t>(o));
            std::sort(group.begin(), group.end());
            const int x = pi.addVar();
            group.push_back(2 * x);
            // If no member holds, this hard clause forces x true, which violates the soft unit on
            // its complement and costs the remaining weight.
            pi.addClause(group, {});
            zt::zt_vector<uint64_t> w3(oi + 1, 0);
            w3[oi] = generalize ? maxG : minW;
            pi.addClause({2 * x + 1}, w3);
            pi.mkLabel(x, o, 2);
            // The two clauses just added are logged as minus two removals and do not enter result.
            rLog.removeClause(-2);
        }
    }
    rLog.removeClause(result);
    return result;
}

} // namespace mxpr
