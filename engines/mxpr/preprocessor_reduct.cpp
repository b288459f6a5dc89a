// Positive-reduct redundancy checks: a candidate clause C may be added to the hard clauses (or a
// clause it stands for dropped) without changing the optimum when the hard clauses that the
// assignment falsifying C satisfies, cut to their literals over C's variables, are satisfiable
// together with C. The reduct is filtered by unit propagation on the shared solver and solved in a
// fresh local solver. Also the clause trimmer and the partitioner of label redundancy.
#include <algorithm>
#include <set>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// Binary search, so the vector must be ascending; in an unsorted one members are missed silently.
// This binds C, H, U, alpha and clause literals alike.
bool has(const zt::zt_vector<int>& sorted, int x) {
    return std::binary_search(sorted.begin(), sorted.end(), x);
}

// Sorted indices of the live hard clauses that contain the complement of a literal of C.
zt::zt_vector<int> satisfied_hard(const ProblemInstance& pi, const zt::zt_vector<int>& C) {
    zt::zt_vector<int> H;
    for (const int x : C)
        for (const int d : pi.litClauses[static_cast<size_t>(x ^ 1)])
            if (!pi.isClauseRemoved[static_cast<size_t>(d)] && pi.clauses[static_cast<size_t>(d)].isHard())
                H.push_back(d);
    std::sort(H.begin(), H.end());
    H.erase(std::unique(H.begin(), H.end()), H.end());
    return H;
}

} // namespace

unsigned long hasMoreInCommon(const zt::zt_vector<int>& a, const zt::zt_vector<int>& b, unsigned long k) {
    if (k >= std::min(a.size(), b.size()) || b.empty()) return 0;
    size_t i = 0, j = 0;
    unsigned long common = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++common;
            ++i;
            ++j;
            continue;
        }
        if (a[i] < b[j]) ++i;
        else ++j;
        // The best still reachable is the matches so far plus the shorter remainder. With k = 2,
        // one match and remainders 1 and 4, at most 2 is possible, so the scan stops. A match
        // skips this test because it leaves the bound unchanged.
        if (common + std::min(a.size() - i, b.size() - j) <= k) return 0;
    }
    return common > k ? common : 0;
}

// Builds the sorted list of literals whose clauses the reduct checks leave out. Members of C are
// skipped, and so is m when its complement is a label literal found in a live hard clause outside
// H.
zt::zt_vector<int> Preprocessor::assumedLabels(const zt::zt_vector<int>& C, const zt::zt_vector<int>& A,
                                               const zt::zt_vector<int>& H) const {
    zt::zt_vector<int> alpha;
    for (const int m : A) {
        if (has(C, m)) continue;
        bool drop = false;
        if (pi.isLitLabel(m ^ 1))
            for (const int d : pi.litClauses[static_cast<size_t>(m ^ 1)])
                if (!pi.isClauseRemoved[static_cast<size_t>(d)] && pi.clauses[static_cast<size_t>(d)].isHard() &&
                    !has(H, d)) {
                    drop = true;
                    break;
                }
        if (drop) continue;
        alpha.push_back(pi.isLitLabel(m) ? m : m ^ 1);
    }
    std::sort(alpha.begin(), alpha.end());
    return alpha;
}

// Only a proven sat gives true. An empty C, a used-up time budget or an undecided solve gives
// false, so running out of time never reports a clause as redundant.
bool Preprocessor::solveReduct(dade::solver_wrapper& local, const zt::zt_vector<int>& C) {
    local.addClause(C);
    if (C.empty()) return false;
    const double seconds = rLog.allocatedTimeLeft(rLog.currentTechnique);
    if (seconds < 0) return false;
    return local.solve_limited(zt::zt_vector<int>{}, seconds) == zt::result_status::sat;
}

