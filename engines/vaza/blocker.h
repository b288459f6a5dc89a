#pragma once
// Work records of blocked-clause elimination and covered-clause elimination rounds.
#include "engines/vaza/op_heap.h"

#include <cstdint>
#include <vector>

namespace vaza {

class InternalState;
struct Clause;

// Literal order of the blocking schedule: fewer negative occurrences first.
struct block_occs_order {
    InternalState& internal;
    // True when a goes below b in the heap, i.e. b comes first.
    bool operator()(unsigned a, unsigned b) const;
};

class Blocker {
public:
    explicit Blocker(InternalState& s) : schedule(block_occs_order{s}) {}
    std::vector<Clause*> candidates;
    std::vector<Clause*> reschedule;
    heap<block_occs_order> schedule;
};

class Coveror {
public:
    std::vector<int> added;
    std::vector<int> extension_records;
    std::vector<int> covered;
    std::vector<int> intersection;
    uint64_t next_added = 0;
    uint64_t next_covered = 0;
};

} // namespace vaza
