// Bounded variable addition (letter a): a set L of literals and a set M of clauses holding the
// start literal such that every clause of M with the start literal replaced by any literal of L
// is present; the |L| x |M| clauses are replaced by |L| + |M| hard clauses over a new variable
// while that saves clauses. A clause present also with the start literal negated is strengthened.
#include <algorithm>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

constexpr uint64_t c_hash_base = 1000000007ULL;

// Hash of lits without position skip (none when skip is past the end).
uint64_t clause_hash(const zt::zt_vector<int>& lits, size_t skip) {
    // The order of the literals matters, so clauses must be sorted to be comparable. Leaving out
    // position 1 of {2, 5, 9} gives the same value as the whole of {2, 9}, which allows lookups by
    // remainder. Overflow wraps as defined for unsigned numbers.
    uint64_t h = 0;
    for (size_t t = 0; t < lits.size(); ++t)
        if (t != skip) h = h * c_hash_base + static_cast<uint64_t>(static_cast<int64_t>(lits[t]));
    return h;
}

int count_of(const std::unordered_map<unsigned long, int>& table, uint64_t key) {
    // Uses find so that a lookup does not insert an empty entry.
    const auto it = table.find(key);
    return it == table.end() ? 0 : it->second;
}

} // namespace

// Counts the clause once under each remainder with one literal left out: {2, 5, 9} counts for {5,
// 9}, {2, 9} and {2, 5}. Two clauses that differ in one literal share such a remainder. Units have
// no useful remainder and are skipped.
void Preprocessor::addBVAHash(zt::zt_vector<int>& lits, std::unordered_map<unsigned long, int>& table) {
    if (lits.size() < 2) return;
    for (size_t r = 0; r < lits.size(); ++r) ++table[clause_hash(lits, r)];
}

// Returns the literal y for which replacing b by y in c gives d, or -1 if there is none. It merges
// the two sorted clauses and allows one literal missing from d, which must be b, and one new
// literal. With b = 6, {2, 6, 9} and {2, 7, 9} give 7; identical clauses give -1.
int Preprocessor::canBVA(int c, int d, int b) {
    const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
    const zt::zt_vector<int>& D = pi.clauses[static_cast<size_t>(d)].lit;
    if (C.size() != D.size()) return -1;
    size_t i = 0, j = 0;
    int y = -1;
    bool missing = false;
    while (i < C.size() || j < D.size()) {
        if (i < C.size() && j < D.size() && C[i] == D[j]) {
            ++i;
            ++j;
        } else if (j == D.size() || (i < C.size() && C[i] < D[j])) {
            if (C[i] != b || missing) return -1;
            missing = true;
            ++i;
        } else {
            if (y != -1) return -1;
            y = D[j];
            ++j;
        }
    }
    return missing ? y : -1;
}

// Among the literals of clause c other than b, the one with the shortest occurrence list.
int Preprocessor::bvaSearchLiteral(int c, int b) const {
    // A matching clause must hold all literals of c except b, so searching one list is enough and
    // the shortest costs least. A unit clause gives -1, which is not a valid index; tryBVA skips
    // units for that reason.
    int best = -1;
    size_t len = 0;
    for (const int l : pi.clauses[static_cast<size_t>(c)].lit) {
        if (l == b) continue;
        const size_t n = pi.litClauses[static_cast<size_t>(l)].size();
        if (best == -1 || n < len) {
            best = l;
            len = n;
        }
    }
    return best;
}

