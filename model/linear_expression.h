#pragma once
// A row (name, borders, inequality type) plus a constant and sparse coefficients over the model's
// columns: constant + sum(value * column). The variable count is the coefficient vector's full size.
// A plain value; no locks, no logging.
#include <cstdint>

#include "math/sparse_vector.h"
#include "model/lp_records.h"

namespace zt::lp {

class linear_expression : public row_info {
public:
    using coefficients_t = zt::math::sparse_vector_t<double>;

    linear_expression() = default;
    linear_expression(const name_t& name, ineq_type type, double left, double right) : row_info(name, type, left, right) {}

    void reset_border() noexcept {
        ineq_type_ = ineq_type::unknown;
        reset_borders();
    }
    void clear_data();
    void set_var_count(uint64_t count) { coefficients_.set_full_size(count); }
    uint64_t get_var_count() const noexcept { return coefficients_.get_full_size(); }
    bool is_empty() const noexcept { return coefficients_.is_empty(); }
    uint64_t get_1_coefficient_count() const noexcept;
    bool all_coefficients_equal_to_one() const noexcept { return get_1_coefficient_count() == coefficients_.get_cell_count(); }
    bool are_all_coefficients_integers() const noexcept;
    void set_constant(double c) noexcept { constant_ = c; }
    double get_constant() const noexcept { return constant_; }
    void add_num(double k) noexcept { constant_ += k; }
    void sub_num(double k) noexcept { constant_ -= k; }
    void mul_num(double k);
    // Coefficient j := v (a zero value removes it); the variable count grows to j + 1 at least.
    void set_var(uint64_t j, double v);
    void set_one(uint64_t j) { set_var(j, 1.0); }
    // Coefficient j *= k when it exists and j is below the variable count.
    void update_var(uint64_t j, double k);
    const coefficients_t& get_linear_coefficients() const noexcept { return coefficients_; }

    linear_expression add_num_new(double k) const;
    linear_expression sub_num_new(double k) const;
    linear_expression mul_num_new(double k) const;
    // Both operands are taken to the larger of their full sizes, so no term is lost.
    void sum_expr(const linear_expression& a, const linear_expression& b);
    void diff_expr(const linear_expression& a, const linear_expression& b);
    linear_expression add_expr(const linear_expression& o) const;
    linear_expression sub_expr(const linear_expression& o) const;

private:
    static name_t joined(const name_t& a, const char* op, const name_t& b);
    static coefficients_t combined(const coefficients_t& a, const coefficients_t& b, bool subtract);

    double constant_ = 0.0;
    coefficients_t coefficients_;
};

} // namespace zt::lp
