// Model and solution conversion between the system's LP types and HiGHS.
#include "engines/lp/hg_zt_converter.h"

#include <cmath>
#include <string>
#include <vector>

#include "lp_test_env.h"
#include "math/sparse_vector.h"

namespace {

using namespace zt::lp;
using lp_test::cell_def;
using lp_test::col_def;
using lp_test::row_def;

// Converts models and solutions between the system's LP types and HiGHS and checks the arrays,
// names, variable types and log texts that result. Storages come from make_storage, with cells
// given as row, column and value, while HiGHS models are filled in by hand. HiGHS keeps the matrix
// by columns: the cells of column j sit at positions start_[j] up to, but not including, start_[j
// + 1], so start_ has one entry more than there are columns. Refusals show as false or a null
// pointer, and env.lines captures the log text that goes with them. This constant is the plain
// continuous column in [0, 10] that several tests share.
const col_def c_float{0.0, 10.0, var_type::floating};

TEST(hg_zt_converter, storages_without_cells_or_rows_convert_and_without_columns_are_refused_silently) {
    lp_test::env env;
    // Columns and bounds alone, or with a row that has no cell: models all the same.
    for (const std::vector<row_def>& rows : {std::vector<row_def>{}, std::vector<row_def>{{-c_infinity, 1.0}}}) {
        SCOPED_TRACE(rows.size());
        auto s = lp_test::make_storage({c_float, c_float}, rows, {}, {1.0, 2.0});
        HighsModel m;
        std::string out = env.lines([&] { EXPECT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*s, m)); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(m.lp_.num_col_, 2);
        EXPECT_EQ(m.lp_.num_row_, static_cast<HighsInt>(rows.size()));
        // Two columns need three starts, and without cells all of them stay 0, whether or not
        // there is a row.
        EXPECT_EQ(m.lp_.a_matrix_.start_, (std::vector<HighsInt>{0, 0, 0}));
        EXPECT_EQ(m.lp_.col_cost_, (std::vector<double>{1.0, 2.0}));
        EXPECT_EQ(m.lp_.col_upper_, (std::vector<double>{10.0, 10.0}));
    }
    // A row alone does not make a model: with no columns the conversion returns false and logs
    // nothing, unlike the opposite direction, which reports an empty model.
    auto none = lp_test::make_storage({}, {{-c_infinity, 1.0}}, {}, {});
    HighsModel m;
    std::string out = env.lines([&] { EXPECT_FALSE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*none, m)); });
    EXPECT_EQ(out, "");
}

