// Failed literal and equivalence probing with the binary redundancy tests on small fixtures:
// failed, forced and equivalent literals, the rotating start, the activation of redundancy bits
// and the stages of the binary test.
#include <gtest/gtest.h>

#include "engines/dade/solver_wrapper.h"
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
    mxpr_test::load_labelled(p, cls, w, c_hard, "UR");
}

bool has_equality(const Preprocessor& p, int a, int b) {
    for (size_t r = 0; r < p.trace.recordTypes.size(); ++r)
        if (p.trace.recordTypes[r] == Trace::equality && p.trace.recordData[r] == zt::zt_vector<int>{a, b}) return true;
    return false;
}

class mxpr_probing_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_probing_techniques, failed_forced_and_equivalent_literals) {
    {
        // x -> a and x -> -a: x fails.
        Preprocessor p;
        load_labelled(p, {{-1, 2}, {-1, -2}, {1, 3, 4}}, {c_hard, c_hard, c_hard});
        EXPECT_GE(p.doFLE(false, true, false, true, false, 0), 1);
        EXPECT_TRUE(fixed_to(p, 0, false));
    }
    {
        // x -> a and -x -> a: a is forced, x stays.
        Preprocessor p;
        load_labelled(p, {{-1, 2}, {1, 2}, {1, 3, 4}, {-1, -3, 4}}, {c_hard, c_hard, c_hard, c_hard});
        EXPECT_GE(p.doFLE(false, true, false, true, false, 0), 1);
        EXPECT_TRUE(fixed_to(p, 1, true));
        EXPECT_FALSE(p.pi.isVarRemoved(0));
    }
    {
        // x -> a and -x -> -a: merged into the literal with more occurrences (a), one record.
        Preprocessor p;
        load_labelled(p, {{-1, 2}, {1, -2}, {2, 3, 4}, {-2, 3, 5}, {1, 4, 5}}, {c_hard, c_hard, c_hard, c_hard, c_hard});
        EXPECT_GE(p.doFLE(false, true, false, true, false, 0), 1);
        EXPECT_TRUE(has_equality(p, code(2), code(1)));
        EXPECT_EQ(p.trace.recordTypes.size(), 1u);
        EXPECT_TRUE(has_live(p, codes({2, 4, 5})));
        EXPECT_TRUE(p.pi.isVarRemoved(0));
    }
}

TEST_F(mxpr_probing_techniques, equivalent_labels_merge_their_weights) {
    // Labels 1 (weight 3) and 2 (weight 4) with 1 <-> 2: one label of weight 7 remains.
    Preprocessor p;
    load_labelled(p, {{1}, {2}, {-1, 2}, {1, -2}, {-1, 3, 4}}, {3, 4, c_hard, c_hard, c_hard});
    EXPECT_GE(p.doFLE(false, true, false, true, false, 0), 1);
    uint64_t total = 0;
    int softs = 0;
    for (size_t c = 0; c < p.pi.clauses.size(); ++c)
        if (!p.pi.isClauseRemoved[c] && !p.pi.clauses[c].isHard()) {
            ++softs;
            total += p.pi.clauses[c].weight(0);
        }
    EXPECT_EQ(softs, 1);
    EXPECT_EQ(total, 7u);
    // Complementary labels 1 and -2 with 1 <-> 2: their common weight is removed.
    Preprocessor q;
    load_labelled(q, {{1}, {-2}, {-1, 2}, {1, -2}, {-1, 3, 4}}, {3, 4, c_hard, c_hard, c_hard});
    EXPECT_GE(q.doFLE(false, true, false, true, false, 0), 1);
    EXPECT_EQ(q.trace.removedWeight.at(0), 3u);
}

TEST_F(mxpr_probing_techniques, start_position_and_activation) {
    // Out of time at once: the pass records where it stopped; a completed pass keeps the start.
    Preprocessor p;
    load_labelled(p, {{-1, 2}, {-2, 3}, {-3, 4}}, {c_hard, c_hard, c_hard});
    p.flePosition = 2;
    p.doFLE(false, true, false, true, false, 0);
    EXPECT_EQ(p.flePosition, 2);
    Preprocessor q;
    load_labelled(q, {{-1, 2}, {-2, 3}, {-3, 4}}, {c_hard, c_hard, c_hard});
    q.rLog.timePlan(0, "UR");
    q.rLog.startTimer();
    q.flePosition = 1;
    EXPECT_EQ(q.doFLE(false, true, false, true, false, 0), 0);
    EXPECT_EQ(q.flePosition, 1);
    // Activation: one bit under the default limit, and it stays for a pass that requests 0.
    struct row {
        double limit;
        int requested, active;
    };
    for (const row& r : zt::zt_vector<row>{{1.0, 0b1010, 0b10}, {2.0, 0b1011, 0b11}, {8.0, 0x99, 0x99}, {1.0, 0, 0}}) {
        Preprocessor a;
        load_labelled(a, {{-1, 2}, {1, 3, 4}}, {c_hard, c_hard});
        a.opt.FLE_redTechniquesActivate = r.limit;
        a.doFLE(true, true, true, true, true, r.requested);
        EXPECT_EQ(a.fleActiveRedMask, r.active) << r.requested;
        a.doFLE(true, true, true, true, true, 0);
        EXPECT_EQ(a.fleActiveRedMask, r.active);
    }
}

TEST_F(mxpr_probing_techniques, binary_redundancy_stages) {
    Preprocessor p;
    // -b occurs nowhere: the resolution stage holds at once.
    load_labelled(p, {{1, 2}, {-1, 3}, {3, 4}}, {c_hard, c_hard, c_hard});
    p.prepareSatSolver();
    EXPECT_TRUE(p.testBinaryRedundancy(code(1), code(4), {}, {}, 0));
    // b implied by -a: the propagation stage holds, the resolution stage alone does not.
    Preprocessor q;
    load_labelled(q, {{1, 2}, {-2, 5}, {-5, 3}, {-3, 4}}, {c_hard, c_hard, c_hard, c_hard});
    q.prepareSatSolver();
    zt::zt_vector<int> alpha;
    q.satSolver->propagate({code(-1)}, alpha, 0);
    std::sort(alpha.begin(), alpha.end());
    EXPECT_FALSE(q.testBinaryRedundancy(code(1), code(-4), alpha, {}, 0));
    EXPECT_TRUE(q.testBinaryFPR(code(1), code(3), alpha, {}, false));
    // Mask 3 with -b failed: b is fixed true and the answer is no.
    Preprocessor r;
    load_labelled(r, {{-6, 2}, {-6, -2}, {1, 6, 3}, {-3, 4}, {-1, 4}}, {c_hard, c_hard, c_hard, c_hard, c_hard});
    r.prepareSatSolver();
    EXPECT_FALSE(r.testBinaryRedundancy(code(1), code(-6), {}, {}, 3));
    EXPECT_TRUE(fixed_to(r, 5, false));
}
