// Group-subsumed label elimination, binary core removal and at-most-one detection on small fixed
// instances.
#include <gtest/gtest.h>

#include <string>

#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::fixed_to;
using mxpr_test::has_live;
using mxpr_test::live;

namespace {

constexpr double c_unlimited = 1e9;
constexpr uint64_t c_top = 1000;

void load_labelled(Preprocessor& p, const mxpr_test::clauses& cls, const zt::zt_vector<uint64_t>& w) {
    mxpr_test::load_labelled(p, cls, w, c_top, "gcmGSQ");
}

class mxpr_label_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_label_techniques, group_subsumed_label_covers) {
    struct row {
        zt::zt_vector<uint64_t> memberWeights;
        bool fixed;
    };
    // Label 1 of weight 10 with its hard literal -1 in (-1 | -2) and (-1 | -3 | -4): 2 is forced
    // (budget left 6); one of 3 and 4 must fit the rest.
    for (const row& r : zt::zt_vector<row>{{{4, 5, 8}, true}, {{4, 7, 7}, false}, {{11, 1, 1}, false}}) {
        SCOPED_TRACE(r.memberWeights[0]);
        Preprocessor p;
        load_labelled(p, {{1}, {2}, {3}, {4}, {-1, -2}, {-1, -3, -4}},
                      {10, r.memberWeights[0], r.memberWeights[1], r.memberWeights[2], c_top, c_top});
        EXPECT_EQ(p.tryGSLE(code(-1), 0), r.fixed);
        EXPECT_EQ(fixed_to(p, 0, true), r.fixed);
        EXPECT_EQ(p.pi.isVarRemoved(0), r.fixed);
    }
    {
        Preprocessor p; // a member whose soft literal also stands in a clause without the label's
        load_labelled(p, {{1}, {2}, {-1, -2}, {2, 3}}, {10, 4, c_top, c_top});
        EXPECT_FALSE(p.tryGSLE(code(-1), 0));
    }
    {
        Preprocessor p; // a label whose hard literal occurs nowhere is fixed by the pass
        load_labelled(p, {{1}, {-2, 3}}, {5, c_top});
        EXPECT_EQ(p.doGSLE(), 1);
        EXPECT_TRUE(fixed_to(p, 0, true));
        EXPECT_TRUE(p.doGSLE2());
    }
}

TEST_F(mxpr_label_techniques, binary_core_removal_step) {
    // Labels p = 1 and q = 2 of weight 4, hard (-p | -q), (-p | a), (-q | b).
    Preprocessor p;
    load_labelled(p, {{1}, {2}, {-1, -2}, {-1, 3}, {-2, 4}}, {4, 4, c_top, c_top, c_top});
    EXPECT_EQ(p.doBCR(), 1);
    EXPECT_EQ(live(p), 2);
    EXPECT_TRUE(has_live(p, codes({-2, 3, 4})));
    EXPECT_TRUE(has_live(p, codes({2})));
    EXPECT_EQ(p.pi.labelWeight(1, 0), 4u);
    EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{4}));
    ASSERT_EQ(p.trace.recordTypes.back(), Trace::bcr);
    EXPECT_EQ(p.trace.recordData.back(), (zt::zt_vector<int>{code(-1), code(-2), code(3), -1}));
    EXPECT_TRUE(p.pi.isVarRemoved(0));
    EXPECT_TRUE(p.doBCR2());
}

TEST_F(mxpr_label_techniques, binary_core_removal_refusals) {
    struct row {
        const char* why;
        mxpr_test::clauses cls;
        zt::zt_vector<uint64_t> w;
        int steps;
    };
    const zt::zt_vector<row> table = {
        {"weights differ", {{1}, {2}, {-1, -2}, {-1, 3}, {-2, 4}}, {4, 5, c_top, c_top, c_top}, 0},
        {"another clause holds both", {{1}, {2}, {-1, -2}, {-1, -2, 3}, {-2, 4}}, {4, 4, c_top, c_top, c_top}, 0},
        {"nine new clauses over the bound of eight",
         {{1}, {2}, {-1, -2}, {-1, 3}, {-1, 4}, {-1, 5}, {-2, 6}, {-2, 7}, {-2, 8}},
         {4, 4, c_top, c_top, c_top, c_top, c_top, c_top, c_top},
         0},
        {"one of the nine tautological",
         {{1}, {2}, {-1, -2}, {-1, 3}, {-1, 4}, {-1, -6}, {-2, 6}, {-2, 7}, {-2, 8}},
         {4, 4, c_top, c_top, c_top, c_top, c_top, c_top, c_top},
         1},
        {"label literal in a second clause", {{1}, {2}, {-1, -2}, {-1, 3}, {-2, 4}, {1, 2, 3}},
         {4, 4, c_top, c_top, c_top, c_top}, 0},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.why);
        Preprocessor p;
        load_labelled(p, r.cls, r.w);
        const int before = live(p);
        EXPECT_EQ(p.doBCR(), r.steps);
        // A step removes the soft unit, (-p | -q), three clauses of each side, and adds eight.
        EXPECT_EQ(live(p), before);
        EXPECT_EQ(p.trace.recordTypes.size(), static_cast<size_t>(r.steps));
    }
    Preprocessor empty; // the step without a soft unit on one side changes nothing
    empty.init1({{-1, -2}, {-1, 3}, {-2, 4}, {-2, 5}}, {c_top, c_top, c_top, c_top}, c_top);
    EXPECT_EQ(empty.tryBCR(0, code(-1)), 0);
    EXPECT_EQ(live(empty), 4);
}

