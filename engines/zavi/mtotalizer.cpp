/*
 * Encodes "at most k of these literals are true" as clauses over a tree of counters. Each count is
 * split by a modulus into an upper digit (how many full multiples) and a lower digit (the
 * remainder), both in unary, which needs fewer outputs than one literal per count. The root's
 * digits are created first, then the tree is built downwards, with an adder tying each node to its
 * two halves; the bound itself is added last, on the root's digits. The modulus, the shrinking
 * list of inputs and current_rhs are shared between these steps.
 */
#include "engines/zavi/mtotalizer.h"

#include <algorithm>
#include <cmath>

namespace omsat {

// Setting the modulus to -1 lets the next encode choose a new one; without a reset the earlier
// modulus is kept.
void MTotalizer::reset() {
    hasEncoding = false;
    empty_digit = lit_Undef;
    modulo = -1;
    cardinality_inlits.clear();
    upper_outputs.clear();
    lower_outputs.clear();
    current_rhs = -1;
}

void MTotalizer::fresh_digits(zt::zt_vector<dade::Lit>& out, int64_t count) {
    out.clear();
    for (int64_t i = 0; i < count; ++i) out.push_back(freshLit());
}

bool MTotalizer::encode(const zt::zt_vector<dade::Lit>& lits, int64_t k) {
    hasEncoding = false;
    upper_outputs.clear();
    lower_outputs.clear();
    const int64_t n = static_cast<int64_t>(lits.size());
    // No literal may be true here, so unit clauses are enough and no tree is built; hasEncoding
    // stays false.
    if (k <= 0) {
        for (const dade::Lit l : lits) addUnitClause(dade::neg(l));
        return true;
    }
    hasEncoding = true;
    // About the square root of the bound, which balances the two digits: k = 8 gives 3, and k = 5
    // also gives 3 (2.45 rounded up).
    if (modulo == -1) modulo = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(k) + 1.0)));
    const int m = modulo;
    fresh_digits(upper_outputs, n / m);
    if (m > 1) fresh_digits(lower_outputs, m - 1);
    cardinality_inlits = lits;
    // Must be set before toCNF, because the adder reads it to leave out sums beyond the bound.
    current_rhs = k + 1;
    if (upper_outputs.empty()) upper_outputs.push_back(empty_digit);
    toCNF(m, upper_outputs, lower_outputs, n);
    update(k);
    return true;
}

// Halves the leaves (5 become 2 and 3), creates the digits of both halves, links them to this
// node's digits and descends. Inputs are popped from cardinality_inlits as single leaves are met,
// so each is used exactly once.
void MTotalizer::toCNF(int m, zt::zt_vector<dade::Lit>& upper, zt::zt_vector<dade::Lit>& lower, int64_t leaves) {
    const int64_t split = leaves / 2;
    const int64_t r = leaves - split;
    zt::zt_vector<dade::Lit> lupper, llower, rupper, rlower;
    // A child over one leaf is that input (taken from the end); larger ones get fresh digits.
    const auto child = [this, m](int64_t count, zt::zt_vector<dade::Lit>& up, zt::zt_vector<dade::Lit>& low) {
        if (count == 1) {
            up.assign(1, empty_digit);
            low.assign(1, cardinality_inlits.back());
            cardinality_inlits.pop_back();
        } else {
            fresh_digits(up, count / m);
            fresh_digits(low, std::min<int64_t>(count, m - 1));
        }
        if (up.empty()) up.push_back(empty_digit);
    };
    child(split, lupper, llower);
    child(r, rupper, rlower);
    adder(m, upper, lower, rupper, rlower, lupper, llower);
    if (split > 1) toCNF(m, lupper, llower, split);
    if (r > 1) toCNF(m, rupper, rlower, r);
}

// Undefined literals are dropped. A clause left with a single literal is not sent, since it would
// force that literal instead of linking two counts.
void MTotalizer::add_if_two(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit d) {
    clause.clear();
    for (const dade::Lit l : {a, b, c, d})
        if (l != lit_Undef) clause.push_back(l);
    if (clause.size() >= 2) send_clause();
}

