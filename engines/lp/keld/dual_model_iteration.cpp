// One dual simplex iteration on the canonical working model: products with the nonbasic
// columns, reduced costs, start values, pricing, ratio tests and the basis change.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engines/lp/keld/dual_model.h"
#include "engines/lp/keld/keld_log.h"
#include "math/num_limits.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::math::is_zero;

namespace {

constexpr double c_inf = std::numeric_limits<double>::infinity();
constexpr double c_primal_tolerance = 1e-7;
constexpr double c_relative_bound_tolerance = 1e-9;
constexpr double c_pivot_tolerance = 1e-7;
// Ratios within this of the smallest are tied (the larger |alpha| is taken).
constexpr double c_tie_window = 1e-12;
// Reduced costs may be this far on the wrong side of 0 after a ratio test step (Harris).
constexpr double c_harris_tolerance = 1e-9;
constexpr double c_sign_threshold = 1e-12;

} // namespace

bool dual_model::an_dot_vector(vector_t& output, const vector_t& input, uint64_t offset, bool transposed) const {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    const matrix_t& a = get_constraint_matrix();
    const double* in = input.get_data() + offset;
    const uint64_t* list = nonbasic_list.data();
    if (transposed) {
        output.data.resize(n);
        double* out = output.data.data();
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t k = list[i];
            if (k >= n) {
                out[i] = in[k - n];
                continue;
            }
            double s = 0.0;
            for (const auto& cell : a.get_block(k)) s += cell.value * in[cell.idx];
            out[i] = s;
        }
    } else {
        output.data.assign(m, 0.0);
        double* out = output.data.data();
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t k = list[i];
            const double v = in[i];
            if (k >= n) {
                out[k - n] += v;
                continue;
            }
            for (const auto& cell : a.get_block(k)) out[cell.idx] += cell.value * v;
        }
    }
    return !output.is_empty();
}

void dual_model::calc_dn() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    const vector_t& cost = get_objective_vector();
    scratch_.data.assign(m, 0.0);
    for (uint64_t i = 0; i < m && n + i < cost.get_item_count(); ++i) scratch_.data[i] = cost.get(n + i);
    multi_basis->btran(scratch_);
    vector_t t;
    an_dot_vector(t, scratch_, 0, true);
    const uint64_t count = std::min<uint64_t>(n, cost.get_item_count());
    dn.data.resize(count);
    for (uint64_t i = 0; i < count; ++i) dn.data[i] = cost.get(i) - t.get(i);
}

bool dual_model::init_data() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    calc_dn();
    vector_t& x = basis_x();
    x.assign(n + m, 0.0);
    const vector_t& lower = get_lower_limits();
    const vector_t& upper = get_upper_limits();
    for (uint64_t i = 0; i < n && i < dn.get_item_count(); ++i) {
        const uint64_t k = nonbasic_list[i];
        const double l = lower.get(k), u = upper.get(k);
        if (!std::isfinite(l) || !std::isfinite(u)) continue;
        if (dn.get(i) > c_sign_threshold)
            x.set(i, l);
        else if (dn.get(i) <= -c_sign_threshold)
            x.set(i, u);
        else if (l > 0.0 || u < 0.0 || (l < 0.0 && u > 0.0))
            // A nonbasic value must sit at a limit: a variable whose limits do not include 0 as
            // one of them (the phase-one box of a free variable) would otherwise never be a ratio
            // test candidate while its reduced cost drifts to the wrong sign.
            x.set(i, l);
    }
    refresh_basic_values();
    update_objective_value();
    store_variable_costs();
    updates_since_reinversion_ = 0;
    degenerate_run_ = 0;
    bland_ = false;
    clear_rejections();
    return true;
}

void dual_model::reject_entering() {
    if (entering_pos >= nonbasic_list.size()) return;
    rejected_pos_.resize(nonbasic_list.size(), 0);
    rejected_pos_[entering_pos] = 1;
    entering_rejected_ = true;
}