TEST_F(mxpr_label_techniques, at_most_one_groups) {
    {
        Preprocessor p; // p (5) and q (3) exclude each other; letter m
        p.init1({{1}, {2}, {-1, -2}}, {5, 3, c_top}, c_top);
        ASSERT_TRUE(p.preprocess("#m", c_unlimited, false, false, true, false));
        EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{3}));
        EXPECT_EQ(p.pi.labelMask[1], 0u);
        EXPECT_EQ(p.pi.litClauses[code(2)].size(), 1u); // (p | q | x) only
        EXPECT_EQ(p.pi.labelWeight(0, 0), 2u);
        ASSERT_EQ(p.pi.vars, 3);
        EXPECT_TRUE(has_live(p, {code(1), code(2), 4}));
        ASSERT_EQ(p.pi.litClauses[5].size(), 1u);
        EXPECT_EQ(p.pi.clauses[static_cast<size_t>(p.pi.litClauses[5][0])].weights, (zt::zt_vector<uint64_t>{3}));
    }
    {
        Preprocessor p; // the same with G: p reaches 0, q flips with 2
        p.init1({{1}, {2}, {-1, -2}}, {5, 3, c_top}, c_top);
        ASSERT_TRUE(p.preprocess("#G", c_unlimited, false, false, true, false));
        EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{3}));
        EXPECT_EQ(p.pi.labelMask[0], 0u);
        EXPECT_EQ(p.pi.slabelPolarity(1), 2);
        EXPECT_EQ(p.pi.labelWeight(1, 0), 2u);
        EXPECT_TRUE(has_live(p, codes({-2})));
        EXPECT_FALSE(has_live(p, codes({2})));
        EXPECT_EQ(p.stats["AM1_litFlips"], 1);
        EXPECT_EQ(p.stats["AM1G_extra"], 0);
        ASSERT_EQ(p.pi.litClauses[5].size(), 1u);
        EXPECT_EQ(p.pi.clauses[static_cast<size_t>(p.pi.litClauses[5][0])].weights, (zt::zt_vector<uint64_t>{5}));
    }
    {
        Preprocessor p; // three mutually exclusive labels of weight 2
        p.init1({{1}, {2}, {3}, {-1, -2}, {-1, -3}, {-2, -3}}, {2, 2, 2, c_top, c_top, c_top}, c_top);
        ASSERT_TRUE(p.preprocess("#m", c_unlimited, false, false, true, false));
        EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{4}));
        for (int v = 0; v < 3; ++v) EXPECT_EQ(p.pi.labelMask[static_cast<size_t>(v)], 0u) << v;
        EXPECT_TRUE(has_live(p, {code(1), code(2), code(3), 6}));
    }
    {
        Preprocessor p; // stratified with weights 1: no group; the failing label is still fixed
        p.init1({{1}, {2}, {3}, {-1, -2}, {-3, 4}, {-3, -4}}, {1, 1, 1, c_top, c_top, c_top}, c_top);
        ASSERT_TRUE(p.preprocess("#S", c_unlimited, false, false, true, false));
        EXPECT_TRUE(fixed_to(p, 2, false));
        EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{1})); // its emptied soft unit
        EXPECT_EQ(p.pi.vars, 4);
    }
    {
        Preprocessor p; // labels of different objectives are never grouped
        p.init3({{1}, {2}, {-1, -2}}, {{5, 0}, {0, 3}, {}}, c_top);
        ASSERT_TRUE(p.preprocess("#m", c_unlimited, false, false, true, false));
        EXPECT_EQ(p.pi.vars, 2);
        EXPECT_EQ(p.pi.labelWeight(0, 0), 5u);
        EXPECT_EQ(p.pi.labelWeight(1, 1), 3u);
    }
}

