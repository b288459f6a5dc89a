#pragma once
// Renumbering of the variables for one compaction: active variables and the first fixed one keep
// their order under dense new indices; every other variable maps to 0. Built at level 0 and
// discarded after the compaction; a new index is never larger than the old one, so tables are
// remapped in place in increasing index order.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace vaza {

class InternalState;

class Mapper {
public:
    explicit Mapper(InternalState& s);
    // The new literal of lit: its variable's new index with lit's sign; a literal of any other
    // variable fixed at the root maps onto the first fixed variable with the sign that keeps its
    // value; otherwise 0.
    int map_literal(int lit) const;
    // Plain renumbering (trail, probes): the new index with lit's sign, 0 when the variable goes.
    int map_plain(int lit) const {
        const int v = lit < 0 ? -lit : lit;
        const int n = table[static_cast<size_t>(v)];
        return lit < 0 ? -n : n;
    }
    // Per-variable table: element n takes element i for every kept old index i (new index n),
    // then the table has new_vsize elements and no spare capacity.
    template <class T> void map_vector(std::vector<T>& v) const {
        const size_t limit = std::min(v.size(), table.size());
        for (size_t i = 1; i < limit; ++i) {
            const int n = table[i];
            if (n != 0) v[static_cast<size_t>(n)] = v[i];
        }
        v.resize(new_vsize);
        v.shrink_to_fit();
    }
    // Per-literal table (two elements per variable): both elements move together.
    template <class T> void map2_vector(std::vector<T>& v) const {
        const size_t limit = std::min(v.size() / 2, table.size());
        for (size_t i = 1; i < limit; ++i) {
            const size_t n = static_cast<size_t>(table[i]);
            if (n == 0) continue;
            v[2 * n] = v[2 * i];
            v[2 * n + 1] = v[2 * i + 1];
        }
        v.resize(2 * new_vsize);
        v.shrink_to_fit();
    }

    InternalState& internal;
    std::vector<int> table; // new index per old variable, 0 = the variable disappears
    int new_max_var = 0;
    size_t new_vsize = 1;
    int first_fixed = 0;
    int map_first_fixed = 0;
    signed char first_fixed_val = 0;
};

} // namespace vaza
