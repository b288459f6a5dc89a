// Per-variable state: array sizing by the doubling policy, activation and deactivation with the
// queue and heap, scheduling marks, external literal import and the literal order for watching.
#include <bit>
#include <cstdlib>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// ---- resizing -----------------------------------------------------------------------------------

void rure_solver::zevodo_enlarge_variables(uint32_t new_vars) {
    // `vars` counts the variables in use and `size` those the tables have room for, so a request
    // that fits only raises `vars`.
    if (vars >= new_vars) return;
    if (size < new_vars) {
        uint64_t n;
        if (size == 0) {
            n = new_vars;
        } else {
            // Once the tables hold something, growth lands on a power of two: size 4 with new_vars
            // 5 gives 8, while size 6 with new_vars 7 restarts at 2 and passes 4 to reach 8. The
            // first allocation is exact, because doubling 0 would never get anywhere.
            n = std::has_single_bit(size) ? 2ull * size : 2ull;
            while (n < new_vars) n *= 2;
        }
        zevodo_increase_size(static_cast<uint32_t>(n));
    }
    vars = new_vars;
}

bool rure_solver::zevodo_increase_size(uint32_t new_size) {
    // This only grows the tables: a request at or below the present size succeeds without change.
    // `vars` is left alone, since the new entries are room and not yet variables.
    if (size >= new_size) return true;
    const uint32_t old_size = size;
    assigned.resize(new_size);
    var_flags.resize(new_size);
    links.resize(new_size);
    // Tables indexed by literal need two entries per variable, at 2 * idx and 2 * idx + 1. The
    // 2ull factor forces 64-bit arithmetic, as a 32-bit product would wrap from 2^31 variables on.
    // New entries start at 0, which means unmarked and unassigned.
    marks.resize(2ull * new_size, 0);
    watches.resize(2ull * new_size);
    values.resize(2ull * new_size, 0);
    reallocate_trail(size, new_size);
    if (scores) scores->resize_heap(new_size);
    zevodo_increase_phases(new_size);
    size = new_size;
    if (metrics_mode) {
        rlog(l_info, "zevodo_increase_size", __LINE__, [=] {
            // The memory count is not tracked: it carries 0.
            return zt::ssb("%s after increasing size from <%u> to <%u>", "0 bytes", old_size, new_size).c_str();
        });
    }
    return true;
}

void rure_solver::reallocate_trail(uint32_t, uint32_t new_size) {
    // Only capacity is reserved, so the trail's contents and length stay as they are. A smaller
    // new_size does nothing, which is why the call from zevodo_decrease_size leaves the trail's
    // memory alone.
    if (trail.capacity() < new_size) trail.reserve(new_size);
}

void rure_solver::zevodo_decrease_size() {
    // The tables are cut to the variables in use, which gives up the spare room left by doubling.
    // Shrinking may move the storage, so no pointer or reference into these tables may be held
    // across the call.
    const uint32_t n = vars;
    assigned.resize(n);
    assigned.shrink_to_fit();
    var_flags.resize(n);
    var_flags.shrink_to_fit();
    links.resize(n);
    links.shrink_to_fit();
    marks.resize(2ull * n);
    marks.shrink_to_fit();
    values.resize(2ull * n);
    values.shrink_to_fit();
    watches.resize(2ull * n);
    watches.shrink_to_fit();
    reallocate_trail(size, n);
    if (scores) scores->resize_heap(n);
    zevodo_decrease_phases(n);
    size = n;
}

namespace {
// This is the size of one element alone; memory that an element owns elsewhere is not included.
template <class table> constexpr uint64_t entry_bytes = sizeof(typename table::value_type);
} // namespace

uint64_t rure_solver::table_bytes_per_variable() {
    // One entry per variable or two per literal in each table zevodo_increase_size grows, the
    // score heap (position, score, heap slot), the import and export entries and the witness entry.
    return entry_bytes<decltype(assigned)> + entry_bytes<decltype(var_flags)> + entry_bytes<decltype(links)> +
           entry_bytes<decltype(trail)> +
           2 * (entry_bytes<decltype(marks)> + entry_bytes<decltype(values)> + entry_bytes<decltype(watches)>) +
           entry_bytes<decltype(saved_phases)> + entry_bytes<decltype(target_phases)> +
           entry_bytes<decltype(best_phases)> + entry_bytes<decltype(heap_t::pos)> +
           entry_bytes<decltype(heap_t::score)> + entry_bytes<decltype(heap_t::stack)> +
           entry_bytes<decltype(imports)> + entry_bytes<decltype(export_lits)> + sizeof(int);
}

