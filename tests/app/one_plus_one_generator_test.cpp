// The (1+1) parameter generator.
#include <gtest/gtest.h>

#include <set>

#include "app/one_plus_one_generator.h"

namespace {

// Runs the generator on small hand-made regions and compares its weights, single draws and whole
// configurations with values worked out by hand. A region is a list of units, each with a
// parameter id, a default value and the candidate values. The weights decide how often a candidate
// is drawn, single draws need no region, and generation needs a successful init first. Since draws
// are random, the tests check sets, bounds and tolerances, and compare exact order only between
// two calls on one generator.
std::shared_ptr<zt::region_data> region_of(std::vector<zt::region_unit> units) {
    auto region = std::make_shared<zt::region_data>();
    region->units = std::move(units);
    return region;
}

// Keeps just the values, in unit and configuration order, so two results can be compared with one
// equality that also catches a changed order.
std::vector<std::vector<int64_t>> values_of(const zt::zt_vector<zt::result_configuration>& configurations) {
    std::vector<std::vector<int64_t>> out;
    for (const auto& c : configurations) {
        std::vector<int64_t> v;
        for (const auto& u : c) v.push_back(u.value);
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(one_plus_one, weights_halve_with_distance_from_the_default) {
    struct row {
        uint64_t index, count;
        std::vector<uint32_t> weights;
    };
    // A weight is 2 to the power (farthest distance - own distance), and the default itself gets
    // 0. For index 1 of 6 the farthest value is 4 steps away, so distances 1, 0, 1, 2, 3, 4 give
    // 8, 0, 8, 4, 2, 1.
    const std::vector<row> rows = {
        {2, 5, {1, 2, 0, 2, 1}}, {0, 4, {0, 4, 2, 1}}, {1, 2, {1, 0}}, {0, 1, {0}}, {1, 6, {8, 0, 8, 4, 2, 1}}};
    zt::opo::one_plus_one_generator generator;
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.index << " of " << r.count);
        zt::zt_vector<uint32_t> weights;
        ASSERT_TRUE(generator.calc_weights(weights, r.index, r.count));
        EXPECT_EQ(std::vector<uint32_t>(weights.begin(), weights.end()), r.weights);
    }
    zt::zt_vector<uint32_t> weights;
    // The default's index must lie below the count.
    EXPECT_FALSE(generator.calc_weights(weights, 3, 2));
    // With the default first of 40, the nearest value would need weight 2^38, which a uint32_t
    // cannot hold; the call reports failure.
    EXPECT_FALSE(generator.calc_weights(weights, 0, 40));
}

TEST(one_plus_one, probability_bounds) {
    zt::opo::one_plus_one_generator generator;
    // Repeated because one lucky draw could hide a wrong comparison at either end of the range.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(generator.is_random_event_happens(0.0));
        EXPECT_TRUE(generator.is_random_event_happens(1.0));
    }
    // A probability outside 0 to 1 is answered with false and not clamped: 1.5 does not count as
    // certain.
    EXPECT_FALSE(generator.is_random_event_happens(1.5));
    EXPECT_FALSE(generator.is_random_event_happens(-0.1));
}

TEST(one_plus_one, single_unit_gives_the_other_values_in_a_repeatable_order) {
    zt::opo::one_plus_one_generator generator;
    // Id 7, default 1, and three other values, so a request for 3 has to use up each of them.
    ASSERT_TRUE(generator.init(region_of({{7, 1, {1, 10, 50, 100}}})));
    zt::zt_vector<zt::result_configuration> first, second;
    ASSERT_TRUE(generator.generate(first, 3));
    // Generating again without a new init must repeat the same list, so the result may not depend
    // on earlier calls.
    ASSERT_TRUE(generator.generate(second, 3));
    EXPECT_EQ(values_of(first), values_of(second));
    std::set<int64_t> seen;
    for (const auto& c : first) {
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].param_id, 7u);
        seen.insert(c[0].value);
    }
    EXPECT_EQ(seen, (std::set<int64_t>{10, 50, 100}));
}

