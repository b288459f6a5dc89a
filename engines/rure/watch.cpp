// Watch vectors: blocks of one shared store of 6-byte units (push, enlarge, remove, truncate,
// defragment, checks) and the bulk operations that switch large clauses between watching and
// connected mode.
#include <algorithm>
#include <cassert>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"
#include "engines/rure/watch_inline.h"

namespace rure {

// Appends one unit by the cheapest way open: into the block's spare room, into a free unit or the
// store's end right behind it, or into a new slice. `usable` must always equal the number of free
// units, so it drops when a free unit is filled and stays when the store itself grows by the unit.
bool rure_solver::zevodo_push_vectors(watch_block& block, const watch_unit& unit) {
    // The free marker cannot be stored as data, since a slot holding it would count as unoccupied
    // and could be claimed by another push.
    if (unit.is_free()) {
        rlog(l_error, "zevodo_push_vectors", __LINE__, [&] {
            return zt::ssb("Invalid element for push_vectors(). Watch block: %s", block.to_string()).c_str();
        });
        return false;
    }
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint64_t n = data.size();
    // An emptied block does not go back to its old slice, even though its begin index is still
    // set: a full block in front may have grown into those free units. It takes a new slice below
    // instead.
    if (block.begin_index != 0 && block.size != 0) {
        const uint64_t end = block.begin_index + block.size;
        if (end < n) {
            // Within its capacity the block's next unit is free by the store's invariant; only a
            // full block looks at its neighbour.
            if (block.capacity > block.size || data[end].is_free()) {
                // A full block that finds a free unit behind it takes that unit over, so its
                // capacity grows by one along with its size.
                if (block.capacity == block.size) ++block.capacity;
                data[end] = unit;
                ++block.size;
                --watch_stack.usable;
            } else {
                return push_vectors_full_stack(block, unit);
            }
        } else {
            // The block ends where the store ends. If appending would force a reallocation, the
            // growth is left to zevodo_enlarge_vector, which does the limit check and the logging.
            if (n == data.capacity()) return push_vectors_full_stack(block, unit);
            ++block.capacity;
            data.push_back(unit);
            ++block.size;
        }
        return vectors_checked();
    }
    // Begin index 0 means that the block has no slice yet. A first push normally reserves 4 units,
    // fills one and so raises `usable` by 3.
    const uint64_t c = block.begin_index == 0 ? (block.size <= 3 ? 4 : 2 * block.size) : 4;
    if (n + c >= data.capacity()) {
        push_vectors_full_stack(block, unit);
        return true;
    }
    block.capacity = c;
    block.begin_index = n;
    watch_stack.append_free(c);
    watch_stack.usable += c;
    data[n] = unit;
    ++block.size;
    --watch_stack.usable;
    return true;
}

// Moves the block to a larger slice at the end of the store: 4 units for up to 3 entries,
// otherwise twice the size, so 5 entries get 10. The entries keep their order, but any index into
// the old slice is stale afterwards.
bool rure_solver::zevodo_enlarge_vector(watch_block& block) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint64_t n = data.size();
    const uint64_t c = block.size <= 3 ? 4 : 2 * block.size;
    uint64_t cap = data.capacity();
    if (cap - n < c) {
        const uint64_t old_cap = cap;
        int doublings = 0;
        while (cap - n < c) {
            // Tested before doubling, so the doubled capacity in bytes cannot pass the bound.
            // Failure returns before the block or store has been touched.
            if (cap > (uint64_t(0x7FFFFFFFFFFFFFFE) / sizeof(watch_unit)) / 2) {
                rlog(l_warning, "zevodo_enlarge_vector", __LINE__, [] {
                    return zt::ssb("Maximum watch_stack size of 2^64-1 entries <%zd> exhausted",
                                   uint64_t(0x2AAAAAAAAAAAAAAA)).c_str();
                });
                return false;
            }
            cap = cap == 0 ? 1 : 2 * cap;
            ++doublings;
        }
        stats.inc(stat_id::vectors_enlarged);
        if (!quiet_mode) {
            rure_phase("vectors", stat_id::vectors_enlarged,
                       zt::ssb("enlarged stack from <%zd> to <%zd> elements, entries <%zu> bytes (%d)", old_cap, cap,
                               cap * sizeof(watch_unit), doublings).c_str());
        }
        data.reserve(cap);
    }
    // c fresh free units; the block's units move into them and their old places become free.
    watch_stack.append_free(c);
    // The full c is added although part of the slice is filled at once, because the same number of
    // old units becomes free. With 5 entries, 10 units are added, 5 filled and 5 released: a net
    // gain of 10.
    watch_stack.usable += c;
    // The new slice lies behind the old one, so the two never overlap.
    std::copy(data.begin() + block.begin_index, data.begin() + block.begin_index + block.size, data.begin() + n);
    // Needs the old begin index, so it must run before the block is pointed at its new slice.
    watch_stack.clear_units(block.begin_index, block.size);
    block.begin_index = n;
    block.capacity = c;
    return true;
}

