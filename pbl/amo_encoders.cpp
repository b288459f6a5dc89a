/*
 * Turns "at most one of these literals" into clauses in seven ways. The shared encode pushes the
 * conditionals, copies the literals out of the constraint, adds the at-least-one clause where
 * needed and passes control through run to the encode_intern of the chosen class. Bimander,
 * commander and k-product split the list and leave small groups to the pairwise encoder, while
 * bimander and binary share assign_codes. The encodingValue methods estimate the cost beforehand,
 * by formula or by a trial run on a counting database.
 */
#include "pbl/amo_encoders.h"

#include <algorithm>
#include <cmath>

namespace PBL {

// The limit of 63 is tested before the shift, which keeps 2^b within int64.
int32_t ceil_log2(int64_t n) {
    int32_t b = 0;
    while (b < 63 && (int64_t{1} << b) < n) ++b;
    return b;
}

int32_t clamp_parameter(int32_t v, int32_t minimum, const char* name) {
    if (v >= minimum) return v;
    log_e("c [PBL] error: " + std::string(name) + " = " + std::to_string(v) + " is below its minimum " +
          std::to_string(minimum) + ", using " + std::to_string(minimum));
    return minimum;
}

}  // namespace PBL

void amo_encoder_base::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    db.addConditionals(c.getConditionals());
    if (config->print_used_encodings) PBL::log_i(log_line());
    literals.clear();
    // Weights are not read here: a literal counts as one whatever its weight.
    for (const auto& t : c.getWeightedLiterals()) literals.push_back(t.lit);
    const bool at_least_one = c.getComparator() == PBL::BOTH && c.getGeq() == 1;
    // A construction that places this clause itself gets the flag through run instead, so the
    // clause is not added twice.
    if (at_least_one && !handles_at_least_one()) db.add_clause(literals);
    run(literals, at_least_one, db, aux);
    db.popConditionals(c.getConditionals().size());
}

void amo_encoder_base::add2(ClauseDatabase& db, int32_t a, int32_t b) {
    clause_.assign({a, b});
    db.add_clause(clause_);
}

// Pairwise: every pair of literals excludes each other.
int64_t Naive_amo_encoder::encodingValue(const SimplePBConstraint& c) {
    const double n = c.getN();
    return valueFunction(static_cast<int64_t>((n * n + n) * 0.5), 0);
}

void Naive_amo_encoder::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db) {
    for (size_t i = 0; i + 1 < l.size(); ++i)
        for (size_t j = i + 1; j < l.size(); ++j) add2(db, -l[i], -l[j]);
}

// Nested: split in halves joined by one new variable, pairwise below five literals.
int64_t AMO_Encoder::clauseCount(int n) {
    // Follows the split in encode_intern, where both halves gain one literal: n = 5 gives
    // clauseCount(3) + clauseCount(4) = 3 + 6 = 9, against 10 pairs.
    if (n < 2) return 0;
    if (n == 2) return 1;
    if (n == 3) return 3;
    if (n == 4) return 6;
    return clauseCount(static_cast<int>(std::floor(n / 2.0)) + 1) + clauseCount(static_cast<int>(std::ceil(n / 2.0)) + 1);
}

int64_t AMO_Encoder::encodingValue(const SimplePBConstraint& c) { return valueFunction(clauseCount(c.getN()), 0); }

void AMO_Encoder::encodeEq(const SimplePBConstraint& c, ClauseDatabase& db) {
    literals.clear();
    for (const auto& t : c.getWeightedLiterals()) literals.push_back(t.lit);
    db.add_clause(literals);
}

// A true literal in the first half forces v false, so -v is true in the second half and excludes
// its other literals; the reverse works the same way. From five literals on, both parts are
// shorter than the input, so the recursion ends.
void AMO_Encoder::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager& aux) {
    const size_t n = l.size();
    if (n >= 5) {
        std::vector<int32_t> a(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(n / 2));
        std::vector<int32_t> b(l.begin() + static_cast<std::ptrdiff_t>(n / 2), l.end());
        const int32_t v = aux.getVariable();
        a.push_back(v);
        b.push_back(-v);
        encode_intern(a, db, aux);
        encode_intern(b, db, aux);
    } else if (n >= 2) {
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j) add2(db, -l[i], -l[j]);
    }
}

