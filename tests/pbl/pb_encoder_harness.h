/*
 * Supplies constraints to the encoder tests and checks the clauses made from them. Fixed and
 * seeded random cases carry names for failure messages; encodes_exactly normalises a constraint
 * with the pre-encoder, lets the caller's run encode the result if its class is accepted, and
 * compares the clauses with the original constraint. Both steps write into the same database,
 * since the pre-encoder may already express part of the constraint, or all of it, in clauses.
 */
#pragma once
// Shared driver of the encoder tests: pre-encode, encode, then compare against brute force.

#include <functional>
#include <memory>
#include <string>

#include "pbl/clause_database.h"
#include "pbl/encoder.h"
#include "pbl/pre_encoder.h"
#include "pb_oracle.h"

namespace pb_oracle {

struct named_constraint {
    std::string name;
    PBL::PBConstraint constraint;
};

inline PBL::PBConstraint leq(std::vector<PBL::WeightedLit> t, int64_t k) { return PBL::PBConstraint(t, PBL::LEQ, k); }
inline PBL::PBConstraint geq(std::vector<PBL::WeightedLit> t, int64_t k) { return PBL::PBConstraint(t, PBL::GEQ, k); }
inline PBL::PBConstraint both(std::vector<PBL::WeightedLit> t, int64_t lo, int64_t hi) {
    // The arguments change places here because the constructor expects the upper bound before the
    // lower one.
    return PBL::PBConstraint(t, PBL::BOTH, hi, lo);
}
// Works on its own copy, so a constraint passed in by name keeps its conditionals.
inline PBL::PBConstraint when(PBL::PBConstraint c, std::vector<int32_t> conditionals) {
    c.addConditionals(conditionals);
    return c;
}
// Gives n consecutive variables of weight 1; ones(3, 4) yields x4, x5 and x6.
inline std::vector<PBL::WeightedLit> ones(int n, int first = 1) {
    std::vector<PBL::WeightedLit> t;
    for (int i = 0; i < n; ++i) t.emplace_back(first + i, 1);
    return t;
}

// Constraints over up to 8 inputs: both relations, merged and opposite literals, negative weights,
// bounds 0, negative and above the sum, conditionals.
inline std::vector<named_constraint> constraint_table() {
    using W = std::vector<PBL::WeightedLit>;
    // Several rows are settled by their bounds: 7 exceeds the sum 6 and always holds, while a
    // lower bound of 4 over a sum of 3 never does. In the merged row x1 gets weight 5, and 2 ~x2 +
    // x2 equals 1 + ~x2, which leaves 5 x1 + ~x2 + 3 x3 + 4 x4 <= 5.
    return {
        {"pb leq", leq(W{{1, 3}, {2, 2}, {3, 1}, {4, 4}}, 5)},
        {"pb geq", geq(W{{1, 2}, {2, 3}, {3, 5}, {4, 1}, {5, 1}}, 6)},
        {"pb both", both(W{{1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}}, 4, 7)},
        {"pb equal", both(W{{1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}}, 5, 5)},
        {"merged and opposite", leq(W{{1, 2}, {1, 3}, {-2, 2}, {2, 1}, {3, 3}, {4, 4}}, 6)},
        {"negative weights", leq(W{{1, -3}, {2, 2}, {3, -1}, {4, 4}, {5, 2}}, 2)},
        {"negative literals", geq(W{{-1, 3}, {-2, 2}, {3, 2}, {-4, 1}}, 4)},
        {"bound zero", leq(W{{1, 1}, {2, 2}, {3, 1}}, 0)},
        {"bound negative", leq(W{{1, 1}, {2, 2}}, -1)},
        {"bound above sum", leq(W{{1, 1}, {2, 2}, {3, 3}}, 7)},
        {"geq above sum", geq(W{{1, 1}, {2, 2}}, 4)},
        {"conditional pb", when(leq(W{{1, 2}, {2, 3}, {3, 1}, {4, 2}}, 3), {6, -7})},
        {"conditional both", when(both(W{{1, 3}, {2, 1}, {3, 2}, {4, 2}}, 3, 5), {5})},
        {"large weights", leq(W{{1, 1000}, {2, 999}, {3, 500}, {4, 2}, {5, 501}}, 1500)},
        {"eight inputs", both(W{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, 9, 17)},
        {"amk", leq(ones(6), 3)},
        {"amk both", both(ones(6), 2, 4)},
        {"amk geq", geq(ones(7), 3)},
        {"amk conditional", when(leq(ones(5), 2), {-6})},
        {"amo", leq(ones(7), 1)},
        {"amo eight", leq(ones(8), 1)},
        {"amo conditional", when(leq(ones(5), 1), {6, 7})},
        {"amo negated", leq(W{{-1, 1}, {2, 1}, {-3, 1}, {4, 1}, {-5, 1}}, 1)},
    };
}

inline std::vector<named_constraint> random_constraints(uint64_t seed, int count, int max_inputs) {
    lcg rng(seed);
    std::vector<named_constraint> out;
    for (int r = 0; r < count; ++r) {
        const int n = static_cast<int>(rng.range(2, max_inputs));
        std::vector<PBL::WeightedLit> t;
        // About one constraint in three has only weights of 1 and small bounds, so the cardinality
        // classes turn up as well. Otherwise weights may be negative or zero.
        const bool cardinality = rng.next() % 3 == 0;
        for (int i = 1; i <= n; ++i)
            t.emplace_back(rng.next() % 4 == 0 ? -i : i, cardinality ? 1 : rng.range(-3, 9));
        const int64_t a = cardinality ? rng.range(-1, 3) : rng.range(-1, 12);
        const int64_t b = cardinality ? rng.range(1, 4) : rng.range(-1, 12);
        PBL::PBConstraint c;
        switch (rng.next() % 3) {
            case 0: c = leq(t, a); break;
            case 1: c = geq(t, a); break;
            // Sorting the two draws keeps the lower bound from exceeding the upper one.
            default: c = both(t, std::min(a, b), std::max(a, b)); break;
        }
        // The conditional uses a variable beyond the terms, which adds one more input.
        if (rng.next() % 5 == 0) c.addConditional(n + 1);
        out.push_back({"random " + describe(c), c});
    }
    return out;
}

// Pre-encodes c; when the normalised class is accepted, run() encodes it into the same database and
// the clauses must mean exactly c. A class the encoder does not take is skipped (*checked false).
inline ::testing::AssertionResult encodes_exactly(
    const PBL::PBConstraint& c, const std::shared_ptr<PBConfigClass>& cfg, const std::function<bool(PBTYPE)>& accepts,
    const std::function<void(const SimplePBConstraint&, ClauseDatabase&, AuxVarManager&)>& run,
    bool* checked = nullptr) {
    const int n = std::max(input_count(c), 1);
    VectorClauseDatabase db(cfg);
    // Helper variables begin above the inputs, so the encoder cannot give an input a second
    // meaning.
    AuxVarManager aux(n + 1);
    PreEncoder pre(cfg, nullptr);
    const SimplePBConstraint p = pre.preEncodePBConstraint(c, db);
    // DONTCARE means that nothing is left to encode. Such a case skips run but is still compared
    // below, because the pre-encoder's clauses alone must then carry the meaning.
    const bool take = p.getType() != DONTCARE && accepts(p.getType());
    if (checked) *checked = take;
    // A skipped class also counts as success, so a caller that needs real coverage has to look at
    // checked.
    if (p.getType() != DONTCARE && !take) return ::testing::AssertionSuccess();
    if (take) run(p, db, aux);
    // Conditionals pushed while encoding must be popped again by the time run returns.
    if (!db.getConditionals().empty()) return ::testing::AssertionFailure() << "conditionals left pushed";
    return equivalent(db.getClauses(), n, c);
}

}  // namespace pb_oracle
