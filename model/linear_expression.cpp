/*
 * Sparse linear expressions over the model's columns, built and combined as plain values. Methods
 * either change the expression in place or copy it, apply the change to the copy and return that;
 * sums and differences all run through combined, which works on two resized copies. Each
 * arithmetic result that gets a name records its making in it, such as "a+b" or "a*k". The
 * variable count is the coefficient vector's full size, so set_var must grow it before it writes a
 * cell.
 */
#include "model/linear_expression.h"

#include <algorithm>
#include <cmath>

namespace zt::lp {

void linear_expression::clear_data() {
    constant_ = 0.0;
    coefficients_.clear(true);
}

uint64_t linear_expression::get_1_coefficient_count() const noexcept {
    uint64_t count = 0;
    // Walks the stored cells alone. The header compares this count with the cell count, so an
    // expression with no cells passes as having all coefficients equal to one.
    for (const auto& c : coefficients_.get_cells())
        if (is_equal_value(c.value, 1.0)) ++count;
    return count;
}

bool linear_expression::are_all_coefficients_integers() const noexcept {
    for (const auto& c : coefficients_.get_cells()) {
        double integral = 0.0;
        // Written as a negated equality so that a NaN coefficient, whose fraction compares unequal
        // to zero, also answers false; 2.5 leaves 0.5 and fails, -3.0 passes.
        if (!(std::modf(c.value, &integral) == 0.0)) return false;
    }
    return true;
}

void linear_expression::mul_num(double k) {
    constant_ *= k;
    coefficients_.mul_num(k);
    name_.append("*k");
}

void linear_expression::set_var(uint64_t j, double v) {
    // Grows first, so that j lies inside the vector: j = 4 on a full size of 3 gives 5, while j =
    // 1 leaves it at 3.
    if (coefficients_.get_full_size() < j + 1) coefficients_.set_full_size(j + 1);
    coefficients_.set_cell(j, v, true);
}

void linear_expression::update_var(uint64_t j, double k) {
    if (j < coefficients_.get_full_size()) coefficients_.mul_cell_value(j, k);
}

linear_expression linear_expression::add_num_new(double k) const {
    linear_expression r(*this);
    r.name_.append("+c");
    r.constant_ += k;
    return r;
}

linear_expression linear_expression::sub_num_new(double k) const {
    linear_expression r(*this);
    r.name_.append("-c");
    r.constant_ -= k;
    return r;
}

linear_expression linear_expression::mul_num_new(double k) const {
    linear_expression r(*this);
    r.name_.append("*k");
    // The copied borders bound the unscaled row; multiplied by k they would no longer fit, and a
    // negative k would even swap their sides.
    r.reset_border();
    r.constant_ = constant_ * k;
    r.coefficients_.mul_num(k);
    return r;
}

name_t linear_expression::joined(const name_t& a, const char* op, const name_t& b) {
    name_t name(a);
    name.append(op);
    name.append(b);
    return name;
}

linear_expression::coefficients_t linear_expression::combined(const coefficients_t& a, const coefficients_t& b,
                                                              bool subtract) {
    const uint64_t size = std::max(a.get_full_size(), b.get_full_size());
    // The operands are const, so copies are resized: full sizes 3 and 5 both become 5 before the
    // cells are combined.
    coefficients_t left(a);
    coefficients_t right(b);
    left.set_full_size(size);
    right.set_full_size(size);
    return subtract ? left.sub_new(right) : left.add_new(right);
}

void linear_expression::sum_expr(const linear_expression& a, const linear_expression& b) {
    // Name, constant and coefficients are all computed before a member is written, so a or b may
    // be this very object.
    name_t name = joined(a.name_, "+", b.name_);
    const double constant = a.constant_ + b.constant_;
    coefficients_t sum = combined(a.coefficients_, b.coefficients_, false);
    name_ = name;
    constant_ = constant;
    coefficients_ = std::move(sum);
}

void linear_expression::diff_expr(const linear_expression& a, const linear_expression& b) {
    name_t name = joined(a.name_, "-", b.name_);
    const double constant = a.constant_ - b.constant_;
    coefficients_t diff = combined(a.coefficients_, b.coefficients_, true);
    name_ = name;
    constant_ = constant;
    coefficients_ = std::move(diff);
}

linear_expression linear_expression::add_expr(const linear_expression& o) const {
    linear_expression r;
    r.sum_expr(*this, o);
    // sum_expr sets name, constant and coefficients but not the row part, so type and borders are
    // put in their neutral state here.
    r.reset_border();
    return r;
}

linear_expression linear_expression::sub_expr(const linear_expression& o) const {
    linear_expression r;
    r.diff_expr(*this, o);
    r.reset_border();
    return r;
}

} // namespace zt::lp