// Sequential counter: s_i means "one of x_0..x_i is true".
int64_t BDD_Seq_Amo::encodingValue(const SimplePBConstraint& c) {
    return valueFunction(3 * static_cast<int64_t>(c.getN()) - 4, 0);
}

// The implication runs one way: a true x_i forces s_i and all later s, and s_i forbids x_{i+1},
// but s_i may be true with no x set. The loop adds three clauses for each i up to n - 3, and the
// two after it close the chain, 3n - 4 in total.
void BDD_Seq_Amo::encode_intern(std::vector<int32_t>& x, ClauseDatabase& db, AuxVarManager& aux) {
    const size_t n = x.size();
    if (n < 2) return;
    aux_vars.clear();
    for (size_t i = 0; i + 1 < n; ++i) aux_vars.push_back(aux.getVariable());
    const std::vector<int32_t>& s = aux_vars;
    for (size_t i = 0; i + 2 < n; ++i) {
        add2(db, s[i], -x[i]);
        add2(db, -s[i], s[i + 1]);
        add2(db, -s[i], -x[i + 1]);
    }
    add2(db, s[n - 2], -x[n - 2]);
    add2(db, -s[n - 2], -x[n - 1]);
}

// groups holds the non-empty leading groups of m; trailing empty groups only use up codes.
void gray_code_groups::assign_codes(const std::vector<std::vector<int32_t>>& groups, int64_t m, ClauseDatabase& db,
                                    AuxVarManager& aux) {
    // P codes are available for m groups, so P - m groups can take two codes and the rest one,
    // which uses up all P. For m = 3: bits = 2, P = 4, K = 2; group 0 takes Gray codes 00 and 01
    // and fixes just the high bit to 0, group 1 takes 11 and group 2 takes 10.
    bits = PBL::ceil_log2(m);
    const int64_t P = int64_t{1} << bits;
    const int64_t K = 2 * (P - m);
    two_pow_bits = static_cast<int32_t>(std::min<int64_t>(P, INT32_MAX));
    merged_codes = static_cast<int32_t>(std::min<int64_t>(K, INT32_MAX));
    bit_vars.clear();
    for (int32_t j = 0; j < bits; ++j) bit_vars.push_back(aux.getVariable());
    auto gray = [](int64_t t) { return t ^ (t >> 1); };
    for (size_t g = 0; g < groups.size(); ++g) {
        const int64_t gi = static_cast<int64_t>(g);
        // The first K / 2 groups take a pair of codes (fixing only the bits both agree on).
        const bool pair = 2 * gi < K;
        const int64_t a = gray(pair ? 2 * gi : K + (gi - K / 2));
        const int64_t b = pair ? gray(2 * gi + 1) : a;
        for (int32_t j = 0; j < bits; ++j) {
            // Codes 2g and 2g + 1 differ in bit 0 alone. Leaving it free saves a clause per
            // literal, and the other bits still tell the pair from the remaining groups.
            if (((a >> j) & 1) != ((b >> j) & 1)) continue;
            const int32_t bit = (a >> j) & 1 ? bit_vars[static_cast<size_t>(j)] : -bit_vars[static_cast<size_t>(j)];
            for (int32_t x : groups[g]) {
                code_clause_.assign({-x, bit});
                db.add_clause(code_clause_);
            }
        }
    }
}

// Bimander: pairwise inside m groups, groups told apart by binary codes.
int32_t Bimander_amo_encoding::group_count(int32_t n) const {
    switch (config->bimander_m_is) {
        case BIMANDER_M_IS::N_HALF: return static_cast<int32_t>(std::ceil(n / 2.0));
        case BIMANDER_M_IS::N_SQRT: return static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
        default: return PBL::clamp_parameter(config->bimander_m, 1, "bimander_m");
    }
}

