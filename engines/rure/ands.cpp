// AND gates: -lit = x1 & ... & xk from the binaries (lit or xi) and the base clause
// (-lit or -x1 or ... or -xk); root-false base literals need no binary.
#include "engines/rure/rure_solver.h"

namespace rure {

bool rure_solver::zevodo_find_and_gate(uint32_t lit, uint32_t negative) {
    if (!pbool(rure_param::and_gates_use)) return false;
    const uint32_t marked = zevodo_mark_binaries(lit);
    if (marked < 2) {
        if (marked != 0) zevodo_unmark_binaries(lit);
        return false;
    }
    const uint32_t not_lit = lit_not(lit);
    const watch_block& nblock = watches[not_lit];
    clause* base = nullptr;
    for (uint64_t i = nblock.begin_index; i < nblock.begin_index + nblock.size && base == nullptr; ++i) {
        const watch_unit w = watch_stack.stack_data[i];
        if (w.binary()) continue;
        clause* c = zevodo_dereference_clause(w.value());
        if (c == nullptr || c->garbage()) continue;
        bool ok = true;
        for (uint32_t k = 0; k < c->size() && ok; ++k) {
            const uint32_t l = c->lit(k);
            if (l == not_lit) continue;
            const int8_t v = values[l];
            if (v > 0) {
                zevodo_mark_clause_as_garbage(c);
                ok = false;
            } else if (v == 0 && marks[lit_not(l)] == 0) {
                ok = false;
            }
        }
        if (ok) base = c;
    }
    if (base == nullptr) {
        zevodo_unmark_binaries(lit);
        return false;
    }
    for (uint32_t k = 0; k < base->size(); ++k) {
        const uint32_t l = base->lit(k);
        if (l != not_lit && values[l] == 0) marks[lit_not(l)] = 0;
    }
    const watch_block& block = watches[lit];
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const watch_unit& w = watch_stack.stack_data[i];
        if (!w.binary()) continue;
        const uint32_t x = w.value();
        if (marks[x] == 0) gates[negative].push_back(watch_unit(x, watch_unit::w_binary));
        else marks[x] = 0;
    }
    // The unmarked partners may repeat (duplicate binaries); their marks are all clear now.
    gates[negative ^ 1u].push_back(watch_unit(reference_of(base), 0));
    stats.inc(stat_id::ands_extracted);
    return true;
}

} // namespace rure
