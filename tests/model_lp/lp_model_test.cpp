/*
 * Exercises the life of a linear model: sizing, loading from a storage, growing by rows and
 * columns, taking data from another model, and clearing. Much of it turns on two lengths.
 * Constraint data covers the plain columns, while the solution has one slot per column followed by
 * one per row, so 2 rows and 3 columns give 5. Limits and objective are that long only when the
 * model was sized in extended form. Refused input is tested together with what the model holds
 * afterwards, since some refusals leave it untouched and others do not.
 */
#include "model/lp_model.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../model_witness/witness_test_env.h"
#include "model/lp_storage.h"

namespace {

using namespace zt::lp;

using model_env = witness_test::env;

// Rows r0: x0 + 2 x2 <= 4, r1: x1 - x2 >= 1 over a block x of 3 columns; objective [1, 0, 3].
std::shared_ptr<lp_storage> small_storage() {
    auto s = std::make_shared<lp_storage>();
    s->set_model_name("small");
    s->create_variable_block("x", {3}, var_type::floating, 0.0, 10.0);
    s->get_row_infos().emplace_back(name_t("r0"), ineq_type::less_equal, -c_infinity, 4.0);
    s->get_row_infos().emplace_back(name_t("r1"), ineq_type::greater_equal, 1.0, c_infinity);
    s->add_cell(0, 0, 1.0);
    s->add_cell(0, 2, 2.0);
    s->add_cell(1, 1, 1.0);
    s->add_cell(1, 2, -1.0);
    s->add_objective_item(0, 1.0);
    s->add_objective_item(2, 3.0);
    s->set_objective_offset(0.5);
    return s;
}

// The size is set apart from the cells, so a vector may be longer than its last cell or have a
// size and no cells at all. The growth tests use both forms.
zt::math::sparse_vector_t<double> sparse(uint64_t size, const std::vector<std::pair<uint64_t, double>>& cells) {
    zt::math::sparse_vector_t<double> v;
    v.set_full_size(size);
    for (const auto& [i, x] : cells) v.set_cell(i, x, true);
    return v;
}

TEST_F(model_env, sizing) {
    lp_model m;
    start_capture();
    // A zero in either dimension is refused, and the model must still report 0 rows afterwards.
    EXPECT_FALSE(m.init_memory(0, 5, false));
    EXPECT_FALSE(m.init_memory(5, 0, false));
    const std::string log = stop_capture();
    EXPECT_NE(log.find("Invalid number of rows (0) or columns (5) in LP model for <memory initialization>."),
              std::string::npos);
    EXPECT_EQ(m.get_rows(), 0u);
    // The last argument asks for the extended form: column data gets 3 + 2 = 5 entries, with index
    // 4 belonging to row 1. Row borders keep one entry per row, and fresh limits are open, so all
    // five columns start as positive.
    ASSERT_TRUE(m.init_memory(2, 3, true));
    EXPECT_EQ(m.get_objective_vector().get_item_count(), 5u);
    EXPECT_EQ(m.get_lower_limits().get_item_count(), 5u);
    EXPECT_EQ(m.get_upper_limit(4), c_infinity);
    EXPECT_EQ(m.calc_var_scope_type_count(var_scope_type::positive), 5u);
    EXPECT_EQ(m.get_left_border_values().get_item_count(), 2u);
    EXPECT_EQ(m.get_left_border(1), -c_infinity);
    EXPECT_EQ(m.get_right_border(1), c_infinity);
    EXPECT_EQ(m.get_solution().get_x_size(), 5u);
    EXPECT_EQ(m.get_fucols(), 5u);
}

TEST_F(model_env, loading_skips_repeated_tiny_and_outside_cells) {
    auto s = small_storage();
    // Readers fill the cell list directly: a repeat, a tiny value and cells outside rows or columns.
    s->get_cells().emplace_back(0, 0, 7.0);
    s->get_cells().emplace_back(1, 0, 1e-17);
    s->get_cells().emplace_back(5, 1, 2.0);
    s->get_cells().emplace_back(1, 9, 2.0);
    lp_model m;
    start_capture();
    // Dropped cells do not make loading fail, even with the model check switched on; the repeated
    // and outside ones are reported in the log.
    ASSERT_TRUE(m.init_from_storage(s, true));
    const std::string log = stop_capture();
    EXPECT_EQ(m.get_constraint_matrix().get_cell_count(), 4u);
    // The initial count is the length of the list as given, 4 good cells plus 4 bad ones, while
    // the cell count covers the 4 that were kept.
    EXPECT_EQ(m.get_constraint_matrix().get_initial_cell_count(), 8u);
    // For a repeated position the first value wins: 1 stays and the later 7 is dropped.
    EXPECT_EQ(m.get_constraint_matrix().get(0, 0), 1.0);
    EXPECT_NE(log.find("Loading: duplicated index in block for cell[0, 0, 1]"), std::string::npos);
    EXPECT_NE(log.find("Cell [5, 1] is outside the matrix of 2 rows and 3 columns."), std::string::npos);
    EXPECT_NE(log.find("Cell [1, 9] is outside the matrix of 2 rows and 3 columns."), std::string::npos);
    // Cells are reachable by row as well as by column, and both views must agree after cells were
    // skipped.
    EXPECT_EQ(m.get_constraint_matrix().calc_cell_count_by_rows(), m.get_constraint_matrix().get_cell_count());
    EXPECT_EQ(m.get_objective_offset(), 0.5);
    EXPECT_EQ(m.get_upper_limit(2), 10.0);
    EXPECT_EQ(m.get_right_border(0), 4.0);
    EXPECT_EQ(m.get_solution().get_x_size(), 5u);
    EXPECT_EQ(m.get_inequality_type(1), ineq_type::greater_equal);
    // Indexes past the end are answered with a default, unknown for a row and floating for a
    // column, so a caller cannot tell a wrong column index from a real floating column.
    EXPECT_EQ(m.get_inequality_type(2), ineq_type::unknown);
    EXPECT_EQ(m.get_var_type(7), var_type::floating);
}

TEST_F(model_env, refused_storages) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(small_storage(), false));
    const auto kept = m.get_storage();
    start_capture();
    EXPECT_FALSE(m.init_from_storage(nullptr, false));
    std::string log = stop_capture();
    EXPECT_NE(log.find("LP storage is null for model initialization."), std::string::npos);
    // A null storage is turned down before anything is changed, so the earlier model stays usable.
    EXPECT_EQ(m.get_storage(), kept);
    EXPECT_EQ(m.get_cols(), 3u);

    auto empty = std::make_shared<lp_storage>();
    auto unnamed = small_storage();
    // Growing the column list to 4 leaves the new column without a name, and that is enough to
    // refuse the storage.
    unnamed->resize_col_infos_memory(4);
    unnamed->add_cell(0, 3, 1.0);
    auto unknown_row = small_storage();
    unknown_row->get_row_infos()[1].set_ineq_type(ineq_type::unknown);
    struct row {
        const char* label;
        std::shared_ptr<lp_storage> storage;
        bool check;
        bool result;
        const char* text;
    };
    const std::vector<row> rows = {
        {"empty", empty, false, false, "LP storage is empty."},
        {"unnamed column", unnamed, false, false, "Invalid column infos in LP storage."},
        {"unknown row checked", unknown_row, true, false, "Error checking number of inequalitie types: E(0) + L(1) + G(0) != rows(2)"},
        {"unknown row unchecked", unknown_row, false, true, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        lp_model model;
        start_capture();
        EXPECT_EQ(model.init_from_storage(r.storage, r.check), r.result);
        log = stop_capture();
        EXPECT_NE(log.find(r.text), std::string::npos) << log;
        // Unlike the null case, these refusals still leave the new storage attached, so a false
        // result does not mean that the model is unchanged.
        EXPECT_EQ(model.get_storage(), r.storage);
    }
}