bool rure_solver::zevodo_reserve(uint32_t max_var) {
    // The all-ones value is refused and shows up in the log as -1 because of the int cast. Any
    // other value is used as an exact table size, without the doubling of
    // zevodo_enlarge_variables.
    if (max_var == 0xFFFFFFFFu) {
        rlog(l_error, "zevodo_reserve", __LINE__,
             [max_var] { return zt::ssb("Invalid maximum variable argument = <%d>", int(max_var)).c_str(); });
        return false;
    }
    return zevodo_increase_size(max_var);
}

// ---- flags and activation -----------------------------------------------------------------------

bool rure_solver::activate_literal(uint32_t lit) {
    const uint32_t idx = lit >> 1;
    flags& f = var_flags[idx];
    // An already active variable counts as success, so a list with repeated literals activates
    // each variable once and links it into the queue once.
    if (f.has(flags::active)) return true;
    const uint32_t pos = 2 * idx;
    if (f.has(flags::fixed) || f.has(flags::eliminated)) {
        rlog(l_warning, "activate_literal", __LINE__, [&] {
            return zt::ssb("Activating literal <%d> failed: fixed flag = <%d>, eliminated flag = <%d>", int(pos),
                           int(f.has(flags::fixed)), int(f.has(flags::eliminated))).c_str();
        });
        return false;
    }
    f.set(flags::active);
    ++active;
    stats.inc(stat_id::variables_activated);
    index_links& l = links[idx];
    // The variable is appended at the tail of the doubly linked queue. If the queue was empty it
    // becomes `first` as well as `last`.
    l.prev = queue.last;
    l.next = INVALID_IDX;
    if (queue.last == INVALID_IDX) queue.first = idx;
    else links[queue.last].next = idx;
    queue.last = idx;
    // Stamps grow from the front of the queue to the back, so the new tail takes the next higher
    // one. At the 32-bit maximum an increment would wrap to 0 and break that order, so the stamps
    // are reassigned instead, after the variable has been linked in.
    if (queue.stamp == 0xFFFFFFFFu) zevodo_reassign_queue_stamps();
    else l.stamp = ++queue.stamp;
    // An unassigned variable at the tail has the highest stamp, so the search position moves to
    // it, and the cached stamp must move along with it.
    if (values[pos] == 0) {
        queue.search_idx = idx;
        queue.search_stamp = l.stamp;
    }
    zevodo_check_queue();
    if (scores) {
        // The counter already includes this activation, so the first variable gets score 0, the
        // second 0.5 and the fourth 0.75. Later variables start higher, but stay below 1.
        const double n = static_cast<double>(stats.get(stat_id::variables_activated));
        scores->update(idx, 1.0 - 1.0 / n);
    }
    ++unassigned;
    if (!f.has(flags::eliminate_candidate) && !f.has(flags::fixed)) {
        f.set(flags::eliminate_candidate);
        stats.inc(stat_id::variables_removed);
    }
    if (!f.has(flags::subsume_candidate)) {
        f.set(flags::subsume_candidate);
        stats.inc(stat_id::variables_added);
    }
    // A freshly activated variable must have no value for either literal and no saved, target or
    // best phase; each check reports the first one found set.
    const auto fail = [&](const char* format, int a, int b) {
        rlog(l_warning, "activate_literal", __LINE__, [&] { return zt::ssb(format, int(pos), a, b).c_str(); });
        return false;
    };
    if (values[pos] != 0)
        return fail("Activating literal <%d> failed: value of literal is invalid (%d)", values[pos], 0);
    if (values[pos + 1] != 0)
        return fail("Activating literal <%d> failed: not_value of literal is invalid (%d)", values[pos + 1], 0);
    if (saved_phases[idx] != 0)
        return fail("Activating literal <%d> failed: saved index <%d> of literal is invalid (%d)", int(idx), saved_phases[idx]);
    if (target_phases[idx] != 0)
        return fail("Activating literal <%d> failed: target index <%d> of literal is invalid (%d)", int(idx), target_phases[idx]);
    if (best_phases[idx] != 0)
        return fail("Activating literal <%d> failed: best index <%d> of literal is invalid (%d)", int(idx), best_phases[idx]);
    return true;
}

