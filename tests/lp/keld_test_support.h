#pragma once
// The KELD dual simplex on an LP storage under a test service root with the keld. table
// registered, and HiGHS's answer on the same storage for comparison.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/lp/vevo_wrapper.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/dual_simplex.h"
#include "engines/lp/keld/keld_param.h"
#include "lp_test_env.h"

namespace keld_test {

using zt::lp::c_infinity;

// A service root whose keld. settings make one quiet run per solve.
struct env {
    lp_test::env root;
    env() {
        zt::store::i_param_manager& p = params();
        zt::keld::keld_param::init_map(p);
        p.set_int64(316, 1);
        p.set_bool(307, false);
    }
    static zt::store::i_param_manager& params() { return *zt::global_root::s_instance.load()->param_manager(); }
};

// A loaded lp_model of the given storage, and its canonical dual model.
struct canonical {
    env e;
    zt::lp::lp_model model;
    zt::keld::dual_model d;
    explicit canonical(const std::shared_ptr<zt::lp::lp_storage>& s) {
        e.root.lines([&] {
            EXPECT_TRUE(model.init_from_storage(s, false));
            EXPECT_TRUE(d.assign_from(model));
        });
        d.generate_canonical();
    }
};

inline zt::math::vec_t<double> make_vec(std::vector<double> v) {
    zt::math::vec_t<double> r;
    r.data = std::move(v);
    return r;
}

struct keld_answer {
    bool ok = false;
    bool unbound = false;
    bool unconfirmed = false;
    uint64_t iterations = 0;
    bool verified = false;
    std::vector<double> x;
    double objective = 0.0;
    std::string log;
};

inline keld_answer run_keld(env& e, std::shared_ptr<zt::lp::lp_storage> storage) {
    keld_answer a;
    zt::keld::dual_simplex ds;
    a.log = e.root.lines([&] {
        if (!ds.init() || !ds.load_from_storage(storage)) return;
        a.ok = ds.solve();
        a.unbound = ds.is_unbound();
        a.unconfirmed = ds.is_unconfirmed();
        a.iterations = ds.get_iteration_count();
        a.verified = ds.solution_verification();
    });
    if (ds.get_source_model()) {
        a.x = ds.get_source_model()->get_solution().get_full_x().data;
        a.objective = ds.get_source_model()->get_objective_value();
    }
    return a;
}

struct highs_answer {
    HighsModelStatus status = HighsModelStatus::kNotset;
    double objective = 0.0;
};

// HiGHS (through the VEVO engine's wrapper) on the LP relaxation of the same storage.
inline highs_answer run_highs(const zt::lp::lp_storage& s) {
    highs_answer a;
    linhg::vevo_wrapper w;
    if (!w.init(false) || !w.set_model_from_lp_storage(s)) return a;
    Highs& h = *w.get_solver();
    h.setOptionValue("output_flag", false);
    // Integer columns are relaxed: the dual simplex solves the LP relaxation.
    h.setOptionValue("solve_relaxation", true);
    h.run();
    a.status = h.getModelStatus();
    a.objective = h.getInfo().objective_function_value;
    return a;
}

// Largest violation of limits and borders by x (columns first, the row values after them unused).
inline double max_violation(const zt::lp::lp_storage& s, const std::vector<double>& x) {
    double worst = 0.0;
    for (size_t j = 0; j < s.get_col_count(); ++j) {
        const auto& c = s.get_col_infos()[j];
        worst = std::max({worst, c.get_lower_var_bound() - x[j], x[j] - c.get_upper_var_bound()});
    }
    std::vector<double> row(s.get_row_count(), 0.0);
    for (const auto& c : s.get_cells()) row[c.row] += c.value * x[c.col];
    for (size_t i = 0; i < s.get_row_count(); ++i) {
        const auto& r = s.get_row_infos()[i];
        worst = std::max({worst, r.get_left_border() - row[i], row[i] - r.get_right_border()});
    }
    return worst;
}

// A random LP over n columns and m rows: boxed, lower-only, upper-only and free columns; ranged,
// one-sided and equality rows placed around a random point, so that most instances are feasible.
inline std::shared_ptr<zt::lp::lp_storage> random_lp(std::mt19937& rng, size_t n, size_t m) {
    std::uniform_int_distribution<int> kind(0, 3), coef(-5, 5), value(-4, 4);
    std::vector<lp_test::col_def> cols;
    std::vector<double> point;
    for (size_t j = 0; j < n; ++j) {
        const double p = value(rng);
        point.push_back(p);
        const double lo = p - 1 - kind(rng), up = p + 1 + kind(rng);
        switch (kind(rng)) {
        case 0: cols.push_back({lo, up, zt::lp::var_type::floating}); break;
        case 1: cols.push_back({lo, c_infinity, zt::lp::var_type::floating}); break;
        case 2: cols.push_back({-c_infinity, up, zt::lp::var_type::floating}); break;
        default: cols.push_back({-c_infinity, c_infinity, zt::lp::var_type::floating}); break;
        }
    }
    std::vector<lp_test::cell_def> cells;
    std::vector<lp_test::row_def> rows;
    for (size_t i = 0; i < m; ++i) {
        double activity = 0.0;
        bool any = false;
        for (size_t j = 0; j < n; ++j) {
            if (rng() % 2 == 0) continue;
            const double a = coef(rng);
            if (a == 0) continue;
            cells.push_back({i, j, a});
            activity += a * point[j];
            any = true;
        }
        if (!any) {
            cells.push_back({i, i % n, 1.0});
            activity += point[i % n];
        }
        const double slack = kind(rng);
        switch (kind(rng)) {
        case 0: rows.push_back({activity - slack, activity + 1 + slack}); break;
        case 1: rows.push_back({-c_infinity, activity + slack}); break;
        case 2: rows.push_back({activity - slack, c_infinity}); break;
        default: rows.push_back({activity, activity}); break;
        }
    }
    std::vector<double> objective;
    for (size_t j = 0; j < n; ++j) objective.push_back(coef(rng));
    auto s = lp_test::make_storage(cols, rows, cells, objective, rng() % 2 == 0);
    s->set_objective_offset(value(rng));
    return s;
}

} // namespace keld_test
