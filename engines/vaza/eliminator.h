#pragma once
// Work records of one bounded-variable-elimination round: the variable schedule, the queue of
// clauses waiting for backward subsumption, the gate of the current pivot, and the candidates of
// variable instantiation. One record lives on the stack of a round; it owns no clause.
#include "engines/vaza/op_heap.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace vaza {

class InternalState;
struct Clause;

// Schedule order by occurrence counts p (positive) and n (negative): a variable with one empty
// side scores minus the other side, otherwise sum weight * (p + n) + product weight * p * n. The
// smallest score is on top, equal scores go to the smaller index.
struct elim_more {
    InternalState& internal;
    int64_t score(unsigned v) const;
    bool operator()(unsigned a, unsigned b) const;
};

class Eliminator {
public:
    explicit Eliminator(InternalState& s) : internal(s), var_heap(elim_more{s}) {}
    // Dequeues what is left (clearing the clauses' `enqueued` flags).
    ~Eliminator();
    Eliminator(const Eliminator&) = delete;
    Eliminator& operator=(const Eliminator&) = delete;
    // Queues c for backward subsumption (with vaza.elim_backward, once at a time).
    void enqueue(Clause* c);
    // The oldest queued clause (its flag cleared), or null.
    Clause* dequeue();

    InternalState& internal;
    heap<elim_more> var_heap;
    std::deque<Clause*> backward_queue;
    std::vector<Clause*> gate_clauses;
    std::vector<int> binary_partners;
};

class Instantiator {
public:
    struct Candidate {
        int lit;
        uint64_t clause_size;
        uint64_t negated_occurrences;
        Clause* clause;
    };
    std::vector<Candidate> inst_candidates;
};

} // namespace vaza
