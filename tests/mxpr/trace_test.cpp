// The reconstruction trace: the replay rule of every record type, replay order and removed weight.
#include <gtest/gtest.h>

#include "engines/mxpr/trace.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;

namespace {

zt::zt_vector<int> replay(const Trace& t, const zt::zt_vector<int>& model, int n) {
    zt::zt_vector<int> out;
    t.getSolution(model, n, n, out);
    return out;
}

} // namespace

TEST(mxpr_trace, without_records_the_model_passes_through) {
    Trace t;
    zt::zt_vector<int> out;
    EXPECT_TRUE(t.getSolution({-1, 3, 9, -3}, 4, 4, out));
    EXPECT_EQ(out, (zt::zt_vector<int>{-1, 2, -3, 4})); // unmentioned true, later literal wins, 9 dropped
    // out still holds four literals from the first call, so the check that follows shows that a
    // failed call clears it.
    EXPECT_FALSE(t.getSolution({1}, 4, 0, out));
    EXPECT_TRUE(out.empty());
}

TEST(mxpr_trace, bve_record) {
    Trace t;
    t.BVE(3, {codes({2, 3, 4}), codes({-5, 4})}); // stored without variable 3: [2, 4] and [9]
    // A literal code is 2 * (|x| - 1), plus 1 if x is negative: 2, 3 and -5 become 2, 4 and 9. The
    // leading 3 is the variable and -1 ends each clause.
    EXPECT_EQ(t.recordData[0], (zt::zt_vector<int>{3, 2, 4, -1, 9, -1}));
    struct row {
        zt::zt_vector<int> model;
        int v4;
    };
    // The variable becomes true only if each stored clause already has a true literal. With 2 true
    // and 5 false both [2, 4] and [9] hold, giving 4; in the other rows at least one fails, giving
    // -4.
    for (const row& r : {row{{2, -3, -5}, 4}, row{{-2, -3, -5}, -4}, row{{-2, -3, 5}, -4}, row{{2, 3, 5}, -4}}) {
        SCOPED_TRACE(r.v4);
        EXPECT_EQ(replay(t, r.model, 5)[3], r.v4);
    }
    Trace empty;
    empty.BVE(0, {});
    EXPECT_EQ(replay(empty, {-1}, 1)[0], 1);
}

TEST(mxpr_trace, bce_bcr_equality_ls_and_label_records) {
    Trace bce;
    bce.BCE(code(-2), codes({-2}));
    EXPECT_EQ(replay(bce, {2}, 2)[1], -2); // a unit always made true
    Trace bce2;
    bce2.BCE(code(1), codes({1, -2}));
    EXPECT_EQ(replay(bce2, {-1, -2}, 2)[0], -1); // -2 true: unchanged
    EXPECT_EQ(replay(bce2, {-1, 2}, 2)[0], 1);

    Trace bcr;
    bcr.BCR(code(1), code(2), {codes({1, 3})}); // stored [3's code]
    // Literal 3, the rest of the stored clause, decides: false makes 1 true and 2 false, true
    // makes 1 false and 2 true, replacing what the model held for both.
    EXPECT_EQ(replay(bcr, {-1, -2, -3}, 3), (zt::zt_vector<int>{1, -2, -3}));
    EXPECT_EQ(replay(bcr, {1, -2, 3}, 3), (zt::zt_vector<int>{-1, 2, 3}));

    Trace eq;
    eq.setEqual(4, 7); // variable 3 negative takes variable 2's value
    EXPECT_EQ(replay(eq, {3, 4}, 4)[3], -4);
    EXPECT_EQ(replay(eq, {-3, -4}, 4)[3], 4);

    Trace ls;
    ls.LS(code(1), code(2), codes({2, 3}));
    EXPECT_EQ(ls.recordData[0], (zt::zt_vector<int>{code(1), code(2), code(3)}));
    // Literal 2 turns true only when literal 1 is true and the rest of the clause, here 3, is
    // false.
    EXPECT_EQ(replay(ls, {1, -2, -3}, 3)[1], 2);
    EXPECT_EQ(replay(ls, {1, -2, 3}, 3)[1], -2);
    EXPECT_EQ(replay(ls, {-1, -2, -3}, 3)[1], -2);

    Trace lab;
    lab.labelEliminate(code(1), code(2), code(3));
    EXPECT_EQ(replay(lab, {1, -2, -3}, 3), (zt::zt_vector<int>{1, -2, -3})); // a true: unchanged
    // With 1 false, literal 3 picks the outcome: true sets 2 true, false sets 1 true and 2 false.
    EXPECT_EQ(replay(lab, {-1, -2, 3}, 3), (zt::zt_vector<int>{-1, 2, 3}));
    EXPECT_EQ(replay(lab, {-1, 2, -3}, 3), (zt::zt_vector<int>{1, -2, -3}));

    Trace other;
    other.recordTypes.push_back(42);
    other.recordData.push_back({0});
    EXPECT_EQ(replay(other, {-1}, 1)[0], -1);
}

TEST(mxpr_trace, records_replay_newest_first) {
    Trace t;
    // Signed variables 6 and 7 are made equal first, then 6 is fixed to false. Replay must undo
    // the fixing first: 6 becomes false and 7 copies it. In recording order 7 would copy the
    // model's true 6 and stay true.
    t.setEqual(10, 12);
    t.setVar(5, false);
    EXPECT_EQ(replay(t, {6, 7}, 7)[5], -6);
    EXPECT_EQ(replay(t, {6, 7}, 7)[6], -7);
}

TEST(mxpr_trace, removed_weight_grows_per_objective) {
    Trace t;
    t.removeWeight(10, 2);
    EXPECT_EQ(t.removedWeight, (zt::zt_vector<uint64_t>{0, 0, 10}));
    t.removeWeight(zt::zt_vector<uint64_t>{1, 1});
    EXPECT_EQ(t.removedWeight, (zt::zt_vector<uint64_t>{1, 1, 10}));
}
