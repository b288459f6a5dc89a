// Bounded variable elimination (letter v): a non-label variable is replaced by its
// non-tautological resolvents while their number stays within the bound; with BVEgate a gate
// definition restricts resolution to gate against non-gate clauses.
#include <algorithm>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// True when C holds a literal y of another variable than x whose complement is in D.
bool tautological_pair(const zt::zt_vector<int>& C, const zt::zt_vector<int>& D, int x) {
    // A literal is twice its variable, plus one when negated, so y ^ 1 is the complement of y and
    // y >> 1 its variable. The binary search needs D in ascending order.
    for (const int y : C)
        if ((y >> 1) != x && std::binary_search(D.begin(), D.end(), y ^ 1)) return true;
    return false;
}

// The ascending merge of C and D without the literals of x and without repetition.
void resolve(const zt::zt_vector<int>& C, const zt::zt_vector<int>& D, int x, zt::zt_vector<int>& out) {
    // The caller passes the same buffer for each pair, so what the previous pair left has to go
    // first.
    out.clear();
    size_t i = 0, j = 0;
    while (i < C.size() || j < D.size()) {
        int l;
        if (j == D.size() || (i < C.size() && C[i] < D[j])) l = C[i++];
        else if (i == C.size() || D[j] < C[i]) l = D[j++];
        else {
            // A literal found in both clauses moves both indices and is emitted once. With x = 0,
            // C = {0, 4} and D = {1, 4, 7} merge as 0, 1, 4, 7; the first two are dropped as
            // literals of x, leaving {4, 7}.
            l = C[i++];
            ++j;
        }
        if ((l >> 1) != x) out.push_back(l);
    }
}

} // namespace

int Preprocessor::doBVE() {
    rLog.startTechnique(Log::BVE);
    if (!rLog.requestTime(Log::BVE)) {
        rLog.stopTechnique(Log::BVE);
        return 0;
    }
    zt::zt_vector<int> candidates = pi.touched.getTouchedVariables(itr::BVE);
    if (rLog.isTimeLimit()) sortByOccurrences(candidates);
    if (opt.BVEsortMaxFirst) sortByOccurrences(candidates, true);
    int count = 0;
    // With many candidates a random sample decides whether the full sweep is worth running:
    // skipTechnique = 10 and skipSkipConstant = 4 sample from 40 candidates on, and a sample
    // without one elimination ends the pass. A variable may be drawn twice, so isVarRemoved is
    // asked before each attempt.
    if (opt.skipTechnique > 0 &&
        static_cast<size_t>(opt.skipTechnique) * static_cast<size_t>(opt.skipSkipConstant) <= candidates.size()) {
        for (int i = 0; i < opt.skipTechnique; ++i) {
            if (!rLog.requestTime(Log::BVE)) break;
            const int v = candidates[rng.pick_vector_index(candidates.size())];
            if (pi.labelMask[static_cast<size_t>(v)] == 0 && !pi.isVarRemoved(v)) count += tryBVE2(v);
        }
        if (count == 0) {
            rLog.stopTechnique(Log::BVE);
            return 0;
        }
    }
    for (const int v : candidates) {
        if (!rLog.requestTime(Log::BVE)) break;
        if (pi.labelMask[static_cast<size_t>(v)] != 0 || pi.isVarRemoved(v)) continue;
        count += tryBVE2(v);
    }
    rLog.stopTechnique(Log::BVE);
    return count;
}

// Gives each clause a 64-bit signature of its literals other than those of x. With side = 1 for
// the clauses of the negated variable, complementary literals land on the same bit: 6 sets bit 6,
// and 7 gives 1 ^ 7 = 6. Signatures without a common bit therefore prove a non-tautological
// resolvent, while a common bit may be a mere collision, as of 6 and 70.
bool Preprocessor::getBVEHash(const zt::zt_vector<int>& clauses, int x, int side, zt::zt_vector<uint64_t>& out) const {
    out.resize(clauses.size(), 0);
    for (size_t k = 0; k < clauses.size(); ++k)
        for (const int l : pi.clauses[static_cast<size_t>(clauses[k])].lit)
            if ((l >> 1) != x) out[k] |= uint64_t{1} << (static_cast<unsigned>(side ^ l) % 64);
    return !out.empty();
}

