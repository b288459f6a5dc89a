// Failed-label propagation (letter p) and the grouped satisfiability searches over soft literals
// (T) and over the literals of the most frequent variables (V). All three ask the shared SAT
// solver; TMS and BBTMS decide many literals per call by asking for one true literal per group.
#include <algorithm>
#include <cmath>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Removes every literal of `lits` that `drop` accepts; the order is not kept.
template <typename F>
void remove_unordered(zt::zt_vector<int>& lits, F&& drop) {
    for (size_t i = 0; i < lits.size();) {
        if (drop(lits[i])) {
            // The last element fills the hole and i stays put, so the moved element is tested as
            // well.
            lits[i] = lits.back();
            lits.pop_back();
        } else {
            ++i;
        }
    }
}

} // namespace

int getM(int n, double f) {
    if (n <= 2) return 1;
    const double s = std::sqrt(static_cast<double>(n));
    const int a = static_cast<int>(std::floor(2.0 * s));
    const int e = static_cast<int>(std::floor(static_cast<double>(a - 1) * f)) + 1;
    if (s > static_cast<double>(e)) return n / e;
    return a - e;
}

zt::result_status Preprocessor::solveWithin(const zt::zt_vector<int>& assumptions, double seconds) {
    // A budget already spent ends the call undecided.
    if (seconds < 0) return zt::result_status::unknown;
    return satSolver->solve_limited(assumptions, seconds);
}

// Tries each live hard clause that mixes label and other literals. L collects the literals x whose
// negation is a label, so making x true gives up that label's soft clause.
int Preprocessor::doFLP() {
    rLog.startTechnique(Log::FLP);
    if (!rLog.requestTime(Log::FLP)) {
        rLog.stopTechnique(Log::FLP);
        return 0;
    }
    prepareSatSolver();
    int count = 0;
    zt::zt_vector<int> L;
    for (size_t c = 0; c < pi.clauses.size(); ++c) {
        if (!rLog.requestTime(Log::FLP)) break;
        if (pi.isClauseRemoved[c] || !pi.clauses[c].isHard()) continue;
        L.clear();
        for (const int x : pi.clauses[c].lit)
            if (pi.isLitLabel(x ^ 1)) L.push_back(x);
        if (!L.empty() && L.size() < pi.clauses[c].lit.size() && tryFLP(L, static_cast<int>(c))) ++count;
    }
    rLog.stopTechnique(Log::FLP);
    return count;
}

// Assumes that no literal of L holds and propagates; depending on the answer, the clause shrinks
// to L, or a single literal is fixed. Returns whether something changed.
bool Preprocessor::tryFLP(zt::zt_vector<int> L, int c) {
    bool short_occurrence = false;
    for (const int x : L) {
        // Assuming x false leaves at most one open literal in a clause of two, which gives
        // propagation a start. Without such a clause the solver is not asked.
        for (const int d : pi.litClauses[static_cast<size_t>(x)])
            if (pi.clauses[static_cast<size_t>(d)].lit.size() <= 2) {
                short_occurrence = true;
                break;
            }
        if (short_occurrence) break;
    }
    if (!short_occurrence) return false;
    zt::zt_vector<int> off;
    off.reserve(L.size());
    for (const int x : L) off.push_back(x ^ 1);
    if (satSolver->testUPConflict(off, 2)) return false;
    if (L.size() == 1) {
        // Makes the literal itself true: code 6 sets variable 3 to true, code 7 sets it to false.
        setVariable(L[0] >> 1, (L[0] & 1) == 0);
        return true;
    }
    // A copy, because removeLiteralFromClause edits the clause's own literal list during the loop.
    const zt::zt_vector<int> lits = pi.clauses[static_cast<size_t>(c)].lit;
    for (const int y : lits)
        if (!pi.isLitLabel(y ^ 1)) pi.removeLiteralFromClause(y, c, true);
    return true;
}

