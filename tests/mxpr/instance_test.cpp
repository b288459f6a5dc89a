// The problem instance: loading, clause edits with their occurrence lists and logging, weights
// and label masks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engines/mxpr/problem_instance.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;

namespace {

// Takes an inner literal code, not a signed number: variable v has code 2(v-1) when positive and
// one more when negated, so 3 is 4 and -3 is 5. The code indexes litClauses unchecked and must
// belong to a loaded variable.
bool listed_in(const ProblemInstance& pi, int l, int c) {
    const auto& occ = pi.litClauses[static_cast<size_t>(l)];
    return std::find(occ.begin(), occ.end(), c) != occ.end();
}

} // namespace

// Clause 0 checks literal handling, the other three the split at top = 100: a weight at or above
// it makes a clause hard, a lower one, even 0, leaves it soft.
TEST(mxpr_instance, loading_sorts_merges_and_splits_hard_from_soft) {
    ProblemInstance pi;
    pi.init1({{3, -3, 3}, {1}, {2}, {-2, 1}}, {100, 101, 0, 5}, 100);
    EXPECT_EQ(pi.objectives, 1);
    EXPECT_EQ(pi.vars, 3);
    EXPECT_EQ(pi.clauses[0].lit, (zt::zt_vector<int>{4, 5})); // repeated 3 dropped, the pair kept
    EXPECT_TRUE(pi.clauses[0].isHard());                     // weight = top
    EXPECT_TRUE(pi.clauses[1].isHard());                     // weight above top
    EXPECT_FALSE(pi.clauses[2].isHard());
    EXPECT_TRUE(pi.clauses[2].isWeightless()); // weight 0 stays soft
    EXPECT_EQ(pi.clauses[3].lit, codes({1, -2}));
    EXPECT_EQ(pi.clauses[3].weight(0), 5u);
    // Objective 5 does not exist here. A soft clause answers 0 for it, while a hard one answers
    // HARDWEIGHT whatever the index, so callers can ask without a range check.
    EXPECT_EQ(pi.clauses[3].weight(5), 0u);
    EXPECT_EQ(pi.clauses[1].weight(5), HARDWEIGHT);
    EXPECT_TRUE(listed_in(pi, code(1), 1) && listed_in(pi, code(1), 3) && listed_in(pi, code(-2), 3));
    EXPECT_EQ(pi.labelMask.size(), 3u);
    EXPECT_EQ(pi.isClauseRemoved, (zt::zt_vector<int>{0, 0, 0, 0}));
    // Hard clauses stay out of the sums: the soft weights are 0 and 5, hence one entry of 5.
    EXPECT_EQ(pi.getWeightSums(), (zt::zt_vector<uint64_t>{5}));
}

// init2 takes a pair of weights per clause, init3 a list of any length. One entry at top is enough
// to make the whole clause hard, even if the others are small.
TEST(mxpr_instance, multi_objective_loading) {
    ProblemInstance two;
    two.init2({{1}, {2}, {-1, 2}}, {{3, 4}, {10, 1}, {0, 0}}, 10);
    EXPECT_EQ(two.objectives, 2);
    EXPECT_EQ(two.clauses[0].weights, (zt::zt_vector<uint64_t>{3, 4}));
    EXPECT_TRUE(two.clauses[1].isHard()); // one weight at top
    EXPECT_TRUE(two.clauses[2].isWeightless());
    ProblemInstance many;
    many.init3({{1}, {2}, {-1}}, {{1, 2, 3}, {}, {4, 50}}, 50);
    EXPECT_EQ(many.objectives, 3);
    EXPECT_FALSE(many.clauses[0].isHard());
    EXPECT_TRUE(many.clauses[1].isHard()); // empty list
    EXPECT_TRUE(many.clauses[2].isHard()); // an entry at top
    // Clause 2 is hard through its 50, so its 4 does not count towards objective 0 and the sums
    // are those of clause 0 alone.
    EXPECT_EQ(many.getWeightSums(), (zt::zt_vector<uint64_t>{1, 2, 3}));
}

// One variable exists even without clauses, giving two occurrence lists, one per polarity. As no
// clause holds it, it counts as removed.
TEST(mxpr_instance, empty_instance_has_one_variable) {
    ProblemInstance pi;
    pi.init1({}, {}, 10);
    EXPECT_EQ(pi.vars, 1);
    ASSERT_EQ(pi.litClauses.size(), 2u);
    EXPECT_TRUE(pi.isVarRemoved(0));
}

