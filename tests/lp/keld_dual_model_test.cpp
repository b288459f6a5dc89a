// The KELD basis history, the canonical form of the dual model and its pricing, ratio test and
// basis update, on small models whose answers are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "keld_test_support.h"

namespace {

using keld_test::c_infinity;
using zt::keld::dual_model;
using zt::lp::multi_basis_t;
using zt::lp::var_type;
using vec = zt::math::vec_t<double>;

constexpr var_type fl = var_type::floating;

std::vector<std::string> lines_of(const multi_basis_t<double>& h, bool full) {
    std::vector<std::string> out;
    h.data_to_log([&](const char* line) { out.emplace_back(line); }, full);
    return out;
}

using keld_test::make_vec;

TEST(keld_basis_history, prints_records_dense_and_compact) {
    multi_basis_t<double> h;
    h.init(3);
    ASSERT_TRUE(h.add_iteration(1, make_vec({-0.5, 2, 0})));
    ASSERT_TRUE(h.add_iteration(0, make_vec({0.25, 0, 1})));
    EXPECT_EQ(lines_of(h, true),
              (std::vector<std::string>{"[0] {var = 1}, column: {-0.5 2 0}", "[1] {var = 0}, column: {0.25 0 1}"}));
    EXPECT_EQ(lines_of(h, false)[0], "[0] {var = 1}, column: {[0]   -0.500, [1]    2.000, }");
}

TEST(keld_basis_history, storage_forms_growth_and_refusals) {
    multi_basis_t<double> h;
    h.init(70);
    EXPECT_EQ(h.get_capacity(), 87u);
    std::vector<double> col(70, 0.0);
    for (size_t i = 0; i < 64; ++i) col[i] = 1.0 + double(i);
    ASSERT_TRUE(h.add_iteration(3, make_vec(col)));
    col[64] = 5.0;
    col[65] = 4e-16;  // within 2^-51 of zero: not stored
    ASSERT_TRUE(h.add_iteration(4, make_vec(col)));
    EXPECT_TRUE(h.get_iteration(0).fixed);
    EXPECT_EQ(h.get_iteration(0).count, 64u);
    EXPECT_FALSE(h.get_iteration(1).fixed);
    EXPECT_EQ(h.get_iteration(1).count, 65u);
    EXPECT_EQ(h.get_iteration(1).get_heap_count(), 65u);
    uint64_t fr, fc, hr, hc;
    h.count_cells(fr, fc, hr, hc);
    EXPECT_EQ(std::vector<uint64_t>({fr, fc, hr, hc}), std::vector<uint64_t>({1, 64, 1, 65}));
    // A copy of the history owns its own heap block.
    multi_basis_t<double> copy = h;
    EXPECT_NE(copy.get_iteration(1).get_cells(), h.get_iteration(1).get_cells());
    EXPECT_EQ(copy.get_iteration(1).get_cells()[64].value, 5.0);
    EXPECT_FALSE(h.add_iteration(0, make_vec({1, 2})));
    EXPECT_FALSE(h.add_iteration(0, vec()));
    EXPECT_EQ(h.get_count(), 2u);

    multi_basis_t<double> grow;
    grow.init(4);
    EXPECT_EQ(grow.get_capacity(), 5u);
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(grow.add_iteration(0, make_vec({1, 0, 0, 0})));
    EXPECT_EQ(grow.get_capacity(), 8u);
    multi_basis_t<double> one;
    one.init(1);
    EXPECT_EQ(one.get_capacity(), 1u);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(one.add_iteration(0, make_vec({2})));
    EXPECT_EQ(one.get_count(), 3u);
    multi_basis_t<double> none;
    none.init(0);
    EXPECT_EQ(none.get_capacity(), 0u);
    EXPECT_FALSE(none.add_iteration(0, make_vec({1})));
    zt::math::mat_t<double> m;
    EXPECT_TRUE(none.build_complete_basis_matrix(m));
    EXPECT_TRUE(grow.build_complete_basis_matrix(m));
    multi_basis_t<double> empty;
    empty.init(2);
    EXPECT_FALSE(empty.build_complete_basis_matrix(m));
}

TEST(keld_basis_history, ftran_and_btran_apply_the_eta_matrices) {
    multi_basis_t<double> h;
    h.init(3);
    vec x = make_vec({1, 2, 3});
    h.ftran(x);
    EXPECT_EQ(x.data, (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(h.add_iteration(1, make_vec({0.5, 2, -1})));
    h.ftran(x);
    EXPECT_EQ(x.data, (std::vector<double>{2, 4, 1}));
    vec zero = make_vec({1, 1e-16, 3});
    h.ftran(zero);
    EXPECT_EQ(zero.data, (std::vector<double>{1, 0, 3}));
    vec r = make_vec({0, 1, 0});
    h.btran(r);
    EXPECT_EQ(r.data, (std::vector<double>{0, 2, 0}));

    // Round trip: for a basis reached by two pivots, the recorded product is the inverse of the
    // basis matrix, and ftran / btran agree with it.
    multi_basis_t<double> b;
    b.init(2);
    // Basis columns a = (2, 1) at position 0, then c = (1, 3) at position 1.
    vec a = make_vec({2, 1});
    b.ftran(a);
    b.add_iteration(0, make_vec({1 / a.get(0), -a.get(1) / a.get(0)}));
    vec c = make_vec({1, 3});
    b.ftran(c);
    b.add_iteration(1, make_vec({-c.get(0) / c.get(1), 1 / c.get(1)}));
    zt::math::mat_t<double> inv;
    ASSERT_TRUE(b.build_complete_basis_matrix(inv));
    const double basis[2][2] = {{2, 1}, {1, 3}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double s = 0;
            for (int k = 0; k < 2; ++k) s += inv.get(i, k) * basis[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << j;
        }
    for (int i = 0; i < 2; ++i) {
        vec row = make_vec({0, 0});
        row.data[i] = 1;
        b.btran(row);
        EXPECT_NEAR(row.get(0), inv.get(i, 0), 1e-12);
        EXPECT_NEAR(row.get(1), inv.get(i, 1), 1e-12);
    }
}

// Sparse eta records over more positions than the btran signature has bits (indexes 512 apart
// share a bit): ftran and btran of sparse and unit vectors against the eta matrices applied
// one by one to dense vectors.
TEST(keld_basis_history, sparse_products_match_the_eta_matrices_applied_densely) {
    const uint64_t n = 1100;
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint64_t> position(0, n - 1);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    multi_basis_t<double> h;
    h.init(n);
    std::vector<std::pair<uint64_t, std::vector<double>>> records;
    for (int k = 0; k < 60; ++k) {
        const uint64_t p = k % 3 == 0 ? position(rng) % 8 : position(rng);
        std::vector<double> eta(n, 0.0);
        eta[p] = 1.0 + std::fabs(value(rng));
        for (int c = 0; c < 4; ++c) eta[k % 2 == 0 ? (p + 512 * (c + 1)) % n : position(rng)] = value(rng);
        // Cells at the pivots of the first positions: btran must finish some later records first.
        if (k % 4 == 1) eta[position(rng) % 8] = value(rng);
        records.emplace_back(p, eta);
        ASSERT_TRUE(h.add_iteration(p, make_vec(eta)));
    }
    const auto dense_ftran = [&](std::vector<double> x) {
        for (const auto& [p, eta] : records) {
            const double xp = x[p];
            for (uint64_t i = 0; i < n; ++i) x[i] = i == p ? eta[p] * xp : x[i] + eta[i] * xp;
        }
        return x;
    };
    const auto dense_btran = [&](std::vector<double> r) {
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            double s = 0.0;
            for (uint64_t i = 0; i < n; ++i) s += r[i] * it->second[i];
            r[it->first] = s;
        }
        return r;
    };
    std::vector<std::vector<double>> inputs;
    for (uint64_t i : {0ul, 3ul, 515ul, 1027ul, n - 1}) {
        inputs.emplace_back(n, 0.0);
        inputs.back()[i] = 1.0;
    }
    inputs.emplace_back(n, 0.0);
    for (int c = 0; c < 30; ++c) inputs.back()[position(rng)] = value(rng);
    for (size_t t = 0; t < inputs.size(); ++t) {
        SCOPED_TRACE(t);
        vec x = make_vec(inputs[t]);
        h.ftran(x);
        vec r = make_vec(inputs[t]);
        h.btran(r);
        const std::vector<double> fx = dense_ftran(inputs[t]), br = dense_btran(inputs[t]);
        for (uint64_t i = 0; i < n; ++i) {
            ASSERT_NEAR(x.get(i), fx[i], 1e-9 * std::max(1.0, std::fabs(fx[i]))) << i;
            ASSERT_NEAR(r.get(i), br[i], 1e-9 * std::max(1.0, std::fabs(br[i]))) << i;
        }
    }
}

TEST(keld_matrix_text, dense_rows_to_log) {
    zt::math::mat_t<double> m(2, 2, 0.0);
    m.set(0, 0, 1);
    m.set(0, 1, 0.5);
    m.set(1, 0, -2);
    m.set(1, 1, 1e-9);
    std::vector<std::string> out;
    m.data_to_log([&](const char* line) { out.emplace_back(line); }, " ", 3);
    EXPECT_EQ(out, (std::vector<std::string>{"      1     0.5;", "     -2   1e-09;"}));
}

using keld_test::canonical;

TEST(keld_dual_model, canonical_form_shifts_and_reflections) {
    // Columns [2, 10], (-inf, 5], [0, 10], free; rows [3, 3], (-inf, 7], [2, +inf).
    auto s = lp_test::make_storage(
        {{2, 10, fl}, {-c_infinity, 5, fl}, {0, 10, fl}, {-c_infinity, c_infinity, fl}},
        {{3, 3}, {-c_infinity, 7}, {2, c_infinity}},
        {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {2, 1, 1}, {1, 2, 4}, {2, 3, 1}}, {1, 2, 3, 4}, true);
    canonical c(s);
    const dual_model& d = c.d;
    const size_t n = 4;
    struct expect_t {
        uint64_t k;
        double shift, lower, upper;
        bool reflected;
    } table[] = {
        {0, 2, 0, 8, false},           {1, -5, 0, c_infinity, true}, {2, 0, 0, 10, false},
        {3, 0, -c_infinity, c_infinity, false}, {n + 0, 3, 0, 0, false}, {n + 1, -7, 0, c_infinity, true},
        {n + 2, 2, 0, c_infinity, false},
    };
    for (const expect_t& t : table) {
        SCOPED_TRACE(t.k);
        EXPECT_EQ(d.shift.get(t.k), t.shift);
        EXPECT_EQ(d.get_lower_limit(t.k), t.lower);
        EXPECT_EQ(d.get_upper_limit(t.k), t.upper);
        EXPECT_EQ(d.reflected[t.k] != 0, t.reflected);
    }
    // Maximisation: costs negated; the reflected column once more.
    EXPECT_EQ(d.get_objective(0), -1);
    EXPECT_EQ(d.get_objective(1), 2);
    EXPECT_EQ(d.get_objective(2), -3);
    // Cells negated by the sign step; column 1 and row 1 once more by their reflections.
    const auto& a = d.get_constraint_matrix();
    EXPECT_EQ(a.get(0, 0), -1);
    EXPECT_EQ(a.get(1, 0), 2);   // row 1 reflected
    EXPECT_EQ(a.get(0, 1), 3);   // column 1 reflected
    EXPECT_EQ(a.get(2, 1), 1);
    EXPECT_EQ(a.get(1, 2), 4);   // row 1 reflected
    // rhs: -shift times each shifted column; the slacks add their own shift.
    // Row 0: -(2 * -1) - (-5 * 3) - 3 = 14; row 1: -(2 * 2) + 7 = 3; row 2: -(-5 * 1) - 2 = 3.
    EXPECT_EQ(d.rhs.data, (std::vector<double>{14, 3, 3}));
    // Back to the loaded variables: x = y + shift, negated when reflected.
    EXPECT_EQ(d.to_loaded_value(0, 1), 3);
    EXPECT_EQ(d.to_loaded_value(1, 1), 4);
    EXPECT_EQ(d.to_loaded_value(n + 1, 2), 5);
}

TEST(keld_dual_model, dual_feasibility_and_phase_one_model) {
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {-c_infinity, c_infinity, fl}, {1, 4, fl}, {2, 2, fl}},
                                   {{-c_infinity, 1}}, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, {1, 0, 1, 1});
    canonical c(s);
    dual_model& d = c.d;
    d.calc_dn();
    EXPECT_TRUE(d.check_feasible());
    d.dn.set(0, -1e-7);
    EXPECT_TRUE(d.check_feasible());
    d.dn.set(0, -1.0000001e-7);
    EXPECT_FALSE(d.check_feasible());
    d.dn.set(0, 0.0);
    // A free nonbasic variable with a reduced cost is not dual feasible (it sends the run through
    // phase one).
    d.dn.set(1, 5.0);
    EXPECT_FALSE(d.check_feasible());

    dual_model p;
    ASSERT_TRUE(d.build_phase1_model(p));
    EXPECT_EQ(p.multi_basis, d.multi_basis);
    const struct {
        uint64_t k;
        double lower, upper;
    } limits[] = {{0, 0, 1}, {1, -10000, 10000}, {2, 0, 0}, {3, 0, 0}, {4, 0, 1}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.k);
        EXPECT_EQ(p.get_lower_limit(l.k), l.lower);
        EXPECT_EQ(p.get_upper_limit(l.k), l.upper);
    }
    auto boxed = lp_test::make_storage({{1, 4, fl}, {2, 2, fl}}, {{1, 1}}, {{0, 0, 1}, {0, 1, 1}}, {1, 1});
    canonical b(boxed);
    dual_model q;
    EXPECT_FALSE(b.d.build_phase1_model(q));
}