// Slow path of a push: relocates the block first and then fills the first spare unit. Any new
// slice is larger than the block's size, so there is room for the unit.
bool rure_solver::push_vectors_full_stack(watch_block& block, const watch_unit& unit) {
    if (!zevodo_enlarge_vector(block)) return false;
    if (block.size >= block.capacity) {
        block.inc_size();
        return false;
    }
    ++block.size;
    const uint64_t at = block.begin_index + block.size - 1;
    // Overwriting an occupied unit would silently lose a watch, so a slot that is not free is
    // treated as a corrupted store and raises the internal error.
    if (!watch_stack.get(at).is_free()) {
        rlog(l_error, "push_vectors_full_stack", __LINE__, [&] {
            return zt::ssb("Unit <%s> != <invalid_value> after enlarging vector. Watch block: %s",
                           watch_stack.get(at).to_string(), block.to_string()).c_str();
        });
        internal_error = true;
        return false;
    }
    watch_stack.set(at, unit);
    --watch_stack.usable;
    return true;
}

// Removes the first matching unit and closes the gap by shifting, so the order survives: [a, b, c]
// without b becomes [a, c, free]. The capacity stays, and the next push reuses the freed slot.
bool rure_solver::zevodo_remove_from_vector(watch_block& block, const watch_unit& unit) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint64_t b = block.begin_index;
    const uint64_t e = b + block.size;
    uint64_t i = b;
    while (i < e && !data[i].same(unit)) ++i;
    if (i == e) {
        rlog(l_warning, "zevodo_remove_from_vector", __LINE__,
             [&] { return zt::ssb("This unit <%s> not found.", unit.to_string()).c_str(); });
        return false;
    }
    for (; i + 1 < e; ++i) data[i] = data[i + 1];
    data[e - 1] = watch_unit::free_unit();
    block.dec_size();
    ++watch_stack.usable;
    return vectors_checked();
}

// Shrinks only; a larger size is refused and logged. The cut units stay within the block's
// capacity and count as usable again.
bool rure_solver::zevodo_resize_vector(watch_block& block, uint64_t new_size) {
    if (new_size == block.size) return true;
    if (new_size > block.size) {
        rlog(l_error, "zevodo_resize_vector", __LINE__, [&] {
            return zt::ssb("Error: block new size [%zd] > old size [%zd]", new_size, block.size).c_str();
        });
        return false;
    }
    // The tail is computed from the old size, so clearing and accounting have to precede the
    // assignment of the new one.
    watch_stack.clear_units(block.begin_index + new_size, block.size - new_size);
    watch_stack.usable += block.size - new_size;
    block.size = new_size;
    return vectors_checked();
}

// Capacity a defragmented store keeps, as a multiple of its units.
constexpr uint64_t spare_capacity_factor = 8;

