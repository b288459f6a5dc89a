#pragma once
// Scaling functions of the conflict and effort limits.
#include <cmath>
#include <cstdint>

namespace rure {

// log10(n + 9), with n + 9 formed in 64 bits.
inline double zevodo_logn(uint64_t n) { return std::log10(static_cast<double>(n + 9)); }
inline double zevodo_sqrt(uint64_t n) { return std::sqrt(static_cast<double>(n)); }
// n * log10(n + 9)^k, the power formed by k multiplications starting from 1.
inline double zevodo_nlogpown(uint64_t n, int k) {
    const double l = zevodo_logn(n);
    double p = 1.0;
    for (int i = 0; i < k; ++i) p *= l;
    return static_cast<double>(n) * p;
}

} // namespace rure