void dual_model::reject_leaving() {
    if (leaving_row >= basic_list.size()) return;
    rejected_row_.resize(basic_list.size(), 0);
    rejected_row_[leaving_row] = 1;
    leaving_rejected_ = true;
    // The entering positions were refused for this row only.
    if (entering_rejected_) std::fill(rejected_pos_.begin(), rejected_pos_.end(), 0);
    entering_rejected_ = false;
}

void dual_model::clear_rejections() {
    if (entering_rejected_) std::fill(rejected_pos_.begin(), rejected_pos_.end(), 0);
    if (leaving_rejected_) std::fill(rejected_row_.begin(), rejected_row_.end(), 0);
    entering_rejected_ = leaving_rejected_ = false;
}

void dual_model::refresh_basic_values() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    vector_t& x = basis_x();
    vector_t t;
    an_dot_vector(t, x, 0, false);
    vector_t w(m, 0.0);
    const uint64_t common = std::min(rhs.get_item_count(), t.get_item_count());
    for (uint64_t i = 0; i < common; ++i) w.set(i, rhs.get(i) - t.get(i));
    multi_basis->ftran(w);
    for (uint64_t i = 0; i < m; ++i) x.set(n + i, w.get(i));
}

double dual_model::basic_residual() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    const matrix_t& a = get_constraint_matrix();
    const double* x = basis_x().get_data();
    std::vector<long double> r(m, 0.0L);
    for (uint64_t i = 0; i < m && i < rhs.get_item_count(); ++i) r[i] = rhs.get(i);
    const auto subtract = [&](uint64_t k, double v) {
        if (v == 0.0) return;
        if (k >= n) {
            r[k - n] -= v;
            return;
        }
        for (const auto& cell : a.get_block(k)) r[cell.idx] -= static_cast<long double>(cell.value) * v;
    };
    for (uint64_t i = 0; i < n; ++i) subtract(nonbasic_list[i], x[i]);
    for (uint64_t i = 0; i < m; ++i) subtract(basic_list[i], x[n + i]);
    scratch_.data.resize(m);
    double largest = 0.0;
    for (uint64_t i = 0; i < m; ++i) {
        scratch_.data[i] = static_cast<double>(r[i]);
        largest = std::max(largest, std::fabs(scratch_.data[i]));
    }
    return largest;
}

double dual_model::refine_basic_values(unsigned rounds, double tolerance) {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    if (basis_x().get_item_count() < n + m) return c_inf;
    double largest = basic_residual();
    for (unsigned round = 0; round < rounds && largest > tolerance; ++round) {
        multi_basis->ftran(scratch_);
        double* x = basis_x().data.data();
        for (uint64_t i = 0; i < m; ++i) x[n + i] += scratch_.data[i];
        largest = basic_residual();
    }
    return largest;
}

bool dual_model::pricing() {
    return pricing_01();
}

bool dual_model::pricing_01() {
    leaving_row = leaving_var = none;
    delta = c_inf;
    const uint64_t n = get_cols();
    const uint64_t m = basic_list.size();
    const double* x = basis_x().get_data() + n;
    const double* lower = get_lower_limits().get_data();
    const double* upper = get_upper_limits().get_data();
    const uint64_t* list = basic_list.data();
    bool feasible = true;
    for (uint64_t i = 0; i < m; ++i) {
        const uint64_t k = list[i];
        const double l = lower[k], u = upper[k], v = x[i];
        double violation;
        if (v < l - c_primal_tolerance - c_relative_bound_tolerance * std::fabs(l))
            violation = v - l;
        else if (v > u + c_primal_tolerance + c_relative_bound_tolerance * std::fabs(u))
            violation = v - u;
        else
            continue;
        feasible = false;
        if (leaving_rejected_ && rejected_row_[i] != 0) continue;
        // The smallest-index rule takes the infeasible variable of lowest index.
        const bool take = bland_ ? leaving_var == none || k < leaving_var : violation < delta;
        if (take) {
            leaving_row = i;
            leaving_var = k;
            delta = violation;
        }
    }
    return feasible;
}

