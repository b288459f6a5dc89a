/*
 * Checks the time helpers of zt against the C and C++ libraries and against fixed tables. The
 * clock test brackets a sleep with process and wall readings in microseconds; the others feed
 * durations, a std::tm or date texts into a date_and_time and compare its fields. The tests share
 * no state, but some refill one struct, so stale fields would show.
 */
#include "core/base_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace {

TEST(base_time, process_clock_starts_near_zero_and_follows_the_wall_clock) {
    const uint64_t first = zt::get_system_time();
    const uint64_t wall_before = zt::get_global_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t later = zt::get_system_time();
    const uint64_t wall_after = zt::get_global_time();
    // sleep_for blocks for at least the 20 ms asked, that is 20000 us; a loaded machine only makes
    // it longer, so the upper bound comes from the wall clock instead.
    EXPECT_GE(later - first, 20000u);
    // The process clock is read just before the wall clock at the start, so its interval can be
    // slightly longer; 1000 us allows for that gap.
    EXPECT_LE(later - first, wall_after - wall_before + 1000u);
    const double sec = zt::get_system_time_sec();
    EXPECT_GE(sec, static_cast<double>(later) / 1e6);
    const uint64_t epoch_us = static_cast<uint64_t>(std::time(nullptr)) * 1000000u;
    // std::time drops the fraction of a second, up to 1e6 us, so the tolerance is two seconds.
    EXPECT_NEAR(static_cast<double>(zt::get_global_time()), static_cast<double>(epoch_us), 2e6);
}

TEST(base_time, durations_split_into_units) {
    struct duration_case {
        uint64_t us;
        int day, hour, minute, second, ms, usec;
    };
    // Sums to 90061001001 us: a unit divided or reduced wrongly changes at least one of the
    // expected ones.
    const uint64_t one_each = 86400000000ull + 3600000000ull + 60000000ull + 1000000ull + 1000ull + 1ull;
    const duration_case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {one_each, 1, 1, 1, 1, 1, 1},
        {86399999999ull, 0, 23, 59, 59, 999, 999},
        {300ull * 86400000000ull, 300 % 256, 0, 0, 0, 0, 0}, // days keep 8 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        zt::date_and_time d;
        // A nonzero value beforehand proves that the conversion clears the field.
        d.reserved = 9;
        zt::convert_to_date_time(c.us, d);
        // A duration leaves year and month at 1, while its day counts from 0.
        EXPECT_EQ(d.year, 1);
        EXPECT_EQ(d.month, 1);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
        EXPECT_EQ(d.second, c.second);
        EXPECT_EQ(d.millisecond, static_cast<uint32_t>(c.ms));
        EXPECT_EQ(d.microsecond, static_cast<uint32_t>(c.usec));
        EXPECT_EQ(d.reserved, 0u);
    }
}

TEST(base_time, current_local_time_matches_the_c_library) {
    zt::date_and_time d;
    ASSERT_TRUE(zt::get_cur_date_time(d));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, local.tm_mon + 1);
    EXPECT_LT(d.millisecond, 1000u);
    EXPECT_LT(d.microsecond, 1000u);

    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 10 must become 2025 and 11.
    tm.tm_year = 125;
    tm.tm_mon = 10;
    tm.tm_mday = 10;
    tm.tm_hour = 6;
    tm.tm_min = 21;
    tm.tm_sec = 44;
    zt::convert_tm_to_date_time(tm, d);
    EXPECT_EQ(d.year, 2025);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.day, 10);
    // std::tm has no fraction, so the milliseconds left in d by the current time must be reset.
    EXPECT_EQ(d.millisecond, 0u);
}

TEST(base_time, build_time_parses_compiler_texts) {
    struct build_case {
        const char* date;
        const char* time;
        int year, month, day, hour, minute, second;
    };
    // Month names match by case, an unknown one giving 0; a number ends at its first non-digit, so
    // "20a5" gives 20 and "xx" gives 0.
    const build_case cases[] = {
        {"Nov 10 2025", "06:21:44", 2025, 11, 10, 6, 21, 44},
        {"nov 10 2025", "06:21:44", 2025, 0, 10, 6, 21, 44},
        {"Mar  7 2024", "23:05:09", 2024, 3, 7, 23, 5, 9},
        {"Jan 01 1999", "00:00:00", 1999, 1, 1, 0, 0, 0},
        {"Feb xx 20a5", "ab:01:02", 20, 2, 0, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const zt::date_and_time d = zt::get_build_time(c.date, c.time);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
        EXPECT_EQ(d.second, c.second);
        EXPECT_EQ(d.millisecond, 0u);
    }
    // Five characters end before the year, which starts at offset 7.
    EXPECT_THROW(zt::get_build_time("Nov 1", "06:21:44"), std::out_of_range);
    EXPECT_THROW(zt::get_build_time("Nov 10 2025", "06:2"), std::out_of_range);
    EXPECT_THROW(zt::get_build_time(nullptr, "06:21:44"), std::logic_error);
}

TEST(base_time, compiler_version_line) {
    uint32_t major = 0, minor = 0, patch = 0;
    const char* text = zt::get_compiler_version(major, minor, patch);
    EXPECT_EQ(major, static_cast<uint32_t>(__GNUC__));
    const std::string dotted =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // The delimiters around the number keep 2.2.0 from matching inside 12.2.0.
    EXPECT_NE(std::strstr(text, (" = " + dotted + " (").c_str()), nullptr) << text;
    EXPECT_NE(std::strstr(text, std::to_string(__cplusplus).c_str()), nullptr) << text;
}

} // namespace
