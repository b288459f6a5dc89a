/*
 * Holds the whole-array arithmetic, comparison and text form of the flat array. Operations on two
 * arrays first ask is_compatible, so one index serves both buffers and a refusal returns false
 * with no value changed. Integer results go through wrap_op, and the shape is not altered here.
 */
#include "math/mdn_array.h"

#include <cstring>
#include <type_traits>

#include "core/static_string.h"

namespace zt::math {

namespace {

// Integer arithmetic in the unsigned type of the same width, so results wrap instead of overflowing.
template <typename T, typename F>
T wrap_op(T a, T b, F f) {
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        // Operands narrower than int are promoted, so the result is cut back to U before it turns
        // signed: for signed char, 100 + 100 gives 200 and is stored as -56.
        return static_cast<T>(static_cast<U>(f(static_cast<U>(a), static_cast<U>(b))));
    } else {
        return f(a, b);
    }
}

}  // namespace

template <typename T>
void mdn_array_t<T>::mul(T value) {
    for (T& x : data) x = wrap_op(x, value, [](auto a, auto b) { return a * b; });
}

template <typename T>
bool mdn_array_t<T>::add(const mdn_array_t& other) {
    if (!is_compatible(other)) return false;
    for (size_t i = 0; i < data.size(); ++i) data[i] = wrap_op(data[i], other.data[i], [](auto a, auto b) { return a + b; });
    return true;
}

template <typename T>
bool mdn_array_t<T>::sub(const mdn_array_t& other) {
    if (!is_compatible(other)) return false;
    for (size_t i = 0; i < data.size(); ++i) data[i] = wrap_op(data[i], other.data[i], [](auto a, auto b) { return a - b; });
    return true;
}

template <typename T>
bool mdn_array_t<T>::copy_from(const mdn_array_t& other) {
    if (!is_compatible(other)) return false;
    data = other.data;
    return true;
}

template <typename T>
bool mdn_array_t<T>::swap(mdn_array_t& other) {
    if (!is_compatible(other)) return false;
    // Exchanges the buffers without copying elements; references into one array's data then belong
    // to the other.
    data.swap(other.data);
    return true;
}

template <typename T>
bool mdn_array_t<T>::is_equal(const mdn_array_t& other) const {
    if (!is_compatible(other)) return false;
    if constexpr (std::is_integral_v<T>) {
        // memcmp must not get the null pointer that an empty vector may return, even for length 0.
        return data.empty() || std::memcmp(data.data(), other.data.data(), data.size() * sizeof(T)) == 0;
    } else {
        // A byte comparison would tell +0 from -0 and let a NaN match itself.
        for (size_t i = 0; i < data.size(); ++i)
            if (!(data[i] == other.data[i])) return false;
        return true;
    }
}

template <typename T>
const char* mdn_array_t<T>::to_string() const {
    // The extent and stride texts come from the shape's own ring, so copy them before formatting.
    const zt::static_string_t<160> extents(shape.get_shape_info_str(", "));
    const zt::static_string_t<160> strides(shape.get_strides_info_str(", "));
    // full_size counts bytes and data_size elements: a 2 x 3 array of 4-byte int shows 24 and 6.
    return zt::ssb("{dimension = %d, item_size = %d, item_count = %d, full_size = %zd, data_size = %zd}; shape = %s; strides = %s",
                   static_cast<int32_t>(shape.get_dimension()), static_cast<int32_t>(sizeof(T)),
                   static_cast<int32_t>(shape.get_item_count()), static_cast<int64_t>(full_size),
                   static_cast<int64_t>(data.size()), extents, strides)
        .c_str();
}

// The out-of-line bodies are visible only in this file, so another element type needs its own line
// here.
template class mdn_array_t<int>;
template class mdn_array_t<signed char>;
template class mdn_array_t<float>;
template class mdn_array_t<double>;

}  // namespace zt::math
