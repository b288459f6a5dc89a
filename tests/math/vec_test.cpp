/*
 * Pins down how vec_t treats empty, near-zero, NaN and unequal-length input. The typed tests run
 * once for float and once for double on operands that v builds from double literals, while the
 * plain tests fix double and a few float results to the last digit. Tables pair an input or a
 * finished result with the wanted value, and a loop compares them under a trace naming the row.
 * Numbers are compared exactly, so reordering a floating-point step inside vec_t can fail here.
 */
#include "math/vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zt::math::no_index;
using zt::math::vec_t;

namespace {

// T cannot be deduced from doubles, so callers write v<T>. The cast lets one set of literals serve
// both types.
template <typename T>
vec_t<T> v(std::initializer_list<double> items) {
    vec_t<T> r;
    for (double x : items) r.data.push_back(static_cast<T>(x));
    return r;
}

template <typename T>
std::vector<T> items(const vec_t<T>& x) {
    return x.data;
}

template <typename T>
class vec_typed : public ::testing::Test {};
using value_types = ::testing::Types<float, double>;
TYPED_TEST_SUITE(vec_typed, value_types);

}  // namespace

TYPED_TEST(vec_typed, empty_vector_answers) {
    using T = TypeParam;
    vec_t<T> e;
    // The leftover 7 shows that a search writes no_index itself, so it is put back before the
    // second one. With no items the minimum is the largest value of T and the maximum the lowest;
    // the index, not the value, tells that nothing was found.
    uint64_t i = 7;
    EXPECT_TRUE(e.is_empty());
    EXPECT_TRUE(e.is_all_zero());
    EXPECT_FALSE(e.is_normalized());
    EXPECT_EQ(e.length(), T(0));
    EXPECT_EQ(e.length_sq(), T(0));
    EXPECT_EQ(e.sum_items(), T(0));
    EXPECT_EQ(e.calc_nonzero_item_count(), 0u);
    EXPECT_EQ(e.find_min(i), std::numeric_limits<T>::max());
    EXPECT_EQ(i, no_index);
    i = 7;
    EXPECT_EQ(e.find_max(i), std::numeric_limits<T>::lowest());
    EXPECT_EQ(i, no_index);
    e.normalize().div_num(T(2)).add_num(T(1));
    EXPECT_TRUE(e.is_empty());
    // Two empty vectors do not count as equal, unlike with std::vector.
    EXPECT_FALSE(e.is_equal(vec_t<T>()));
}

TYPED_TEST(vec_typed, zero_threshold_follows_the_type) {
    using T = TypeParam;
    // Twice the machine epsilon, 2^-51 for double and 2^-22 for float. These powers of two and
    // their multiples by 1.25 survive the cast to T unrounded, so the rows hit the boundary
    // exactly: eps is still zero, 1.25 eps is not.
    const double eps = std::is_same_v<T, double> ? 4.440892098500626e-16 : 2.384185791015625e-07;
    struct row {
        double item;
        bool zero;
    };
    const row rows[] = {{0.0, true},       {-0.0, true},        {eps, true},
                        {-eps, true},      {eps * 1.25, false}, {-eps * 1.25, false},
                        {1.0, false},      {std::nan(""), false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.item);
        vec_t<T> x = v<T>({r.item});
        EXPECT_EQ(x.is_all_zero(), r.zero);
        EXPECT_EQ(x.calc_nonzero_item_count(), r.zero ? 0u : 1u);
    }
}

