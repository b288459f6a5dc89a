// Subsumed label elimination (letter l): a label whose hard literal occurs only in clauses that
// also hold another label's hard literal, at no smaller weight, is kept off. SIE (letter i): a
// literal pair a, b whose setting a true and b false satisfies every clause of both variables is
// fixed. Label substitution (letter t): clauses that become blocked once a label's clauses count
// as relaxed take the label's hard literal, with trace records that repair models.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Polarity 0 also yields 2v + 1, so callers filter out variables with that polarity first.
int soft_literal(const ProblemInstance& pi, int v) {
    return pi.slabelPolarity(v) == 1 ? 2 * v : 2 * v + 1;
}

// Folds the upper half of the mask onto the lower one: 0x00020001 gives 3. Only labels with equal
// keys are compared with each other.
uint32_t objective_key(const ProblemInstance& pi, int v) {
    const uint32_t m = pi.labelMask[static_cast<size_t>(v)];
    return (m | (m >> 16)) & 0xffffu;
}

// The two searches agree only on an ascending list. With linearUpTo = 0 every non-empty list is
// searched by bisection.
bool holds(const zt::zt_vector<int>& lits, int x, size_t linearUpTo) {
    if (lits.size() <= linearUpTo) return std::find(lits.begin(), lits.end(), x) != lits.end();
    return std::binary_search(lits.begin(), lits.end(), x);
}

int dimacs(int l) {
    return (l & 1) != 0 ? -((l >> 1) + 1) : (l >> 1) + 1;
}

} // namespace

bool Preprocessor::vSubsumed(const zt::zt_vector<int>& A, const zt::zt_vector<int>& B) const {
    for (const int a : A)
        if (std::find(B.begin(), B.end(), a) == B.end()) return false;
    return true;
}

// Tries the pair in both directions and fixes at most one label. Each soft literal must occur in
// exactly one clause, because the weights are read from that clause.
bool Preprocessor::trySLESlow(int x, int y) {
    const int sx = soft_literal(pi, x), sy = soft_literal(pi, y);
    if (pi.litClauses[static_cast<size_t>(sx)].size() != 1 || pi.litClauses[static_cast<size_t>(sy)].size() != 1)
        return false;
    const zt::zt_vector<int>& Cx = pi.litClauses[static_cast<size_t>(sx ^ 1)];
    const zt::zt_vector<int>& Cy = pi.litClauses[static_cast<size_t>(sy ^ 1)];
    const zt::zt_vector<uint64_t>& Wx = pi.clauses[static_cast<size_t>(pi.litClauses[static_cast<size_t>(sx)][0])].weights;
    const zt::zt_vector<uint64_t>& Wy = pi.clauses[static_cast<size_t>(pi.litClauses[static_cast<size_t>(sy)][0])].weights;
    // Each clause relying on the hard literal of x can rely on that of y instead, so the soft
    // literal of x is made true. With clause lists {3, 8} for x and {3, 5, 8} for y, x is fixed if
    // the weights allow it.
    if (vSubsumed(Cx, Cy) && ProblemInstance::wDominates(Wx, Wy)) {
        setVariable(x, (sx & 1) == 0);
        return true;
    }
    if (vSubsumed(Cy, Cx) && ProblemInstance::wDominates(Wy, Wx)) {
        setVariable(y, (sy & 1) == 0);
        return true;
    }
    return false;
}

int Preprocessor::doSLE() {
    rLog.startTechnique(Log::SLE);
    if (!rLog.requestTime(Log::SLE)) {
        rLog.stopTechnique(Log::SLE);
        return 0;
    }
    zt::zt_vector<int> vars = pi.touched.getTouchedVariables(itr::SLE);
    if (rLog.isTimeLimit()) sortByOccurrences(vars);
    int count = 0;
    for (const int v : vars) {
        if (pi.slabelPolarity(v) == 0 || pi.isVarRemoved(v)) continue;
        if (!rLog.requestTime(Log::SLE)) break;
        if (pi.litClauses[2 * static_cast<size_t>(v) + 1].empty()) {
            setVariable(v, true);
            ++count;
            continue;
        }
        if (pi.litClauses[2 * static_cast<size_t>(v)].empty()) {
            setVariable(v, false);
            ++count;
            continue;
        }
        const int hard = soft_literal(pi, v) ^ 1;
        const uint32_t key = objective_key(pi, v);
        // A hit fixes a label, so the scan restarts on fresh lists. The lists are copied because
        // trySLESlow can fix a variable while the loops are still running over them.
        for (bool again = true; again;) {
            again = false;
            const zt::zt_vector<int> occ = pi.litClauses[static_cast<size_t>(hard)];
            for (size_t i = 0; i < occ.size() && !again; ++i) {
                const zt::zt_vector<int> lits = pi.clauses[static_cast<size_t>(occ[i])].lit;
                for (const int x : lits) {
                    const int u = x >> 1;
                    if (u == v || objective_key(pi, u) != key) continue;
                    // Accepts x only as the hard literal of u. Polarity 1 has the even literal as
                    // soft, so its hard literal is odd: x = 7 needs polarity 1 for variable 3.
                    if (pi.slabelPolarity(u) != ((x & 1) == 0 ? 2 : 1)) continue;
                    if (!trySLESlow(v, u)) continue;
                    ++count;
                    again = true;
                    break;
                }
            }
            // A fixed v has no clauses left to compare.
            if (pi.isVarRemoved(v)) break;
        }
    }
    rLog.stopTechnique(Log::SLE);
    return count;
}

