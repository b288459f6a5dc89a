/*
 * Exercises the dense matrix for float and double, from refusals on an empty matrix through
 * indexing, resizing and arithmetic to products. One helper builds a matrix from a row-major list
 * and another copies its storage out, so most expectations compare whole contents as vectors. That
 * comparison drops the shape, which is checked apart where it matters. Products of random small
 * integers are compared exactly with sums computed in double.
 */
#include "math/mat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using zt::math::mat_t;
using zt::math::vec_t;

namespace {

template <typename T>
mat_t<T> m(uint64_t rows, uint64_t cols, std::initializer_list<double> items) {
    // Cells the list does not reach stay zero, so an empty list gives a zero matrix.
    mat_t<T> r(rows, cols, T(0));
    uint64_t i = 0;
    for (double x : items) r.set_idx(i++, static_cast<T>(x));
    return r;
}

template <typename T>
std::vector<T> flat(const mat_t<T>& x) {
    return std::vector<T>(x.get_data(), x.get_data() + x.get_item_count());
}

template <typename T>
class mat_typed : public ::testing::Test {};
using value_types = ::testing::Types<float, double>;
// Runs every TYPED_TEST of this suite once with TypeParam float and once with double.
TYPED_TEST_SUITE(mat_typed, value_types);

}  // namespace

TYPED_TEST(mat_typed, empty_matrix_refuses) {
    using T = TypeParam;
    mat_t<T> e, out;
    vec_t<T> vo;
    // Arbitrary start values that let the checks below see that a search without items leaves its
    // outputs alone.
    uint64_t r = 5, c = 6;
    EXPECT_TRUE(e.is_empty());
    EXPECT_FALSE(e.is_square());
    EXPECT_FALSE(e.is_identity());
    EXPECT_TRUE(e.is_all_zero());
    EXPECT_EQ(e.sum_items(), T(0));
    EXPECT_FALSE(e.ability_multiplicated(m<T>(1, 1, {1})));
    EXPECT_FALSE(e.get_transposed(out));
    EXPECT_FALSE(e.mult(out, e));
    EXPECT_FALSE(e.mult_tr(vo, vec_t<T>(1, T(1))));
    // With no items to compare, the result is the largest finite T.
    EXPECT_EQ(e.find_min(r, c), std::numeric_limits<T>::max());
    EXPECT_EQ(r, 5u);
    EXPECT_EQ(c, 6u);
    EXPECT_FALSE(e.get_row_col_from_index(0, r, c));
}

TYPED_TEST(mat_typed, shape_and_index) {
    using T = TypeParam;
    mat_t<T> a;
    a.init(2, 3);
    EXPECT_EQ(flat(a), std::vector<T>(6, T(0)));
    // Row-major with 3 columns: 1 * 3 + 2 = 5, and back 5 / 3 = 1, 5 % 3 = 2.
    EXPECT_EQ(a.get_index(1, 2), 5u);
    uint64_t r = 0, c = 0;
    EXPECT_TRUE(a.get_row_col_from_index(5, r, c));
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, 2u);
    EXPECT_FALSE(a.get_row_col_from_index(6, r, c));
    EXPECT_FALSE(a.is_square());
    EXPECT_TRUE(m<T>(2, 2, {}).is_square());

    mat_t<T> s = m<T>(2, 2, {1, 2, 3, 4});
    // Resizing keeps cells by row and column, not by flat position: the 3 at (1, 0) moves from
    // index 2 to index 3.
    s.resize(3, 3);
    EXPECT_EQ(flat(s), flat(m<T>(3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 0})));
    s = m<T>(2, 2, {1, 2, 3, 4});
    s.resize(1, 2);
    EXPECT_EQ(flat(s), flat(m<T>(1, 2, {1, 2})));
    EXPECT_EQ(s.get_rows(), 1u);
    // Only (0, 0) survives this step. The 2 of the dropped column and the 3 and 4 cut off earlier
    // must not come back.
    s.resize(3, 1);
    EXPECT_EQ(flat(s), flat(m<T>(3, 1, {1, 0, 0})));
}

TEST(mat, item_count_overflow_is_refused) {
    const uint64_t big = uint64_t(1) << 33;
    // 2^33 * 2^33 is 2^66, which wraps to 0 in 64 bits, so the product has to be checked before it
    // is used as a size.
    EXPECT_TRUE(mat_t<double>(big, big, 1.0).is_empty());
    mat_t<double> a(2, 2, 1.0);
    a.resize(big, big);
    // A refused resize keeps the old 2 by 2 contents, while a refused init leaves the matrix
    // empty.
    EXPECT_EQ(a.get_item_count(), 4u);
    a.init(big, big);
    EXPECT_TRUE(a.is_empty());
    a.create_identity(big);
    EXPECT_TRUE(a.is_empty());
}

