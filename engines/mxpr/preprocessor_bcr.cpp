// Binary core removal (letter c): a hard binary clause over the complements of two label literals
// of equal weights makes one of the two soft units certainly violated. Their common weight moves
// into the removed weight, one label goes, and the clauses around the pair are rewritten so that
// the other label literal stands for both.
#include <algorithm>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Folds the upper 16 bits of the mask onto the lower 16, so two labels match when the union of
// both halves is the same. For example, 0x00020001 and 0x00010002 both give 3.
uint32_t objective_key(const ProblemInstance& pi, int v) {
    const uint32_t mask = pi.labelMask[static_cast<size_t>(v)];
    return (mask | (mask >> 16)) & 0xFFFFu;
}

} // namespace

bool Preprocessor::tryBCRVariable(int v) {
    // Polarity 1 makes the even literal 2v the label literal, any other value the odd one. K is
    // its complement, the form in which the label appears in the binary clauses looked for here.
    const int label = pi.slabelPolarity(v) == 1 ? 2 * v : 2 * v + 1;
    const int K = label ^ 1;
    if (pi.litClauses[static_cast<size_t>(label)].size() > 1) return false;
    // A copy, because a successful tryBCR removes clauses from this very list. The loop returns
    // right after a success, so ids that have gone stale are not used.
    const zt::zt_vector<int> binaries = pi.litClauses[static_cast<size_t>(K)];
    for (const int c : binaries) {
        const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
        if (lits.size() != 2) continue;
        const int g = lits[0], h = lits[1];
        if (objective_key(pi, g >> 1) != objective_key(pi, h >> 1)) continue;
        // Both literals must be complements of label literals. For g = 5 the variable is 2 and the
        // required polarity is 2 - 1 = 1, which means that the label literal is 4, the complement
        // of 5.
        if (pi.slabelPolarity(g >> 1) != 2 - (g & 1) || pi.slabelPolarity(h >> 1) != 2 - (h & 1)) continue;
        if (pi.litClauses[static_cast<size_t>(g ^ 1)].empty() || pi.litClauses[static_cast<size_t>(h ^ 1)].empty())
            continue;
        if (!ProblemInstance::wEqual(pi.labelLitWeights(h ^ 1), pi.labelLitWeights(g ^ 1))) continue;
        // A refusal leaves the instance untouched, since tryBCR makes all its checks before its
        // first change; the next binary clause can therefore be tried on the same data.
        if (tryBCR(c, K) != 0) return true;
    }
    return false;
}

int Preprocessor::doBCR() {
    rLog.startTechnique(Log::BCR);
    if (!rLog.requestTime(Log::BCR)) {
        rLog.stopTechnique(Log::BCR);
        return 0;
    }
    zt::zt_vector<int> candidates = pi.touched.getTouchedVariables(itr::BCR);
    if (rLog.isTimeLimit()) {
        if (candidates.empty()) {
            rLog.stopTechnique(Log::BCR);
            return 0;
        }
        sortByOccurrences(candidates);
    }
    int count = 0;
    for (const int v : candidates) {
        // Earlier successes in this loop may have removed a variable or its label, so the state is
        // checked again for each candidate.
        if (pi.labelMask[static_cast<size_t>(v)] == 0 || pi.slabelPolarity(v) == 0 || pi.isVarRemoved(v)) continue;
        if (!rLog.requestTime(Log::BCR)) break;
        if (tryBCRVariable(v)) ++count;
    }
    rLog.stopTechnique(Log::BCR);
    return count;
}