// Exhaustive check that doSLE left no pair behind. It is not a dry run: on a false result
// trySLESlow has already fixed a label.
bool Preprocessor::doSLE2() {
    std::map<uint32_t, zt::zt_vector<int>> groups;
    for (int v = 0; v < pi.vars; ++v)
        if (pi.slabelPolarity(v) != 0 && !pi.isVarRemoved(v)) groups[objective_key(pi, v)].push_back(v);
    for (const auto& [key, members] : groups)
        for (const int v : members)
            for (const int w : members) {
                if (v == w || pi.isVarRemoved(v) || pi.isVarRemoved(w) || !trySLESlow(v, w)) continue;
                log_line(log_error, "doSLE2", __LINE__,
                         [v, w] { return zt::ssb("fail SLE = %d, %d", v + 1, w + 1).c_str(); });
                return false;
            }
    return true;
}

// Cheap filter that looks at just the last clause with a ^ 1. False rules the pair out; true
// proves nothing, so try2SIE still has to check.
bool Preprocessor::SIErndCheck(int a, int b) const {
    const zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(a ^ 1)];
    if (occ.empty()) return true;
    return holds(pi.clauses[static_cast<size_t>(occ.back())].lit, b ^ 1, 2);
}

// Clauses with a or b ^ 1 are satisfied by the assignment itself. The loops verify that those with
// a ^ 1 also hold b ^ 1 and those with b also hold a; nothing changes unless both pass. For a = 6,
// b = 4, variable 3 becomes true and variable 2 false.
int Preprocessor::try2SIE(int a, int b) {
    for (const int c : pi.litClauses[static_cast<size_t>(a ^ 1)])
        if (!holds(pi.clauses[static_cast<size_t>(c)].lit, b ^ 1, 10)) return 0;
    for (const int c : pi.litClauses[static_cast<size_t>(b)])
        if (!holds(pi.clauses[static_cast<size_t>(c)].lit, a, 0)) return 0;
    const int removed = setVariable(a >> 1, (a & 1) == 0);
    return removed + setVariable(b >> 1, (b & 1) != 0);
}

// Takes l as the literal to make false and looks for a partner to make true. The partner must
// stand in every clause of l, so only literals common to those clauses qualify.
int Preprocessor::trySIE(int l) {
    if (pi.isVarRemoved(l >> 1)) return 0;
    const zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(l)];
    if (occ.empty()) return setVariable(l >> 1, (l & 1) != 0);
    if (occ.size() == 1) {
        const zt::zt_vector<int> lits = pi.clauses[static_cast<size_t>(occ[0])].lit;
        for (const int m : lits) {
            if (m == l) continue;
            const int n = try2SIE(m, l);
            if (n > 0) return n;
        }
        return 0;
    }
    // Intersecting the two shortest clauses keeps the candidate list small from the start. This
    // branch has at least two clauses, so both slots get filled.
    int c1 = -1, c2 = -1;
    size_t n1 = 1000000000, n2 = 1000000000;
    for (const int c : occ) {
        const size_t n = pi.clauses[static_cast<size_t>(c)].lit.size();
        if (n < n1) {
            c2 = c1;
            n2 = n1;
            c1 = c;
            n1 = n;
        } else if (n < n2) {
            c2 = c;
            n2 = n;
        }
    }
    const zt::zt_vector<int>& L1 = pi.clauses[static_cast<size_t>(c1)].lit;
    const zt::zt_vector<int>& L2 = pi.clauses[static_cast<size_t>(c2)].lit;
    zt::zt_vector<int> candidates;
    std::set_intersection(L1.begin(), L1.end(), L2.begin(), L2.end(), std::back_inserter(candidates));
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [this, l](int m) { return m == l || !SIErndCheck(m, l); }),
                     candidates.end());
    for (const int c : occ) {
        // A single candidate goes straight to try2SIE, which checks all the clauses anyway.
        if (candidates.size() < 2) break;
        const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&lits](int m) { return !std::binary_search(lits.begin(), lits.end(), m); }),
                         candidates.end());
    }
    for (const int m : candidates) {
        const int n = try2SIE(m, l);
        if (n > 0) return n;
    }
    return 0;
}

