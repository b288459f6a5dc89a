// Redundancy techniques over the positive-reduct checks (letters d, D, M, L) and hardening (H).
// Label redundancy removes a label by covering the clauses of its complement with redundant clauses
// or by label witnesses; clause redundancy shortens a long hard clause to its non-label part; model
// cutting adds short redundant clauses that a good model falsifies; literal redundancy fixes
// literals whose unit clause is redundant; hardening fixes labels heavier than a model's cost.
#include <algorithm>
#include <limits>
#include <random>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

bool has(const zt::zt_vector<int>& sorted, int x) {
    return std::binary_search(sorted.begin(), sorted.end(), x);
}

} // namespace

// A nonzero result of tryREDOnLit counts once, whether positive for covered clauses or negative
// for witnesses; its size is the partition count, not a number of labels.
int Preprocessor::doLabelRED() {
    rLog.startTechnique(Log::LRED);
    prepareSatSolver();
    int count = 0;
    for (int i = 0; i < 2 * pi.vars; ++i) {
        if (!rLog.requestTime(Log::LRED)) break;
        if (pi.isLitLabel(i) && tryREDOnLit(i) != 0) ++count;
    }
    rLog.stopTechnique(Log::LRED);
    return count;
}

// Adds the hard clause X to the instance and to the shared solver.
void Preprocessor::addRedundantClause(const zt::zt_vector<int>& X) {
    pi.addClause(X, {});
    satSolver->addClause(X);
}

// Tries to fix lit true by splitting the clauses that hold its complement into k partitions. The
// first phase tries to cover each partition with a redundant clause; the second pays for what is
// left with label literals up to W, the weight of lit itself. Returns k if all was covered, -k if
// witnesses did it, and 0 on failure or when time or checks run out. Redundant clauses added on
// the way stay even then.
int Preprocessor::tryREDOnLit(int lit) {
    if (pi.isLitLabel(lit ^ 1)) return 0;
    const uint64_t W = pi.isLitLabel(lit) ? pi.labelWeight(lit >> 1, 0) : 0;
    const size_t n = pi.litClauses[static_cast<size_t>(lit ^ 1)].size();
    if (n == 0) return 0;
    // Counts down on failed checks only and is shared by all values of k; a negative option value
    // does not count down to 0 and so sets no limit.
    int b = opt.LRED_maxUNSATReductChecksPerLabel;
    if (b == 0) return 0;
    size_t k = std::min(n, static_cast<size_t>(std::max(opt.LRED_minPartitions, 1)));
    const Log::Technique t = rLog.currentTechnique;
    // The solver and pi must both learn the value, or later checks would run on a formula that
    // differs from the simplified one.
    const auto fixTrue = [this, lit] {
        satSolver->addClause1(lit);
        setVariable(lit >> 1, (lit & 1) == 0);
    };
    zt::zt_vector<REDPartition> parts;
    zt::zt_vector<int> X;
    for (;;) {
        parts.clear();
        const int r = findREDPartitionForLit(lit, k, parts, W);
        bool grow = r == 0;
        uint64_t c = 0;
        zt::zt_vector<int> B;
        if (r == 2) {
            zt::zt_vector<char> covered(parts.size(), 0);
            for (size_t p = 0; p < parts.size() && c <= W; ++p) {
                if (!rLog.requestTime(t)) return 0;
                X.clear();
                int f = 0;
                uint64_t wf = 0;
                bool fSet = false;
                // Zero-weight literals form the candidate clause; the first weighted literal is
                // only noted as the price of this partition should the check fail.
                for (const auto& [w, l] : parts[p].first) {
                    if (w == 0) X.push_back(l);
                    else if (!fSet) {
                        f = l;
                        wf = w;
                        fSet = true;
                    }
                }
                if (!checkExtendedPositiveReduct(X, parts[p].second, {})) {
                    if (--b == 0) return 0;
                    // With W = 5 and two failed partitions priced 2 and 4, c reaches 6, which ends
                    // the loop and sends the search on to a larger k without a witness phase.
                    c += wf;
                    B.push_back(f);
                    continue;
                }
                trimReductClause(X);
                if (!X.empty()) addRedundantClause(X);
                covered[p] = 1;
            }
            zt::zt_vector<REDPartition> rest;
            for (size_t p = 0; p < parts.size(); ++p)
                if (!covered[p]) rest.push_back(std::move(parts[p]));
            parts.swap(rest);
            if (parts.empty()) {
                // Copied because removeClause changes the occurrence list being walked.
                const zt::zt_vector<int> occ = pi.litClauses[static_cast<size_t>(lit ^ 1)];
                for (const int d : occ) pi.removeClause(d);
                fixTrue();
                return static_cast<int>(k);
            }
            grow = c > W;
            // The witness phase looks literals up in B by binary search.
            std::sort(B.begin(), B.end());
        }
        if (!grow) {
            // Witness phase: each partition needs a redundant clause of its zero-weight literals
            // and label literals whose weights, summed over the partitions, stay within W.
            bool all = true;
            for (const REDPartition& p : parts) {
                X.clear();
                bool done = false;
                for (const auto& [w, l] : p.first) {
                    if (!rLog.requestTime(t)) return 0;
                    if (w == 0) {
                        X.push_back(l);
                        continue;
                    }
                    // Literals in B were already charged to c in the first phase; charging them
                    // again would count their weight twice.
                    if (!has(B, l)) {
                        c += w;
                        if (c > W) break;
                    }
                    X.push_back(l);
                    // X goes on growing in its own order, so the check gets a sorted copy.
                    zt::zt_vector<int> sorted = X;
                    std::sort(sorted.begin(), sorted.end());
                    if (checkExtendedPositiveReduct(sorted, p.second, {})) {
                        done = true;
                        break;
                    }
                    if (--b == 0) return 0;
                }
                if (!done) {
                    all = false;
                    break;
                }
            }
            if (all) {
                fixTrue();
                return -static_cast<int>(k);
            }
        }
        if (k >= n) return 0;
        // With n = 10 and a start at 3, the partition counts tried are 3, 6 and 10; a failure at n
        // ends the attempt.
        k = std::min(2 * k, n);
    }
}

