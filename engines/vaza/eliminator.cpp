// Elimination work records (the round that fills them follows with elimination).
#include "engines/vaza/eliminator.h"

namespace vaza {

bool elim_more::operator()(unsigned, unsigned) const { return false; }

Eliminator::~Eliminator() {
    while (dequeue()) {
    }
}

void Eliminator::enqueue(Clause*) {}
Clause* Eliminator::dequeue() { return nullptr; }

} // namespace vaza