bool Preprocessor::checkExtendedPositiveReduct(const zt::zt_vector<int>& clause, const zt::zt_vector<int>& labels,
                                               const zt::zt_vector<int>& equivalences) {
    zt::zt_vector<int> negated, assigned;
    for (const int x : clause) negated.push_back(x ^ 1);
    // If falsifying the clause already ends in a conflict, unit propagation alone implies it and
    // no reduct is needed.
    if (!satSolver->propagate(negated, assigned, 0)) return true;
    zt::zt_vector<int> E;
    for (const int q : assigned) {
        const int v = q >> 1;
        if (v >= pi.vars || pi.labelMask[static_cast<size_t>(v)] != 0 || pi.isVarRemoved(v)) continue;
        E.push_back(q ^ 1);
    }
    std::sort(E.begin(), E.end());
    E.erase(std::unique(E.begin(), E.end()), E.end());
    return checkFilteredPositiveReduct(E, labels, equivalences, false);
}

// C has to be sorted on entry, and with extend set it grows in place. H, N and U come from the
// clause as passed in and are not renewed after the extension.
bool Preprocessor::checkFilteredPositiveReduct(zt::zt_vector<int>& C, const zt::zt_vector<int>& A,
                                               const zt::zt_vector<int>& P, bool extend) {
    auto local = std::make_shared<dade::solver_wrapper>("RED Tolvin 2");
    local->init();
    const zt::zt_vector<int> H = satisfied_hard(pi, C);
    zt::zt_vector<int> N, U;
    for (const int x : C) N.push_back(x ^ 1);
    satSolver->propagate(N, U, 0);
    std::sort(U.begin(), U.end());
    const size_t base = N.size();
    if (extend) {
        // The copy stays sorted while C receives literals at its end, which would break a binary
        // search on C itself.
        const zt::zt_vector<int> original = C;
        for (const int x : U) {
            if (has(original, x ^ 1)) continue;
            bool inH = true;
            // A propagated literal joins C only when each clause listed for it is in H. H holds
            // hard clauses alone, so one soft clause with x keeps it out.
            for (const int d : pi.litClauses[static_cast<size_t>(x)])
                if (!has(H, d)) {
                    inH = false;
                    break;
                }
            if (inH) C.push_back(x);
        }
        std::sort(C.begin(), C.end());
        C.erase(std::unique(C.begin(), C.end()), C.end());
    }
    const zt::zt_vector<int> alpha = assumedLabels(C, A, H);
    // Holds the units already given to the local solver; they simplify later clauses only. After
    // the unit {6}, a clause with 6 is left out and 7 is cut from one that holds it. If 7 was its
    // sole literal over C's variables, R ends up empty.
    std::set<int> S;
    zt::zt_vector<int> R;
    for (const int d : H) {
        R.clear();
        bool out = false;
        for (const int o : pi.clauses[static_cast<size_t>(d)].lit) {
            if (has(C, o) || has(C, o ^ 1)) {
                if (S.count(o) != 0) out = true;
                else if (S.count(o ^ 1) == 0) R.push_back(o);
            } else if (has(U, o)) {
                out = true;
            } else {
                N.push_back(o ^ 1);
            }
            if (has(alpha, o)) out = true;
        }
        // N now assumes C false together with the negations of this clause's other literals. A
        // false result leaves the clause out of the reduct.
        if (!out && !satSolver->testUPConflict(N, 0)) out = true;
        // Has to run before the skip below, or the assumptions of a skipped clause would leak into
        // the next test.
        N.resize(base);
        if (out) continue;
        local->addClause(R);
        if (R.size() == 1) S.insert(R[0]);
        // An empty reduct clause: the reduct is unsatisfiable.
        if (R.empty()) return false;
    }
    // P[0] is tied to each later member by two binary clauses, and a binary clause counts only if
    // falsifying C satisfies it, as for H. With P = {4, 10} and C = {4}, {5, 10} qualifies and is
    // cut to {5}, while {4, 11} is not added.
    if (P.size() >= 2) {
        const int l = P[0];
        const auto touchedPart = [&C](int a, int b) {
            zt::zt_vector<int> part;
            for (const int x : {a, b})
                if (has(C, x) || has(C, x ^ 1)) part.push_back(x);
            return part;
        };
        for (size_t i = 1; i < P.size(); ++i) {
            const int t = P[i];
            if (has(C, l) || has(C, t ^ 1)) local->addClause(touchedPart(l ^ 1, t));
            if (has(C, l ^ 1) || has(C, t)) local->addClause(touchedPart(l, t ^ 1));
        }
    }
    return solveReduct(*local, C);
}

