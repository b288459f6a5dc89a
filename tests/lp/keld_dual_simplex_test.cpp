// The KELD dual simplex against independent answers: hand-solved LPs, random bounded LPs against
// HiGHS, infeasible and unbounded LPs by construction, degenerate cycling examples and the
// iteration limit.
#include <gtest/gtest.h>

#include <random>

#include "keld_test_support.h"

namespace {

using keld_test::c_infinity;
using zt::lp::var_type;

constexpr var_type fl = var_type::floating;

struct hand_case {
    const char* name;
    std::vector<lp_test::col_def> cols;
    std::vector<lp_test::row_def> rows;
    std::vector<lp_test::cell_def> cells;
    std::vector<double> objective;
    bool maximize;
    double optimum;
    std::vector<double> x;  // expected columns, empty when not unique
};

TEST(keld_dual_simplex, hand_solved_lps) {
    keld_test::env e;
    const std::vector<hand_case> cases = {
        // max x + y, x + 2y <= 4, 3x + y <= 6: (1.6, 1.2).
        {"two_rows_max", {{0, c_infinity, fl}, {0, c_infinity, fl}}, {{-c_infinity, 4}, {-c_infinity, 6}},
         {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}}, {1, 1}, true, 2.8, {1.6, 1.2}},
        // min x + y, x + y >= 2, x - y = 1: (1.5, 0.5).
        {"equality_and_cover", {{0, c_infinity, fl}, {0, c_infinity, fl}}, {{2, c_infinity}, {1, 1}},
         {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}}, {1, 1}, false, 2.0, {1.5, 0.5}},
        // Upper-only and free columns: min -2x + y, x <= 5, y free, y - x >= -2: x = 5, y = 3.
        {"upper_only_and_free", {{-c_infinity, 5, fl}, {-c_infinity, c_infinity, fl}}, {{-2, c_infinity}},
         {{0, 0, -1}, {0, 1, 1}}, {-2, 1}, false, -7.0, {5, 3}},
        // Boxed and shifted: max 2x + 3y, x in [2, 10], y in [-1, 4], x + y <= 9: (5, 4).
        {"boxed_shifted", {{2, 10, fl}, {-1, 4, fl}}, {{-c_infinity, 9}}, {{0, 0, 1}, {0, 1, 1}}, {2, 3}, true, 22.0,
         {5, 4}},
        // Ranged row with an upper-only row: min x - y, 1 <= x + y <= 3, x - y <= 7 (reflected
        // row), x, y >= 0: y = 3, x = 0.
        {"ranged_and_upper_row", {{0, c_infinity, fl}, {0, c_infinity, fl}}, {{1, 3}, {-c_infinity, 7}},
         {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, -1}}, {1, -1}, false, -3.0, {0, 3}},
    };
    for (const hand_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = lp_test::make_storage(c.cols, c.rows, c.cells, c.objective, c.maximize);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        ASSERT_TRUE(a.ok) << a.log;
        EXPECT_TRUE(a.verified) << a.log;
        EXPECT_NEAR(a.objective, c.optimum, 1e-9);
        for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(a.x[j], c.x[j], 1e-9) << j;
        EXPECT_LE(keld_test::max_violation(*s, a.x), 1e-9);
    }
}

TEST(keld_dual_simplex, random_lps_match_highs) {
    keld_test::env e;
    std::mt19937 rng(20261219);
    int optimal = 0, infeasible = 0, unbounded = 0;
    for (int k = 0; k < 1000; ++k) {
        SCOPED_TRACE(k);
        const size_t n = 1 + rng() % 8, m = 1 + rng() % 7;
        auto s = keld_test::random_lp(rng, n, m);
        const keld_test::highs_answer h = keld_test::run_highs(*s);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        if (h.status == HighsModelStatus::kOptimal) {
            ++optimal;
            ASSERT_TRUE(a.ok) << a.log;
            EXPECT_TRUE(a.verified);
            EXPECT_NEAR(a.objective, h.objective, 1e-6 * std::max(1.0, std::fabs(h.objective))) << a.log;
            EXPECT_LE(keld_test::max_violation(*s, a.x), 1e-7);
        } else if (h.status == HighsModelStatus::kInfeasible) {
            ++infeasible;
            EXPECT_FALSE(a.ok) << keld_test::max_violation(*s, a.x) << " " << s->to_string_ex();
            // Small well-scaled LPs keep the accuracy their verdicts are checked with.
            EXPECT_FALSE(a.unconfirmed) << a.log;
        } else {
            // Unbounded (or HiGHS's combined status): no optimum may be claimed.
            ++unbounded;
            EXPECT_FALSE(a.ok) << a.log;
            EXPECT_FALSE(a.unconfirmed) << a.log;
        }
    }
    EXPECT_GT(optimal, 500);
    EXPECT_GT(infeasible + unbounded, 0);
}

