// Labels (identification, creation, matching) and the output of the preprocessed instance.
#include <gtest/gtest.h>

#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;

namespace {

// Loads hand-sized instances through init1 or init2, runs identifyLabels, then the step under
// test, and compares clauses, label masks and trace with values worked out by hand. Label
// identification comes first because label creation, matching and output build on its result.
// Input literals are signed and 1-based, while results use codes 2v and 2v+1 over 0-based
// variables. The counting helper walks a literal's occurrence list without asking whether a clause
// is removed, so it relies on removed clauses having left that list.
int live_soft_units(const Preprocessor& p, int l) {
    int n = 0;
    for (const int c : p.pi.litClauses[static_cast<size_t>(l)]) {
        const ClauseMP& cl = p.pi.clauses[static_cast<size_t>(c)];
        n += !cl.isHard() && cl.lit.size() == 1 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(mxpr_labels, soft_units_merge_and_cancel) {
    Preprocessor p;
    // Weight 9 equals the top, so (1 2) is hard. The units on 1 merge to 5 + 3 = 8 and the
    // opposite unit cancels 2 of that: 6 stays on 1, and 2 is paid under either value.
    p.init1({{1, 2}, {1}, {1}, {-1}}, {9, 5, 3, 2}, 9);
    p.identifyLabels();
    ASSERT_EQ(live_soft_units(p, code(1)), 1);
    EXPECT_EQ(p.pi.clauses[static_cast<size_t>(p.pi.litClauses[code(1)][0])].weights, (zt::zt_vector<uint64_t>{6}));
    EXPECT_EQ(live_soft_units(p, code(-1)), 0);
    EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{2}));
    EXPECT_EQ(p.pi.labelMask[0], 1u);

    Preprocessor equal;
    // Equal weights cancel completely (4 - 4 = 0), so neither unit survives and the variable, now
    // in no clause, is removed.
    equal.init1({{1}, {-1}}, {4, 4}, 9);
    equal.identifyLabels();
    EXPECT_TRUE(equal.pi.isVarRemoved(0));
    EXPECT_EQ(equal.trace.removedWeight, (zt::zt_vector<uint64_t>{4}));
    EXPECT_EQ(equal.pi.labelMask[0], 0u);

    Preprocessor two;
    two.init2({{1}, {-1}}, {{5, 0}, {0, 3}}, 9);
    two.identifyLabels();
    // Low bits stand for positive soft units per objective, bits from 16 up for negative ones: {5,
    // 0} sets bit 0 and {0, 3} sets bit 16 + 1 = 17. The weights lie in different objectives, so
    // nothing cancels.
    EXPECT_EQ(two.pi.labelMask[0], 1u | (1u << 17));
    EXPECT_EQ(live_soft_units(two, code(1)) + live_soft_units(two, code(-1)), 2);
}

TEST(mxpr_labels, soft_clauses_get_fresh_labels) {
    Preprocessor p;
    p.init1({{1, 2}, {3, 1}, {2}}, {7, 0, 9}, 9);
    p.identifyLabels();
    p.createLabels();
    ASSERT_EQ(p.pi.vars, 5);
    // Variable 4 is new: falsifying (1 2) now forces 4 true, which violates the appended unit (-4)
    // and costs the original 7.
    EXPECT_EQ(p.pi.clauses[0].lit, codes({1, 2, 4}));
    EXPECT_TRUE(p.pi.clauses[0].isHard());
    EXPECT_EQ(p.pi.clauses[3].lit, codes({-4}));
    EXPECT_EQ(p.pi.clauses[3].weights, (zt::zt_vector<uint64_t>{7}));
    EXPECT_EQ(p.pi.labelMask[3], 1u << 16);
    EXPECT_TRUE(p.pi.clauses[1].isHard()); // weight 0: hard with a fresh variable and no label bits
    EXPECT_EQ(p.pi.labelMask[4], 0u);
    EXPECT_TRUE(p.pi.isLabelClause(3));
}

TEST(mxpr_labels, ternary_matching_merges_equal_weight_labels) {
    // D(p) = (-p a b), D(q) = (-q -a -b): p = variable 1, q = variable 2, a = 3, b = 4.
    Preprocessor p;
    p.init1({{1}, {-1, 3, 4}, {2}, {-2, -3, -4}, {3, 5}}, {6, 9, 6, 9, 9}, 9);
    p.identifyLabels();
    // (3 4) fails only with both false and (-3 -4) only with both true, so no assignment has to
    // pay both labels and one unit of weight 6 serves both.
    EXPECT_EQ(p.eliminateReduntantLabels(), 1);
    EXPECT_EQ(p.pi.clauses[3].lit, codes({-1, -3, -4}));
    EXPECT_EQ(p.pi.isClauseRemoved[2], 1);
    EXPECT_EQ(p.pi.labelMask[1], 0u);
    ASSERT_GE(p.trace.recordTypes.size(), 2u);
    EXPECT_EQ(p.trace.recordData[0], (zt::zt_vector<int>{code(1), code(2), code(-3)}));
    EXPECT_EQ(p.trace.recordData[1], (zt::zt_vector<int>{1, 1}));

    Preprocessor different; // different weights: never merged
    different.init1({{1}, {-1, 3, 4}, {2}, {-2, -3, -4}}, {6, 9, 5, 9}, 9);
    different.identifyLabels();
    EXPECT_EQ(different.eliminateReduntantLabels(), 0);
}

TEST(mxpr_labels, clash_matching_merges_labels_with_complementary_definitions) {
    // D(p) = (-p x c), D(q) = (-q -x d), both labels of weight 4.
    Preprocessor p;
    p.init1({{1}, {-1, 3, 4}, {2}, {-2, -3, 5}}, {4, 9, 4, 9}, 9);
    p.identifyLabels();
    // One clashing variable is enough: either value of 3 satisfies one of (3 4) and (-3 5), so at
    // most one label must be paid.
    EXPECT_EQ(p.eliminateReduntantLabels(), 1);
    EXPECT_EQ(p.pi.clauses[3].lit, codes({-1, -3, 5}));
    EXPECT_EQ(p.trace.recordData[0], (zt::zt_vector<int>{code(1), code(2), code(-3)}));
}

TEST(mxpr_output, hard_clauses_then_labels) {
    Preprocessor p;
    // Hard (a b) and (-a l), label l with soft unit (-l) weight 7 (a = 1, b = 2, l = 3).
    p.init1({{1, 2}, {-1, 3}, {-3}}, {9, 9, 7}, 9);
    p.identifyLabels();
    PreprocessedInstance out;
    EXPECT_TRUE(p.getPreprocessedInstance(out, false, false));
    EXPECT_EQ(out.outClauses, (mxpr_test::clauses{codes({1, 2}), codes({-1, 3}), codes({-3})}));
    EXPECT_EQ(out.outWeights, (zt::zt_vector<uint64_t>{HARDWEIGHT, HARDWEIGHT, 7}));
    EXPECT_TRUE(out.outWeightVectors.empty());
    ASSERT_EQ(out.outLabels.size(), 1u);
    EXPECT_EQ(out.outLabels[0].first, code(-3));
    // b occurs only positively: recorded true in the trace, its clause stays.
    EXPECT_EQ(p.trace.recordData.back(), (zt::zt_vector<int>{1, 1}));
}

TEST(mxpr_output, one_sided_label_is_fixed_not_output) {
    Preprocessor p;
    // No clause holds literal 3, so the soft unit (-3) can be met for free, and the output fixes
    // index 2 to false.
    p.init1({{1, 2}, {-3}}, {9, 7}, 9);
    p.identifyLabels();
    PreprocessedInstance out;
    p.getPreprocessedInstance(out, false, false);
    EXPECT_TRUE(out.outLabels.empty());
    EXPECT_EQ(out.outClauses.size(), 1u);
    EXPECT_EQ(p.trace.recordData.back(), (zt::zt_vector<int>{2, 0}));
}

TEST(mxpr_output, removed_weight_as_an_excess_label_sorted_last) {
    Preprocessor p;
    p.init1({{1, 2}, {-1, 3}, {-3}, {}}, {100, 100, 7, 12}, 100);
    // Turns the empty soft clause into removed weight 12, which the output then expresses as the
    // excess label.
    p.removeEmptyClauses();
    p.identifyLabels();
    PreprocessedInstance out;
    p.getPreprocessedInstance(out, true, true);
    const int e = p.pi.excessVar;
    ASSERT_EQ(out.outLabels.size(), 2u);
    EXPECT_EQ(out.outLabels[1].first, 2 * e + 1);
    EXPECT_EQ(out.outLabels[1].second, (zt::zt_vector<uint64_t>{12}));
    // The hard unit (e) contradicts the soft unit (-e), so each model of the output pays the 12.
    EXPECT_EQ(out.outClauses[2], (zt::zt_vector<int>{2 * e}));
    EXPECT_EQ(out.outClauses.back(), (zt::zt_vector<int>{2 * e + 1}));
    EXPECT_EQ(out.outWeights.back(), 12u);
    p.getPreprocessedInstance(out, true, true); // again: the same excess variable
    EXPECT_EQ(p.pi.excessVar, e);
}

TEST(mxpr_output, label_whose_first_occurrence_is_no_soft_unit_is_not_output) {
    Preprocessor p;
    p.init1({{1, 2}, {-1, 3}, {-3}}, {9, 9, 7}, 9);
    p.identifyLabels();
    p.pi.clauses[2].makeHard(); // label bits kept, soft unit now hard
    PreprocessedInstance out;
    p.getPreprocessedInstance(out, false, false);
    EXPECT_TRUE(out.outLabels.empty());
    EXPECT_EQ(out.outWeights, (zt::zt_vector<uint64_t>{HARDWEIGHT, HARDWEIGHT, HARDWEIGHT}));
}

TEST(mxpr_output, two_objectives_fill_weight_vectors) {
    Preprocessor p;
    p.init2({{1, 2}, {-1}}, {{9, 9}, {2, 3}}, 9);
    p.identifyLabels();
    PreprocessedInstance out;
    p.getPreprocessedInstance(out, false, false);
    // With two objectives a hard clause is shown by an empty weight vector, not by HARDWEIGHT.
    EXPECT_TRUE(out.outWeights.empty());
    EXPECT_EQ(out.outWeightVectors, (zt::zt_vector<zt::zt_vector<uint64_t>>{{}, {2, 3}}));
}