bool dual_model::pricing_02() {
    leaving_row = leaving_var = none;
    delta = 0.0;
    const uint64_t n = get_cols();
    const uint64_t m = basic_list.size();
    const double* x = basis_x().get_data() + n;
    const double* lower = get_lower_limits().get_data();
    const double* upper = get_upper_limits().get_data();
    for (uint64_t i = 0; i < m; ++i) {
        const uint64_t k = basic_list[i];
        const double l = lower[k], u = upper[k], v = x[i];
        double violation;
        if (v < l - c_primal_tolerance)
            violation = v - l;
        else if (v > u + c_primal_tolerance)
            violation = v - u;
        else
            continue;
        if (violation != 0.0 && std::fabs(violation) > std::fabs(delta)) {
            leaving_row = i;
            leaving_var = basic_list[i];
            delta = violation;
        }
    }
    return leaving_row == none;
}

bool dual_model::is_candidate(uint64_t i, bool below) const {
    // The pivot row is mostly zeros: those positions are ruled out first.
    const double alpha = alpha_row.get(i);
    if (is_zero(alpha)) return false;
    if (entering_rejected_ && rejected_pos_[i] != 0) return false;
    const uint64_t k = nonbasic_list[i];
    const double l = get_lower_limits().get(k), u = get_upper_limits().get(k);
    if (l == u) return false;
    if (l == -c_inf && u == c_inf) return true;
    const double x = basis_x().get(i);
    if (x == l) return below ? alpha < -c_pivot_tolerance : alpha > c_pivot_tolerance;
    if (x == u) return below ? alpha > c_pivot_tolerance : alpha < -c_pivot_tolerance;
    return false;
}

bool dual_model::ratio_test() {
    entering_pos = entering_var = none;
    dual_step = 0.0;
    const uint64_t n = get_cols();
    if (n == 0) return true;
    const double xr = basis_x().get(n + leaving_row);
    const bool below = xr < get_lower_limits().get(leaving_var);
    // Every candidate's ratio d / alpha has the sign of the step; r = |step| is its exact ratio
    // with the sign that keeps d dual feasible (r < 0 when d is slightly of the wrong sign).
    const double sign = below ? -1.0 : 1.0;
    const double* alpha = alpha_row.get_data();
    const double* d = dn.get_data();
    // Harris's two passes. First the bound: the smallest ratio with each reduced cost relaxed by
    // the dual tolerance, and at least the smallest exact ratio plus the tie window.
    // The candidates and their ratios are listed once for both passes.
    double bound = c_inf, smallest = c_inf;
    candidates_.clear();
    for (uint64_t i = 0; i < n; ++i) {
        if (!is_candidate(i, below)) continue;
        const double r = sign * d[i] / alpha[i];
        candidates_.emplace_back(r, i);
        bound = std::min(bound, r + c_harris_tolerance / std::fabs(alpha[i]));
        smallest = std::min(smallest, r);
    }
    if (bound == c_inf) return true;
    bound = std::max(bound, smallest + c_tie_window);
    // Then, among the ratios within the bound, the largest |alpha| (the smaller ratio on equal
    // ones), or under the smallest-index rule the lowest variable index.
    double best_alpha = 0.0, best_ratio = c_inf;
    for (const auto& [r, i] : candidates_) {
        if (r > bound) continue;
        const double magnitude = std::fabs(alpha[i]);
        bool take;
        if (bland_)
            take = entering_var == none || nonbasic_list[i] < entering_var;
        else
            take = magnitude > best_alpha || (magnitude == best_alpha && r < best_ratio);
        if (!take) continue;
        entering_pos = i;
        entering_var = nonbasic_list[i];
        best_alpha = magnitude;
        best_ratio = r;
    }
    // A ratio of the wrong sign (within the tolerance) makes a step of 0: a negative one would
    // move the other reduced costs away from their signs.
    dual_step = sign * std::max(best_ratio, 0.0);
    return entering_pos == none;
}

