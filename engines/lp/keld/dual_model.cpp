/*
 * Turns a loaded linear program into the working form the dual simplex iterates on, and derives
 * the phase-one model from it. assign_from sizes everything through dual_init_memory and fills in
 * the data; generate_canonical then rewrites costs, limits and matrix in place and leaves shift
 * and reflected as the way back to loaded values. check_feasible judges the reduced costs of the
 * current basis, and build_phase1_model sets up a second model that works on the same basis
 * history.
 */
#include "engines/lp/keld/dual_model.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/c_locale.h"
#include "engines/lp/keld/keld_log.h"
#include "math/num_limits.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::math::is_zero;

namespace {

constexpr double c_inf = std::numeric_limits<double>::infinity();
constexpr double c_largest = std::numeric_limits<double>::max();
constexpr double c_dual_tolerance = 1e-7;

// Only a finite upper limit: the variable is reflected by the canonical form.
bool upper_only(double l, double u) {
    // Comparing with the largest double rules out both +inf and NaN as the upper limit.
    return l == -c_inf && u <= c_largest;
}

} // namespace

zt::static_string_t<27> keld_number_text(double value) {
    zt::static_string_t<27> s;
    char buf[32];
    if (std::isinf(value)) {
        s.set(value > 0 ? "+inf" : "-inf", 27);
        return s;
    }
    // Whole values of smaller magnitude than this bound print as integers, so 1500000 gives
    // "1500000" and not 1.5e+06. NaN fails the comparison and falls through to "%g".
    if (std::fabs(value) < 4503599627370496.0 && value == std::trunc(value)) {
        std::snprintf(buf, sizeof(buf), "%zd", static_cast<ssize_t>(value));
    } else {
        cform::snprintf(buf, sizeof(buf), "%g", value);
    }
    s.set(buf, 27);
    return s;
}

dual_model::dual_model() = default;

// Copies the base model only; the basis lists, rhs, shift and reflected stay empty until
// dual_init_memory sizes them.
dual_model::dual_model(const zt::lp::lp_model& model) : zt::lp::lp_model(model) {}

bool dual_model::dual_init_memory(uint64_t rows, uint64_t cols, std::shared_ptr<history_t> history) {
    if (!init_memory(rows, cols, true)) return false;
    if (rows == 0 || cols == 0) {
        log_keld(level_type::error, "dual_init_memory", __LINE__, [&] {
            return zt::ssb("A-matrix dimension is zero: rows = %zd; cols = %zd", static_cast<int64_t>(rows),
                           static_cast<int64_t>(cols))
                .c_str();
        });
        return false;
    }
    // A history handed in is taken as it stands, without init, so its records stay visible to both
    // owners.
    if (history) {
        multi_basis = std::move(history);
    } else {
        multi_basis = std::make_shared<history_t>();
        if (!multi_basis) {
            log_keld(level_type::error, "dual_init_memory", __LINE__,
                     [] { return zt::ssb("Multi-basis was not created.", "").c_str(); });
            return false;
        }
        multi_basis->init(rows);
    }
    // The slack basis: with 3 columns and 2 rows the nonbasic list is 0, 1, 2 and the basic list
    // 3, 4. Position k then holds variable k, so position order and variable order agree at the
    // start.
    nonbasic_list.resize(cols);
    for (uint64_t j = 0; j < cols; ++j) nonbasic_list[j] = j;
    basic_list.resize(rows);
    for (uint64_t i = 0; i < rows; ++i) basic_list[i] = cols + i;
    // generate_canonical adds into rhs and writes only the shifts and reflections it makes, so all
    // three must start at zero.
    rhs.assign(rows, 0.0);
    shift.assign(cols + rows, 0.0);
    reflected.assign(cols + rows, 0);
    delta = dual_step = 0.0;
    degenerate_run_ = 0;
    bland_ = false;
    return true;
}

bool dual_model::assign_from(const zt::lp::lp_model& model) {
    if (!dual_init_memory(model.get_rows(), model.get_cols(), nullptr)) {
        log_keld(level_type::error, "assign_from", __LINE__,
                 [] { return zt::ssb("Unable to initialization Dual model", "").c_str(); });
        return false;
    }
    if (!fill_data_from(model)) {
        log_keld(level_type::error, "assign_from", __LINE__,
                 [] { return zt::ssb("Unable to fill data from another model", "").c_str(); });
        return false;
    }
    dn.reset(true);
    rho.reset(true);
    alpha_row.reset(true);
    alpha_col.reset(true);
    // none exceeds every valid index, so update_basis and the reject methods refuse to act until
    // pricing and a ratio test have chosen a pivot.
    leaving_row = entering_pos = leaving_var = entering_var = none;
    return true;
}

