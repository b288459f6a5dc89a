#pragma once
// Solver-side form of an LP/MIP model loaded from an lp_storage: objective with sense and offset,
// column limits with their bound classification, row borders, the constraint matrix as a
// column-block sparse matrix with a row mesh, and a solution of cols + rows values (structural
// values, then one per row's logical column). Names and types stay in the linked storage, which
// the model shares and never changes. Dimensions are the matrix's. No locks: one thread at a time;
// parallel users each take their own copy. Indexed accessors do not check their indexes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/sparse_matrix.h"
#include "math/sparse_vector.h"
#include "math/vec.h"
#include "model/lp_records.h"
#include "model/lp_solution.h"

namespace zt::lp {

class lp_storage;

class lp_model {
public:
    using vector_t = zt::math::vec_t<double>;
    using matrix_t = zt::math::sparse_matrix_t<double>;
    using row_vector_t = zt::math::sparse_vector_t<double>;

    static constexpr double zero = 0.0;
    static constexpr double infin = c_infinity;

    lp_model() = default;
    lp_model(const lp_model&) = default;
    lp_model& operator=(const lp_model&) = default;

    // Sizing and loading.
    // extended: the per-column vectors get cols + rows entries (room for the logical columns).
    bool init_memory(uint64_t rows, uint64_t cols, bool extended);
    bool init_from_storage(const std::shared_ptr<lp_storage>& storage, bool check);
    bool load_data_from_storage(bool check);
    bool assign_from(const lp_model& other);
    // As assign_from, but the per-column and per-row vectors keep their lengths.
    bool fill_data_from(const lp_model& other);
    void clear_data();

    // Growing.
    bool add_row_to_constraint_matrix(const row_vector_t& row, double left, double right);
    bool add_column_to_constraint_matrix(const row_vector_t& column, double lower, double upper);

    // Bounds and types.
    var_scope_type calc_var_scope_type(uint64_t j) const;
    var_scope_type get_var_scope_type(uint64_t j) const { return var_scope_types_[j]; }
    void set_var_scope_type(uint64_t j, var_scope_type type) { var_scope_types_[j] = type; }
    // From the linked storage; floating / unknown beyond its lists or without a storage.
    var_type get_var_type(uint64_t j) const;
    ineq_type get_inequality_type(uint64_t i) const;

    // Accessors.
    uint64_t get_rows() const { return constraint_matrix_.get_rows(); }
    uint64_t get_cols() const { return constraint_matrix_.get_cols(); }
    uint64_t get_fucols() const { return get_cols() + get_rows(); }
    const matrix_t& get_constraint_matrix() const noexcept { return constraint_matrix_; }
    matrix_t& constraint_matrix() noexcept { return constraint_matrix_; }
    const std::shared_ptr<lp_storage>& get_storage() const noexcept { return storage_; }
    bool get_maximization() const noexcept { return maximization_; }
    void set_maximization(bool on) noexcept { maximization_ = on; }
    const char* get_objective_sense_str() const noexcept { return maximization_ ? "max" : "min"; }
    double get_lower_limit(uint64_t j) const { return lower_limits_.get(j); }
    void set_lower_limit(uint64_t j, double v) { lower_limits_.set(j, v); }
    double get_upper_limit(uint64_t j) const { return upper_limits_.get(j); }
    void set_upper_limit(uint64_t j, double v) { upper_limits_.set(j, v); }
    const vector_t& get_lower_limits() const noexcept { return lower_limits_; }
    const vector_t& get_upper_limits() const noexcept { return upper_limits_; }
    const std::vector<var_scope_type>& get_var_scope_types() const noexcept { return var_scope_types_; }
    double get_objective(uint64_t j) const { return objective_.get(j); }
    void set_objective(uint64_t j, double v) { objective_.set(j, v); }
    const vector_t& get_objective_vector() const noexcept { return objective_; }
    void set_objective_vector(const vector_t& v) { objective_.assign_from(v); }
    double get_objective_offset() const noexcept { return objective_offset_; }
    void set_objective_offset(double v) noexcept { objective_offset_ = v; }
    double get_left_border(uint64_t i) const { return left_borders_.get(i); }
    const vector_t& get_left_border_values() const noexcept { return left_borders_; }
    double get_right_border(uint64_t i) const { return right_borders_.get(i); }
    const vector_t& get_right_border_values() const noexcept { return right_borders_; }
    const lp_solution& get_solution() const noexcept { return solution_; }
    double get_objective_value() const noexcept { return solution_.get_objective_value(); }
    double get_basis_x(uint64_t i) const { return solution_.get_x(get_cols() + i); }
    void set_basis_x(uint64_t i, double v) { solution_.set_x(get_cols() + i, v); }
    // Copies v into the solution from position cols on; refused with an error line when it does
    // not fit.
    void set_basis_vx(const vector_t& v);
    bool is_empty() const;

    // Column j of the matrix extended by the unit columns of the rows, as rows dense values.
    bool get_a_column_data(uint64_t j, vector_t& out) const;
    // Stores a solver's values (when they fit) and recomputes the objective value.
    void fill_solution(const vector_t& x);

    // Counts, checks, verification and text.
    uint64_t calc_non_zero_objective_cell_count() const;
    uint64_t calc_var_scope_type_count(var_scope_type type) const;
    uint64_t calc_equality_count() const { return calc_row_count_by_type(ineq_type::equality); }
    uint64_t calc_less_inequality_count() const { return calc_row_count_by_type(ineq_type::less_equal); }
    uint64_t calc_greater_inequality_count() const { return calc_row_count_by_type(ineq_type::greater_equal); }
    uint64_t calc_row_count_by_type(ineq_type type) const;
    bool check_inequality_counters() const;
    bool check_model_data() const;
    double calc_objective_value(const lp_solution& solution) const;
    // The model's solution against limits and borders (1e-9 absolute); a semi-continuous column
    // at 0 is feasible.
    bool solution_verification(bool verbose) const;
    void show_data(bool full) const;
    void column_info_to_string(std::string& text) const;

protected:
    // Writable views for solver-side models that work on the vectors in place.
    vector_t& objective_data() noexcept { return objective_; }
    vector_t& lower_data() noexcept { return lower_limits_; }
    vector_t& upper_data() noexcept { return upper_limits_; }
    vector_t& solution_x() noexcept { return solution_.full_x(); }
    void set_objective_value(double v) noexcept { solution_.set_objective_value(v); }

private:
    // The linked storage, or an empty one standing in for a missing link.
    const lp_storage& source() const;
    bool storage_has_data() const;

    std::shared_ptr<lp_storage> storage_;
    bool maximization_ = false;
    double objective_offset_ = 0.0;
    vector_t objective_;
    vector_t lower_limits_;
    vector_t upper_limits_;
    std::vector<var_scope_type> var_scope_types_;
    vector_t left_borders_;
    vector_t right_borders_;
    matrix_t constraint_matrix_;
    lp_solution solution_;
};

} // namespace zt::lp
