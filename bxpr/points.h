// Points given as two parallel vectors.
#pragma once

#include "bxpr/expr.h"

#include <vector>

namespace bxpr {

// The point of the pairs (vars[i], consts[i]) up to the shorter length; the first pair of a
// variable wins.
point_t make_point(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts);

}  // namespace bxpr
