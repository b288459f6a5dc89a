// Blocked clause elimination and the binary implication graph technique on small fixtures: the
// order and trace of blocked clause removals, the skip test, equivalent literals, the
// contradiction case and the labelling step of letter h.
#include <gtest/gtest.h>

#include <unordered_map>

#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/brute_force.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::fixed_to;
using mxpr_test::has_live;

namespace {

constexpr uint64_t c_hard = mxpr_test::c_top;

void load_labelled(Preprocessor& p, const mxpr_test::clauses& cls, const zt::zt_vector<uint64_t>& w) {
    mxpr_test::load_labelled(p, cls, w, c_hard, "beh");
}

class mxpr_graph_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_graph_techniques, blocked_clauses_go_in_order_with_their_trace) {
    // (x | a), (-x | -a | b): -x first blocks the second clause, then x is pure.
    Preprocessor p;
    load_labelled(p, {{1, 2}, {-1, -2, 3}}, {c_hard, c_hard});
    EXPECT_EQ(p.tryBCE(code(-1)), 1);
    EXPECT_EQ(p.tryBCE(code(1)), 1);
    ASSERT_EQ(p.trace.recordTypes.size(), 2u);
    EXPECT_EQ(p.trace.recordData[0], (zt::zt_vector<int>{code(-1), code(-2), code(3)}));
    EXPECT_EQ(p.trace.recordData[1], (zt::zt_vector<int>{code(1), code(2)}));
    EXPECT_EQ(mxpr_test::live(p), 0);
    // A clause blocked on a non-label literal goes even with a label literal in it; the label's
    // soft unit stays. Variable 1 is a label, 2 occurs only positively.
    Preprocessor q;
    load_labelled(q, {{1}, {-1, 2}, {-1, 3, 4}, {-3, 4}, {3, -4}}, {5, c_hard, c_hard, c_hard, c_hard});
    EXPECT_GE(q.doBCE(), 1);
    EXPECT_TRUE(has_live(q, codes({1})));
    EXPECT_FALSE(has_live(q, codes({-1, 2})));
    EXPECT_TRUE(q.doBCE2());
}

TEST_F(mxpr_graph_techniques, blocked_clause_skip_test) {
    // vars - 1 labels and one variable w with a clause blocked on it: from 80 candidates on, 20
    // probes decide whether the full sweep runs; a probe drawing a label counts and does nothing.
    struct row {
        int vars, skip;
        bool probes;
    };
    for (const row& r : zt::zt_vector<row>{{80, 20, true}, {79, 20, false}, {80, 0, false}, {200, 20, true}}) {
        SCOPED_TRACE(r.vars);
        mxpr_test::clauses cls;
        mxpr_test::weights w;
        for (int v = 1; v < r.vars; ++v) {
            cls.push_back({v});
            w.push_back(3);
        }
        cls.push_back({r.vars, 1});
        w.push_back(c_hard);
        Preprocessor p;
        load_labelled(p, cls, w);
        p.opt.skipTechnique = r.skip;
        const int n = p.doBCE();
        EXPECT_EQ(n == 0, has_live(p, codes({1, r.vars})));
        if (!r.probes) { EXPECT_EQ(n, 1); }
    }
}

TEST_F(mxpr_graph_techniques, equivalent_literals_are_substituted) {
    // 1 <-> 2: 2 is replaced by 1, the equivalence clauses vanish as tautologies.
    Preprocessor p;
    load_labelled(p, {{-1, 2}, {-2, 1}, {2, 3, 4}, {-2, -1, 5}, {-2, 3}}, {c_hard, c_hard, c_hard, c_hard, c_hard});
    EXPECT_EQ(p.doBIG(false), 1);
    EXPECT_TRUE(has_live(p, codes({1, 3, 4})));
    EXPECT_TRUE(has_live(p, codes({-1, 5})));
    EXPECT_TRUE(has_live(p, codes({-1, 3})));
    EXPECT_FALSE(has_live(p, codes({-1, 2})));
    ASSERT_EQ(p.trace.recordTypes.size(), 1u);
    EXPECT_EQ(p.trace.recordTypes[0], Trace::equality);
    EXPECT_EQ(p.trace.recordData[0], (zt::zt_vector<int>{code(1), code(2)}));
    EXPECT_TRUE(p.doBIG2(false));
    // Binary clauses over a label are no edges.
    Preprocessor q;
    load_labelled(q, {{1}, {-1, 2}, {-2, 1}}, {5, c_hard, c_hard});
    EXPECT_EQ(q.doBIG(false), 0);
}