TEST(mat, identity_tolerance) {
    mat_t<double> a;
    a.create_identity(3);
    EXPECT_TRUE(a.is_identity());
    // The tolerance for an off-diagonal cell lies between 1e-16 and 1e-15.
    a.set(0, 1, 1e-16);
    EXPECT_TRUE(a.is_identity());
    a.set(0, 1, 1e-15);
    EXPECT_FALSE(a.is_identity());
    // Identity does not require a square shape: ones on the main diagonal and zeros elsewhere are
    // enough, and a matrix with rows but no columns passes too.
    EXPECT_TRUE(m<double>(2, 3, {1, 0, 0, 0, 1, 0}).is_identity());
    EXPECT_TRUE(m<double>(2, 0, {}).is_identity());
}

TYPED_TEST(mat_typed, whole_matrix_arithmetic) {
    using T = TypeParam;
    const mat_t<T> a = m<T>(2, 3, {1, 2, 3, 4, 5, 6}), b = m<T>(3, 2, {1, 1, 1, 1, 1, 1});
    mat_t<T> x = a;
    // Both matrices hold 6 items, but add needs equal shapes and leaves x alone. add_ex adds the
    // overlapping top left 2 by 2 part, so the third column keeps 3 and 6.
    x.add(b);
    EXPECT_EQ(flat(x), flat(a));
    x.add_ex(b);
    EXPECT_EQ(flat(x), flat(m<T>(2, 3, {2, 3, 3, 5, 6, 6})));
    EXPECT_TRUE(a.add_new(b).is_empty());
    EXPECT_EQ(flat(a.sub_new(a)), std::vector<T>(6, T(0)));
    EXPECT_EQ(flat(a.mul_by_item_new(a)), flat(m<T>(2, 3, {1, 4, 9, 16, 25, 36})));
    x = a;
    // Dividing the whole matrix by zero changes nothing, unlike div_value_row, which carries the
    // division out.
    x.div_num(T(0));
    EXPECT_EQ(flat(x), flat(a));
    EXPECT_EQ(flat(a.div_num_new(T(2))), flat(m<T>(2, 3, {0.5, 1, 1.5, 2, 2.5, 3})));
    EXPECT_EQ(a.sum_items(), T(21));
    EXPECT_EQ(a.sum_items_sq(), T(91));
    EXPECT_EQ(a.calc_sum_of_row(1), T(15));
    EXPECT_EQ(a.calc_sum_of_column(2), T(9));
    EXPECT_EQ(m<T>(2, 2, {0, 1e-30, 2, 0}).get_nonzero_cell_count_in_row(1), 1u);
    EXPECT_EQ(a.get_nonzero_cell_count_in_column(3), 0u);
    uint64_t r = 9, c = 9;
    // All items are negative, so a search starting from 0 would fail here. The maximum -1 occurs
    // twice and the first in row-major order is reported.
    EXPECT_EQ(m<T>(2, 2, {-3, -1, -1, -2}).find_max(r, c), T(-1));
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(c, 1u);
}

TYPED_TEST(mat_typed, row_and_column_operations) {
    using T = TypeParam;
    mat_t<T> a(2, 3, T(0));
    const vec_t<T> v789 = [] { vec_t<T> v; v.data = {T(7), T(8), T(9)}; return v; }();
    // Writing starts at column 1 and stops at the end of the row, so the 9 is dropped and the call
    // still succeeds.
    EXPECT_TRUE(a.set_values_row(1, 1, v789));
    EXPECT_EQ(flat(a), flat(m<T>(2, 3, {0, 0, 0, 0, 7, 8})));
    a.fill_all_zeros();
    EXPECT_TRUE(a.set_values_col(0, 2, v789));
    EXPECT_EQ(flat(a), flat(m<T>(2, 3, {0, 0, 7, 0, 0, 8})));
    EXPECT_FALSE(a.add_value_row(2, T(1)));
    EXPECT_FALSE(a.add_values_col(0, 3, v789));
    EXPECT_EQ(flat(a), flat(m<T>(2, 3, {0, 0, 7, 0, 0, 8})));
    EXPECT_TRUE(a.mul_value_col(2, T(2)));
    EXPECT_EQ(flat(a), flat(m<T>(2, 3, {0, 0, 14, 0, 0, 16})));
    // Row 0 is {0, 0, 14}, so 0 / 0 gives NaN and 14 / 0 gives infinity.
    EXPECT_TRUE(a.div_value_row(0, T(0)));
    EXPECT_TRUE(std::isnan(a.get(0, 0)));
    EXPECT_TRUE(std::isinf(a.get(0, 2)));
    vec_t<T> row, col;
    EXPECT_TRUE(a.get_row_data(1, row));
    EXPECT_EQ(row.data, std::vector<T>({T(0), T(0), T(16)}));
    EXPECT_TRUE(a.get_column_data(2, col));
    EXPECT_EQ(col.get_item_count(), 2u);
    EXPECT_FALSE(a.get_column_data(3, col));
}