// HiGHS's model of columns and bounds alone comes back as a storage; an lp_model, which holds rows,
// refuses it.
TEST(hg_zt_converter, a_highs_model_without_rows_comes_back_as_a_storage) {
    lp_test::env env;
    HighsModel m;
    m.lp_.num_col_ = 2;
    // The cost 1e-17 is small enough to be taken as zero, so the objective read back below is
    // {-1.0, 0.0}.
    m.lp_.col_cost_ = {-1.0, 1e-17};
    m.lp_.col_lower_ = {0.0, -3.0};
    m.lp_.col_upper_ = {1.0, kHighsInf};
    m.lp_.col_names_ = {"a", "b"};
    m.lp_.integrality_ = {HighsVarType::kInteger, HighsVarType::kContinuous};
    m.lp_.sense_ = ObjSense::kMaximize;
    m.lp_.offset_ = 2.5;
    m.lp_.a_matrix_.start_ = {0, 0, 0};
    const std::shared_ptr<lp_storage> s = linhg::hg_zt_converter().convert_to_lp_storage(m);
    ASSERT_TRUE(s != nullptr);
    EXPECT_EQ(s->get_col_count(), 2u);
    EXPECT_EQ(s->get_row_count(), 0u);
    EXPECT_EQ(s->get_cell_count(), 0u);
    EXPECT_STREQ(s->get_col_info(1).get_name().c_str(), "b");
    EXPECT_EQ(s->get_col_info(1).get_lower_var_bound(), -3.0);
    EXPECT_EQ(s->get_col_info(0).get_var_type(), var_type::binary); // integer in [0, 1]
    EXPECT_EQ(s->get_objective(), (std::vector<double>{-1.0, 0.0}));
    EXPECT_TRUE(s->get_maximization());
    EXPECT_EQ(s->get_objective_offset(), 2.5);
    lp_model back;
    // The same model that just became a storage is refused here, with the message an entirely
    // empty model gets.
    std::string out = env.lines([&] { EXPECT_FALSE(linhg::hg_zt_converter().convert_to_lp_model(m, back)); });
    EXPECT_NE(out.find("Input H-model is empty"), std::string::npos) << out;

    // With rows, the storage holds the cells convert_to_lp_model keeps.
    m.lp_.num_row_ = 1;
    m.lp_.row_lower_ = {-kHighsInf};
    m.lp_.row_upper_ = {4.0};
    m.lp_.row_names_ = {"c"};
    // Column 0 holds one cell, 2.0 in row 0; column 1 holds two, 3.0 in row 0 and 7.0 in row 5.
    // The model has a single row, so the cell in row 5 is left out and two cells remain.
    m.lp_.a_matrix_.start_ = {0, 1, 3};
    m.lp_.a_matrix_.index_ = {0, 0, 5};
    m.lp_.a_matrix_.value_ = {2.0, 3.0, 7.0};
    const std::shared_ptr<lp_storage> rows = linhg::hg_zt_converter().convert_to_lp_storage(m);
    ASSERT_TRUE(rows != nullptr);
    ASSERT_EQ(rows->get_cell_count(), 2u);
    EXPECT_EQ(rows->get_cells()[1].col, 1u);
    EXPECT_EQ(rows->get_cells()[1].value, 3.0);

    HighsModel empty;
    out = env.lines([&] { EXPECT_TRUE(linhg::hg_zt_converter().convert_to_lp_storage(empty) == nullptr); });
    EXPECT_NE(out.find("Input H-model is empty"), std::string::npos) << out;
}

TEST(hg_zt_converter, column_starts_cover_empty_columns_and_any_cell_order) {
    lp_test::env env;
    const std::vector<col_def> cols(5, c_float);
    const std::vector<row_def> rows(3, row_def{-c_infinity, 4.0});
    // Columns 0 (two cells) and 3 (three cells); the same cells given scrambled.
    const std::vector<cell_def> ordered = {{0, 0, 1.0}, {2, 0, 2.0}, {0, 3, 3.0}, {1, 3, 4.0}, {2, 3, 5.0}};
    const std::vector<cell_def> scrambled = {{2, 3, 5.0}, {0, 3, 3.0}, {2, 0, 2.0}, {1, 3, 4.0}, {0, 0, 1.0}};
    HighsModel a, b;
    ASSERT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(
        *lp_test::make_storage(cols, rows, ordered, {1, 0, 0, 1, 0}), a));
    ASSERT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(
        *lp_test::make_storage(cols, rows, scrambled, {1, 0, 0, 1, 0}), b));
    // Column 0 takes positions 0 and 1, and column 3 takes 2 to 4. The empty columns 1, 2 and 4
    // repeat the start of the next one, which gives 0, 2, 2, 2, 5, 5.
    EXPECT_EQ(a.lp_.a_matrix_.start_, (std::vector<HighsInt>{0, 2, 2, 2, 5, 5}));
    EXPECT_EQ(a.lp_.a_matrix_.start_, b.lp_.a_matrix_.start_);
    EXPECT_EQ(a.lp_.a_matrix_.index_, b.lp_.a_matrix_.index_);
    EXPECT_EQ(a.lp_.a_matrix_.value_, b.lp_.a_matrix_.value_);
    // Within a column the rows come out ascending: 0, 2 for column 0, then 0, 1, 2 for column 3.
    // The scrambled input has to give the same arrays.
    EXPECT_EQ(a.lp_.a_matrix_.index_, (std::vector<HighsInt>{0, 2, 0, 1, 2}));
    // With continuous columns alone the integrality array stays empty instead of listing
    // kContinuous five times.
    EXPECT_TRUE(a.lp_.integrality_.empty());
    EXPECT_EQ(a.lp_.col_names_[3], "x3");
    EXPECT_EQ(a.lp_.row_names_[1], "r1");
}

