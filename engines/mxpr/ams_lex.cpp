/*
 * Finds the clauses that contain another clause of the same list, working on lexicographically
 * sorted literal sequences. Both the direct path and the path over a literal pool sort their
 * entries, flag those with an earlier entry as prefix, then run a recursive subset search over the
 * later ones. The pool path first copies the literals into a shared buffer and renumbers them by
 * frequency, which also gives it a table of first-literal groups; the variant that ignores one
 * variable always takes it. That buffer and the numbering tables are members reused between calls,
 * so one object cannot serve two pool-path calls at once.
 */
#include "engines/mxpr/ams_lex.h"

#include <algorithm>
#include <cstring>

#include "engines/mxpr/problem_instance.h"

namespace mxpr {

namespace {

// Runs shorter than this many entries are scanned one by one, longer ones bisected.
constexpr int c_scan_limit = 17;
constexpr size_t c_perm_threshold = 700;

// Flags, over n entries in lexicographic order, every entry that has an earlier entry as a prefix
// (identical entries: all but the first) and every entry that has a proper subset among the later
// entries. `len(k)`, `prefix(a, b)` and `subset(k)` (a proper subset of k among k+1 .. n-1) read
// the entries.
template <typename Len, typename Prefix, typename Subset>
zt::zt_vector<char> flag_candidates(int n, Len&& len, Prefix&& prefix, Subset&& subset) {
    zt::zt_vector<char> subsumed;
    // The result is empty here, not n zeros, so callers loop over the size of the flags.
    if (n <= 1) return subsumed;
    subsumed.assign(static_cast<size_t>(n), 0);
    // b is the latest entry not flagged as having a prefix. Sorting keeps all entries that share a
    // prefix adjacent, so comparing with b alone is enough: for [1], [1,2], [1,3], b stays at [1]
    // and flags both others.
    int b = 0;
    for (int k = 1; k < n; ++k) {
        if (len(k) < len(b)) b = k;
        else if (prefix(b, k)) subsumed[static_cast<size_t>(k)] = 1;
        else b = k;
    }
    // With ascending literals, a subset that sorts earlier can only be a prefix, which the first
    // pass has handled, so only later entries are searched. The last entry has none and is not
    // tested.
    for (int k = 1; k < n; ++k)
        if (!subsumed[static_cast<size_t>(k - 1)] && subset(k - 1)) subsumed[static_cast<size_t>(k - 1)] = 1;
    return subsumed;
}

// The subset search over sorted entries lo .. hi that share their first j literals, all matched by
// literals of x before position i. `at(e, j)` is entry e's literal at position j, `len(e)` its
// length; `startOf`, when given, finds runs of first literals in constant time at depth 0.
template <typename At, typename Len>
bool subset_search(int lo, int hi, const int* x, int xlen, int i, int j, At&& at, Len&& len,
                   const zt::zt_vector<int>* startOf) {
    // Example: x = [1,3,5] against [2,4], [3,5]. Literal 2 moves i to the 3, which is larger, so
    // lo jumps to [3,5]; 3 matches, and the recursion matches 5 at j = 1. That entry ends there
    // with 2 < 3 literals, so the answer is true.
    const bool direct = startOf != nullptr && j == 0;
    while (i < xlen) {
        const int c = at(lo, j);
        while (i < xlen && x[i] < c) ++i;
        if (i == xlen) return false;
        if (x[i] == c) {
            int eHi = lo;
            if (direct) {
                eHi = (*startOf)[static_cast<size_t>(c) + 1] - 1;
            } else if (hi - lo <= c_scan_limit) {
                while (eHi < hi && at(eHi + 1, j) == c) ++eHi;
            } else {
                // Bisects for the last entry of the run with c at position j; eHi stays at lo when
                // the run has one entry.
                int l = lo, h = hi - 1;
                while (l <= h) {
                    const int m = (l + h) / 2;
                    if (at(m + 1, j) == c) {
                        eHi = m + 1;
                        l = m + 1;
                    } else {
                        h = m - 1;
                    }
                }
            }
            // Within a run the shortest entry sorts first, so checking lo suffices. The test j + 1
            // < xlen demands a proper subset; an entry equal to x does not count.
            if (j + 1 < xlen && len(lo) == j + 1) return true;
            if (subset_search(lo, eHi, x, xlen, i + 1, j + 1, at, len, startOf)) return true;
            // No subset uses c at this position. The entries that follow have a larger literal
            // here, so the next round moves i forward as well.
            lo = eHi + 1;
        } else {
            const int target = x[i];
            if (direct) {
                lo = (*startOf)[static_cast<size_t>(target)];
            } else if (hi - lo <= c_scan_limit) {
                while (lo <= hi && at(lo, j) < target) ++lo;
                if (lo > hi) return false;
            } else {
                // Finds the first entry whose literal at j is at least target. This may be hi + 1,
                // which the check after the branches turns into false.
                int l = lo, h = hi;
                while (l <= h) {
                    const int m = (l + h) / 2;
                    if (at(m, j) < target) l = m + 1;
                    else h = m - 1;
                }
                lo = l;
            }
        }
        if (lo > hi) return false;
    }
    return false;
}

} // namespace

AMSLEX::AMSLEX(const ProblemInstance& i) : instance(i) {}

AMSLEX::~AMSLEX() = default;

// Grows the literal pool to at least n slots, at least doubling it and keeping its contents: from
// 100, a request for 120 gives 200, one for 500 gives 500. Growth moves the buffer, so pointers
// into it must be taken afterwards.
void AMSLEX::assumeSize(uint32_t n) {
    if (litsCap >= n) return;
    const uint32_t cap = std::max(2 * litsCap, n);
    std::unique_ptr<int[]> grown(new int[cap]);
    if (litsCap != 0) std::memcpy(grown.get(), lits.get(), sizeof(int) * litsCap);
    lits = std::move(grown);
    litsCap = cap;
}

// The caller must ensure that a is no longer than b, as flag_candidates does by comparing lengths
// first. Equal sequences count as prefixes.
bool AMSLEX::isPrefix(const zt::zt_vector<int>& a, const zt::zt_vector<int>& b) {
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return false;
    return true;
}

bool AMSLEX::isPrefix(const vecP& a, const vecP& b) const {
    for (uint32_t k = 0; k < a.end - a.first; ++k)
        if (lits[a.first + k] != lits[b.first + k]) return false;
    return true;
}

// Searches pool records. Because startOf holds positions in the whole record array, a search from
// depth 0 must have hi at the last record.
bool AMSLEX::CSO1(const zt::zt_vector<vecP>& records, int lo, int hi, const vecP& x, int i, int j,
                  const zt::zt_vector<int>& startOf) const {
    const int* base = lits.get();
    auto at = [&](int e, int p) { return base[records[static_cast<size_t>(e)].first + static_cast<uint32_t>(p)]; };
    auto len = [&](int e) {
        const vecP& r = records[static_cast<size_t>(e)];
        return static_cast<int>(r.end - r.first);
    };
    return subset_search(lo, hi, base + x.first, static_cast<int>(x.end - x.first), i, j, at, len, &startOf);
}

// Searches the instance's clauses in place, through order, without a table of first literals.
bool AMSLEX::CSO2(const zt::zt_vector<int>& order, int lo, int hi, const zt::zt_vector<int>& clause, int i,
                  int j) const {
    auto lit = [&](int e) -> const zt::zt_vector<int>& {
        return instance.clauses[static_cast<size_t>(order[static_cast<size_t>(e)])].lit;
    };
    auto at = [&](int e, int p) { return lit(e)[static_cast<size_t>(p)]; };
    auto len = [&](int e) { return static_cast<int>(lit(e).size()); };
    return subset_search(lo, hi, clause.data(), static_cast<int>(clause.size()), i, j, at, len, nullptr);
}

// Returns the subsumed clauses. The two paths may differ in the order of the result and in which
// of several identical clauses is left out of it.
zt::zt_vector<int> AMSLEX::amsLexSE(const zt::zt_vector<int>& clauses) {
    return clauses.size() > c_perm_threshold ? amsLexSEPerm(clauses) : amsLexSENonPerm(clauses);
}

std::pair<zt::zt_vector<int>, zt::zt_vector<int>> AMSLEX::amsLexSSR(const zt::zt_vector<int>& firstList,
                                                                    const zt::zt_vector<int>& secondList, int var) {
    return amsLexSSRPerm(firstList, secondList, var);
}

// Compares the literals as stored, so each clause must already have them in ascending order; the
// pool path sorts its own copies instead.
zt::zt_vector<int> AMSLEX::amsLexSENonPerm(const zt::zt_vector<int>& clauses) {
    zt::zt_vector<int> order = clauses;
    auto lit = [this](int c) -> const zt::zt_vector<int>& { return instance.clauses[static_cast<size_t>(c)].lit; };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const auto &x = lit(a), &y = lit(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    const int n = static_cast<int>(order.size());
    const zt::zt_vector<char> flags = flag_candidates(
        n, [&](int k) { return lit(order[static_cast<size_t>(k)]).size(); },
        [&](int a, int b) { return isPrefix(lit(order[static_cast<size_t>(a)]), lit(order[static_cast<size_t>(b)])); },
        [&](int k) { return CSO2(order, k + 1, n - 1, lit(order[static_cast<size_t>(k)]), 0, 0); });
    zt::zt_vector<int> out;
    for (size_t k = 0; k < flags.size(); ++k)
        if (flags[k]) out.push_back(order[k]);
    return out;
}

// Rewrites the records' literals in the pool as codes, reorders records lexicographically by them,
// and returns flags matching the new order. Callers must raise callStamp first, and each record
// needs at least one literal, as its first code selects its group.
zt::zt_vector<char> AMSLEX::searchRecords(zt::zt_vector<vecP>& records) {
    // Number the literals by first appearance and count their occurrences.
    int numbers = 0, maxCount = 0;
    for (const vecP& r : records) {
        for (uint32_t p = r.first; p < r.end; ++p) {
            const int l = lits[p];
            if (static_cast<size_t>(l) >= seenStamp.size()) {
                seenStamp.resize(static_cast<size_t>(l) + 1, 0);
                litId.resize(static_cast<size_t>(l) + 1, 0);
            }
            // A stamp from an earlier call marks the literal as new, so the tables need no
            // clearing between calls; only the count slot about to be used is reset.
            if (seenStamp[static_cast<size_t>(l)] != callStamp) {
                seenStamp[static_cast<size_t>(l)] = callStamp;
                litId[static_cast<size_t>(l)] = numbers;
                if (idCount.size() <= static_cast<size_t>(numbers)) idCount.resize(static_cast<size_t>(numbers) + 1, 0);
                idCount[static_cast<size_t>(numbers)] = 0;
                ++numbers;
            }
            const int id = litId[static_cast<size_t>(l)];
            lits[p] = id;
            maxCount = std::max(maxCount, ++idCount[static_cast<size_t>(id)]);
        }
    }
    // Codes by ascending count; equal counts keep the order of first appearance.
    zt::zt_vector<zt::zt_vector<int>> buckets(static_cast<size_t>(maxCount) + 1);
    // Rare literals get the smallest codes and so come first in their records. With counts A 3, B
    // 1, C 2 the codes are B 0, C 1, A 2, and the record {A, B} becomes [0, 2].
    for (int id = 0; id < numbers; ++id) buckets[static_cast<size_t>(idCount[static_cast<size_t>(id)])].push_back(id);
    zt::zt_vector<int> codeOf(static_cast<size_t>(numbers), 0);
    int code = 0;
    for (const auto& bucket : buckets)
        for (const int id : bucket) codeOf[static_cast<size_t>(id)] = code++;
    for (vecP& r : records) {
        for (uint32_t p = r.first; p < r.end; ++p) lits[p] = codeOf[static_cast<size_t>(lits[p])];
        std::sort(lits.get() + r.first, lits.get() + r.end);
    }
    // Group by first code in input order, sort each group, and write the groups back in code order.
    zt::zt_vector<zt::zt_vector<vecP>> groups(static_cast<size_t>(numbers));
    for (const vecP& r : records) groups[static_cast<size_t>(lits[r.first])].push_back(r);
    const int* base = lits.get();
    auto less = [base](const vecP& a, const vecP& b) {
        return std::lexicographical_compare(base + a.first, base + a.end, base + b.first, base + b.end);
    };
    const int n = static_cast<int>(records.size());
    // The extra last slot keeps the value n, so the end of the last group can be read like any
    // other. Groups of sizes 2, 0, 3 give 0, 2, 2, 5: a jump to the empty group 1 lands on the
    // first record of group 2, which ends at 5 - 1 = 4.
    zt::zt_vector<int> startOf(static_cast<size_t>(numbers) + 1, n);
    size_t k = 0;
    for (int g = 0; g < numbers; ++g) {
        zt::zt_vector<vecP>& group = groups[static_cast<size_t>(g)];
        startOf[static_cast<size_t>(g)] = static_cast<int>(k);
        std::sort(group.begin(), group.end(), less);
        for (const vecP& r : group) records[k++] = r;
    }
    return flag_candidates(
        n,
        [&](int e) { return records[static_cast<size_t>(e)].end - records[static_cast<size_t>(e)].first; },
        [&](int a, int b) { return isPrefix(records[static_cast<size_t>(a)], records[static_cast<size_t>(b)]); },
        [&](int e) { return CSO1(records, e + 1, n - 1, records[static_cast<size_t>(e)], 0, 0, startOf); });
}

zt::zt_vector<int> AMSLEX::amsLexSEPerm(const zt::zt_vector<int>& clauses) {
    ++callStamp;
    zt::zt_vector<vecP> records;
    records.reserve(clauses.size());
    uint32_t top = 0;
    for (const int c : clauses) {
        const zt::zt_vector<int>& l = instance.clauses[static_cast<size_t>(c)].lit;
        assumeSize(top + static_cast<uint32_t>(l.size()));
        std::copy(l.begin(), l.end(), lits.get() + top);
        records.push_back(vecP{top, top + static_cast<uint32_t>(l.size()), c});
        top += static_cast<uint32_t>(l.size());
    }
    const zt::zt_vector<char> flags = searchRecords(records);
    zt::zt_vector<int> out;
    for (size_t k = 0; k < flags.size(); ++k)
        if (flags[k]) out.push_back(records[k].tag);
    return out;
}

// Searches both lists together with the literal of var left out of each clause, and returns the
// flagged clauses split by list. The containing remainder may come from either list. Each clause
// must hold a literal of var, because the last slot is cut off whatever it contains.
std::pair<zt::zt_vector<int>, zt::zt_vector<int>> AMSLEX::amsLexSSRPerm(const zt::zt_vector<int>& firstList,
                                                                        const zt::zt_vector<int>& secondList,
                                                                        int var) {
    ++callStamp;
    zt::zt_vector<vecP> records;
    records.reserve(firstList.size() + secondList.size());
    uint32_t top = 0;
    bool unit = false;
    auto add = [&](int c, int side) {
        const zt::zt_vector<int>& l = instance.clauses[static_cast<size_t>(c)].lit;
        if (l.size() == 1) unit = true;
        assumeSize(top + static_cast<uint32_t>(l.size()));
        int* r = lits.get() + top;
        std::copy(l.begin(), l.end(), r);
        // Move the literal of var to the back and cut it off.
        const uint32_t size = static_cast<uint32_t>(l.size());
        // A literal is twice its variable plus a sign bit, so for var 5 both 10 and 11 match.
        for (uint32_t p = 0; p < size; ++p)
            if ((r[p] >> 1) == var) {
                std::swap(r[p], r[size - 1]);
                break;
            }
        // The tag packs clause and list: clause 7 of the second list gives 15, read back as 15 / 2
        // = 7 with remainder 1. The next record overwrites the slot that was cut off.
        records.push_back(vecP{top, top + size - 1, 2 * c + side});
        top += size - 1;
    };
    for (const int c : firstList) add(c, 0);
    for (const int c : secondList) add(c, 1);
    // A clause of one literal leaves an empty remainder, which is a subset of every other and has
    // no first code to group by, so both lists are returned whole.
    if (unit) return {firstList, secondList};
    const zt::zt_vector<char> flags = searchRecords(records);
    std::pair<zt::zt_vector<int>, zt::zt_vector<int>> out;
    for (size_t k = 0; k < flags.size(); ++k) {
        if (!flags[k]) continue;
        const int tag = records[k].tag;
        (tag % 2 == 0 ? out.first : out.second).push_back(tag / 2);
    }
    return out;
}

} // namespace mxpr
