#pragma once
// The in-place push onto a watch block (inlined on the propagation path); every other case of the
// push (new slice, growth over a free neighbour, move to the end) is zevodo_push_vectors.
#include "engines/rure/rure_solver.h"

namespace rure {

inline bool rure_solver::vectors_checked() const {
    return !(debug_mode && opt_check_vectors_use) || zevodo_check_vectors();
}

inline bool rure_solver::push_watch_unit(watch_block& block, const watch_unit& unit) {
    // A block with reserved units behind its valid ones grows over the first of them, which is free
    // by the store's invariant, so the store needs no look at it.
    if (block.capacity > block.size && block.size != 0 && block.begin_index != 0 && !unit.is_free()) {
        watch_stack.stack_data.data()[block.begin_index + block.size] = unit;
        ++block.size;
        --watch_stack.usable;
        return vectors_checked();
    }
    return zevodo_push_vectors(block, unit);
}

inline void rure_solver::push_watch_pair(watch_block& block, const watch_unit& head, const watch_unit& tail) {
    // Both units within the block's reserved ones: the two pushes at once (the per-push debug check
    // only runs through the single pushes).
    if (block.capacity >= block.size + 2 && block.size != 0 && block.begin_index != 0 && !head.is_free() &&
        !tail.is_free() && !(debug_mode && opt_check_vectors_use)) {
        watch_unit* at = watch_stack.stack_data.data() + block.begin_index + block.size;
        at[0] = head;
        at[1] = tail;
        block.size += 2;
        watch_stack.usable -= 2;
        return;
    }
    push_watch_unit(block, head);
    push_watch_unit(block, tail);
}

} // namespace rure
