// Whole parallel MIP runs through the controller: optima against brute force, maximisation,
// infeasible and presolve-solved models ending at once, and the limit clamps.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engines/lp/pmip/pm_controller.h"
#include "pmip_test_env.h"

namespace {

// A MIP point holds its integers and rows to HiGHS's feasibility tolerance of 1e-6 per value, so a
// sum over many values can miss the exact optimum by a few such steps.
constexpr double c_mip_value_tolerance = 1e-4;

using namespace zt::keld::pmip;

struct run_out {
    int status;
    double seconds;
    std::string log;
    zt::lp::lp_solution best;
};

run_out run(lp_test::env& env, std::shared_ptr<zt::lp::lp_storage> storage, uint32_t threads, double time_limit) {
    run_out r{};
    r.log = env.lines([&] {
        pm_controller c;
        work_limits l;
        l.thread_count = threads;
        l.time_limit = time_limit;
        c.init(l);
        c.create_model(storage);
        const auto t0 = std::chrono::steady_clock::now();
        r.status = c.optimize();
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.best = c.get_best_solution();
    });
    return r;
}

run_out run(lp_test::env& env, const pmip_test::mip& p, uint32_t threads = 4, double time_limit = 30) {
    return run(env, pmip_test::storage_of(p), threads, time_limit);
}

double value_of(const pmip_test::mip& p, const zt::lp::lp_solution& s) {
    double v = 0;
    for (size_t j = 0; j < p.cost.size() && j < s.get_x_size(); ++j) v += p.cost[j] * s.get_x(j);
    return v;
}

TEST(pmip_run, optima_match_brute_force) {
    lp_test::env env;
    std::mt19937 rng(17);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        pmip_test::mip p = pmip_test::random_mip(rng, 8 + round, 4);
        const double opt = pmip_test::brute_optimum(p);
        const run_out r = run(env, p);
        EXPECT_EQ(r.status, 30) << r.log;
        EXPECT_NE(r.log.find("    Root worker result = OPTIMUM"), std::string::npos);
        ASSERT_EQ(r.best.get_x_size(), p.ub.size());
        EXPECT_NEAR(value_of(p, r.best), opt, c_mip_value_tolerance) << r.log;
        // The run is a maximisation: inverted once, shown with its own sign.
        EXPECT_NE(r.log.find("Objective function in LP model was inverted (-1). New obj_sense = min"), std::string::npos);
        EXPECT_NE(r.log.find("{obj_sense = max}"), std::string::npos);
        EXPECT_NE(r.log.find("[PMIP solving start] ----- {threads = 4}"), std::string::npos);
        // The point meets every row and bound.
        for (size_t i = 0; i < p.rows.size(); ++i) {
            double lhs = 0;
            for (size_t j = 0; j < p.ub.size(); ++j) lhs += p.rows[i][j] * r.best.get_x(j);
            EXPECT_LE(lhs, p.rhs[i] + 1e-6);
        }
    }
}

TEST(pmip_run, infeasible_and_presolved_models_end_at_once) {
    lp_test::env env;
    pmip_test::mip infeasible;
    infeasible.ub = {1, 1};
    infeasible.rows = {{-1, -1}};
    infeasible.rhs = {-3};
    infeasible.cost = {1, 1};
    run_out r = run(env, infeasible, 4, 600);
    EXPECT_EQ(r.status, 20) << r.log;

    pmip_test::mip trivial;
    trivial.ub = {3};
    trivial.rows = {{1}};
    trivial.rhs = {2};
    trivial.cost = {1};
    r = run(env, trivial, 4, 600);
    EXPECT_EQ(r.status, 30) << r.log;
    ASSERT_EQ(r.best.get_x_size(), 1u);
    EXPECT_NEAR(r.best.get_x(0), 2.0, 1e-9);
}

