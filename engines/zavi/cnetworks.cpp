/*
 * Encodes an at-most-k constraint as a network of comparators written in clauses. encode pads the
 * inputs to blocks of m, CN_encode sorts the blocks with CN_hsort and joins them with CN_smerge,
 * and both merges recurse on even and odd positions. outputs[i] is forced true once more than i
 * inputs are true, so negating outputs[k] enforces the bound. update relies on the outputs and
 * current_rhs left by encode, which must therefore run first.
 */
#include "engines/zavi/cnetworks.h"

#include <cmath>

namespace omsat {

void CNetworks::reset() {
    hasEncoding = false;
    current_rhs = c_no_weight;
    outputs.clear();
}

void CNetworks::fresh(zt::zt_vector<dade::Lit>& out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) out.push_back(freshLit());
}

void CNetworks::pair_clauses(dade::Lit d, dade::Lit e, dade::Lit low, dade::Lit high) {
    addTernaryClause(dade::neg(d), dade::neg(e), high);
    addBinaryClause(dade::neg(d), low);
    addBinaryClause(dade::neg(e), low);
}

bool CNetworks::encode(const zt::zt_vector<dade::Lit>& lits, uint64_t k) {
    current_rhs = k;
    outputs.clear();
    zt::zt_vector<dade::Lit> a = lits;
    const uint64_t n = lits.size();
    // No network is built for empty input or k = 0: outputs stays empty and hasEncoding is left as
    // it was.
    if (n == 0) return true;
    if (k == 0) {
        for (const dade::Lit l : lits) addUnitClause(dade::neg(l));
        return true;
    }
    const uint64_t m =
        static_cast<uint64_t>(std::pow(2.0, std::floor(std::log2(static_cast<double>(k))) + 1.0));
    // Number of padding inputs that brings n to a multiple of m, as the block split needs. For n =
    // 5 and k = 2, m is 4 and p is 3; the padding literals are fixed false below, so they do not
    // count.
    const uint64_t p = m * static_cast<uint64_t>(std::ceil(static_cast<double>(n) / static_cast<double>(m))) - n;
    zt::zt_vector<dade::Lit> units;
    for (uint64_t i = 0; i < p; ++i) {
        const dade::Lit f = freshLit();
        a.push_back(f);
        units.push_back(dade::neg(f));
    }
    fresh(outputs, m);
    for (uint64_t x = k; x < m; ++x) units.push_back(dade::neg(outputs[x]));
    CN_encode(a, outputs, m);
    for (const dade::Lit u : units) addUnitClause(u);
    hasEncoding = true;
    return true;
}

// Needs a.size() to be a multiple of m. The first block is split off and the rest handled
// recursively.
void CNetworks::CN_encode(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& c, uint64_t m) {
    if (a.size() == m) {
        CN_hsort(a, c);
        return;
    }
    const zt::zt_vector<dade::Lit> a1(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m));
    const zt::zt_vector<dade::Lit> a2(a.begin() + static_cast<std::ptrdiff_t>(m), a.end());
    zt::zt_vector<dade::Lit> d1, d2;
    for (uint64_t i = 0; i < m; ++i) {
        d1.push_back(freshLit());
        d2.push_back(freshLit());
    }
    zt::zt_vector<dade::Lit> c2 = c;
    // The merge of two sorted runs of m writes m + 1 outputs; the extra one is needed as a target
    // but not passed on.
    c2.push_back(freshLit());
    CN_encode(a1, d1, m);
    CN_encode(a2, d2, m);
    CN_smerge(d1, d2, c2);
}

// The size must be a power of two and at least 2, so that halving ends exactly at the pair case;
// encode ensures this because m is at least 2.
void CNetworks::CN_hsort(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& c) {
    if (a.size() == 2) {
        CN_hmerge({a[0]}, {a[1]}, c);
        return;
    }
    const size_t h = a.size() / 2;
    zt::zt_vector<dade::Lit> d1, d2;
    for (size_t i = 0; i < h; ++i) {
        d2.push_back(freshLit());
        d1.push_back(freshLit());
    }
    CN_hsort(zt::zt_vector<dade::Lit>(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(h)), d1);
    CN_hsort(zt::zt_vector<dade::Lit>(a.begin() + static_cast<std::ptrdiff_t>(h), a.end()), d2);
    CN_hmerge(d1, d2, c);
}

namespace {
zt::zt_vector<dade::Lit> every_other(const zt::zt_vector<dade::Lit>& v, size_t start) {
    zt::zt_vector<dade::Lit> out;
    for (size_t i = start; i < v.size(); i += 2) out.push_back(v[i]);
    return out;
}
} // namespace

void CNetworks::CN_hmerge(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& b,
                          const zt::zt_vector<dade::Lit>& c) {
    const size_t n = a.size();
    if (n == 1) {
        pair_clauses(a[0], b[0], c[0], c[1]);
        return;
    }
    zt::zt_vector<dade::Lit> d = {c[0]};
    fresh(d, n - 1);
    zt::zt_vector<dade::Lit> e;
    fresh(e, n - 1);
    e.push_back(c[2 * n - 1]);
    // d and e hold the sorted even and odd positions, so only neighbours d[i] and e[i - 1] can
    // still be out of order. The first of d and the last of e are already final and share their
    // literals with c.
    for (size_t i = 1; i < n; ++i) pair_clauses(d[i], e[i - 1], c[2 * i - 1], c[2 * i]);
    CN_hmerge(every_other(a, 0), every_other(b, 0), d);
    CN_hmerge(every_other(a, 1), every_other(b, 1), e);
}

// Like CN_hmerge, but c has only n + 1 literals: for n = 4, two comparators fill c[1] to c[4], and
// the last literal of e is not read.
void CNetworks::CN_smerge(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& b,
                          const zt::zt_vector<dade::Lit>& c) {
    const size_t n = a.size();
    if (n == 1) {
        pair_clauses(a[0], b[0], c[0], c[1]);
        return;
    }
    zt::zt_vector<dade::Lit> d = {c[0]};
    fresh(d, n / 2);
    zt::zt_vector<dade::Lit> e;
    fresh(e, n / 2 + 1);
    for (size_t i = 1; i <= n / 2; ++i) pair_clauses(d[i], e[i - 1], c[2 * i - 1], c[2 * i]);
    CN_smerge(every_other(a, 0), every_other(b, 0), d);
    CN_smerge(every_other(a, 1), every_other(b, 1), e);
}

// Going from bound 3 to 1 negates outputs[1] and outputs[2]. Unit clauses are not taken back, so
// the bound can only be tightened.
bool CNetworks::update(uint64_t k) {
    const uint64_t top = std::min<uint64_t>(current_rhs, outputs.size());
    for (uint64_t i = k; i < top; ++i) addUnitClause(dade::neg(outputs[i]));
    current_rhs = k;
    return true;
}

} // namespace omsat
