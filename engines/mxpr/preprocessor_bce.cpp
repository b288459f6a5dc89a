// Blocked clause elimination (letter b): a clause containing l whose every resolvent on l is a
// tautology is removed when l belongs to no label; the trace keeps l and the clause so that
// reconstruction can set l to satisfy it.
#include <algorithm>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

// The search needs the literals of d in sorted order. Literal l is skipped because d holds its
// complement, which would make any pair look tautological. With l = 0, c = {0, 2} and d = {1, 3},
// literal 2 meets its complement 3, so the result is true.
bool Preprocessor::resolventIsTautology(int c, int d, int l) const {
    const zt::zt_vector<int>& D = pi.clauses[static_cast<size_t>(d)].lit;
    for (const int f : pi.clauses[static_cast<size_t>(c)].lit)
        if (f != l && std::binary_search(D.begin(), D.end(), f ^ 1)) return true;
    return false;
}

// Blocked clauses are collected first and removed afterwards, so the occurrence lists do not
// change while they are walked. If no clause holds the complement of l, the inner loop finds no
// objection and all clauses with l go.
int Preprocessor::tryBCE(int l) {
    const zt::zt_vector<int>& other = pi.litClauses[static_cast<size_t>(l ^ 1)];
    zt::zt_vector<int> blocked;
    for (const int c : pi.litClauses[static_cast<size_t>(l)]) {
        bool all = true;
        for (const int d : other)
            if (!resolventIsTautology(c, d, l)) {
                all = false;
                break;
            }
        if (all) blocked.push_back(c);
    }
    for (const int c : blocked) {
        // The trace has to receive the literals before the clause is removed.
        trace.BCE(l, pi.clauses[static_cast<size_t>(c)].lit);
        pi.removeClause(c);
    }
    const int n = static_cast<int>(blocked.size());
    rLog.removeClause(n);
    return n;
}

int Preprocessor::doBCE() {
    rLog.startTechnique(Log::BCE);
    if (!rLog.requestTime(Log::BCE)) {
        rLog.stopTechnique(Log::BCE);
        return 0;
    }
    zt::zt_vector<int> candidates = pi.touched.getTouchedVariables(itr::BCE);
    if (rLog.isTimeLimit()) sortByOccurrences(candidates);
    int count = 0;
    const auto both = [this](int v) { return tryBCE(2 * v + 1) + tryBCE(2 * v); };
    // On a large candidate list a random sample decides whether the full pass is worth its time.
    // With skipTechnique 10 and skipSkipConstant 5, sampling starts at 50 candidates; if the 10
    // picks remove nothing, the technique gives up. Removals made while sampling stay in count.
    if (opt.skipTechnique > 0 &&
        static_cast<size_t>(opt.skipTechnique) * static_cast<size_t>(opt.skipSkipConstant) <= candidates.size()) {
        for (int i = 0; i < opt.skipTechnique; ++i) {
            if (!rLog.requestTime(Log::BCE)) break;
            const int v = candidates[rng.pick_vector_index(candidates.size())];
            if (pi.labelMask[static_cast<size_t>(v)] == 0) count += both(v);
        }
        if (count == 0) {
            rLog.stopTechnique(Log::BCE);
            return 0;
        }
    }
    for (const int v : candidates) {
        if (!rLog.requestTime(Log::BCE)) break;
        if (pi.labelMask[static_cast<size_t>(v)] == 0) count += both(v);
    }
    rLog.stopTechnique(Log::BCE);
    return count;
}

bool Preprocessor::doBCE2() {
    // Checks that no blocked clause is left on a non-label literal. The test is a real tryBCE
    // call, so a failing check has already removed clauses.
    for (int i = 0; i < 2 * pi.vars; ++i) {
        if (pi.labelMask[static_cast<size_t>(i >> 1)] != 0 || pi.isVarRemoved(i >> 1)) continue;
        if (tryBCE(i) == 0) continue;
        log_line(log_error, "doBCE2", __LINE__, [i] { return zt::ssb("tryBCE != 0   (lit = %d)", i).c_str(); });
        return false;
    }
    return true;
}

} // namespace mxpr
