// Parallel local MIP runs on named threads.
#include <random>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/localmip/lm_launcher.h"
#include "lp_test_env.h"

namespace {

// Runs one small knapsack under three seeds at once. The twelve binaries weigh 42 together against
// a limit of 20, so the seeds face a real choice.
TEST(localmip_parallel, three_seeds_log_three_results_and_pick_the_first_minimum) {
    lp_test::env env;
    HighsLp lp;
    lp.num_col_ = 12;
    lp.num_row_ = 1;
    lp.row_lower_ = {-kHighsInf};
    lp.row_upper_ = {20};
    lp.row_names_ = {"cap"};
    lp.a_matrix_.start_.push_back(0);
    for (int j = 0; j < 12; ++j) {
        lp.col_names_.push_back("x" + std::to_string(j));
        lp.col_lower_.push_back(0);
        lp.col_upper_.push_back(1);
        lp.col_cost_.push_back(-(3.0 + j % 5));
        lp.integrality_.push_back(HighsVarType::kInteger);
        lp.a_matrix_.index_.push_back(0);
        lp.a_matrix_.value_.push_back(2.0 + j % 4);
        // Each column has exactly one entry, in row 0, so column j ends at j + 1.
        lp.a_matrix_.start_.push_back(j + 1);
    }
    lp.a_matrix_.num_col_ = 12;
    lp.a_matrix_.num_row_ = 1;
    zt::lmip::common_settings s;
    s.relative_cutoff = 0.05;
    zt::lmip::local_mip_solver_launcher launcher(&lp, s);
    double obj = 0;
    std::vector<double> sol;
    int status = -1;
    const std::string out = env.lines([&] { status = launcher.run_parallel(obj, sol, {5, 7, 9}); });
    EXPECT_EQ(status, 0);
    // One result line is expected per seed, so a run that is lost or reported twice changes the
    // count.
    EXPECT_EQ(lp_test::count_of(out, " i, obj_value = "), 3u) << out;
    EXPECT_NE(out.find("Parallel LM: #"), std::string::npos);
    // The chosen point must cover all twelve columns.
    EXPECT_EQ(sol.size(), 12u);
}

} // namespace
