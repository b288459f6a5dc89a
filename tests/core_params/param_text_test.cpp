#include "core/param_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zt::store;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
}

TEST(param_text, lenient_integer_reader) {
    const struct { const char* text; std::int64_t expected; } cases[] = {
        {" \t42\r\n", 42}, {"42abc", 42}, {"-17", -17}, {"abc", 0}, {"+5", 0}, {"-", 0}, {"", 0},
        {"12345678901234567890", 0}, {"9223372036854775807", int64_max}, {"9223372036854775808", 0},
        {"-9223372036854775808", int64_min}, {"-9223372036854775809", 0}, {"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_int_text(c.text), c.expected);
    }
}

TEST(param_text, lenient_boolean_and_double_readers) {
    const struct { const char* text; bool expected; } bools[] = {
        {"YES", true}, {" y ", true}, {"1", true}, {"True", true}, {"on", false}, {"2", false}, {"", false},
        {"false", false},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_bool_text(c.text), c.expected);
    }
    const struct { const char* text; double expected; } doubles[] = {
        {"1e300", inf}, {"-1e300", -inf}, {"abc", 0.0}, {" 2.5x", 2.5}, {"1e299", 1e299}, {"-0.25", -0.25},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_double_text(c.text), c.expected);
    }
}

TEST(param_text, strict_readers_accept_only_whole_texts) {
    const struct { const char* text; bool ok; std::int64_t value; } ints[] = {
        {" 42 ", true, 42}, {"\t-8\r\n", true, -8}, {"42abc", false, 0}, {"10s", false, 0}, {"abc", false, 0},
        {"+5", false, 0}, {"-", false, 0}, {"", false, 0}, {"   ", false, 0}, {"4 2", false, 0},
        {"12345678901234567890", false, 0}, {"-9223372036854775808", true, int64_min},
        {"9223372036854775807", true, int64_max},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        std::int64_t value = 99;
        EXPECT_EQ(parse_int_text(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 99);  // untouched on refusal
    }
    const struct { const char* text; bool ok; bool value; } bools[] = {
        {"YES", true, true}, {" y ", true, true}, {"1", true, true}, {"True", true, true}, {"no", true, false},
        {" 0\n", true, false}, {"N", true, false}, {"on", false, false}, {"2", false, false}, {"", false, false},
        {"yes!", false, false},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.text);
        bool value = !c.value;
        EXPECT_EQ(parse_bool_text(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    const struct { const char* text; bool ok; double value; } doubles[] = {
        {" 2.5 ", true, 2.5}, {"1e300", true, inf}, {"-1e300", true, -inf}, {"-3e-9", true, -3e-9},
        {"2.5x", false, 0}, {"abc", false, 0}, {"", false, 0}, {"1.5 2", false, 0},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        double value = 7.0;
        EXPECT_EQ(parse_double_text(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 7.0);
    }
}

TEST(param_text, quoted_value_texts_read_back_as_written) {
    const struct { const char* text; bool quoted; const char* value; } cases[] = {
        {"\"3\"", true, "3"}, {" \"a b\"\t", true, "a b"}, {"\"\"", true, ""}, {"\"q\\\"x\"", true, "q\"x"},
        {"\"a\\\\\"", true, "a\\"}, {"\"l\\nr\\r\"", true, "l\nr\r"}, {"\"\\x\"", true, "\\x"},
        {"plain", false, "plain"}, {" 3 ", false, " 3 "}, {"\"open", false, "\"open"}, {"\"a\"b\"", false, "\"a\"b\""},
        {"x\"", false, "x\""}, {"\"", false, "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool quoted = !c.quoted;
        EXPECT_EQ(unquote_param_text(c.text, quoted), std::string(c.value));
        EXPECT_EQ(quoted, c.quoted);
    }
    // Every byte value, the escaped ones included, reads back from what the writer makes.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string written;
    append_quoted_param_text(written, all);
    bool quoted = false;
    EXPECT_EQ(unquote_param_text(written, quoted), all);
    EXPECT_TRUE(quoted);
}
