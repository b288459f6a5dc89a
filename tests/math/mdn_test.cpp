/*
 * Checks shapes of up to nine axes and the arrays laid out by them. A shape derives its dimension,
 * item count and strides from its extents, and converts between flat positions and index tuples in
 * both directions. A table fixes the derived values, and random shapes are walked position by
 * position to check the conversions. The array tests then reach cells by tuple, by separate
 * indexes and by position, and expect these ways to agree.
 */
#include "math/mdn_array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

using zt::math::indexes_t;
using zt::math::mdn_array_t;
using zt::math::mdn_shape;
using zt::math::ushape_t;

namespace {

std::vector<int> list(const zt::zt_vector<int>& v) { return std::vector<int>(v.begin(), v.end()); }

// Axes that are not listed get extent 1, so ext({3, 4}) is 3, 4 and seven ones. The list may hold
// at most nine items.
ushape_t ext(std::initializer_list<uint32_t> e) {
    ushape_t u;
    u.fill(1);
    size_t i = 0;
    for (uint32_t x : e) u[i++] = x;
    return u;
}

}  // namespace

TEST(mdn_shape, construction_table) {
    struct row {
        ushape_t extents;
        uint64_t dimension, item_count;
        std::vector<int> shape_info, strides_info;
        const char* shape_text;
        const char* strides_text;
    };
    // The dimension ends at the last extent above 1 and is at least 1. A stride is the product of
    // the extents to its right, so {3, 1, 4} has strides 4, 4, 1. The strides list leaves out the
    // final 1 that the text shows. A trailing 0 does not add an axis but still makes the item
    // count 0.
    const row rows[] = {
        {ext({}), 1, 1, {}, {}, "[1]", "[1]"},
        {ext({5}), 1, 5, {5}, {}, "[5]", "[1]"},
        {ext({3, 4}), 2, 12, {3, 4}, {4}, "[3,4]", "[4,1]"},
        {ext({1, 5}), 2, 5, {1, 5}, {5}, "[1,5]", "[5,1]"},
        {ext({3, 1, 4}), 3, 12, {3, 1, 4}, {4, 4}, "[3,1,4]", "[4,4,1]"},
        {ext({4, 1, 3}), 3, 12, {4, 1, 3}, {3, 3}, "[4,1,3]", "[3,3,1]"},
        {ext({1, 1, 6}), 3, 6, {1, 1, 6}, {6, 6}, "[1,1,6]", "[6,6,1]"},
        {ext({2, 3, 1, 1}), 2, 6, {2, 3}, {3}, "[2,3]", "[3,1]"},
        {ext({3, 0, 4}), 3, 0, {3, 0, 4}, {0, 4}, "[3,0,4]", "[0,4,1]"},
        {ext({3, 0}), 1, 0, {3}, {}, "[3]", "[1]"},  // a trailing 0 is not an axis in use
    };
    for (const row& r : rows) {
        const mdn_shape s(r.extents);
        SCOPED_TRACE(s.get_shape_info_str(","));
        EXPECT_EQ(s.get_dimension(), r.dimension);
        EXPECT_EQ(s.get_item_count(), r.item_count);
        EXPECT_EQ(list(s.get_shape_info()), r.shape_info);
        EXPECT_EQ(list(zt::math::create_uinfo(r.extents)), r.shape_info);
        EXPECT_EQ(list(s.get_strides_info()), r.strides_info);
        EXPECT_STREQ(s.get_shape_info_str(","), r.shape_text);
        EXPECT_STREQ(s.get_strides_info_str(","), r.strides_text);
        // Axes beyond the dimension have stride 0, not 1.
        for (uint64_t d = r.dimension; d < 9; ++d) EXPECT_EQ(s.get_strides()[d], 0u);
    }
    // A default shape is one item on one axis.
    const mdn_shape def;
    EXPECT_TRUE(def.is_equal(mdn_shape(ext({}))));
    EXPECT_EQ(def.get_strides()[0], 1u);
    EXPECT_TRUE(mdn_shape(3, 4).is_equal(mdn_shape(ext({3, 4}))));
    EXPECT_FALSE(mdn_shape(3, 4).is_equal(mdn_shape(4, 3)));
    EXPECT_EQ(def.get_max_dimension(), 9u);
}

