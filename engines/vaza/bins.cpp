// Per-literal lists of binary clauses (other literal and clause id), sized to the variable capacity.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::init_bins() {
    const size_t n = 2 * static_cast<size_t>(vsize);
    if (big.size() < n) big.resize(n);
}

void InternalState::reset_bins() { std::vector<Bins>().swap(big); }

} // namespace vaza