int Preprocessor::doClauseRED() {
    rLog.startTechnique(Log::CRED);
    if (!satSolver) prepareSatSolver();
    int count = 0;
    // The bound is read anew each round, so clauses added by tryREDOnClause are visited too; they
    // hold no label literals and are turned down without a check.
    for (size_t c = 0; c < pi.clauses.size(); ++c) {
        if (!rLog.requestTime(Log::CRED)) break;
        if (!pi.isClauseRemoved[c] && pi.clauses[c].isHard() && pi.clauses[c].lit.size() >= 20)
            count += tryREDOnClause(static_cast<int>(c));
    }
    rLog.stopTechnique(Log::CRED);
    return count;
}

int Preprocessor::tryREDOnClause(int index) {
    zt::zt_vector<int> reduced;
    for (const int l : pi.clauses[static_cast<size_t>(index)].lit)
        if (pi.labelMask[static_cast<size_t>(l >> 1)] == 0) reduced.push_back(l);
    // A clause without label literals stands for itself; the empty part is never redundant.
    if (reduced.empty() || reduced.size() == pi.clauses[static_cast<size_t>(index)].lit.size()) return 0;
    // The check gets a copy, so the clause added below is exactly the filtered one.
    zt::zt_vector<int> check = reduced;
    if (!checkFilteredPositiveReduct(check, {}, {}, false)) return 0;
    // The shorter hard clause replaces the clause, so every model still satisfies it.
    pi.removeClause(index);
    addRedundantClause(reduced);
    return 1;
}

int Preprocessor::doModelCuttingRED() {
    rLog.startTechnique(Log::MRED);
    if (!rLog.requestTime(Log::MRED)) {
        rLog.stopTechnique(Log::MRED);
        return 0;
    }
    prepareSatSolver();
    const int r = tryModelCuttingRED();
    rLog.stopTechnique(Log::MRED);
    return r;
}

int Preprocessor::tryModelCuttingRED() {
    zt::zt_vector<bool> model;
    findGoodModel(model, opt.MRED_asearchIterLimit, opt.MRED_improveTimeLimit, opt.MRED_wlsTries,
                  opt.MRED_wlsTimeLimit);
    if (model.empty()) return 0;
    std::random_device device("default");
    // Seeded from the random device, so the shuffles, and with them the added clauses, can differ
    // between runs.
    std::mt19937 gen(device());
    zt::zt_vector<int> cut, negations, implied, falsified;
    // Lengths from an option below 1 start at 1, and the doubling stops at the int range.
    for (int L = std::max(opt.MRED_minLitsInClause, 1); L < opt.MRED_maxLitsInClause;
         L = L > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : 2 * L) {
        falsified.clear();
        // Each literal collected is false in the model: variable 4 set to true gives literal 9. A
        // clause built from such literals therefore rules the model out. Label variables are left
        // out.
        for (int i = 0; i < pi.vars; ++i) {
            if (pi.isVarRemoved(i) || pi.labelMask[static_cast<size_t>(i)] != 0) continue;
            const bool value = static_cast<size_t>(i) < model.size() && model[static_cast<size_t>(i)];
            falsified.push_back(value ? 2 * i + 1 : 2 * i);
        }
        // Counts for one length only; a longer length is tried only when the shorter one added
        // nothing.
        int added = 0;
        const auto feed = [&](const zt::zt_vector<int>& order) {
            cut.clear();
            negations.clear();
            implied.clear();
            for (const int l : order) {
                if (!rLog.requestTime(Log::MRED)) return false;
                added += modelCuttingNewLit(cut, negations, implied, L, l);
            }
            // The marker -1 has the leftover literals, fewer than L, checked as a clause of their
            // own.
            if (!cut.empty()) added += modelCuttingNewLit(cut, negations, implied, L, -1);
            return true;
        };
        if (opt.MRED_randomizedTries > 0) {
            for (int r = 0; r < opt.MRED_randomizedTries && added == 0; ++r) {
                if (!rLog.requestTime(Log::MRED)) return 0;
                std::shuffle(falsified.begin(), falsified.end(), gen);
                if (!feed(falsified)) return 0;
            }
        } else if (!feed(falsified)) {
            return 0;
        }
        if (added != 0) return added;
    }
    return 0;
}

