#pragma once
// Short text of one number, as used in messages and model files.
#include "core/static_string.h"

namespace zt::math {

// Finite, equal to its truncation toward zero and of magnitude below 2^63: printable as int64.
bool is_int64_value(double value);

// "+inf", "-inf"; a finite integral value of magnitude below 2^63 with "%zd"; anything else
// (NaN and larger integral values included) as the shortest "%g"-style text that reads back to
// the same double.
zt::static_string_t<27> value_to_string(double value);

// A coefficient in front of a name in a sum: "+inf"/"-inf"; 1 gives "" when first and "+"
// otherwise; -1 gives "-"; other values are value_to_string's text, with "+ " in front when
// positive (or 0 or NaN) and not first.
zt::static_string_t<27> value_to_string_plus(double value, bool first);

}  // namespace zt::math
