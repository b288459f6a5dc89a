// Sparse garbage collection while clauses are watched: watch lists are cleaned, the arena behind the
// start reference is compacted in place (garbage and root-satisfied clauses removed, root-false
// literals dropped, clauses of two literals turned into binary watches), reasons are repaired and
// the rebuilt part is watched again.
#include <cstring>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// Value of a literal when its variable is assigned at the root, else 0.
inline int fixed_value(const rure_solver& s, uint32_t lit) {
    // Root level is tested per variable (lit >> 1), so both literals of a root-fixed variable give
    // a result, 1 for the true one and -1 for the false one. A literal assigned above the root
    // gives 0, because backtracking can undo it.
    const int8_t v = s.values[lit];
    return v != 0 && s.assigned[lit >> 1].level() == 0 ? v : 0;
}

} // namespace

// Scans in clause order and returns the first literal that is true now, at whatever level, or
// INVALID_LIT when none is. The clause and the value table must use the same numbering, so it
// cannot be used on a clause that is already renumbered while the tables are not.
uint32_t rure_solver::get_forced(const clause* c) const {
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i)
        if (values[c->lit(i)] > 0) return c->lit(i);
    return INVALID_LIT;
}

// Points the forced variable's assignment record at the clause's present place in the arena, so it
// must run after the clause was written there. The f_reason flag is cleared once the record is
// right, and a later move has to mark its reason clauses again. With INVALID_LIT nothing is
// repaired: internal_error is set and the flag stays.
void rure_solver::update_large_reason(uint32_t forced, clause* c) {
    if (forced == INVALID_LIT) {
        rlog(l_error, "update_large_reason", __LINE__,
             [] { return zt::ssb("update_large_reason: forced == INVALID_LIT(%d) ", int(INVALID_LIT)).c_str(); });
        internal_error = true;
        return;
    }
    const uint32_t ref = reference_of(c);
    assigned_t& a = assigned[forced >> 1];
    if (a.reason() != ref) a.set_reason(ref);
    c->set_flag(clause::f_reason, false);
}

// The steps depend on their order. The new literals must be in `imports` before watches and
// clauses are rewritten, and the lists are flushed before the sweep pushes new binaries into them.
// The tables follow the new numbering before move_redundant_clauses_to_end reads values through
// get_forced. Large clauses are watched last, because watches store references that both the sweep
// and the move change.
void rure_solver::zevodo_sparse_collect(bool compact, uint32_t start_ref) {
    profile_scope scope(profiles, kis_profile_module::collect);
    stats.inc(stat_id::garbage_collections);
    stats.inc(stat_id::sparse_garbage_colls);
    zevodo_report(true, 'G', "garbage_collection");
    uint32_t new_vars = vars, fixed_lit = INVALID_LIT;
    if (compact) new_vars = zevodo_compact_literals(fixed_lit);
    flush_all_watched_clauses(compact, start_ref);
    const uint32_t move_from = sparse_sweep_garbage_clauses(compact, start_ref);
    if (compact) zevodo_finalize_compacting(new_vars, fixed_lit);
    if (move_from != INVALID_REF) move_redundant_clauses_to_end(move_from);
    rewatch_clauses(start_ref);
    zevodo_report(true, 'C', "rewatch_clauses");
    stats.check_statistics();
}

// Goes through the literals in rising order, which the flush of a single list relies on when it
// moves a list down to a smaller literal: that slot was handled earlier.
void rure_solver::flush_all_watched_clauses(bool compact, uint32_t start_ref) {
    for (uint32_t l = 0; l < 2 * vars; ++l) flush_watched_clauses_by_literal(l, compact, start_ref);
}

