// Reinversion of the KELD basis history: the fresh product form of a basis reached by pivots
// transforms vectors as the history it replaces, and a singular basis is repaired with slacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

using keld_test::make_vec;

// The canonical model with its slack basis's reduced costs and values.
struct started : keld_test::canonical {
    explicit started(const std::shared_ptr<zt::lp::lp_storage>& s) : canonical(s) {
        d.calc_dn();
        d.init_data();
    }
};

// Column of variable k of [A' | I].
vec column_of(const dual_model& d, uint64_t k) {
    const uint64_t n = d.get_cols();
    vec c;
    c.data.assign(d.get_rows(), 0.0);
    if (k >= n) {
        c.data[k - n] = 1.0;
        return c;
    }
    for (const auto& cell : d.get_constraint_matrix().get_block(k)) c.data[cell.idx] = cell.value;
    return c;
}

// The driver's basis change: the nonbasic position enters at the row through update_basis.
void pivot(dual_model& d, uint64_t row, uint64_t position) {
    d.leaving_row = row;
    d.entering_pos = position;
    d.leaving_var = d.basic_list[row];
    d.entering_var = d.nonbasic_list[position];
    d.delta = -1.0;
    d.dual_step = 0.0;
    d.alpha_col = column_of(d, d.entering_var);
    d.multi_basis->ftran(d.alpha_col);
    ASSERT_TRUE(d.update_basis());
}

// By basic variable: the values a vector of positions holds under the basis head.
std::map<uint64_t, double> by_variable(const std::vector<uint64_t>& head, const vec& v) {
    std::map<uint64_t, double> out;
    for (size_t i = 0; i < head.size(); ++i) out[head[i]] = v.get(i);
    return out;
}

TEST(keld_reinversion, fresh_history_transforms_as_the_one_it_replaces) {
    // Three rows, three structural columns that all enter the basis.
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}, {0, 5, fl}},
                                   {{1, c_infinity}, {-c_infinity, 8}, {2, 2}},
                                   {{0, 0, 2}, {0, 1, 1}, {1, 0, 1}, {1, 1, 3}, {1, 2, 1}, {2, 1, 1}, {2, 2, 4}},
                                   {1, 2, 3});
    started c(s);
    dual_model& d = c.d;
    pivot(d, 1, 0);
    pivot(d, 0, 1);
    pivot(d, 2, 2);
    // The pivots above move no value consistently: the basic values are recomputed first.
    d.refresh_basic_values();
    const multi_basis_t<double> old = *d.multi_basis;
    const std::vector<uint64_t> old_head = d.basic_list, old_nonbasic = d.nonbasic_list;
    ASSERT_EQ(old.get_count(), 3u);
    const std::map<uint64_t, double> old_x =
        by_variable(old_head, make_vec(std::vector<double>(d.basis_x().data.begin() + 3, d.basis_x().data.end())));

    EXPECT_EQ(d.reinvert(), 0u);
    const std::vector<uint64_t>& head = d.basic_list;
    std::vector<uint64_t> a = old_head, b = head;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_EQ(d.nonbasic_list, old_nonbasic);
    // At most one L and one U record per structural column, nothing of the old records.
    EXPECT_LE(d.multi_basis->get_count(), 6u);
    EXPECT_EQ(d.get_updates_since_reinversion(), 0u);

    // ftran: B^-1 v by basic variable, for the basic and slack columns and a dense vector.
    std::vector<vec> inputs;
    for (uint64_t k = 0; k < 6; ++k) inputs.push_back(column_of(d, k));
    inputs.push_back(make_vec({1.0, -2.0, 0.5}));
    for (size_t t = 0; t < inputs.size(); ++t) {
        SCOPED_TRACE(t);
        vec x_old = inputs[t], x_new = inputs[t];
        old.ftran(x_old);
        d.multi_basis->ftran(x_new);
        const auto o = by_variable(old_head, x_old), n = by_variable(head, x_new);
        for (const auto& [k, v] : o) EXPECT_NEAR(n.at(k), v, 1e-12) << k;
    }
    // btran: r B^-1 by row, r given by basic variable (units and a weighting).
    const std::vector<std::map<uint64_t, double>> weights = {
        {{0, 1}}, {{1, 1}}, {{2, 1}}, {{0, 1.5}, {1, -2}, {2, 0.25}}};
    for (size_t t = 0; t < weights.size(); ++t) {
        SCOPED_TRACE(t);
        vec r_old(3, 0.0), r_new(3, 0.0);
        for (size_t i = 0; i < 3; ++i) {
            r_old.set(i, weights[t].count(old_head[i]) ? weights[t].at(old_head[i]) : 0.0);
            r_new.set(i, weights[t].count(head[i]) ? weights[t].at(head[i]) : 0.0);
        }
        old.btran(r_old);
        d.multi_basis->btran(r_new);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(r_new.get(i), r_old.get(i), 1e-12) << i;
    }
    // The basic values recomputed through the fresh history are those of the old one (in exact
    // arithmetic no iterate changes).
    const vec basic = make_vec(std::vector<double>(d.basis_x().data.begin() + 3, d.basis_x().data.end()));
    for (const auto& [k, v] : by_variable(head, basic)) EXPECT_NEAR(v, old_x.at(k), 1e-12) << k;
}

