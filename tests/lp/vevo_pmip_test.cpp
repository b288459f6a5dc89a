// The VEVO engine's parallel MIP run: optimum against the single run, maximisation, infeasible
// and presolve-solved models ending at once, the solution file from the parallel solution, and
// short time limits of either parameter.
#include <chrono>
#include <cmath>
#include <string>

#include "../pmip/pmip_test_env.h"
#include "app/base_factory.h"
#include "reader_test_support.h"

namespace {

using zt::lp::c_infinity;
using zt::lp::var_type;
using string_map = zt::application::string_map;

struct engine_run {
    int status = -1;
    double seconds = 0;
    double objective = 0;
    std::vector<double> x;
    std::string log;
};

engine_run run(string_map values, const std::shared_ptr<zt::lp::lp_storage>& storage) {
    engine_run r;
    zt::base_factory factory;
    values.emplace("vevo.algorithm_enable", "true");
    r.log = app_test::capture_console([&] {
        EXPECT_TRUE(factory.init(values));
        if (storage) factory.set_input_lp_storage(storage);
        const auto t0 = std::chrono::steady_clock::now();
        r.status = factory.run();
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.objective = factory.get_lp_solution(zt::algorithm_type::vevo)->get_objective_value();
        r.x = factory.get_lp_solution(zt::algorithm_type::vevo)->get_full_x().data;
        factory.stop();
    });
    return r;
}

// max 5a + 4b + 3c  s.t.  2a + 3b + c <= 5,  4a + b + 2c <= 11,  3a + 4b + 2c <= 8, integers in
// [0, 3]: the optimum 13 at (2, 0, 1) by enumeration.
std::shared_ptr<zt::lp::lp_storage> small_mip(bool maximize = true) {
    return lp_test::make_storage({{0, 3, var_type::integer}, {0, 3, var_type::integer}, {0, 3, var_type::integer}},
                                 {{-c_infinity, 5}, {-c_infinity, 11}, {-c_infinity, 8}},
                                 {{0, 0, 2}, {0, 1, 3}, {0, 2, 1}, {1, 0, 4}, {1, 1, 1}, {1, 2, 2}, {2, 0, 3}, {2, 1, 4}, {2, 2, 2}},
                                 {5, 4, 3}, maximize);
}

double enumerate_best() {
    double best = -1;
    for (int a = 0; a <= 3; ++a)
        for (int b = 0; b <= 3; ++b)
            for (int c = 0; c <= 3; ++c)
                if (2 * a + 3 * b + c <= 5 && 4 * a + b + 2 * c <= 11 && 3 * a + 4 * b + 2 * c <= 8)
                    best = std::max(best, 5.0 * a + 4 * b + 3 * c);
    return best;
}

const string_map c_pmip = {{"vevo.pmip_use", "true"}, {"vevo.pmip_threads", "4"}, {"vevo.pmip_time_limit", "30"}};

TEST(vevo_pmip, small_mip_matches_the_single_run_and_enumeration) {
    app_test::scratch_dir dir;
    const engine_run single = run({}, small_mip());
    const engine_run parallel = run(c_pmip, small_mip());
    EXPECT_EQ(parallel.status, 30) << parallel.log;
    EXPECT_NE(parallel.log.find("    Root worker result = OPTIMUM"), std::string::npos);
    EXPECT_NE(parallel.log.find("[PMIP solving start] ----- {threads = 4}"), std::string::npos);
    EXPECT_NE(parallel.log.find("New obj_sense = min"), std::string::npos);
    EXPECT_NE(parallel.log.find("{obj_sense = max}"), std::string::npos);
    EXPECT_EQ(parallel.log.find("VEVO model status ="), std::string::npos); // no model status line on this road
    EXPECT_NEAR(parallel.objective, enumerate_best(), 1e-6);
    EXPECT_NEAR(parallel.objective, single.objective, 1e-6);
}

TEST(vevo_pmip, infeasible_and_presolved_models_end_at_once) {
    app_test::scratch_dir dir;
    string_map generous = c_pmip;
    generous["vevo.pmip_time_limit"] = "600";
    // x + y >= 3 over binaries.
    auto infeasible = lp_test::make_storage({{0, 1, var_type::integer}, {0, 1, var_type::integer}}, {{3, c_infinity}},
                                            {{0, 0, 1}, {0, 1, 1}}, {1, 1});
    engine_run r = run(generous, infeasible);
    EXPECT_EQ(r.status, 20) << r.log;
    auto trivial = lp_test::make_storage({{0, 3, var_type::integer}}, {{-c_infinity, 2}}, {{0, 0, 1}}, {1}, true);
    r = run(generous, trivial);
    EXPECT_EQ(r.status, 30) << r.log;
    ASSERT_EQ(r.x.size(), 1u);
    EXPECT_NEAR(r.x[0], 2.0, 1e-9);
}

TEST(vevo_pmip, the_solution_file_holds_the_parallel_solution) {
    app_test::scratch_dir dir;
    string_map values = c_pmip;
    values["vevo.write_solution_file"] = "sol.txt";
    auto s = small_mip();
    s->set_model_name("pm");
    const engine_run r = run(values, s);
    EXPECT_EQ(r.status, 30) << r.log;
    const std::string text = reader_test::read_text("pm_sol.txt");
    EXPECT_NE(text.find("Objective"), std::string::npos) << text << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_NE(text.find("13"), std::string::npos) << text;
}

// A limit of 10 s or less leaves a margin of a tenth of it; the engine's own time limit bounds the
// parallel run too. A MIP that needs far longer ends close to the limit, a small one is solved.
TEST(vevo_pmip, short_limits_of_either_parameter_hold_to_the_limit) {
    app_test::scratch_dir dir;
    const struct {
        const char* name;
        string_map values;
    } table[] = {
        {"pmip limit", {{"vevo.pmip_use", "true"}, {"vevo.pmip_threads", "4"}, {"vevo.pmip_time_limit", "2"}}},
        {"engine limit",
         {{"vevo.pmip_use", "true"}, {"vevo.pmip_threads", "4"}, {"vevo.pmip_time_limit", "40"}, {"vevo.time_limit", "2"}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const engine_run hard = run(row.values, pmip_test::market_split(7));
        EXPECT_NE(hard.status, 30) << hard.log;
        EXPECT_NE(hard.status, 20) << hard.log;
        // It ran until its limit stopped the workers (how soon after the limit it ended is a figure
        // of bench/, not a check here).
        EXPECT_NE(hard.log.find("model status = Interrupted by user(17)"), std::string::npos)
            << hard.log.substr(hard.log.size() > 4000 ? hard.log.size() - 4000 : 0);
        const engine_run small = run(row.values, small_mip());
        EXPECT_EQ(small.status, 30) << small.log;
        EXPECT_NEAR(small.objective, enumerate_best(), 1e-6);
    }
}

// Node presolve runs at tolerances of 1e-10, at which HiGHS calls this feasible MIP (equality rows
// with coefficients of 1/120) infeasible: the parallel run still reaches the single run's optimum
// rather than reporting the model infeasible.
TEST(vevo_pmip, a_mip_refused_by_presolve_at_tight_tolerances_still_reaches_its_optimum) {
    app_test::scratch_dir dir;
    const std::string file = std::string(TVX_HIGHS_INSTANCES) + "/2122.lp";
    const engine_run single = run({{"input_lp_file", file}}, nullptr);
    string_map values = c_pmip;
    values["input_lp_file"] = file;
    // A few seconds in an optimised build; no time limit, so that a slow or busy machine reaches the
    // same answer (ctest's guard ends a hung run).
    values["vevo.pmip_time_limit"] = "1e6";
    const engine_run parallel = run(values, nullptr);
    ASSERT_EQ(single.status, 30) << single.log;
    EXPECT_EQ(parallel.status, 30) << parallel.log.substr(parallel.log.size() > 4000 ? parallel.log.size() - 4000 : 0);
    // The single run stops within HiGHS's default relative gap of 1e-4; the workers run with none.
    EXPECT_NEAR(parallel.objective, single.objective, 1e-4 * std::fabs(single.objective));
}

// A model without integer columns is solved as the single run solves it, without the parallel MIP
// and without an error line: the same status and objective, on feasible, infeasible and unbounded LPs.
TEST(vevo_pmip, a_model_without_integer_columns_is_solved_by_one_run) {
    app_test::scratch_dir dir;
    const lp_test::col_def x{0, c_infinity, var_type::floating};
    const struct {
        const char* name;
        std::shared_ptr<zt::lp::lp_storage> storage;
        int status;
        double objective;
    } table[] = {
        // max x + y  s.t.  x + 2y <= 4,  3x + y <= 6: 2.8 at (1.6, 1.2).
        {"feasible", lp_test::make_storage({x, x}, {{-c_infinity, 4}, {-c_infinity, 6}}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}},
                                           {1, 1}, true),
         30, 2.8},
        // x + y <= 4 and x + y >= 6.
        {"infeasible", lp_test::make_storage({x, x}, {{-c_infinity, 4}, {6, c_infinity}}, {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}},
                                             {1, 1}, true),
         20, 0},
        // max x  s.t.  x - y <= 1.
        {"unbounded", lp_test::make_storage({x, x}, {{-c_infinity, 1}}, {{0, 0, 1}, {0, 1, -1}}, {1, 0}, true), 20, 0},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        const engine_run single = run({}, t.storage);
        const engine_run parallel = run(c_pmip, t.storage);
        EXPECT_EQ(single.status, t.status) << single.log;
        EXPECT_EQ(parallel.status, t.status) << parallel.log;
        EXPECT_EQ(parallel.log.find("ERROR"), std::string::npos) << parallel.log;
        EXPECT_EQ(parallel.log.find("[PMIP solving start]"), std::string::npos) << parallel.log;
        EXPECT_NE(parallel.log.find("The model has no integer columns: it is solved by one HiGHS run"), std::string::npos);
        if (t.status == 30) {
            EXPECT_NEAR(parallel.objective, t.objective, 1e-9);
            EXPECT_NEAR(parallel.objective, single.objective, 1e-9);
        }
    }
}

} // namespace
