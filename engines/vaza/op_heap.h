#pragma once
// Binary heap of unsigned elements (variables or literal codes) ordered by a comparator object,
// with a position per element; the inprocessing rounds use it for their schedules.
#include "engines/vaza/heap.h"

#include <vector>

namespace vaza {

template <class Less> class heap {
public:
    explicit heap(const Less& l) : less(l) {}
    bool empty() const { return array.empty(); }
    size_t size() const { return array.size(); }
    bool contains(unsigned e) const { return e < pos.size() && pos[e] != invalid_heap_position; }

    std::vector<unsigned> array;
    std::vector<unsigned> pos;
    Less less;
};

} // namespace vaza
