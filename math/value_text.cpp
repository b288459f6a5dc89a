#include "math/value_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/c_locale.h"

namespace zt::math {

bool is_int64_value(double value) {
    // 2^63 itself does not fit into a signed 64-bit integer, so the bound is strict.
    return std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9223372036854775808.0;
}

zt::static_string_t<27> value_to_string(double value) {
    zt::static_string_t<27> s;
    if (std::isinf(value)) {
        s.set(value > 0 ? "+inf" : "-inf", 27);
        return s;
    }
    if (is_int64_value(value)) {
        s.set_int64(static_cast<int64_t>(value));
        return s;
    }
    // The shortest text that reads back to the same double: %.15g drops trailing zeros, and any
    // decimal of up to 15 digits that reads back is what it prints; 16 and 17 digits cover the rest.
    char buf[32];
    for (int precision = 15; precision <= 17; ++precision) {
        if (cform::snprintf(buf, sizeof buf, "%.*g", precision, value) < 0) buf[0] = '\0';
        if (std::isnan(value) || cform::strtod(buf, nullptr) == value) break;
    }
    s.set(buf, 27);
    return s;
}

zt::static_string_t<27> value_to_string_plus(double value, bool first) {
    zt::static_string_t<27> s;
    if (std::isinf(value)) {
        s.set(value > 0 ? "+inf" : "-inf", 27);
        return s;
    }
    if (value == 1.0) {
        s.set(first ? "" : "+", 27);
        return s;
    }
    if (value == -1.0) {
        s.set("-", 27);
        return s;
    }
    const zt::static_string_t<27> text = value_to_string(value);
    if (first || value < 0) return text;
    s.set("+ ", 27);
    s.append(text.c_str());
    return s;
}

}  // namespace zt::math
