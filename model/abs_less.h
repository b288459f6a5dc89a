#pragma once
// Orders integers by absolute value: the key of a set holding at most one literal per variable.
#include <cstdint>
#include <type_traits>

namespace zt {

template <typename T>
struct abs_less {
    bool operator()(const T& a, const T& b) const noexcept { return magnitude(a) < magnitude(b); }

private:
    // Widened so that the most negative value has a magnitude too.
    static auto magnitude(const T& v) noexcept {
        if constexpr (std::is_signed_v<T> && std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            return v < 0 ? static_cast<U>(U(0) - static_cast<U>(v)) : static_cast<U>(v);
        } else {
            return v < 0 ? -v : v;
        }
    }
};

} // namespace zt
