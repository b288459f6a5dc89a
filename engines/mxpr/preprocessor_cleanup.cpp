// Variable fixing, unit propagation (letter u), removal of tautologies, empty soft clauses and
// duplicate clauses, and the SAT oracle over the live hard clauses.
#include <algorithm>
#include <utility>

#include "core/static_string.h"
#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

// Removes the clauses that the value satisfies and strips the false literal from the others. The
// result counts only the removed ones: with {4}, {4, 7} and {5, 9}, setting variable 2 to true
// returns 2 and leaves {9}. Both lists are copied because the removals edit the occurrence lists.
int Preprocessor::setVariable(int v, bool value) {
    trace.setVar(v, value);
    const int t = value ? 2 * v : 2 * v + 1;
    const int f = t ^ 1;
    const zt::zt_vector<int> satisfied = pi.litClauses[static_cast<size_t>(t)];
    const zt::zt_vector<int> shortened = pi.litClauses[static_cast<size_t>(f)];
    int removed = 0;
    for (const int c : satisfied) {
        pi.removeClause(c);
        ++removed;
    }
    for (const int c : shortened) pi.removeLiteralFromClause(f, c, true);
    return removed;
}

// Looks for a hard unit clause of l and fixes its variable. The unit itself is among the satisfied
// clauses, so a hit gives a nonzero result and 0 means there was none.
int Preprocessor::tryUP(int l) {
    for (const int c : pi.litClauses[static_cast<size_t>(l)]) {
        const ClauseMP& cl = pi.clauses[static_cast<size_t>(c)];
        // A soft unit only states a preference with a weight, so it must not force its literal.
        if (!cl.isHard() || cl.lit.size() != 1) continue;
        if (pi.labelMask[static_cast<size_t>(l >> 1)] != 0) rLog.removeLabel(1);
        else rLog.removeVariable(1);
        const int n = setVariable(l >> 1, (l & 1) == 0);
        rLog.removeClause(n);
        // Returning here is required, since setVariable has just edited the list this loop walks.
        return n;
    }
    return 0;
}

// One sweep in index order. A unit that arises at an index already passed is left to the next
// doUP, which the driver repeats until it returns 0.
int Preprocessor::tryUPAll() {
    int sum = 0;
    for (size_t c = 0; c < pi.clauses.size(); ++c) {
        const ClauseMP& cl = pi.clauses[c];
        if (cl.lit.size() != 1 || !cl.isHard() || pi.isClauseRemoved[c]) continue;
        sum += tryUP(cl.lit[0]);
        if (!rLog.requestTime(Log::UP)) break;
    }
    return sum;
}

int Preprocessor::doUP() {
    rLog.startTechnique(Log::UP);
    if (!rLog.requestTime(Log::UP)) {
        rLog.stopTechnique(Log::UP);
        return 0;
    }
    const zt::zt_vector<int> touched = pi.touched.getTouchedLiterals(itr::UP);
    int sum = 0;
    // Once there are more touched literals than variables, say 150 with 100 variables, one sweep
    // over the clauses replaces the lookups by literal.
    if (static_cast<size_t>(pi.vars) < touched.size()) {
        sum = tryUPAll();
    } else {
        for (const int l : touched) {
            if (!rLog.requestTime(Log::UP)) break;
            sum += tryUP(l);
        }
    }
    rLog.stopTechnique(Log::UP);
    return sum;
}

bool Preprocessor::doUP2() {
    rLog.startTechnique(Log::UP);
    for (int l = 0; l < 2 * pi.vars; ++l) {
        if (tryUP(l) == 0) continue;
        log_line(log_error, "doUP2", __LINE__, [l] { return zt::ssb("tryUP != 0   (lit = %d)", l).c_str(); });
        return false;
    }
    rLog.stopTechnique(Log::UP);
    return true;
}

// Relies on ascending literals, which put 2v and 2v + 1 side by side: in {4, 6, 7} the pair 6, 7
// is found by comparing neighbours. Empty and unit clauses never enter the loop.
bool Preprocessor::isTautology(int c) const {
    const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
    for (size_t i = 1; i < lits.size(); ++i)
        if (lits[i] == (lits[i - 1] ^ 1)) return true;
    return false;
}

void Preprocessor::removeTautologies() {
    for (size_t c = 0; c < pi.clauses.size(); ++c)
        if (isTautology(static_cast<int>(c))) pi.removeClause(static_cast<int>(c));
}

// An empty soft clause can't be satisfied, so its weight is reported to the trace as a fixed cost
// before the clause goes. An empty hard clause stays, as it marks the instance as unsatisfiable.
int Preprocessor::removeEmptyClauses() {
    int count = 0;
    for (size_t c = 0; c < pi.clauses.size(); ++c) {
        const ClauseMP& cl = pi.clauses[c];
        if (pi.isClauseRemoved[c] || !cl.lit.empty() || cl.isHard()) continue;
        trace.removeWeight(cl.weights);
        pi.removeClause(static_cast<int>(c));
        ++count;
    }
    return count;
}

namespace {

// A polynomial hash that depends on the order, so equal clauses match because their literals are
// sorted. Adding 1 makes literal 0 count: {0} hashes to 1 and the empty clause to 0. Overflow
// simply wraps.
uint64_t clause_hash(const zt::zt_vector<int>& lits) {
    uint64_t h = 0;
    for (const int l : lits) h = h * 1000000007ULL + static_cast<uint64_t>(l + 1);
    return h;
}

} // namespace

