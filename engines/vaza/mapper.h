#pragma once
// Renumbering of the variables for one compaction: active variables and the first fixed one keep
// their order under dense new indices; every other variable maps to 0.
#include <cstddef>
#include <vector>

namespace vaza {

class InternalState;

class Mapper {
public:
    explicit Mapper(InternalState& s) : internal(s) {}
    int map_literal(int lit) const; // stub: every literal disappears (0)
    template <class T> void map_vector(std::vector<T>&) const {} // stub: leaves the table as it is

    InternalState& internal;
    std::vector<int> table;
    int new_max_var = 0;
    size_t new_vsize = 1;
    int first_fixed = 0;
    int map_first_fixed = 0;
    signed char first_fixed_val = 0;
};

} // namespace vaza
