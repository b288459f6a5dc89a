// Labels: soft unit clauses that already are labels are merged and cancelled, every other soft
// clause gets a fresh label, and label matching merges pairs of labels that can share one soft
// clause.
#include <algorithm>
#include <map>
#include <utility>

#include "engines/mxpr/preprocessor.h"

namespace mxpr {

// For each literal, the soft units on it are folded into one, the result is set off against the
// soft units on the complement, and only a unit that keeps some weight becomes a label. With units
// of weight 3 and 4 on x and one of weight 5 on -x, x first gets 7, then 5 is cancelled on both
// sides and booked as removed weight, and x is left as a label of weight 2.
void Preprocessor::identifyLabels() {
    zt::zt_vector<int> drop;
    for (int b = 0; b < 2 * pi.vars; ++b) {
        drop.clear();
        zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(b)];
        bool found = false;
        for (size_t i = 0; i < occ.size(); ++i) {
            const ClauseMP& c = pi.clauses[static_cast<size_t>(occ[i])];
            if (c.isHard() || c.lit.size() != 1) continue;
            if (!found) {
                // The survivor goes to the front of the occurrence list, where the code below and
                // getPreprocessedInstance look for a label's unit clause.
                std::swap(occ[0], occ[i]);
                found = true;
            } else {
                pi.pourAllWeight(occ[i], occ[0]);
                drop.push_back(occ[i]);
            }
        }
        if (!found) continue;
        const int s = occ[0];
        bool sDropped = false;
        // No model satisfies units on both polarities, so what is cancelled here is a cost every
        // model pays. If s runs out at an even b, the units left on b ^ 1 are merged in the next
        // round of the outer loop.
        for (const int u : pi.litClauses[static_cast<size_t>(b ^ 1)]) {
            const ClauseMP& U = pi.clauses[static_cast<size_t>(u)];
            if (U.isHard() || U.lit.size() != 1) continue;
            trace.removeWeight(pi.substractWeights(u, s));
            if (U.isWeightless()) drop.push_back(u);
            if (pi.clauses[static_cast<size_t>(s)].isWeightless()) {
                drop.push_back(s);
                sDropped = true;
                break;
            }
        }
        // Clauses are removed only now because the loops above walk live occurrence lists.
        for (const int c : drop) pi.removeClause(c);
        if (sDropped) continue;
        const zt::zt_vector<uint64_t>& w = pi.clauses[static_cast<size_t>(s)].weights;
        // A label mask has 16 bits per polarity, so objectives from index 16 on get no label mark.
        for (size_t j = 0; j < w.size() && j < 16; ++j)
            if (w[j] != 0) pi.mkLabel(b >> 1, static_cast<int>(j), (b & 1) ? 2 : 1);
    }
}

// A soft clause (a b) of weight 5 becomes the hard clause (a b v) with a fresh v, plus the soft
// unit (-v) of weight 5: a model falsifying both a and b must set v and pays 5 through the unit.
void Preprocessor::createLabels() {
    const size_t existing = pi.clauses.size();
    for (size_t c = 0; c < existing; ++c) {
        const int ci = static_cast<int>(c);
        if (pi.isClauseRemoved[c] || pi.clauses[c].isHard() || pi.isLabelClause(ci)) continue;
        const int v = pi.addVar();
        pi.addLiteralToClause(2 * v, ci, true);
        const zt::zt_vector<uint64_t> w = pi.clauses[c].weights;
        pi.addClause({2 * v + 1}, w);
        for (size_t j = 0; j < w.size() && j < 16; ++j)
            if (w[j] != 0) pi.mkLabel(v, static_cast<int>(j), 2);
        pi.clauses[c].makeHard();
    }
}

