/*
 * Encodes a weighted sum by splitting it into mixed-radix digits, each counted by a sorting
 * network, and comparing those digits with the bounds. encode first searches for a base that keeps
 * the networks small; the recursive buildConstraint then sorts one digit after another, passing
 * carries upward, and lexComp compares the digits with each bound. A sorted vector is a unary
 * number throughout: element i is true when at least i + 1 inputs are true. The result is one
 * formula, added to the database under the condition literals.
 */
#include "pbl/sorting_networks.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// Work allowed to the base search (weights visited). The search is exhaustive below it; beyond, the
// best base found so far is used (its first path already divides by 2 until the weights vanish).
constexpr int64_t kBaseSearchWork = 20000000;
// Needs b >= 0, since kMax - b would overflow for a negative b.
int64_t sat_add(int64_t a, int64_t b) { return a > kMax - b ? kMax : a + b; }
}  // namespace

SortingNetworks::SortingNetworks(const std::shared_ptr<PBConfigClass>& cfg)
    : Encoder(cfg), base_primes{2, 3, 5, 7, 11, 13, 17} {}

void SortingNetworks::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode with sorting networks");
    db.addConditionals(c.getConditionals());
    const Formula f = buildConstraint(c);
    db.addFormula(f, aux);
    db.popConditionals(c.getConditionals().size());
}

Formula SortingNetworks::buildConstraint(const SimplePBConstraint& c) {
    std::vector<Formula> fs;
    std::vector<int64_t> Cs;
    for (const auto& t : c.getWeightedLiterals()) {
        fs.push_back(FormulaClass::newLit(t.lit));
        Cs.push_back(t.weight);
    }
    int64_t best_cost = kMax;
    std::vector<int> base, best_base;
    search_work_ = 0;
    optimizeBase(Cs, 0, 0, base, best_cost, best_base);
    std::optional<int64_t> lo;
    // For LEQ the stored lower bound has no meaning, so it is not passed on.
    if (c.getComparator() == PBL::BOTH) lo = c.getGeq();
    return buildConstraint(fs, Cs, best_base, lo, c.getLeq());
}

// Depth-first search over lists of radices, with the number of sorter inputs as cost. Stopping
// here costs the sum of the remaining weights; dividing by p costs the remainders plus incoming
// carries. Weights 5, 3, 6 cost 14 undivided; with p = 2 the digit takes 2 inputs, and weights 2,
// 1, 3 go on with one carry. Branches that already cost as much as the best are cut.
void SortingNetworks::optimizeBase(const std::vector<int64_t>& weights, int64_t carry_ins, int64_t cost,
                                   std::vector<int>& base, int64_t& best_cost, std::vector<int>& best_base) {
    if (cost >= best_cost || search_work_ > kBaseSearchWork) return;
    int64_t sum = 0, max_weight = 0;
    for (int64_t w : weights) {
        sum = sat_add(sum, w);
        max_weight = std::max(max_weight, w);
    }
    if (sat_add(cost, sum) < best_cost) {
        best_cost = sat_add(cost, sum);
        best_base = base;
    }
    std::vector<int64_t> next;
    for (int p : base_primes) {
        // A radix above every weight only moves the weights into this digit: never cheaper than stopping.
        if (p > max_weight) break;
        search_work_ += static_cast<int64_t>(weights.size()) + 1;
        int64_t rest = carry_ins;
        next.clear();
        for (int64_t w : weights) {
            rest = sat_add(rest, w % p);
            if (w / p > 0) next.push_back(w / p);
        }
        base.push_back(p);
        optimizeBase(next, rest / p, sat_add(cost, rest), base, best_cost, best_base);
        base.pop_back();
    }
}