TEST(keld_dual_model, pricing_ratio_ties_and_refused_pivot) {
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{0, c_infinity}, {0, 2}},
                                   {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {1, 1});
    canonical c(s);
    dual_model& d = c.d;
    d.calc_dn();
    d.init_data();
    zt::math::vec_t<double>& x = d.basis_x();
    // Basic slacks: row 0 in [0, +inf), row 1 in [0, 2].
    x.set(2, -1);
    x.set(3, 5);
    EXPECT_FALSE(d.pricing_01());
    EXPECT_EQ(d.leaving_row, 0u);
    EXPECT_EQ(d.delta, -1);
    d.set_upper_limit(2, 2);
    x.set(2, 5);
    x.set(3, 2.5);
    EXPECT_FALSE(d.pricing_01());
    EXPECT_EQ(d.leaving_row, 1u);
    EXPECT_EQ(d.delta, 0.5);
    x.set(2, -1e-7);
    x.set(3, 2 + 1e-7 + 2e-9);
    EXPECT_TRUE(d.pricing_01());
    EXPECT_EQ(d.leaving_row, dual_model::none);

    // Leaving below its lower limit; both columns at their lower limit with alpha < 0.
    d.set_upper_limit(2, c_infinity);
    x.set(2, -3);
    x.set(3, 1);
    ASSERT_FALSE(d.pricing_01());
    // Harris's bound: ratios 2 (|alpha| 1) and `second` (|alpha| 2) with the reduced costs relaxed
    // by 1e-9 give the bound min(2 + 1e-9, second + 5e-10). Within it the larger |alpha| enters;
    // a ratio beyond it leaves the smaller ratio.
    d.alpha_row = make_vec({-1, -2});
    const struct {
        double second;
        uint64_t taken;
    } harris[] = {{2 + 5e-13, 1}, {2 + 2e-12, 1}, {2 + 8e-10, 1}, {2 + 1.2e-9, 0}, {2 + 1e-6, 0}, {2 - 1e-6, 1}};
    for (const auto& h : harris) {
        SCOPED_TRACE(h.second);
        d.dn = make_vec({2, 2 * h.second});
        EXPECT_FALSE(d.ratio_test());
        EXPECT_EQ(d.entering_pos, h.taken);
        EXPECT_EQ(d.dual_step, d.dn.get(h.taken) / d.alpha_row.get(h.taken));
    }
    // Among near-tied ratios the larger |alpha| wins even when its ratio is the larger one; a
    // reduced cost slightly of the wrong sign (within the tolerance) makes a step of 0.
    d.alpha_row = make_vec({-1e-3, -1});
    d.dn = make_vec({2e-3, 2 + 5e-10});
    ASSERT_FALSE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, 1u);
    d.alpha_row = make_vec({-1, -2});
    d.dn = make_vec({-5e-10, 3});
    ASSERT_FALSE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, 0u);
    EXPECT_EQ(d.dual_step, 0.0);
    d.alpha_row = make_vec({1, 0});
    EXPECT_TRUE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, dual_model::none);
    EXPECT_EQ(d.dual_step, 0.0);

    d.alpha_row = make_vec({-1, -2});
    d.dn = make_vec({2, 3});
    ASSERT_FALSE(d.ratio_test());
    d.alpha_col = make_vec({0, 1});
    const auto basic = d.basic_list;
    EXPECT_FALSE(d.update_basis());
    EXPECT_EQ(d.basic_list, basic);
    EXPECT_EQ(d.multi_basis->get_count(), 0u);
    d.alpha_col = make_vec({-2, 1});
    EXPECT_TRUE(d.update_basis());
    EXPECT_EQ(d.basic_list[0], d.entering_var);
    EXPECT_EQ(d.dn.get(d.entering_pos), -d.dual_step);
    EXPECT_EQ(d.basis_x().get(2), 1.5);  // the entering column's new value: 0 + (-3 / -2)
    EXPECT_EQ(d.multi_basis->get_count(), 1u);

    // Fifty iterations that leave the objective where it is switch to the smallest-index rule;
    // a moving one switches back.
    const auto degenerate_step = [&](double step) {
        d.leaving_row = 0;
        d.entering_pos = 0;
        d.leaving_var = d.basic_list[0];
        d.entering_var = d.nonbasic_list[0];
        d.delta = -1;
        d.dual_step = step;
        d.alpha_col = make_vec({-2, 1});
        ASSERT_TRUE(d.update_basis());
    };
    for (uint32_t k = 1; k < dual_model::degenerate_run_limit; ++k) degenerate_step(0.0);
    EXPECT_FALSE(d.smallest_index_rule());
    degenerate_step(0.0);
    EXPECT_TRUE(d.smallest_index_rule());
    // Under the rule pricing takes the infeasible variable of lowest index, not the furthest out.
    d.basic_list = {3, 2};
    x.set(2, -5);  // variable 3 (row 1's slack, [0, 2])
    x.set(3, -1);  // variable 2 (row 0's slack)
    ASSERT_FALSE(d.pricing_01());
    EXPECT_EQ(d.leaving_var, 2u);
    degenerate_step(1.0);
    EXPECT_FALSE(d.smallest_index_rule());
}