// Filters one list in place: i reads, j writes, and j cannot pass i because each step writes no
// more units than it read. A binary watch takes one unit, a watch of a large clause two, the
// second holding the clause reference.
void rure_solver::flush_watched_clauses_by_literal(uint32_t lit, bool compact, uint32_t start_ref) {
    watch_block& block = watches[lit];
    std::vector<watch_unit>& data = watch_stack.stack_data;
    const int fl = fixed_value(*this, lit);
    const uint32_t mapped_lit = compact ? map_literal(lit) : lit;
    uint64_t j = block.begin_index;
    const uint64_t end = block.begin_index + block.size;
    for (uint64_t i = block.begin_index; i < end;) {
        const watch_unit u = data[i];
        if (u.binary()) {
            ++i;
            const uint32_t other = u.value();
            const uint32_t mapped_other = compact ? map_literal(other) : other;
            if (fl > 0 || fixed_value(*this, other) > 0 || mapped_other == INVALID_LIT) {
                // Both literals' lists hold the binary, and a root-true literal is noticed from
                // either one, so only the list of the smaller literal deletes the clause. With
                // true literal 4 and other literal 9, list 4 makes the call and list 9 just drops
                // its watch.
                if (lit < other) zevodo_delete_binary(u.redundant(), lit, other);
                continue;
            }
            watch_unit kept = u;
            kept.set_value(mapped_other);
            data[j++] = kept;
            continue;
        }
        const watch_unit tail = data[i + 1];
        i += 2;
        // Watches of clauses before the rebuilt part stay unless the literal is true at the root.
        if (tail.value() < start_ref && fl <= 0) {
            data[j++] = u;
            data[j++] = tail;
        }
    }
    zevodo_resize_vector(block, j - block.begin_index);
    // The list moves down to its new literal; the map keeps the order, so that slot is free.
    if (compact && mapped_lit != INVALID_LIT && mapped_lit < lit && fl == 0) {
        // Only the block's position and size move, for example from literal 10 to 6; the units
        // stay where they are in the stack. Root-fixed literals are left out, because several of
        // them can map to one literal and would overwrite each other's lists.
        watches[mapped_lit] = block;
        watches[lit] = watch_block();
    }
}

