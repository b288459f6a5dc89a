#pragma once
// One entry of a watch list: 16 bytes, the clause, a blocking literal and the clause size (2 marks a
// binary watch, handled without touching the clause).
#include "core/zt_vector.h"

namespace vaza {

struct Clause;

struct Watch {
    Clause* clause;
    int blit;
    int size;
    Watch() = default;
    Watch(int b, Clause* c, int s) : clause(c), blit(b), size(s) {}
    bool binary() const { return size == 2; }
};
static_assert(sizeof(Watch) == 16, "a watch is 16 bytes");

using Watches = zt::zt_vector<Watch>;

} // namespace vaza