TEST(keld_reinversion, singular_basis_is_repaired_with_slacks) {
    // Column 1 is twice column 0: a basis holding both is singular.
    auto s = lp_test::make_storage({{0, c_infinity, fl}, {0, c_infinity, fl}, {0, c_infinity, fl}},
                                   {{1, c_infinity}, {2, c_infinity}, {0, c_infinity}},
                                   {{0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 4}, {1, 2, 1}, {2, 2, 1}}, {1, 1, 1});
    started c(s);
    dual_model& d = c.d;
    // Basis {x0, x1, slack of row 2}; the slacks of rows 0 and 1 and x2 nonbasic.
    d.basic_list = {0, 1, 5};
    d.nonbasic_list = {3, 4, 2};
    uint64_t replaced = 0;
    const std::string log = c.e.root.lines([&] { replaced = d.reinvert(); });
    EXPECT_EQ(replaced, 1u);
    EXPECT_EQ(lp_test::count_of(log, "Reinversion found the basis singular: 1 columns replaced by slack columns"), 1u)
        << log;
    std::vector<uint64_t> head = d.basic_list;
    std::sort(head.begin(), head.end());
    // x0 pivots on row 1 (its largest entry); row 0 is left without a pivot and takes its slack.
    EXPECT_EQ(head, (std::vector<uint64_t>{0, 3, 5}));
    EXPECT_EQ(d.nonbasic_list, (std::vector<uint64_t>{1, 4, 2}));
    EXPECT_EQ(d.basis_x().get(0), 0.0);  // x1 leaves at its lower limit
    // The history is the inverse of the repaired basis.
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        vec x = column_of(d, d.basic_list[p]);
        d.multi_basis->ftran(x);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(x.get(i), i == p ? 1.0 : 0.0, 1e-12) << i;
    }
}

// A boxed nonbasic variable left at the limit its recomputed reduced cost contradicts moves to
// the other limit; the basic values follow it.
TEST(keld_reinversion, boxed_variable_moves_to_the_limit_its_reduced_cost_bears_out) {
    // min -x0 + x1, x0 in [0, 4], x1 >= 0, x0 + x1 <= 10: from the slack basis d = (-1, 1).
    auto s = lp_test::make_storage({{0, 4, fl}, {0, c_infinity, fl}}, {{-c_infinity, 10}}, {{0, 0, 1}, {0, 1, 1}},
                                   {-1, 1});
    started c(s);
    dual_model& d = c.d;
    ASSERT_EQ(d.basis_x().get(0), 4.0);
    d.basis_x().set(0, 0.0);
    d.reinvert();
    EXPECT_EQ(d.basis_x().get(0), 4.0);
    EXPECT_EQ(d.basis_x().get(1), 0.0);
    vec before = make_vec(std::vector<double>(d.basis_x().data.begin() + 2, d.basis_x().data.end()));
    d.refresh_basic_values();
    EXPECT_EQ(d.basis_x().get(2), before.get(0));
}

} // namespace