TEST_F(mxpr_graph_techniques, a_literal_equivalent_to_its_complement_is_a_contradiction) {
    Preprocessor p;
    load_labelled(p, {{-1, 2}, {-2, -1}, {1, 2}, {-2, 1}, {2, 3, 4}}, {c_hard, c_hard, c_hard, c_hard, c_hard});
    EXPECT_EQ(p.doBIG(false), 0);
    EXPECT_TRUE(has_live(p, codes({1})));
    EXPECT_TRUE(has_live(p, codes({-1})));
    EXPECT_FALSE(has_live(p, codes({2, 3, 4})));
}

TEST_F(mxpr_graph_techniques, labelling_step_of_letter_h) {
    // a -> b -> c: a is dropped from (a | c | e), since a implies c. Letter e never does it.
    for (const bool extra : {false, true}) {
        Preprocessor p;
        load_labelled(p, {{-1, 2}, {-2, 3}, {1, 3, 5}}, {c_hard, c_hard, c_hard});
        p.doBIG(extra);
        EXPECT_EQ(has_live(p, codes({3, 5})), extra);
        EXPECT_EQ(p.bigHPhaseDone, extra);
    }
    // A failed literal: a -> b, a -> -b fixes a false; (a | x | y) with a -> ... not covered.
    Preprocessor p;
    load_labelled(p, {{-1, 2}, {-1, -2}, {1, 3, 4}}, {c_hard, c_hard, c_hard});
    EXPECT_GT(p.doBIG(true), 0);
    EXPECT_TRUE(fixed_to(p, 0, false));
    // At most once per preprocessor.
    Preprocessor q;
    load_labelled(q, {{-1, 2}, {-2, 3}, {1, 3, 5}, {-6, 7}, {-7, 8}, {6, 8, 9}}, {c_hard, c_hard, c_hard, c_hard,
                                                                               c_hard, c_hard});
    q.doBIG(true);
    EXPECT_EQ(has_live(q, codes({3, 5})) + has_live(q, codes({8, 9})), 1);
}

TEST_F(mxpr_graph_techniques, variable_addition_replaces_a_grid_of_clauses) {
    // (a | c), (a | d), (a | e), (b | c), (b | d), (b | e): five clauses over a new variable x.
    Preprocessor p;
    load_labelled(p, {{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}, {c_hard, c_hard, c_hard, c_hard, c_hard, c_hard});
    std::unordered_map<unsigned long, int> table;
    EXPECT_EQ(p.tryBVA(code(1), table), 1);
    ASSERT_EQ(p.pi.vars, 6);
    EXPECT_EQ(mxpr_test::live(p), 5);
    for (const auto& c : {codes({1, 6}), codes({2, 6}), codes({3, -6}), codes({4, -6}), codes({5, -6})})
        EXPECT_TRUE(has_live(p, c));
    // Two by two saves nothing.
    Preprocessor q;
    load_labelled(q, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}, {c_hard, c_hard, c_hard, c_hard});
    EXPECT_EQ(q.tryBVA(code(1), table), 0);
    EXPECT_EQ(q.pi.vars, 4);
}

TEST_F(mxpr_graph_techniques, variable_addition_strengthens) {
    // (b | c | d), (b | e), (-b | c | d): the last goes and the first loses b.
    Preprocessor p;
    load_labelled(p, {{1, 3, 4}, {1, 5}, {-1, 3, 4}}, {c_hard, c_hard, c_hard});
    std::unordered_map<unsigned long, int> table;
    EXPECT_EQ(p.tryBVA(code(1), table), 1);
    EXPECT_TRUE(has_live(p, codes({3, 4})));
    EXPECT_TRUE(has_live(p, codes({1, 5})));
    EXPECT_FALSE(has_live(p, codes({-1, 3, 4})));
    // A clause whose rest is counted once in a non-empty table is skipped.
    Preprocessor q;
    load_labelled(q, {{1, 3, 4}, {-1, 3, 4}}, {c_hard, c_hard});
    std::unordered_map<unsigned long, int> counted;
    zt::zt_vector<int> only = codes({1, 3, 4});
    q.addBVAHash(only, counted);
    EXPECT_EQ(q.tryBVA(code(1), counted), 0);
    EXPECT_TRUE(has_live(q, codes({-1, 3, 4})));
}