// The plain variant: clauses are cut to C's variables without filtering by propagation. C must be
// sorted and is left unchanged.
bool Preprocessor::checkPositiveReduct(zt::zt_vector<int>& C, const zt::zt_vector<int>& A) {
    auto local = std::make_shared<dade::solver_wrapper>("RED Tolvin");
    local->init();
    const zt::zt_vector<int> H = satisfied_hard(pi, C);
    const zt::zt_vector<int> alpha = assumedLabels(C, A, H);
    zt::zt_vector<int> R;
    for (const int d : H) {
        R.clear();
        bool out = false;
        for (const int o : pi.clauses[static_cast<size_t>(d)].lit) {
            if (has(alpha, o)) out = true;
            if (has(C, o) || has(C, o ^ 1)) R.push_back(o);
        }
        if (out) continue;
        if (R.empty()) return false;
        local->addClause(R);
    }
    return solveReduct(*local, C);
}

bool Preprocessor::checkTrimmedFilteredPositiveReduct(zt::zt_vector<int>& C, const zt::zt_vector<int>& A,
                                                      bool extend) {
    // Trimming and extension act on a copy, so the caller's clause keeps its literals. The trim
    // may still fix a variable of the instance, which leaves the copy empty.
    zt::zt_vector<int> trimmed = C;
    trimReductClause(trimmed);
    return checkFilteredPositiveReduct(trimmed, A, {}, extend);
}

// Drops literals that imply another literal of C: if making c false also makes c2 false, c2 adds
// nothing beside c. With C = {2, 6} and 3 propagating 7, C shrinks to {2}. Mere trimming returns
// 0.
int Preprocessor::trimReductClause(zt::zt_vector<int>& C) {
    if (C.empty()) return 0;
    std::sort(C.begin(), C.end());
    std::set<int> T;
    zt::zt_vector<int> assigned;
    for (const int c : C) {
        // A dropped literal may not drop others in turn; two equivalent literals would otherwise
        // remove each other and both be lost.
        if (T.count(c) != 0) continue;
        // A conflict means c must be true. C is then satisfied, so here an empty C does not stand
        // for a falsified clause.
        if (!satSolver->propagate(zt::zt_vector<int>{c ^ 1}, assigned, 0)) {
            C.clear();
            satSolver->addClause1(c);
            return setVariable(c >> 1, (c & 1) == 0);
        }
        for (const int q : assigned)
            if (q != (c ^ 1) && has(C, q ^ 1)) T.insert(q ^ 1);
    }
    zt::zt_vector<int> kept;
    for (const int c : C)
        if (T.count(c) == 0) kept.push_back(c);
    C.swap(kept);
    return 0;
}

