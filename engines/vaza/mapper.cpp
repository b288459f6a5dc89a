// Compaction mapper: dense new indices in increasing old index order.
#include "engines/vaza/mapper.h"

#include "engines/vaza/internal.h"

namespace vaza {

// Numbers the kept variables and redirects the other fixed ones to one representative. With 2 and
// 5 active and 1 and 4 fixed, 1, 2, 5 become 1, 2, 3 and 4 gets 0.
Mapper::Mapper(InternalState& s) : internal(s) {
    table.assign(static_cast<size_t>(s.max_var) + 1, 0);
    for (int v = 1; v <= s.max_var; ++v) {
        const Flags& f = s.ftab[static_cast<size_t>(v)];
        if (f.is_active()) {
            table[static_cast<size_t>(v)] = ++new_max_var;
        } else if (f.is_fixed() && first_fixed == 0) {
            first_fixed = v;
            map_first_fixed = table[static_cast<size_t>(v)] = ++new_max_var;
            first_fixed_val = s.val(v);
        }
    }
    new_vsize = static_cast<size_t>(new_max_var) + 1;
}

int Mapper::map_literal(int lit) const {
    const int res = map_plain(lit);
    if (res != 0) return res;
    const signed char value = internal.fixed(lit);
    if (value == 0 || map_first_fixed == 0) return 0;
    // Equal root values give the same sign: with map_first_fixed 3 and first_fixed_val 1, a false
    // literal becomes -3.
    return value == first_fixed_val ? map_first_fixed : -map_first_fixed;
}

} // namespace vaza