// Handles digit d and recurses with the quotients, filling out_digits from the least significant
// digit up. Past the last radix everything left goes into one final digit, which has no upper
// limit.
void SortingNetworks::buildConstraint(std::vector<Formula>& fs, std::vector<int64_t>& Cs, std::vector<Formula>& carry,
                                      const std::vector<int>& base, int d,
                                      std::vector<std::vector<Formula>>& out_digits) {
    if (d == static_cast<int>(base.size())) {
        for (const Formula& c : carry) {
            fs.push_back(c);
            Cs.push_back(1);
        }
        out_digits.emplace_back();
        std::vector<Formula> digit;
        buildSorter(fs, Cs, digit);
        out_digits.back() = std::move(digit);
        return;
    }
    const int64_t B = base[static_cast<size_t>(d)];
    std::vector<Formula> fs_div, fs_rem;
    std::vector<int64_t> cs_div, cs_rem;
    for (size_t i = 0; i < fs.size(); ++i) {
        const int64_t div = Cs[i] / B, rem = Cs[i] % B;
        if (div > 0) {
            fs_div.push_back(fs[i]);
            cs_div.push_back(div);
        }
        if (rem > 0) {
            fs_rem.push_back(fs[i]);
            cs_rem.push_back(rem);
        }
    }
    // A carry stands for B units of the digit below, which is exactly one unit here, so it enters
    // with weight 1.
    for (const Formula& c : carry) {
        fs_rem.push_back(c);
        cs_rem.push_back(1);
    }
    std::vector<Formula> result;
    buildSorter(fs_rem, cs_rem, result);
    carry.clear();
    // Every B-th output says that another full B has been counted. With B = 3 and 5 of 7 inputs
    // true, output 2 is true and output 5 false, which gives one carry.
    for (int64_t j = B - 1; j < static_cast<int64_t>(result.size()); j += B) carry.push_back(result[static_cast<size_t>(j)]);
    // Element i of the digit: the count modulo B is at least i + 1.
    std::vector<Formula> digit;
    const int64_t size = static_cast<int64_t>(result.size());
    for (int64_t i = 0; i <= B - 2; ++i) {
        Formula out = _false_;
        for (int64_t j = 0; j < size; j += B) {
            if (j + i >= size) continue;
            // The count lies in this block of B only if the block's last output is still false; a
            // block cut short by the end of the vector needs no such test. With 5 inputs true and
            // B = 3, the second block makes both digit elements true, for 5 mod 3 = 2.
            const Formula t = j + B - 1 < size ? ~result[static_cast<size_t>(j + B - 1)] : _true_;
            const Formula a = AND(result[static_cast<size_t>(j + i)], t);
            const Formula na = ~a;
            const Formula nout = ~out;
            out = ~AND(nout, na);
        }
        digit.push_back(out);
    }
    out_digits.push_back(std::move(digit));
    buildConstraint(fs_div, cs_div, carry, base, d + 1, out_digits);
}

// Repeats each formula as often as its weight, then merges sorted runs of 2, 4, 8 and so on, true
// values first. The merge needs a power of two, so 5 inputs are padded to 8 with false; those
// constants sort to the end, and cutting back to 5 loses nothing.
void SortingNetworks::buildSorter(const std::vector<Formula>& fs, const std::vector<int64_t>& counts,
                                  std::vector<Formula>& out) {
    out.clear();
    for (size_t i = 0; i < fs.size(); ++i)
        for (int64_t c = 0; c < counts[i]; ++c) out.push_back(fs[i]);
    const int64_t d = static_cast<int64_t>(out.size());
    if (d <= 1) return;
    int64_t e = 1;
    while (e < d) e *= 2;
    out.resize(static_cast<size_t>(e), _false_);
    for (int64_t g = 2; g <= e; g *= 2)
        for (int64_t l = 0; l + g <= e; l += g) oddEvenMerge(out, l, l + g);
    out.resize(static_cast<size_t>(d));
}