TEST(vec, double_tolerance_examples) {
    EXPECT_TRUE(v<double>({4e-16}).is_all_zero());
    EXPECT_FALSE(v<double>({5e-16}).is_all_zero());
    // Items are tested before they are added: the sum 8e-16 would pass the threshold, yet both
    // items are skipped.
    EXPECT_EQ(v<double>({4e-16, 4e-16}).sum_items(), 0.0);
    EXPECT_EQ(v<double>({5e-16, 5e-16}).sum_items(), 1e-15);
    EXPECT_EQ(v<double>({1.0, 1e-16, 2.0}).calc_nonzero_item_count(), 2u);
    // Doubles just above 2 lie 4.44e-16 apart, so this difference equals the tolerance and passes;
    // the next literal is two steps away, 8.88e-16, and fails.
    EXPECT_TRUE(v<double>({1.0, 2.0}).is_equal(v<double>({1.0, 2.0000000000000004})));
    EXPECT_FALSE(v<double>({1.0, 2.0}).is_equal(v<double>({1.0, 2.000000000000001})));
    EXPECT_FALSE(v<double>({1.0, 2.0}).is_equal(v<double>({1.0, 2.0, 3.0})));
    EXPECT_FALSE(v<double>({std::nan("")}).is_equal(v<double>({std::nan("")})));
}