// Reads at src and writes at dst, both counted in 16-byte words. A kept clause needs no more words
// than it had, so dst stays at or below src and unread clauses are not overwritten. The result is
// the first redundant clause if an irredundant one follows it, else INVALID_REF.
uint32_t rure_solver::sparse_sweep_garbage_clauses(bool compact, uint32_t start_ref) {
    const uint64_t old_end = arena.size();
    uint64_t src = start_ref;
    uint64_t dst = start_ref;
    uint32_t first_red = INVALID_REF, first_redundant = INVALID_REF, last_irr = INVALID_REF;
    uint64_t garbage = 0, satisfied = 0, falsified = 0;
    // Shortened and satisfied clauses go to the checker and the proof whenever either records.
    const bool recording = active_checker() != nullptr || (proof && proof->is_open());
    // The true literal whose assignment names the clause at `ref` as its reason (old numbering).
    const auto forced_by = [this](uint32_t ref) {
        // Records already repaired by this sweep hold references below dst, hence below `ref`, so
        // they cannot be mistaken for a match.
        for (const uint32_t l : added_lits) {
            const assigned_t& a = assigned[l >> 1];
            if (values[l] > 0 && !a.binary() && a.reason() == ref) return l;
        }
        return INVALID_LIT;
    };
    while (src < old_end) {
        clause* c = clause_at(static_cast<uint32_t>(src));
        const uint32_t src_ref = static_cast<uint32_t>(src);
        // Worked out before anything is written, as the copy at dst may overlay this clause's
        // header. Glue, flags, size and literals are read early for the same reason.
        const uint64_t next = src + footprint_bytes(c) / 16;
        if (c->garbage()) {
            zevodo_delete_clause(c);
            ++garbage;
            src = next;
            continue;
        }
        const uint32_t glue = c->glue();
        // The copy is live and is written at exactly the size it needs, without a spare tail, so
        // neither flag may carry over.
        const uint16_t fw = static_cast<uint16_t>(c->flags_word() & ~(clause::f_garbage | clause::f_shrunken));
        const bool redundant = c->redundant();
        const bool is_reason = c->reason();
        const uint32_t n = c->size();
        removed_lits.clear();
        added_lits.clear();
        bool sat = false;
        uint32_t forced = INVALID_LIT, other = INVALID_LIT;
        bool forced_seen = false;
        uint64_t dropped = 0;
        for (uint32_t i = 0; i < n; ++i) removed_lits.push_back(c->lit(i));
        for (const uint32_t l : removed_lits) {
            const int fv = fixed_value(*this, l);
            if (fv > 0) {
                sat = true;
                break;
            }
            if (fv < 0) {
                ++dropped;
                continue;
            }
            if (values[l] > 0) {
                // A reason clause has exactly one true literal. A second true one turns `forced`
                // back to INVALID_LIT, and `forced_seen` keeps it there for a third.
                forced = forced_seen ? INVALID_LIT : l;
                forced_seen = true;
            } else if (values[l] < 0) {
                other = l;
            }
            added_lits.push_back(l);
        }
        src = next;
        if (sat) {
            dec_clause(redundant);
            ++satisfied;
            if (recording) {
                zevodo_remove_checker_internal(n, removed_lits.data());
                zevodo_delete_internal_from_proof(n, removed_lits.data());
            }
            continue;
        }
        if (added_lits.size() < 2) {
            // Not shortened: the clause keeps every literal (its other literals are assigned above the
            // root and stay needed once they are undone).
            added_lits = removed_lits;
            dropped = 0;
        }
        falsified += dropped;
        if (recording && dropped != 0) {
            // The shortened clause is recorded before the clause it replaces is deleted.
            const uint32_t k = static_cast<uint32_t>(added_lits.size());
            zevodo_check_and_add_internal(k, added_lits.data());
            zevodo_add_lits_to_proof(k, added_lits.data());
            zevodo_remove_checker_internal(n, removed_lits.data());
            zevodo_delete_internal_from_proof(n, removed_lits.data());
        }
        // Kept literals in the new numbering (old ones stay in `added_lits` for checker and proof).
        mapped_lits.clear();
        for (const uint32_t l : added_lits) mapped_lits.push_back(compact ? map_literal(l) : l);
        // A clause cut to two literals leaves the arena: dst does not advance, and the clause
        // lives on as one watch in each literal's list. A clause of five literals with three false
        // at the root ends here. The watches go under the new literals, since the flush has
        // already moved the lists there.
        if (added_lits.size() == 2) {
            const uint16_t f = static_cast<uint16_t>(watch_unit::w_binary | (redundant ? watch_unit::w_redundant : 0));
            zevodo_push_vectors(watches[mapped_lits[0]], watch_unit(mapped_lits[1], f));
            zevodo_push_vectors(watches[mapped_lits[1]], watch_unit(mapped_lits[0], f));
            if (is_reason) {
                if (forced == INVALID_LIT || other == INVALID_LIT) {
                    const char* text = forced == INVALID_LIT
                                           ? "sparse_sweep_garbage_clauses: forced == INVALID_LIT(%d)"
                                           : "sparse_sweep_garbage_clauses: other == INVALID_LIT(%d)";
                    rlog(l_warning, "sparse_sweep_garbage_clauses", __LINE__,
                         [text] { return zt::ssb(text, int(INVALID_LIT)).c_str(); });
                    internal_error = true;
                } else {
                    assigned_t& a = assigned[forced >> 1];
                    // A binary reason stores the other literal instead of a clause reference. It
                    // is still an old literal here; compact_trail maps it later.
                    a.set_reason(other);
                    a.set_flag(assigned_t::a_binary, true);
                    a.set_flag(assigned_t::a_redundant, redundant);
                }
            }
            continue;
        }
        clause* d = clause_at(static_cast<uint32_t>(dst));
        d->set_glue(glue);
        d->set_flags_word(fw);
        d->set_searched(2);
        d->set_size(static_cast<uint32_t>(added_lits.size()));
        std::memcpy(d->lits_bytes(), mapped_lits.data(), 4 * mapped_lits.size());
        const uint32_t dref = static_cast<uint32_t>(dst);
        // Reasons are repaired in the old numbering; compaction renumbers the records afterwards.
        if (is_reason) update_large_reason(compact ? forced_by(src_ref) : get_forced(d), d);
        // `first_red` passes over clauses with the keep flag and feeds first_reducible, while
        // `first_redundant` counts them too, as the later move concerns every redundant clause.
        if (redundant) {
            if (first_red == INVALID_REF && !d->keep()) first_red = dref;
            if (first_redundant == INVALID_REF) first_redundant = dref;
        } else {
            last_irr = dref;
        }
        dst += clause::words_for(added_lits.size());
    }
    removed_lits.clear();
    added_lits.clear();
    first_reducible = first_red;
    // If no irredundant clause survived in the rebuilt part, a mark below start_ref still holds
    // and stays. With start_ref 100, an old mark of 250 becomes 100 and one of 60 is unchanged;
    // with start_ref 0 the mark becomes INVALID_REF.
    if (last_irr != INVALID_REF) last_irredundant = last_irr;
    else if (start_ref == 0 || last_irredundant == INVALID_REF || last_irredundant >= start_ref)
        last_irredundant = start_ref == 0 ? INVALID_REF : last_irredundant == INVALID_REF ? INVALID_REF : start_ref;
    if (!quiet_mode) {
        if (falsified != 0)
            rure_phase("collect", stat_id::garbage_collections,
                       zt::ssb("flushed %zu falsified literals in large clauses", falsified).c_str());
        // Each percentage is a share of the removed clauses: 30 garbage and 10 satisfied give 75%
        // and 25%. The sum cannot be zero where it divides, because a line is printed only when
        // its own count is not zero.
        const double all = double(garbage + satisfied);
        if (satisfied != 0)
            rure_phase("collect", stat_id::garbage_collections,
                       zt::ssb("flushed %zu satisfied large clauses %.0f%%", satisfied, 100.0 * double(satisfied) / all).c_str());
        if (garbage != 0)
            rure_phase("collect", stat_id::garbage_collections,
                       zt::ssb("flushed %zu large garbage clauses %.0f%%", garbage, 100.0 * double(garbage) / all).c_str());
        const std::string bytes = bytes_text((old_end - dst) * 16);
        rure_phase("collect", stat_id::garbage_collections, zt::ssb("collected %s in total", bytes).c_str());
    }
    stats.add(stat_id::flushed, falsified);
    set_arena_end(dst);
    zevodo_shrink_arena();
    // A move is needed only when the two kinds are mixed. The order irredundant, redundant,
    // irredundant returns the middle clause; irredundant, irredundant, redundant returns
    // INVALID_REF.
    const bool move = first_redundant != INVALID_REF && last_irr != INVALID_REF && last_irr > first_redundant;
    return move ? first_redundant : INVALID_REF;
}

