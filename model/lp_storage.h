#pragma once
// One linear or mixed-integer model (optionally with a quadratic objective) as it is assembled:
// rows, columns, named variable blocks, a flat list of matrix cells, a dense linear objective, a
// sparse quadratic objective and a column-name map. Held by std::shared_ptr; no locks.
// The adding operations guarantee: every cell they add lies inside the rows and columns and is
// not zero within 2^-51; a block's columns are contiguous from its initial shift, carry its block
// index and are all in the name map. The lists are also open to direct filling by file readers.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/zt_vector.h"
#include "math/sparse_matrix.h"
#include "math/sparse_vector.h"
#include "model/linear_expression.h"
#include "model/lp_records.h"

namespace zt::lp {

class lp_storage {
public:
    using cell_t = zt::math::matrix_cell_t<double>;
    using var_map_t = std::unordered_map<name_t, size_t>;

    lp_storage() = default;

    // Names, sense and summary values.
    void set_file_name(const std::string& name) { file_name_ = name; }
    const std::string& get_file_name() const noexcept { return file_name_; }
    void set_model_name(const std::string& name) { model_name_ = name; }
    const std::string& get_model_name() const noexcept { return model_name_; }
    void set_objective_name(const std::string& name) { objective_name_ = name; }
    const std::string& get_objective_name() const noexcept { return objective_name_; }
    void set_maximization(bool on) noexcept { maximization_ = on; }
    bool get_maximization() const noexcept { return maximization_; }
    const char* get_objective_sense_str() const noexcept { return maximization_ ? "max" : "min"; }
    void set_objective_offset(double v) noexcept { objective_offset_ = v; }
    double get_objective_offset() const noexcept { return objective_offset_; }
    void set_variable_min(double v) noexcept { variable_min_ = v; }
    double get_variable_min() const noexcept { return variable_min_; }
    void set_variable_max(double v) noexcept { variable_max_ = v; }
    double get_variable_max() const noexcept { return variable_max_; }

    // Rows. Checked getters answer a shared default row for an index out of range.
    std::vector<row_info>& get_row_infos() noexcept { return rows_; }
    const std::vector<row_info>& get_row_infos() const noexcept { return rows_; }
    size_t get_row_count() const noexcept { return rows_.size(); }
    const row_info& get_row_info(size_t i) const noexcept;
    void resize_row_infos_memory(size_t n) { rows_.resize(n); }
    bool set_row_left_border(size_t i, double v);
    bool set_row_right_border(size_t i, double v);
    bool set_row_borders(size_t i, double left, double right);
    double get_row_left_border(size_t i) const noexcept { return get_row_info(i).get_left_border(); }
    double get_row_right_border(size_t i) const noexcept { return get_row_info(i).get_right_border(); }
    ineq_type get_ineq_type(size_t i) const noexcept { return get_row_info(i).get_ineq_type(); }
    double get_row_range(size_t i) const noexcept { return i < rows_.size() ? rows_[i].get_range() : 0.0; }
    // Right-hand side and range in the MPS sense, by the row's inequality type.
    bool set_row_rhs(size_t i, double v);
    bool set_row_range(size_t i, double r);
    size_t calc_non_zero_inf_left_border_count() const noexcept;
    size_t calc_non_zero_inf_right_border_count() const noexcept;
    // Types from borders; false when a row is still unknown afterwards.
    bool create_ineq_type_by_borders();
    // Appends a row of the expression's cells; no_index (nothing added) for an objective or
    // unknown type or when the expression's variable count differs from the column count.
    size_t add_row_from_expression(const linear_expression& e, const name_t& name);

    // Columns. Checked getters answer a shared default column for an index out of range.
    std::vector<column_info>& get_col_infos() noexcept { return columns_; }
    const std::vector<column_info>& get_col_infos() const noexcept { return columns_; }
    size_t get_col_count() const noexcept { return columns_.size(); }
    const column_info& get_col_info(size_t i) const noexcept;
    // Unchecked: i must be below the column count.
    column_info& col_info(size_t i) noexcept { return columns_[i]; }
    void resize_col_infos_memory(size_t n) { columns_.resize(n); }
    bool set_var_bound_info(size_t i, double lower, double upper);
    bool set_lower_var_bound(size_t i, double v);
    bool set_upper_var_bound(size_t i, double v);
    bool set_var_as_free(size_t i);
    bool set_var_as_positive(size_t i);
    bool set_var_as_negative(size_t i);
    bool set_var_as_fixed(size_t i, double v);
    // Stores the type; binary also sets the bounds [0, 1].
    bool set_spec_var_type(size_t i, var_type type);
    bool set_var_as_double(size_t i);
    bool set_var_as_binary(size_t i);
    bool set_var_as_integer(size_t i);
    bool set_var_as_semi(size_t i);
    var_type get_var_type(size_t i) const noexcept { return get_col_info(i).get_var_type(); }
    double get_lower_var_bound(size_t i) const noexcept { return get_col_info(i).get_lower_var_bound(); }
    double get_upper_var_bound(size_t i) const noexcept { return get_col_info(i).get_upper_var_bound(); }
    size_t calc_vars_by_type_count(var_type type) const noexcept;
    // Index of the first column of the type, or no_index.
    uint64_t find_first_var_of_type(var_type type) const noexcept;
    size_t calc_var_bound_count() const noexcept;
    bool check_column_infos() const noexcept;
    const var_map_t& get_var_map() const noexcept { return var_map_; }
    // Maps every column name not yet in the map to its index; duplicates keep the first index.
    bool build_var_map();
    size_t get_var_index_by_full_name(const name_t& name) const;

