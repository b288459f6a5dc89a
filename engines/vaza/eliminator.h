#pragma once
// Work records of one bounded-variable-elimination round: the variable schedule, the queue of
// clauses waiting for backward subsumption, the gate of the current pivot, and the candidates of
// variable instantiation.
#include "engines/vaza/op_heap.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace vaza {

class InternalState;
struct Clause;

// Schedule order: variables with one empty side first, then the cheapest by occurrence counts.
struct elim_more {
    InternalState& internal;
    bool operator()(unsigned a, unsigned b) const; // stub: no order yet (false)
};

class Eliminator {
public:
    explicit Eliminator(InternalState& s) : internal(s), var_heap(elim_more{s}) {}
    ~Eliminator();
    void enqueue(Clause* c); // stub: queues nothing yet
    Clause* dequeue();       // stub: the queue stays empty (null)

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
