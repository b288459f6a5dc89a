#pragma once
// Small MIPs for the parallel MIP tests, with a brute-force optimum.
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "../lp/lp_test_env.h"
#include "model/lp_model.h"

namespace pmip_test {

// max or min c x over integers in [0, ub_j] under random <= rows.
struct mip {
    std::vector<int> ub;
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs, cost;
    bool maximize = true;
};

inline mip random_mip(std::mt19937& rng, int n, int m) {
    std::uniform_int_distribution<int> coef(-2, 6), cost(1, 9), ub(1, 3);
    mip p;
    for (int j = 0; j < n; ++j) p.ub.push_back(ub(rng));
    for (int i = 0; i < m; ++i) {
        std::vector<double> r(n);
        for (double& a : r) a = coef(rng);
        p.rows.push_back(r);
        p.rhs.push_back(3 + rng() % 9);
    }
    for (int j = 0; j < n; ++j) p.cost.push_back(cost(rng));
    return p;
}

inline std::shared_ptr<zt::lp::lp_storage> storage_of(const mip& p) {
    std::vector<lp_test::col_def> cols;
    for (int u : p.ub) cols.push_back({0.0, double(u), zt::lp::var_type::integer});
    std::vector<lp_test::row_def> rows;
    std::vector<lp_test::cell_def> cells;
    for (size_t i = 0; i < p.rows.size(); ++i) {
        rows.push_back({-zt::lp::c_infinity, p.rhs[i]});
        for (size_t j = 0; j < p.rows[i].size(); ++j)
            if (p.rows[i][j] != 0) cells.push_back({i, j, p.rows[i][j]});
    }
    return lp_test::make_storage(cols, rows, cells, p.cost, p.maximize);
}

inline std::shared_ptr<zt::lp::lp_model> model_of(const mip& p) {
    auto m = std::make_shared<zt::lp::lp_model>();
    m->init_from_storage(storage_of(p), false);
    return m;
}

// Every integer point within the given bounds that meets every row.
inline void for_each_point(const mip& p, const std::vector<double>& lo, const std::vector<double>& up,
                           const std::function<void(const std::vector<int>&)>& visit) {
    std::vector<int> x(p.ub.size());
    std::function<void(size_t)> walk = [&](size_t j) {
        if (j == x.size()) {
            for (size_t i = 0; i < p.rows.size(); ++i) {
                double lhs = 0;
                for (size_t k = 0; k < x.size(); ++k) lhs += p.rows[i][k] * x[k];
                if (lhs > p.rhs[i] + 1e-9) return;
            }
            visit(x);
            return;
        }
        for (int v = int(std::ceil(lo[j] - 1e-9)); v <= int(std::floor(up[j] + 1e-9)); ++v) {
            x[j] = v;
            walk(j + 1);
        }
    };
    walk(0);
}

// Market split (Cornuejols and Dawande): each of m rows asks sum_j a_ij x_j over n binaries to meet
// half its coefficient sum, up to two slacks per row whose total is minimised. Branch and bound
// closes 5 x 40 only after very long runs: a run on it ends at its limit.
inline std::shared_ptr<zt::lp::lp_storage> market_split(uint32_t seed, int m = 5, int n = 40) {
    std::mt19937 rng(seed);
    std::vector<lp_test::col_def> cols(n, {0.0, 1.0, zt::lp::var_type::integer});
    cols.resize(n + 2 * m, {0.0, zt::lp::c_infinity, zt::lp::var_type::floating});
    std::vector<lp_test::row_def> rows;
    std::vector<lp_test::cell_def> cells;
    for (int i = 0; i < m; ++i) {
        double total = 0;
        for (int j = 0; j < n; ++j) {
            const double a = rng() % 100;
            if (a != 0) cells.push_back({size_t(i), size_t(j), a});
            total += a;
        }
        cells.push_back({size_t(i), size_t(n + 2 * i), 1.0});
        cells.push_back({size_t(i), size_t(n + 2 * i + 1), -1.0});
        rows.push_back({std::floor(total / 2), std::floor(total / 2)});
    }
    std::vector<double> cost(n, 0.0);
    cost.resize(n + 2 * m, 1.0);
    return lp_test::make_storage(cols, rows, cells, cost);
}

inline double brute_optimum(const mip& p) {
    std::vector<double> lo(p.ub.size(), 0.0), up(p.ub.begin(), p.ub.end());
    double best = p.maximize ? -INFINITY : INFINITY;
    for_each_point(p, lo, up, [&](const std::vector<int>& x) {
        double v = 0;
        for (size_t j = 0; j < x.size(); ++j) v += p.cost[j] * x[j];
        best = p.maximize ? std::max(best, v) : std::min(best, v);
    });
    return best;
}

} // namespace pmip_test