    // Variable blocks.
    uint32_t create_variable_block(const name_t& name, const zt::zt_vector<int>& shape, var_type type, double lower,
                                   double upper);
    // A block named by a text of any length: a name longer than a block's name holds is kept cut
    // (between letters) in the block and whole beside it, so the block is found by the name it was
    // given (find_var_block) and by no other name that agrees in the bytes kept. A name that agrees
    // so with another block's refuses the block (the two would be one): c_unknown_var_block with the
    // refusal, naming both, in `refusal`. Otherwise as create_variable_block.
    uint32_t create_named_variable_block(const std::string& name, const zt::zt_vector<int>& shape, var_type type,
                                         double lower, double upper, std::string& refusal);
    // The first valid block of this name as given: its kept name is the name cut, and its whole
    // name (when it was cut) the name itself; null when there is none.
    const variable_block_info* find_var_block(const std::string& name) const;
    std::vector<variable_block_info>& get_var_block_infos() noexcept { return blocks_; }
    const std::vector<variable_block_info>& get_var_block_infos() const noexcept { return blocks_; }
    size_t get_var_block_info_count() const noexcept { return blocks_.size(); }
    const variable_block_info& get_var_block_info(size_t i) const noexcept;
    // Unchecked: i must be below the block count.
    variable_block_info& var_block_info(size_t i) noexcept { return blocks_[i]; }

    // Cells (row and column kept as their low 32 bits).
    std::vector<cell_t>& get_cells() noexcept { return cells_; }
    const std::vector<cell_t>& get_cells() const noexcept { return cells_; }
    size_t get_cell_count() const noexcept { return cells_.size(); }
    const cell_t& get_cell(size_t i) const noexcept;
    size_t get_common_cell_count() const noexcept { return rows_.size() * columns_.size(); }
    bool add_cell(size_t row, size_t column, double v);
    bool add_mat_cell(const cell_t& cell) { return add_cell(cell.row, cell.col, cell.value); }
    void clear_cells();
    void check_cleaning_cells();

    // Objective.
    std::vector<double>& get_objective() noexcept { return objective_; }
    const std::vector<double>& get_objective() const noexcept { return objective_; }
    size_t get_objective_count() const noexcept { return objective_.size(); }
    void update_objective_size(size_t n);
    bool add_objective_item(size_t j, double v);
    size_t calc_non_zero_objective_cell_count() const noexcept;
    bool add_objective_from_expression(const linear_expression& e, const name_t& name);
    zt::math::sparse_matrix_t<double>& get_objective_quad() noexcept { return objective_quad_; }
    const zt::math::sparse_matrix_t<double>& get_objective_quad() const noexcept { return objective_quad_; }
    size_t get_objective_quad_count() const noexcept { return objective_quad_.get_cell_count(); }
    bool is_objective_quadratic() const noexcept { return get_objective_quad_count() != 0; }
    bool add_objective_quad_item(size_t i, size_t j, double v);

    // Whole storage.
    // No rows, no columns, no cells or an objective of length 0.
    bool is_empty() const noexcept;
    // Back to the empty model; names, sense and the cleaning flag stay.
    void reset_data();
    // Repairs integer, binary and bound data of columns and borders of rows; false when repaired.
    // keep_crossed_bounds leaves a column whose upper bound is below its lower bound as it is.
    bool validate_data(bool keep_crossed_bounds = false);
    bool check_counters(uint64_t expected, std::string& message) const;
    bool save_statistics(uint64_t unit_id) const;
    // One-line summaries; text from this source file's message ring.
    const char* to_string() const;
    const char* to_string_ex() const;

private:
    void note_value(double v) noexcept;
    bool create_block_columns(const variable_block_info& block);

    std::string file_name_;
    std::string model_name_;
    std::string objective_name_;
    double variable_min_ = c_infinity;
    double variable_max_ = -c_infinity;
    double objective_offset_ = 0.0;
    bool maximization_ = false;
    bool cells_cleaning_ = true;
    std::vector<double> objective_;
    zt::math::sparse_matrix_t<double> objective_quad_;
    std::vector<row_info> rows_;
    std::vector<column_info> columns_;
    std::vector<variable_block_info> blocks_;
    // The whole names of the blocks whose names were cut to fit, by block index.
    std::unordered_map<uint32_t, std::string> long_block_names_;
    var_map_t var_map_;
    std::vector<cell_t> cells_;
};

} // namespace zt::lp
