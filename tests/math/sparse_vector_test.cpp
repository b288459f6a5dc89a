/*
 * Checks sparse vector arithmetic, cell edits, searches and text output, with most tests run for
 * both float and double. Small vectors are built from (index, value) lists by sv and flattened
 * again by cells_of, so an expected result is a literal list in index order. A table covers chosen
 * merges, and random vectors compare the same operations with plain dense sums. The tests share no
 * state, but statements within one test often build on the vector left by the previous ones.
 */
#include "math/sparse_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>

using zt::math::no_index;
using zt::math::sparse_vector_t;
using zt::math::vec_t;

namespace {

using cells_t = std::vector<std::pair<uint32_t, double>>;  // (index, value)

// Cells are set without growing the length, so an index at or past full_size, or a value that
// counts as zero, fails the calling test here.
template <typename T>
sparse_vector_t<T> sv(uint64_t full_size, const cells_t& cells) {
    sparse_vector_t<T> r;
    r.set_full_size(full_size);
    for (const auto& [i, x] : cells) EXPECT_TRUE(r.set_cell(i, static_cast<T>(x), false));
    return r;
}

// Values widen to double so that one expected table serves both element types. This compares
// exactly because the table values, such as 0.5 and -0.25, are representable in float.
template <typename T>
cells_t cells_of(const sparse_vector_t<T>& v) {
    cells_t r;
    for (const auto& c : v.get_cells()) r.emplace_back(c.idx, double(c.value));
    return r;
}

template <typename T>
class sparse_vector_typed : public ::testing::Test {};
using value_types = ::testing::Types<float, double>;
TYPED_TEST_SUITE(sparse_vector_typed, value_types);

}  // namespace

