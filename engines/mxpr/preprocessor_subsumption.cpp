// Subsumption elimination (letter s): clauses with a hard proper subset are removed, clauses with
// identical literals are merged (soft weights poured into the survivor); and self-subsuming
// resolution (letter r): a literal of a non-label variable is dropped from a clause when the
// resolvent on that variable subsumes the clause.
#include <algorithm>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Buckets of a list of clauses keyed by a b-bit signature (bit literal mod b) over the literals
// that `keep` accepts, with 2^b the smallest power from 4 up covering the list (b = 1 below 3).
template <typename Keep>
zt::zt_vector<zt::zt_vector<int>> signature_buckets(const ProblemInstance& pi, const zt::zt_vector<int>& list,
                                                    size_t n, Keep&& keep) {
    // Worked example: n = 5 steps b from 2 to 3, giving 8 buckets, and a clause {4, 9} lands in
    // bucket 3 because 4 % 3 sets bit 1 and 9 % 3 sets bit 0. A clause with no accepted literal
    // lands in bucket 0.
    unsigned b = 1;
    if (n >= 3)
        for (b = 2; (size_t{1} << b) < n; ++b) {
        }
    zt::zt_vector<zt::zt_vector<int>> buckets(size_t{1} << b);
    for (const int c : list) {
        size_t key = 0;
        for (const int l : pi.clauses[static_cast<size_t>(c)].lit)
            if (keep(l)) key |= size_t{1} << (static_cast<unsigned>(l) % b);
        buckets[key].push_back(c);
    }
    return buckets;
}

// Turns a literal code into the signed, 1-based form for messages: 6 becomes 4 and 7 becomes -4.
int dimacs(int l) {
    return (l & 1) ? -((l >> 1) + 1) : (l >> 1) + 1;
}

} // namespace

// True when every literal of b also occurs in a, so b is the subsuming side. The merge walk never
// steps back in A, which is correct only while both literal lists are ascending and free of
// duplicates. An empty b subsumes everything.
bool Preprocessor::isSubsumed(int a, int b) const {
    const zt::zt_vector<int>& A = pi.clauses[static_cast<size_t>(a)].lit;
    const zt::zt_vector<int>& B = pi.clauses[static_cast<size_t>(b)].lit;
    size_t i = 0;
    for (const int l : B) {
        while (i < A.size() && A[i] < l) ++i;
        if (i == A.size() || A[i] != l) return false;
        ++i;
    }
    return true;
}

// Judges one pair and appends the clause to drop to out; nothing is removed here, so callers can
// go on walking their lists. With equalSizes false, pairs of equal length are ignored. Weights and
// label masks, however, are changed at once.
void Preprocessor::seePair(int x, int y, bool equalSizes, zt::zt_vector<int>& out) {
    // Cheap hash test first: if neither signature is contained in the other, no subset relation is
    // possible in either direction.
    if (!pi.canSubsume1(x, y)) return;
    ClauseMP& X = pi.clauses[static_cast<size_t>(x)];
    ClauseMP& Y = pi.clauses[static_cast<size_t>(y)];
    if (X.lit.size() == Y.lit.size()) {
        // With equal sizes and no duplicate literals, one subset test is enough to prove the two
        // clauses identical.
        if (!equalSizes || !pi.canSubsume(x, y) || !pi.canSubsume(y, x) || !isSubsumed(x, y)) return;
        // The higher index always survives among twins of the same kind, so a chain of merges
        // moves weight in one direction. With twins 3, 5 and 9, clause 3 may pour into 5 and 5
        // then into 9, which ends up with the whole sum.
        const int s = std::min(x, y), t = std::max(x, y);
        const bool sHard = pi.clauses[static_cast<size_t>(s)].isHard();
        const bool tHard = pi.clauses[static_cast<size_t>(t)].isHard();
        if (sHard && tHard) {
            out.push_back(s);
        } else if (sHard != tHard) {
            // The hard twin already forces the literals, so the soft copy is satisfied in every
            // solution and can go without moving its weight.
            const int soft = sHard ? t : s;
            // When the soft copy is the unit that made its literal a label, that polarity must
            // lose its label bits too, or the mask would point to a clause about to be removed.
            // Polarity 1 is the positive literal, 2 the negative.
            if (pi.isLabelClause(soft)) {
                const int l = pi.clauses[static_cast<size_t>(soft)].lit[0];
                pi.unLabelPolarity(l >> 1, (l & 1) ? 2 : 1);
            }
            out.push_back(soft);
        } else {
            // The pour leaves s with zero weights, so meeting the same twins again through another
            // shared literal adds nothing a second time.
            pi.pourAllWeight(s, t);
            pouredInto.push_back(t);
            out.push_back(s);
        }
        return;
    }
    // p is the shorter clause and the only possible subset. It must be hard: a soft clause may be
    // violated, so it cannot stand in for q.
    const int p = X.lit.size() < Y.lit.size() ? x : y;
    const int q = p == x ? y : x;
    if (pi.canSubsume(p, q) && pi.clauses[static_cast<size_t>(p)].isHard() && isSubsumed(q, p)) out.push_back(q);
}