int Preprocessor::removeDuplicateClauses() {
    const zt::zt_vector<int> modified = pi.touched.getModLiterals(itr::DPCLRM);
    // A dropped clause with the twin that survives it.
    zt::zt_vector<std::pair<int, int>> drops;
    zt::zt_vector<std::pair<uint64_t, int>> pairs;
    int count = 0;

    // Sorting by hash and then by index brings equal clauses together, and neighbours are compared
    // literal by literal, since equal hashes alone prove nothing. A run of soft 3, hard 7, soft 9
    // yields the drops (3, 7) and (9, 7). For soft 3 and soft 5, the weight of 3 is poured into 5
    // at once and 3 is dropped.
    auto scan = [&] {
        std::sort(pairs.begin(), pairs.end());
        bool previousDropped = false;
        int hardSurvivor = -1; // the run's surviving hard clause while previousDropped holds
        for (size_t i = 1; i < pairs.size(); ++i) {
            const int p = pairs[i - 1].second, c = pairs[i].second;
            const ClauseMP& P = pi.clauses[static_cast<size_t>(p)];
            const ClauseMP& C = pi.clauses[static_cast<size_t>(c)];
            if (pairs[i - 1].first != pairs[i].first || P.lit != C.lit) {
                previousDropped = false;
                continue;
            }
            if (!previousDropped && !P.isHard()) {
                if (C.isHard()) {
                    drops.emplace_back(p, c);
                    hardSurvivor = c;
                    previousDropped = true;
                } else {
                    pi.pourAllWeight(p, c);
                    drops.emplace_back(p, c);
                }
            } else {
                if (!previousDropped) hardSurvivor = p;
                drops.emplace_back(c, hardSurvivor);
                previousDropped = true;
            }
        }
    };
    auto drop = [&] {
        // The drops wait until the scan is over, so that it compares unchanged clauses.
        for (const auto& [d, twin] : drops) {
            const bool hardTwin = pi.clauses[static_cast<size_t>(twin)].isHard();
            if (hardTwin && pi.isLabelClause(d)) {
                // The twin forces the label's literal, so fixing it loses no model.
                const int l = pi.clauses[static_cast<size_t>(d)].lit[0];
                // Fixing the label also removes the surviving twin, as it holds the same literal.
                // A later pair can thus name a clause already gone, which is why the other branch
                // asks isClauseRemoved first.
                count += setVariable(l >> 1, (l & 1) == 0);
            } else if (!pi.isClauseRemoved[static_cast<size_t>(d)]) {
                pi.removeClause(d);
                ++count;
                // A soft unit that took the dropped one's weight keeps the front of its list.
                const ClauseMP& t = pi.clauses[static_cast<size_t>(twin)];
                // The front matters because replaceLit takes the first entry of a label literal's
                // list as its soft clause.
                if (!hardTwin && t.lit.size() == 1 && !pi.isClauseRemoved[static_cast<size_t>(twin)]) {
                    zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(t.lit[0])];
                    const auto it = std::find(occ.begin(), occ.end(), twin);
                    if (it != occ.end()) std::iter_swap(occ.begin(), it);
                }
            }
        }
        drops.clear();
    };

    // When more than half as many literals as there are variables were modified, all live clauses
    // are hashed in one go. Only this branch also drops empty soft clauses, and it leaves them out
    // of the count.
    if (pi.vars / 2 < static_cast<int>(modified.size())) {
        for (size_t c = 0; c < pi.clauses.size(); ++c) {
            const ClauseMP& cl = pi.clauses[c];
            if (pi.isClauseRemoved[c]) continue;
            if (cl.lit.empty()) {
                if (!cl.isHard()) {
                    trace.removeWeight(cl.weights);
                    pi.removeClause(static_cast<int>(c));
                }
                continue;
            }
            pairs.emplace_back(clause_hash(cl.lit), static_cast<int>(c));
        }
        scan();
        drop();
    } else {
        // Two equal clauses with a modified literal both stand in that literal's list, so looking
        // at one list at a time is enough. The drops are applied before the next list is read,
        // because they can change it.
        for (const int l : modified) {
            for (const int c : pi.litClauses[static_cast<size_t>(l)])
                pairs.emplace_back(clause_hash(pi.clauses[static_cast<size_t>(c)].lit), c);
            scan();
            drop();
            pairs.clear();
        }
    }
    return count;
}

// Builds the solver anew from the live hard clauses, so nothing of clauses removed since the last
// build remains in it. Soft clauses stay out: what the solver derives must hold in every model of
// the hard part.
void Preprocessor::prepareSatSolver() {
    satSolver.reset();
    satSolver = std::make_shared<dade::solver_wrapper>("Preprocessor");
    satSolver->init();
    satSolver->reserve_vars(static_cast<size_t>(std::max(originalVars, 0)));
    satSolver->set_time_limit(opt.oracleTimeLimit);
    for (size_t c = 0; c < pi.clauses.size(); ++c)
        if (!pi.isClauseRemoved[c] && pi.clauses[c].isHard()) satSolver->addClause(pi.clauses[c].lit);
}

} // namespace mxpr
