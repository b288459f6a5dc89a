/*
 * Checks what a loaded model reports about itself: whether a solution fits its bounds and rows,
 * how its rows and columns are counted by type, and how it prints as text. The cases build a
 * storage by hand, load it into a model, and often judge the result by the console text as well as
 * by the return value. Calls whose text matters therefore sit between start_capture and
 * stop_capture, and the expected strings must follow each change of the printed wording or
 * spacing. The last cases also steer the printing from outside, through a stop request and the log
 * manager's console settings.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../model_witness/witness_test_env.h"
#include "model/lp_model.h"
#include "model/lp_storage.h"
#include "core/run_stop.h"

namespace {

using namespace zt::lp;

using checks_env = witness_test::env;

// Columns a, b (bounds [0, 4]) and s (semi-continuous, [2, 5]); rows E: a + b = 4,
// L: a - s <= 1, G: b >= 1, and a row of the given fourth type over a.
std::shared_ptr<lp_storage> verification_storage(ineq_type fourth) {
    auto st = std::make_shared<lp_storage>();
    st->set_model_name("v");
    st->get_col_infos().emplace_back(name_t("a"), 0.0, 4.0, c_unknown_var_block, var_type::floating);
    st->get_col_infos().emplace_back(name_t("b"), 0.0, 4.0, c_unknown_var_block, var_type::floating);
    st->get_col_infos().emplace_back(name_t("s"), 2.0, 5.0, c_unknown_var_block, var_type::semi);
    st->get_row_infos().emplace_back(name_t("e"), ineq_type::equality, 4.0, 4.0);
    st->get_row_infos().emplace_back(name_t("l"), ineq_type::less_equal, -c_infinity, 1.0);
    st->get_row_infos().emplace_back(name_t("g"), ineq_type::greater_equal, 1.0, c_infinity);
    // Both limits of this row are infinite, so no finite value can violate it. A failure in row 3
    // can then come from its type alone, which is what the unknown and objective cases rely on.
    st->get_row_infos().emplace_back(name_t("f"), fourth, -c_infinity, c_infinity);
    st->add_cell(0, 0, 1.0);
    st->add_cell(0, 1, 1.0);
    st->add_cell(1, 0, 1.0);
    st->add_cell(1, 2, -1.0);
    st->add_cell(2, 1, 1.0);
    st->add_cell(3, 0, 1.0);
    // Column a is the sole objective term, with coefficient 1 and no offset set, so the objective
    // value equals a.
    st->add_objective_item(0, 1.0);
    return st;
}

// Each failing vector is chosen to separate column failures from row failures. For {3, 1, 0} the
// sum is 4 and s = 0 is allowed, but a - s = 3 exceeds 1, so just the rows fail. For {-2e-9, 4 +
// 2e-9, 2} the sum is still 4 and just the bounds fail. Together with the accepted 5e-10 case this
// places the bound tolerance between 5e-10 and 2e-9. NaN must fail on both sides, so a comparison
// that is merely false for NaN must not count as a pass.
TEST_F(checks_env, solution_verification_table) {
    struct row {
        const char* label;
        std::vector<double> x;
        ineq_type fourth;
        bool ok;
        bool columns_fail;
        bool rows_fail;
    };
    const std::vector<row> rows = {
        {"feasible", {1, 3, 2}, ineq_type::less_equal, true, false, false},
        {"semi-continuous at 0", {1, 3, 0}, ineq_type::less_equal, true, false, false},
        {"semi-continuous inside the gap", {1, 3, 1}, ineq_type::less_equal, false, true, false},
        {"within tolerance of the bounds", {-5e-10, 4 + 5e-10, 2}, ineq_type::less_equal, true, false, false},
        {"bound violated", {-2e-9, 4 + 2e-9, 2}, ineq_type::less_equal, false, true, false},
        {"equality row violated", {1, 2, 2}, ineq_type::less_equal, false, false, true},
        {"less row violated", {3, 1, 0}, ineq_type::less_equal, false, false, true},
        {"greater row violated", {3.5, 0.5, 3}, ineq_type::less_equal, false, false, true},
        {"NaN value", {NAN, 3, 2}, ineq_type::less_equal, false, true, true},
        {"unknown row", {1, 3, 2}, ineq_type::unknown, false, false, true},
        {"objective row", {1, 3, 2}, ineq_type::objective, false, false, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        lp_model m;
        ASSERT_TRUE(m.init_from_storage(verification_storage(r.fourth), false));
        zt::math::vec_t<double> x(3, 0.0);
        for (size_t j = 0; j < 3; ++j) x.set(j, r.x[j]);
        m.fill_solution(x);
        start_capture();
        EXPECT_EQ(m.solution_verification(true), r.ok);
        const std::string log = stop_capture();
        EXPECT_EQ(log.find("Verification of variables failed") != std::string::npos, r.columns_fail);
        EXPECT_EQ(log.find("Verification of equations failed") != std::string::npos, r.rows_fail);
        // The objective line and the line of the last row are expected in failing cases too, so
        // verification must report everything and not return at the first violation.
        EXPECT_NE(log.find("Model <v>: objective value = "), std::string::npos);
        EXPECT_NE(log.find("row   3: left ("), std::string::npos);
    }
}

TEST_F(checks_env, verification_lines_and_objective_text) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(verification_storage(ineq_type::less_equal), false));
    struct row {
        double a;
        const char* text;
    };
    // These values of a lie outside [0, 4] on purpose, because the subject is the number format:
    // whole numbers print without decimals and infinities as +inf and -inf. The return value is
    // left unasserted for that reason.
    for (const row& r : {row{12.0, "objective value = 12"}, row{12.5, "objective value = 12.5"},
                         row{c_infinity, "objective value = +inf"}, row{-c_infinity, "objective value = -inf"}}) {
        SCOPED_TRACE(r.text);
        zt::math::vec_t<double> x(3, 0.0);
        x.set(0, r.a);
        m.fill_solution(x);
        start_capture();
        m.solution_verification(true);
        const std::string log = stop_capture();
        EXPECT_NE(log.find(r.text), std::string::npos) << log;
        // Column b keeps its value 0 within [0, 4], so its line must read ok even while column a
        // is far out of bounds. The padding inside the parentheses is part of the expected text.
        EXPECT_NE(log.find("var   1: lower (           0) <= x (           0) <= upper (           4) (ok)"),
                  std::string::npos);
        EXPECT_NE(log.find("var   0: lower"), std::string::npos);
    }
}

TEST_F(checks_env, counts_and_model_check) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(verification_storage(ineq_type::less_equal), false));
    EXPECT_EQ(m.calc_equality_count(), 1u);
    // The fourth row was created as less_equal, so it counts here beside row l, giving 1 + 2 + 1 =
    // 4 rows.
    EXPECT_EQ(m.calc_less_inequality_count(), 2u);
    EXPECT_EQ(m.calc_greater_inequality_count(), 1u);
    EXPECT_TRUE(m.check_inequality_counters());
    start_capture();
    EXPECT_TRUE(m.check_model_data());
    std::string log = stop_capture();
    // The non-zero counts of the row limits leave out infinite ones: the left sides 4, -inf, 1,
    // -inf give 2, and the right sides 4, 1, +inf, +inf give 2 as well.
    EXPECT_NE(log.find("    Input model : [rows=4, cols=3]; obj_coefs=1 (non-zero=1); LHS=4 (nz left=2), RHS=4 (nz "
                       "right=2); cells=6; {obj_sense=min}"),
              std::string::npos);
    EXPECT_NE(log.find("Inequalty types : E(1) + L(2) + G(1) = rows(4)"), std::string::npos);
    // The semi-continuous column is counted by its bounds [2, 5], so it is boxed like a and b.
    EXPECT_NE(log.find(" Variable types : pos(0) + neg(0) + free(0) + fixed(0) + boxed(3) = cols(3)"),
              std::string::npos);

    // Four of these five entries differ from plain zero, yet the count must be 2, so it works with
    // a threshold and not with an exact test against 0.
    m.set_objective_vector(zt::math::vec_t<double>(5, 0.0));
    m.set_objective(1, 1e-17);
    m.set_objective(2, -1e-16);
    m.set_objective(3, 2.0);
    m.set_objective(4, NAN);
    EXPECT_EQ(m.calc_non_zero_objective_cell_count(), 2u);

    lp_model extended;
    // Sizing with true adds one column slot per row, and filling from m replaces the first 3 slots
    // only. The other 4 keep their default positive type, so the sum is 4 + 3 = 7 against 3
    // columns and the check refuses the model.
    ASSERT_TRUE(extended.init_memory(4, 3, true));
    extended.fill_data_from(m);
    start_capture();
    EXPECT_FALSE(extended.check_model_data());
    log = stop_capture();
    EXPECT_NE(log.find("Error checking number of var types: (pos(4) + neg(0) + free(0) + fixed(0) + boxed(3)) != cols(3)"),
              std::string::npos);

    lp_model empty;
    start_capture();
    EXPECT_FALSE(empty.check_model_data());
    // With no rows the counters add up trivially, 0 = 0, so this check passes on an empty model
    // while check_model_data rejects it.
    EXPECT_TRUE(empty.check_inequality_counters());
    log = stop_capture();
    EXPECT_NE(log.find("Model is empty: objective(empty), low_limit(empty), upper_limit(empty), RHS(empty), cells(0), "
                       "storage(empty)"),
              std::string::npos);
    EXPECT_NE(log.find("Inequalty types : E(0) + L(0) + G(0) = rows(0)"), std::string::npos);
    EXPECT_NE(log.find(" Variable types : pos(0)"), std::string::npos);
}

TEST_F(checks_env, model_text) {
    auto st = std::make_shared<lp_storage>();
    st->create_variable_block("x", {7}, var_type::floating, 0.0, c_infinity);
    st->set_var_as_binary(3);
    st->set_var_as_integer(4);
    st->set_var_as_semi(5);
    st->get_row_infos().emplace_back(name_t("r0"), ineq_type::less_equal, -c_infinity, 4.0);
    st->add_cell(0, 0, 1.0);
    st->add_cell(0, 2, 2.5);
    // One coefficient per printing case: 1 and -1 lose their digit, 3 gets a spaced plus, -3 keeps
    // its minus attached, and 0 appears in the full form alone. Columns 3, 4 and 5 also carry the
    // marks of binary, integer and semi-continuous variables.
    const std::vector<double> coefficients = {1, -1, 3, -3, 2.5, -2.5, 0};
    for (size_t j = 0; j < coefficients.size(); ++j) st->add_objective_item(j, coefficients[j]);
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(st, false));
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        start_capture();
        m.show_data(full);
        const std::string log = stop_capture();
        const std::string terms = std::string(" x[0] - x[1] + 3 x[2] -3 x[3]<b> + 2.5 x[4]<i> -2.5 x[5]<s> ") +
                                  (full ? "+ 0 x[6] " : "");
        EXPECT_NE(log.find("Objective funct = " + terms + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Objective: 1 -1 3 -3 2.5 -2.5 0"), std::string::npos);
        EXPECT_NE(log.find(std::string(53, '-') + " [by columns] " + std::string(35, '-')), std::string::npos);
        EXPECT_NE(log.find("name:    x[0]      x[1]  "), std::string::npos);
        // A row shows its cells, in the objective's term form.
        EXPECT_NE(log.find("[ 0]  x[0] + 2.5 x[2]   {r0} -inf <= 4\n"), std::string::npos) << log;
    }
    // A model without a storage has no column names to print, so the call logs a message and
    // leaves the caller's string as it was.
    lp_model unlinked;
    std::string text = "keep";
    start_capture();
    unlinked.column_info_to_string(text);
    const std::string log = stop_capture();
    EXPECT_EQ(text, "keep");
    EXPECT_NE(log.find("LP storage is null."), std::string::npos);
}

// A model of `cols` columns and two rows: row 0 holds a cell in every column, row 1 the last column only.
std::shared_ptr<lp_storage> wide_storage(uint64_t cols) {
    auto st = std::make_shared<lp_storage>();
    st->create_variable_block("y", {static_cast<int>(cols)}, var_type::floating, 0.0, c_infinity);
    st->get_row_infos().emplace_back(name_t("wide"), ineq_type::less_equal, -c_infinity, 9.0);
    st->get_row_infos().emplace_back(name_t("one"), ineq_type::greater_equal, 1.0, c_infinity);
    for (uint64_t j = 0; j < cols; ++j) st->add_cell(0, j, 3.0);
    // The subtraction is unsigned, so cols must be at least 1; 0 would wrap to a huge column
    // index.
    st->add_cell(1, cols - 1, -2.0);
    st->add_objective_item(0, 1.0);
    return st;
}

TEST_F(checks_env, model_text_follows_the_cells_and_stops_at_the_room_of_a_line) {
    lp_model m;
    // At 5000 columns the full text of row 0 would run to tens of thousands of characters, far
    // beyond the 2100 allowed below, so the cut is certain to be exercised.
    ASSERT_TRUE(m.init_from_storage(wide_storage(5000), false));
    start_capture();
    m.show_data(false);
    const std::string log = stop_capture();
    // Each line is cut at the room of a logged line; the row of one cell names that cell alone.
    std::string wide, one;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        // A last line without a line break ends at the end of the log. Without this, npos + 1
        // would wrap to 0 and the loop would start over without end.
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        EXPECT_LE(line.size(), 2100u) << line.substr(0, 200);
        if (line.find("[ 0]") != std::string::npos) wide = line;
        if (line.find("[ 1]") != std::string::npos) one = line;
    }
    EXPECT_NE(wide.find("[ 0] 3 y[0] + 3 y[1] + 3 y[2] "), std::string::npos) << wide.substr(0, 200);
    // The short row keeps its name and limits at the end, and its single cell is in the last
    // column, so the printing must reach column 4999 without filler for the empty ones.
    EXPECT_NE(one.find("[ 1] -2 y[4999]   {one} 1 <= +inf"), std::string::npos) << one;
}

TEST_F(checks_env, model_text_ends_at_a_stop_of_the_run) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(wide_storage(3), false));
    const zt::run_stop_scope run;
    // The stop is requested before printing starts, so the text must end at row 0 with its notice
    // and without a row line. The scope object has to stay alive until show_data returns.
    run.state()->request();
    start_capture();
    m.show_data(false);
    const std::string log = stop_capture();
    EXPECT_NE(log.find("The model's text ends here, at row 0 of 2: the run was asked to stop"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("[ 0]"), std::string::npos) << log;
}

TEST_F(checks_env, model_text_reaches_the_outputs_that_take_it) {
    lp_model m;
    ASSERT_TRUE(m.init_from_storage(wide_storage(3), false));
    zt::logs::i_log_manager& log_manager = *root_->log_manager();
    struct output_case {
        const char* name;
        bool console;
        zt::logs::level_type level;
        bool held;
        bool shown;
    };
    // The model text is written below the notice level, so raising the console level to notice
    // hides it just as switching the console off does.
    const output_case cases[] = {
        {"console at info", true, zt::logs::info, false, true},
        {"console at notice", true, zt::logs::notice, false, false},
        {"console off", false, zt::logs::info, false, false},
        {"console held, then shown at info", true, zt::logs::info, true, true},
    };
    for (const output_case& c : cases) {
        SCOPED_TRACE(c.name);
        log_manager.enable_console_output(c.console);
        log_manager.set_console_output_level(c.level);
        start_capture();
        if (c.held) log_manager.hold_console_output(true);
        m.show_data(false);
        // Held text comes out on release, so the release must happen before the capture ends or
        // the text would miss the captured log.
        if (c.held) log_manager.hold_console_output(false);
        const std::string log = stop_capture();
        EXPECT_EQ(log.find("[ 0] 3 y[0] + 3 y[1] + 3 y[2]   {wide} -inf <= 9") != std::string::npos, c.shown) << log;
    }
    // Puts the console settings back explicitly, so the state left behind does not depend on which
    // case is last in the table.
    log_manager.enable_console_output(true);
    log_manager.set_console_output_level(zt::logs::info);
}

} // namespace