// Compares all pairs of the list; the index test visits each unordered pair once and skips a
// clause against itself.
void Preprocessor::trySE(const zt::zt_vector<int>& list, zt::zt_vector<int>& out) {
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j)
            if (list[j] < list[i]) seePair(list[i], list[j], true, out);
}

void Preprocessor::trySEAmsLex(const zt::zt_vector<int>& list, zt::zt_vector<int>& out) {
    const zt::zt_vector<int> candidates = amsLex.amsLexSE(list);
    // A candidate is compared with the whole list, so two candidates meet twice. Passing b < a
    // lets equal-sized twins through only when the candidate has the higher index, so the two
    // visits do not both merge them.
    for (const int a : candidates)
        for (const int b : list)
            if (b != a) seePair(a, b, b < a, out);
}

void Preprocessor::trySEHash(const zt::zt_vector<int>& list, int l, zt::zt_vector<int>&) {
    // The buckets of the clauses whose rarest literal is l; nothing is searched in them.
    auto rarest = [&](int c) {
        const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
        return *std::min_element(lits.begin(), lits.end(), [&](int a, int b) {
            return pi.litClauses[static_cast<size_t>(a)].size() < pi.litClauses[static_cast<size_t>(b)].size();
        });
    };
    zt::zt_vector<int> kept;
    for (const int c : list)
        if (rarest(c) == l) kept.push_back(c);
    signature_buckets(pi, kept, list.size(), [](int) { return true; });
}

// Picks the search for one literal by the cost of its occurrence list: all pairs for short lists,
// otherwise a choice by average clause length.
void Preprocessor::trySEgen(int l, zt::zt_vector<int>& out) {
    const zt::zt_vector<int> list = pi.litClauses[static_cast<size_t>(l)];
    const size_t n = list.size();
    if (n <= static_cast<size_t>(opt.SE_Lim)) {
        trySE(list, out);
        return;
    }
    size_t total = 0;
    for (const int c : list) total += pi.clauses[static_cast<size_t>(c)].lit.size();
    // n is above an unsigned limit here, hence at least 1, so the division is defined. It rounds
    // down: lengths 2, 3 and 5 give 3.
    const size_t avg = total / n;
    if (avg <= static_cast<size_t>(opt.SE_HashLim) ||
        (avg < static_cast<size_t>(opt.SE_AmsLexLim) && n * avg <= static_cast<size_t>(opt.SE_HashAmsLexLim2)))
        trySEHash(list, l, out);
    else
        trySEAmsLex(list, out);
}

// Collects the clauses to drop over all touched literals and removes them only at the end, so
// occurrence lists stay fixed during the search. Returns the number removed. Every exit after
// startTechnique must pass through stopTechnique.
int Preprocessor::doSE() {
    rLog.startTechnique(Log::SE);
    if (!rLog.requestTime(Log::SE)) {
        rLog.stopTechnique(Log::SE);
        return 0;
    }
    zt::zt_vector<int> literals = pi.touched.getModLiterals(itr::SE);
    // Under a time limit the literals with the shortest lists go first, so running out of time
    // costs the fewest literals.
    if (rLog.isTimeLimit())
        std::sort(literals.begin(), literals.end(), [this](int a, int b) {
            return pi.litClauses[static_cast<size_t>(a)].size() < pi.litClauses[static_cast<size_t>(b)].size();
        });
    zt::zt_vector<int> out;
    pouredInto.clear();
    // With many literals, a few random probes decide whether the full pass is worth running. For
    // skipTechnique = 20 and skipSkipConstant = 10, this applies from 200 literals on, and 20
    // probes without a find end the technique.
    if (opt.skipTechnique >= 1 &&
        literals.size() >= static_cast<size_t>(opt.skipTechnique) * static_cast<size_t>(opt.skipSkipConstant)) {
        for (int i = 0; i < opt.skipTechnique && rLog.requestTime(Log::SE); ++i)
            trySEgen(literals[rng.pick_vector_index(literals.size())], out);
        if (out.empty()) {
            rLog.stopTechnique(Log::SE);
            return 0;
        }
    }
    // Clauses found by the probes stay in out, and the full pass may add them again.
    for (const int l : literals) {
        if (!rLog.requestTime(Log::SE)) break;
        trySEgen(l, out);
    }
    int removed = 0;
    for (const int c : out) {
        // The same clause can be listed several times, once per shared literal or per subsuming
        // partner; the flag makes sure it is removed and counted once.
        if (pi.isClauseRemoved[static_cast<size_t>(c)]) continue;
        pi.removeClause(c);
        ++removed;
    }
    // A soft unit that took a removed twin's weight keeps the front of its literal's list.
    for (const int t : pouredInto) {
        const ClauseMP& T = pi.clauses[static_cast<size_t>(t)];
        // A merge target may itself have been merged into a later twin, and only units can serve
        // as label clauses, so other entries are passed over.
        if (pi.isClauseRemoved[static_cast<size_t>(t)] || T.lit.size() != 1) continue;
        zt::zt_vector<int>& occ = pi.litClauses[static_cast<size_t>(T.lit[0])];
        const auto it = std::find(occ.begin(), occ.end(), t);
        // The label methods of ProblemInstance read a label's weight from the first clause of its
        // literal's list. Removal fills holes with the last entry and can thus put another clause
        // in front, which this swap undoes.
        if (it != occ.end()) std::iter_swap(occ.begin(), it);
    }
    rLog.removeClause(removed);
    rLog.stopTechnique(Log::SE);
    return removed;
}

