#pragma once
// The shortest decimal that reads back as a double, and its text in the layout of printf's "%g".
// One std::to_chars call per number: correctly rounded, no locale, no trial of precisions.
// Header only and free of the system's other parts, so that the model writers and the HiGHS glue
// library (which the changed HiGHS sources call) share it.
#include <charconv>
#include <cstddef>

namespace zt::math {

// A finite double as its sign, its significant digits (no leading or trailing zeros; "0" for a
// zero) and the decimal exponent of the first digit: 1500 is "15" with exponent 3, 0.1 is "1"
// with exponent -1. No decimal of fewer digits reads back as the double.
struct shortest_decimal {
    bool negative = false;
    int count = 0;
    int exponent = 0;
    char digits[20] = {};
};

// Of a finite value only.
inline shortest_decimal shortest_decimal_of(double value) {
    // The scientific form of the shortest round trip: [-]d[.ddd]e(+|-)xx.
    char text[40];
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    shortest_decimal d;
    const char* p = text;
    if (*p == '-') d.negative = true, ++p;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    const bool below = p + 1 < end && p[1] == '-';
    int exponent = 0;
    for (p += 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = below ? -exponent : exponent;
    return d;
}

// The decimal as "%.<precision>g" prints a double it holds exactly (precision at least its digit
// count): positional when the exponent lies in [-4, precision), else scientific with an exponent
// of at least two digits; no trailing zeros after a point. Writes at most 31 characters and a
// terminating zero to `out`; returns the length.
inline size_t g_layout(const shortest_decimal& d, int precision, char* out) {
    char* p = out;
    if (d.negative) *p++ = '-';
    const int x = d.exponent;
    if (x < -4 || x >= precision) {
        *p++ = d.digits[0];
        if (d.count > 1) {
            *p++ = '.';
            for (int k = 1; k < d.count; ++k) *p++ = d.digits[k];
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        const int magnitude = x < 0 ? -x : x;
        if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (x < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int k = -1; k > x; --k) *p++ = '0';
        for (int k = 0; k < d.count; ++k) *p++ = d.digits[k];
    } else {
        for (int k = 0; k <= x; ++k) *p++ = k < d.count ? d.digits[k] : '0';
        if (d.count > x + 1) {
            *p++ = '.';
            for (int k = x + 1; k < d.count; ++k) *p++ = d.digits[k];
        }
    }
    *p = '\0';
    return static_cast<size_t>(p - out);
}

}  // namespace zt::math