TEST(keld_dual_simplex, infeasible_and_unbounded_lps_are_no_optimum) {
    keld_test::env e;
    {
        SCOPED_TRACE("x + y <= 1 and x + y >= 3");
        auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{-c_infinity, 1}, {3, c_infinity}},
                                       {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {1, 1});
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        EXPECT_FALSE(a.ok);
        EXPECT_TRUE(a.unbound);
        EXPECT_FALSE(a.unconfirmed);
        EXPECT_NE(a.log.find("Phase 2 result - unbound"), std::string::npos) << a.log;
        EXPECT_NE(a.log.find("Problem is dual infeasible (unbound)"), std::string::npos) << a.log;
    }
    {
        SCOPED_TRACE("max x, x - y <= 1");
        auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{-c_infinity, 1}},
                                       {{0, 0, 1}, {0, 1, -1}}, {1, 0}, true);
        const keld_test::keld_answer a = keld_test::run_keld(e, s);
        EXPECT_FALSE(a.ok);
        EXPECT_FALSE(a.unconfirmed);
        EXPECT_NE(a.log.find("task dual infeasible"), std::string::npos) << a.log;
        EXPECT_NE(a.log.find("Problem is dual infeasible (iterations = "), std::string::npos) << a.log;
    }
}

// Beale's example, which cycles under the textbook largest-coefficient rule:
// min -3/4 x4 + 20 x5 - 1/2 x6 + 6 x7 s.t. 1/4 x4 - 8 x5 - x6 + 9 x7 <= 0,
// 1/2 x4 - 12 x5 - 1/2 x6 + 3 x7 <= 0, x6 <= 1, x >= 0; optimum -5/4 at x4 = 1, x6 = 1.
// Its dual, a maximisation with the same degenerate vertex, is run as well.
TEST(keld_dual_simplex, degenerate_cycling_examples_end) {
    keld_test::env e;
    auto beale = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}, {0, c_infinity, fl}, {0, c_infinity, fl}},
                                       {{-c_infinity, 0}, {-c_infinity, 0}, {-c_infinity, 1}},
                                       {{0, 0, 0.25}, {0, 1, -8}, {0, 2, -1}, {0, 3, 9}, {1, 0, 0.5}, {1, 1, -12},
                                        {1, 2, -0.5}, {1, 3, 3}, {2, 2, 1}},
                                       {-0.75, 20, -0.5, 6});
    const keld_test::keld_answer a = keld_test::run_keld(e, beale);
    ASSERT_TRUE(a.ok) << a.log;
    EXPECT_NEAR(a.objective, -1.25, 1e-9);
    // Its dual in u = -y >= 0: max -u3 s.t. A^T u >= -c.
    auto dual = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}, {0, c_infinity, fl}},
                                      {{0.75, c_infinity}, {-20, c_infinity}, {0.5, c_infinity}, {-6, c_infinity}},
                                      {{0, 0, 0.25}, {0, 1, 0.5}, {1, 0, -8}, {1, 1, -12}, {2, 0, -1}, {2, 1, -0.5},
                                       {2, 2, 1}, {3, 0, 9}, {3, 1, 3}},
                                      {0, 0, -1}, true);
    const keld_test::keld_answer d = keld_test::run_keld(e, dual);
    ASSERT_TRUE(d.ok) << d.log;
    EXPECT_NEAR(d.objective, -1.25, 1e-9);
}