// Slides the blocks together in place, ordered by begin index, and cuts off the rest of the store.
// Blocks from `count` on are not moved, so they must hold no units. All begin indices may change,
// so none may be kept across this call.
void rure_solver::zevodo_defrag_vectors(uint64_t count) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    if (data.size() < 2) return;
    profile_scope scope(profiles, kis_profile_module::defrag);
    stats.inc(stat_id::defragmentations);
    const uint64_t old_units = data.size();
    rlog(l_notice, "zevodo_defrag_vectors", __LINE__, [&] {
        uint64_t free_units = 0;
        for (const watch_unit& u : data) free_units += u.is_free() ? 1 : 0;
        return zt::ssb("defragmenting watch_store stack_data: size [%zu], capacity {%zu}, usable(free elements) <%zu>(%zd)",
                       data.size(), data.capacity(), watch_stack.usable, free_units).c_str();
    });
    count = std::min<uint64_t>(count, watches.size());
    std::vector<uint32_t> order;
    order.reserve(count);
    for (uint64_t l = 0; l < count; ++l) {
        watch_block& b = watches[l];
        // An empty block must lose its old begin index, which after the slide could point into
        // another block's units.
        if (b.size == 0) b = watch_block();
        else order.push_back(static_cast<uint32_t>(l));
    }
    // Stable least-significant-digit radix sort of the blocks by their begin index.
    std::vector<uint32_t> scratch(order.size());
    for (unsigned shift = 0; shift < 64 && order.size() > 1; shift += 8) {
        size_t counts[257] = {};
        bool sorted = true;
        uint64_t prev = 0;
        for (const uint32_t l : order) {
            const uint64_t d = (watches[l].begin_index >> shift) & 0xFF;
            if (d < prev) sorted = false;
            prev = d;
            ++counts[d + 1];
        }
        // When the current byte is already in order the pass changes nothing and is skipped, so
        // the high zero bytes of small indices cost just one scan each.
        if (sorted) continue;
        // After the prefix sum, counts[d] is the first output position for digit d. Digits 2, 0, 2
        // give starts 0 for digit 0 and 1 for digit 2, so equal digits keep their order.
        for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
        for (const uint32_t l : order) scratch[counts[(watches[l].begin_index >> shift) & 0xFF]++] = l;
        order.swap(scratch);
    }
    // Placement starts at 1 because begin index 0 marks a block without a slice.
    uint64_t target = 1;
    for (const uint32_t l : order) {
        watch_block& b = watches[l];
        // Spare room is given up, so the next push to a block with an occupied neighbour has to
        // relocate it.
        b.capacity = b.size;
        if (b.begin_index != target) {
            // Copying upwards works even when the ranges overlap, since in sorted order the target
            // never lies beyond the source. Blocks at 1 with 2 units and at 9 with 3 end up at 1
            // and 3, leaving target 6.
            for (uint64_t i = 0; i < b.size; ++i) data[target + i] = data[b.begin_index + i];
            b.begin_index = target;
        }
        target += b.size;
    }
    const uint64_t freed = old_units - target;
    if (!quiet_mode) {
        const std::string bytes = bytes_text(freed * sizeof(watch_unit));
        rure_phase("defrag", stat_id::defragmentations,
                   zt::ssb("freed <%zu> usable entries %.0f%% thus %s", freed, 100.0 * double(freed) / double(old_units),
                           bytes).c_str());
    }
    // Cross-checks the free-unit bookkeeping of the other operations. A mismatch is merely logged,
    // as the count is reset to 0 below.
    if (freed != watch_stack.usable) {
        rlog(l_warning, "zevodo_defrag_vectors", __LINE__, [&] {
            return zt::ssb("Defragmentation error: freed <%zd> != watch_store usable <%zd>", freed, watch_stack.usable).c_str();
        });
    }
    data.resize(target);
    // The spare capacity is released only when it is far beyond what the store refills before the
    // next defragmentation is due (four times its units at the default limit, plus fresh slices);
    // releasing it every time made the store regrow by several reallocations in every cycle.
    if (data.capacity() > spare_capacity_factor * target) data.shrink_to_fit();
    watch_stack.usable = 0;
    zevodo_check_vectors();
}

bool rure_solver::zevodo_check_vector(const watch_block& block) const {
    if (!opt_check_vectors_use) return true;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        if (watch_stack.get(i).is_free()) {
            rlog(l_warning, "zevodo_check_vector", __LINE__,
                 [i] { return zt::ssb("Failed to validate watch_block. Invalid index = <%zd>", i).c_str(); });
            return false;
        }
    }
    return true;
}

// Checks two invariants: no block contains a free unit within its size, and `usable` matches a
// full count of free units. It scans the whole store, hence the debug switch.
bool rure_solver::zevodo_check_vectors() const {
    if (!debug_mode || !opt_check_vectors_use) return true;
    for (uint64_t l = 0; l < 2ull * vars && l < watches.size(); ++l)
        if (!zevodo_check_vector(watches[l])) return false;
    uint64_t free_units = 0;
    for (const watch_unit& u : watch_stack.stack_data) free_units += u.is_free() ? 1 : 0;
    if (free_units != watch_stack.usable) {
        rlog(l_warning, "zevodo_check_vectors", __LINE__, [&] {
            return zt::ssb("Failed to validate watch_store stack_data: size [%zu], capacity {%zu}, watch_store.usable <%zd> != real usable(free elements) <%zu>",
                           watch_stack.units(), watch_stack.capacity(), watch_stack.usable, free_units).c_str();
        });
        return false;
    }
    return true;
}