int64_t Bimander_amo_encoding::encodingValue(const SimplePBConstraint& c) {
    const double n = c.getN();
    const int32_t groups_m = std::max(group_count(c.getN()), 1);
    // Code clauses plus pairs inside the groups: n = 8 with 4 groups gives 16 + 8 - 4 = 20.
    const double v = n * PBL::ceil_log2(groups_m) + std::ceil(n * n / (2.0 * groups_m)) - std::ceil(n / 2.0);
    return valueFunction(static_cast<int64_t>(v), 0);
}

void Bimander_amo_encoding::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager& aux) {
    m = std::max(group_count(static_cast<int32_t>(l.size())), 1);
    // Only the leading groups receive literals; the empty rest is never stored.
    groups.clear();
    size_t next = 0;
    for (int32_t j = 0; j < m && next < l.size(); ++j) {
        const double r = static_cast<double>(l.size() - next);
        // Dividing what is left by the groups still to fill keeps sizes within one of each other:
        // 10 literals in 4 groups become 3, 3, 2, 2.
        const size_t take = static_cast<size_t>(std::ceil(r / (m - j)));
        groups.emplace_back();
        for (size_t t = 0; t < take && next < l.size(); ++t) groups.back().push_back(l[next++]);
    }
    for (auto& g : groups) naive.encode_intern(g, db);
    assign_codes(groups, m, db, aux);
}

// Commander: pairwise inside groups of k, one commander variable per group, recursively.
commander_encoding::commander_encoding(const std::shared_ptr<PBConfigClass>& cfg)
    : amo_encoder_base(cfg),
      k(PBL::clamp_parameter(cfg->commander_encoding_k, 2, "commander_encoding_k")),
      naive(cfg) {}

int64_t commander_encoding::encodingValue(const SimplePBConstraint& c) {
    const int32_t kk = PBL::clamp_parameter(config->commander_encoding_k, 2, "commander_encoding_k");
    const double inv = 1.0 / kk;
    // A full group costs its pairs, one link per literal and one at-least-one clause: 3 + 3 + 1 =
    // 7 for k = 3. The group count sums n/k + n/k^2 + ... to n/(k - 1), so k = 1 would divide by
    // zero.
    const int64_t per_group = static_cast<int64_t>((kk + 1) * kk * 0.5 + 1);
    const int64_t groups_n = static_cast<int64_t>(c.getN() * inv / (1 - inv));
    return valueFunction(per_group * groups_n, 0);
}

void commander_encoding::encode_non_recursive(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager&) {
    naive.encode_intern(l, db);
}

// Per group a new variable c means "no literal here is true", and its negation -c moves up as the
// group's literal for the next level. With k = 3, seven literals form groups of 3, 3 and 1,
// leaving three commander literals that are finished pairwise. A k of at least 2 makes each level
// shorter, which ends the loop.
void commander_encoding::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager& aux,
                                       bool alo) {
    current = l;
    if (static_cast<int32_t>(current.size()) <= k) {
        naive.encode_intern(current, db);
        if (alo) db.add_clause(current);
        return;
    }
    while (k < static_cast<int32_t>(current.size())) {
        next_level.clear();
        current_group.clear();
        for (size_t i = 0; i < current.size(); ++i) {
            current_group.push_back(current[i]);
            if (static_cast<int32_t>(current_group.size()) < k && i + 1 < current.size()) continue;
            naive.encode_intern(current_group, db);
            const int32_t c = aux.getVariable();
            current_group.push_back(c);
            next_level.push_back(-c);
            if (alo) db.add_clause(current_group);
            for (size_t y = 0; y + 1 < current_group.size(); ++y) add2(db, -c, -current_group[y]);
            current_group.clear();
        }
        current.swap(next_level);
        // Above the first level the literals are commanders, so an active group must have an
        // active member. When the caller passed false, the original literals can still all be
        // false, because no clause ties -c to a true one.
        alo = true;
    }
    naive.encode_intern(current, db);
    db.add_clause(current);
}