TEST(hg_zt_converter, cells_outside_the_storage_and_repeated_cells_are_refused) {
    lp_test::env env;
    auto outside = lp_test::make_storage({c_float, c_float}, {{-c_infinity, 1.0}}, {{0, 0, 1.0}}, {1, 1});
    // The cell is added to the finished storage: column 5 where just columns 0 and 1 exist.
    outside->get_cells().emplace_back(0u, 5u, 2.0);
    // Both cells sit at row 0, column 1 with different values; the conversion refuses the pair
    // rather than adding them up or keeping one.
    auto repeated = lp_test::make_storage({c_float, c_float}, {{-c_infinity, 1.0}}, {{0, 1, 1.0}, {0, 1, 2.0}}, {1, 1});
    HighsModel m1, m2;
    std::string out1 = env.lines([&] { EXPECT_FALSE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*outside, m1)); });
    std::string out2 = env.lines([&] { EXPECT_FALSE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*repeated, m2)); });
    EXPECT_NE(out1.find("Cell (row 0, col 5) is outside the storage"), std::string::npos) << out1;
    EXPECT_NE(out2.find("Repeated cell (row <r0> 0, col <x1> 1)"), std::string::npos) << out2;
}

TEST(hg_zt_converter, variable_types_go_to_highs_and_come_back) {
    lp_test::env env;
    auto s = lp_test::make_storage({{0, 1, var_type::binary}, {0, 5, var_type::integer}, c_float},
                                   {{-c_infinity, 3.0}}, {{0, 0, 1.0}, {0, 1, 1.0}, {0, 2, 1.0}}, {1, 2, 3});
    HighsModel m;
    ASSERT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*s, m));
    EXPECT_EQ(m.lp_.integrality_,
              (std::vector<HighsVarType>{HighsVarType::kInteger, HighsVarType::kInteger, HighsVarType::kContinuous}));
    lp_model back;
    ASSERT_TRUE(linhg::hg_zt_converter().convert_to_lp_model(m, back));
    // HiGHS has one integer type for both, so the bounds decide on the way back: [0, 1] gives
    // binary, [0, 5] stays integer.
    EXPECT_EQ(back.get_storage()->get_var_type(0), var_type::binary);
    EXPECT_EQ(back.get_storage()->get_var_type(1), var_type::integer);
    EXPECT_EQ(back.get_storage()->get_var_type(2), var_type::floating);
    EXPECT_EQ(back.get_constraint_matrix().get_cell_count(), 3u);
    EXPECT_EQ(back.get_storage()->get_cell_count(), 3u);

    // These types have a partner of their own in HiGHS and survive the round trip without a look
    // at the bounds.
    const struct {
        var_type in;
        HighsVarType to;
        var_type back;
    } table[] = {{var_type::floating, HighsVarType::kContinuous, var_type::floating},
                 {var_type::semi, HighsVarType::kSemiContinuous, var_type::semi},
                 {var_type::semi_integer, HighsVarType::kSemiInteger, var_type::semi_integer}};
    for (const auto& row : table) {
        EXPECT_EQ(linhg::convert_var_type(row.in), row.to);
        EXPECT_EQ(linhg::convert_hg_var_type(row.to), row.back);
    }
    // This holds in one direction: floating goes out as kContinuous, so kImplicitInteger does not
    // come back.
    EXPECT_EQ(linhg::convert_hg_var_type(HighsVarType::kImplicitInteger), var_type::floating);
}