int Preprocessor::doSIE() {
    rLog.startTechnique(Log::SIE);
    int sum = 0;
    // The pairs a, b and b ^ 1, a ^ 1 pass the same test and give the same assignment, so a pair
    // is found from either b or a ^ 1.
    for (const int l : pi.touched.getTouchedLiterals(itr::SIE)) sum += trySIE(l);
    rLog.stopTechnique(Log::SIE);
    return sum;
}

// Tries all ordered literal pairs over live variables that are not labels. As in doSLE2, a hit has
// already changed the instance when false is returned.
bool Preprocessor::doSIE2() {
    for (int i = 0; i < 2 * pi.vars; ++i)
        for (int j = 0; j < 2 * pi.vars; ++j) {
            const int vi = i >> 1, vj = j >> 1;
            if (vi == vj || pi.labelMask[static_cast<size_t>(vi)] != 0 || pi.labelMask[static_cast<size_t>(vj)] != 0 ||
                pi.isVarRemoved(vi) || pi.isVarRemoved(vj) || try2SIE(i, j) == 0)
                continue;
            log_line(log_error, "doSIE2", __LINE__,
                     [i, j] { return zt::ssb("fail SIE = {%d, %d}", dimacs(i), dimacs(j)).c_str(); });
            return false;
        }
    return true;
}

// Looks for clauses with y whose resolvents on y with all clauses holding y ^ 1 are tautologies.
// Clauses in blocked count as gone on both sides, so each find can make further clauses blocked.
void Preprocessor::tryLSBCE(int y, std::unordered_set<int>& blocked, std::unordered_set<int>& pending,
                            zt::zt_vector<std::pair<int, int>>& out) {
    for (const int c : pi.litClauses[static_cast<size_t>(y)]) {
        if (blocked.count(c) != 0) continue;
        const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
        if (C.empty()) continue;
        bool isBlocked = true;
        for (const int d : pi.litClauses[static_cast<size_t>(y ^ 1)])
            if (blocked.count(d) == 0 && !resolventIsTautology(c, d, y)) {
                isBlocked = false;
                break;
            }
        if (!isBlocked) continue;
        blocked.insert(c);
        out.emplace_back(c, y);
        // With c out of the way, clauses sharing its variables may have become blocked, so those
        // variables are examined again.
        for (const int f : C) pending.insert(f >> 1);
    }
}

// Treats all clauses with the complement of x as relaxed and runs blocked clause detection outward
// from them to a fixpoint. A clause enters blocked only once, so the refilling of pending comes to
// an end.
int Preprocessor::tryLS(int x) {
    const int l = x ^ 1;
    const zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(l)];
    if (occ.empty()) return 0;
    std::unordered_set<int> blocked(occ.begin(), occ.end());
    std::unordered_set<int> pending;
    for (const int c : occ)
        for (const int f : pi.clauses[static_cast<size_t>(c)].lit) pending.insert(f >> 1);
    zt::zt_vector<std::pair<int, int>> out;
    while (!pending.empty()) {
        const int u = *pending.begin();
        pending.erase(pending.begin());
        // Labels are passed over as blocking literals.
        if (pi.labelMask[static_cast<size_t>(u)] != 0) continue;
        tryLSBCE(2 * u, blocked, pending, out);
        tryLSBCE(2 * u + 1, blocked, pending, out);
    }
    for (const auto& [c, y] : out) {
        // Recorded before the clause changes, so the trace is handed the literals without l. For l
        // = 9, a clause {2, 6} blocked on 2 is recorded as such and then gains 9.
        trace.LS(l, y, pi.clauses[static_cast<size_t>(c)].lit);
        pi.addLiteralToClause(l, c, true);
    }
    return static_cast<int>(out.size());
}

int Preprocessor::doLS() {
    // Clauses that are blocked without any relaxation are eliminated first; tryLS would find them
    // too and merely lengthen them.
    while (doBCE() != 0) {
    }
    rLog.startTechnique(Log::LS);
    if (!rLog.requestTime(Log::LS)) {
        rLog.stopTechnique(Log::LS);
        return 0;
    }
    int sum = 0;
    for (const int v : pi.touched.getTouchedVariables(itr::LS)) {
        if (pi.labelMask[static_cast<size_t>(v)] == 0 || pi.isVarRemoved(v)) continue;
        if (!rLog.requestTime(Log::LS)) break;
        const int polarity = pi.slabelPolarity(v);
        // Polarity 1 tries only 2v and polarity 2 only 2v + 1; a label with polarity 0 is tried
        // both ways.
        if (polarity != 2) sum += tryLS(2 * v);
        if (polarity != 1) sum += tryLS(2 * v + 1);
    }
    rLog.stopTechnique(Log::LS);
    return sum;
}

} // namespace mxpr
