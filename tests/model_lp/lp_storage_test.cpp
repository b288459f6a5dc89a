/*
 * Drives lp_storage through its public calls and checks the state it holds afterwards: columns
 * made as named blocks, rows and the objective taken from linear expressions, borders derived from
 * right-hand sides and ranges, then validation, statistics and text. Storages are local to a test,
 * but within a test the later expectations build on the columns, rows and cells left by earlier
 * calls, so the order of those calls matters. Refusals are checked through return values, and for
 * blocks, rows and cells also through counts that must not move. Tests that read the log or the
 * profiler run on the fixture, which collects output between start_capture and stop_capture.
 */
#include "model/lp_storage.h"

#include <cmath>
#include <string>
#include <vector>

#include "../model_witness/witness_test_env.h"
#include "core/profiler.h"

namespace {

using namespace zt::lp;

using lp_env = witness_test::env;

// Copies the names in column index order, so one comparison covers the naming and the layout of
// all blocks together.
std::vector<std::string> column_names(const lp_storage& s) {
    std::vector<std::string> names;
    for (const column_info& c : s.get_col_infos()) names.emplace_back(c.get_name().c_str());
    return names;
}

// The variable count is stated apart from the cells, so an expression can claim more variables
// than its cells touch: vars = 6 with one cell at column 0 is a mismatch for a storage of 4
// columns. The name is fixed to "e", which is what a row is called when it is added with an empty
// name.
linear_expression make_expression(ineq_type type, double left, double right, double constant, uint64_t vars,
                                  const std::vector<std::pair<uint64_t, double>>& cells) {
    linear_expression e(name_t("e"), type, left, right);
    e.set_constant(constant);
    for (const auto& [j, v] : cells) e.set_var(j, v);
    e.set_var_count(vars);
    return e;
}

TEST_F(lp_env, variable_blocks_name_and_shift_their_columns) {
    lp_storage s;
    EXPECT_EQ(s.create_variable_block("x", {2, 3}, var_type::floating, 0.0, c_infinity), 0u);
    EXPECT_EQ(s.create_variable_block("y", {4}, var_type::integer, -1.0, 7.0), 1u);
    // Blocks follow each other and the last index of a shape runs fastest: x[1,2] is column 1*3 +
    // 2 = 5, y starts at 2*3 = 6, and so y[2] is column 6 + 2 = 8.
    EXPECT_EQ(column_names(s), (std::vector<std::string>{"x[0,0]", "x[0,1]", "x[0,2]", "x[1,0]", "x[1,1]", "x[1,2]",
                                                          "y[0]", "y[1]", "y[2]", "y[3]"}));
    EXPECT_EQ(s.get_var_block_info(1).get_initial_shift(), 6u);
    EXPECT_EQ(s.get_var_index_by_full_name("y[2]"), 8u);
    // The extent of y is 4, so y[3] is its last element; a name past it gives no_index and not the
    // index of some neighbouring column.
    EXPECT_EQ(s.get_var_index_by_full_name("y[4]"), no_index);
    for (size_t j = 0; j < s.get_col_count(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(s.get_col_info(j).get_var_block_index(), j < 6 ? 0u : 1u);
        EXPECT_EQ(s.get_upper_var_bound(j), j < 6 ? c_infinity : 7.0);
    }

    struct row {
        const char* label;
        std::string name;
        zt::zt_vector<int> shape;
        uint32_t result;
        const char* text;
    };
    // An existing name returns the index of the block that already has it, here 0 for x, while the
    // other refusals return c_unknown_var_block. The result alone therefore does not show that the
    // shape {5} was ignored; the log text and the column count do.
    const std::vector<row> refused = {
        {"existing name", "x", {5}, 0u, "Variable block with name <x> already exists! No new variable will be added."},
        {"empty shape", "z", {}, c_unknown_var_block, "Variable block name or dimension is empty!"},
        {"empty name", "", {2}, c_unknown_var_block, "Variable block name or dimension is empty!"},
        {"zero extent", "z", {3, 0}, c_unknown_var_block,
         "Variable block dimension has zero! No new variable will be added. Block dimension: { 3 0}"},
    };
    for (const row& r : refused) {
        SCOPED_TRACE(r.label);
        start_capture();
        EXPECT_EQ(s.create_variable_block(name_t(r.name), r.shape, var_type::floating, 0.0, 1.0), r.result);
        const std::string log = stop_capture();
        EXPECT_NE(log.find(r.text), std::string::npos) << log;
        // Still 2*3 + 4 = 10 columns and two blocks: a refusal must not leave a partly built block
        // behind, since the next block's shift would then be wrong.
        EXPECT_EQ(s.get_col_count(), 10u);
        EXPECT_EQ(s.get_var_block_info_count(), 2u);
    }

    // A negative extent is accepted, unlike zero, and the block is placed at column 10, right
    // behind y. The binary type overrides the bounds passed in: -5 and 5 become 0 and 1.
    EXPECT_EQ(s.create_variable_block("n", {-2}, var_type::binary, -5.0, 5.0), 2u);
    EXPECT_EQ(s.get_col_info(10).get_name().compare("n[0]"), 0);
    EXPECT_EQ(s.get_lower_var_bound(10), 0.0);
    EXPECT_EQ(s.get_upper_var_bound(10), 1.0);
    // An index past the last column yields a placeholder with a recognisable name, so this lookup
    // needs no range check by the caller.
    EXPECT_EQ(s.get_col_info(99).get_name().compare("invalid_column_name"), 0);
}

TEST_F(lp_env, long_block_names_are_cut_and_the_map_keeps_the_last_column) {
    lp_storage s;
    const std::string name(120, 'v');
    ASSERT_EQ(s.create_variable_block(name_t(name), {12}, var_type::floating, 0.0, 1.0), 0u);
    // v...v[1] and v...v[10] both cut to v...v[1.
    EXPECT_EQ(s.get_col_info(1).get_name().compare(s.get_col_info(10).get_name()), 0);
    // The map has one index per name and a later column overwrites an earlier one. Columns 1, 10
    // and 11 share the cut name, so looking up the name of column 1 gives 11; a cut name does not
    // lead back to its own column.
    EXPECT_EQ(s.get_var_index_by_full_name(s.get_col_info(1).get_name()), 11u);

    start_capture();
    // Rebuilding the map reports the duplicates in the log but still returns true, and it settles
    // on the same last column as the map filled during block creation.
    EXPECT_TRUE(s.build_var_map());
    const std::string log = stop_capture();
    EXPECT_NE(log.find("Column info has duplicate variable names"), std::string::npos);
    EXPECT_EQ(s.get_var_index_by_full_name(s.get_col_info(1).get_name()), 11u);
}

TEST_F(lp_env, rows_and_objective_from_expressions) {
    lp_storage s;
    s.create_variable_block("x", {4}, var_type::floating, 0.0, c_infinity);
    const linear_expression e = make_expression(ineq_type::less_equal, -c_infinity, 10.0, 2.0, 4, {{0, 1.0}, {3, -2.5}});
    // With an empty name argument the row takes the expression's own name, "e"; the row added
    // further down with the name "scaled" shows that a given name wins.
    EXPECT_EQ(s.add_row_from_expression(e, name_t("")), 0u);
    ASSERT_EQ(s.get_row_count(), 1u);
    EXPECT_EQ(s.get_row_info(0).get_name().compare("e"), 0);
    // The expression's constant is moved to the borders: 10 - 2 = 8 on the right, while an
    // infinite left border stays infinite.
    EXPECT_EQ(s.get_row_left_border(0), -c_infinity);
    EXPECT_EQ(s.get_row_right_border(0), 8.0);
    ASSERT_EQ(s.get_cell_count(), 2u);
    EXPECT_EQ(s.get_cell(1).col, 3u);
    EXPECT_EQ(s.get_cell(1).value, -2.5);
    // The value range is signed, not a range of magnitudes: from 1.0 and -2.5 the minimum is -2.5
    // and the maximum 1.0.
    EXPECT_EQ(s.get_variable_min(), -2.5);
    EXPECT_EQ(s.get_variable_max(), 1.0);

    // A variable-count mismatch or an objective/unknown type adds nothing at all.
    const linear_expression wide = make_expression(ineq_type::greater_equal, 1.0, c_infinity, 0.0, 6, {{0, 1.0}});
    const linear_expression objective = make_expression(ineq_type::objective, 1.0, 2.0, 0.0, 4, {{0, 1.0}});
    for (const linear_expression* bad : {&wide, &objective}) {
        EXPECT_EQ(s.add_row_from_expression(*bad, name_t("r")), no_index);
        EXPECT_EQ(s.get_row_count(), 1u);
        EXPECT_EQ(s.get_cell_count(), 2u);
    }


    // A coefficient left tiny by scaling (1e-17) is zero within tolerance and gives no cell.
    linear_expression scaled = make_expression(ineq_type::greater_equal, 1.0, c_infinity, 0.0, 4, {{0, 1e16}, {2, 0.1}});
    // Two steps bring 1e16 to about 1 and 0.1 to about 1e-17. The expression keeps both cells, so
    // the tiny one is dropped only when the row enters the storage: 2 cells from the first row
    // plus 1 make 3.
    scaled.mul_num(1e-8);
    scaled.mul_num(1e-8);
    ASSERT_EQ(scaled.get_linear_coefficients().get_cell_count(), 2u);
    EXPECT_EQ(s.add_row_from_expression(scaled, name_t("scaled")), 1u);
    EXPECT_EQ(s.get_row_info(1).get_name().compare("scaled"), 0);
    ASSERT_EQ(s.get_cell_count(), 3u);
    EXPECT_EQ(s.get_cell(2).col, 0u);
    EXPECT_EQ(s.get_cell(2).row, 1u);

    // The fifth column makes the storage match the objective expression below, which states 5
    // variables; with 4 columns the counts would differ.
    s.create_variable_block("t", {1}, var_type::floating, 0.0, 1.0);
    const linear_expression obj = make_expression(ineq_type::objective, 0.0, 0.0, 4.5, 5, {{3, 2.0}});
    EXPECT_TRUE(s.add_objective_from_expression(obj, name_t("cost")));
    // The objective vector reaches only as far as the highest index set: a coefficient at column 3
    // gives four entries although there are five columns. Code that walks the columns must not
    // assume an entry for each of them.
    EXPECT_EQ(s.get_objective(), (std::vector<double>{0, 0, 0, 2.0}));
    EXPECT_EQ(s.get_objective_offset(), 4.5);
    EXPECT_EQ(s.get_objective_name(), "cost");
    // The expression e is a less_equal one over 4 variables, while the storage now has 5 columns.
    // The call returns false and the objective keeps its four entries, yet the name has already
    // changed, so a false result does not mean that nothing was touched.
    EXPECT_FALSE(s.add_objective_from_expression(e, name_t("other")));
    EXPECT_EQ(s.get_objective_name(), "other");
    EXPECT_EQ(s.get_objective_count(), 4u);

    // The vector is emptied through the reference the getter returns. A zero item at index 2 then
    // returns false but still lengthens the vector to 3 entries; index 5 is refused because the
    // columns end at 4.
    s.get_objective().clear();
    EXPECT_FALSE(s.add_objective_item(2, 0.0));
    EXPECT_EQ(s.get_objective_count(), 3u);
    EXPECT_FALSE(s.add_objective_item(5, 1.0));
    EXPECT_TRUE(s.add_objective_item(4, 3.0));
    EXPECT_EQ(s.calc_non_zero_objective_cell_count(), 1u);

    // Refused in turn: a value that is zero within tolerance, a row past rows 0 and 1, and a
    // column past 4. The last call repeats position (0, 0), already filled by the first row, and
    // still raises the count from 3 to 4: cells are appended, not merged by position.
    EXPECT_FALSE(s.add_cell(0, 0, 1e-16));
    EXPECT_FALSE(s.add_cell(2, 0, 1.0));
    EXPECT_FALSE(s.add_cell(0, 5, 1.0));
    EXPECT_TRUE(s.add_cell(0, 0, 1.0));
    EXPECT_EQ(s.get_cell_count(), 4u);

    EXPECT_FALSE(s.add_objective_quad_item(5, 0, 1.0));
    EXPECT_TRUE(s.add_objective_quad_item(1, 3, 9.0));
    // Unlike matrix cells, a quadratic item set twice at one position is overwritten: 9 gives way
    // to 8 and the count stays 1.
    EXPECT_TRUE(s.add_objective_quad_item(1, 3, 8.0));
    EXPECT_TRUE(s.is_objective_quadratic());
    EXPECT_EQ(s.get_objective_quad_count(), 1u);
    EXPECT_EQ(s.get_objective_quad().get(1, 3), 8.0);
    // The value range only widens. The 9 that was overwritten still counts as the maximum, so the
    // range describes values noted, not values currently stored.
    EXPECT_EQ(s.get_variable_max(), 9.0);
}

TEST(lp_storage, right_hand_sides_ranges_and_types_from_borders) {
    const double inf = c_infinity;
    struct row {
        const char* label;
        ineq_type type;
        double left, right;
        bool rhs;  // set_row_rhs, else set_row_range
        double v;
        bool result;
        double want_left, want_right;
    };
    // A right-hand side replaces both borders according to the type: 3 gives [3, 3], [-inf, 3] or
    // [3, inf]. A range opens the other side from the existing border. For less_equal and
    // greater_equal only its size counts: -4 gives 10 - 4 = 6 on the left or 1 + 4 = 5 on the
    // right. For an equality the sign picks the side: -2 turns [5, 5] into [3, 5], and 2 into [5,
    // 7].
    const std::vector<row> rows = {
        {"rhs E", ineq_type::equality, 0, 0, true, 3, true, 3, 3},
        {"rhs L", ineq_type::less_equal, 0, 0, true, 3, true, -inf, 3},
        {"rhs G", ineq_type::greater_equal, 0, 0, true, 3, true, 3, inf},
        {"rhs N", ineq_type::objective, 1, 2, true, 7, true, -inf, inf},
        {"rhs unknown", ineq_type::unknown, 1, 2, true, 7, false, 1, 2},
        {"range E negative", ineq_type::equality, 5, 5, false, -2, true, 3, 5},
        {"range E positive", ineq_type::equality, 5, 5, false, 2, true, 5, 7},
        {"range L", ineq_type::less_equal, -inf, 10, false, -4, true, 6, 10},
        {"range G", ineq_type::greater_equal, 1, inf, false, -4, true, 1, 5},
        {"range zero", ineq_type::less_equal, -inf, 10, false, 1e-17, false, -inf, 10},
        {"range unknown", ineq_type::unknown, 1, 2, false, 3, false, 1, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        lp_storage s;
        // The row is placed straight into the row list, because adding it from an expression
        // refuses the objective and unknown types that this table also needs.
        s.get_row_infos().emplace_back(name_t("r"), r.type, r.left, r.right);
        EXPECT_EQ(r.rhs ? s.set_row_rhs(0, r.v) : s.set_row_range(0, r.v), r.result);
        EXPECT_EQ(s.get_row_left_border(0), r.want_left);
        EXPECT_EQ(s.get_row_right_border(0), r.want_right);
        // The right-hand side of an objective row goes into the objective offset with its sign
        // turned, 7 to -7, and the row itself becomes free on both sides.
        if (r.type == ineq_type::objective) {
            EXPECT_EQ(s.get_objective_offset(), -7.0);
        }
        EXPECT_FALSE(s.set_row_rhs(1, 1.0));
    }

    struct type_row {
        double left, right;
        ineq_type before, after;
    };
    // Two different finite borders give less_equal, the same as a lone right border. The last row
    // has no finite border to go by, but its type is already known and is kept.
    const std::vector<type_row> types = {
        {3, 3, ineq_type::unknown, ineq_type::equality},
        {-inf, 4, ineq_type::unknown, ineq_type::less_equal},
        {1, inf, ineq_type::unknown, ineq_type::greater_equal},
        {1, 4, ineq_type::unknown, ineq_type::less_equal},
        {-inf, inf, ineq_type::greater_equal, ineq_type::greater_equal},
    };
    lp_storage s;
    for (const type_row& t : types) s.get_row_infos().emplace_back(name_t("r"), t.before, t.left, t.right);
    EXPECT_TRUE(s.create_ineq_type_by_borders());
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(s.get_ineq_type(i), types[i].after) << i;
    // A free row of unknown type cannot be settled from its borders, and one such row makes the
    // whole call return false.
    s.get_row_infos().emplace_back(name_t("free"), ineq_type::unknown, -inf, inf);
    EXPECT_FALSE(s.create_ineq_type_by_borders());
}

TEST_F(lp_env, validation_counters_statistics_and_text) {
    lp_storage s;
    s.set_model_name("m");
    s.create_variable_block("x", {3}, var_type::floating, 0.0, c_infinity);
    // The bounds are given in reverse order so that validation has something to correct.
    s.set_var_bound_info(0, 5.0, 2.0);
    s.set_spec_var_type(1, var_type::binary);
    s.set_var_as_integer(2);
    s.set_upper_var_bound(2, 9.0);
    s.get_row_infos().emplace_back(name_t("r0"), ineq_type::less_equal, -c_infinity, 4.0);
    s.get_row_infos().emplace_back(name_t("r1"), ineq_type::greater_equal, 2.0, c_infinity);
    s.add_cell(0, 0, 1.0);
    s.add_cell(1, 2, 3.0);
    s.add_objective_item(1, 2.0);
    start_capture();
    // False here means that data was corrected, not that it is unusable: the lower bound is 2
    // afterwards, and a second call finds nothing to do and returns true.
    EXPECT_FALSE(s.validate_data());
    const std::string log = stop_capture();
    EXPECT_EQ(s.get_lower_var_bound(0), 2.0);
    EXPECT_NE(log.find("Validation of LP storage was completed and corrected."), std::string::npos);
    EXPECT_TRUE(s.validate_data());

    std::string message = "kept";
    // The common count is the 2 matrix cells plus the 1 non-zero objective coefficient. On a match
    // the message is left alone; on a mismatch it is replaced, here for 4 - 3 = 1.
    EXPECT_TRUE(s.check_counters(3, message));
    EXPECT_EQ(message, "kept");
    EXPECT_FALSE(s.check_counters(4, message));
    EXPECT_EQ(message, "wrong number of non-zero cells: read cells from lines(4) != common cell count{ all(3) = mat(2) "
                       "+ objs(1) } _ Difference = 1.");

    zt::stat::statistical_unit& unit = root_->profiler()->create_statistical_unit(77);
    EXPECT_TRUE(s.save_statistics(77));
    // No unit was created in this test for 78, and the call still returns true, so the result does
    // not tell whether figures were stored.
    EXPECT_TRUE(s.save_statistics(78));
    EXPECT_EQ(unit.texts[zt::stat::sst{1}], "m");
    const std::vector<int64_t> expected = {2, 3, 2, 1, 1, 0, 1, 0, 1, 1, 3};
    // The integer figures start at key 2, hence the shift: key 2 is compared with entry 0 and key
    // 12 with entry 10.
    for (uint32_t k = 2; k <= 12; ++k) EXPECT_EQ(unit.integers[zt::stat::ist{k}], expected[k - 2]) << k;
    // Occupancy is cells over places, 2 / (2 rows * 3 columns), the same share that the text below
    // prints as 33.333333 %.
    EXPECT_EQ(unit.reals[zt::stat::dst{4}], 2.0 / 6.0);

    EXPECT_STREQ(s.to_string(), "<m>[rows=2; cols=3]; cells=2; non-zero objs=1 {obj_sense=min}; (min_v=1.0; max_v=3.0); "
                                "{common=6; occupancy=33.333333 %}");
    EXPECT_STREQ(s.to_string_ex(),
                 "<m>[rows=2; cols=3]; cells=2; non-zero objs=1 (quad_obj=0) {obj_sense=min}; (min_v=1.0; max_v=3.0); "
                 "{common=6; occupancy=33.333333 %; var bounds=3; non-zero LHS=1, non-zero RHS=1} (int vars=1, bin vars=1)");

    // The sense is set before the reset because it must survive it, as the model name does.
    // Columns, map and value range go back to their starting state, and with no columns left
    // build_var_map returns false.
    s.set_maximization(true);
    s.reset_data();
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.get_model_name(), "m");
    EXPECT_STREQ(s.get_objective_sense_str(), "max");
    EXPECT_EQ(s.get_variable_min(), c_infinity);
    EXPECT_TRUE(s.get_var_map().empty());
    EXPECT_FALSE(s.build_var_map());
}

// A storage whose matrix has no places, or that noted no value, shows its figures as 0, never as
// NaN or an infinity: the shares divide by the places and the value range starts at +inf and -inf.
TEST_F(lp_env, figures_of_nothing_read_are_zero) {
    const struct {
        const char* what;
        size_t rows, columns;
        bool value;  // an objective coefficient noted
        const char* text;
    } table[] = {
        {"empty", 0, 0, false, "[rows=0; cols=0]; cells=0; non-zero objs=0 {obj_sense=min}; (min_v=0.0; max_v=0.0); "
                               "{common=0; occupancy=0.000000 %}"},
        {"columns without rows", 0, 2, true, "[rows=0; cols=2]; cells=0; non-zero objs=1 {obj_sense=min}; "
                                             "(min_v=4.0; max_v=4.0); {common=0; occupancy=0.000000 %}"},
        {"rows without columns", 2, 0, false, "[rows=2; cols=0]; cells=0; non-zero objs=0 {obj_sense=min}; "
                                              "(min_v=0.0; max_v=0.0); {common=0; occupancy=0.000000 %}"},
    };
    zt::stat::statistical_unit& unit = root_->profiler()->create_statistical_unit(79);
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        lp_storage s;
        s.set_model_name("m");
        // A block with a zero extent would be refused, so the case without columns creates no
        // block at all.
        if (t.columns > 0)
            s.create_variable_block("x", {static_cast<int>(t.columns)}, var_type::floating, 0.0, c_infinity);
        for (size_t k = 0; k < t.rows; ++k)
            s.get_row_infos().emplace_back(name_t("r"), ineq_type::less_equal, -c_infinity, 4.0);
        // Index 1 needs a second column, which is why only the case with two columns notes a
        // value. That value alone sets both ends of the range to 4.0, even without rows.
        if (t.value) s.add_objective_item(1, 4.0);
        EXPECT_EQ(std::string(s.to_string()), std::string("<m>") + t.text);
        const std::string extended = s.to_string_ex();
        EXPECT_NE(extended.find("occupancy=0.000000 %;"), std::string::npos) << extended;
        for (const char* bad : {"nan", "inf"}) EXPECT_EQ(extended.find(bad), std::string::npos) << extended;
        // The figure is first set to -1, so the 0.0 read afterwards must come from this call and
        // not from an earlier pass over the table.
        unit.reals[zt::stat::dst{4}] = -1.0;
        EXPECT_TRUE(s.save_statistics(79));
        EXPECT_EQ(unit.reals[zt::stat::dst{4}], 0.0);
    }
}

} // namespace
