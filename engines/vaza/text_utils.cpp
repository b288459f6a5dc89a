/*
 * Converts option text to a clamped int and answers prefix, suffix and hash queries on strings;
 * the functions work on their arguments alone.
 */
#include "engines/vaza/text_utils.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>

namespace vaza {

bool parse_int_str(const char* text, int& out) {
    if (text == nullptr) return false;
    if (std::strcmp(text, "true") == 0) {
        out = 1;
        return true;
    }
    if (std::strcmp(text, "false") == 0) {
        out = 0;
        return true;
    }
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return false;
    // One above INT_MAX, so that "-2147483648" still reaches INT_MIN exactly, while the same
    // digits without the sign are clamped to INT_MAX.
    constexpr int64_t cap = int64_t{1} << 31;
    int64_t mantissa = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        mantissa = mantissa * 10 + (*p - '0');
        if (mantissa > cap) mantissa = cap;
    }
    int exponent = 0;
    if (*p == 'e') {
        ++p;
        for (; *p >= '0' && *p <= '9'; ++p) {
            exponent = exponent * 10 + (*p - '0');
            if (exponent > 10) exponent = 10;
        }
    }
    // Trailing characters reject the whole text before out is written. "2e3" gives 2000, and "1e"
    // passes with exponent 0 and gives 1.
    if (*p != '\0') return false;
    // The product saturates: 2^31 * 10^10 still fits in 64 bits, but stop early anyway.
    int64_t value = mantissa;
    for (int i = 0; i < exponent && value <= cap; ++i) value *= 10;
    if (negative) value = -value;
    if (value < INT_MIN) value = INT_MIN;
    if (value > INT_MAX) value = INT_MAX;
    out = static_cast<int>(value);
    return true;
}

bool has_prefix(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool has_suffix(const std::string& s, const std::string& suffix) {
    // The size test must come first, since the unsigned subtraction would wrap for a longer
    // suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// std::hash values are implementation-specific, so they do not belong in stored data.
size_t hash_string(const std::string& s) { return std::hash<std::string>{}(s); }

} // namespace vaza
