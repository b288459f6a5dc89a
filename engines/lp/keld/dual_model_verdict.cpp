// Confirmation of the dual simplex's infeasibility verdicts on values recomputed from the model and
// the basis history: the per-iteration updates of a product-form inverse drift, and a verdict that
// rests on drifted numbers is not reported.
#include <algorithm>
#include <cmath>

#include "engines/lp/keld/dual_model.h"

namespace zt::keld {

namespace {

constexpr double c_primal_tolerance = 1e-7;
constexpr double c_residual_tolerance = 1e-7;
// Coefficients of a row combination this far under its largest one are rounding noise.
constexpr double c_noise_ratio = 1e-9;

} // namespace

bool dual_model::confirm_infeasible_row(uint64_t row) {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    if (row >= m || !multi_basis) return false;
    // g = e_row B^-1 [A' | I] over every variable and beta = e_row B^-1 rhs: every x with
    // [A' | I] x = rhs has g x = beta, so beta outside the range of g x over the limits proves that
    // no such x lies within them, whatever the accuracy of the history that gave the row.
    vector_t r(m, 0.0);
    r.data[row] = 1.0;
    multi_basis->btran(r);
    const matrix_t& a = get_constraint_matrix();
    const double* lower = get_lower_limits().get_data();
    const double* upper = get_upper_limits().get_data();
    const auto coefficient = [&](uint64_t k) {
        if (k >= n) return r.data[k - n];
        long double s = 0.0L;
        for (const auto& cell : a.get_block(k)) s += static_cast<long double>(cell.value) * r.data[cell.idx];
        return static_cast<double>(s);
    };
    double largest = 0.0;
    for (uint64_t k = 0; k < n + m; ++k) largest = std::max(largest, std::fabs(coefficient(k)));
    const double noise = c_noise_ratio * std::max(1.0, largest);
    long double beta = 0.0L, low = 0.0L, high = 0.0L, scale = 0.0L;
    for (uint64_t i = 0; i < m && i < rhs.get_item_count(); ++i) beta += static_cast<long double>(r.data[i]) * rhs.get(i);
    bool low_finite = true, high_finite = true;
    for (uint64_t k = 0; k < n + m; ++k) {
        const double g = coefficient(k);
        if (std::fabs(g) <= noise) continue;
        const double at_low = g > 0.0 ? lower[k] : upper[k];
        const double at_high = g > 0.0 ? upper[k] : lower[k];
        if (std::isfinite(at_low)) {
            low += static_cast<long double>(g) * at_low;
            scale += std::fabs(static_cast<long double>(g) * at_low);
        } else {
            low_finite = false;
        }
        if (std::isfinite(at_high)) {
            high += static_cast<long double>(g) * at_high;
            scale += std::fabs(static_cast<long double>(g) * at_high);
        } else {
            high_finite = false;
        }
    }
    const long double tolerance = c_primal_tolerance * std::max(1.0, largest) + c_noise_ratio * scale;
    return (high_finite && beta > high + tolerance) || (low_finite && beta < low - tolerance);
}

bool dual_model::confirm_improving_ray(double threshold) {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    if (!multi_basis || basis_x().get_item_count() < n + m) return false;
    // The values of the final basis, recomputed, must solve [A' | I] x = rhs within the limits; the
    // costs by variable then give the objective the verdict rests on.
    refresh_basic_values();
    const double* x = basis_x().get_data();
    const double* lower = get_lower_limits().get_data();
    const double* upper = get_upper_limits().get_data();
    // Reinversions put the objective vector in position order; the phase's costs by variable
    // are kept since init_data.
    const vector_t& loaded_cost = get_objective_vector();
    const bool by_variable = variable_cost_.size() == n + m;
    const auto cost_of = [&](uint64_t k) {
        if (by_variable) return variable_cost_[k];
        return k < loaded_cost.get_item_count() ? loaded_cost.get(k) : 0.0;
    };
    double size = 1.0;
    long double z = 0.0L;
    const auto check = [&](uint64_t k, double v) {
        size = std::max(size, std::fabs(v));
        z += static_cast<long double>(cost_of(k)) * v;
        return v >= lower[k] - c_primal_tolerance && v <= upper[k] + c_primal_tolerance;
    };
    for (uint64_t i = 0; i < n; ++i)
        if (!check(nonbasic_list[i], x[i])) return false;
    for (uint64_t i = 0; i < m; ++i)
        if (!check(basic_list[i], x[n + i])) return false;
    if (basic_residual() > c_residual_tolerance * size) return false;
    return std::isfinite(static_cast<double>(z)) && z < -static_cast<long double>(threshold);
}

} // namespace zt::keld
