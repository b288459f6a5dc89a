// HiGHS's postsolve of a merged pair of duplicate columns: the merged value V = x + a y is split
// back into x and y within their bounds (integral where the column is). Where one of them is
// integral, its values are tried in turn from one end of its range and the first whose partner fits
// is taken; the split is checked here against that search done step by step on small ranges, and
// on wide ranges (2^31, 2^63: a step-by-step search takes billions of steps there, or never ends)
// against the split's own conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "lp_data/HConst.h"
#include "lp_data/HStruct.h"
#include "lp_data/HighsOptions.h"
#include "util/HighsCDouble.h"
#include "util/HighsDataStack.h"
#include "util/HighsMatrixSlice.h"
// The reduction's record is a private type of the postsolve stack; the test reaches it, and only it,
// by opening the stack's header alone with its members public (everything it includes is included
// above as it is).
#define private public
#include "presolve/HighsPostsolveStack.h"
#undef private

namespace {

using Column = presolve::HighsPostsolveStack::DuplicateColumn;

struct split {
    bool done;
    double x;
    double y;
};

split undo(const Column& c, double merged) {
    HighsOptions options;
    HighsSolution solution;
    solution.col_value = {merged, NAN};
    c.undoFix(options, solution, merged);
    return {!std::isnan(solution.col_value[1]), solution.col_value[0], solution.col_value[1]};
}

bool integral(double v) { return std::fabs(v - std::round(v)) <= 1e-6; }

// The step-by-step search over x's values, from its lower end up (or, with no lower end, from its
// upper end down; from 0 when free), at most to 1000 where x has no end that way.
split first_fit(const Column& c, double merged) {
    const double lo = std::ceil(c.colLower - 1e-6), up = std::floor(c.colUpper + 1e-6);
    double z = lo, step = 1, last = std::isinf(up) ? 1000 : up;
    if (std::isinf(lo)) {
        z = std::isinf(up) ? 0 : up;
        step = std::isinf(up) ? 1 : -1;
        last = std::isinf(up) ? 1000 : -1000;
    }
    for (;; z += step) {
        const double y = (merged - z) / c.colScale;
        if (y >= c.duplicateColLower - 1e-7 && y <= c.duplicateColUpper + 1e-7 && (!c.duplicateColIntegral || integral(y)))
            return {true, z, y};
        if (step > 0 ? z + step >= last + 1e-8 : z + step <= last - 1e-8) return {false, 0, 0};
    }
}

TEST(highs_duplicate_column, an_integral_column_takes_the_first_value_whose_partner_fits) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    const double scales[] = {1, -1, 2, -2, 3, -5, 0.5, -1.5, 0.25};
    int found = 0;
    for (int i = 0; i < 20000; ++i) {
        Column c{};
        c.col = 0;
        c.duplicateCol = 1;
        c.colIntegral = true;
        c.duplicateColIntegral = pick(2) == 0;
        c.colScale = scales[pick(c.duplicateColIntegral ? 6 : 9)];
        c.colLower = pick(4) == 0 ? -kHighsInf : pick(41) - 20;
        c.colUpper = pick(4) == 0 ? kHighsInf : c.colLower + pick(30);
        if (std::isinf(c.colUpper) && std::isinf(c.colLower)) c.colUpper = pick(41) - 20;
        c.duplicateColLower = pick(4) == 0 ? -kHighsInf : pick(41) - 20;
        c.duplicateColUpper = pick(4) == 0 ? kHighsInf : c.duplicateColLower + pick(30);
        if (std::isinf(c.duplicateColLower) && std::isinf(c.duplicateColUpper)) c.duplicateColLower = -3;
        const double merged = (pick(200) - 100) / (pick(3) == 0 ? 4.0 : 1.0);
        const split want = first_fit(c, merged), got = undo(c, merged);
        SCOPED_TRACE("case " + std::to_string(i) + ": x in [" + std::to_string(c.colLower) + ", " +
                     std::to_string(c.colUpper) + "], y in [" + std::to_string(c.duplicateColLower) + ", " +
                     std::to_string(c.duplicateColUpper) + "], a = " + std::to_string(c.colScale) +
                     ", V = " + std::to_string(merged));
        ASSERT_EQ(got.done, want.done);
        if (!want.done) continue;
        ++found;
        EXPECT_EQ(got.x, want.x);
        EXPECT_NEAR(got.y, want.y, 1e-9);
    }
    EXPECT_GT(found, 5000);  // the table reaches the splits, not only their refusals
}

