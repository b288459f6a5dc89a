/*
 * Exercises what zt::zt_vector offers beyond a plain vector: membership search, bulk append,
 * truncation, sorting, filling, assignment, storage release and joining into text. Each test
 * builds its own vectors, but the steps in added_operations act on one object in turn, so an
 * expected content depends on the calls before it.
 */
#include "core/zt_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(zt_vector, added_operations) {
    zt::zt_vector<int> v{4, 1, 3};
    EXPECT_TRUE(v.is_present(3));
    EXPECT_FALSE(v.is_present(2));
    v.insert_to_end(std::vector<int>{9, 8});
    EXPECT_EQ(v, (std::vector<int>{4, 1, 3, 9, 8}));
    EXPECT_EQ(v.back_pop(), 8);
    EXPECT_EQ(v.size(), 4u);
    // The argument counts elements to drop, not the size to keep: 0 leaves the four, 2 leaves the
    // first two.
    v.shrink_back(0);
    EXPECT_EQ(v.size(), 4u);
    v.shrink_back(2);
    EXPECT_EQ(v, (std::vector<int>{4, 1}));
    v.sort();
    EXPECT_EQ(v, (std::vector<int>{1, 4}));
    v.fill(7);
    EXPECT_EQ(v, (std::vector<int>{7, 7}));
    zt::zt_vector<int> none;
    none.fill(3);
    EXPECT_TRUE(none.empty());

    zt::zt_vector<int> copy;
    copy.assign_from(v);
    EXPECT_EQ(copy, v);
    copy.assign_from(std::vector<int>{5});
    EXPECT_EQ(copy, (std::vector<int>{5}));
    // Self-assignment must not clear the source before copying it.
    copy.assign_from(copy);
    EXPECT_EQ(copy, (std::vector<int>{5}));
}

TEST(zt_vector, release_gives_the_storage_back) {
    zt::zt_vector<double> v;
    v.reserve(100);
    v.assign({1.0, 2.0, 3.0});
    v.release();
    EXPECT_EQ(v.size(), 0u);
    // Capacity must fall to 0 too; clearing alone would keep the reserved 100.
    EXPECT_EQ(v.capacity(), 0u);
}

TEST(zt_vector, is_present_compares_with_equality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself and -0.0 equals 0.0, so a bytewise comparison would get both
    // answers wrong.
    zt::zt_vector<double> v{nan, -0.0};
    EXPECT_FALSE(v.is_present(nan));
    EXPECT_TRUE(v.is_present(0.0));
}

TEST(zt_vector, sort_of_unsigned_bytes_is_numeric) {
    // Compared as signed bytes, 200 would be -56 and sort first.
    zt::zt_vector<uint8_t> v{200, 3, 100};
    v.sort();
    EXPECT_EQ(v, (std::vector<uint8_t>{3, 100, 200}));
}

TEST(zt_vector, to_string_of_every_element_type) {
    EXPECT_EQ((zt::zt_vector<int>{1, 2, 3}).to_string(", "), "1, 2, 3");
    EXPECT_EQ((zt::zt_vector<int>{}).to_string(", "), "");
    EXPECT_EQ((zt::zt_vector<int>{5}).to_string(", "), "5");
    EXPECT_EQ((zt::zt_vector<double>{0.5}).to_string(","), "0.500000");
    EXPECT_EQ((zt::zt_vector<float>{-1.25f, 2}).to_string(" "), "-1.250000 2.000000");
    // 65 is 'A' in ASCII, so 8-bit elements must be widened to print as numbers.
    EXPECT_EQ((zt::zt_vector<int8_t>{-128, 65}).to_string(","), "-128,65");
    EXPECT_EQ((zt::zt_vector<uint8_t>{255, 65}).to_string(","), "255,65");
    EXPECT_EQ((zt::zt_vector<uint32_t>{4000000000u}).to_string(","), "4000000000");
    EXPECT_EQ((zt::zt_vector<int64_t>{INT64_MIN}).to_string(","), "-9223372036854775808");
    EXPECT_EQ((zt::zt_vector<uint64_t>{UINT64_MAX}).to_string(","), "18446744073709551615");
}

} // namespace