TEST(one_plus_one, nearer_values_are_drawn_more_often) {
    zt::opo::one_plus_one_generator generator;
    const zt::region_unit unit{1, 0, {0, 1, 2, 3}};
    int counts[4] = {};
    // 7000 draws are 1000 for each part of the weight sum 4 + 2 + 1, which makes the expected
    // counts round. The tolerances are over six standard deviations wide (about 41, 38 and 29), so
    // chance failures are very unlikely.
    for (int i = 0; i < 7000; ++i) {
        const int64_t v = generator.calc_new_param_value(unit);
        // The bounds must hold before the value is used as an index into counts; 0 is excluded
        // too, being the default.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        ++counts[v];
    }
    // Weights 4 : 2 : 1.
    EXPECT_NEAR(counts[1], 4000, 300);
    EXPECT_NEAR(counts[2], 2000, 250);
    EXPECT_NEAR(counts[3], 1000, 200);
}

TEST(one_plus_one, values_without_the_default_or_without_another_value_give_zero) {
    zt::opo::one_plus_one_generator generator;
    EXPECT_EQ(generator.calc_new_param_value({1, 5, {1, 2, 3}}), 0);
    EXPECT_EQ(generator.calc_new_param_value({1, 5, {5}}), 0);
    EXPECT_EQ(generator.calc_new_param_value({1, 5, {}}), 0);
    // Repeats of the default are no alternative to it, so the answer is 0 as for a single entry.
    EXPECT_EQ(generator.calc_new_param_value({1, 5, {5, 5}}), 0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(generator.calc_new_param_value({1, 0, {0, 1}}), 1);
}

TEST(one_plus_one, configurations_are_distinct_and_cover_every_unit_in_order) {
    zt::opo::one_plus_one_generator generator;
    // 2 * 5 * 3 = 30 combinations, less the all-default one, leave 29, so 12 distinct ones can be
    // found.
    ASSERT_TRUE(generator.init(region_of({{11, 0, {0, 1}}, {12, 2, {0, 1, 2, 3, 4}}, {13, 1, {1, 2, 3}}})));
    zt::zt_vector<zt::result_configuration> configurations;
    ASSERT_TRUE(generator.generate(configurations, 12));
    ASSERT_EQ(configurations.size(), 12u);
    std::set<std::vector<int64_t>> distinct;
    for (const auto& c : configurations) {
        ASSERT_EQ(c.size(), 3u);
        EXPECT_EQ(c[0].param_id, 11u);
        EXPECT_EQ(c[1].param_id, 12u);
        EXPECT_EQ(c[2].param_id, 13u);
        distinct.insert({c[0].value, c[1].value, c[2].value});
    }
    // The set drops duplicates, so a size of 12 means that no configuration was repeated.
    EXPECT_EQ(distinct.size(), 12u);
    // Every configuration differs from the all-default one.
    EXPECT_EQ(distinct.count({0, 2, 1}), 0u);
}

TEST(one_plus_one, small_regions_end_with_what_they_admit) {
    zt::opo::one_plus_one_generator generator;
    ASSERT_TRUE(generator.init(region_of({{3, 0, {0, 1}}})));
    zt::zt_vector<zt::result_configuration> configurations;
    // Only the value 1 differs from the default, so a request for 3 returns false but still leaves
    // the one configuration found in the output.
    EXPECT_FALSE(generator.generate(configurations, 3));
    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_EQ(configurations[0][0].value, 1);
}

TEST(one_plus_one, empty_region_and_zero_count_are_refused) {
    zt::opo::one_plus_one_generator generator;
    zt::zt_vector<zt::result_configuration> configurations;
    EXPECT_FALSE(generator.generate(configurations, 1));
    EXPECT_FALSE(generator.init(nullptr));
    EXPECT_FALSE(generator.init(region_of({})));
    // The refused inits above do not spoil the generator: a valid region is accepted afterwards,
    // and the zero count is then the only reason left to refuse.
    ASSERT_TRUE(generator.init(region_of({{3, 0, {0, 1}}})));
    EXPECT_FALSE(generator.generate(configurations, 0));
}
