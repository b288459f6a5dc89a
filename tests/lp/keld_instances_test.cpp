// The KELD dual simplex on the netlib-style instances it loads (integer columns relaxed), against
// HiGHS on the LP relaxation: optimum (through the front in simplex mode 1), verification and
// feasibility, or infeasibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engines/lp/keld/simplex_solver.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "keld_test_support.h"
#include "reader_test_support.h"

namespace {

std::shared_ptr<zt::lp::lp_storage> read_instance(keld_test::env& e, const char* name) {
    zt::keld::lp_parser_system readers;
    std::shared_ptr<zt::lp::lp_storage> s;
    e.root.lines([&] {
        if (readers.init() && readers.load_file_data(reader_test::instance(name))) s = readers.get_lp_storage();
    });
    return s;
}

// The front in simplex mode 1 with the verify switch on, timed.
struct front_answer {
    zt::result_status status = zt::result_status::unknown;
    bool verified = false;
    double objective = 0.0;
    std::vector<double> x;
    double seconds = 0.0;
};

front_answer run_front(keld_test::env& e, std::shared_ptr<zt::lp::lp_storage> s) {
    auto& params = keld_test::env::params();
    params.set_int64(317, 1);
    params.set_bool(310, true);
    front_answer a;
    zt::keld::simplex_solver front("f");
    e.root.lines([&] {
        if (!front.init() || !front.load_from_storage(s)) return;
        const auto start = std::chrono::steady_clock::now();
        a.status = front.solve();
        a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        a.verified = front.verify();
    });
    params.set_int64(317, 0);
    params.set_bool(310, false);
    if (front.get_dual_simplex().get_source_model()) {
        a.x = front.get_dual_simplex().get_source_model()->get_solution().get_full_x().data;
        a.objective = front.get_dual_simplex().get_source_model()->get_objective_value();
    }
    return a;
}

// verified: the loaded model's own check (absolute 1e-9 on every row) passes as well.
void expect_highs_optimum(keld_test::env& e, const std::vector<const char*>& names, bool verified = true) {
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto s = read_instance(e, name);
        ASSERT_TRUE(s);
        const keld_test::highs_answer h = keld_test::run_highs(*s);
        ASSERT_EQ(h.status, HighsModelStatus::kOptimal);
        const front_answer a = run_front(e, s);
        ASSERT_EQ(a.status, zt::result_status::sat);
        if (verified) {
            EXPECT_TRUE(a.verified);
        }
        EXPECT_NEAR(a.objective, h.objective, 1e-6 * std::max(1.0, std::fabs(h.objective)));
        EXPECT_LE(keld_test::max_violation(*s, a.x), 1e-7);
        std::printf("[ time     ] %s: %.3f s\n", name, a.seconds);   // the KELD bench times them
    }
}

TEST(keld_instances, optima_match_highs_and_verify) {
    keld_test::env e;
    expect_highs_optimum(e,
                         {"afiro.mps", "adlittle.mps", "avgas.mps", "blending.mps", "sctest.mps", "e226.mps",
                          "scrs8.mps", "shell.mps", "stair.mps", "standata.mps", "standgub.mps", "standmps.mps",
                          "qap04.mps", "bell5.mps", "dcmulti.mps", "egout.mps", "flugpl.mps", "gesa2.mps", "lseu.mps",
                          "p0548.mps", "rgn.mps", "sp150x300d.mps", "gt2.mps", "2171.mps", "issue-2290.mps"});
}

// The largest netlib LPs of the check instances: the history is rebuilt every 100 basis changes
// and the ratio test is bounded, so the rounding neither turns reduced costs nor makes the bases
// singular.
TEST(keld_instances, large_netlib_lps_reach_the_highs_optimum) {
    keld_test::env e;
    expect_highs_optimum(e, {"25fv47.mps", "80bau3b.mps"});
    // greenbea's optimum has basic values near 3.3e8 with unit coefficients in two equality rows:
    // one step of a double there is 6e-8, above the model check's absolute 1e-9 (HiGHS's own
    // solution misses the same two rows by 2e-8), so only the limits and rows to 1e-7 and
    // HiGHS's objective are asserted.
    expect_highs_optimum(e, {"greenbea.mps"}, false);
}

// Instances whose basic values, left as the iterations update them, miss the rows by more than the
// verification's tolerance: the final values are refined through the basis.
TEST(keld_instances, refined_solutions_verify_on_ill_scaled_instances) {
    keld_test::env e;
    for (const char* name : {"israel.mps", "etamacro.mps", "gas11.mps"}) {
        SCOPED_TRACE(name);
        auto s = read_instance(e, name);
        ASSERT_TRUE(s);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        ASSERT_TRUE(a.ok);
        EXPECT_TRUE(a.verified);
        EXPECT_LE(keld_test::max_violation(*s, a.x), 1e-9);
        // HiGHS does not take gas11's matrix (entries at its small-value limit) through the wrapper.
        const keld_test::highs_answer h = keld_test::run_highs(*s);
        if (h.status == HighsModelStatus::kOptimal)
            EXPECT_NEAR(a.objective, h.objective, 1e-6 * std::max(1.0, std::fabs(h.objective)));
        else
            EXPECT_STREQ(name, "gas11.mps");
    }
}

TEST(keld_instances, infeasible_relaxations_are_no_optimum) {
    keld_test::env e;
    for (const char* name : {"bgetam.mps", "box1.mps", "ex72a.mps", "forest6.mps", "galenet.mps", "klein1.mps",
                             "refinery.mps", "woodinfe.mps"}) {
        SCOPED_TRACE(name);
        auto s = read_instance(e, name);
        ASSERT_TRUE(s);
        ASSERT_EQ(keld_test::run_highs(*s).status, HighsModelStatus::kInfeasible);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        EXPECT_FALSE(a.ok);
        EXPECT_TRUE(a.unbound);
        EXPECT_FALSE(a.unconfirmed);
    }
}

} // namespace