// Plain pairwise search without hash filters, used by doSE2 as a cross-check. It looks only for
// hard proper subsets, so identical clauses are not reported.
int Preprocessor::trySESlow(int l) {
    const zt::zt_vector<int>& list = pi.litClauses[static_cast<size_t>(l)];
    // Finds are gathered first because list refers to the live occurrence list, which removeClause
    // shortens and reorders.
    zt::zt_vector<int> collected;
    for (const int x : list)
        for (const int y : list) {
            if (y >= x) continue;
            const ClauseMP& X = pi.clauses[static_cast<size_t>(x)];
            const ClauseMP& Y = pi.clauses[static_cast<size_t>(y)];
            if (Y.lit.size() < X.lit.size() && Y.isHard() && isSubsumed(x, y)) collected.push_back(x);
            else if (X.lit.size() < Y.lit.size() && X.isHard() && isSubsumed(y, x)) collected.push_back(y);
        }
    int removed = 0;
    for (const int c : collected) {
        if (pi.isClauseRemoved[static_cast<size_t>(c)]) continue;
        pi.removeClause(c);
        ++removed;
    }
    return removed;
}

// Returns false at the first literal where the plain search still finds a subsumed clause. By then
// trySESlow has already removed the clauses it found, so a failing check changes the instance.
bool Preprocessor::doSE2() {
    for (int l = 0; l < 2 * pi.vars; ++l) {
        if (trySESlow(l) == 0) continue;
        log_line(log_error, "doSE2", __LINE__, [l] { return zt::ssb("fail SE = %d", dimacs(l)).c_str(); });
        return false;
    }
    return true;
}

// True when every literal of c1 that does not belong to v also occurs in c2. With c1 holding one
// polarity of v and c2 the other, the resolvent then subsumes c2. For v = 1, {0, 2} against {0, 3,
// 6} passes: 2 is skipped, 0 is found, and 3 can be dropped from c2.
bool Preprocessor::canSSR(int v, int c1, int c2) const {
    const zt::zt_vector<int>& C1 = pi.clauses[static_cast<size_t>(c1)].lit;
    const zt::zt_vector<int>& C2 = pi.clauses[static_cast<size_t>(c2)].lit;
    // Each clause holds one literal of v, so a longer c1 has more other literals than c2 can
    // match.
    if (C1.size() > C2.size()) return false;
    size_t i = 0;
    for (const int l : C1) {
        if ((l >> 1) == v) continue;
        while (i < C2.size() && C2[i] < l) ++i;
        if (i == C2.size() || C2[i] != l) return false;
        ++i;
    }
    return true;
}