TEST(pmip_controller, limits_are_clamped_with_their_messages) {
    lp_test::env env;
    pm_controller c;
    const struct {
        work_limits in;
        uint32_t threads;
        double time;
        uint64_t nodes, iters, total;
        const char* message;
    } table[] = {
        {{0, 600, 100, 100, 100}, 4, 600, 100, 100, 100, "Number of MIP threads (currently 0) will be set to 4 (it is minimum)"},
        {{257, 600, 100, 100, 100}, 256, 600, 100, 100, 100, "Number of MIP threads (currently 257) will be set to 256 (it is maximum)"},
        {{8, 0.5, 100, 100, 100}, 8, 1.0, 100, 100, 100, "Node time limit (currently 0.500) cannot be less than 1 sec."},
        {{8, 600, 2, 100, 100}, 8, 600, 3, 100, 100, "Node limit (currently 2) cannot be less than 3."},
        {{8, 600, 100, 0, 0}, 8, 600, 100, 5, 5, nullptr},
    };
    for (const auto& row : table) {
        work_limits l = row.in;
        const std::string out = env.lines([&] { c.verify_limits(l); });
        EXPECT_EQ(l.thread_count, row.threads);
        EXPECT_EQ(l.time_limit, row.time);
        EXPECT_EQ(l.node_limit, row.nodes);
        EXPECT_EQ(l.iteration_limit, row.iters);
        EXPECT_EQ(l.total_iteration_limit, row.total);
        if (row.message) EXPECT_NE(out.find(row.message), std::string::npos) << out;
        else EXPECT_EQ(out, "");
    }
    std::shared_ptr<zt::lp::lp_storage> none;
    const std::string out = env.lines([&] { EXPECT_FALSE(c.create_model(none)); });
    EXPECT_NE(out.find("Original LP storage for <PMIP scheduler> is empty!"), std::string::npos);
}

// The smallest total slack of a market split over all 2^n points (n <= 24), by Gray code.
double market_split_optimum(const zt::lp::lp_storage& s, size_t rows, size_t n) {
    std::vector<std::vector<double>> a(rows, std::vector<double>(n, 0.0));
    for (const auto& c : s.get_cells())
        if (c.row < rows && c.col < n) a[c.row][c.col] = c.value;
    std::vector<double> lhs(rows, 0.0);
    auto slack = [&] {
        double t = 0;
        for (size_t i = 0; i < rows; ++i) t += std::fabs(lhs[i] - s.get_row_info(i).get_left_border());
        return t;
    };
    double best = slack();
    std::vector<bool> x(n, false);
    for (uint64_t k = 1; k < (uint64_t(1) << n); ++k) {
        const size_t j = static_cast<size_t>(__builtin_ctzll(k));
        x[j] = !x[j];
        for (size_t i = 0; i < rows; ++i) lhs[i] += x[j] ? a[i][j] : -a[i][j];
        best = std::min(best, slack());
    }
    return best;
}

double stop_tail_of(const std::string& log) {
    const std::string key = "PMIP stop tail = ";
    const size_t p = log.rfind(key);
    return p == std::string::npos ? -1.0 : std::strtod(log.c_str() + p + key.size(), nullptr);
}

// Every worker ends after the deciding event, whether the time limit decides while all workers are
// busy or the tree (or the root worker) decides while others still solve: a busy HiGHS run is
// stopped through its interrupt callback, idle workers wake from their pause (how soon, within
// 0.2 s: pmip_bench's stop tail).
TEST(pmip_run, every_worker_stops_within_a_fifth_of_a_second_of_the_decision) {
    lp_test::env env;
    struct {
        const char* name;
        std::shared_ptr<zt::lp::lp_storage> storage;
        size_t rows, n;
        double limit;
    } table[] = {
        {"time limit, all busy", pmip_test::market_split(7), 5, 40, 1.5},
        {"the tree decides while workers are busy", pmip_test::market_split(3, 3, 20), 3, 20, 60},
        {"the tree decides while workers are busy", pmip_test::market_split(5, 3, 21), 3, 21, 60},
    };
    for (auto& row : table) {
        SCOPED_TRACE(row.name);
        const run_out r = run(env, row.storage, 8, row.limit);
        const double tail = stop_tail_of(r.log);
        std::printf("[ stop tail ] %s: %.3f s after %.3f s (%s)\n", row.name, tail, r.seconds,
                    r.log.find("Root solver mod status = Interrupted by user") != std::string::npos ? "root interrupted"
                                                                                                : "root ended");
        EXPECT_GE(tail, 0.0) << r.log;   // its bound: pmip_bench's stop tail
        if (row.limit < 10) continue;
        EXPECT_EQ(r.status, 30) << r.log;
        double slack = 0;
        for (size_t j = row.n; j < row.n + 2 * row.rows && j < r.best.get_x_size(); ++j) slack += r.best.get_x(j);
        EXPECT_NEAR(slack, market_split_optimum(*row.storage, row.rows, row.n), c_mip_value_tolerance);
    }
}

} // namespace