// The same bounds are classified on two roads, by column_info and by adding a column to a model.
// They part at [1, next], one floating-point step wide: column_info compares exactly and says
// boxed, while the model allows a tolerance and says fixed. Bounds that fit no other class, such
// as [2, 1], [-inf, 5] or NaN, fall back to positive.
TEST(lp_model, bound_classification) {
    const double inf = c_infinity;
    const double next = std::nextafter(1.0, 2.0);
    struct row {
        double lower, upper;
        var_scope_type loaded, added;
    };
    const std::vector<row> rows = {
        {-inf, 0, var_scope_type::negative, var_scope_type::negative},
        {-inf, 1e-16, var_scope_type::negative, var_scope_type::negative},
        {-inf, 5, var_scope_type::positive, var_scope_type::positive},
        {-inf, inf, var_scope_type::free, var_scope_type::free},
        {-inf, -inf, var_scope_type::fixed, var_scope_type::fixed},
        {3, 3, var_scope_type::fixed, var_scope_type::fixed},
        {0, inf, var_scope_type::positive, var_scope_type::positive},
        {0, 1, var_scope_type::boxed, var_scope_type::boxed},
        {2, 1, var_scope_type::positive, var_scope_type::positive},
        {1, next, var_scope_type::boxed, var_scope_type::fixed},
        {NAN, 1, var_scope_type::positive, var_scope_type::positive},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.lower << " " << r.upper);
        column_info c(name_t("c"), r.lower, r.upper, 0, var_type::floating);
        EXPECT_EQ(c.get_var_scope_type(), r.loaded);
        lp_model m;
        ASSERT_TRUE(m.init_memory(1, 1, false));
        ASSERT_TRUE(m.add_column_to_constraint_matrix(sparse(1, {{0, 1.0}}), r.lower, r.upper));
        // The model was sized with one column, so the added one has index 1.
        EXPECT_EQ(m.get_var_scope_type(1), r.added);
    }
}