// A large watch is two units in a row, the blocking literal first and the clause reference second.
// The scans in this file depend on that order and on never finding half a pair.
void rure_solver::zevodo_watch_blocking(uint32_t lit, uint32_t blocking, uint32_t ref) {
    if (!watching) {
        rlog(l_warning, "zevodo_watch_blocking", __LINE__, [=] {
            return zt::ssb("watching is disabled in watch_blocking(): lit <%u>, blocking <%u>, ref <%u>", lit, blocking,
                           ref).c_str();
        });
        return;
    }
    zevodo_push_vectors(watches[lit], watch_unit(blocking, 0));
    zevodo_push_vectors(watches[lit], watch_unit(ref, 0));
}

// Drops the first watch of the given clause while compacting the block in one pass. Binary watches
// take one unit and large ones two, so the scan must decide the stride from the head unit.
bool rure_solver::zevodo_remove_blocking_watch(watch_block& block, uint32_t ref) {
    if (!watching) {
        rlog(l_warning, "zevodo_remove_blocking_watch", __LINE__,
             [ref] { return zt::ssb("watching is disabled in remove_blocking_watch(): ref <%u>", ref).c_str(); });
        return false;
    }
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const uint64_t b = block.begin_index;
    const uint64_t e = b + block.size;
    uint64_t i = b;
    uint64_t j = b;
    bool found = false;
    while (i < e) {
        const watch_unit head = data[i];
        if (head.binary()) {
            data[j++] = head;
            ++i;
            continue;
        }
        const watch_unit tail = data[i + 1];
        i += 2;
        // Compares the second unit alone, because a blocking literal may have the same number as
        // the clause reference.
        if (!found && tail.value() == ref) {
            found = true;
            continue;
        }
        data[j] = head;
        data[j + 1] = tail;
        j += 2;
    }
    assert(found);
    if (!found) return false;
    block.dec_size();
    block.dec_size();
    // After the pass `j` is two units short of the old end. For a binary followed by two large
    // watches the size is 5; removing one large watch leaves j at offset 3, and offsets 3 and 4
    // become free.
    data[j] = watch_unit::free_unit();
    data[j + 1] = watch_unit::free_unit();
    watch_stack.usable += 2;
    zevodo_check_vectors();
    return true;
}

// Replaces a unit in place, so size and `usable` stay unchanged. It requires connected mode, where
// a clause takes one unit; among watch pairs the comparison could hit a blocking literal.
bool rure_solver::zevodo_substitute_large_watch(watch_block& block, const watch_unit& src, const watch_unit& dst) {
    if (watching) {
        rlog(l_warning, "zevodo_substitute_large_watch", __LINE__, [&] {
            return zt::ssb("Watching is enabled in substitute_large_watch(): watch unit src = { %s }, watch unit dst = { %s }",
                           src.to_string(), dst.to_string()).c_str();
        });
        return false;
    }
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        if (data[i].same(src)) {
            data[i] = dst;
            return true;
        }
    }
    rlog(l_warning, "zevodo_substitute_large_watch", __LINE__, [&] {
        return zt::ssb("Watch unit not found - in substitute_large_watch(): watch unit src = { %s }, watch unit dst = { %s }",
                       src.to_string(), dst.to_string()).c_str();
    });
    return false;
}

void rure_solver::zevodo_flush_large_watches() {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint32_t l = 0; l < 2 * vars; ++l) {
        watch_block& block = watches[l];
        if (block.size > block.capacity) {
            rlog(l_warning, "zevodo_flush_large_watches", __LINE__, [&] {
                return zt::ssb("Invalid size [%zd] in watch_block <%d>. (capacity = %zd)", block.size, int(l),
                               block.capacity).c_str();
            });
            // Clamping keeps the scan below from reading into a neighbouring block's units.
            block.size = block.capacity;
        }
        uint64_t j = block.begin_index;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size;) {
            if (data[i].binary()) {
                data[j++] = data[i++];
            } else {
                // Skips literal and reference together. A block of binary, pair, binary shrinks
                // from 4 units to 2, with the binaries in their old order.
                i += 2;
            }
        }
        zevodo_resize_vector(block, j - block.begin_index);
    }
}

