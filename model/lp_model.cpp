/*
 * Builds, grows and evaluates the solver-side model. Loading runs from init_from_storage, which
 * links the storage, to load_data_from_storage, which sizes everything through init_memory and
 * then copies objective, cells, limits and borders over the defaults. Matrix dimensions set the
 * expected lengths: cols for objective and limits, rows for borders, cols + rows for the solution.
 * Variable and inequality types are looked up in the linked storage at each call, so they depend
 * on the link and not on the loaded vectors.
 */
#include "model/lp_model.h"

#include <algorithm>
#include <cfloat>

#include "core/static_string.h"
#include "model/lp_storage.h"
#include "model/model_log.h"

namespace zt::lp {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

// Absolute gap within which calc_var_scope_type takes two limits as equal. It does not grow with
// the limits: at 100 it is below the spacing of doubles, so there the limits must match exactly.
constexpr double c_eps = 4.440892098500626e-16;

// Gives the 64-bit counts the signed type that goes with %zd in the log formats.
int64_t zd(uint64_t n) {
    return static_cast<int64_t>(n);
}

// Sum of objective(k) * x(k) over the common length, terms with a zero factor left out.
double objective_sum(const zt::math::vec_t<double>& objective, const zt::math::vec_t<double>& x) {
    // The lengths may differ: a solution also holds the logical values, past the end of an
    // objective with cols entries. Objective {2, 0, 3} with x {1, 5, 4, 7} gives 2 + 12 = 14.
    const uint64_t n = std::min(objective.get_item_count(), x.get_item_count());
    double sum = 0.0;
    for (uint64_t k = 0; k < n; ++k) {
        const double c = objective.get(k);
        const double v = x.get(k);
        // Leaving out zero factors also keeps an infinite value against a zero coefficient from
        // turning the sum into NaN.
        if (is_zero_value(c) || is_zero_value(v)) continue;
        sum += c * v;
    }
    return sum;
}

} // namespace

// Lets type and name lookups run without a null test at each caller; the shared empty storage is
// const and lives until the program ends.
const lp_storage& lp_model::source() const {
    static const lp_storage s_no_storage;
    return storage_ ? *storage_ : s_no_storage;
}

bool lp_model::storage_has_data() const {
    return storage_ && !storage_->is_empty();
}

// Resets the numeric part to defaults: zero objective, limits 0 to infinity, rows without borders.
// The storage link and the sense stay as they are. With rows = 2 and cols = 3 the per-column
// vectors get 3 entries, or 5 when extended, the borders 2 and the solution 5.
bool lp_model::init_memory(uint64_t rows, uint64_t cols, bool extended) {
    if (rows == 0 || cols == 0) {
        log_core(level_type::warning, "init_memory", __LINE__, [&] {
            return zt::ssb("Invalid number of rows (%zd) or columns (%zd) in LP model for <memory initialization>.",
                           zd(rows), zd(cols))
                .c_str();
        });
        return false;
    }
    // The matrix refuses dimensions beyond 32 bits with its own error line; nothing else changes then.
    matrix_t matrix;
    if (!matrix.init(0, rows, cols)) return false;
    constraint_matrix_ = std::move(matrix);
    const uint64_t n = extended ? cols + rows : cols;
    objective_.assign(n, zero);
    objective_offset_ = 0.0;
    lower_limits_.assign(n, zero);
    upper_limits_.assign(n, infin);
    var_scope_types_.assign(n, var_scope_type::positive);
    left_borders_.assign(rows, -infin);
    right_borders_.assign(rows, infin);
    solution_.init(cols + rows);
    return true;
}

bool lp_model::init_from_storage(const std::shared_ptr<lp_storage>& storage, bool check) {
    if (!storage) {
        log_core(level_type::error, "init_from_storage", __LINE__,
                 [] { return zt::ssb("LP storage is null for model initialization.", "").c_str(); });
        return false;
    }
    // Linked before loading, since load_data_from_storage reads the member and takes no storage
    // argument.
    storage_ = storage;
    return load_data_from_storage(check);
}

