#pragma once
// Per-type constants and the tolerant comparisons shared by every numeric container.
#include <cstdint>
#include <limits>

namespace zt::math {

// Index reported by a search that finds nothing.
inline constexpr uint64_t no_index = std::numeric_limits<uint64_t>::max();

template <typename T>
struct num_limits;

template <>
struct num_limits<double> {
    static constexpr double eps = 4.440892098500626e-16;  // 2^-51
    static constexpr double greatest = std::numeric_limits<double>::max();
    static constexpr double lowest = std::numeric_limits<double>::lowest();
};

template <>
struct num_limits<float> {
    static constexpr float eps = 2.384185791015625e-07f;  // 2^-22
    static constexpr float greatest = std::numeric_limits<float>::max();
    static constexpr float lowest = std::numeric_limits<float>::lowest();
};

// x counts as zero when x + eps >= 0 and x - eps <= 0, computed in T; NaN is never zero.
template <typename T>
inline bool is_zero(T x) {
    const T e = num_limits<T>::eps;
    return x + e >= T(0) && x - e <= T(0);
}

// b lies within eps of a (a the receiver's value, b the other's).
template <typename T>
inline bool is_near(T a, T b) {
    const T e = num_limits<T>::eps;
    return b <= a + e && b >= a - e;
}

// x lies within eps of 1.
template <typename T>
inline bool is_one(T x) {
    const T e = num_limits<T>::eps;
    return x + e >= T(1) && x - e <= T(1);
}

// Position of the first item strictly below (smallest) or above the start value and every item
// before it; no_index when none. NaN never wins. value_of projects an item to its value.
template <typename T, typename Seq, typename Value>
uint64_t find_extreme(const Seq& items, bool smallest, T& best, Value value_of) {
    best = smallest ? num_limits<T>::greatest : num_limits<T>::lowest;
    uint64_t at = no_index;
    for (size_t i = 0; i < items.size(); ++i) {
        const T x = value_of(items[i]);
        if (smallest ? x < best : x > best) {
            best = x;
            at = i;
        }
    }
    return at;
}

// Applies f to every item in order.
template <typename Seq, typename F>
void for_all(Seq& items, F f) {
    for (auto& x : items) f(x);
}

}  // namespace zt::math