// Products checked against sums written out independently, on random matrices.
TYPED_TEST(mat_typed, products_against_reference) {
    using T = TypeParam;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> val(-5, 5);
    for (int trial = 0; trial < 20; ++trial) {
        // Entries within -5 to 5 and at most 4 terms keep sums within 100, exact even in float, so
        // the comparisons need no tolerance.
        const uint64_t n = 1 + rng() % 4, k = 1 + rng() % 4, p = 1 + rng() % 4;
        mat_t<T> a(n, k, T(0)), b(k, p, T(0)), out;
        for (uint64_t i = 0; i < n * k; ++i) a.set_idx(i, T(val(rng)));
        for (uint64_t i = 0; i < k * p; ++i) b.set_idx(i, T(val(rng)));
        ASSERT_TRUE(a.mult(out, b));
        ASSERT_EQ(out.get_rows(), n);
        ASSERT_EQ(out.get_cols(), p);
        for (uint64_t i = 0; i < n; ++i)
            for (uint64_t j = 0; j < p; ++j) {
                double s = 0;
                for (uint64_t q = 0; q < k; ++q) s += double(a.get(i, q)) * double(b.get(q, j));
                EXPECT_EQ(double(out.get(i, j)), s);
            }
        mat_t<T> at, att;
        ASSERT_TRUE(a.get_transposed(at));
        ASSERT_TRUE(at.get_transposed(att));
        EXPECT_TRUE(att.is_equal(a));
        // The round trip above would also pass if both calls merely copied, so the cells are
        // compared one by one.
        for (uint64_t i = 0; i < n; ++i)
            for (uint64_t j = 0; j < k; ++j) EXPECT_EQ(at.get(j, i), a.get(i, j));
        // x has one entry per row of a and y receives one per column.
        vec_t<T> x(n, T(0)), y;
        for (uint64_t i = 0; i < n; ++i) x.set(i, T(val(rng)));
        ASSERT_TRUE(a.mult_tr(y, x));
        for (uint64_t j = 0; j < k; ++j) {
            double s = 0;
            for (uint64_t i = 0; i < n; ++i) s += double(a.get(i, j)) * double(x.get(i));
            EXPECT_EQ(double(y.get(j)), s);
        }
    }
}

TEST(mat, product_refusals) {
    mat_t<double> a = m<double>(2, 3, {1, 2, 3, 4, 5, 6}), b = m<double>(3, 2, {1, 2, 3, 4, 5, 6});
    mat_t<double> before = a;
    // The result must not be one of the operands, and the refusal must come before anything is
    // written.
    EXPECT_FALSE(a.mult(a, b));
    EXPECT_TRUE(a.is_equal(before));
    EXPECT_FALSE(a.mult(b, b));
    EXPECT_FALSE(a.mult(before, a));
    mat_t<double> sq = m<double>(2, 2, {1, 2, 3, 4}), out;
    // Both operands may be the same object as long as the result is another: the first cell is 1 *
    // 1 + 2 * 3 = 7.
    EXPECT_TRUE(sq.mult(out, sq));
    EXPECT_EQ(flat(out), flat(m<double>(2, 2, {7, 10, 15, 22})));
    vec_t<double> y, ones(2, 1.0);
    EXPECT_TRUE(a.mult_tr(y, ones));
    EXPECT_EQ(y.data, std::vector<double>({5, 7, 9}));
    EXPECT_FALSE(a.mult_tr(y, vec_t<double>(3, 1.0)));
    EXPECT_FALSE(a.mult_tr(ones, ones));
    mat_t<double> t;
    EXPECT_FALSE(a.get_transposed(a));
}
