// Occurrence lists and occurrence counters of the search core, sized to the variable capacity.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::init_occs() {
    const size_t n = 2 * static_cast<size_t>(vsize);
    if (otab.size() < n) otab.resize(n);
}

void InternalState::reset_occs() { std::vector<Occs>().swap(otab); }

void InternalState::init_noccs() {
    const size_t n = 2 * static_cast<size_t>(vsize);
    if (ntab.size() < n) ntab.resize(n, 0);
}

void InternalState::reset_noccs() { std::vector<int64_t>().swap(ntab); }

} // namespace vaza