TEST_F(model_env, growing_by_rows_and_columns) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(small_storage(), false));
    start_capture();
    // A vector without cells is refused whatever its size, and the matrix must keep its 2 rows and
    // 3 columns.
    EXPECT_FALSE(m.add_row_to_constraint_matrix(sparse(3, {}), 0, 1));
    EXPECT_FALSE(m.add_column_to_constraint_matrix(sparse(0, {}), 0, 1));
    const std::string log = stop_capture();
    EXPECT_NE(log.find("Unable to add new row to constraint matrix. Old matrix size: [rows = 2, cols = 3]"),
              std::string::npos);
    EXPECT_NE(log.find("Unable to add new column to constraint matrix. Old matrix size: [rows = 2, cols = 3]"),
              std::string::npos);

    ASSERT_TRUE(m.add_row_to_constraint_matrix(sparse(3, {{0, 1.0}, {2, 1.0}}), -1.0, 2.0));
    EXPECT_EQ(m.get_rows(), 3u);
    EXPECT_EQ(m.get_constraint_matrix().get(2, 2), 1.0);
    EXPECT_EQ(m.get_left_border(2), -1.0);
    EXPECT_EQ(m.get_solution().get_x_size(), 6u);
    // The new row comes with limits but no inequality type, so the types cover 2 of the 3 rows and
    // the counters no longer match.
    EXPECT_FALSE(m.check_inequality_counters());

    // A column longer than the matrix raises the row count: size 8 turns 3 rows into 8. The row
    // borders are not extended and stay at 3 entries, so rows 3 to 7 have none. The solution
    // follows the new size, 8 + 4 = 12.
    ASSERT_TRUE(m.add_column_to_constraint_matrix(sparse(8, {{1, 4.0}, {7, 2.0}}), 1.0, 3.0));
    EXPECT_EQ(m.get_rows(), 8u);
    EXPECT_EQ(m.get_cols(), 4u);
    EXPECT_EQ(m.get_left_border_values().get_item_count(), 3u);
    EXPECT_EQ(m.get_solution().get_x_size(), 12u);
    EXPECT_EQ(m.get_objective_vector().get_item_count(), 4u);
    EXPECT_EQ(m.get_var_scope_type(3), var_scope_type::boxed);
    EXPECT_EQ(m.get_constraint_matrix().calc_cell_count_by_rows(), m.get_constraint_matrix().get_cell_count());

    zt::math::vec_t<double> column;
    ASSERT_TRUE(m.get_a_column_data(3, column));
    EXPECT_EQ(column.get(1), 4.0);
    EXPECT_EQ(column.get(7), 2.0);
    // Indexes from the column count on stand for the rows' unit columns: 4 + 1 selects row 1, a
    // vector of 8 with a single 1 at position 1.
    ASSERT_TRUE(m.get_a_column_data(m.get_cols() + 1, column));
    EXPECT_EQ(column.get_item_count(), 8u);
    EXPECT_EQ(column.get(1), 1.0);
    EXPECT_EQ(column.calc_nonzero_item_count(), 1u);
    // The first index past the extended columns is refused, and the output vector keeps what the
    // previous call wrote.
    EXPECT_FALSE(m.get_a_column_data(m.get_fucols(), column));
    EXPECT_EQ(column.get(1), 1.0);
}

