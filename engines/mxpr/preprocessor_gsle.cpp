// Group-subsumed label elimination (letter g): a label of one objective is fixed with its soft
// literal true when a group of cheaper labels of that objective, of total weight at most its own,
// covers every hard clause holding its hard literal. The group is found by a small weighted
// set-cover search within a step budget.
#include <algorithm>
#include <set>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Folds the two halves of the mask, one per polarity of the soft literal, together: bit k is set
// when v is a label of objective k. Comparing the result with 1 << k thus also excludes labels of
// a further objective.
uint32_t objective_key(const ProblemInstance& pi, int v) {
    const uint32_t mask = pi.labelMask[static_cast<size_t>(v)];
    return (mask | (mask >> 16)) & 0xFFFFu;
}

// Bit k of the mask plus twice bit 16 + k: 1 when the soft literal is 2v, 2 when it is 2v + 1.
int polarity_code(const ProblemInstance& pi, int v, int k) {
    const uint32_t mask = pi.labelMask[static_cast<size_t>(v)];
    return static_cast<int>((mask >> k) & 1u) + 2 * static_cast<int>((mask >> (16 + k)) & 1u);
}

} // namespace

// h is the hard literal of label v, s its soft one. Making the soft literals of a group false
// satisfies every clause of h, so s can be true, and as the group costs at most w the objective
// does not rise. If h occurs in no clause, the cover is empty and the label is fixed. True is
// returned only after the fixing.
bool Preprocessor::tryGSLE(int h, int k) {
    const int v = h >> 1, s = h ^ 1;
    const uint64_t w = pi.labelWeight(v, k);
    const zt::zt_vector<int> clauses = pi.litClauses[static_cast<size_t>(h)];
    auto candidate = [&](int x) {
        return x != h && pi.isLitLabel(x ^ 1, k) && pi.labelWeight(x >> 1, k) <= w &&
               objective_key(pi, x >> 1) == (1u << k);
    };
    // A cheap first pass: one clause without a candidate ends the attempt before freeToFlip reads
    // more occurrence lists.
    for (const int c : clauses) {
        const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
        if (std::none_of(lits.begin(), lits.end(), candidate)) return false;
    }
    // A member's soft literal may occur beyond its soft unit only in clauses that s satisfies.
    auto freeToFlip = [&](int x) {
        const zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(x ^ 1)];
        // Starting at 1 relies on the soft unit being the first entry of the list.
        for (size_t i = 1; i < occ.size(); ++i) {
            const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(occ[i])].lit;
            if (!std::binary_search(lits.begin(), lits.end(), s)) return false;
        }
        return true;
    };
    zt::zt_vector<zt::zt_vector<int>> groups;
    for (const int c : clauses) {
        zt::zt_vector<int> group;
        for (const int x : pi.clauses[static_cast<size_t>(c)].lit)
            if (candidate(x) && freeToFlip(x)) group.push_back(x >> 1);
        if (group.empty()) return false;
        groups.push_back(std::move(group));
    }
    std::set<int> forced;
    uint64_t forcedWeight = 0;
    // A clause with one possible member forces it. The set keeps a member forced by several
    // clauses from being paid twice. With w = 5, forced weights 3 and 3 add up to 6 and end the
    // attempt.
    for (const auto& g : groups)
        if (g.size() == 1 && forced.insert(g[0]).second) forcedWeight += pi.labelWeight(g[0], k);
    if (forcedWeight > w) return false;

    zt::zt_vector<zt::zt_vector<int>> R;
    int total = 0;
    for (const auto& g : groups) {
        if (g.size() < 2 || std::any_of(g.begin(), g.end(), [&](int m) { return forced.count(m) != 0; })) continue;
        R.push_back(g);
        total += static_cast<int>(g.size());
    }
    std::sort(R.begin(), R.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    zt::zt_vector<int> V;
    for (const auto& g : R) V.insert(V.end(), g.begin(), g.end());
    std::sort(V.begin(), V.end());
    V.erase(std::unique(V.begin(), V.end()), V.end());
    zt::zt_vector<uint64_t> weights;
    for (const int m : V) weights.push_back(pi.labelWeight(m, k));
    // Members become positions in V, so weights, count and used can be plain arrays.
    for (auto& g : R)
        for (int& m : g) m = static_cast<int>(std::lower_bound(V.begin(), V.end(), m) - V.begin());
    // Cheap members per covered group first; a group's order counts itself and the groups after it.
    zt::zt_vector<int> count(V.size(), 0);
    // Going backwards, count holds the groups from g on and is at least 1 for each member of R[g],
    // so the division is defined. Weight 4 in two remaining groups rates 2 and comes before weight
    // 3 in one.
    for (size_t g = R.size(); g-- > 0;) {
        for (const int m : R[g]) ++count[static_cast<size_t>(m)];
        std::sort(R[g].begin(), R[g].end(), [&](int a, int b) {
            return static_cast<double>(weights[static_cast<size_t>(a)]) / count[static_cast<size_t>(a)] <
                   static_cast<double>(weights[static_cast<size_t>(b)]) / count[static_cast<size_t>(b)];
        });
    }
    const int limit = std::min(total, 10 * static_cast<int>(R.size()));
    if (!GSLEtryBackTrack(R, weights, w - forcedWeight, limit)) return false;
    setVariable(v, polarity_code(pi, v, k) == 1);
    return true;
}

