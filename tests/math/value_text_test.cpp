// The system writers' number text against brute force: every finite value's text reads back as
// it, with the fewest significant digits that any decimal reading back has (whole numbers below
// 2^63 in full), in the layout of "%.15g" (the text of the search it replaced wherever that search
// found the fewest digits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "math/value_text.h"
#include "tests/math/shortest_text_oracle.h"

namespace {

TEST(value_text, shortest_exact_text_of_every_kind_of_double) {
    size_t checked = 0, fewer_than_searched = 0;
    for (const double v : number_oracle::sample_doubles(10000)) {
        const std::string text = zt::math::value_to_string(v).c_str();
        SCOPED_TRACE(text);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), v);
        if (zt::math::is_int64_value(v)) {
            EXPECT_EQ(text, std::to_string(static_cast<long long>(v)));
            continue;
        }
        const int fewest = number_oracle::fewest_digits(v);
        EXPECT_EQ(number_oracle::digits_of(text), fewest);
        const std::string searched = number_oracle::searched_text(v, 15);
        if (number_oracle::digits_of(searched) == fewest) {
            EXPECT_EQ(text, searched);
        } else {
            ++fewer_than_searched;
        }
        ++checked;
    }
    EXPECT_GE(checked, 25000u);
    testing::Test::RecordProperty("fewer digits than the search found", std::to_string(fewer_than_searched));
}

} // namespace