// Batcher's odd-even merge: both halves of the range must already be sorted and its length a power
// of two. Even and odd positions are merged separately and interleaved again, after which only
// neighbours 1-2, 3-4 and so on can still be out of order.
void SortingNetworks::oddEvenMerge(std::vector<Formula>& fs, int64_t begin, int64_t end) {
    const int64_t n = end - begin;
    if (n == 2) {
        cmp2(fs, begin);
        return;
    }
    const int64_t h = n / 2;
    std::vector<Formula> tmp(static_cast<size_t>(n));
    for (int64_t i = 0; i < h; ++i) {
        tmp[static_cast<size_t>(i)] = fs[static_cast<size_t>(begin + 2 * i)];
        tmp[static_cast<size_t>(h + i)] = fs[static_cast<size_t>(begin + 2 * i + 1)];
    }
    oddEvenMerge(tmp, 0, h);
    oddEvenMerge(tmp, h, n);
    for (int64_t i = 0; i < h; ++i) {
        fs[static_cast<size_t>(begin + 2 * i)] = tmp[static_cast<size_t>(i)];
        fs[static_cast<size_t>(begin + 2 * i + 1)] = tmp[static_cast<size_t>(h + i)];
    }
    for (int64_t i = 1; i < n - 1; i += 2) cmp2(fs, begin + i);
}

void SortingNetworks::cmp2(std::vector<Formula>& fs, int64_t i) {
    // Copies are taken because both slots are overwritten below: the first receives a OR b, the
    // second a AND b, so a true value moves to the front.
    const Formula a = fs[static_cast<size_t>(i)], b = fs[static_cast<size_t>(i + 1)];
    const Formula nb = ~b;
    const Formula na = ~a;
    const Formula both_false = AND(na, nb);
    fs[static_cast<size_t>(i)] = ~both_false;
    fs[static_cast<size_t>(i + 1)] = AND(a, b);
}

// Least significant digit first, as in out_digits: 11 in base {2, 3} gives 1, 2, 1, since 1 + 2*2
// + 1*6 = 11. The last entry takes whatever remains.
std::vector<int64_t> SortingNetworks::digits_of(int64_t number, const std::vector<int>& base) const {
    std::vector<int64_t> digits;
    for (int b : base) {
        digits.push_back(number % b);
        number /= b;
    }
    digits.push_back(number);
    return digits;
}

// Builds "the lowest s digits are at least K", starting at the most significant: either this digit
// is greater, or it is at least equal and the lower digits satisfy the same test. An index past
// the digit's length is a count it cannot reach, hence false.
Formula SortingNetworks::lexComp(int64_t s, const std::vector<int64_t>& K,
                                 const std::vector<std::vector<Formula>>& D) {
    if (s == 0) return _true_;
    const std::vector<Formula>& digit = D[static_cast<size_t>(s - 1)];
    const int64_t k = K[static_cast<size_t>(s - 1)];
    const int64_t len = static_cast<int64_t>(digit.size());
    const Formula gt = k < len ? digit[static_cast<size_t>(k)] : _false_;
    const Formula ge = k == 0 ? _true_ : (k - 1 < len ? digit[static_cast<size_t>(k - 1)] : _false_);
    if (s == 1) return ge;
    const Formula r = lexComp(s - 1, K, D);
    const Formula a = AND(ge, r);
    const Formula na = ~a;
    const Formula ngt = ~gt;
    return ~AND(ngt, na);
}

Formula SortingNetworks::buildConstraint(std::vector<Formula>& fs, std::vector<int64_t>& Cs,
                                         const std::vector<int>& base, std::optional<int64_t> lo,
                                         std::optional<int64_t> hi) {
    std::vector<std::vector<Formula>> digits;
    std::vector<Formula> carry;
    buildConstraint(fs, Cs, carry, base, 0, digits);
    Formula upper = _true_;
    if (hi && *hi < 0) {
        upper = _false_;  // no sum is negative
    } else if (hi && *hi < kMax) {
        // sum <= hi is built as the negation of sum >= hi + 1. The test against kMax keeps hi + 1
        // from overflowing, and a bound that large excludes nothing.
        const std::vector<int64_t> hi_digits = digits_of(*hi + 1, base);
        upper = ~lexComp(static_cast<int64_t>(hi_digits.size()), hi_digits, digits);
    }
    Formula lower = _true_;
    if (lo && *lo > 0) {
        const std::vector<int64_t> lo_digits = digits_of(*lo, base);
        lower = lexComp(static_cast<int64_t>(lo_digits.size()), lo_digits, digits);
    }
    return AND(lower, upper);
}
