#pragma once
// Short text of one number, as used in messages and model files.
#include "core/static_string.h"

namespace zt::math {

// Finite, equal to its truncation toward zero and of magnitude below 2^63: printable as int64.
bool is_int64_value(double value);

// "+inf", "-inf"; a finite integral value of magnitude below 2^63 with "%zd"; anything else
// (NaN and larger integral values included) with "%g".
zt::static_string_t<27> value_to_string(double value);

}  // namespace zt::math
