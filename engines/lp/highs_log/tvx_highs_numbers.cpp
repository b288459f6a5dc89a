#include "tvx_highs_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "math/shortest_decimal.h"

namespace linhg {

size_t exact_double_text(double value, char* text) {
    if (!std::isfinite(value)) {
        const char* word = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : value > 0 ? "inf" : "-inf";
        std::strcpy(text, word);
        return std::strlen(word);
    }
    const zt::math::shortest_decimal d = zt::math::shortest_decimal_of(value);
    const size_t length = zt::math::g_layout(d, d.count, text);
    // "%g" writes a value with an exponent when it has more whole digits than significant ones (10
    // as 1e+01, 1500 as 1.5e+03), where its whole digits are often shorter. Such a value below
    // 10^17 is a whole number (below 2^53 the decimal is one, above every double is), and is
    // written as its own digits.
    if (d.exponent < d.count || d.exponent >= 17) return length;
    char whole[32];
    const size_t whole_length =
        static_cast<size_t>(std::to_chars(whole, whole + sizeof whole - 1, static_cast<long long>(value)).ptr - whole);
    if (whole_length > length) return length;
    whole[whole_length] = '\0';
    std::memcpy(text, whole, whole_length + 1);
    return whole_length;
}

} // namespace linhg