// Works in two phases: first it builds the replacement clauses and may still refuse with 0, then
// it changes the instance and returns 1. Literal a must be one of the two literals of c; it
// becomes K, which disappears, while d stays and stands for both.
int Preprocessor::tryBCR(int c, int a) {
    const zt::zt_vector<int> cl = pi.clauses[static_cast<size_t>(c)].lit;
    const int K = a == cl[1] ? cl[1] : cl[0];
    const int d = a == cl[1] ? cl[0] : cl[1];
    auto occ = [this](int l) -> const zt::zt_vector<int>& { return pi.litClauses[static_cast<size_t>(l)]; };
    // K and d each need a clause besides c, and each complement may occur once at most, in its
    // soft unit.
    if (occ(K).size() < 2 || occ(d).size() < 2 || occ(K ^ 1).size() > 1 || occ(d ^ 1).size() > 1) return 0;
    // The two soft units must be there.
    if (occ(K ^ 1).empty() || occ(d ^ 1).empty()) return 0;
    // Equals the number of clauses that go: those with K or d, where c is counted twice, plus one
    // soft unit. The rewrite therefore cannot increase the clause count. With 4 and 5 occurrences
    // the bound is 9, while 3 * 4 = 12 pairs are possible.
    const size_t bound = occ(K).size() + occ(d).size();
    zt::zt_vector<zt::zt_vector<int>> added;
    for (const int P : occ(K)) {
        const zt::zt_vector<int>& pl = pi.clauses[static_cast<size_t>(P)].lit;
        // Apart from c, no clause may hold both literals of the pair.
        if (P != c && std::binary_search(pl.begin(), pl.end(), d)) return 0;
        for (const int Q : occ(d)) {
            if (P == c || Q == c) continue;
            // Joins the rest of P with Q, which keeps d: {K, x} and {d, y} give {d, x, y}.
            zt::zt_vector<int> R;
            for (const int l : pl)
                if (l != K) R.push_back(l);
            for (const int l : pi.clauses[static_cast<size_t>(Q)].lit)
                if (l != K) R.push_back(l);
            std::sort(R.begin(), R.end());
            R.erase(std::unique(R.begin(), R.end()), R.end());
            bool tautology = false;
            // Complements differ in the lowest bit alone, so after sorting without duplicates they
            // are neighbours and one linear scan finds them.
            for (size_t i = 1; i < R.size(); ++i) tautology |= R[i] == (R[i - 1] ^ 1);
            if (tautology) continue;
            if (added.size() == bound) return 0;
            added.push_back(std::move(R));
        }
    }
    // The unit of K goes, while the unit of d stays as the surviving label; its weights are read
    // further down for the removed weight.
    pi.removeClause(occ(K ^ 1)[0]);
    zt::zt_vector<zt::zt_vector<int>> withK;
    for (const int P : zt::zt_vector<int>(occ(K))) {
        if (pi.isClauseRemoved[static_cast<size_t>(P)]) continue;
        // The trace gets the clauses that held K, without c, so their literals are saved before
        // removal.
        if (P != c) withK.push_back(pi.clauses[static_cast<size_t>(P)].lit);
        pi.removeClause(P);
        rLog.removeClause(1);
    }
    for (const int Q : zt::zt_vector<int>(occ(d))) {
        // Clause c holds both literals and was already removed in the loop over K.
        if (pi.isClauseRemoved[static_cast<size_t>(Q)]) continue;
        pi.removeClause(Q);
        rLog.removeClause(1);
    }
    for (const auto& R : added) {
        pi.addClause(R, {});
        rLog.removeClause(-1);
    }
    rLog.removeLabel(1);
    trace.removeWeight(pi.clauses[static_cast<size_t>(occ(d ^ 1)[0])].weights);
    trace.BCR(K, d, withK);
    return 1;
}

// Verifies that no core removal is possible any more and that each remaining label has a usable
// polarity. It calls the real tryBCRVariable, so a reported failure has already changed the
// instance.
bool Preprocessor::doBCR2() {
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.isVarRemoved(v) || pi.labelMask[static_cast<size_t>(v)] == 0) continue;
        const int polarity = pi.slabelPolarity(v);
        if (polarity == 0) {
            log_line(log_error, "doBCR2", __LINE__, [polarity, v] {
                return zt::ssb("Failed slabelPolarity = %d, index = %d", polarity, v).c_str();
            });
            return false;
        }
        if (!tryBCRVariable(v)) continue;
        log_line(log_error, "doBCR2", __LINE__, [v] { return zt::ssb("Failed BCR! Index = %d", v).c_str(); });
        return false;
    }
    return true;
}

} // namespace mxpr