// Gathers literals until the cut has the wanted length, then checks it and, if it is redundant,
// trims it and adds it to pi and the solver. The lists are emptied after a check whatever its
// outcome, so the literals of a failed cut are not tried again in the same pass. Returns 1 for a
// redundant cut, otherwise 0.
int Preprocessor::modelCuttingNewLit(zt::zt_vector<int>& cut, zt::zt_vector<int>& negations,
                                     zt::zt_vector<int>& implied, int length, int lit) {
    if (lit != -1) {
        // Here lit ^ 1 follows from the negated cut, so lit adds nothing to the clause: if -a
        // forces -b, then (a b) says no more than (a).
        if (opt.MRED_trimBefore && has(implied, lit ^ 1)) return 0;
        cut.push_back(lit);
        if (static_cast<int>(cut.size()) < length) {
            if (opt.MRED_trimBefore) {
                negations.push_back(lit ^ 1);
                satSolver->propagate(negations, implied, 0);
                std::sort(implied.begin(), implied.end());
            }
            return 0;
        }
    }
    zt::zt_vector<int> sorted = cut;
    std::sort(sorted.begin(), sorted.end());
    const bool redundant = checkExtendedPositiveReduct(sorted, {}, {});
    if (redundant) {
        trimReductClause(sorted);
        if (!sorted.empty()) addRedundantClause(sorted);
    }
    cut.clear();
    negations.clear();
    implied.clear();
    return redundant ? 1 : 0;
}

int Preprocessor::doUPLitRED() {
    rLog.startTechnique(Log::UPLRED);
    if (!rLog.requestTime(Log::UPLRED)) {
        rLog.stopTechnique(Log::UPLRED);
        return 0;
    }
    prepareSatSolver();
    // The negated occurrence count makes the ascending sort put the variables with the most
    // occurrences first; equal counts go by index.
    zt::zt_vector<std::pair<int, int>> order;
    for (int v = 0; v < pi.vars; ++v)
        if (!pi.isVarRemoved(v))
            order.emplace_back(-static_cast<int>(pi.litClauses[static_cast<size_t>(2 * v)].size() +
                                                 pi.litClauses[static_cast<size_t>(2 * v + 1)].size()),
                               v);
    std::sort(order.begin(), order.end());
    int count = 0;
    for (const auto& [occ, v] : order) {
        if (rLog.requestTime(Log::UPLRED)) count += tryUPLitRED(2 * v);
        // If 2 * v was fixed just before, tryUPLitRED finds the variable removed and returns 0.
        if (rLog.requestTime(Log::UPLRED)) count += tryUPLitRED(2 * v + 1);
    }
    rLog.stopTechnique(Log::UPLRED);
    return count;
}

int Preprocessor::tryUPLitRED(int lit) {
    // Fixing lit would falsify a label on its complement and so cost that label's weight.
    if (pi.isLitLabel(lit ^ 1) || pi.isVarRemoved(lit >> 1)) return 0;
    zt::zt_vector<int> unit{lit};
    if (!checkExtendedPositiveReduct(unit, {}, {})) return 0;
    satSolver->addClause1(lit);
    setVariable(lit >> 1, (lit & 1) == 0);
    return 1;
}

int Preprocessor::doHARD() {
    rLog.startTechnique(Log::HARD);
    int result = 0;
    if (rLog.requestTime(Log::HARD) && rLog.requestTime(Log::HARD)) result = tryHARD();
    rLog.stopTechnique(Log::HARD);
    return result;
}

// A solution that falsifies a label heavier than the cost of a known model is worse than that
// model, so such labels can be fixed true. With bound 7 and weights 3, 7 and 9 only the 9 is
// fixed; a weight equal to the bound stays open. Without a model the bound is the largest value
// and nothing is fixed.
int Preprocessor::tryHARD() {
    zt::zt_vector<std::pair<uint64_t, int>> labels;
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.isVarRemoved(v)) continue;
        for (const int l : {2 * v, 2 * v + 1})
            if (pi.isLitLabel(l)) labels.emplace_back(pi.labelWeight(v, 0), l);
    }
    std::sort(labels.begin(), labels.end());
    zt::zt_vector<bool> model;
    const uint64_t bound = findGoodModel(model, opt.HARD_asearchIterLimit, opt.HARD_improveTimeLimit,
                                         opt.HARD_wlsTries, opt.HARD_wlsTimeLimit);
    int result = 0;
    // The walk goes from the heaviest label down and stops at the first weight within the bound; i
    // is decremented before labels[i] is read.
    for (size_t i = labels.size(); i-- > 0 && labels[i].first > bound;) {
        const int l = labels[i].second;
        // Both polarities of one variable can be labels; the first fixed settles the variable.
        if (pi.isVarRemoved(l >> 1)) continue;
        result += setVariable(l >> 1, (l & 1) == 0);
    }
    return result;
}

} // namespace mxpr