// The clause keeps its codes sorted and its hash equal to the OR of one bit per code, taken modulo
// 64. Every edit has to maintain both.
TEST(mxpr_instance, clause_literal_operations_keep_order_and_signature) {
    ClauseMP c({2, 6, 9}, {7});
    EXPECT_EQ(c.hash, (1u << 2) | (1u << 6) | (1u << 9));
    c.addLiteral(4);
    EXPECT_EQ(c.lit, (zt::zt_vector<int>{2, 4, 6, 9}));
    // The new code goes to its sorted place and not to the slot of the old one: 11 ends up last
    // although 2 stood first.
    c.replaceLiteral(2, 11);
    EXPECT_EQ(c.lit, (zt::zt_vector<int>{4, 6, 9, 11}));
    c.replaceLiteral(9, 0);
    EXPECT_EQ(c.lit, (zt::zt_vector<int>{0, 4, 6, 11}));
    c.replaceLiteral(3, 5); // absent: nothing changes
    c.removeLiteral(6);
    c.removeLiteral(7);
    EXPECT_EQ(c.lit, (zt::zt_vector<int>{0, 4, 11}));
    // The bits of 2, 6 and 9 must be gone as well. A stale bit would make the clause look as if it
    // still held that literal.
    EXPECT_EQ(c.hash, (1u << 0) | (1u << 4) | (1u << 11));
    ClauseMP big({70}, {});
    EXPECT_EQ(big.hash, uint64_t{1} << 6); // code mod 64
    ClauseMP w({1}, {});
    // The weight list grows on demand: setting objective 2 on an empty list fills objectives 0 and
    // 1 with zeros.
    w.addWeight(5, 2);
    EXPECT_EQ(w.weights, (zt::zt_vector<uint64_t>{0, 0, 5}));
}

TEST(mxpr_instance, weight_operations) {
    ProblemInstance pi;
    pi.init3({{1}, {2}, {3}, {4}}, {{3, 4}, {1}, {5, 2}, {3}}, 100);
    // Moves everything from clause 0 to clause 1, whose shorter list counts as padded with 0: 3 +
    // 1 = 4 and 4 + 0 = 4.
    pi.pourAllWeight(0, 1);
    EXPECT_EQ(pi.clauses[0].weights, (zt::zt_vector<uint64_t>{0, 0}));
    EXPECT_EQ(pi.clauses[1].weights, (zt::zt_vector<uint64_t>{4, 4}));
    // Takes the common part per objective off both clauses and returns it: min(5, 3) = 3, and
    // min(2, 0) = 0 is left out of the result. That leaves {2, 2} and {0}.
    EXPECT_EQ(pi.substractWeights(2, 3), (zt::zt_vector<uint64_t>{3}));
    EXPECT_EQ(pi.clauses[2].weights, (zt::zt_vector<uint64_t>{2, 2}));
    EXPECT_EQ(pi.clauses[3].weights, (zt::zt_vector<uint64_t>{0}));
    // Comparisons treat absent trailing entries as 0, so lists of different length can be equal or
    // dominate each other. {3} fails against {3, 1} because 0 < 1 on objective 1.
    EXPECT_TRUE(ProblemInstance::wEqual({3, 0}, {3}));
    EXPECT_FALSE(ProblemInstance::wEqual({3, 1}, {3}));
    EXPECT_TRUE(ProblemInstance::wDominates({3}, {3, 0}));
    EXPECT_FALSE(ProblemInstance::wDominates({3}, {3, 1}));
    EXPECT_TRUE(ProblemInstance::wDominates({}, {}));
}

