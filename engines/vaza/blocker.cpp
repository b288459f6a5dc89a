// Blocking work records (the round that fills them follows with blocked-clause elimination).
#include "engines/vaza/blocker.h"

namespace vaza {

bool block_occs_order::operator()(unsigned, unsigned) const { return false; }

} // namespace vaza