bool rure_solver::zevodo_activate_literals(uint32_t count, const uint32_t* lits) {
    // Activation stops at the first refusal; the literals before it stay active.
    for (uint32_t i = 0; i < count; ++i)
        if (!activate_literal(lits[i])) return false;
    return true;
}

void rure_solver::deactivate_variable(uint32_t idx) {
    flags& f = var_flags[idx];
    f.clear(flags::active);
    --active;
    index_links& l = links[idx];
    // The search position must leave this variable while its links are still intact, as they are
    // cleared below. The successor is preferred, then the predecessor; if the queue becomes empty,
    // the position is INVALID_IDX with stamp 0.
    if (queue.search_idx == idx) {
        const uint32_t to = l.next != INVALID_IDX ? l.next : l.prev;
        queue.search_idx = to;
        queue.search_stamp = to != INVALID_IDX ? links[to].stamp : 0;
    }
    if (l.prev != INVALID_IDX) links[l.prev].next = l.next;
    else queue.first = l.next;
    if (l.next != INVALID_IDX) links[l.next].prev = l.prev;
    else queue.last = l.prev;
    l.prev = INVALID_IDX;
    l.next = INVALID_IDX;
    zevodo_check_queue();
    if (scores && scores->contains(idx)) scores->remove(idx);
}

void rure_solver::zevodo_mark_added_literals(uint32_t count, const uint32_t* lits) {
    for (uint32_t i = 0; i < count; ++i) {
        flags& f = var_flags[lits[i] >> 1];
        // Testing the flag first makes the counter grow once per newly flagged variable, not once
        // per literal.
        if (!f.has(flags::subsume_candidate)) {
            f.set(flags::subsume_candidate);
            stats.inc(stat_id::variables_added);
        }
    }
}

void rure_solver::zevodo_mark_removed_literals(const clause* c) {
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        flags& f = var_flags[c->lit(i) >> 1];
        if (!f.has(flags::eliminate_candidate) && !f.has(flags::fixed)) {
            f.set(flags::eliminate_candidate);
            stats.inc(stat_id::variables_removed);
        }
    }
}

void rure_solver::zevodo_mark_fixed_literal(uint32_t lit) {
    const uint32_t idx = lit >> 1;
    var_flags[idx].set(flags::fixed);
    // deactivate_variable lowers `active` and unlinks the variable unconditionally, so it may run
    // only for a variable that is active.
    if (var_flags[idx].has(flags::active)) deactivate_variable(idx);
    stats.inc(stat_id::units);
    fixed_units.push_back(export_literal(lit));
}

void rure_solver::zevodo_mark_eliminated_variable(uint32_t idx) {
    var_flags[idx].set(flags::eliminated);
    if (var_flags[idx].has(flags::active)) deactivate_variable(idx);
    // From here on the import entry's literal field holds a position in eliminated_values instead
    // of an internal literal. The eliminated flag tells the two meanings apart.
    const int e = export_lits.at(idx);
    import_t& entry = imports.at(static_cast<size_t>(e));
    entry.set_eliminated(true);
    entry.set_lit(static_cast<uint32_t>(eliminated_values.size()));
    eliminated_values.push_back(0);
    --unassigned;
}

// ---- import -------------------------------------------------------------------------------------

void rure_solver::adjust_imports_for_external_literal(uint32_t eidx) {
    if (imports.size() <= eidx) imports.resize(static_cast<size_t>(eidx) + 1);
}

void rure_solver::adjust_exports_for_external_literal(uint32_t eidx) {
    // The next free index becomes the new variable, and both directions are recorded: imports maps
    // the external index to the positive literal 2 * idx, and export_lits maps idx back.
    const uint32_t idx = vars;
    zevodo_enlarge_variables(idx + 1);
    import_t& entry = imports[eidx];
    entry.set_lit(2 * idx);
    entry.set_imported(true);
    if (export_lits.size() <= idx) export_lits.resize(static_cast<size_t>(idx) + 1, 0);
    export_lits[idx] = static_cast<int>(eidx);
}

