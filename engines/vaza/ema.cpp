/*
 * Keeps a running average and divides out its zero start: with window 10, a first sample of 5
 * gives biased 0.5 and value 0.5 / 0.1 = 5.
 */
#include "engines/vaza/ema.h"

namespace vaza {

void EMA::init(double window, const char*) {
    const double a = 1.0 / window;
    if (a > 1.0) return;
    alpha = a;
    beta = 1.0 - a;
    correction = beta != 0.0 ? 1.0 : 0.0;
}

void EMA::update(double y, const char*) {
    ++count;
    biased += alpha * (y - biased);
    if (correction == 0.0) {
        value = biased;
    } else {
        correction *= beta;
        value = correction == 1.0 ? biased : biased / (1.0 - correction);
    }
}

} // namespace vaza
