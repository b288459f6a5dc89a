// Gate definitions of a variable for elimination: XOR, AND/OR on either literal, if-then-else.
// The searches only read the instance.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "engines/mxpr/preprocessor.h"

namespace mxpr {

// Literals are coded 2x for the variable and 2x + 1 for its negation, so a ^ 1 negates a. The
// first form that fits, tried in the order XOR, AND/OR on x, AND/OR on -x, if-then-else, fills
// gate with the indices of the clauses that define x. On failure gate comes back empty.
bool Preprocessor::tryBVEGE(int x, zt::zt_vector<int>& gate) {
    // Partners of a literal a: the m of the binary clauses (-a | m).
    auto partners = [&](int a) {
        std::set<int> out;
        for (const int c : pi.litClauses[static_cast<size_t>(a ^ 1)]) {
            const zt::zt_vector<int>& l = pi.clauses[static_cast<size_t>(c)].lit;
            if (l.size() != 2) continue;
            out.insert((l[0] >> 1) != x ? l[0] : l[1]);
        }
        return out;
    };
    const std::set<int> posPartners = partners(2 * x), negPartners = partners(2 * x + 1);
    gate.clear();
    if (searchXor(x, gate) && !gate.empty()) return true;
    size_t best = 0;
    if (searchAndOr(2 * x, best, posPartners, gate) && best != 0) return !gate.empty();
    best = 0;
    if (searchAndOr(2 * x + 1, best, negPartners, gate) && best != 0) return !gate.empty();
    if (searchITE(x, gate)) return !gate.empty();
    gate.clear();
    return false;
}

// Looks for a clause (a | f1 | ... | fn) whose other literals each have a binary clause (-a |
// -fi); then a holds exactly when all fi are false. For (a | f | g) with (-a | -f) and (-a | -g),
// best becomes 2 and out holds the three indices, the long clause first.
bool Preprocessor::searchAndOr(int a, size_t& best, const std::set<int>& partners, zt::zt_vector<int>& out) const {
    out.clear();
    for (const int c : pi.litClauses[static_cast<size_t>(a)]) {
        const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
        // Only a strictly shorter clause replaces the one found, so the smallest gate wins and
        // ties go to the earlier clause.
        if (C.size() < 3 || (best != 0 && C.size() - 1 >= best)) continue;
        const bool fits =
            std::all_of(C.begin(), C.end(), [&](int f) { return f == a || partners.count(f ^ 1) != 0; });
        if (!fits) continue;
        best = C.size() - 1;
        out.assign(1, c);
        for (const int b : pi.litClauses[static_cast<size_t>(a ^ 1)]) {
            const zt::zt_vector<int>& B = pi.clauses[static_cast<size_t>(b)].lit;
            if (B.size() != 2) continue;
            const int m = B[0] == (a ^ 1) ? B[1] : B[0];
            // m ^ 1 is the literal of C that this binary excludes. The search needs the literals
            // of C in ascending order.
            if (std::binary_search(C.begin(), C.end(), m ^ 1)) out.push_back(b);
        }
    }
    return !out.empty();
}

// Looks for a condition c with the clauses (x | c | t), (-x | c | -t), (x | -c | e) and (-x | -c |
// -e), returned in that order. With c false x equals -t, with c true it equals -e.
bool Preprocessor::searchITE(int x, zt::zt_vector<int>& out) const {
    using table = std::map<int, std::map<int, int>>;
    auto ternaries = [&](int l) {
        int n = 0;
        for (const int c : pi.litClauses[static_cast<size_t>(l)]) n += pi.clauses[static_cast<size_t>(c)].lit.size() == 3;
        return n;
    };
    out.clear();
    if (ternaries(2 * x) < 2 || ternaries(2 * x + 1) < 2) return false;
    auto fill = [&](int l) {
        table t;
        for (const int c : pi.litClauses[static_cast<size_t>(l)]) {
            const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
            if (C.size() != 3) continue;
            int uv[2], k = 0;
            for (const int y : C)
                if (y != l) uv[k++] = y;
            // Either literal may turn out to be the condition, so the clause is filed under both.
            // A later duplicate overwrites the earlier index.
            t[uv[0]][uv[1]] = c;
            t[uv[1]][uv[0]] = c;
        }
        return t;
    };
    const table pos = fill(2 * x), neg = fill(2 * x + 1);
    // The last pair (then-side t, else-side e) in ascending order wins.
    auto find = [&](int c, int& first, int& second) {
        first = second = -1;
        const auto p = pos.find(c);
        const auto n = neg.find(c);
        if (p == pos.end() || n == neg.end()) return false;
        for (const auto& [t, clause] : p->second) {
            const auto m = n->second.find(t ^ 1);
            if (m == n->second.end()) continue;
            first = clause;
            second = m->second;
        }
        return first != -1;
    };
    for (const auto& entry : pos) {
        const int c = entry.first;
        int A, B, C, D;
        if (!find(c, A, B) || !find(c ^ 1, C, D)) continue;
        out = {A, B, C, D};
        return true;
    }
    return false;
}

// An XOR over x and n other variables is 2^n clauses of size n + 1 whose numbers of negated
// literals share one parity, half with x and half with -x. Clauses are filtered by counting,
// grouped by their variables and checked against the sign patterns. out lists the -x clauses
// first.
bool Preprocessor::searchXor(int x, zt::zt_vector<int>& out) const {
    out.clear();
    const zt::zt_vector<int>& pos = pi.litClauses[2 * static_cast<size_t>(x)];
    const zt::zt_vector<int>& neg = pi.litClauses[2 * static_cast<size_t>(x) + 1];
    if (pos.size() < 2 || neg.size() < 2) return false;
    // Sizes above the cap cannot have all their 2^(k-2) clauses on both sides.
    const size_t m = std::min(pos.size(), neg.size());
    size_t cap = 3;
    while ((size_t{1} << (cap - 1)) <= m) ++cap;
    auto lits = [&](int c) -> const zt::zt_vector<int>& { return pi.clauses[static_cast<size_t>(c)].lit; };
    auto inRange = [&](int c) { return lits(c).size() >= 3 && lits(c).size() <= cap; };
    zt::zt_vector<std::unordered_map<int, size_t>> counts[2];
    counts[0].resize(cap + 1);
    counts[1].resize(cap + 1);
    for (int side = 0; side < 2; ++side)
        for (const int c : side == 0 ? pos : neg)
            if (inRange(c))
                for (const int l : lits(c)) ++counts[side][lits(c).size()][l];

    using record = std::pair<zt::zt_vector<int>, int>;
    zt::zt_vector<record> records;
    for (const zt::zt_vector<int>* list : {&pos, &neg})
        for (const int c : *list) {
            if (!inRange(c)) continue;
            const size_t k = lits(c).size();
            // In a full XOR of size k each other literal stands in half of a side's 2^(k-2)
            // clauses: once for k = 3, twice for k = 4. A clause with a rarer literal cannot take
            // part.
            const size_t need = size_t{1} << (k - 3);
            bool complete = true;
            zt::zt_vector<int> vars;
            for (const int l : lits(c)) {
                if ((l >> 1) == x) continue;
                vars.push_back(l >> 1);
                const auto a = counts[0][k].find(l), b = counts[1][k].find(l);
                if (a == counts[0][k].end() || a->second < need || b == counts[1][k].end() || b->second < need) {
                    complete = false;
                    break;
                }
            }
            if (complete) records.emplace_back(std::move(vars), c);
        }
    // Brings clauses over the same variables together. Their lists compare equal only because
    // literals stand in ascending order in each clause.
    std::sort(records.begin(), records.end());

    for (size_t g = 0; g < records.size();) {
        size_t e = g;
        while (e < records.size() && records[e].first == records[g].first) ++e;
        const zt::zt_vector<int>& V = records[g].first;
        const size_t n = V.size();
        zt::zt_vector<int> G;
        for (size_t k = g; k < e; ++k) G.push_back(records[k].second);
        std::sort(G.begin(), G.end());
        g = e;
        if (G.size() < (size_t{1} << n)) continue;
        zt::zt_vector<int> L[4];
        for (uint64_t u = 0; u < (uint64_t{1} << n); ++u) {
            int pick[4] = {-1, -1, -1, -1};
            bool matched = false;
            for (const int c : G) {
                bool match = true, positiveX = false;
                int negatives = 0;
                size_t j = 0;
                for (const int l : lits(c)) {
                    negatives += l & 1;
                    if ((l >> 1) == x) {
                        positiveX = (l & 1) == 0;
                        continue;
                    }
                    if (((u >> j) & 1) != static_cast<uint64_t>((l & 1) == 0)) match = false;
                    ++j;
                }
                if (!match) continue;
                matched = true;
                // The negations are counted with x included, so the slot is their parity, plus 2
                // when x is positive. Of duplicate clauses the last one stays, which leaves one
                // per slot and pattern.
                pick[(positiveX ? 2 : 0) + (negatives & 1)] = c;
            }
            for (int k = 0; k < 4; ++k)
                if (pick[k] != -1) L[k].push_back(pick[k]);
            // An XOR has each pattern once, with x or with -x, so a pattern without a clause rules
            // the group out.
            if (!matched) break;
        }
        const size_t half = size_t{1} << (n - 1);
        for (const int parity : {0, 1}) {
            // For n = 2 each list needs 2 clauses: (-x | a | -b) and (-x | -a | b) in L[0] with (x
            // | a | b) and (x | -a | -b) in L[2] form the even gate.
            if (L[parity].size() != half || L[parity + 2].size() != half) continue;
            out = L[parity];
            out.insert(out.end(), L[parity + 2].begin(), L[parity + 2].end());
            return true;
        }
    }
    return false;
}

} // namespace mxpr
