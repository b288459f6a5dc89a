#include "math/value_text.h"

#include <cmath>
#include <cstdint>

#include "math/shortest_decimal.h"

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
    if (std::isnan(value)) {
        s.set(std::signbit(value) ? "-nan" : "nan", 27);
        return s;
    }
    // The shortest text that reads back to the same double, laid out as "%.15g" lays it out (a
    // decimal of up to 15 digits prints so whole), with 16 or 17 digits where it needs them.
    const shortest_decimal d = shortest_decimal_of(value);
    char buf[32];
    g_layout(d, d.count > 15 ? d.count : 15, buf);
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