// Every position of shapes of 1 to 9 axes, with inner extents of 1, maps to a distinct valid
// tuple and back, in row-major order.
TEST(mdn_shape, positions_and_indexes_are_inverse) {
    std::mt19937 rng(11);
    for (uint64_t axes = 1; axes <= 9; ++axes) {
        for (int trial = 0; trial < 6; ++trial) {
            ushape_t u;
            u.fill(1);
            for (uint64_t d = 0; d < axes; ++d) u[d] = 1 + rng() % 3;
            if (trial % 2 == 1 && axes > 2) u[1 + rng() % (axes - 2)] = 1;  // an inner extent of 1
            // The last extent must be above 1, otherwise the dimension would come out smaller than
            // axes.
            u[axes - 1] = 2 + rng() % 2;
            const mdn_shape s(u);
            SCOPED_TRACE(s.get_shape_info_str(","));
            ASSERT_EQ(s.get_dimension(), axes);
            uint64_t expected = 1;
            for (uint32_t x : u) expected *= x;
            ASSERT_EQ(s.get_item_count(), expected);
            indexes_t prev{};
            for (uint64_t p = 0; p < s.get_item_count(); ++p) {
                indexes_t t;
                ASSERT_TRUE(s.get_indexes(t, p));
                for (uint64_t d = 0; d < 9; ++d) ASSERT_LT(t[d], u[d]);
                if (p > 0) {
                    ASSERT_LT(prev, t);  // row-major: tuples ascend lexicographically
                }
                prev = t;
                uint64_t back = 99;
                ASSERT_TRUE(s.get_pos(back, t));
                ASSERT_EQ(back, p);
                // The list form holds just the axes in use, while the tuple has nine entries.
                ASSERT_EQ(list(s.get_indexes_info(p)), std::vector<int>(t.begin(), t.begin() + axes));
            }
            indexes_t t;
            // The item count is the first invalid position, and the refusal must also set the
            // uninitialised tuple to zeros.
            EXPECT_FALSE(s.get_indexes(t, s.get_item_count()));
            EXPECT_EQ(t, indexes_t{});
        }
    }
}

TEST(mdn_shape, invalid_positions_and_tuples) {
    const mdn_shape s(3, 4);
    uint64_t p = 5;
    // 2 * 4 + 3 = 11, the last position of a 3 by 4 shape.
    EXPECT_TRUE(s.get_pos(p, indexes_t{2, 3}));
    EXPECT_EQ(p, 11u);
    EXPECT_FALSE(s.get_pos(p, indexes_t{3, 0}));
    // A refusal resets the position to 0, which is also a valid position, so callers have to look
    // at the returned flag.
    EXPECT_EQ(p, 0u);
    EXPECT_FALSE(s.get_pos(p, indexes_t{0, 0, 1}));  // an axis not in use
    EXPECT_EQ(list(s.get_indexes_info(0)), std::vector<int>({0, 0}));
    EXPECT_TRUE(s.get_indexes_info(12).empty());
    EXPECT_STREQ(s.get_indexes_str(6, ","), "[1,2]");
    // A null separator joins the indexes directly: position 6 is row 1, column 2.
    EXPECT_STREQ(s.get_indexes_str(6, nullptr), "[12]");
    EXPECT_STREQ(s.get_indexes_str(12, ","), "");
    EXPECT_EQ(s.get_dim(9), 0u);
    EXPECT_FALSE(s.check_dim(9, 0));
    EXPECT_TRUE(s.check_dim(0, 2));
    EXPECT_FALSE(s.check_dim(0, 3));
    // Positions past 2^32 stay exact.
    const mdn_shape big(70000, 70000, 2);
    EXPECT_EQ(big.get_item_count(), 9800000000ull);
    // The strides are 140000, 2 and 1, so this is 69999 * 140000 + 69999 * 2 + 1, above 2^32.
    EXPECT_TRUE(big.get_pos(p, indexes_t{69999, 69999, 1}));
    EXPECT_EQ(p, 9799999999ull);
    indexes_t t;
    EXPECT_TRUE(big.get_indexes(t, 9799999999ull));
    EXPECT_EQ(t, (indexes_t{69999, 69999, 1}));
}