// Can be called again to return to the storage's data; values changed through the setters are then
// overwritten. An empty storage or bad column infos are refused before the model's data is
// touched. With check set, the result is that of check_model_data, and the data stays loaded even
// when it answers false.
bool lp_model::load_data_from_storage(bool check) {
    if (!storage_has_data()) {
        log_core(level_type::warning, "load_data_from_storage", __LINE__,
                 [] { return zt::ssb("LP storage is empty.", "").c_str(); });
        return false;
    }
    const lp_storage& s = *storage_;
    if (!s.check_column_infos()) {
        log_core(level_type::warning, "load_data_from_storage", __LINE__,
                 [] { return zt::ssb("Invalid column infos in LP storage.", "").c_str(); });
        return false;
    }
    const uint64_t rows = s.get_row_count();
    const uint64_t cols = s.get_col_count();
    // Must come before the copying below, because it resets the objective, offset, limits and
    // borders to their defaults.
    if (!init_memory(rows, cols, false)) return false;
    objective_.set_data(zt::zt_vector<double>(s.get_objective().begin(), s.get_objective().end()));
    maximization_ = s.get_maximization();
    objective_offset_ = s.get_objective_offset();
    constraint_matrix_.set_initial_cell_count(s.get_cell_count());
    // Cells outside the rows or columns (readers fill the list directly) are refused by the
    // matrix with an error line naming the cell; repeated cells keep their first value.
    for (const lp_storage::cell_t& cell : s.get_cells()) constraint_matrix_.load_cell(cell.row, cell.col, cell.value);
    // The row mesh is derived from the column data, so one rebuild after the last cell serves them
    // all.
    constraint_matrix_.rebuild_mesh_from_column_data();
    for (uint64_t j = 0; j < cols; ++j) {
        const column_info& c = s.get_col_infos()[j];
        lower_limits_.set(j, c.get_lower_var_bound());
        upper_limits_.set(j, c.get_upper_var_bound());
        // The classification is taken over from the column info; it is not recomputed from the two
        // limits just set.
        var_scope_types_[j] = c.get_var_scope_type();
    }
    for (uint64_t i = 0; i < rows; ++i) {
        const row_info& r = s.get_row_infos()[i];
        left_borders_.set(i, r.get_left_border());
        right_borders_.set(i, r.get_right_border());
    }
    return check ? check_model_data() : true;
}

bool lp_model::assign_from(const lp_model& other) {
    *this = other;
    return true;
}

// The matrix is replaced whole, so the row and column counts become those of the other model,
// while a target sized with room for logical columns keeps its longer vectors. The storage ends up
// shared by both models.
bool lp_model::fill_data_from(const lp_model& other) {
    storage_ = other.storage_;
    maximization_ = other.maximization_;
    objective_offset_ = other.objective_offset_;
    constraint_matrix_ = other.constraint_matrix_;
    solution_.set(other.solution_);
    objective_.fill_from(other.objective_);
    lower_limits_.fill_from(other.lower_limits_);
    upper_limits_.fill_from(other.upper_limits_);
    // The copy needs room in the target: 3 types go into the first 3 of 5 entries and the last 2
    // stay, whereas a longer source is not copied at all.
    if (!other.var_scope_types_.empty() && other.var_scope_types_.size() <= var_scope_types_.size()) {
        std::copy(other.var_scope_types_.begin(), other.var_scope_types_.end(), var_scope_types_.begin());
    }
    left_borders_.fill_from(other.left_borders_);
    right_borders_.fill_from(other.right_borders_);
    return true;
}

void lp_model::clear_data() {
    storage_.reset();
    maximization_ = false;
    objective_offset_ = 0.0;
    objective_.reset(true);
    lower_limits_.reset(true);
    upper_limits_.reset(true);
    var_scope_types_.clear();
    left_borders_.reset(true);
    right_borders_.reset(true);
    solution_.init(0);
    constraint_matrix_.clear();
}

// The cell indexes of the row are column numbers. The linked storage is not extended, so the new
// row has borders here but its type is whatever the storage lists at that index, unknown if
// nothing.
bool lp_model::add_row_to_constraint_matrix(const row_vector_t& row, double left, double right) {
    if (row.get_cell_count() == 0 || row.get_full_size() == 0) {
        log_core(level_type::error, "add_row_to_constraint_matrix", __LINE__, [&] {
            return zt::ssb("Unable to add new row to constraint matrix. Old matrix size: [rows = %zd, cols = %zd]",
                           zd(get_rows()), zd(get_cols()))
                .c_str();
        });
        return false;
    }
    // The old row count is the index of the new row: with 4 rows it becomes row 4 and the count 5.
    const uint64_t r = get_rows();
    constraint_matrix_.update_row_count(r + 1);
    for (const auto& cell : row.get_cells()) constraint_matrix_.load_cell(r, cell.idx, cell.value);
    // Row-wise reads go through the mesh, which has to take in the cells just loaded.
    constraint_matrix_.rebuild_mesh_from_column_data();
    if (left_borders_.get_item_count() != right_borders_.get_item_count()) {
        log_core(level_type::error, "add_row_to_constraint_matrix", __LINE__, [&] {
            return zt::ssb("Unable to add new left and right borders. Left count (%zd) != right count (%zd)",
                           zd(left_borders_.get_item_count()), zd(right_borders_.get_item_count()))
                .c_str();
        });
        return false;
    }
    left_borders_.resize(get_rows(), -infin);
    right_borders_.resize(get_rows(), infin);
    left_borders_.set(r, left);
    right_borders_.set(r, right);
    // One more row means one more logical value, at the very end, so the positions of the earlier
    // ones do not move.
    solution_.resize_x(get_fucols());
    return true;
}