int Preprocessor::tryBVE2(int x) {
    const zt::zt_vector<int>& pos = pi.litClauses[2 * static_cast<size_t>(x)];
    const zt::zt_vector<int>& neg = pi.litClauses[2 * static_cast<size_t>(x) + 1];
    // The growth allowance is the smaller of the two limits: 3 + 4 occurrences with limits 2 and
    // 10 give a bound of 9.
    const int bound =
        static_cast<int>(pos.size() + neg.size()) + std::min(BVElocalGrowLimit, BVEglobalGrowLimit);
    zt::zt_vector<char> posGate, negGate;
    if (opt.BVEgate) {
        zt::zt_vector<int> gate;
        tryBVEGE(x, gate);
        if (!gate.empty()) {
            std::sort(gate.begin(), gate.end());
            // The marks run parallel to pos and neg by index, so neither occurrence list may
            // change before eliminateVariable has read them. Empty marks mean that no gate was
            // found and every pair is resolved.
            for (const int c : pos) posGate.push_back(std::binary_search(gate.begin(), gate.end(), c) ? 1 : 0);
            for (const int c : neg) negGate.push_back(std::binary_search(gate.begin(), gate.end(), c) ? 1 : 0);
        }
    }
    if (opt.BVE_sizelimit <= bound) {
        zt::zt_vector<uint64_t> posHash, negHash;
        getBVEHash(pos, x, 0, posHash);
        getBVEHash(neg, x, 1, negHash);
        int disjoint = 0;
        for (size_t i = 0; i < pos.size(); ++i)
            for (size_t j = 0; j < neg.size(); ++j) {
                if (!posGate.empty() && posGate[i] == negGate[j]) continue;
                // This counts only pairs sure to give a resolvent, so it can reject early but
                // never wrongly. The comparison is strict because eliminateVariable still accepts
                // exactly bound resolvents.
                if ((posHash[i] & negHash[j]) == 0 && ++disjoint > bound) return 0;
            }
    }
    int saved = 0;
    if (!eliminateVariable(x, bound, posGate, negGate, saved)) return 0;
    // The saving may be negative: 9 resolvents for 7 clauses give -2 and shrink the global limit,
    // while eliminations that save clauses let later variables grow more.
    BVEglobalGrowLimit += saved;
    return 1;
}

int Preprocessor::tryBVE(int x) {
    const int bound = static_cast<int>(pi.litClauses[2 * static_cast<size_t>(x)].size() +
                                       pi.litClauses[2 * static_cast<size_t>(x) + 1].size());
    int saved = 0;
    return eliminateVariable(x, bound, {}, {}, saved) ? 1 : 0;
}

// Builds every resolvent before it touches the instance, so a false result leaves the clauses as
// they were and saved unset. Equal resolvents are not merged and each counts against the bound.
bool Preprocessor::eliminateVariable(int x, int bound, const zt::zt_vector<char>& posGate,
                                     const zt::zt_vector<char>& negGate, int& saved) {
    const zt::zt_vector<int>& pos = pi.litClauses[2 * static_cast<size_t>(x)];
    const zt::zt_vector<int>& neg = pi.litClauses[2 * static_cast<size_t>(x) + 1];
    zt::zt_vector<zt::zt_vector<int>> resolvents;
    zt::zt_vector<int> r;
    for (size_t i = 0; i < pos.size(); ++i) {
        const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(pos[i])].lit;
        for (size_t j = 0; j < neg.size(); ++j) {
            if (!posGate.empty() && posGate[i] == negGate[j]) continue;
            const zt::zt_vector<int>& D = pi.clauses[static_cast<size_t>(neg[j])].lit;
            if (tautological_pair(C, D, x)) continue;
            if (static_cast<int>(resolvents.size()) >= bound) return false;
            resolve(C, D, x, r);
            resolvents.push_back(r);
        }
    }
    // The clause numbers and, below, the literals of the negative clauses are copied first:
    // removal works on the occurrence lists that pos and neg refer to, and the trace still needs
    // the negative clauses afterwards.
    zt::zt_vector<int> removal(pos.begin(), pos.end());
    removal.insert(removal.end(), neg.begin(), neg.end());
    zt::zt_vector<zt::zt_vector<int>> negClauses;
    for (const int c : neg) negClauses.push_back(pi.clauses[static_cast<size_t>(c)].lit);
    for (const int c : removal) pi.removeClause(c);
    for (const auto& res : resolvents) pi.addClause(res, {});
    trace.BVE(x, negClauses);
    saved = static_cast<int>(removal.size()) - static_cast<int>(resolvents.size());
    rLog.removeVariable(1);
    rLog.removeClause(saved);
    return true;
}

// Debug check run once doBVE has come to rest: it expects no variable to be eliminable without a
// gate and without a growth allowance. An attempt that succeeds has already changed the instance,
// and the false result makes the driver abort.
bool Preprocessor::doBVE2() {
    for (int x = 0; x < pi.vars; ++x) {
        if (pi.labelMask[static_cast<size_t>(x)] != 0 || pi.isVarRemoved(x)) continue;
        if (tryBVE(x) == 0) continue;
        log_line(log_error, "doBVE2", __LINE__, [x] { return zt::ssb("fail BVE = %d", x + 1).c_str(); });
        return false;
    }
    return true;
}

} // namespace mxpr
