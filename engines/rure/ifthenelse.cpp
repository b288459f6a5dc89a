// If-then-else gates: (lit or b or c1), (lit or -b or c2), (-lit or b or -c1), (-lit or -b or -c2),
// searched over pairs of ternary clauses of lit, bounded by the occurrence limit.
#include "engines/rure/rure_solver.h"

namespace rure {

// Collects nothing until a whole gate is found: both clauses with lit go under negative and both
// with its negation under negative ^ 1, so a false return leaves the gates untouched.
bool rure_solver::zevodo_find_if_then_else_gate(uint32_t lit, uint32_t negative) {
    if (!pbool(rure_param::if_then_else_gates_use)) return false;
    const watch_block& block = watches[lit];
    if (block.size == 0) return false;
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    uint64_t large = 0;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) large += data[i].binary() ? 0 : 1;
    const uint64_t limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::eliminate_occur_limit)));
    // Pairs of large watches are tried, so the square of their number is bounded: a limit of 100
    // lets 10 of them through, while 11 give 121 and end the search.
    if (large * large > limit) return false;
    const uint32_t not_lit = lit_not(lit);
    uint64_t steps = 0;
    const uint64_t begin = block.begin_index, end = block.begin_index + block.size;
    auto rotate = [lit](uint32_t& a, uint32_t& b, uint32_t& c) {
        if (b == lit) std::swap(a, b);
        else if (c == lit) std::swap(a, c);
    };
    for (uint64_t i = begin; i + 1 < end && steps < limit; ++i) {
        const watch_unit wi = data[i];
        if (wi.binary()) continue;
        uint32_t a1, b1, c1;
        if (!get_ternary_clause(wi.value(), a1, b1, c1)) continue;
        rotate(a1, b1, c1);
        for (uint64_t j = i + 1; j < end && steps < limit; ++j) {
            const watch_unit wj = data[j];
            if (wj.binary()) continue;
            uint32_t a2, b2, c2;
            if (!get_ternary_clause(wj.value(), a2, b2, c2)) continue;
            rotate(a2, b2, c2);
            // Literal order inside a clause is arbitrary, so the shared variable is moved into b2:
            // with b1 = 4, b2 = 8 and c2 = 5, the swap gives b2 = 5, the negation of 4.
            if (lit_var(c2) == lit_var(b1)) std::swap(b2, c2);
            if (lit_var(c1) == lit_var(c2) || b2 != lit_not(b1)) continue;
            resolve_gate = false;
            // The searches return positions in the whole watch stack, not offsets into a block,
            // which is why they index data directly below.
            const uint64_t first = find_ternary_clause(steps, not_lit, b1, lit_not(c1));
            if (first == INVALID_POS) continue;
            const uint64_t second = find_ternary_clause(steps, not_lit, b2, lit_not(c2));
            if (second == INVALID_POS) continue;
            gates[negative].push_back(wi);
            gates[negative].push_back(wj);
            // Ordering the two positions stores the clauses in watch order, whichever search found
            // which.
            const uint64_t lo = std::min(first, second), hi = std::max(first, second);
            gates[negative ^ 1u].push_back(data[lo]);
            gates[negative ^ 1u].push_back(data[hi]);
            ++if_then_else_extracted;
            return true;
        }
    }
    return false;
}

} // namespace rure