uint32_t rure_solver::import_literal(int elit) {
    const uint32_t eidx = static_cast<uint32_t>(std::abs(elit));
    adjust_imports_for_external_literal(eidx);
    // The eliminated flag has to be tested before lit() is read, because for an eliminated
    // variable that field is no literal. For the others the sign goes into the lowest bit: if
    // external 3 maps to literal 4, then -3 gives 5.
    if (imports.at(eidx).eliminated()) return INVALID_LIT;
    if (!imports[eidx].imported()) adjust_exports_for_external_literal(eidx);
    const uint32_t l = imports[eidx].lit();
    return elit < 0 ? (l | 1u) : l;
}

uint32_t rure_solver::zevodo_import_literal(int elit) {
    // With this option on, variables are numbered in the order they are first met. Otherwise the
    // code below imports all smaller external indices first, so that internal numbering follows
    // external numbering.
    if (params && opt_tumble_use) return import_literal(elit);
    const uint32_t eidx = static_cast<uint32_t>(std::abs(elit));
    if (eidx >= imports.size()) {
        uint32_t first = static_cast<uint32_t>(imports.size());
        // Slot 0 is created but never imported in this loop, because 0 has no sign and is no
        // external variable. With empty tables, -3 imports 1, 2 and 3 as literals 0, 2 and 4, and
        // returns 5.
        if (imports.empty()) {
            imports.resize(1);
            first = 1;
        }
        uint32_t last = INVALID_LIT;
        for (uint32_t i = first; i <= eidx; ++i) last = import_literal(static_cast<int>(i));
        if (last == INVALID_LIT) return INVALID_LIT;
        return elit < 0 ? (last | 1u) : last;
    }
    return import_literal(elit);
}

// ---- literal order for watching -----------------------------------------------------------------

int rure_solver::move_smallest_literal_to_front(bool satisfied_is_enough, uint32_t start, uint32_t n, uint32_t* lits) {
    if (n < 2) {
        rlog(l_error, "move_smallest_literal_to_front", __LINE__, [n] { return zt::ssb("Sort: size (%d) < 2", int(n)).c_str(); });
        return 101;
    }
    if (start >= n) {
        rlog(l_error, "move_smallest_literal_to_front", __LINE__,
             [=] { return zt::ssb("Sort: start pos (%d) >= size (%d)", int(start), int(n)).c_str(); });
        return 101;
    }
    if (values.size() < 2ull * vars) {
        rlog(l_error, "move_smallest_literal_to_front", __LINE__,
             [&] { return zt::ssb("Sort: value size (%zd) < lits (%d)", values.size(), int(2 * vars)).c_str(); });
        return 101;
    }
    const uint32_t a = lits[start];
    int u = values[a];
    // An unassigned literal cannot be beaten, nor can a true one when the caller accepts it, so
    // the scan ends at once.
    if (u == 0 || (u == 1 && satisfied_is_enough)) return u;
    uint32_t k = assigned[a >> 1].level();
    uint32_t best_pos = INVALID_IDX;
    for (uint32_t i = start + 1; i < n; ++i) {
        const uint32_t b = lits[i];
        const int v = values[b];
        if (v == 0 || (v == 1 && satisfied_is_enough)) {
            std::swap(lits[start], lits[i]);
            return v;
        }
        const uint32_t kb = assigned[b >> 1].level();
        // Among assigned literals a true one beats a false one, a true one is better at a lower
        // level, and a false one at a higher level, since backtracking frees it sooner. With false
        // literals at levels 2, 7 and 4, the one at level 7 is chosen.
        const bool better = (u < 0 && v > 0) || (u < 0 && v < 0 && kb > k) || (u > 0 && v > 0 && kb < k);
        if (better) {
            u = v;
            k = kb;
            best_pos = i;
        }
    }
    if (best_pos != INVALID_IDX) std::swap(lits[start], lits[best_pos]);
    return u;
}

bool rure_solver::zevodo_sort_literals(uint32_t n, uint32_t* lits) {
    // The first two positions are filled with the best literals for watching. The value 101 marks
    // bad arguments; it cannot be mistaken for a literal value, which is negative, 0 or 1.
    const int u = move_smallest_literal_to_front(false, 0, n, lits);
    if (u == 101) {
        internal_error = true;
        return false;
    }
    // With two literals, choosing the first has already settled the second.
    if (n <= 2) return true;
    // If the first literal is not false, a true literal is good enough for the second place. If it
    // is false, no better one existed, so all literals are false and the flag makes no difference.
    if (move_smallest_literal_to_front(u == 0 || u == 1, 1, n, lits) == 101) {
        internal_error = true;
        return false;
    }
    return true;
}

} // namespace rure