// Counterpart of add_row_to_constraint_matrix: here the cell indexes are row numbers and the new
// column's index is the old column count.
bool lp_model::add_column_to_constraint_matrix(const row_vector_t& column, double lower, double upper) {
    if (column.get_cell_count() == 0 || column.get_full_size() == 0) {
        log_core(level_type::error, "add_column_to_constraint_matrix", __LINE__, [&] {
            return zt::ssb("Unable to add new column to constraint matrix. Old matrix size: [rows = %zd, cols = %zd]",
                           zd(get_rows()), zd(get_cols()))
                .c_str();
        });
        return false;
    }
    const uint64_t c = get_cols();
    constraint_matrix_.update_column_count(c + 1);
    for (const auto& cell : column.get_cells()) constraint_matrix_.set_cell(cell.idx, c, cell.value, true);
    if (lower_limits_.get_item_count() != upper_limits_.get_item_count()) {
        log_core(level_type::error, "add_column_to_constraint_matrix", __LINE__, [&] {
            return zt::ssb("Unable to add new lower and upper variable limits. Lower count (%zd) != upper count (%zd)",
                           zd(lower_limits_.get_item_count()), zd(upper_limits_.get_item_count()))
                .c_str();
        });
        return false;
    }
    const uint64_t cols = get_cols();
    lower_limits_.resize(cols, zero);
    upper_limits_.resize(cols, infin);
    objective_.resize(cols, zero);
    // The fill value is a placeholder for the new entry; its real type is computed below.
    var_scope_types_.resize(cols, var_scope_type::free);
    lower_limits_.set(c, lower);
    upper_limits_.set(c, upper);
    // Reads both limits of column c, so they must be set first: 0 and 5 give boxed, 0 and infinity
    // give positive.
    var_scope_types_[c] = calc_var_scope_type(c);
    // Logical values start at index get_cols(), so their offset moves up by one with the new
    // column.
    solution_.resize_x(get_fucols());
    return true;
}

// Classifies a column by its current limits: [-inf, inf] is free, [-inf, 0] negative, [2, 2]
// fixed, [0, inf] positive and [-1, 4] boxed. Nothing is stored; callers pass the result on
// themselves.
var_scope_type lp_model::calc_var_scope_type(uint64_t j) const {
    const double l = lower_limits_.get(j);
    const double u = upper_limits_.get(j);
    if (l == -infin) {
        if (is_zero_value(u)) return var_scope_type::negative;
        if (u == infin) return var_scope_type::free;
        if (u == -infin) return var_scope_type::fixed;
        return var_scope_type::positive;
    }
    if (l > -infin) {
        // Tested before boxed, because limits a hair apart also satisfy u > l.
        if (l - c_eps <= u && u <= l + c_eps) return var_scope_type::fixed;
        if (u == infin) return var_scope_type::positive;
        if (u <= DBL_MAX && l <= DBL_MAX && u > l) return var_scope_type::boxed;
    }
    return var_scope_type::positive;
}

var_type lp_model::get_var_type(uint64_t j) const {
    return source().get_var_type(j);
}

ineq_type lp_model::get_inequality_type(uint64_t i) const {
    return source().get_ineq_type(i);
}

// Fills the logical part: with 3 columns and 2 rows, two values go to positions 3 and 4. Three
// values would need 6 places out of 5 and are refused before anything is written. The stored
// objective value is not recomputed.
void lp_model::set_basis_vx(const vector_t& v) {
    const uint64_t cols = get_cols();
    if (cols + v.get_item_count() > solution_.get_x_size()) {
        log_core(level_type::error, "set_basis_vx", __LINE__, [&] {
            return zt::ssb("Basis values (%zd) do not fit into the solution of %zd values after column %zd.",
                           zd(v.get_item_count()), zd(solution_.get_x_size()), zd(cols))
                .c_str();
        });
        return;
    }
    for (uint64_t i = 0; i < v.get_item_count(); ++i) solution_.set_x(cols + i, v.get(i));
}

bool lp_model::is_empty() const {
    // A model sized by init_memory alone still counts as empty, as it has no storage. The null
    // test has to stay ahead of the last term, which follows the pointer.
    return !storage_ || objective_.is_empty() || get_rows() * get_cols() == 0 || storage_->is_empty();
}

// With 3 columns and 2 rows, j = 1 gives a matrix column, j = 4 the unit column with its 1 in row
// 1, and j = 5 returns false and leaves out unchanged.
bool lp_model::get_a_column_data(uint64_t j, vector_t& out) const {
    const uint64_t cols = get_cols();
    const uint64_t rows = get_rows();
    if (j < cols) {
        // The block lists stored cells only, so the other rows must be zeroed first, whatever out
        // held before.
        out.assign(rows, zero);
        for (const auto& cell : constraint_matrix_.get_block(j)) out.set(cell.idx, cell.value);
        return true;
    }
    if (j < cols + rows) {
        out.assign(rows, zero);
        out.set(j - cols, 1.0);
        return true;
    }
    return false;
}

void lp_model::fill_solution(const vector_t& x) {
    solution_.fill_from(x);
    // Computed from what the solution now holds and not from x, so value and solution agree even
    // if x was not taken over.
    solution_.set_objective_value(objective_offset_ + objective_sum(objective_, solution_.get_full_x()));
}

// Leaves the model's own solution alone. The sense plays no part: the sum has the same sign for
// max and min.
double lp_model::calc_objective_value(const lp_solution& solution) const {
    return objective_offset_ + objective_sum(objective_, solution.get_full_x());
}

} // namespace zt::lp
