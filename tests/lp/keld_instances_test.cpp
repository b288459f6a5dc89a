// The KELD dual simplex on the netlib-style instances it loads (integer columns relaxed), against
// HiGHS on the LP relaxation: optimum, verification and feasibility, or infeasibility.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST(keld_instances, optima_match_highs_and_verify) {
    keld_test::env e;
    for (const char* name : {"afiro.mps", "adlittle.mps", "avgas.mps", "blending.mps", "e226.mps", "scrs8.mps",
                             "shell.mps", "stair.mps", "standata.mps", "standgub.mps", "standmps.mps", "qap04.mps",
                             "bell5.mps", "dcmulti.mps", "egout.mps", "flugpl.mps", "gesa2.mps", "lseu.mps",
                             "p0548.mps", "rgn.mps", "sp150x300d.mps", "gt2.mps", "2171.mps", "issue-2290.mps"}) {
        SCOPED_TRACE(name);
        auto s = read_instance(e, name);
        ASSERT_TRUE(s);
        const keld_test::highs_answer h = keld_test::run_highs(*s);
        ASSERT_EQ(h.status, HighsModelStatus::kOptimal);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        ASSERT_TRUE(a.ok);
        EXPECT_TRUE(a.verified);
        EXPECT_NEAR(a.objective, h.objective, 1e-6 * std::max(1.0, std::fabs(h.objective)));
        EXPECT_LE(keld_test::max_violation(*s, a.x), 1e-7);
    }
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

// greenbea is feasible and bounded (HiGHS solves it), but the product-form inverse loses its
// accuracy on it and phase one ends on an unbounded row that the model does not bear out: the
// front reports no verdict, stores no solution and writes the warning instead.
TEST(keld_instances, unconfirmed_verdict_on_lost_accuracy_is_not_reported) {
    keld_test::env e;
    auto s = read_instance(e, "greenbea.mps");
    ASSERT_TRUE(s);
    ASSERT_EQ(keld_test::run_highs(*s).status, HighsModelStatus::kOptimal);
    auto& params = keld_test::env::params();
    params.set_int64(317, 1);
    zt::keld::simplex_solver front("f");
    zt::result_status result = zt::result_status::unknown;
    const std::string log = e.root.lines([&] {
        ASSERT_TRUE(front.init());
        ASSERT_TRUE(front.load_from_storage(s));
        result = front.solve();
    });
    params.set_int64(317, 0);
    const zt::keld::dual_simplex& ds = front.get_dual_simplex();
    EXPECT_EQ(result, zt::result_status::unsat);
    EXPECT_FALSE(ds.is_optimum());
    EXPECT_FALSE(ds.is_unbound());
    EXPECT_TRUE(ds.is_unconfirmed());
    EXPECT_NE(log.find("result is not confirmed: the basis lost numerical accuracy (iterations = "), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Problem is dual infeasible"), std::string::npos) << log;
    EXPECT_EQ(log.find("task dual infeasible"), std::string::npos) << log;
    EXPECT_EQ(log.find("result - unbound"), std::string::npos) << log;
    // The loaded model's solution keeps the zeros it was loaded with.
    const std::vector<double>& x = ds.get_source_model()->get_solution().get_full_x().data;
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return v == 0.0; }));
}

} // namespace