// The connected-mode counterpart: a large clause takes one unit here, so the scan advances by one.
// A stride of two would jump over a binary standing behind it.
void rure_solver::zevodo_flush_large_connected() {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint32_t l = 0; l < 2 * vars; ++l) {
        watch_block& block = watches[l];
        uint64_t j = block.begin_index;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i)
            if (data[i].binary()) data[j++] = data[i];
        zevodo_resize_vector(block, j - block.begin_index);
    }
}

// Gives each large clause that is not garbage two watches, on the first two literals after
// sorting, each with the other as blocking literal. Watching mode must already be on.
void rure_solver::zevodo_watch_large_clauses() {
    walk_arena([this](clause* c) {
        if (c->garbage()) return;
        const uint32_t n = c->size();
        uint32_t buf[2];
        // Sorting works on a copy of the literal area; the record is written back literal by literal.
        sort_buffer.resize(n);
        for (uint32_t i = 0; i < n; ++i) sort_buffer[i] = c->lit(i);
        // When sorting reports failure the clause record keeps its old literal order and gets no
        // watches.
        if (!zevodo_sort_literals(n, sort_buffer.data())) {
            sort_buffer.clear();
            return;
        }
        for (uint32_t i = 0; i < n; ++i) c->set_lit(i, sort_buffer[i]);
        sort_buffer.clear();
        // Positions 0 and 1 are the watched ones, so the saved search position starts just behind
        // them.
        c->set_searched(2);
        buf[0] = c->lit(0);
        buf[1] = c->lit(1);
        const uint32_t ref = reference_of(c);
        if (!watching) {
            rlog(l_warning, "zevodo_push_blocking_watch", __LINE__, [&] {
                return zt::ssb("watching is disable in zevodo_push_blocking_watch(): blocking <%d>, ref <%u>", int(buf[1]),
                               ref).c_str();
            });
            return;
        }
        zevodo_push_vectors(watches[buf[0]], watch_unit(buf[1], 0));
        zevodo_push_vectors(watches[buf[0]], watch_unit(ref, 0));
        zevodo_push_vectors(watches[buf[1]], watch_unit(buf[0], 0));
        zevodo_push_vectors(watches[buf[1]], watch_unit(ref, 0));
    });
}

// Connects each irredundant clause through all its literals, one reference unit per occurrence. A
// true literal turns the clause into garbage for good, so `values` must hold only root-level
// assignments when this runs.
void rure_solver::zevodo_connect_irredundant_large_clauses() {
    if (last_irredundant == INVALID_REF) return;
    const uint32_t last = last_irredundant;
    walk_arena([&](clause* c) {
        const uint32_t ref = reference_of(c);
        if (ref > last || c->redundant() || c->garbage()) return;
        const uint32_t n = c->size();
        for (uint32_t i = 0; i < n; ++i) {
            // All literals are tested before the first push, so a satisfied clause leaves no units
            // behind.
            if (values[c->lit(i)] > 0) {
                zevodo_mark_clause_as_garbage(c);
                return;
            }
        }
        for (uint32_t i = 0; i < n; ++i) zevodo_push_vectors(watches[c->lit(i)], watch_unit(ref, 0));
    });
}

// Defragments when the store is larger than the configured size and the free share exceeds the
// configured percentage. With 2000 units and a limit of 25, 500 free units are tolerated and 501
// trigger it.
void rure_solver::zevodo_defrag_watches_if_needed() {
    const uint64_t n = watch_stack.units();
    if (n <= static_cast<uint64_t>(static_cast<int64_t>(opt_defrag_size))) return;
    const uint64_t limit = n * static_cast<uint64_t>(static_cast<int64_t>(opt_defrag_lim)) / 100;
    if (watch_stack.usable <= limit) return;
    stats.inc(stat_id::vectors_defrags_needed);
    zevodo_defrag_vectors(2ull * vars);
}

} // namespace rure

namespace rure {

// Adds up units, not clauses: in watching mode a large watch counts twice. Widening before the
// multiplication prevents overflow for large indices, and an index without watch blocks gives 0.
uint64_t rure_solver::occurrences_variables(uint32_t idx) const {
    const uint64_t pos = 2ull * idx;
    if (pos + 1 >= watches.size()) return 0;
    return watches[pos].size + watches[pos + 1].size;
}

} // namespace rure
