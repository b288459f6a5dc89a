#pragma once
// How an MPS file holds a ranged row so that it reads back with both its borders.
#include <cmath>

namespace zt::math {

// A row l <= a x <= u with both borders finite is an L row (its RHS entry u, the reader's left
// border u - |R|) or a G row (its RHS entry l, the right border l + |R|), R its RANGES entry. The
// difference u - l is rounded, so the border a reader computes from it can be another double
// (0.1 <= a x <= 1.6 as an L row reads back as 0.10000000000000009 <= a x): of the two forms and
// of the difference and the doubles next to it, the first whose computed border is the one given
// is taken; the L row of the difference where none is (-2 <= a x <= 0.3 reads back as
// -1.9999999999999998 <= a x: no pair of an RHS and a RANGES entry holds it), not exact then.
struct mps_range {
    bool g_row;
    double range;
    bool exact;
};

inline mps_range exact_mps_range(double l, double u) {
    const double difference = u - l;
    for (int steps = 0; steps <= 4; ++steps) {
        for (const double toward : {HUGE_VAL, 0.0}) {
            double r = difference;
            for (int k = 0; k < steps; ++k) r = std::nextafter(r, toward);
            if (!(r > 0.0) || !std::isfinite(r)) continue;
            if (u - r == l) return {false, r, true};
            if (l + r == u) return {true, r, true};
            if (steps == 0) break;
        }
    }
    return {false, difference, false};
}

}  // namespace zt::math