TEST(mdn_shape, item_count_overflow_is_refused) {
    // The product is near 2^96 and cannot be held in 64 bits, so the shape counts as having no
    // items and even the all-zero tuple has no position.
    const mdn_shape s(ext({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(s.get_item_count(), 0u);
    uint64_t p = 3;
    EXPECT_FALSE(s.get_pos(p, indexes_t{}));
    mdn_array_t<signed char> a(s);
    EXPECT_EQ(a.get_full_size(), 0u);
    EXPECT_FALSE(a.set_by_pos(1, 0));
}

TEST(mdn_shape, create_ushape) {
    // A negative or zero entry and each missing axis take the fill value. A list longer than nine
    // entries is dropped as a whole.
    EXPECT_EQ(zt::math::create_ushape(zt::zt_vector<int>{3, -2, 4}, 1), ext({3, 1, 4}));
    ushape_t sevens;
    sevens.fill(7);
    EXPECT_EQ(zt::math::create_ushape(zt::zt_vector<int>{}, 7), sevens);
    EXPECT_EQ(zt::math::create_ushape(zt::zt_vector<int>(10, 2), 7), sevens);
    EXPECT_EQ(zt::math::create_ushape(zt::zt_vector<int>{0, 5}, 7), (ushape_t{7, 5, 7, 7, 7, 7, 7, 7, 7}));
}

template <typename T>
class mdn_array_typed : public ::testing::Test {};
using element_types = ::testing::Types<int, signed char, float, double>;
TYPED_TEST_SUITE(mdn_array_typed, element_types);

TYPED_TEST(mdn_array_typed, access_and_arithmetic) {
    using T = TypeParam;
    // The strides are 4, 4, 1, so tuple {1, 0, 2} is position 6 and {1, 0, 3} is position 7. The
    // values used stay within signed char.
    const mdn_shape s(ext({3, 1, 4}));
    mdn_array_t<T> a(s), b(s);
    EXPECT_EQ(a.get_full_size(), 12 * sizeof(T));
    // Distinct tuples of a shape with an inner extent of 1 keep distinct values.
    EXPECT_TRUE(a.set(T(5), indexes_t{1, 0, 2}));
    EXPECT_TRUE(a.set_by_index(T(7), 1, 0, 3));
    EXPECT_EQ(a.get(indexes_t{1, 0, 2}), T(5));
    EXPECT_EQ(a.get_by_index(1, 0, 3), T(7));
    EXPECT_EQ(a.get_by_pos(6), T(5));
    EXPECT_FALSE(a.set(T(1), indexes_t{1, 1, 0}));
    EXPECT_FALSE(a.set_by_pos(T(1), 12));
    // Reads outside the array return 0 and report nothing, whereas writes return false.
    EXPECT_EQ(a.get_by_pos(12), T(0));
    EXPECT_EQ(a.get_by_index(3), T(0));
    b.set_all(T(2));
    EXPECT_TRUE(a.add(b));
    EXPECT_EQ(a.get_by_pos(6), T(7));
    EXPECT_EQ(a.get_by_pos(0), T(2));
    EXPECT_TRUE(a.sub(b));
    // The add and sub cancelled out, so position 7 holds 7 again and becomes 21.
    a.mul(T(3));
    EXPECT_EQ(a.get_by_pos(7), T(21));
    EXPECT_FALSE(a.is_equal(b));
    EXPECT_TRUE(b.copy_from(a));
    EXPECT_TRUE(a.is_equal(b));
    mdn_array_t<T> c(s);
    EXPECT_TRUE(c.swap(a));
    EXPECT_EQ(c.get_by_pos(7), T(21));
    EXPECT_EQ(a.get_by_pos(7), T(0));
    c.clear();
    EXPECT_TRUE(c.is_equal(a));

    // This shape also has 12 items, so these refusals depend on the extents and not on the size.
    mdn_array_t<T> other(mdn_shape(4, 3));
    EXPECT_FALSE(other.copy_from(a));
    EXPECT_FALSE(other.add(a));
    EXPECT_FALSE(other.swap(a));
    EXPECT_FALSE(other.is_equal(a));

    mdn_array_t<T> none(mdn_shape(3, 0));
    EXPECT_EQ(none.get_item_count(), 0u);
    EXPECT_EQ(none.get_full_size(), 0u);
    EXPECT_FALSE(none.set_by_pos(T(1), 0));
    EXPECT_FALSE(none.set(T(1), indexes_t{}));
    EXPECT_EQ(none.get(indexes_t{}), T(0));
}

TEST(mdn_array, integer_products_wrap) {
    mdn_array_t<signed char> a(mdn_shape(1));
    a.set_by_pos(100, 0);
    a.mul(2);
    // 200 does not fit into signed char and wraps to 200 - 256 = -56. In the int case 2^30 * 4 =
    // 2^32 wraps to 0.
    EXPECT_EQ(a.get_by_pos(0), -56);
    mdn_array_t<int> b(mdn_shape(1));
    b.set_by_pos(0x40000000, 0);
    b.mul(4);
    EXPECT_EQ(b.get_by_pos(0), 0);
}

TEST(mdn_array, floating_equality_is_exact) {
    mdn_array_t<double> a(mdn_shape(2)), b(mdn_shape(2));
    a.set_by_pos(std::nan(""), 1);
    b.set_by_pos(std::nan(""), 1);
    // Items are compared as numbers, not as bytes: equal NaN bits still differ, 0.0 equals -0.0,
    // and 1e-300 differs from 0 because there is no tolerance.
    EXPECT_FALSE(a.is_equal(b));
    a.set_by_pos(0.0, 1);
    b.set_by_pos(-0.0, 1);
    EXPECT_TRUE(a.is_equal(b));
    b.set_by_pos(1e-300, 1);
    EXPECT_FALSE(a.is_equal(b));
}

TEST(mdn_array, text) {
    // item_size is the size of T in bytes and full_size is item_count times that: 12 * 8 = 96.
    EXPECT_STREQ(mdn_array_t<double>(mdn_shape(3, 4)).to_string(),
                 "{dimension = 2, item_size = 8, item_count = 12, full_size = 96, data_size = 12}; shape = [3, 4]; strides = [4, 1]");
    EXPECT_STREQ(mdn_array_t<signed char>(mdn_shape(ext({2, 1, 3}))).to_string(),
                 "{dimension = 3, item_size = 1, item_count = 6, full_size = 6, data_size = 6}; shape = [2, 1, 3]; strides = [3, 3, 1]");
}
