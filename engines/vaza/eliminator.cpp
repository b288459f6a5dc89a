// Elimination work records: the schedule order and the backward-subsumption queue.
#include "engines/vaza/eliminator.h"

#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

// With both weights at 1, p = 2 and n = 3 score 5 + 6 = 11, while p = 0 and n = 4 score -4 and so
// come up earlier.
int64_t elim_more::score(unsigned v) const {
    const int64_t p = internal.noccs(static_cast<int>(v)), n = internal.noccs(-static_cast<int>(v));
    if (p == 0) return -n;
    if (n == 0) return -p;
    int64_t s = 0;
    if (internal.opts.elim_sum) s += internal.opts.elim_sum * (p + n);
    if (internal.opts.elim_prod) s += internal.opts.elim_prod * (p * n);
    return s;
}

bool elim_more::operator()(unsigned a, unsigned b) const {
    const int64_t s = score(a), t = score(b);
    if (s != t) return s > t;
    return a > b;
}

Eliminator::~Eliminator() {
    // The flags live in the clauses, which outlast this record; one left set would make a later
    // enqueue skip its clause.
    while (dequeue()) {
    }
}

void Eliminator::enqueue(Clause* c) {
    if (c->enqueued || !param_bool(vaza_param::elim_backward)) return;
    backward_queue.push_back(c);
    c->enqueued = true;
}

Clause* Eliminator::dequeue() {
    if (backward_queue.empty()) return nullptr;
    Clause* c = backward_queue.front();
    backward_queue.pop_front();
    // Cleared on leaving the queue, so the clause can be queued again while the caller still works
    // on it.
    c->enqueued = false;
    return c;
}

} // namespace vaza