// Splits the clauses containing the complement of lit into k groups, each keeping the literals
// common to all its clauses. The two cheapest candidates of each group are summed, and the total
// may not exceed W. Returns 0 on failure, when parts may be half built, 2 for a zero sum and 1
// otherwise.
int Preprocessor::findREDPartitionForLit(int lit, unsigned long k, zt::zt_vector<REDPartition>& parts,
                                         unsigned long W) {
    zt::zt_vector<int> O = pi.litClauses[static_cast<size_t>(lit ^ 1)];
    const size_t n = O.size();
    if (n < k) return 0;
    parts.assign(k, REDPartition{});
    constexpr uint64_t over = ~uint64_t{0};
    uint64_t sum = 0;
    const auto addSat = [&sum, W](uint64_t x) {
        sum = (x == over || sum > over - x) ? over : sum + x;
        return sum <= W;
    };
    // The two smallest candidate weights of a partition; `over` when it has fewer than two.
    const auto twoSmallest = [](const REDPartition& p) {
        uint64_t m1 = over, m2 = over;
        for (const auto& [w, l] : p.first) {
            // Weights 5, 3, 0 end with m1 = 0 and m2 = 3, giving 3; a lone weight 4 gives over.
            if (w < m1 || (w == 0 && m1 != over)) {
                m2 = m1;
                m1 = w;
            } else if (w < m2) {
                m2 = w;
            }
        }
        return (m1 == over || m2 == over) ? over : m1 + m2;
    };
    const auto lits = [this](int c) -> const zt::zt_vector<int>& { return pi.clauses[static_cast<size_t>(c)].lit; };
    unsigned long previousBest = 0;
    for (size_t j = 0; j < k; ++j) {
        REDPartition& p = parts[j];
        for (const int g : lits(O[j])) {
            if (g == (lit ^ 1)) continue;
            const int v = g >> 1;
            if (pi.labelMask[static_cast<size_t>(v)] == 0) {
                p.first.emplace_back(0, g);
            } else {
                const uint64_t w = pi.labelWeight(v, 0);
                if (w <= W) p.first.emplace_back(w, g);
                p.second.push_back(g);
            }
        }
        if (!addSat(twoSmallest(p))) return 0;
        if (j + 1 >= k || k >= n) continue;
        size_t choice = j + 1;
        unsigned long best = 1000000000;
        for (size_t i = j + 1; i < n; ++i) {
            unsigned long u = 0;
            // A clause scores its largest overlap with the seeds so far, and the lowest score
            // becomes the next seed. Overlaps of 1 and 3 score 3.
            for (size_t s = 0; s <= j && u < best; ++s) u = std::max(u, hasMoreInCommon(lits(O[s]), lits(O[i]), u));
            if (u < best) {
                best = u;
                choice = i;
                // Scores can only rise as seeds are added, so no clause can beat the previous
                // round's best and the search may stop.
                if (u == previousBest) break;
            }
        }
        previousBest = best;
        std::swap(O[j + 1], O[choice]);
    }
    for (size_t i = k; i < n; ++i) {
        const zt::zt_vector<int>& ci = lits(O[i]);
        size_t target = 0;
        unsigned long u = 0;
        for (size_t s = 0; s < k; ++s) {
            const unsigned long m = hasMoreInCommon(lits(O[s]), ci, u);
            if (m > u) {
                u = m;
                target = s;
            }
        }
        REDPartition& p = parts[target];
        const uint64_t before = twoSmallest(p);
        auto& cand = p.first;
        cand.erase(std::remove_if(cand.begin(), cand.end(), [&ci](const auto& e) { return !has(ci, e.second); }),
                   cand.end());
        if (cand.size() < 2) return 0;
        const uint64_t after = twoSmallest(p);
        // Losing candidates can only raise the two smallest, and before is already part of sum, so
        // the subtraction cannot wrap. Weights 0, 2, 5 contribute 2; without the 0 they contribute
        // 7.
        if (sum != over) sum = sum - before + after;
        if (sum > W) return 0;
        auto& labels = p.second;
        labels.erase(std::remove_if(labels.begin(), labels.end(), [&ci](int g) { return !has(ci, g); }),
                     labels.end());
    }
    // From here on a group's index no longer matches its seed in O.
    std::sort(parts.begin(), parts.end(),
              [](const REDPartition& a, const REDPartition& b) { return a.first.size() < b.first.size(); });
    return sum == 0 ? 2 : 1;
}

} // namespace mxpr