bool dual_model::ratio_test_bf() {
    entering_pos = entering_var = none;
    const uint64_t n = get_cols();
    if (n == 0) return false;
    const double xr = basis_x().get(n + leaving_row);
    const bool below = xr < get_lower_limits().get(leaving_var);
    breakpoints_.clear();
    for (uint64_t i = 0; i < n; ++i)
        if (is_candidate(i, below)) breakpoints_.emplace_back(dn.get(i) / alpha_row.get(i), i);
    struct by_magnitude {
        bool operator()(const std::pair<double, uint64_t>& a, const std::pair<double, uint64_t>& b) const {
            return std::fabs(a.first) < std::fabs(b.first);
        }
    };
    std::sort(breakpoints_.begin(), breakpoints_.end(), by_magnitude());
    double slope = std::fabs(delta);
    double z = get_objective_value();
    double previous = 0.0;
    bool result = false;
    vector_t& x = basis_x();
    for (const auto& [t, i] : breakpoints_) {
        const uint64_t k = nonbasic_list[i];
        const double l = get_lower_limits().get(k), u = get_upper_limits().get(k);
        const double alpha = alpha_row.get(i);
        const double v = x.get(i);
        if (u >= std::fabs(delta / alpha)) break;
        if (u > v) {
            x.set(i, u);
        } else if (v > l) {
            x.set(i, l);
        } else {
            log_keld(level_type::warning, "ratio_test_bf", __LINE__,
                     [&] { return zt::ssb("Starange variable xN[%zd]", static_cast<int64_t>(k)).c_str(); });
        }
        z += (t - previous) * slope;
        slope -= (u - l) * std::fabs(alpha);
        if (slope < 0.0) break;
        if (slope > 0.0) result = true;
        if (slope == 0.0) {
            entering_pos = i;
            entering_var = k;
            dual_step = t;
        }
        previous = t;
    }
    set_objective_value(z);
    return result;
}

bool dual_model::update_basis() {
    if (alpha_col.is_empty() || leaving_row >= alpha_col.get_item_count() || alpha_col.get(leaving_row) == 0.0)
        return false;
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    const double change = dual_step * delta;
    const double z = get_objective_value() + change;
    set_objective_value(z);
    // A run of iterations that leave the objective where it was switches to the smallest-index
    // rule, which cannot cycle; the first move of the objective switches back.
    if (std::fabs(change) <= 1e-12 * std::max(1.0, std::fabs(z))) {
        if (++degenerate_run_ >= degenerate_run_limit) bland_ = true;
    } else {
        degenerate_run_ = 0;
        bland_ = false;
    }
    nonbasic_list[entering_pos] = leaving_var;
    basic_list[leaving_row] = entering_var;
    double* d = dn.data.data();
    const double* ar = alpha_row.get_data();
    const uint64_t common = std::min(dn.get_item_count(), alpha_row.get_item_count());
    for (uint64_t i = 0; i < common; ++i) d[i] -= dual_step * ar[i];
    d[entering_pos] = -dual_step;
    const double pivot = alpha_col.get(leaving_row);
    const double theta = delta / pivot;
    double* x = basis_x().data.data();
    const double* ac = alpha_col.get_data();
    for (uint64_t i = 0; i < m; ++i) x[n + i] -= theta * ac[i];
    x[n + leaving_row] = x[entering_pos] + theta;
    x[entering_pos] = delta < 0.0 ? get_lower_limits().get(leaving_var) : get_upper_limits().get(leaving_var);
    scratch_.data.assign(alpha_col.data.begin(), alpha_col.data.end());
    const double factor = -1.0 / pivot;
    for (double& v : scratch_.data) v *= factor;
    scratch_.data[leaving_row] = 1.0 / pivot;
    multi_basis->add_iteration(leaving_row, scratch_);
    ++updates_since_reinversion_;
    clear_rejections();
    return true;
}

} // namespace zt::keld