TYPED_TEST(sparse_vector_typed, merges_table) {
    using T = TypeParam;
    // Index 2 holds 1 here and -1 in b, so adding the two must remove that cell rather than store
    // a 0.
    const auto a = sv<T>(10, {{2, 1}, {7, 3}});
    const auto b = sv<T>(10, {{2, -1}, {5, 4}});
    const auto c = sv<T>(10, {{0, 2}, {2, 5}, {9, -1}});
    const auto longer = sv<T>(11, {{1, 1}});
    const sparse_vector_t<T> empty10 = sv<T>(10, {});
    struct row {
        const char* name;
        sparse_vector_t<T> got;
        uint64_t full_size;
        cells_t want;
    };
    // In-place operations run on copies because later rows reuse the operands. When lengths
    // differ, add and add_new keep the left operand, while mul_by_item_new gives a vector of
    // length 0. Dividing by zero leaves the values as they were, and dividing by the largest T
    // makes quotients so small that their cells are dropped.
    const row rows[] = {
        {"add cancels and inserts", sparse_vector_t<T>(a).add(b), 10, {{5, 4}, {7, 3}}},
        {"add into empty", sparse_vector_t<T>(empty10).add(c), 10, {{0, 2}, {2, 5}, {9, -1}}},
        {"add other length", sparse_vector_t<T>(a).add(longer), 10, {{2, 1}, {7, 3}}},
        {"add empty other", sparse_vector_t<T>(a).add(empty10), 10, {{2, 1}, {7, 3}}},
        {"sub", sparse_vector_t<T>(a).sub(c), 10, {{0, -2}, {2, -4}, {7, 3}, {9, 1}}},
        {"sub into empty", sparse_vector_t<T>(empty10).sub(a), 10, {{2, -1}, {7, -3}}},
        {"add_new", a.add_new(c), 10, {{0, 2}, {2, 6}, {7, 3}, {9, -1}}},
        {"add_new cancels", a.add_new(b), 10, {{5, 4}, {7, 3}}},
        {"add_new other length", a.add_new(longer), 10, {{2, 1}, {7, 3}}},
        {"add_new receiver empty", empty10.add_new(b), 10, {{2, -1}, {5, 4}}},
        {"sub_new self", a.sub_new(a), 10, {}},
        {"sub_new", b.sub_new(c), 10, {{0, -2}, {2, -6}, {5, 4}, {9, 1}}},
        {"mul_by_item_new", a.mul_by_item_new(c), 10, {{2, 5}}},
        {"mul_by_item_new other length", a.mul_by_item_new(longer), 0, {}},
        {"mul_num", sparse_vector_t<T>(c).mul_num(T(-2)), 10, {{0, -4}, {2, -10}, {9, 2}}},
        {"mul_num zero", sparse_vector_t<T>(c).mul_num(T(0)), 10, {}},
        {"div_num", c.div_num_new(T(4)), 10, {{0, 0.5}, {2, 1.25}, {9, -0.25}}},
        {"div_num zero", c.div_num_new(T(0)), 10, {{0, 2}, {2, 5}, {9, -1}}},
        {"div_num huge", c.div_num_new(std::numeric_limits<T>::max()), 10, {}},
        {"minus_new", c.minus_new(), 10, {{0, -2}, {2, -5}, {9, 1}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got.get_full_size(), r.full_size);
        EXPECT_EQ(cells_of(r.got), r.want);
    }
    // Index 2 is the only one both vectors hold, so the result is 1 * 5.
    EXPECT_EQ(a.dot(c), T(5));
    EXPECT_EQ(a.dot(empty10), T(0));
    EXPECT_EQ(a.dot(longer), T(0));
}

// Merges against the dense sums of random vectors.
TYPED_TEST(sparse_vector_typed, merges_against_dense_reference) {
    using T = TypeParam;
    // The fixed seed repeats the same 50 trials on every run.
    std::mt19937 rng(3);
    for (int trial = 0; trial < 50; ++trial) {
        const uint64_t n = 1 + rng() % 12;
        vec_t<T> da(n, T(0)), db(n, T(0));
        for (uint64_t i = 0; i < n; ++i) {
            // The cast to int comes before the subtraction because rng() is unsigned and 0 - 3
            // would wrap. Values are whole numbers from -3 to 3, so sums and products are exact
            // even in float and can be compared with EXPECT_EQ.
            if (rng() % 2) da.set(i, T(int(rng() % 7) - 3));
            if (rng() % 2) db.set(i, T(int(rng() % 7) - 3));
        }
        const sparse_vector_t<T> a(da), b(db);
        ASSERT_EQ(a.get_full_size(), n);
        vec_t<T> back;
        ASSERT_TRUE(a.get_full_vector(back));
        ASSERT_EQ(back.data, da.data);
        vec_t<T> sum, diff;
        ASSERT_TRUE(a.add_new(b).get_full_vector(sum));
        ASSERT_TRUE(sparse_vector_t<T>(a).sub(b).get_full_vector(diff));
        T dot = T(0);
        for (uint64_t i = 0; i < n; ++i) {
            EXPECT_EQ(sum.get(i), da.get(i) + db.get(i));
            EXPECT_EQ(diff.get(i), da.get(i) - db.get(i));
            dot += da.get(i) * db.get(i);
        }
        EXPECT_EQ(a.dot(b), dot);
        EXPECT_EQ(a.dot_dense(db), dot);
        const sparse_vector_t<T> merged = a.add_new(b);
        // The dense comparison cannot tell a stored 0 from an absent cell, so the cells are
        // inspected directly.
        for (const auto& cell : merged.get_cells()) EXPECT_NE(cell.value, T(0));
        vec_t<T> plus, minus;
        ASSERT_TRUE(a.add_new_dense(plus, db));
        ASSERT_TRUE(a.sub_new_dense(minus, db));
        for (uint64_t i = 0; i < n; ++i) {
            EXPECT_EQ(plus.get(i), db.get(i) + da.get(i));
            // The dense operand is the one subtracted: the result is sparse minus dense.
            EXPECT_EQ(minus.get(i), -db.get(i) + da.get(i));
        }
        vec_t<T> prod;
        a.mul_by_item_new_dense(db).get_full_vector(prod);
        for (uint64_t i = 0; i < prod.get_item_count(); ++i) EXPECT_EQ(prod.get(i), da.get(i) * db.get(i));
    }
}

TYPED_TEST(sparse_vector_typed, single_cells_keep_the_invariant) {
    using T = TypeParam;
    sparse_vector_t<T> x;
    // Growing makes the length one more than the index, here 6.
    EXPECT_TRUE(x.set_cell(5, T(2), true));
    EXPECT_EQ(x.get_full_size(), 6u);
    EXPECT_EQ(cells_of(x), (cells_t{{5, 2}}));
    // Writing zero to a stored cell deletes it and returns true; repeating it returns false
    // because nothing is left to delete.
    EXPECT_TRUE(x.set_cell(5, T(0), false));
    EXPECT_FALSE(x.set_cell(5, T(0), false));
    // Without grow an index at or past the length is refused.
    EXPECT_FALSE(x.set_cell(6, T(1), false));
    EXPECT_EQ(x.get_cell_count(), 0u);
    EXPECT_TRUE(x.set_cell(3, T(1), false));
    // Index 1 is set after index 3 yet must come out first, and the second write to 3 replaces its
    // value instead of adding a duplicate.
    EXPECT_TRUE(x.set_cell(1, T(4), false));
    EXPECT_TRUE(x.set_cell(3, T(7), false));
    EXPECT_EQ(cells_of(x), (cells_t{{1, 4}, {3, 7}}));
    T got = T(9);
    EXPECT_TRUE(x.get_cell(3, got));
    EXPECT_EQ(got, T(7));
    // A miss also overwrites the output with 0, so the 7 from the previous read does not survive.
    EXPECT_FALSE(x.get_cell(2, got));
    EXPECT_EQ(got, T(0));
    EXPECT_FALSE(x.get_cell(6, got));
    // Shortening drops the cells past the new length.
    x.set_full_size(3);
    EXPECT_EQ(cells_of(x), (cells_t{{1, 4}}));
    vec_t<T> dense;
    EXPECT_TRUE(x.get_full_vector(dense));
    EXPECT_EQ(dense.get_item_count(), 3u);
    // set_data replaces the cells.
    vec_t<T> d(2, T(0));
    d.set(0, T(8));
    x.set_data(d);
    EXPECT_EQ(x.get_full_size(), 2u);
    EXPECT_EQ(cells_of(x), (cells_t{{0, 8}}));
    EXPECT_TRUE(x.mul_cell_value(0, T(2)));
    EXPECT_EQ(cells_of(x), (cells_t{{0, 16}}));
    EXPECT_TRUE(x.mul_cell_value(0, T(0)));
    EXPECT_FALSE(x.mul_cell_value(0, T(2)));
    EXPECT_TRUE(x.is_empty());
    EXPECT_TRUE(x.set_cell(1, T(3), false));
    EXPECT_TRUE(x.delete_cell(1));
    EXPECT_FALSE(x.delete_cell(1));
    // 2^32 is one more than a 32-bit index can hold, so it is refused even with grow, and the
    // length stays 2.
    EXPECT_FALSE(x.set_cell(uint64_t(1) << 32, T(1), true));
    EXPECT_EQ(x.get_full_size(), 2u);
}

// A value at or below a small limit per type counts as zero when set. For double the limit lies
// between 1e-16, refused, and 1e-15, stored.
TEST(sparse_vector, zero_threshold) {
    sparse_vector_t<double> d;
    d.set_full_size(4);
    EXPECT_FALSE(d.set_cell(0, 1e-16, false));
    EXPECT_TRUE(d.set_cell(0, 1e-15, false));
    sparse_vector_t<float> f;
    f.set_full_size(4);
    EXPECT_FALSE(f.set_cell(0, 2.384185791015625e-07f, false));
    EXPECT_TRUE(f.set_cell(0, 3e-07f, false));
    EXPECT_EQ(f.get_nonzero_cell_count(), 1u);
    // The product is about 3e-10, below the float limit, so the cell stays stored but is not
    // counted as nonzero.
    f.mul_num(1e-3f);  // products are not tested for zero
    EXPECT_EQ(f.get_cell_count(), 1u);
    EXPECT_EQ(f.get_nonzero_cell_count(), 0u);
}

TYPED_TEST(sparse_vector_typed, searches_and_equality) {
    using T = TypeParam;
    uint64_t i = 0;
    // The maximum is -2 although absent indexes read as 0, so only stored cells compete. Of the
    // equal values at 3 and 8, the lower index is reported.
    EXPECT_EQ(sv<T>(9, {{1, -4}, {3, -2}, {8, -2}}).find_max(i), T(-2));
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(sv<T>(9, {{1, -4}, {3, -2}, {8, -4}}).find_min(i), T(-4));
    EXPECT_EQ(i, 1u);
    EXPECT_EQ(sparse_vector_t<T>().find_max(i), std::numeric_limits<T>::lowest());
    EXPECT_EQ(i, no_index);
    // Two vectors of length 0 are not equal, unlike two of length 4 without cells.
    EXPECT_FALSE(sparse_vector_t<T>().is_equal(sparse_vector_t<T>()));
    EXPECT_TRUE(sv<T>(4, {}).is_equal(sv<T>(4, {})));
    EXPECT_TRUE(sv<T>(4, {{1, 2}}).is_equal(sv<T>(4, {{1, 2}})));
    EXPECT_FALSE(sv<T>(4, {{1, 2}}).is_equal(sv<T>(5, {{1, 2}})));
    EXPECT_FALSE(sv<T>(4, {{1, 2}}).is_equal(sv<T>(4, {{2, 2}})));
    EXPECT_FALSE(sv<T>(4, {{1, 2}}).is_equal(sv<T>(4, {{1, 3}})));
    EXPECT_EQ(sv<T>(4, {{0, 3}, {2, 4}}).length(), T(5));
    EXPECT_EQ(sv<T>(4, {{0, 3}, {2, 4}}).sum_items(), T(7));
    // The lengths 4 and 3 differ, so the result is 0 and not 3 * 1.
    EXPECT_EQ(sv<T>(4, {{0, 3}}).dot_dense(vec_t<T>(3, T(1))), T(0));
    vec_t<T> out(1, T(5));
    EXPECT_FALSE(sv<T>(4, {{0, 3}}).add_new_dense(out, vec_t<T>(3, T(1))));
    EXPECT_EQ(out.get_item_count(), 1u);
    vec_t<T> v11(2, T(1));
    // The output is resized from 1 to 2 items, and the absent index 1 counts as 0: {2, 0} - {1, 1}
    // = {1, -1}.
    EXPECT_TRUE(sv<T>(2, {{0, 2}}).sub_new_dense(out, v11));
    EXPECT_EQ(out.data, std::vector<T>({T(1), T(-1)}));
    EXPECT_FALSE(sparse_vector_t<T>().get_full_vector(out));
}

TEST(sparse_vector, text) {
    const auto x = sv<double>(12, {{1, 1.5}, {4, 2}, {7, -0.25}});
    // Occupancy is stored cells over length: 3 / 12 is 25 %. The next check shows that length 0
    // prints 0 instead of dividing by it.
    EXPECT_STREQ(x.to_string(), "cells=3; {common=12; occupancy=25.000000 %}");
    EXPECT_STREQ(sparse_vector_t<double>().to_string(), "cells=0; {common=0; occupancy=0.000000 %}");
    // The starting text shows that the writer appends, which is why s is cleared before later
    // uses.
    std::string s = "> ";
    sv<double>(5, {{2, 1.5}}).data_with_index_to_string(s);
    EXPECT_EQ(s, "> [2]    1.500, ");
    sparse_vector_t<double> with_zero = sv<double>(5, {{2, 1e300}, {4, 1}});
    // The factors multiply to 1e-330, which takes 1 below the smallest double but leaves 1e300 at
    // about 1e-30. That value prints as 0.000, while the exact 0 at index 4 is skipped.
    for (int i = 0; i < 22; ++i) with_zero.mul_num(1e-15);  // index 4 underflows to a stored 0
    s.clear();
    with_zero.data_with_index_to_string(s);
    EXPECT_EQ(s, "[2]    0.000, ");
    s.clear();
    sv<double>(3, {{1, 0.5}}).full_data_to_string(s);
    EXPECT_EQ(s, "0 0.5 0");
}