TEST(highs_duplicate_column, wide_integral_ranges_are_split_at_once) {
    const double two63 = 9223372036854775808.0, two31 = 2147483648.0;
    // (x's bounds, y's bounds, both integral, a, V): the first value of x that fits lies near the
    // far end of a range of billions of steps, or beyond 2^53, where a step of 1 adds nothing.
    const struct {
        double xl, xu, yl, yu;
        bool y_int;
        double a, merged;
    } cases[] = {
        {-two31, 3e9, 0, 10, true, 1, 2.9e9},
        {-two31, 3e9, 0, 10, false, 2, 2.9e9 + 0.5},
        {0, two63, -5, 5, true, -1, 1e18},
        {-two63, two63, 3, 3e9, false, 1, 9e18},
        {-two31, kHighsInf, 0, two63, true, 3, -7},
        {-kHighsInf, two31, 0, 1, true, -2, -500},
    };
    for (const auto& t : cases) {
        Column c{};
        c.col = 0;
        c.duplicateCol = 1;
        c.colIntegral = true;
        c.duplicateColIntegral = t.y_int;
        c.colLower = t.xl, c.colUpper = t.xu, c.duplicateColLower = t.yl, c.duplicateColUpper = t.yu;
        c.colScale = t.a;
        SCOPED_TRACE("V = " + std::to_string(t.merged));
        const split got = undo(c, t.merged);
        ASSERT_TRUE(got.done);
        EXPECT_TRUE(integral(got.x));
        EXPECT_TRUE(!t.y_int || integral(got.y));
        EXPECT_GE(got.x, t.xl);
        EXPECT_LE(got.x, t.xu);
        EXPECT_GE(got.y, t.yl - 1e-7);
        EXPECT_LE(got.y, t.yu + 1e-7);
        EXPECT_NEAR(got.x + t.a * got.y, t.merged, 1e-9 * std::fabs(t.merged));
    }
}

// The whole undo, with no basis, as the MIP's postsolve runs it: an integral x beside a continuous y
// that does not fit with x at its first value is split with y put at the bound it passed, and x
// rounded the way that moves y back inside.
TEST(highs_duplicate_column, a_continuous_partner_at_a_bound_is_split_inside_it) {
    const struct {
        double xl, xu, a, merged;
    } cases[] = {
        // y at its lower bound -5: x = V + 1.5 rounds down for a > 0, up for a < 0.
        {-kHighsInf, 250002, 0.3, -2.75},
        {-kHighsInf, 250002, 0.3, -11999749999.25},
        {-kHighsInf, 250002, -0.3, 7.75},
        {0, kHighsInf, -0.3, 1e10 + 0.25},
        {-kHighsInf, 0, 2, -20.5},
        // y at its upper bound 5: x rounds up for a > 0, down for a < 0.
        {0, kHighsInf, 0.3, 2.75},
        {0, kHighsInf, 0.3, 1e10 + 0.25},
        {-kHighsInf, 0, -0.3, -2.75},
        {-kHighsInf, 250002, -2, -30.5},
    };
    for (const auto& t : cases) {
        Column c{};
        c.col = 0;
        c.duplicateCol = 1;
        c.colIntegral = true;
        c.duplicateColIntegral = false;
        c.colLower = t.xl, c.colUpper = t.xu, c.duplicateColLower = -5, c.duplicateColUpper = 5;
        c.colScale = t.a;
        SCOPED_TRACE("a = " + std::to_string(t.a) + ", V = " + std::to_string(t.merged));
        HighsOptions options;
        HighsSolution solution;
        HighsBasis basis;
        basis.valid = false;
        solution.col_value = {t.merged, NAN};
        c.undo(options, solution, basis);
        const double x = solution.col_value[0], y = solution.col_value[1];
        EXPECT_TRUE(integral(x)) << x;
        EXPECT_GE(x, t.xl);
        EXPECT_LE(x, t.xu);
        EXPECT_GE(y, -5 - 1e-7) << "x = " << x;
        EXPECT_LE(y, 5 + 1e-7) << "x = " << x;
        EXPECT_NEAR(x + t.a * y, t.merged, 1e-6);
    }
}

}  // namespace