// Decides for each literal in L whether a model can make it true. Literals seen true go into
// tmsSet and leave L; if the rest form one group that cannot be satisfied, all of them are fixed
// false and their number is returned. Running out of time returns 0 but keeps what tmsSet has
// learned.
int Preprocessor::tryTMS(zt::zt_vector<int>& L) {
    remove_unordered(L, [this](int l) { return tmsSet.count(l) != 0; });
    double f = 0.5;
    zt::zt_vector<zt::zt_vector<int>> groups;
    zt::zt_vector<int> assumptions, switches;
    zt::zt_vector<bool> model;
    while (!L.empty()) {
        // Taken from the log because both doTMS and doBBTMS run this search, each on its own time
        // budget.
        const Log::Technique t = rLog.currentTechnique;
        if (!rLog.requestTime(t)) return 0;
        const double T = rLog.allocatedTimeLeft(t);
        const int m = getM(static_cast<int>(L.size()), f);
        groups.resize(static_cast<size_t>(m));
        for (auto& g : groups) g.clear();
        // Deals the literals out in turn, so 5 literals in 2 groups split 3 to 2. As m does not
        // exceed the number of literals, no group is empty.
        for (size_t i = 0; i < L.size(); ++i) groups[i % static_cast<size_t>(m)].push_back(L[i]);
        assumptions.clear();
        switches.clear();
        for (auto& g : groups) {
            // Each group clause gets a fresh variable o. Assuming o false forces a true group
            // literal for this call only, while the clause stays in the solver.
            const int o = pi.addVar();
            g.push_back(2 * o);
            satSolver->addClause(g);
            assumptions.push_back(2 * o + 1);
            switches.push_back(2 * o);
        }
        const zt::result_status r = solveWithin(assumptions, T);
        if (r != zt::result_status::sat && r != zt::result_status::unsat) return 0;
        int fixed = -1;
        if (r == zt::result_status::sat) {
            satSolver->getModel(model);
            modelCostCheck(model);
            // The whole model is recorded, not just literals of L, so later searches can skip
            // these as well.
            for (size_t v = 0; v < model.size(); ++v) tmsSet.insert(model[v] ? 2 * static_cast<int>(v) : 2 * static_cast<int>(v) + 1);
            remove_unordered(L, [&model](int l) {
                const size_t v = static_cast<size_t>(l >> 1);
                return v < model.size() && model[v] == ((l & 1) == 0);
            });
            // Success asks for more at once next time: f goes from 0.5 to 0.25. A failure with
            // several groups moves f halfway to 1, from 0.5 to 0.75, for fewer and larger groups.
            f -= 0.5 * f;
        } else if (m >= 2) {
            f = (1 - f) * 0.5 + f;
        } else {
            fixed = static_cast<int>(L.size());
        }
        // Setting o true satisfies the old group clause for good, so it no longer constrains later
        // rounds.
        for (const int s : switches) satSolver->addClause1(s);
        if (fixed >= 0) {
            // With a single group, unsat means no literal of L can be true, so each gets the
            // opposite value: code 6 sets variable 3 to false.
            for (const int x : L) setVariable(x >> 1, (x & 1) != 0);
            return fixed;
        }
    }
    return 0;
}

int Preprocessor::doTMS() {
    rLog.startTechnique(Log::TMS);
    if (!rLog.requestTime(Log::TMS)) {
        rLog.stopTechnique(Log::TMS);
        return 0;
    }
    prepareSatSolver();
    zt::zt_vector<int> L;
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.labelMask[static_cast<size_t>(v)] == 0 || pi.isVarRemoved(v)) continue;
        const int polarity = pi.slabelPolarity(v);
        // Chooses the literal of the soft unit, whose truth satisfies it. With both polarities as
        // labels, the negative one is asked first and the positive one once the negative is in
        // tmsSet.
        int l = 2 * v + 1;
        if (polarity == 1) l = 2 * v;
        else if (polarity == 0 && tmsSet.count(2 * v + 1) != 0) l = 2 * v;
        if (tmsSet.count(l) == 0) L.push_back(l);
    }
    const int result = rLog.requestTime(Log::TMS) ? tryTMS(L) : 0;
    rLog.stopTechnique(Log::TMS);
    return result;
}

// Runs the same search over literals of frequent variables, positive and negative ones apart.
// maxVars caps each list, and a negative value means no cap.
int Preprocessor::doBBTMS(int maxVars) {
    rLog.startTechnique(Log::BBTMS);
    if (!rLog.requestTime(Log::BBTMS)) {
        rLog.stopTechnique(Log::BBTMS);
        return 0;
    }
    prepareSatSolver();
    zt::zt_vector<std::pair<int, int>> order;
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.isVarRemoved(v) || (tmsSet.count(2 * v) != 0 && tmsSet.count(2 * v + 1) != 0)) continue;
        const int occurrences = static_cast<int>(pi.litClauses[2 * static_cast<size_t>(v)].size() +
                                                 pi.litClauses[2 * static_cast<size_t>(v) + 1].size());
        // Negated counts make the ascending sort put frequent variables first, with ties broken by
        // the smaller index: (-7, 3), (-7, 5), (-2, 1).
        order.emplace_back(-occurrences, v);
    }
    std::sort(order.begin(), order.end());
    const auto room = [maxVars](const zt::zt_vector<int>& list) {
        return maxVars < 0 || list.size() < static_cast<size_t>(maxVars);
    };
    zt::zt_vector<int> positive, negative;
    for (const auto& [key, v] : order) {
        const bool positive_room = room(positive);
        if (!positive_room && !room(negative)) break;
        if (positive_room && tmsSet.count(2 * v) == 0) positive.push_back(2 * v);
        if (room(negative) && tmsSet.count(2 * v + 1) == 0) negative.push_back(2 * v + 1);
    }
    int result = 0;
    if (rLog.requestTime(Log::BBTMS)) {
        result = tryTMS(positive);
        // tryTMS first drops literals already in tmsSet, so models found for the positive list
        // also shorten the negative one.
        if (rLog.requestTime(Log::BBTMS)) result += tryTMS(negative);
    }
    rLog.stopTechnique(Log::BBTMS);
    return result;
}

} // namespace mxpr