// Each edit has to change the clause, the occurrence lists and the touched log together; the
// checks look at all three in turn.
TEST(mxpr_instance, edits_update_occurrences_and_log) {
    ProblemInstance pi;
    pi.init1({{1, 2}, {-1, 3}}, {100, 100}, 100);
    TouchedList& t = pi.touched;
    const uint64_t before = t.clock;
    pi.addLiteralToClause(code(2), 0, true); // already held: nothing, not even a log entry
    EXPECT_EQ(t.clock, before);
    pi.addLiteralToClause(code(-3), 0, true);
    EXPECT_EQ(pi.clauses[0].lit, codes({1, 2, -3}));
    EXPECT_TRUE(listed_in(pi, code(-3), 0));
    EXPECT_EQ(t.modClauseLog.size(), 1u);
    pi.removeLiteralFromClause(code(2), 0, true);
    EXPECT_FALSE(listed_in(pi, code(2), 0));
    EXPECT_EQ(t.touchedLitLog.back().second, code(2));
    // Arguments are old literal, new literal, clause. Codes {1, 4} become {2, 4}, and the clause
    // moves from the list of -1 to that of 2.
    pi.replaceLiteralInClause(code(-1), code(2), 1, true);
    EXPECT_EQ(pi.clauses[1].lit, codes({2, 3}));
    EXPECT_TRUE(listed_in(pi, code(2), 1));
    EXPECT_FALSE(listed_in(pi, code(-1), 1));
    const int v = pi.addVar();
    // Variables are numbered from 0, so the fourth one is 3 and its negative literal is 2 * 3 + 1
    // = 7. The touched list must grow with it to be able to log the new literals.
    EXPECT_EQ(v, 3);
    EXPECT_EQ(pi.vars, 4);
    EXPECT_EQ(t.nVars, 4);
    pi.addClause({2 * v + 1}, {9});
    EXPECT_EQ(pi.litClauses[2 * 3 + 1], (zt::zt_vector<int>{2}));
    // The second call returns the same variable instead of creating another one.
    EXPECT_EQ(pi.getExcessVar(), 4);
    EXPECT_EQ(pi.getExcessVar(), 4);

    pi.removeClause(1);
    const size_t touched = t.touchedClauseLog.size();
    EXPECT_FALSE(listed_in(pi, code(2), 1));
    pi.removeClause(1); // twice: only a second log entry
    EXPECT_EQ(t.touchedClauseLog.size(), touched + 1);
    EXPECT_EQ(pi.isClauseRemoved[1], 1);
    EXPECT_EQ(pi.clauses[1].lit, codes({2, 3})); // a removed clause keeps its content
}

// The mask holds one bit per objective and polarity: bit k for polarity 1 on objective k, bit 16 +
// k for polarity 2.
TEST(mxpr_instance, label_masks) {
    ProblemInstance pi;
    pi.init2({{1}, {-1}, {1, 2}}, {{5, 0}, {0, 3}, {10, 10}}, 10);
    pi.mkLabel(1, 0, 1);
    pi.mkLabel(1, 0, 2);
    // The second mkLabel replaces the first, so a variable has at most one polarity per objective:
    // bit 0 is cleared and bit 16 set.
    EXPECT_EQ(pi.labelMask[1], 1u << 16);
    EXPECT_EQ(pi.slabelPolarity(1), 2);
    EXPECT_EQ(pi.labelObjectives(1), 1);
    EXPECT_TRUE(pi.isLitLabel(code(-2)));
    EXPECT_FALSE(pi.isLitLabel(code(2)));
    EXPECT_TRUE(pi.isLitLabel(code(-2), 0));
    EXPECT_FALSE(pi.isLitLabel(code(-2), 1));
    EXPECT_EQ(pi.labelObjective(1), 0);
    pi.mkLabel(1, 1, 1);
    // Polarity 2 on objective 0 and polarity 1 on objective 1 now stand side by side. With no
    // single answer left, the polarity reads 0 and the objective -1.
    EXPECT_EQ(pi.slabelPolarity(1), 0);
    EXPECT_EQ(pi.labelObjective(1), -1);
    // Drops bit 16 and keeps bit 1, so the mask is 2 and the objective is unique again.
    pi.unLabelPolarity(1, 2);
    EXPECT_EQ(pi.labelMask[1], 2u);
    EXPECT_EQ(pi.labelObjective(1), 1);

    pi.updateLabelMask(0); // (x) {5, 0} first on 2v, (-x) {0, 3} first on 2v+1
    EXPECT_EQ(pi.labelMask[0], 1u | (1u << 17));
    EXPECT_TRUE(pi.isLabelClause(0));
    EXPECT_TRUE(pi.isLabelClause(1));
    EXPECT_FALSE(pi.isLabelClause(2));
    EXPECT_EQ(pi.labelWeight(0, 0), 5u);
    EXPECT_EQ(pi.labelWeight(0, 1), 3u);
    EXPECT_EQ(pi.labelLitWeights(code(-1)), (zt::zt_vector<uint64_t>{0, 3}));
    EXPECT_EQ(pi.labelWeight(1, 0), 0u); // bit 0 of variable 1 gives a literal without a soft unit first
}

// The expected answers follow the signature bits. {1, 2} has no bit outside {1, 2, 3}; canSubsume1
// also accepts one stray bit, as 3 is for clause 1 against 0, but not the two of clause 0 against
// 2.
TEST(mxpr_instance, subsumption_signatures) {
    ProblemInstance pi;
    pi.init1({{1, 2}, {1, 2, 3}, {4}}, {10, 10, 10}, 10);
    EXPECT_TRUE(pi.canSubsume(0, 1));
    EXPECT_FALSE(pi.canSubsume(1, 0));
    EXPECT_TRUE(pi.canSubsume1(1, 0));
    EXPECT_FALSE(pi.canSubsume1(0, 2));
}