// Grows L greedily while the saving rises and returns the net number of clauses saved, 1 for a
// strengthening, or 0 if nothing was gained. L starts as {b} and M as all clauses with b.
int Preprocessor::tryBVA(int b, std::unordered_map<unsigned long, int>& table) {
    removeDuplicateClauses();
    zt::zt_vector<int> L{b};
    zt::zt_vector<int> M = pi.litClauses[static_cast<size_t>(b)];
    int reduction = 0, penalty = 0;
    zt::zt_vector<std::pair<int, int>> P;
    zt::zt_vector<int> rest;
    for (;;) {
        P.clear();
        for (const int c : M) {
            const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
            if (C.size() == 1) continue;
            if (!table.empty()) {
                rest.clear();
                for (const int l : C)
                    if (l != b) rest.push_back(l);
                // A count of 1 comes from the clause itself, so no other clause shares the
                // remainder and the search can be skipped. Hash collisions can only raise a count,
                // which costs a needless search but loses no match. An empty table turns the
                // filter off.
                if (count_of(table, clause_hash(rest, rest.size())) == 1) continue;
            }
            for (const int d : pi.litClauses[static_cast<size_t>(bvaSearchLiteral(c, b))]) {
                const int y = canBVA(c, d, b);
                if (y != -1) P.emplace_back(y, c);
            }
        }
        // Sorting by y puts the clauses for one replacement literal next to each other for the
        // grouping below; duplicates would inflate the group sizes.
        std::sort(P.begin(), P.end());
        P.erase(std::unique(P.begin(), P.end()), P.end());
        for (const auto& [y, c] : P) {
            if (y != (b ^ 1)) continue;
            for (const int d : pi.litClauses[static_cast<size_t>(b ^ 1)]) {
                if (canBVA(c, d, b) != (b ^ 1)) continue;
                pi.removeClause(d);
                pi.removeLiteralFromClause(b, c, true);
                if (!table.empty()) addBVAHash(pi.clauses[static_cast<size_t>(c)].lit, table);
                // The occurrence lists have changed and P and M no longer fit them, so this call
                // ends here.
                return 1;
            }
        }
        std::sort(L.begin(), L.end());
        // Groups of equal y in P among the literals not in L: (y, first index, size).
        struct group {
            int y;
            size_t first, size;
        };
        zt::zt_vector<group> groups;
        for (size_t i = 0; i < P.size();) {
            size_t k = i;
            while (k < P.size() && P[k].first == P[i].first) ++k;
            // Literals already in L would bring no new row of clauses.
            if (!std::binary_search(L.begin(), L.end(), P[i].first)) groups.push_back({P[i].first, i, k - i});
            i = k;
        }
        if (groups.empty()) break;
        const int n = static_cast<int>(L.size());
        const auto groupClauses = [&P](const group& g) {
            zt::zt_vector<int> out;
            for (size_t k = g.first; k < g.first + g.size; ++k) out.push_back(P[k].second);
            return out;
        };
        const group* best = &groups[0];
        for (const group& g : groups)
            if (g.size > best->size) best = &g;
        const int f = static_cast<int>(best->size);
        // With n + 1 literals and f clauses, (n + 1) * f clauses are replaced by (n + 1) + f. Two
        // literals and three clauses give 6 - 2 - 3 = 1.
        const int red = (n + 1) * f - (n + 1) - f - penalty;
        if (red > reduction) {
            L.push_back(best->y);
            M = groupClauses(*best);
            reduction = red;
            continue;
        }
        // When plain growth does not pay, clauses of M that hold the complement of y may count as
        // matched: with b replaced by y they are tautologies and need not be present. As there is
        // no clause to delete for them, each costs one saving. With n = 2, penalty 0, three real
        // matches and t = 1, the result is 12 - 3 - 4 - 1 = 4, against 9 - 3 - 3 = 3 without them.
        const group* second = nullptr;
        int bestV = 0, bestT = 0;
        for (const group& g : groups) {
            int t = 0;
            for (const int c : M) {
                const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
                if (std::binary_search(C.begin(), C.end(), g.y ^ 1)) ++t;
            }
            const int e = t + static_cast<int>(g.size);
            const int V = (n + 1) * e - (n + 1) - e - penalty - t;
            if (V > red && (second == nullptr || V > bestV)) {
                second = &g;
                bestV = V;
                bestT = t;
            }
        }
        if (second == nullptr || bestV <= reduction) break;
        zt::zt_vector<int> next;
        for (const int c : M) {
            const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
            if (std::binary_search(C.begin(), C.end(), second->y ^ 1)) next.push_back(c);
        }
        for (const int c : groupClauses(*second)) next.push_back(c);
        L.push_back(second->y);
        M.swap(next);
        // Later rounds must keep paying for the clauses that were only implied.
        penalty += bestT;
        reduction = bestV;
    }
    if (reduction == 0) return 0;
    std::sort(L.begin(), L.end());
    zt::zt_vector<int> R;
    // Collects the clauses to delete before new ones are added: those of M, which hold b, and
    // their partners for the other literals of L. canBVA does not report a clause as its own
    // partner, so c is added explicitly.
    for (const int c : M) {
        R.push_back(c);
        for (const int d : pi.litClauses[static_cast<size_t>(bvaSearchLiteral(c, b))]) {
            const int y = canBVA(c, d, b);
            if (y != -1 && std::binary_search(L.begin(), L.end(), y)) R.push_back(d);
        }
    }
    std::sort(R.begin(), R.end());
    R.erase(std::unique(R.begin(), R.end()), R.end());
    const int x = pi.addVar();
    int result = 0;
    zt::zt_vector<int> lits;
    for (const int l : L) {
        // Keeps the two literals in ascending order, as the binary searches over clauses require.
        lits = l < 2 * x ? zt::zt_vector<int>{l, 2 * x} : zt::zt_vector<int>{2 * x, l};
        pi.addClause(lits, {});
        --result;
        if (!table.empty()) addBVAHash(lits, table);
    }
    // Each clause of M keeps its rest and gains the negated new variable. For L = {b, y} and rests
    // p, q, r, six clauses become {b, x}, {y, x} and three with the complement of x. Resolving on
    // x gives the six back, and result ends at 6 - 5 = 1.
    for (const int c : M) {
        lits.clear();
        for (const int l : pi.clauses[static_cast<size_t>(c)].lit)
            if (!std::binary_search(L.begin(), L.end(), l)) lits.push_back(l);
        lits.push_back(2 * x + 1);
        pi.addClause(lits, {});
        --result;
        if (!table.empty()) addBVAHash(lits, table);
    }
    for (const int c : R) {
        pi.removeClause(c);
        ++result;
    }
    rLog.removeClause(result);
    // The negative count records the variable that was added.
    rLog.removeVariable(-1);
    return result;
}