// A refused basis change takes its entering position out of the ratio test; a row without other
// candidates is then taken out of pricing's choice (still reported infeasible), until init_data.
TEST(keld_dual_model, refused_pivots_leave_the_choice) {
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}}, {{0, c_infinity}, {0, 2}},
                                   {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {1, 1});
    canonical c(s);
    dual_model& d = c.d;
    d.calc_dn();
    const auto start = [&] {
        d.init_data();
        d.basis_x().set(2, -3);
        d.basis_x().set(3, 1);
        d.alpha_row = make_vec({-1, -2});
        d.dn = make_vec({2, 3});
    };
    start();
    ASSERT_FALSE(d.pricing_01());
    ASSERT_EQ(d.leaving_row, 0u);
    ASSERT_FALSE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, 1u);
    d.alpha_col = make_vec({0, 1});
    EXPECT_FALSE(d.update_basis());
    d.reject_entering();
    ASSERT_FALSE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, 0u);
    d.reject_entering();
    EXPECT_TRUE(d.ratio_test());
    EXPECT_TRUE(d.has_rejected_entering());
    d.reject_leaving();
    EXPECT_FALSE(d.has_rejected_entering());
    EXPECT_FALSE(d.pricing_01());
    EXPECT_EQ(d.leaving_row, dual_model::none);
    start();
    ASSERT_FALSE(d.pricing_01());
    EXPECT_EQ(d.leaving_row, 0u);
    ASSERT_FALSE(d.ratio_test());
    EXPECT_EQ(d.entering_pos, 1u);
    // A basis change lets refused positions back in as well.
    d.reject_entering();
    d.alpha_col = make_vec({-2, 1});
    ASSERT_TRUE(d.update_basis());
    EXPECT_FALSE(d.has_rejected_entering());
}

} // namespace