// Adds the children's digits into the parent's, in one direction only: true inputs force outputs.
// The carry c says that the lower digits together reach m.
void MTotalizer::adder(int m, zt::zt_vector<dade::Lit>& upper, zt::zt_vector<dade::Lit>& lower,
                       zt::zt_vector<dade::Lit>& rupper, zt::zt_vector<dade::Lit>& rlower,
                       zt::zt_vector<dade::Lit>& lupper, zt::zt_vector<dade::Lit>& llower) {
    const int64_t K = current_rhs;
    const bool has_carry = !upper.empty() && upper[0] != empty_digit;
    const dade::Lit c = has_carry ? freshLit() : lit_Undef;
    const auto& R = rlower;
    const auto& L = llower;
    const auto& O = lower;
    const auto lit_or_undef = [](dade::Lit l) { return is_lit(l) ? l : lit_Undef; };
    const auto neg_or_undef = [](dade::Lit l) { return is_lit(l) ? dade::neg(l) : lit_Undef; };
    for (size_t i = 0; i <= R.size(); ++i) {
        for (size_t j = 0; j <= L.size(); ++j) {
            const int64_t s = static_cast<int64_t>(i + j);
            if (s == 0) continue;
            if (K + 1 < m && s > K + 1) continue;
            // The carry is allowed as a way out because the remainder then restarts. With m = 3
            // and both sides at 2, the partial sum 1 + 1 would otherwise force the output for 2,
            // though the remainder of 4 is 1; the last branch sets that one.
            if (s < m) {
                const dade::Lit o = s - 1 < static_cast<int64_t>(O.size()) ? O[static_cast<size_t>(s - 1)] : lit_Undef;
                if (j == 0) add_if_two(neg_or_undef(R[i - 1]), lit_or_undef(o), c, lit_Undef);
                else if (i == 0) add_if_two(neg_or_undef(L[j - 1]), lit_or_undef(o), c, lit_Undef);
                else add_if_two(neg_or_undef(R[i - 1]), neg_or_undef(L[j - 1]), lit_or_undef(o), c);
            } else if (s == m) {
                if (i == 0 || j == 0) continue;  // one side alone never reaches m digits
                add_if_two(neg_or_undef(R[i - 1]), neg_or_undef(L[j - 1]), c, lit_Undef);
            } else {
                if (i == 0 || j == 0) continue;
                const size_t idx = static_cast<size_t>(s - m - 1);
                add_if_two(neg_or_undef(R[i - 1]), neg_or_undef(L[j - 1]), idx < O.size() ? lit_or_undef(O[idx]) : lit_Undef,
                           lit_Undef);
            }
        }
    }
    if (!has_carry) return;
    const auto& A = rupper;
    const auto& B = lupper;
    const int64_t t_max = static_cast<int64_t>(std::ceil(static_cast<double>(K) / static_cast<double>(m)));
    // Index 0 means that a side contributes no full multiple. Each pair gives two clauses: i + j
    // multiples without the carry, one more with it.
    for (size_t i = 0; i <= A.size(); ++i) {
        for (size_t j = 0; j <= B.size(); ++j) {
            const int64_t t = static_cast<int64_t>(i + j);
            if (t > t_max) continue;
            const dade::Lit a = i > 0 && is_lit(A[i - 1]) ? dade::neg(A[i - 1]) : lit_Undef;
            const dade::Lit b = j > 0 && is_lit(B[j - 1]) ? dade::neg(B[j - 1]) : lit_Undef;
            if (t >= 1 && t - 1 < static_cast<int64_t>(upper.size()) && is_lit(upper[static_cast<size_t>(t - 1)]))
                add_if_two(a, b, upper[static_cast<size_t>(t - 1)], lit_Undef);
            const dade::Lit u =
                t < static_cast<int64_t>(upper.size()) && is_lit(upper[static_cast<size_t>(t)]) ? upper[static_cast<size_t>(t)] : lit_Undef;
            add_if_two(dade::neg(c), a, b, u);
        }
    }
}

// Forbids counts above k on the root. Lower output x means a remainder of at least x + 1. For k =
// 7 and m = 3, q is 2 and rem is 1: upper digit 3 is ruled out, and upper digit 2 (six) may not
// meet a remainder of 2.
void MTotalizer::encode_output(int64_t k) {
    if (modulo <= 0) return;  // never built
    const int64_t m = modulo;
    const int64_t q = (k + 1) / m;
    const int64_t rem = k - m * q;
    const auto up = [this](int64_t i) { return upper_outputs[static_cast<size_t>(i)]; };
    for (int64_t i = q; i < static_cast<int64_t>(upper_outputs.size()); ++i)
        if (is_lit(up(i))) addUnitClause(dade::neg(up(i)));
    // Without an upper digit for this quotient the root's count never reaches q * m.
    if (q > 0 && (q - 1 >= static_cast<int64_t>(upper_outputs.size()) || !is_lit(up(q - 1)))) return;
    // Here k + 1 is itself a multiple of m, so reaching the quotient q is already too much: k = 8
    // with m = 3 forbids the third upper digit.
    if (q > 0 && rem == -1) {
        addUnitClause(dade::neg(up(q - 1)));
    } else if (q > 0 && rem >= 0) {
        for (int64_t x = rem; x < static_cast<int64_t>(lower_outputs.size()); ++x)
            addBinaryClause(dade::neg(up(q - 1)), dade::neg(lower_outputs[static_cast<size_t>(x)]));
    } else if (q == 0) {
        for (int64_t x = rem; x < static_cast<int64_t>(lower_outputs.size()); ++x)
            addUnitClause(dade::neg(lower_outputs[static_cast<size_t>(x)]));
    }
}

// Can only tighten the bound: the clauses of earlier calls stay in force, so a larger k has no
// effect.
bool MTotalizer::update(int64_t k) {
    encode_output(k);
    current_rhs = k + 1;
    return true;
}

} // namespace omsat