// A highly degenerate LP (many rows through one vertex) is solved, and with the iteration limit
// at 1 the run stops after one iteration with the limit warning.
TEST(keld_dual_simplex, degenerate_lp_and_iteration_limit) {
    keld_test::env e;
    std::vector<lp_test::row_def> rows;
    std::vector<lp_test::cell_def> cells;
    const size_t n = 6;
    std::mt19937 rng(7);
    for (size_t i = 0; i < 30; ++i) {
        rows.push_back({-c_infinity, 0});
        for (size_t j = 0; j < n; ++j) cells.push_back({i, j, double(int(rng() % 7) - 3)});
    }
    rows.push_back({-c_infinity, 1});
    for (size_t j = 0; j < n; ++j) cells.push_back({30, j, 1.0});
    std::vector<lp_test::col_def> cols(n, {0, c_infinity, fl});
    std::vector<lp_test::cell_def> nonzero;
    for (const auto& c : cells)
        if (c.value != 0) nonzero.push_back(c);
    auto s = lp_test::make_storage(cols, rows, nonzero, {-1, -2, 1, -3, 2, -1});
    const keld_test::highs_answer h = keld_test::run_highs(*s);
    ASSERT_EQ(h.status, HighsModelStatus::kOptimal);
    const keld_test::keld_answer a = keld_test::run_keld(e, s);
    ASSERT_TRUE(a.ok) << a.log;
    EXPECT_NEAR(a.objective, h.objective, 1e-9);

    // Slack basis dual feasible and more than one iteration needed: min x + y, x + y >= 2, x >= 1.
    keld_test::env::params().set_int64(311, 1);
    auto two = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{2, c_infinity}, {1, c_infinity}},
                                     {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, {1, 2});
    const keld_test::keld_answer limited = keld_test::run_keld(e, two);
    EXPECT_FALSE(limited.ok);
    EXPECT_EQ(limited.iterations, 1u);
    EXPECT_NE(limited.log.find("Unable to find dual feasible basis for <1> iterations (limit = 1)."), std::string::npos)
        << limited.log;
    EXPECT_NE(limited.log.find("Problem is dual infeasible (ok)"), std::string::npos);
    keld_test::env::params().set_int64(311, 1000000000);
}

// Progress lines every f iterations, counted from 0 per run across both phases.
TEST(keld_dual_simplex, progress_lines_by_phase_and_frequency) {
    keld_test::env e;
    auto& params = keld_test::env::params();
    params.set_bool(309, true);
    // max x + y needs phase one (the slack basis is not dual feasible) and phase two.
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{-c_infinity, 4}, {-c_infinity, 6}},
                                   {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}}, {1, 1}, true);
    const keld_test::keld_answer every = keld_test::run_keld(e, s);
    ASSERT_TRUE(every.ok);
    EXPECT_NE(every.log.find("ph{1}_iter[0]: (p->q) "), std::string::npos) << every.log;
    EXPECT_EQ(lp_test::count_of(every.log, "_iter["), every.iterations);
    // Phase two only: min x + 2y, x + y >= 2, x >= 1 from a dual feasible slack basis.
    auto two = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{2, c_infinity}, {1, c_infinity}},
                                     {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, {1, 2});
    const keld_test::keld_answer phase_two = keld_test::run_keld(e, two);
    ASSERT_TRUE(phase_two.ok);
    EXPECT_NE(phase_two.log.find("ph{2}_iter[0]: (p->q) "), std::string::npos) << phase_two.log;
    EXPECT_EQ(phase_two.log.find("ph{1}"), std::string::npos);
    params.set_int64(316, 2);
    // Two runs per solve now; each prints iterations 0, 2, 4, ...
    const keld_test::keld_answer second = keld_test::run_keld(e, s);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(lp_test::count_of(second.log, "_iter["), 2 * ((second.iterations + 1) / 2)) << second.log;
    EXPECT_EQ(second.log.find("_iter[1]"), std::string::npos);
    params.set_int64(316, 1);
    params.set_bool(309, false);
}

} // namespace