TEST_F(model_env, copies_solutions_and_clearing) {
    lp_model loaded;
    ASSERT_TRUE(loaded.init_from_storage(small_storage(), false));
    lp_model extended;
    ASSERT_TRUE(extended.init_memory(2, 3, true));
    // Filling copies into the existing layout: the first 3 entries are replaced and the 2 for the
    // rows keep their defaults. Assigning, tested below, takes over the source's layout and
    // shrinks the vectors to 3.
    ASSERT_TRUE(extended.fill_data_from(loaded));
    EXPECT_EQ(extended.get_objective_vector().get_item_count(), 5u);
    EXPECT_EQ(extended.get_objective(2), 3.0);
    EXPECT_EQ(extended.get_upper_limit(2), 10.0);
    EXPECT_EQ(extended.get_upper_limit(4), c_infinity);
    EXPECT_EQ(extended.get_storage(), loaded.get_storage());
    EXPECT_EQ(extended.get_constraint_matrix().get_cell_count(), 4u);
    lp_model assigned;
    ASSERT_TRUE(assigned.init_memory(2, 3, true));
    ASSERT_TRUE(assigned.assign_from(loaded));
    EXPECT_EQ(assigned.get_objective_vector().get_item_count(), 3u);
    EXPECT_EQ(assigned.get_var_scope_types().size(), 3u);

    // Objective [1, 0, 3], offset 0.5: x = (2, 5, 1) gives 0.5 + 2 + 3.
    zt::math::vec_t<double> x(3, 0.0);
    x.set(0, 2);
    x.set(1, 5);
    x.set(2, 1);
    loaded.fill_solution(x);
    EXPECT_EQ(loaded.get_objective_value(), 5.5);
    // Nine values exceed the 5 slots of the solution, so the call changes neither the values nor
    // the objective.
    loaded.fill_solution(zt::math::vec_t<double>(9, 1.0));
    EXPECT_EQ(loaded.get_solution().get_x(0), 2.0);
    EXPECT_EQ(loaded.get_objective_value(), 5.5);
    EXPECT_EQ(loaded.calc_objective_value(loaded.get_solution()), 5.5);
    // Basis values are stored behind the columns, so row 1 lands at 3 + 1 = 4.
    loaded.set_basis_x(1, 4.0);
    EXPECT_EQ(loaded.get_solution().get_x(4), 4.0);
    start_capture();
    // A basis vector needs exactly one value per row; 3 values for 2 rows are logged and not
    // taken.
    loaded.set_basis_vx(zt::math::vec_t<double>(3, 1.0));
    const std::string log = stop_capture();
    EXPECT_NE(log.find("Basis values (3) do not fit"), std::string::npos);
    loaded.set_basis_vx(zt::math::vec_t<double>(2, 6.0));
    EXPECT_EQ(loaded.get_basis_x(0), 6.0);

    // Clearing drops the cells, the storage and the solution but keeps the dimensions, so is_empty
    // can be true while the row and column counts are not 0.
    loaded.clear_data();
    EXPECT_TRUE(loaded.is_empty());
    EXPECT_EQ(loaded.get_rows(), 2u);
    EXPECT_EQ(loaded.get_cols(), 3u);
    EXPECT_EQ(loaded.get_constraint_matrix().get_cell_count(), 0u);
    EXPECT_FALSE(loaded.get_storage());
    EXPECT_EQ(loaded.get_solution().get_x_size(), 0u);
}

} // namespace
