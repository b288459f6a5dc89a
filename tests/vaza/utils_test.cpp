// Text utilities, radix sort, radix heap, moving averages.
#include "engines/vaza/ema.h"
#include "engines/vaza/radix.h"
#include "engines/vaza/reap.h"
#include "engines/vaza/text_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

TEST(vaza_text, parse_int_str_table) {
    struct row {
        const char* text;
        bool ok;
        int value;
    };
    // An out-of-range number still counts as parsed and is clamped: 3e9 gives INT_MAX and
    // -99999999999 gives INT_MIN. An exponent needs a lower-case e, may have no digits after it
    // (12e is 12) and takes no sign. A leading plus, a trailing space or any other leftover
    // character rejects the whole text.
    const row rows[] = {
        {"0", true, 0}, {"-0", true, 0}, {"42", true, 42}, {"-17", true, -17}, {"1e3", true, 1000},
        {"12e", true, 12}, {"5e0", true, 5}, {"2147483647", true, INT_MAX}, {"2147483648", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, {"-99999999999", true, INT_MIN}, {"3e9", true, INT_MAX},
        {"1e99", true, INT_MAX}, {"9999999999e10", true, INT_MAX}, {"1e05", true, 100000}, {"true", true, 1},
        {"false", true, 0}, {"", false, 0}, {"-", false, 0}, {"+5", false, 0}, {"5 ", false, 0}, {"1.5", false, 0},
        {"1E3", false, 0}, {"1e+3", false, 0}, {"1e3x", false, 0}, {"TRUE", false, 0}, {"truex", false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // The preset value shows that a rejected text leaves the output untouched.
        int out = -12345;
        EXPECT_EQ(vaza::parse_int_str(r.text, out), r.ok);
        EXPECT_EQ(out, r.ok ? r.value : -12345);
    }
    int out = 7;
    EXPECT_FALSE(vaza::parse_int_str(nullptr, out));
}

TEST(vaza_text, prefix_suffix_and_hash) {
    EXPECT_TRUE(vaza::has_suffix("model.cnf", ".cnf"));
    // The suffix is longer than the text here, so the answer must be false without comparing from
    // before the start of the text.
    EXPECT_FALSE(vaza::has_suffix("cnf", ".cnf"));
    EXPECT_TRUE(vaza::has_prefix("anything", ""));
    EXPECT_TRUE(vaza::has_suffix("anything", ""));
    EXPECT_TRUE(vaza::has_prefix("vaza.seed", "vaza."));
    EXPECT_FALSE(vaza::has_prefix("Vaza.seed", "vaza."));
    EXPECT_EQ(vaza::hash_string("abc"), std::hash<std::string>{}("abc"));
}

TEST(vaza_sort, rsort_matches_stable_sort) {
    std::mt19937_64 rng(5);
    for (const size_t n : {0u, 1u, 2u, 17u, 1000u, 5000u}) {
        // The masks shape the keys: 0xff00ff lets only two separate bytes vary, the next only the
        // top four bits, and 0 makes all keys equal, so the result must keep the input order.
        for (const uint64_t mask : {~uint64_t{0}, uint64_t{0xff00ff}, uint64_t{0xf000000000000000}, uint64_t{0}}) {
            SCOPED_TRACE(n);
            std::vector<std::pair<uint64_t, size_t>> v(n);
            // The index beside each key tells equal keys apart, so the comparison below also fails
            // when the sort is not stable.
            for (size_t i = 0; i < n; ++i) v[i] = {rng() & mask, i};
            auto expect = v;
            std::stable_sort(expect.begin(), expect.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            vaza::rsort(v.begin(), v.end(), [](const auto& p) { return p.first; });
            EXPECT_EQ(v, expect);
        }
    }
}

TEST(vaza_sort, reap_pops_in_increasing_order) {
    std::mt19937 rng(9);
    vaza::Reap reap;
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned> values;
        // Round 0 draws 500 values from 0 to 15, which forces many duplicates; later rounds draw
        // below 2^30.
        for (int i = 0; i < 500; ++i) values.push_back(rng() % (round == 0 ? 16u : 1u << 30));
        for (const unsigned x : values) reap.push(x);
        std::sort(values.begin(), values.end());
        std::vector<unsigned> popped;
        while (!reap.empty()) popped.push_back(reap.pop());
        EXPECT_EQ(popped, values);
        reap.clear();
    }
    // Pushing between pops, never below the last popped value.
    reap.push(10);
    reap.push(3);
    EXPECT_EQ(reap.pop(), 3u);
    reap.push(7);
    // A key equal to the last popped one is still allowed; it comes out again before 7 and 10.
    reap.push(3);
    EXPECT_EQ(reap.pop(), 3u);
    EXPECT_EQ(reap.pop(), 7u);
    EXPECT_EQ(reap.pop(), 10u);
    EXPECT_TRUE(reap.empty());
}

TEST(vaza_ema, bias_corrected_average) {
    vaza::EMA e;
    e.init(2.0, "e");
    e.update(4.0, "e");
    EXPECT_DOUBLE_EQ(e.value, 4.0); // the first value comes out unbiased
    e.update(0.0, "e");
    // With a window of 2 the raw average goes from 2 to 1 after the second update, and dividing by
    // 1 - 0.5^2 = 0.75 gives about 1.333.
    EXPECT_NEAR(e.value, (2.0 - 1.0) / (1.0 - 0.25), 1e-12);
    vaza::EMA unchanged;
    unchanged.init(0.5, "u"); // window below 1: left alone
    EXPECT_EQ(unchanged.alpha, 0.0);
}

} // namespace
