// HiGHS's calls that put one number into a model or a solution, on the C++ road (the Python
// submodule's checks stand in front of some of them): changeCoeff refuses what addRows refuses (a
// magnitude of large_matrix_value or more, infinite ones too) and no number; setSolution refuses no
// number and, in its sparse form, the index num_col. Each refusal is kError with nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Highs.h"

namespace {

// min x + y subject to x + y >= 1, x integer in [0, 10], y in [0, 10].
Highs& small_mip(Highs& h) {
    h.setOptionValue("output_flag", false);
    const std::vector<double> cost = {1, 1}, lower = {0, 0}, upper = {10, 10}, row_lower = {1},
                              row_upper = {kHighsInf}, value = {1, 1};
    const std::vector<HighsInt> start = {0, 1}, index = {0, 0}, integrality = {1, 0};
    EXPECT_EQ(h.passModel(2, 1, 2, 1, 1, 0.0, cost.data(), lower.data(), upper.data(), row_lower.data(),
                          row_upper.data(), start.data(), index.data(), value.data(), integrality.data()),
              HighsStatus::kOk);
    return h;
}

TEST(highs_value_calls, change_coeff_refuses_what_add_rows_refuses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double v : {kHighsInf, -kHighsInf, 1e16, 1e15, -1e15, nan}) {
        SCOPED_TRACE(v);
        Highs h;
        EXPECT_EQ(small_mip(h).changeCoeff(0, 0, v), HighsStatus::kError);
        EXPECT_EQ(h.getLp().a_matrix_.value_[0], 1.0);
        // addRows refuses such a magnitude alike.
        const HighsInt start = 0, index = 0;
        const double lower = 0, upper = 1;
        if (!std::isnan(v)) {
            EXPECT_EQ(h.addRows(1, &lower, &upper, 1, &start, &index, &v), HighsStatus::kError);
        }
    }
    for (const double v : {9.99e14, -3e9, 2.0, 1e-300}) {
        SCOPED_TRACE(v);
        Highs h;
        EXPECT_NE(small_mip(h).changeCoeff(0, 0, v), HighsStatus::kError);
    }
}

TEST(highs_value_calls, set_solution_refuses_no_number_and_the_index_past_the_columns) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Highs h;
    small_mip(h);
    HighsSolution dense;
    dense.col_value = {nan, 1.0};
    EXPECT_EQ(h.setSolution(dense), HighsStatus::kError);
    EXPECT_FALSE(h.getSolution().value_valid);
    const HighsInt first = 0, past = 2;
    EXPECT_EQ(h.setSolution(1, &first, &nan), HighsStatus::kError);
    const double one = 1.0;
    EXPECT_EQ(h.setSolution(1, &past, &one), HighsStatus::kError);
    EXPECT_FALSE(h.getSolution().value_valid);
    EXPECT_EQ(h.setSolution(1, &first, &one), HighsStatus::kOk);
    EXPECT_TRUE(h.getSolution().value_valid);
    EXPECT_EQ(h.run(), HighsStatus::kOk);
    EXPECT_EQ(h.getInfo().objective_function_value, 1.0);
}

} // namespace