TYPED_TEST(vec_typed, arithmetic_table) {
    using T = TypeParam;
    struct row {
        const char* name;
        vec_t<T> got;
        std::vector<double> want;
    };
    // Unequal lengths separate two rules: in place, the longer left side keeps its tail, {1,1,1} +
    // {1,2} = {2,3,1}, while the _new forms stop at the shorter, {2,3}.
    const vec_t<T> a = v<T>({1, 1, 1}), b = v<T>({1, 2});
    const row rows[] = {
        {"add", vec_t<T>(a).add(b), {2, 3, 1}},
        {"add_new", a.add_new(b), {2, 3}},
        {"sub", vec_t<T>(a).sub(b), {0, -1, 1}},
        {"sub_new", a.sub_new(b), {0, -1}},
        {"mul_by_item", v<T>({2, 3, 4}).mul_by_item(v<T>({5, 6})), {10, 18, 4}},
        {"div_by_item_new", v<T>({6, 3}).div_by_item_new(v<T>({3, 2, 9})), {2, 1.5}},
        {"add_num", v<T>({1, 2}).add_num(T(0.5)), {1.5, 2.5}},
        {"sub_num_new", v<T>({1, 2}).sub_num_new(T(1)), {0, 1}},
        {"mul_num_new", v<T>({1, 2}).mul_num_new(T(-2)), {-2, -4}},
        {"div_num by 4", v<T>({1, 2}).div_num(T(4)), {0.25, 0.5}},
        {"div_num by zero", v<T>({1, 2}).div_num(T(0)), {1, 2}},
        {"div_num_new by tiny", v<T>({1, 2}).div_num_new(T(1e-17)), {1, 2}},
        {"minus_new", v<T>({1, -2}).minus_new(), {-1, 2}},
        {"normalize (3,4)", v<T>({3, 4}).normalize(), {T(3) * (T(1) / T(5)), T(4) * (T(1) / T(5))}},
        {"normalize zero", v<T>({0, 0}).normalize(), {0, 0}},
        {"normalize unit", v<T>({1, 0}).normalize(), {1, 0}},
        {"expand", [] { vec_t<T> x = v<T>({1}); x.expand(2, T(9)); return x; }(), {1, 9, 9}},
        {"resize", [] { vec_t<T> x = v<T>({1, 2, 3}); x.resize(1, T(9)); return x; }(), {1}},
        {"get_part", v<T>({5, 6, 7, 8}).get_part(1, 2), {6, 7}},
        {"get_part empty", v<T>({5, 6, 7, 8}).get_part(2, 0), {}},
        {"insert_to_end", [] { vec_t<T> x = v<T>({1}); x.insert_to_end(v<T>({2, 3})); return x; }(), {1, 2, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Must stop on a wrong size, since the loop below indexes got by the size of want.
        ASSERT_EQ(r.got.get_item_count(), r.want.size());
        for (size_t i = 0; i < r.want.size(); ++i) EXPECT_EQ(r.got.get(i), static_cast<T>(r.want[i])) << i;
    }
}

TEST(vec, normalize_multiplies_by_the_reciprocal) {
    vec_t<double> x = v<double>({3, 4});
    x.normalize();
    // 3 * 0.2 gives this value where 3 / 5 would give 0.6; the last digit tells the two methods
    // apart.
    EXPECT_EQ(x.get(0), 0.6000000000000001);
    EXPECT_EQ(x.get(1), 0.8);
    EXPECT_TRUE(x.is_normalized());
}

TYPED_TEST(vec_typed, reductions_and_searches) {
    using T = TypeParam;
    EXPECT_EQ(v<T>({1, 2, 3}).dot(v<T>({4, 5})), T(14));
    EXPECT_EQ(v<T>({1, 0, 3}).dot(v<T>({4, 5, 6})), T(22));
    EXPECT_EQ(v<T>({3, 4}).length(), T(5));
    EXPECT_EQ(v<T>({3, 4}).length_sq(), T(25));
    uint64_t i = 0;
    // A tie goes to the first of the equal items.
    EXPECT_EQ(v<T>({-3, -1, -1}).find_max(i), T(-1));
    EXPECT_EQ(i, 1u);
    EXPECT_EQ(v<T>({2, 1, 1}).find_min(i), T(1));
    EXPECT_EQ(i, 1u);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    vec_t<T> with_nan;
    // A leading NaN must not seed the search, as no later comparison with it would be true.
    with_nan.data = {nan, T(2), nan};
    EXPECT_EQ(with_nan.find_min(i), T(2));
    EXPECT_EQ(i, 1u);
    with_nan.data = {nan};
    EXPECT_EQ(with_nan.find_max(i), std::numeric_limits<T>::lowest());
    EXPECT_EQ(i, no_index);
}

TYPED_TEST(vec_typed, filling) {
    using T = TypeParam;
    vec_t<T> small = v<T>({1, 2});
    // A source longer than the target is refused and changes nothing; a shorter one replaces the
    // front and leaves the tail, here 4 and 5.
    EXPECT_FALSE(small.fill_from(v<T>({7, 8, 9})));
    EXPECT_EQ(items(small), items(v<T>({1, 2})));
    vec_t<T> big = v<T>({1, 2, 3, 4, 5});
    EXPECT_TRUE(big.fill_from(v<T>({7, 8, 9})));
    EXPECT_EQ(items(big), items(v<T>({7, 8, 9, 4, 5})));
    big.fill_all_ones();
    EXPECT_EQ(big.sum_items(), T(5));
    big.fill_all_zeros();
    EXPECT_TRUE(big.is_all_zero());
    zt::zt_vector<T> fw{T(4), T(5)};
    big.set_data(fw);
    EXPECT_EQ(items(big), items(v<T>({4, 5})));
    // true releases the buffer as well; false keeps the room of the three items assigned before
    // it.
    big.reset(true);
    EXPECT_TRUE(big.is_empty());
    EXPECT_EQ(big.data.capacity(), 0u);
    big.assign(3, T(2));
    big.reset(false);
    EXPECT_GE(big.data.capacity(), 3u);
}

TEST(vec, text) {
    struct row {
        vec_t<double> x;
        const char* sep;
        int precision;
        const char* want;
    };
    // Precision counts significant digits, so 1500 at 3 becomes 1.5e+03. A separator is copied
    // literally even when it looks like a format, and -1 falls back to six digits.
    const row rows[] = {
        {v<double>({1, 0.5, 2.25, 1500}), " ", 3, "1 0.5 2.25 1.5e+03"},
        {v<double>({-1.0 / 3.0}), ", ", 6, "-0.333333"},
        // The first piece is cut at 27 characters, losing its separator.
        {v<double>({0.1, 0.2}), ", ", 25, "0.10000000000000000555111510.2000000000000000111022302"},
        {v<double>({1, 2}), "%s%n", 3, "1%s%n2"},
        {vec_t<double>(), " ", 3, ""},
        {v<double>({1.0 / 3.0}), " ", -1, "0.333333"},
        {v<double>({0.1}), " ", 100000, "0.1000000000000000055511151"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_EQ(r.x.to_string(r.sep, r.precision), r.want);
    }
    EXPECT_EQ(v<double>({0}).minus().to_string(" ", 3), "-0");
    EXPECT_EQ(v<float>({0.5f, 2.0f}).to_string(",", 3), "0.5,2");
}
