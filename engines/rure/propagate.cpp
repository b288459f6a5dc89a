// Unit propagation over binary and large watches with blocking literals, the resumed replacement
// search and deferred re-watching of moved clauses.
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"
#include "engines/rure/assign_inline.h"
#include "engines/rure/watch_inline.h"

namespace rure {

// Drains the trail through search_propagate, books the work, then deals with the outcome. A
// conflict at level 0 rests on no decision, so the formula itself is refuted: the solver becomes
// inconsistent and the empty clause goes to the checker and the proof. A returned binary conflict
// is the shared `conflict` record, which the next binary conflict overwrites.
clause* rure_solver::zevodo_search_propagate() {
    profile_scope scope(profiles, kis_profile_module::propagate);
    // propagate_literal_full only adds to `ticks`, and the statistics step below books the whole
    // counter; without this reset earlier work would be counted again.
    ticks = 0;
    const uint64_t saved = propagate;
    clause* res = search_propagate();
    update_search_propagation_statistics(saved);
    if (res != nullptr) {
        stats.inc(stat_id::conflicts);
        if (level == 0) {
            inconsistent = true;
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
        }
    } else if (level == 0 && unflushed != 0) {
        zevodo_flush_trail();
    }
    return res;
}

// The trail serves as the queue: propagating a literal may append implied ones, so the size is
// read anew each round and the loop ends at a fixpoint or a conflict. `propagate` moves on before
// the call, so the literal that led to a conflict counts as propagated.
clause* rure_solver::search_propagate() {
    clause* res = nullptr;
    while (res == nullptr && propagate < trail.size()) {
        const uint32_t lit = trail[propagate++];
        res = propagate_literal_full(nullptr, lit, propagation_type::type_search);
    }
    return res;
}

// Books the same work under the totals, under search and under the current mode. The literal count
// is the distance `propagate` has moved: from 10 to 14 gives 4. It must run before `ticks` is
// reset again.
void rure_solver::update_search_propagation_statistics(uint64_t saved_propagate) {
    const uint64_t n = static_cast<uint32_t>(propagate - saved_propagate);
    stats.add(stat_id::propagations, n);
    stats.add(stat_id::search_propagations, n);
    stats.add(stat_id::ticks, ticks);
    stats.add(stat_id::search_ticks, ticks);
    if (stable) {
        stats.add(stat_id::stable_propagations, n);
        stats.add(stat_id::stable_ticks, ticks);
    } else {
        stats.add(stat_id::focused_propagations, n);
        stats.add(stat_id::focused_ticks, ticks);
    }
}

// Units the clause look-ahead of the watch walk runs ahead of it.
constexpr uint64_t look_ahead = 7;

// Visits the watches of the literal that `lit` made false. A binary clause takes one unit, a large
// clause two: a head with the blocking literal and a tail with the arena reference. The list is
// compacted in place while it is read. Values are positive for true, negative for false and 0 for
// unassigned. With type_beyond_conflicts the walk goes on past falsified clauses and returns the
// last one met.
clause* rure_solver::propagate_literal_full(const clause* ignore, uint32_t lit, propagation_type type) {
    // The lowest bit of a literal is its sign and the rest its variable: literal 6 belongs to
    // variable 3 and its negation is 7.
    const uint32_t not_lit = lit ^ 1u;
    const uint32_t lit_count = 2 * vars;
    if (not_lit >= lit_count) {
        is_valid_index(not_lit);
        internal_error = true;
        return nullptr;
    }
    watch_block& block = watches[not_lit];
    if (block.capacity < block.size) {
        rlog(l_warning, "propagate_literal_full", __LINE__, [&] {
            return zt::ssb("Invalid size [%zd] in watch_block <%d>. (capacity = %zd)", block.size, int(lit),
                           block.capacity).c_str();
        });
        block.size = block.capacity;
    }
    // Estimated cost of reading the list: one tick plus one for each started group of 32 units, so
    // 40 units give 1 + 71 / 32 = 3.
    uint64_t t = 1 + (block.size + 31) / 32;
    const uint32_t lvl = assigned[lit >> 1].level();
    const bool beyond = type == propagation_type::type_beyond_conflicts;
    const bool probe_ignore = type == propagation_type::type_probing;
    // Everything the walk reads is fetched into locals once: assignments write through byte
    // pointers, which would otherwise make the compiler reload each member after every store.
    watch_unit* const units = watch_stack.stack_data.data();
    const int8_t* const vals = values.data();
    dsize_t* const words = arena.data();
    const uint64_t arena_words = arena.size();
    const uint64_t begin = block.begin_index;
    const uint64_t end = begin + block.size;
    // `p` reads and `q` writes, with q never ahead of p. Units are copied as kept first; dropping
    // a large clause afterwards means taking `q` back by 2.
    uint64_t p = begin;
    uint64_t q = begin;
    clause* res = nullptr;
    const uintptr_t arena_base = reinterpret_cast<uintptr_t>(words);
    // An empty block has no last unit, but then the loop that uses this value does not run.
    const uint64_t last = end - 1;
    while (p != end) {
        // Branch-free look-ahead: the unit a few places ahead is taken as a clause reference and its
        // record is fetched. For tail units that is the clause the walk will need; for other units
        // the address is some arena word (or outside it), which a prefetch never faults on.
        {
            const uint64_t a = p + look_ahead < last ? p + look_ahead : last;
            __builtin_prefetch(reinterpret_cast<const void*>(arena_base + uintptr_t(units[a].value()) * sizeof(dsize_t)));
        }
        // Fields are read from the store in place (no unit copy on the stack).
        const uint32_t blit = units[p].value();
        const uint16_t hflags = units[p].flags;
        if (q != p) units[q] = units[p];
        ++p;
        ++q;
        const int8_t b = vals[blit];
        if (hflags & watch_unit::w_binary) {
            const bool redundant = (hflags & watch_unit::w_redundant) != 0;
            if (b > 0) continue;
            if (b < 0) {
                // A binary clause has no arena record of its own here, so the conflict is built in
                // the solver's scratch record.
                conflict->set_size(2);
                conflict->set_lit(0, not_lit);
                conflict->set_lit(1, blit);
                conflict->set_flag(clause::f_redundant, redundant);
                res = conflict;
                if (beyond) continue;
                break;
            }
            // The only other literal is `not_lit`, so the implied literal takes the level of
            // `lit`, not the current decision level. The reason stored is a literal, and the
            // binary flag set below tells it from an arena reference.
            assign_literal(blit, lvl, not_lit);
            assigned_t& a = assigned[blit >> 1];
            a.set_flag(assigned_t::a_binary, true);
            a.set_flag(assigned_t::a_redundant, redundant);
            ++t;
            continue;
        }
        if (p == end) [[unlikely]] {
            // A head without its tail: keep it and stop the walk.
            rlog(l_warning, "propagate_literal_full", __LINE__,
                 [p, q] { return zt::ssb("tail has invalid value: p = %zd, q = %zd", p, q).c_str(); });
            internal_error = true;
            break;
        }
        const uint32_t ref = units[p].value();
        if (q != p) units[q] = units[p];
        ++p;
        ++q;
        // A true blocking literal settles the clause without touching the arena. The tail has to
        // be copied before this test, or the kept head would lose its partner.
        if (b > 0) continue;
        if (ref >= arena_words) [[unlikely]] {
            if (ref == INVALID_LIT) {
                rlog(l_warning, "propagate_literal_full", __LINE__,
                     [p, q] { return zt::ssb("tail has invalid value: p = %zd, q = %zd", p, q).c_str(); });
                internal_error = true;
                continue;
            }
            zevodo_unchecked_dereference_clause(ref);
            // Keep the rest of the block as it stands before leaving.
            while (p != end) units[q++] = units[p++];
            watch_stack.clear_units(q, end - q);
            watch_stack.usable += end - q;
            block.size = q - begin;
            ticks += t;
            // Clauses already taken out of this block are now only in `delayed`, so they must be
            // re-watched on this exit too.
            zevodo_watch_large_delayed();
            return nullptr;
        }
        clause* c = reinterpret_cast<clause*>(words + ref);
        if (probe_ignore && c == ignore) continue;
        ++t;
        if (c->garbage()) {
            // Drops head and tail together; a garbage clause needs no watch.
            q -= 2;
            continue;
        }
        const uint32_t l0 = c->lit(0);
        const uint32_t l1 = c->lit(1);
        // The watched literals sit in positions 0 and 1 and one of them is `not_lit`, so XOR
        // yields the other without a branch: 4 ^ 9 ^ 9 = 4.
        const uint32_t other = l0 ^ l1 ^ not_lit;
        const int8_t ov = vals[other];
        if (ov > 0) {
            // The clause is satisfied by its other watch. Making that literal the blocking one
            // lets the next visit stop before the arena is read.
            units[q - 2] = watch_unit(other, 0);
            continue;
        }
        const uint32_t n = c->size();
        // The search resumes where the last replacement was found and then wraps to position 2.
        // With size 6 and a saved position of 4 the order is 4, 5, 2, 3.
        const uint32_t searched = c->searched();
        uint32_t r = INVALID_IDX;
        uint32_t replacement = INVALID_LIT;
        for (uint32_t k = searched; k < n; ++k) {
            const uint32_t l = c->lit(k);
            if (l >= lit_count) break;
            if (vals[l] >= 0) {
                r = k;
                replacement = l;
                break;
            }
        }
        if (r == INVALID_IDX) {
            const uint32_t stop = searched < n ? searched : n;
            for (uint32_t k = 2; k < stop; ++k) {
                const uint32_t l = c->lit(k);
                if (vals[l] >= 0) {
                    r = k;
                    replacement = l;
                    break;
                }
            }
        }
        if (r != INVALID_IDX) {
            // Swaps the new watch into position 1 and the false literal into its old place. For 9
            // 4 7 2 with `not_lit` 9 and replacement 2 at position 3, the result is 4 2 7 9.
            c->set_searched(r);
            c->set_lit(0, other);
            c->set_lit(1, replacement);
            c->set_lit(r, not_lit);
            q -= 2;
            // Queued as watch literal, blocking literal, reference, the order
            // zevodo_watch_large_delayed reads. Waiting until the walk is over keeps this loop
            // from growing a watch list while it holds raw pointers into the store.
            delayed.push_back(watch_unit(replacement, 0));
            delayed.push_back(watch_unit(other, 0));
            delayed.push_back(watch_unit(ref, 0));
            ++t;
            continue;
        }
        if (ov < 0) {
            res = c;
            if (beyond) continue;
            break;
        }
        // No replacement exists and `other` is unassigned, so the clause implies it. Several false
        // literals take part, so the level is worked out from the clause, unlike in the binary
        // case.
        assign_literal(other, zevodo_assignment_level(other, c), ref);
        ++t;
    }
    ticks += t;
    // Units behind the walk (after a conflict) move down behind the kept ones; without a gap they
    // are already in place.
    if (p != q) {
        while (p != end) units[q++] = units[p++];
    } else {
        // Nothing was dropped, so the block keeps its full size even after an early stop. Without
        // this the resize below would cut off the units not yet visited.
        q = end;
    }
    // With begin 100, end 120 and two large clauses dropped, q ends at 116 and the block shrinks
    // to 16 units.
    if (q != end) zevodo_resize_vector(block, q - begin);
    zevodo_watch_large_delayed();
    return res;
}

// Enters the clauses moved by propagate_literal_full into the lists of their new watch literals.
// Entries come in threes; a malformed triple raises internal_error and ends the loop. The buffer
// is emptied at the end, so the next walk starts with none pending.
void rure_solver::zevodo_watch_large_delayed() {
    const size_t n = delayed.size();
    if (n == 0) return;
    const watch_unit* const triples = delayed.data();
    const uint32_t lit_count = 2 * vars;
    for (size_t i = 0; i < n; i += 3) {
        if (i + 1 >= n) [[unlikely]] { // the literal alone
            const int l = int(triples[i].value());
            rlog(l_warning, "zevodo_watch_large_delayed", __LINE__,
                 [l] { return zt::ssb("Error in watch large (triple) delayed, lit = <%d>", l).c_str(); });
            internal_error = true;
            break;
        }
        if (i + 2 >= n) [[unlikely]] { // no reference after the blocking literal
            const int b = int(triples[i + 1].value());
            rlog(l_warning, "zevodo_watch_large_delayed", __LINE__, [b] {
                return zt::ssb("Error in watch large (triple) delayed, watch lit = <%d>", b).c_str();
            });
            internal_error = true;
            break;
        }
        const uint32_t l = triples[i].value();
        const watch_unit blocking = triples[i + 1];
        const watch_unit reference = triples[i + 2];
        // The head of a large clause must not carry the binary flag, or the walk would take it for
        // a complete clause and read its tail as the next head.
        if (blocking.binary()) [[unlikely]] {
            const int b = int(blocking.value());
            rlog(l_warning, "zevodo_watch_large_delayed", __LINE__, [b] {
                return zt::ssb("Error in watch large (triple) delayed: watch lit (%d) binary flag", b).c_str();
            });
            internal_error = true;
            break;
        }
        if (l >= lit_count) [[unlikely]] {
            rlog(l_warning, "zevodo_watch_large_delayed", __LINE__, [l, lit_count] {
                return zt::ssb("Error in watch large (triple) delayed: lit(%d) >= literal count (%d)", int(l),
                               int(lit_count)).c_str();
            });
            internal_error = true;
            break;
        }
        if (!watching) [[unlikely]] {
            const int b = int(blocking.value());
            const uint32_t r = reference.value();
            rlog(l_warning, "zevodo_push_blocking_watch", __LINE__, [b, r] {
                return zt::ssb("watching is disable in zevodo_push_blocking_watch(): blocking <%d>, ref <%u>", b, r).c_str();
            });
            continue;
        }
        push_watch_pair(watches[l], blocking, reference);
    }
    delayed.clear();
}

} // namespace rure
