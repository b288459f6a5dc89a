/*
 * Checks the random generator against known engine outputs, against a second generator with the
 * same seed, and against an independent calculation of weighted choices. Seeds are fixed
 * throughout, so the results are repeatable. Comparing two generators in step also reveals how
 * many engine outputs a call consumes, which matters because one extra draw would change every
 * later value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "core/base_random.h"

namespace {

using zt::random_generator;

// Known MT19937 outputs for the seed 5489: the first two and the 10000th.
constexpr uint32_t mt_first = 3499211612u;
constexpr uint32_t mt_second = 581869302u;

// With the first output the shift gives 3499211612 - 2147483648 = 1351727964.
TEST(random_generator, seeded_engine_follows_mt19937) {
    random_generator g;
    g.set_seed(5489);
    // A full-range int draw is one engine output shifted by INT_MIN.
    EXPECT_EQ(g.generate_int(), static_cast<int>(int64_t(mt_first) + INT_MIN));
    g.set_seed(5489);
    // A double uses two engine outputs, the first as the low 32 bits and the second as the high
    // ones. The factor 2^-64 brings the sum into the range from 0 to 1.
    EXPECT_DOUBLE_EQ(g.generate_double(), (double(mt_second) * 4294967296.0 + double(mt_first)) * 0x1p-64);
    g.set_seed(5489);
    // The 10000th output lies far beyond the engine's 624-word state, so the state must have been
    // regenerated correctly many times.
    for (int i = 0; i < 9999; ++i) g.generate_int();
    EXPECT_EQ(g.generate_int(), static_cast<int>(int64_t(4123659995u) + INT_MIN));
}

TEST(random_generator, equal_seeds_give_equal_streams) {
    random_generator a, b;
    a.set_seed(77);
    b.set_seed(77);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.generate_int(), b.generate_int());
        ASSERT_EQ(a.generate_bool(), b.generate_bool());
        ASSERT_EQ(a.generate_s64(), b.generate_s64());
        ASSERT_EQ(a.pick_int(-5, 9), b.pick_int(-5, 9));
        ASSERT_EQ(a.pick_s64(-1000000000000, 7), b.pick_s64(-1000000000000, 7));
        ASSERT_EQ(a.pick_vector_index(13), b.pick_vector_index(13));
        ASSERT_EQ(a.pick_double(-2.0, 3.0), b.pick_double(-2.0, 3.0));
    }
    a.set_seed(3);
    b.set_seed(3);
    // On the range from 0 to 1 the scaling changes nothing, so pick_double must equal the plain
    // draw.
    EXPECT_EQ(a.pick_double(0.0, 1.0), b.generate_double());
}

TEST(random_generator, picks_stay_within_both_ends) {
    struct range {
        int lo, hi;
    };
    const range cases[] = {{5, 5}, {-3, 3}, {0, 1}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 1}};
    random_generator g;
    g.set_seed(11);
    for (const range& r : cases) {
        SCOPED_TRACE(testing::Message() << r.lo << ".." << r.hi);
        std::set<int> seen;
        // The widest range has 7 values, so 400 draws leave practically no chance of missing one.
        for (int i = 0; i < 400; ++i) {
            const int v = g.pick_int(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), size_t(int64_t(r.hi) - r.lo + 1));   // every value of a small range occurs
        std::set<int64_t> seen64;
        // The bounds are widened to 64 bits before subtracting, because INT_MIN - 1 does not fit
        // into an int.
        for (int i = 0; i < 400; ++i) seen64.insert(g.pick_s64(int64_t(r.lo) - 1, int64_t(r.lo) + 1));
        EXPECT_EQ(seen64, (std::set<int64_t>{int64_t(r.lo) - 1, r.lo, int64_t(r.lo) + 1}));
    }
    for (int i = 0; i < 200; ++i) {
        const double d = g.pick_double(-1.5, 2.5);
        ASSERT_GE(d, -1.5);
        ASSERT_LT(d, 2.5);
        const double u = g.generate_double();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(g.pick_vector_index(3), 3u);
    }
    EXPECT_EQ(g.pick_double(1.0, 1.0), 1.0);
}

TEST(random_generator, refused_bounds_give_zero_without_drawing) {
    random_generator a, b;
    a.set_seed(9);
    b.set_seed(9);
    EXPECT_EQ(a.pick_int(3, 1), 0);
    EXPECT_EQ(a.pick_s64(10, -10), 0);
    EXPECT_EQ(a.pick_double(2.0, 1.0), 0.0);
    EXPECT_EQ(a.pick_vector_index(0), 0u);
    EXPECT_EQ(a.pick_vector_index(1), 0u);
    EXPECT_EQ(a.discrete_int(zt::zt_vector<double>{4.0}), 0);
    // Both generators still agree on their next value, so none of the calls above consumed an
    // output. This includes the choices with a single possible result.
    EXPECT_EQ(a.generate_int(), b.generate_int());
}

// The index of the first running sum (weights normalised by their sum, the last set to 1) that is
// not below u: computed here independently of the generator.
int expected_index(const std::vector<double>& w, double u) {
    double sum = 0;
    for (double x : w) sum += x;
    double run = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        run += w[i] / sum;
        // The last index is taken without comparing, because rounding could leave the final sum
        // slightly below u. For weights 1 and 3 the sums are 0.25 and 1: u = 0.25 gives index 0
        // and u = 0.5 gives index 1.
        if (i + 1 == w.size() || run >= u) return static_cast<int>(i);
    }
    return 0;
}

TEST(random_generator, discrete_draws_follow_the_running_sums) {
    random_generator a, b, weights;
    a.set_seed(21);
    b.set_seed(21);
    weights.set_seed(5);
    for (int round = 0; round < 300; ++round) {
        zt::zt_vector<double> w;
        // At least two weights are needed: a single one is answered without a draw, and the two
        // generators would fall out of step.
        const int n = weights.pick_int(2, 6);
        for (int i = 0; i < n; ++i) w.push_back(weights.pick_int(0, 4));
        w[weights.pick_vector_index(w.size())] += 1.0;   // a positive sum
        const int got = a.discrete_int(w);
        const double u = b.generate_double();
        ASSERT_EQ(got, expected_index(w, u)) << "round " << round;
    }
}

TEST(random_generator, discrete_draws_by_weight) {
    random_generator g;
    g.set_seed(4);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(g.discrete_int(zt::zt_vector<int>{0, 0, 5}), 2);
    int ones = 0;
    const int draws = 4000;
    // The result is 0 or 1, so adding it up counts the ones. The expected share is 3 / (1 + 3) =
    // 0.75, and the tolerance is more than five standard deviations for 4000 draws.
    for (int i = 0; i < draws; ++i) ones += g.discrete_int(zt::zt_vector<unsigned int>{1, 3});
    EXPECT_NEAR(double(ones) / draws, 0.75, 0.04);
}

TEST(random_generator, unusable_weights_give_zero) {
    random_generator g;
    // The second list has a positive sum, so its negative entry alone is enough for the refusal.
    const zt::zt_vector<double> cases[] = {{0.0, 0.0}, {-1.0, 2.0}, {1.0, INFINITY}, {NAN, 1.0}};
    for (const auto& w : cases) {
        SCOPED_TRACE(w.to_string(","));
        EXPECT_EQ(g.discrete_int(w), 0);
    }
    EXPECT_EQ(g.discrete_int(zt::zt_vector<int>{-3, -4}), 0);
}

} // namespace