// Tries both directions on one pair. c1 must hold the positive literal of v and c2 the negative
// one, because the hash test and the removals rely on it. Returns whether anything changed.
bool Preprocessor::SSRC(int c1, int c2, int v) {
    if (pi.isClauseRemoved[static_cast<size_t>(c1)] || pi.isClauseRemoved[static_cast<size_t>(c2)]) return false;
    const int p = 2 * v, n = 2 * v + 1;
    const uint64_t s1 = pi.clauses[static_cast<size_t>(c1)].hash, s2 = pi.clauses[static_cast<size_t>(c2)].hash;
    // The XOR clears the bit of v's literal, which is set because the clause holds it. If another
    // literal 64 codes away shares that bit, clearing it only makes the filter weaker, so no valid
    // pair is lost. With v = 1, {0, 3} has hash 9, which becomes 1, and that is covered by the 69
    // of {0, 2, 6}.
    const bool A = ((s2 ^ (uint64_t{1} << (n % 64))) & ~s1) == 0;
    const bool B = ((s1 ^ (uint64_t{1} << (p % 64))) & ~s2) == 0;
    const bool first = A && canSSR(v, c2, c1);
    // Both directions are tested before any edit, since dropping a literal would change the
    // clauses being compared.
    const bool second = B && canSSR(v, c1, c2);
    if (first) {
        pi.removeLiteralFromClause(p, c1, true);
        rLog.removeLiteral(1);
        // If both directions hold, the clauses differ only in the sign of v. {0, 2} and {0, 3}
        // become {0}, which subsumes the second clause, so that one is removed whole.
        if (second) {
            pi.removeClause(c2);
            rLog.removeClause(1);
        }
        return true;
    }
    if (second) {
        pi.removeLiteralFromClause(n, c2, true);
        rLog.removeLiteral(1);
        return true;
    }
    return false;
}

// Tests all pairs of positive and negative occurrences of v and returns the number of successful
// ones.
int Preprocessor::trySSR2(int v) {
    const zt::zt_vector<int>& P = pi.litClauses[2 * static_cast<size_t>(v)];
    const zt::zt_vector<int>& N = pi.litClauses[2 * static_cast<size_t>(v) + 1];
    const uint64_t bp = uint64_t{1} << ((2 * v) % 64), bn = uint64_t{1} << ((2 * v + 1) % 64);
    int count = 0;
    // P and N refer to live lists that SSRC shrinks and reorders, so each success restarts both
    // loops from the beginning. It ends because each success drops at least one literal.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < P.size() && !changed; ++i)
            for (size_t j = 0; j < N.size() && !changed; ++j) {
                const uint64_t sp = pi.clauses[static_cast<size_t>(P[i])].hash;
                const uint64_t sn = pi.clauses[static_cast<size_t>(N[j])].hash;
                // Skips the pair only if the hashes rule out both directions; one open direction
                // is enough to try SSRC.
                if (((sp ^ bp) & ~sn) != 0 && ((sn ^ bn) & ~sp) != 0) continue;
                if (SSRC(P[i], N[j], v)) {
                    ++count;
                    changed = true;
                }
            }
    }
    return count;
}

// Lets amsLex name candidate clauses on each side, then tries each candidate against the full
// opposite list.
int Preprocessor::trySSRAmsLex(int v) {
    const int p = 2 * v, n = 2 * v + 1;
    const auto [first, second] = amsLex.amsLexSSR(pi.litClauses[static_cast<size_t>(p)],
                                                  pi.litClauses[static_cast<size_t>(n)], v);
    auto holds = [this](int c, int l) {
        const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
        return std::binary_search(lits.begin(), lits.end(), l);
    };
    auto live = [this](int c) { return !pi.isClauseRemoved[static_cast<size_t>(c)]; };
    int count = 0;
    auto attempt = [&](int P, int N) {
        // The lists walked here are snapshots, so an earlier success may have removed a clause or
        // dropped v's literal from it. SSRC needs both literals present, so this is checked again
        // before each try.
        if (live(P) && live(N) && holds(P, p) && holds(N, n) && SSRC(P, N, v)) ++count;
    };
    const zt::zt_vector<int> negatives = pi.litClauses[static_cast<size_t>(n)];
    for (const int P : first)
        for (const int N : negatives) attempt(P, N);
    // Copied only after the first loop, so positive clauses that already lost the literal are not
    // visited again.
    const zt::zt_vector<int> positives = pi.litClauses[static_cast<size_t>(p)];
    for (const int P : positives)
        for (const int N : second) attempt(P, N);
    return count;
}

int Preprocessor::trySSRHash(int v) {
    const zt::zt_vector<int>& P = pi.litClauses[2 * static_cast<size_t>(v)];
    const zt::zt_vector<int>& N = pi.litClauses[2 * static_cast<size_t>(v) + 1];
    // The bucket tables over the literals of other variables; nothing is searched in them.
    const size_t n = std::max(P.size(), N.size());
    auto other = [v](int l) { return (l >> 1) != v; };
    signature_buckets(pi, P, n, other);
    signature_buckets(pi, N, n, other);
    // A unit clause on v decides its value directly. The return leaves the loop at once, as P
    // refers to a live occurrence list.
    for (const int c : P)
        if (pi.clauses[static_cast<size_t>(c)].lit.size() == 1) return setVariable(v, true);
    for (const int c : N)
        if (pi.clauses[static_cast<size_t>(c)].lit.size() == 1) return setVariable(v, false);
    return 0;
}