// Slides irredundant clauses down and collects the redundant ones in a buffer that is then copied
// behind them. Both groups keep their inner order and the arena keeps its size: R1 I1 R2 I2
// becomes I1 I2 R1 R2.
void rure_solver::move_redundant_clauses_to_end(uint32_t start_ref) {
    stats.inc(stat_id::moved);
    const uint64_t end = arena.size();
    rure_phase("move", stat_id::moved,
               zt::ssb("moving redundant clauses of %s to the end", std::string(bytes_text((end - start_ref) * 16))).c_str());
    // The marks have to be set while the references in the assignment records still match the
    // arena; the loops below then repair the marked clauses at their new places.
    zevodo_mark_reason_clauses(start_ref);
    std::vector<dsize_t> buffer;
    buffer.reserve(end - start_ref);
    uint64_t dst = start_ref;
    uint32_t last_irr = last_irredundant;
    for (uint64_t at = start_ref; at < end;) {
        clause* c = clause_at(static_cast<uint32_t>(at));
        const uint64_t words = footprint_bytes(c) / 16;
        if (c->redundant()) {
            buffer.insert(buffer.end(), arena.begin() + static_cast<std::ptrdiff_t>(at),
                          arena.begin() + static_cast<std::ptrdiff_t>(at + words));
        } else {
            if (dst != at) std::memmove(arena.data() + dst, arena.data() + at, words * 16);
            clause* d = clause_at(static_cast<uint32_t>(dst));
            if (d->reason()) update_large_reason(get_forced(d), d);
            last_irr = static_cast<uint32_t>(dst);
            dst += words;
        }
        at += words;
    }
    // The buffer holds exactly the words between dst and end, since each clause went either into
    // it or below dst.
    std::memcpy(arena.data() + dst, buffer.data(), buffer.size() * 16);
    uint32_t first_red = INVALID_REF;
    for (uint64_t at = dst; at < end;) {
        clause* c = clause_at(static_cast<uint32_t>(at));
        if (c->reason()) update_large_reason(get_forced(c), c);
        if (first_red == INVALID_REF && !c->keep()) first_red = static_cast<uint32_t>(at);
        at += footprint_bytes(c) / 16;
    }
    first_reducible = first_red;
    last_irredundant = last_irr;
}

