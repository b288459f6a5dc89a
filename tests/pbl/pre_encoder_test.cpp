/*
 * Checks the step that rewrites a constraint before encoding: it writes forced literals and simple
 * clauses to the database and returns what is left, classified as AMO, AMK, PB or DONTCARE. A
 * fixed table pins exact results, random constraints widen the cover, and both go through the same
 * check of meaning and form. Separate tests cover the statistics, the incremental variant, and
 * input that is refused. A fresh database per constraint matters wherever the meaning is checked,
 * since all its clauses are taken as belonging to that constraint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "pbl/clause_database.h"
#include "pbl/pre_encoder.h"
#include "pb_oracle.h"

using PBL::PBConstraint;
using PBL::WeightedLit;
using pb_oracle::clause_list;

namespace {

// An empty clause makes the result false, an empty list makes it true. Literals must lie within
// the assignment, so this works just for clauses over the inputs, without auxiliary variables.
bool clauses_hold(const clause_list& clauses, const std::vector<bool>& a) {
    for (const auto& c : clauses) {
        bool sat = false;
        for (int32_t l : c) sat = sat || pb_oracle::lit_true(l, a);
        if (!sat) return false;
    }
    return true;
}

// The written clauses together with the normalised constraint mean exactly the original one, and
// the normalised constraint has the promised form.
void check_normal_form(const PBConstraint& c, const SimplePBConstraint& p, const clause_list& written) {
    const int n = std::max(pb_oracle::input_count(c), 1);
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        const auto a = pb_oracle::assignment(mask, n);
        // With DONTCARE nothing is left to encode, so the written clauses alone must carry the
        // whole meaning.
        const bool after = clauses_hold(written, a) && (p.getType() == DONTCARE || pb_oracle::holds(p, a));
        ASSERT_EQ(after, pb_oracle::holds(c, a)) << "mask " << mask;
    }
    if (p.getType() == DONTCARE) return;
    int64_t sum = 0, maxw = 0;
    std::vector<int32_t> vars;
    for (size_t i = 0; i < p.getWeightedLiterals().size(); ++i) {
        const auto& t = p.getWeightedLiterals()[i];
        EXPECT_GT(t.weight, 0);
        // A weight above the bound would mean the literal can only be false; it belongs in a unit
        // clause, not in the remaining constraint.
        EXPECT_LE(t.weight, p.getLeq());
        if (i > 0) {
            EXPECT_GE(p.getWeightedLiterals()[i - 1].weight, t.weight);
        }
        sum += t.weight;
        maxw = std::max(maxw, t.weight);
        vars.push_back(std::abs(t.lit));
    }
    std::sort(vars.begin(), vars.end());
    // Each variable may appear once: repeated and opposite literals must have been merged.
    EXPECT_EQ(std::adjacent_find(vars.begin(), vars.end()), vars.end());
    EXPECT_EQ(p.getMaxSum(), sum);
    EXPECT_EQ(p.getMaxWeight(), maxw);
    // If the bound reached the sum of all weights, the constraint would hold for every assignment
    // and should have been dropped.
    EXPECT_LT(p.getLeq(), sum);
}

struct pre_case {
    const char* name;
    PBConstraint constraint;
    PBTYPE type;
    clause_list clauses;  // as written, or empty when only the type is checked
};

PBConstraint make(std::vector<WeightedLit> t, PBL::Comparator c, int64_t bound) { return PBConstraint(t, c, bound); }
PBConstraint when_conditional(PBConstraint c, int32_t lit) {
    c.addConditional(lit);
    return c;
}
// Takes the upper bound before the lower one.
PBConstraint make2(std::vector<WeightedLit> t, int64_t upper, int64_t lower) {
    return PBConstraint(t, PBL::BOTH, upper, lower);
}

}  // namespace

TEST(pbl_pre_encoder, classification_table) {
    // Some rows worked through: 2*x1 + 3*x1 <= 4 is 5*x1 <= 4, so x1 is false. 3*x1 + 2*~x1 is 2 +
    // x1, at most 3, so a bound of 4 always holds. -2*x1 + x2 <= -1 becomes 2*~x1 + x2 <= 1, which
    // forces x1. Exactly three of four true means exactly one of the negations is true, hence AMO.
    const std::vector<pre_case> table{
        {"merged weight above bound", make({{1, 2}, {1, 3}}, PBL::LEQ, 4), DONTCARE, {{-1}}},
        {"opposite literals always true", make({{1, 3}, {-1, 2}}, PBL::LEQ, 4), DONTCARE, {}},
        {"negative weight forces", make({{1, -2}, {2, 1}}, PBL::LEQ, -1), DONTCARE, {{1}}},
        {"geq two literals", make({{1, 1}, {2, 1}}, PBL::GEQ, 1), DONTCARE, {{2, 1}}},
        {"all but one", make({{1, 1}, {2, 1}, {3, 1}}, PBL::LEQ, 2), DONTCARE, {{-3, -2, -1}}},
        {"amo", make({{1, 1}, {2, 1}, {3, 1}}, PBL::LEQ, 1), AMO, {}},
        {"amk", make({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, PBL::LEQ, 2), AMK, {}},
        {"pb", make({{1, 2}, {2, 3}, {3, 1}}, PBL::LEQ, 4), PB, {}},
        {"bound below zero", make({{1, 2}, {2, 3}}, PBL::LEQ, -1), DONTCARE, {{-2}, {-1}, {}}},
        {"bound zero", make({{1, 2}, {2, 3}}, PBL::LEQ, 0), DONTCARE, {{-2}, {-1}}},
        {"between one and two", make2({{1, 1}, {2, 1}, {3, 1}}, 2, 1), DONTCARE, {{3, 2, 1}, {-3, -2, -1}}},
        {"negated both", make2({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 3, 3), AMO, {}},
        {"both all true", make2({{1, 2}, {2, 1}}, 5, 3), DONTCARE, {{2}, {1}}},
        {"both crossing", make2({{1, 2}, {2, 1}}, 1, 2), DONTCARE, {{-1}, {}}},
        {"both upper always holds", make2({{1, 2}, {2, 3}, {3, 1}}, 9, 2), PB, {}},
        {"both stays", make2({{1, 2}, {2, 3}, {3, 1}, {4, 2}}, 5, 3), PB, {}},
        {"empty geq", make({}, PBL::GEQ, 1), DONTCARE, {{}}},
        {"conditional", [] {
             // Weight 5 exceeds the bound, so x1 must be false, but just while 4 is true: the
             // clause is {-1, -4}. The other three terms remain as an at-most-one under the same
             // conditional.
             PBConstraint c = make({{1, 5}, {2, 1}, {3, 1}, {5, 1}}, PBL::LEQ, 1);
             c.addConditional(4);
             return c;
         }(), AMO, {{-1, -4}}},
    };
    for (const pre_case& pc : table) {
        SCOPED_TRACE(pc.name);
        auto cfg = std::make_shared<PBConfigClass>();
        statistic stats;
        PreEncoder pre(cfg, &stats);
        VectorClauseDatabase db(cfg);
        const SimplePBConstraint p = pre.preEncodePBConstraint(pc.constraint, db);
        EXPECT_EQ(p.getType(), pc.type);
        // Conditionals used during the call must be gone afterwards, or they would weaken the
        // clauses of the next constraint.
        EXPECT_TRUE(db.getConditionals().empty());
        if (!pc.clauses.empty()) {
            // Compares the order of clauses and literals too, so a harmless reordering in the
            // encoder also fails here.
            EXPECT_EQ(db.getClauses(), pc.clauses);
        }
        check_normal_form(pc.constraint, p, db.getClauses());
    }
}

TEST(pbl_pre_encoder, counters_and_order) {
    auto cfg = std::make_shared<PBConfigClass>();
    statistic stats;
    PreEncoder pre(cfg, &stats);
    VectorClauseDatabase db(cfg);
    // Terms come back sorted by falling weight, 3, 2, 1, which puts literal 2 first.
    const SimplePBConstraint p = pre.preEncodePBConstraint(make({{1, 2}, {2, 3}, {3, 1}}, PBL::LEQ, 4), db);
    ASSERT_EQ(p.getN(), 3);
    EXPECT_EQ(p.getWeightedLiterals()[0].lit, 2);
    EXPECT_EQ(p.getWeightedLiterals()[1].lit, 1);
    EXPECT_EQ(p.getWeightedLiterals()[2].lit, 3);
    // Each of the four calls raises one counter: a sum of at most 2 under bound 5 is trivial, at
    // most one of two literals is a single clause, and at most one of three is counted as AMO.
    pre.preEncodePBConstraint(make({{1, 1}, {2, 1}}, PBL::LEQ, 5), db);
    pre.preEncodePBConstraint(make({{1, 1}, {2, 1}}, PBL::LEQ, 1), db);
    pre.preEncodePBConstraint(make({{1, 1}, {2, 1}, {3, 1}}, PBL::LEQ, 1), db);
    EXPECT_EQ(stats.pb, 1);
    EXPECT_EQ(stats.trivial, 1);
    EXPECT_EQ(stats.clause, 1);
    EXPECT_EQ(stats.amo, 1);
}

TEST(pbl_pre_encoder, random_constraints_keep_their_meaning) {
    pb_oracle::lcg rng(7);
    for (int round = 0; round < 300; ++round) {
        const int n = static_cast<int>(rng.range(1, 6));
        std::vector<WeightedLit> t;
        const int terms = static_cast<int>(rng.range(0, 7));
        for (int i = 0; i < terms; ++i) {
            // Variables are drawn with repetition and weights may be zero or negative, so merging,
            // cancelling and sign changes all get exercised.
            const int32_t v = static_cast<int32_t>(rng.range(1, n));
            t.emplace_back(rng.next() % 2 ? v : -v, rng.range(-4, 6));
        }
        const auto rel = static_cast<PBL::Comparator>(rng.range(0, 2));
        const int64_t a = rng.range(-3, 10), b = rng.range(-3, 10);
        PBConstraint c = rel == PBL::BOTH ? PBConstraint(t, rel, std::max(a, b), std::min(a, b))
                                          : PBConstraint(t, rel, a);
        // About one constraint in four gets a conditional on a variable that no term uses.
        if (rng.next() % 4 == 0) c.addConditional(n + 1);
        SCOPED_TRACE(pb_oracle::describe(c));
        auto cfg = std::make_shared<PBConfigClass>();
        PreEncoder pre(cfg, nullptr);
        VectorClauseDatabase db(cfg);
        const SimplePBConstraint p = pre.preEncodePBConstraint(c, db);
        check_normal_form(c, p, db.getClauses());
        // A fatal assertion in the helper leaves just the helper, so the loop has to stop itself.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(pbl_pre_encoder, incremental_form) {
    auto cfg = std::make_shared<PBConfigClass>();
    PreEncoder pre(cfg, nullptr);
    VectorClauseDatabase db(cfg);
    IncPBConstraint amk(std::vector<WeightedLit>{{1, 1}, {2, 1}}, PBL::LEQ, 5);
    auto s = pre.preEncodeIncPBConstraint(amk, db);
    EXPECT_EQ(s->getType(), AMK);
    // The bound 5 is lowered to the largest possible sum, 2, and the constraint is kept, although
    // it always holds.
    EXPECT_EQ(s->getLeq(), 2);
    EXPECT_EQ(amk.getIncSimplePBConstraint(), s);

    IncPBConstraint both(std::vector<WeightedLit>{{1, 2}, {2, 3}}, PBL::BOTH, 4, -2);
    both.addConditional(7);
    auto b = pre.preEncodeIncPBConstraint(both, db);
    EXPECT_EQ(b->getComparator(), PBL::BOTH);
    // With positive weights no sum is below 0, so the lower bound -2 is raised to 0.
    EXPECT_EQ(b->getGeq(), 0);
    EXPECT_EQ(b->getConditionals(), std::vector<int32_t>{7});

    IncPBConstraint geq(std::vector<WeightedLit>{{1, 2}, {2, -3}}, PBL::GEQ, 1);
    auto g = pre.preEncodeIncPBConstraint(geq, db);
    EXPECT_EQ(g->getComparator(), PBL::LEQ);
    EXPECT_EQ(g->getType(), DONTCARE);  // -2*x1 + 3*x2 <= -1 is 2*~x1 + 3*x2 <= 1: both forced
    // Replacing -2*x1 by 2*~x1 - 2 moves 2 to the bound: -1 + 2 = 1.
    EXPECT_EQ(g->bound_offset, 2);
}

// Covers merged weights, sums over different variables, a weight whose negation does not fit in 64
// bits, and 0 as a term or conditional. Refusal shows as DONTCARE without the unsat flag, so here
// DONTCARE does not mean that the constraint is met.
TEST(pbl_pre_encoder, sums_beyond_64_bits_and_bad_literals_are_refused) {
    const int64_t big = INT64_MAX - 5;
    const std::vector<PBConstraint> table{
        make({{1, big}, {1, big}}, PBL::LEQ, 5),
        make({{1, big}, {2, big}, {3, 1}}, PBL::LEQ, big),
        make({{1, INT64_MIN}, {2, 1}}, PBL::GEQ, 1),
        make({{1, -big}, {2, -big}}, PBL::LEQ, 0),
        make({{1, 1}, {0, 1}, {2, 1}}, PBL::LEQ, 1),  // 0 is no literal
        when_conditional(make({{1, 1}, {2, 1}, {3, 1}}, PBL::LEQ, 1), 0),
    };
    for (const auto& c : table) {
        SCOPED_TRACE(pb_oracle::describe(c));
        auto cfg = std::make_shared<PBConfigClass>();
        PreEncoder pre(cfg, nullptr);
        VectorClauseDatabase db(cfg);
        EXPECT_EQ(pre.preEncodePBConstraint(c, db).getType(), DONTCARE);
        EXPECT_FALSE(db.isSetToUnsat());
        EXPECT_TRUE(db.getConditionals().empty());
    }
}