// Two labels of equal weight can share one soft clause when their definitions clash. Take (-p x a)
// and (-q -x b) with weight 4 each: x and -x cannot both be false, so at most one of the labels is
// forced false. After the merge the clauses are (-p x a) and (-p -x b), the unit on q is gone, and
// the forced cost is still at most 4. The result is the number of merged pairs.
int Preprocessor::eliminateReduntantLabels() {
    int merged = 0;
    for (int obj = 0; obj < pi.objectives && obj < 16; ++obj) {
        const uint32_t bit = 1u << obj;
        auto onlyThisObjective = [&](int v) {
            const uint32_t m = pi.labelMask[static_cast<size_t>(v)];
            return ((m & 0xFFFFu) | (m >> 16)) == bit;
        };
        auto unlabelled = [&](int l) { return pi.labelMask[static_cast<size_t>(l >> 1)] == 0; };
        auto definition = [&](int p) -> int { return pi.litClauses[static_cast<size_t>(p ^ 1)][0]; };
        // The label's soft unit clause on p is the only clause holding p.
        auto soleSoftUnit = [&](int p) {
            const zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(p)];
            return occ.size() == 1 && pi.isLabelClause(occ[0]) && pi.clauses[static_cast<size_t>(occ[0])].lit[0] == p;
        };

        zt::zt_vector<int> L;
        // Index from weight and literal to the labels whose definition holds that literal. Merged
        // labels stay listed, so readers have to test isDone.
        std::map<std::pair<uint64_t, int>, zt::zt_vector<int>> I;
        for (int v = 0; v < pi.vars; ++v) {
            if (!onlyThisObjective(v)) continue;
            const int p = pi.labelMask[static_cast<size_t>(v)] == bit ? 2 * v : 2 * v + 1;
            if (pi.litClauses[2 * static_cast<size_t>(v)].size() != 1 ||
                pi.litClauses[2 * static_cast<size_t>(v) + 1].size() != 1 || !soleSoftUnit(p))
                continue;
            L.push_back(p);
            const uint64_t w = pi.labelWeight(v, obj);
            for (const int x : pi.clauses[static_cast<size_t>(definition(p))].lit) I[{w, x}].push_back(p);
        }
        zt::zt_vector<uint8_t> done(static_cast<size_t>(pi.vars), 0);
        auto isDone = [&](int l) { return done[static_cast<size_t>(l >> 1)] != 0; };

        auto merge = [&](int p, int q, int z) {
            ++merged;
            done[static_cast<size_t>(p >> 1)] = 1;
            done[static_cast<size_t>(q >> 1)] = 1;
            // dq is looked up before q ^ 1 leaves the clause, since definition(q) finds it through
            // that literal. Afterwards p ^ 1 stands in two clauses, so p has no single definition
            // any more; marking both labels done keeps them out of later merges.
            const int dq = definition(q);
            pi.removeLiteralFromClause(q ^ 1, dq, true);
            pi.addLiteralToClause(p ^ 1, dq, true);
            pi.removeClause(pi.litClauses[static_cast<size_t>(q)][0]);
            trace.labelEliminate(p, q, z);
            trace.setVar(q >> 1, (q & 1) == 0);
            pi.labelMask[static_cast<size_t>(q >> 1)] &= ~(bit | (bit << 16));
        };

        // Ternary matching: D(p) = (-p a b) and D(q) = (-q -a -b) with a, b unlabelled.
        for (const int p : L) {
            // Pairs found here would fit the clash pass too, but that pass takes the first partner
            // it meets, so this one must run first to match them with each other.
            if (isDone(p)) continue;
            const zt::zt_vector<int>& dp = pi.clauses[static_cast<size_t>(definition(p))].lit;
            if (dp.size() != 3) continue;
            zt::zt_vector<int> free;
            for (const int x : dp)
                if (unlabelled(x)) free.push_back(x);
            if (free.size() != 2) continue;
            const int a = free[0], b = free[1];
            const zt::zt_vector<int>& occA = pi.litClauses[static_cast<size_t>(a ^ 1)];
            const zt::zt_vector<int>& occB = pi.litClauses[static_cast<size_t>(b ^ 1)];
            const zt::zt_vector<int> candidates = occB.size() < occA.size() ? occB : occA;
            for (const int e : candidates) {
                const zt::zt_vector<int>& E = pi.clauses[static_cast<size_t>(e)].lit;
                if (E.size() != 3) continue;
                int q = -1;
                zt::zt_vector<int> collected;
                bool ended = false;
                for (const int y : E) {
                    if (unlabelled(y)) {
                        collected.push_back(y);
                    } else if (onlyThisObjective(y >> 1)) {
                        q = y ^ 1;
                    } else {
                        ended = true;
                        break;
                    }
                }
                if (ended || q < 0 || q == p || collected.size() != 2) continue;
                const bool pair = (collected[0] == (a ^ 1) && collected[1] == (b ^ 1)) ||
                                  (collected[0] == (b ^ 1) && collected[1] == (a ^ 1));
                if (!pair || pi.labelWeight(p >> 1, obj) != pi.labelWeight(q >> 1, obj) || isDone(q) ||
                    pi.litClauses[static_cast<size_t>(q ^ 1)].size() > 1 || !soleSoftUnit(q))
                    continue;
                merge(p, q, collected[0]);
                break;
            }
        }

        // Clash matching: D(p) holds x and D(q) holds -x.
        for (const int p : L) {
            if (isDone(p)) continue;
            const uint64_t w = pi.labelWeight(p >> 1, obj);
            const zt::zt_vector<int> dp = pi.clauses[static_cast<size_t>(definition(p))].lit;
            for (const int x : dp) {
                // The break after a merge leaves only the loop over q; this test ends the loop
                // over the literals of p.
                if (isDone(p)) break;
                if (x == (p ^ 1)) continue;
                const auto it = I.find({w, x ^ 1});
                if (it == I.end()) continue;
                for (const int q : it->second) {
                    if (isDone(q)) continue;
                    const zt::zt_vector<int>& dq = pi.clauses[static_cast<size_t>(definition(q))].lit;
                    // First literal of D(q) whose complement is in D(p) (x^1 always is).
                    int z = -1;
                    // The binary search relies on clause literals being sorted.
                    for (const int y : dq)
                        if (std::binary_search(dp.begin(), dp.end(), y ^ 1)) {
                            z = y;
                            break;
                        }
                    if (z < 0) continue;
                    merge(p, q, z);
                    break;
                }
            }
        }
    }
    return merged;
}

} // namespace mxpr
