#pragma once
// Exponential moving average with bias correction (used for glue, trail, size, jump and level
// averages of the search).
#include <cstdint>

namespace vaza {

struct EMA {
    double value = 0.0;      // bias-corrected average
    double biased = 0.0;     // plain exponential average
    double alpha = 0.0;
    double beta = 0.0;
    double correction = 0.0; // beta^count while non-zero
    int64_t count = 0;

    // alpha = 1/window; a window below 1 leaves the record unchanged. Restarts bias correction only.
    void init(double window, const char* name);
    void update(double y, const char* name);
    operator double() const { return value; }
};

} // namespace vaza