// k-product: literals placed on a k-dimensional grid, an at-most-one per dimension.
k_Product::k_Product(const std::shared_ptr<PBConfigClass>& cfg)
    : amo_encoder_base(cfg),
      minimum_lit_count_for_splitting(cfg->k_product_minimum_lit_count_for_splitting),
      k(PBL::clamp_parameter(cfg->k_product_k, 2, "k_product_k")),
      naive(cfg) {}

int64_t k_Product::encodingValue(const SimplePBConstraint& c) {
    if (config->k_product_k == 2) {
        const double n = c.getN();
        return valueFunction(static_cast<int64_t>(std::ceil(2 * n + 4 * std::sqrt(n) + std::pow(n, 0.25))), 0);
    }
    // For other k the construction is run on a counting database. Variables start from a fixed
    // number, which is subtracted again to turn the highest one into a count.
    CountingClauseDatabase counter(config);
    AuxVarManager aux(1000000);
    literals.clear();
    for (const auto& t : c.getWeightedLiterals()) literals.push_back(t.lit);
    if (c.getComparator() == PBL::BOTH) counter.add_clause(literals);
    encode_intern(literals, counter, aux);
    return valueFunction(counter.getNumberOfClauses(), aux.getBiggestReturnedAuxVar() - 1000000);
}

void k_Product::encode_non_recursive(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager&) {
    naive.encode_intern(l, db);
}

void k_Product::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager& aux) {
    // The pair {e, -e} made below excludes itself already, so it needs no clauses.
    if (l.size() <= 1 || (l.size() == 2 && l[0] == -l[1])) return;
    if (static_cast<int64_t>(l.size()) < minimum_lit_count_for_splitting) {
        naive.encode_intern(l, db);
        return;
    }
    std::vector<std::vector<int32_t>> dims;
    double p = static_cast<double>(l.size());
    // Once a single cell is left, further dimensions would only add unit-sized ones.
    for (int32_t i = 0; i + 1 < k && p > 1; ++i) {
        // The side length comes from the cells still to cover: with k = 2 and 10 literals, s = 4,
        // then p = ceil(10 / 4) = 3, a grid of 12 cells. Literal 6 then gets coordinates 6 % 4 = 2
        // and (6 / 4) % 3 = 1.
        const int64_t s = static_cast<int64_t>(std::ceil(std::pow(p, 1.0 / k)));
        std::vector<int32_t> d;
        if (s == 2) {
            const int32_t e = aux.getVariable();
            d = {e, -e};
        } else {
            for (int64_t j = 0; j < s; ++j) d.push_back(aux.getVariable());
        }
        p = std::ceil(p / static_cast<double>(d.size()));
        dims.push_back(std::move(d));
    }
    std::vector<int32_t> last;
    for (int64_t j = 0; j < static_cast<int64_t>(p); ++j) last.push_back(aux.getVariable());
    dims.push_back(std::move(last));
    for (size_t b = 0; b < l.size(); ++b) {
        size_t e = 1;
        for (const auto& d : dims) {
            add2(db, -l[b], d[(b / e) % d.size()]);
            e *= d.size();
        }
    }
    // Two different literals differ in at least one coordinate, so both being true would set two
    // variables of that dimension.
    for (auto& d : dims) encode_intern(d, db, aux);
}

// Binary: one literal per code, no pairwise clauses.
int64_t Binary_AMO_Encoder::encodingValue(const SimplePBConstraint& c) {
    // Exact for powers of two and otherwise slightly high, since literals with a pair of codes
    // need one clause less: n = 3 gives 6, while 5 are added.
    return valueFunction(static_cast<int64_t>(c.getN()) * PBL::ceil_log2(c.getN()), 0);
}

void Binary_AMO_Encoder::encode_intern(std::vector<int32_t>& l, ClauseDatabase& db, AuxVarManager& aux) {
    singles_.assign(l.size(), {});
    for (size_t i = 0; i < l.size(); ++i) singles_[i].push_back(l[i]);
    if (singles_.empty()) return;
    assign_codes(singles_, static_cast<int64_t>(singles_.size()), db, aux);
}
