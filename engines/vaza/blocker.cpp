// Blocking schedule order.
#include "engines/vaza/blocker.h"

#include "engines/vaza/internal.h"

namespace vaza {

namespace {

int lit_of_code(unsigned code) {
    const int v = static_cast<int>(code >> 1);
    return code & 1u ? -v : v;
}

// a comes before b: fewer negative occurrences, then fewer positive ones, then the smaller code.
bool before(InternalState& s, unsigned a, unsigned b) {
    const int la = lit_of_code(a), lb = lit_of_code(b);
    const int64_t na = s.noccs(-la), nb = s.noccs(-lb);
    if (na != nb) return na < nb;
    const int64_t pa = s.noccs(la), pb = s.noccs(lb);
    if (pa != pb) return pa < pb;
    return a < b;
}

} // namespace

bool block_occs_order::operator()(unsigned a, unsigned b) const { return before(internal, b, a); }

} // namespace vaza