// Chooses the search for one variable by the number of pairs, then by average clause length.
// Labels are left alone, because their soft units must keep their literal.
int Preprocessor::trySSRgen(int v) {
    if (pi.labelMask[static_cast<size_t>(v)] != 0) return 0;
    const zt::zt_vector<int>& P = pi.litClauses[2 * static_cast<size_t>(v)];
    const zt::zt_vector<int>& N = pi.litClauses[2 * static_cast<size_t>(v) + 1];
    const uint64_t a = P.size(), b = N.size();
    // Without both polarities there is nothing to resolve on; this also keeps a + b above zero for
    // the average.
    if (a == 0 || b == 0) return 0;
    // The pair count is formed in 64 bits: 3 positive and 200 negative occurrences make 600 pairs.
    if (a * b <= opt.SSR_Lim) return trySSR2(v);
    uint64_t total = 0;
    for (const zt::zt_vector<int>* list : {&P, &N})
        for (const int c : *list) total += pi.clauses[static_cast<size_t>(c)].lit.size();
    const uint64_t avg = total / (a + b);
    if (avg <= static_cast<uint64_t>(opt.SSR_HashLim) ||
        (avg < static_cast<uint64_t>(opt.SSR_AmsLexLim) && avg * (a + b) <= static_cast<uint64_t>(opt.SSR_HashAmsLexLim2)))
        return trySSRHash(v);
    return trySSRAmsLex(v);
}

// Same frame as doSE, but over variables and with every change applied at once. Returns the number
// of successful steps, not of literals removed.
int Preprocessor::doSSR() {
    rLog.startTechnique(Log::SSR);
    if (!rLog.requestTime(Log::SSR)) {
        rLog.stopTechnique(Log::SSR);
        return 0;
    }
    zt::zt_vector<int> variables = pi.touched.getModVariables(itr::SSR);
    if (rLog.isTimeLimit()) sortByOccurrences(variables);
    int sum = 0;
    if (opt.skipTechnique >= 1 &&
        variables.size() >= static_cast<size_t>(opt.skipTechnique) * static_cast<size_t>(opt.skipSkipConstant)) {
        for (int i = 0; i < opt.skipTechnique && rLog.requestTime(Log::SSR); ++i)
            sum += trySSRgen(variables[rng.pick_vector_index(variables.size())]);
        if (sum == 0) {
            rLog.stopTechnique(Log::SSR);
            return 0;
        }
    }
    for (const int v : variables) {
        if (!rLog.requestTime(Log::SSR)) break;
        sum += trySSRgen(v);
    }
    rLog.stopTechnique(Log::SSR);
    return sum;
}

// Resolution check for doSSR2 without hash filters or technique counters. It makes the same edits
// as SSRC and restarts after each one, since P and N are live lists.
int Preprocessor::trySSR(int v) {
    const zt::zt_vector<int>& P = pi.litClauses[2 * static_cast<size_t>(v)];
    const zt::zt_vector<int>& N = pi.litClauses[2 * static_cast<size_t>(v) + 1];
    int count = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < P.size() && !changed; ++i)
            for (size_t j = 0; j < N.size() && !changed; ++j) {
                const int c1 = P[i], c2 = N[j];
                const bool s1 = canSSR(v, c2, c1), s2 = canSSR(v, c1, c2);
                if (!s1 && !s2) continue;
                if (s1) pi.removeLiteralFromClause(2 * v, c1, true);
                if (s1 && s2) pi.removeClause(c2);
                else if (s2) pi.removeLiteralFromClause(2 * v + 1, c2, true);
                ++count;
                changed = true;
            }
    }
    return count;
}

// Fails at the first non-label variable that still allows a step, after trySSR has carried out all
// steps for it. The message shows the 1-based variable number.
bool Preprocessor::doSSR2() {
    for (int v = 0; v < pi.vars; ++v) {
        if (pi.labelMask[static_cast<size_t>(v)] != 0) continue;
        if (pi.litClauses[2 * static_cast<size_t>(v)].empty() || pi.litClauses[2 * static_cast<size_t>(v) + 1].empty())
            continue;
        if (trySSR(v) == 0) continue;
        log_line(log_error, "doSSR2", __LINE__, [v] { return zt::ssb("fail SSR = %d", v + 1).c_str(); });
        return false;
    }
    return true;
}

} // namespace mxpr