TEST(hg_zt_converter, a_model_wider_than_its_storage_gets_generated_names) {
    lp_test::env env;
    auto s = lp_test::make_storage({c_float, c_float}, {{-c_infinity, 3.0}}, {{0, 0, 1.0}, {0, 1, 1.0}}, {1, 1});
    lp_model model;
    ASSERT_TRUE(model.init_from_storage(s, false));
    // The columns go into the model's constraint matrix while the storage keeps its two, so the
    // model ends up with 2 + 6 = 8 columns.
    for (int extra = 0; extra < 6; ++extra) {
        zt::math::sparse_vector_t<double> col;
        // The full size is the number of rows, here one, and the single cell sits in row 0.
        col.set_full_size(1);
        col.set_cell(0, 1.0 + extra, true);
        ASSERT_TRUE(model.add_column_to_constraint_matrix(col, 0.0, 1.0));
    }
    HighsModel m;
    ASSERT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_model(model, m));
    ASSERT_EQ(m.lp_.num_col_, 8);
    EXPECT_EQ(m.lp_.col_names_[1], "x1");
    // Columns the storage knows keep their names; those beyond it are named by their index, so the
    // last of the eight is var_7.
    EXPECT_EQ(m.lp_.col_names_[7], "var_7");
    // The last start is the cell count: two cells from the storage plus one for each of the six
    // added columns.
    EXPECT_EQ(m.lp_.a_matrix_.start_.back(), 8);
}

TEST(hg_zt_converter, models_without_names_convert_with_generated_names) {
    lp_test::env env;
    HighsModel m;
    m.lp_.num_col_ = 2;
    m.lp_.num_row_ = 1;
    m.lp_.col_cost_ = {1.0, 2.0};
    m.lp_.col_lower_ = {0.0, 0.0};
    m.lp_.col_upper_ = {1.0, 1.0};
    m.lp_.row_lower_ = {-kHighsInf};
    m.lp_.row_upper_ = {1.0};
    m.lp_.a_matrix_.num_col_ = 2;
    m.lp_.a_matrix_.num_row_ = 1;
    lp_model back;
    // The tiny value reaches neither the matrix nor the storage.
    m.lp_.a_matrix_.start_ = {0, 1, 2};
    m.lp_.a_matrix_.index_ = {0, 0};
    m.lp_.a_matrix_.value_ = {1e-17, 3.0};
    ASSERT_TRUE(linhg::hg_zt_converter().convert_to_lp_model(m, back));
    // The number in a generated name is the index counted from 0, for rows as for columns.
    EXPECT_STREQ(back.get_storage()->get_col_info(1).get_name().c_str(), "var_1");
    EXPECT_STREQ(back.get_storage()->get_row_info(0).get_name().c_str(), "row_0");
    // Of the two cells just 3.0 remains, and the matrix and the storage have to agree on that.
    EXPECT_EQ(back.get_constraint_matrix().get_cell_count(), 1u);
    EXPECT_EQ(back.get_storage()->get_cell_count(), 1u);

    HighsModel empty;
    std::string out = env.lines([&] { EXPECT_FALSE(linhg::hg_zt_converter().convert_to_lp_model(empty, back)); });
    EXPECT_NE(out.find("Input H-model is empty"), std::string::npos);
}

TEST(hg_zt_converter, solutions_move_both_ways) {
    lp_test::env env;
    lp_solution s;
    s.set_full_x(zt::math::vec_t<double>(3, 1.5));
    HighsSolution h;
    ASSERT_TRUE(linhg::hg_zt_converter().convert_to_hg_solution(s, h));
    EXPECT_EQ(h.col_value, (std::vector<double>{1.5, 1.5, 1.5}));
    EXPECT_TRUE(h.value_valid);
    // The conversion fills in column values and marks them valid, but it does not work out row
    // activities.
    EXPECT_TRUE(h.row_value.empty());
    lp_solution back;
    // A value other than zero is set beforehand, so the 0.0 checked below shows that the
    // conversion resets the objective; a HighsSolution carries no objective value to take over.
    back.set_objective_value(7.0);
    ASSERT_TRUE(linhg::hg_zt_converter().convert_to_lp_solution(h, back));
    EXPECT_EQ(back.get_x_size(), 3u);
    EXPECT_EQ(back.get_objective_value(), 0.0);

    // An empty solution is refused in both directions, each with its own message.
    std::string out = env.lines([&] {
        EXPECT_FALSE(linhg::hg_zt_converter().convert_to_hg_solution(lp_solution(), h));
        EXPECT_FALSE(linhg::hg_zt_converter().convert_to_lp_solution(HighsSolution(), back));
    });
    EXPECT_NE(out.find("Input LP solution is empty."), std::string::npos);
    EXPECT_NE(out.find("Input H-solution is empty."), std::string::npos);
}

} // namespace
