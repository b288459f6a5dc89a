#pragma once
// Brute-force oracles of the writers' number texts: the fewest significant digits of any decimal
// that reads back as a double, the significant digits of a text, and the text of the search the
// writers made before (a "%.*g" and strtod pair per precision until one reads back), over doubles
// of every kind.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace number_oracle {

// The fewest digits k of a decimal d.dd..(k digits)e±x that reads back as the finite value: the
// value rounded to k digits and its neighbours one unit of the last digit apart are tried.
inline int fewest_digits(double value) {
    for (int k = 1; k <= 17; ++k) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", k - 1, std::fabs(value));
        const char* e = std::strchr(text, 'e');
        long long mantissa = 0;
        for (const char* p = text; p < e; ++p)
            if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
        const int exponent = std::atoi(e + 1) - (k - 1);
        for (long long m = mantissa - 1; m <= mantissa + 1; ++m) {
            if (m < 0 || (m == 0 && value != 0.0)) continue;
            std::snprintf(text, sizeof text, "%s%llde%d", value < 0 || std::signbit(value) ? "-" : "", m, exponent);
            if (std::strtod(text, nullptr) == value) return k;
        }
    }
    return 18;
}

// The significant digits of a number's text, without leading or trailing zeros ("1500" has 2).
inline int digits_of(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// "%.*g" for precisions from `first` up until the text reads back (17 at most).
inline std::string searched_text(double value, int first) {
    char text[40];
    for (int precision = first; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// Finite doubles of every kind: random bit patterns (every exponent, subnormals among them), short
// decimals at every scale, whole numbers up to 2^64, powers of two and ten, values of 17 digits,
// signed zeros and the ends of the range.
inline std::vector<double> sample_doubles(size_t per_kind) {
    std::mt19937_64 rng(20240607);
    std::vector<double> values = {0.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                                  0.1, 0.30000000000000004, 1e20, 100000, 1e16, 9007199254740993.0};
    for (size_t k = 0; k < per_kind; ++k) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000) /
                         std::pow(10.0, static_cast<double>(rng() % 30) - 8));
        values.push_back(static_cast<double>(rng() >> (rng() % 64)));
        values.push_back(std::ldexp(1.0, static_cast<int>(rng() % 2090) - 1074));
        values.push_back(1.0 + static_cast<double>(rng() >> 11) * 0x1p-53);
    }
    for (int e = -30; e <= 30; ++e) values.push_back(std::pow(10.0, e));
    return values;
}

} // namespace number_oracle