int Preprocessor::doBVA() {
    rLog.startTechnique(Log::BVA);
    if (!rLog.requestTime(Log::BVA)) {
        rLog.stopTechnique(Log::BVA);
        return 0;
    }
    zt::zt_vector<int> candidates = pi.touched.getTouchedLiterals(itr::BVA);
    // Remainders of changed clauses enter the table before the search, because a missing entry
    // could make a count of 1 hide a partner.
    for (const int c : pi.touched.getModClauses(itr::BVAhash)) {
        if (!rLog.requestTime(Log::BVA)) break;
        if (!pi.isClauseRemoved[static_cast<size_t>(c)]) addBVAHash(pi.clauses[static_cast<size_t>(c)].lit, bvaHash);
    }
    // Under a time limit, the literals with the most occurrences go first, as larger clause sets
    // offer larger savings.
    if (rLog.isTimeLimit() && !candidates.empty())
        std::sort(candidates.begin(), candidates.end(), [this](int a, int b) {
            return pi.litClauses[static_cast<size_t>(a)].size() > pi.litClauses[static_cast<size_t>(b)].size();
        });
    int sum = 0;
    for (const int l : candidates) {
        if (!rLog.requestTime(Log::BVA)) break;
        // With a single clause, (n + 1) + f is never below (n + 1) * f, so nothing can be saved.
        if (pi.litClauses[static_cast<size_t>(l)].size() >= 2) sum += tryBVA(l, bvaHash);
    }
    pi.touched.setItr(itr::BVAhash);
    rLog.stopTechnique(Log::BVA);
    return sum;
}

bool Preprocessor::doBVA2() {
    rLog.startTechnique(Log::BVA);
    // Stays empty, which switches off the hash filter in tryBVA, so the check does not depend on
    // the counts kept in bvaHash.
    std::unordered_map<unsigned long, int> table;
    for (int i = 0; i < 2 * pi.vars; ++i) {
        if (tryBVA(i, table) == 0 || pi.litClauses[static_cast<size_t>(i)].size() < 2) continue;
        log_line(log_error, "doBVA2", __LINE__, [i] { return zt::ssb("fail BVA = %d", i).c_str(); });
        return false;
    }
    rLog.stopTechnique(Log::BVA);
    return true;
}

} // namespace mxpr