// Tries the affordable members of the first group as roots, each with a fresh step budget. The
// counter is tested after an attempt, so GSLE_tries = 2 allows three roots; members over budget
// use up none.
bool Preprocessor::GSLEtryBackTrack(zt::zt_vector<zt::zt_vector<int>>& R, const zt::zt_vector<uint64_t>& weights,
                                    uint64_t budget, int limit) {
    if (R.empty()) return true;
    zt::zt_vector<int> used(weights.size(), 0);
    int tries = opt.GSLE_tries;
    bool found = false;
    for (const int e : R[0]) {
        const uint64_t we = weights[static_cast<size_t>(e)];
        if (we > budget) continue;
        used[static_cast<size_t>(e)] = 1;
        int steps = limit;
        GSLEBT(1, budget - we, used, weights, R, found, steps);
        used[static_cast<size_t>(e)] = 0;
        if (found || --tries < 0) break;
    }
    return found;
}

// Depth-first cover of the groups from i on: groups with a used member are passed over, and the
// first one without is branched on. steps is shared by the whole recursion and drops by one per
// group looked at; at 0 the branch gives up. found is only ever set, so branches that run on after
// a hit cannot undo it.
void Preprocessor::GSLEBT(size_t i, uint64_t budget, zt::zt_vector<int>& used, const zt::zt_vector<uint64_t>& weights,
                          const zt::zt_vector<zt::zt_vector<int>>& R, bool& found, int& steps) {
    if (i == R.size()) {
        found = true;
        return;
    }
    for (size_t g = i; g < R.size(); ++g) {
        if (steps == 0) return;
        --steps;
        const zt::zt_vector<int>& group = R[g];
        if (std::any_of(group.begin(), group.end(), [&](int m) { return used[static_cast<size_t>(m)] != 0; }))
            continue;
        for (const int e : group) {
            const uint64_t we = weights[static_cast<size_t>(e)];
            if (we > budget) continue;
            used[static_cast<size_t>(e)] = 1;
            GSLEBT(g + 1, budget - we, used, weights, R, found, steps);
            used[static_cast<size_t>(e)] = 0;
        }
        return;
    }
    found = true;
}

int Preprocessor::doGSLE() {
    rLog.startTechnique(Log::GSLE);
    if (!rLog.requestTime(Log::GSLE)) {
        rLog.stopTechnique(Log::GSLE);
        return 0;
    }
    zt::zt_vector<int> variables = pi.touched.getTouchedVariables(itr::GSLE);
    if (rLog.isTimeLimit()) sortByOccurrences(variables);
    // A label whose hard literal occurs nowhere is fixed at once; otherwise the cover search.
    auto attempt = [this](int v, int k) -> int {
        // Code 1 means the soft literal is 2v, so the hard one is 2v + 1 and fixing sets v true;
        // code 2 is the mirror case.
        const int c = polarity_code(pi, v, k);
        if (c == 1) {
            if (pi.litClauses[2 * static_cast<size_t>(v) + 1].empty()) {
                setVariable(v, true);
                return 1;
            }
            return tryGSLE(2 * v + 1, k) ? 1 : 0;
        }
        if (c == 2 && pi.litClauses[2 * static_cast<size_t>(v)].empty()) {
            setVariable(v, false);
            return 1;
        }
        return tryGSLE(2 * v, k) ? 1 : 0;
    };
    int count = 0;
    // On long lists a random sample decides whether the full pass runs. With skipTechnique 10 and
    // skipSkipConstant 5 this starts at 50 variables and draws 10 per objective; a single hit is
    // enough to go on.
    if (opt.skipTechnique >= 1 &&
        variables.size() >= static_cast<size_t>(opt.skipTechnique) * static_cast<size_t>(opt.skipSkipConstant)) {
        for (int k = 0; k < pi.objectives && rLog.requestTime(Log::GSLE); ++k)
            for (int i = 0; i < opt.skipTechnique && rLog.requestTime(Log::GSLE); ++i) {
                const int v = variables[rng.pick_vector_index(variables.size())];
                if (objective_key(pi, v) == (1u << k) && !pi.isVarRemoved(v)) count += attempt(v, k);
            }
        if (count == 0) {
            rLog.stopTechnique(Log::GSLE);
            return 0;
        }
    }
    for (const int v : variables) {
        if (pi.labelObjectives(v) != 1 || pi.isVarRemoved(v)) continue;
        if (!rLog.requestTime(Log::GSLE)) break;
        count += attempt(v, pi.labelObjective(v));
    }
    rLog.stopTechnique(Log::GSLE);
    return count;
}

// Fails at the first single-objective label that the cover search can still fix. This is no pure
// query: when false is returned, tryGSLE has already fixed that variable.
bool Preprocessor::doGSLE2() {
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.labelObjectives(v) != 1 || pi.isVarRemoved(v)) continue;
        const int k = pi.labelObjective(v);
        const bool positive = polarity_code(pi, v, k) == 1;
        if (!tryGSLE(positive ? 2 * v + 1 : 2 * v, k)) continue;
        log_line(log_error, "doGSLE2", __LINE__, [v] { return zt::ssb("fail GSLE = %d", v + 1).c_str(); });
        return false;
    }
    return true;
}

} // namespace mxpr