// Subsumed labels, SIE pairs and label substitution on small fixtures.
namespace {

void load_small(Preprocessor& p, const mxpr_test::clauses& cls, const zt::zt_vector<uint64_t>& w) {
    mxpr_test::load_labelled(p, cls, w, c_top, "lit");
}

constexpr uint64_t c_h = c_top;

} // namespace

TEST_F(mxpr_label_techniques, subsumed_labels) {
    struct row {
        uint64_t wx, wy;
        bool xFixed, yFixed;
    };
    // Hard literal of label 1 in clauses {a, b}, of label 2 in {a, b, c}.
    for (const row& r : zt::zt_vector<row>{{7, 5, true, false}, {4, 5, false, false}, {5, 5, true, false}}) {
        Preprocessor p;
        load_small(p, {{1}, {2}, {-1, -2, 3}, {-1, -2, 4}, {-2, 5, 6}}, {r.wx, r.wy, c_h, c_h, c_h});
        p.doSLE();
        EXPECT_EQ(fixed_to(p, 0, true), r.xFixed) << r.wx;
        EXPECT_EQ(fixed_to(p, 1, true), r.yFixed) << r.wx;
        EXPECT_TRUE(p.doSLE2());
    }
    // Equal clause sets and weights: the first argument is fixed.
    Preprocessor q;
    load_small(q, {{1}, {2}, {-1, -2, 3}}, {5, 5, c_h});
    EXPECT_TRUE(q.trySLESlow(1, 0));
    EXPECT_TRUE(fixed_to(q, 1, true));
    // A label whose hard literal occurs nowhere is fixed on.
    Preprocessor r;
    load_small(r, {{1}, {2, 3}}, {5, c_h});
    EXPECT_EQ(r.doSLE(), 1);
    EXPECT_TRUE(fixed_to(r, 0, true));
}

TEST_F(mxpr_label_techniques, sie_pairs) {
    // (x | y), (x | y | z), -y only in (-y | -x | w): y true and x false.
    Preprocessor p;
    load_small(p, {{1, 2}, {1, 2, 3}, {-2, -1, 4}, {-3, 4, 5}}, {c_h, c_h, c_h, c_h});
    EXPECT_GT(p.trySIE(code(1)), 0);
    EXPECT_TRUE(fixed_to(p, 1, true));
    EXPECT_TRUE(fixed_to(p, 0, false));
    // A literal in no clause is set false.
    Preprocessor q;
    load_small(q, {{-1, 2}, {-1, 3}}, {c_h, c_h});
    EXPECT_EQ(q.trySIE(code(1)), 2);
    EXPECT_TRUE(fixed_to(q, 0, false));
    // x1 = x2 = false satisfies both clauses; afterwards nothing is touched.
    Preprocessor r;
    load_small(r, {{-1, 2}, {1, -2}}, {c_h, c_h});
    EXPECT_EQ(r.doSIE(), 2);
    EXPECT_EQ(r.doSIE(), 0);
    EXPECT_TRUE(r.pi.touched.getTouchedLiterals(itr::SIE).empty());
    EXPECT_EQ(r.doSIE(), 0);
    EXPECT_TRUE(r.doSIE2());
}

TEST_F(mxpr_label_techniques, label_substitution) {
    // Soft literal -1 (label hard literal 1): with (1 | a) relaxed, (-a | b) is blocked on -a; the
    // clauses around b block nothing.
    Preprocessor p;
    load_small(p, {{-1}, {1, 2}, {-2, 3}, {3, 4}, {3, -4}, {-3, 5}, {-3, -5}}, {4, c_h, c_h, c_h, c_h, c_h, c_h});
    EXPECT_EQ(p.tryLS(code(-1)), 1);
    EXPECT_TRUE(has_live(p, codes({1, -2, 3})));
    ASSERT_EQ(p.trace.recordTypes.size(), 1u);
    EXPECT_EQ(p.trace.recordTypes[0], Trace::ls);
    EXPECT_EQ(p.trace.recordData[0], (zt::zt_vector<int>{code(1), code(-2), code(3)}));
    // A label whose hard literal occurs nowhere.
    Preprocessor q;
    load_small(q, {{-1}, {2, 3}}, {4, c_h});
    EXPECT_EQ(q.tryLS(code(-1)), 0);
    EXPECT_TRUE(q.trace.recordTypes.empty());
}
