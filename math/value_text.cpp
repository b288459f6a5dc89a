#include "math/value_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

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
    char buf[28];
    if (std::snprintf(buf, sizeof buf, "%g", value) < 0) buf[0] = '\0';
    s.set(buf, 27);
    return s;
}

}  // namespace zt::math