// Only adds watches, so the old ones of these clauses must be gone already or they would be
// watched twice. An empty clause ends the loop, and the clauses behind it stay unwatched.
void rure_solver::rewatch_clauses(uint32_t start_ref) {
    const uint64_t end = arena.size();
    for (uint64_t at = start_ref; at < end;) {
        clause* c = clause_at(static_cast<uint32_t>(at));
        const uint32_t n = c->size();
        at += footprint_bytes(c) / 16;
        if (n == 0) {
            rlog(l_warning, "rewatch_clauses", __LINE__,
                 [] { return zt::ssb("rewatch_clauses: clause size = 0; (%d)", 0).c_str(); });
            internal_error = true;
            return;
        }
        rewatch_large_clause(c);
    }
}

// The order made by zevodo_sort_literals decides which pair is watched: the literals that end up
// at positions 0 and 1. If sorting fails, the clause keeps its order, gets no watches here and
// false is returned.
bool rure_solver::rewatch_large_clause(clause* c) {
    const uint32_t n = c->size();
    sort_buffer.resize(n);
    for (uint32_t i = 0; i < n; ++i) sort_buffer[i] = c->lit(i);
    const bool sorted = zevodo_sort_literals(n, sort_buffer.data());
    for (uint32_t i = 0; sorted && i < n; ++i) c->set_lit(i, sort_buffer[i]);
    sort_buffer.clear();
    if (!sorted) return false;
    // The literals may have changed places, so an earlier search position no longer means
    // anything; 2 is the first position after the watched pair.
    c->set_searched(2);
    const uint32_t ref = reference_of(c);
    zevodo_watch_blocking(c->lit(0), c->lit(1), ref);
    zevodo_watch_blocking(c->lit(1), c->lit(0), ref);
    return true;
}

} // namespace rure

namespace rure {

void rure_solver::update_first_reducible(uint64_t end, const clause* c) {
    first_reducible = c != nullptr && reference_of(c) < end ? reference_of(c) : INVALID_REF;
}

void rure_solver::update_last_irredundant(uint64_t end, const clause* c) {
    last_irredundant = c != nullptr && reference_of(c) < end ? reference_of(c) : INVALID_REF;
}

// Clauses move, but watch lists and assignment records are not touched. A clause reference held
// elsewhere may no longer match afterwards, so callers must hold none or rebuild them.
void rure_solver::zevodo_dense_collect() {
    profile_scope scope(profiles, kis_profile_module::collect);
    stats.inc(stat_id::garbage_collections);
    stats.inc(stat_id::dense_garbage_colls);
    zevodo_report(true, 'G', "garbage_collection");
    dense_sweep_garbage_clauses();
    zevodo_report(true, 'C', "rewatch_clauses");
}

void rure_solver::dense_sweep_garbage_clauses() {
    const uint64_t old_end = arena.size();
    uint64_t dst = 0, garbage = 0;
    const clause* first_red = nullptr;
    const clause* last_irr = nullptr;
    for (uint64_t src = 0; src < old_end;) {
        clause* c = clause_at(static_cast<uint32_t>(src));
        // src steps on before the move below, which may overwrite this clause's header when the
        // gap is smaller than the clause.
        src += footprint_bytes(c) / 16;
        if (c->garbage()) {
            zevodo_delete_clause(c);
            ++garbage;
        } else {
            const uint32_t n = c->size();
            clause* d = clause_at(static_cast<uint32_t>(dst));
            if (d != c) std::memmove(static_cast<void*>(d), c, clause::header_bytes + 4ull * n);
            // The moved clause keeps its literals and its size; a shrunken tail is left behind.
            d->set_flags_word(static_cast<uint16_t>(d->flags_word() & ~(clause::f_garbage | clause::f_shrunken)));
            if (d->redundant()) {
                if (first_red == nullptr && !d->keep()) first_red = d;
            } else {
                last_irr = d;
            }
            dst += clause::words_for(n);
        }
    }
    // The two pointers are turned into references before the arena shrinks, because pointers would
    // not survive a reallocation.
    update_first_reducible(dst, first_red);
    update_last_irredundant(dst, last_irr);
    const std::string bytes = bytes_text((old_end - dst) * 16);
    if (!quiet_mode) {
        rure_phase("collect", stat_id::garbage_collections, zt::ssb("flushed <%zu> large garbage clauses", garbage).c_str());
        rure_phase("collect", stat_id::garbage_collections, zt::ssb("collected %s in total", bytes).c_str());
    }
    if (metrics_mode) stats.add(stat_id::allocated_collected, (old_end - dst) * 16);
    set_arena_end(dst);
    zevodo_shrink_arena();
}

} // namespace rure