// Works in place: a second call on the same data would negate costs and matrix again, hence one
// call per load.
void dual_model::generate_canonical() {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    vector_t& cost = objective_data();
    vector_t& lower = lower_data();
    vector_t& upper = upper_data();
    matrix_t& a = constraint_matrix();
    if (get_maximization()) cost.minus();
    // Each row becomes the equation -A x + s = 0, so its slack s equals the row's activity and
    // takes the row's borders as limits.
    for (uint64_t i = 0; i < m; ++i) {
        lower.set(n + i, get_left_border(i));
        upper.set(n + i, get_right_border(i));
    }
    // Reflection x' = -x of every variable with only a finite upper limit, recorded so that the
    // solution can be turned back.
    for (uint64_t k = 0; k < n + m; ++k) {
        if (!upper_only(lower.get(k), upper.get(k))) continue;
        if (k < cost.get_item_count()) cost.set(k, -cost.get(k));
        // The old upper limit must be read before it is overwritten. For x <= 5 the reflected
        // lower limit is -5, which the next loop turns into shift -5 and limit 0; y = 0 then leads
        // back through to_loaded_value to -(0 - 5) = 5.
        lower.set(k, -upper.get(k));
        upper.set(k, c_inf);
        reflected[k] = 1;
        if (k < n)
            a.mul_col_by_value(k, -1.0);
        else
            a.mul_row_by_value(k - n, -1.0);
    }
    // Comes before the shifts, because they build rhs from the matrix cells with their final sign.
    a.mul_num(-1.0);
    for (uint64_t k = 0; k < n + m; ++k) {
        const double l = lower.get(k), u = upper.get(k);
        double s = 0.0;
        if (l == u) {
            s = l;
            lower.set(k, 0.0);
            upper.set(k, 0.0);
        } else if (std::isfinite(l) && l != 0.0) {
            // Limits [2, 7] become [0, 5] with shift 2; an infinite upper limit stays infinite.
            s = l;
            lower.set(k, 0.0);
            upper.set(k, std::isfinite(u) ? u - l : c_inf);
        } else {
            continue;
        }
        shift.set(k, s);
        if (k < n) {
            // Substituting x = y + s moves the constant part to the right: shift 2 on a cell of -3
            // adds 6 to that row's rhs. A slack has a unit column, so its shift is simply
            // subtracted.
            for (const auto& cell : a.get_block(k)) rhs.add_one(cell.idx, -s * cell.value);
        } else {
            rhs.add_one(k - n, -s);
        }
    }
    update_objective_value();
}

// Pairs cost and value by index, which is right only while the objective vector follows the
// positions of basis_x.
void dual_model::update_objective_value() {
    const vector_t& cost = get_objective_vector();
    const vector_t& x = get_solution().get_full_x();
    const uint64_t count = std::min(cost.get_item_count(), x.get_item_count());
    double z = get_objective_offset();
    for (uint64_t k = 0; k < count; ++k) {
        const double c = cost.get(k), v = x.get(k);
        if (is_zero(c) || is_zero(v)) continue;
        z += c * v;
    }
    set_objective_value(z);
}

// Variables with two finite limits are not tested, since init_data can place them at the limit
// that suits the sign of their reduced cost. If dn is empty nothing is tested and the answer is
// true.
bool dual_model::check_feasible() const {
    const vector_t& lower = get_lower_limits();
    const vector_t& upper = get_upper_limits();
    const uint64_t n = std::min<uint64_t>(nonbasic_list.size(), dn.get_item_count());
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t k = nonbasic_list[i];
        const double l = lower.get(k), u = upper.get(k);
        if (std::isfinite(l) && u == c_inf) {
            // A reduced cost of -1e-8 still passes here, while -1e-6 fails.
            if (dn.get(i) < -c_dual_tolerance) return false;
        } else if (upper_only(l, u)) {
            if (dn.get(i) > c_dual_tolerance) return false;
        } else if (l == -c_inf && u == c_inf) {
            // A free nonbasic variable is dual feasible only with a zero reduced cost; without this
            // test a basis that is not dual feasible skips phase one and ends in a false optimum.
            if (std::fabs(dn.get(i)) > c_dual_tolerance) return false;
        }
    }
    return true;
}

// Keeps matrix and costs but replaces the limits by small boxes: [-1, 0] for negative, [0, 1] for
// positive, [-10000, 10000] for free, and [0, 0] for fixed and boxed variables. The rhs stays at
// the zeros dual_init_memory wrote.
bool dual_model::build_phase1_model(dual_model& phase1) {
    const uint64_t n = get_cols();
    const uint64_t m = get_rows();
    phase1.dual_init_memory(m, n, multi_basis);
    phase1.set_maximization(get_maximization());
    const vector_t& lower = get_lower_limits();
    const vector_t& upper = get_upper_limits();
    vector_t& p_lower = phase1.lower_data();
    vector_t& p_upper = phase1.upper_data();
    vector_t& p_cost = phase1.objective_data();
    using zt::lp::var_scope_type;
    bool any = false;
    for (uint64_t k = 0; k < n + m && k < lower.get_item_count(); ++k) {
        const double l = lower.get(k), u = upper.get(k);
        var_scope_type scope = var_scope_type::boxed;
        double pl = 0.0, pu = 0.0;
        bool set = true;
        if (l == -c_inf && u <= c_largest) {
            scope = var_scope_type::negative;
            pl = -1.0;
            any = true;
        } else if (l == -c_inf && u == c_inf) {
            scope = var_scope_type::free;
            pl = -10000.0;
            pu = 10000.0;
            any = true;
        } else if (std::isfinite(l) && u == c_inf) {
            scope = var_scope_type::positive;
            pu = 1.0;
            any = true;
        } else if (std::isfinite(l) && u == l) {
            scope = var_scope_type::fixed;
        } else if (std::isfinite(l) && std::isfinite(u)) {
            scope = var_scope_type::boxed;
        } else {
            // Reached by a NaN limit, a lower limit of +inf, or a finite lower with an upper of
            // -inf. The scope is still recorded as boxed, but no limits are written.
            set = false;
            log_keld(level_type::warning, "build_phase1_model", __LINE__, [&] {
                return zt::ssb("Invalid scope for phase1 model: [lj = %s; uj = %s]", keld_number_text(l),
                               keld_number_text(u))
                    .c_str();
            });
        }
        phase1.set_var_scope_type(k, scope);
        if (set) {
            p_lower.set(k, pl);
            p_upper.set(k, pu);
        }
        if (k < get_objective_vector().get_item_count()) p_cost.set(k, get_objective_vector().get(k));
    }
    phase1.constraint_matrix() = get_constraint_matrix();
    return any;
}

bool dual_model::restore_solution() {
    return false;
}

} // namespace zt::keld
