// Shrinking of the learned clause block by block (one block per decision level): a block implied by
// a single literal of its level is replaced by that literal's negation; otherwise its literals are
// minimised one by one.
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Undoes a failed attempt. shrinkable_vars lists each flagged variable, so the flags are cleared
// without a scan over all variables.
void rure_solver::reset_shrinkable() {
    for (const uint32_t v : shrinkable_vars) assigned[v].set_flag(assigned_t::a_shrinkable, false);
    shrinkable_vars.clear();
}

// The counterpart of reset_shrinkable for success: the variables visited on the way to the single
// literal are handed to mark_minimized as removable.
void rure_solver::mark_shrinkable_as_removable() {
    for (const uint32_t v : shrinkable_vars) {
        assigned[v].set_flag(assigned_t::a_shrinkable, false);
        mark_minimized(v, true);
    }
    shrinkable_vars.clear();
}

// Returns 1 if the literal is newly opened on the block's level, 0 if it needs no work and -1 if
// it prevents shrinking. Literals of level 0 are fixed and never count.
int rure_solver::shrink_literal(uint32_t lvl, uint32_t lit) {
    assigned_t& a = assigned[lit >> 1];
    const uint32_t l = a.level();
    if (l == 0 || a.flag(assigned_t::a_shrinkable)) return 0;
    if (l < lvl) {
        if (a.flag(assigned_t::a_removable)) return 0;
        // A literal from a lower level would have to be added to the clause unless it is implied
        // by the rest. Only shrink level 3 and above spends the effort to find that out.
        if (shrink_level < 3) return -1;
        return zevodo_minimize_literal(lit, false) ? 0 : -1;
    }
    // The flag makes a second visit return 0, so a variable reached along several reasons is
    // counted as open once.
    a.set_flag(assigned_t::a_shrinkable, true);
    shrinkable_vars.push_back(lit >> 1);
    return 1;
}

uint32_t rure_solver::shrink_along_reason(uint32_t lvl, uint32_t uip, bool resolve_large, bool& failed) {
    const assigned_t& a = assigned[uip >> 1];
    // For a binary reason the field holds the other literal itself, not a clause reference, so it
    // must not be dereferenced.
    if (a.binary()) return shrink_literal(lvl, a.reason()) == 1 ? 1 : 0;
    // A decision or unit has no clause to resolve with, and larger reasons are followed only if
    // resolve_large allows it.
    if (!resolve_large || a.reason() == INVALID_REF || a.reason() == REASON_UNIT) {
        failed = true;
        return 0;
    }
    const clause* c = zevodo_dereference_clause(a.reason());
    if (c == nullptr) {
        rlog(l_error, "shrink_along_large", __LINE__,
             [&a] { return zt::ssb("Unable to shrink along large (ref = <%d>)", int(a.reason())).c_str(); });
        failed = true;
        return 0;
    }
    if (opt_minimize_ticks > 0) stats.inc(stat_id::search_ticks);
    uint32_t added = 0;
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t other = c->lit(i);
        if (other == uip) continue;
        const int r = shrink_literal(lvl, other);
        if (r < 0) {
            failed = true;
            break;
        }
        added += static_cast<uint32_t>(r);
    }
    return added;
}

// Walks the trail backwards from the block's latest literal, replacing each flagged literal by its
// reason. open counts flagged literals not yet resolved; when one is left, it alone implies the
// block. Returns how many literals were saved, so a block of 3 gives 2, or 0 if the block was left
// as it was.
uint64_t rure_solver::shrink_block(size_t begin, size_t end, uint32_t lvl, uint64_t max_trail) {
    uint64_t open = 0;
    for (size_t i = begin; i < end; ++i) {
        if (learned_lits[i] == INVALID_LIT) continue;
        open += shrink_literal(lvl, learned_lits[i]) == 1 ? 1 : 0;
    }
    const bool resolve_large = shrink_level > 1;
    uint64_t cursor = max_trail;
    for (;;) {
        uint32_t uip;
        for (;;) {
            uip = trail[cursor];
            // Position 0 is examined but not stepped past, which keeps the unsigned cursor from
            // wrapping; the test after the loop decides whether that literal is flagged.
            if (cursor == 0) break;
            --cursor;
            if (assigned[uip >> 1].flag(assigned_t::a_shrinkable)) break;
        }
        if (!assigned[uip >> 1].flag(assigned_t::a_shrinkable)) {
            reset_shrinkable();
            return 0;
        }
        if (open == 1) {
            uint64_t removed = 0;
            for (size_t i = begin; i < end; ++i) {
                if (learned_lits[i] != INVALID_LIT) ++removed;
                learned_lits[i] = INVALID_LIT;
            }
            // The trail holds true literals while the learned clause holds false ones, hence the
            // flipped sign bit.
            learned_lits[begin] = uip ^ 1u;
            assigned_t& a = assigned[uip >> 1];
            // The new literal's variable may not have been seen in analysis, so it is recorded
            // like the others.
            if (!a.analyzed()) {
                a.set_flag(assigned_t::a_analyzed, true);
                analyzed_vars.push_back(uip >> 1);
            }
            mark_shrinkable_as_removable();
            return removed - 1;
        }
        bool failed = false;
        open += shrink_along_reason(lvl, uip, resolve_large, failed);
        // Takes off the literal just resolved: with 2 open and 1 added by the reason, 2 stay open.
        --open;
        if (failed) {
            reset_shrinkable();
            return 0;
        }
    }
}

uint64_t rure_solver::minimize_block(size_t begin, size_t end) {
    uint64_t removed = 0;
    for (size_t i = begin; i < end; ++i) {
        const uint32_t l = learned_lits[i];
        if (l == INVALID_LIT) continue;
        if (zevodo_minimize_literal(l, true)) {
            learned_lits[i] = INVALID_LIT;
            ++removed;
        }
    }
    return removed;
}

void rure_solver::zevodo_shrink_clause() {
    profile_scope scope(profiles, kis_profile_module::shrink);
    uint64_t shrunken = 0, minimized = 0;
    size_t end = learned_lits.size();
    // The literal at index 0 never belongs to a block and is left alone.
    while (end > 1) {
        // The block of one level: the literals from the end backwards up to a higher level.
        size_t begin = end;
        uint32_t lvl = INVALID_LIT;
        uint64_t max_trail = 0;
        while (begin > 1) {
            const uint32_t l = learned_lits[begin - 1];
            if (l >= 2 * vars) {
                is_valid_index(l);
                rlog(l_error, "next_block", __LINE__, [l] { return zt::ssb("Invalid literal <%d> in next_block().", int(l)).c_str(); });
                internal_error = true;
                return;
            }
            const uint32_t ll = var_level(l);
            // The last literal fixes the block's level and a higher one ends it, so the literals
            // after index 0 must be sorted by falling level. Levels 7, 5, 5, 3, 3, 3 give first
            // the block of three at 3, then the two at 5.
            if (lvl == INVALID_LIT) lvl = ll;
            else if (ll > lvl) break;
            const uint64_t tp = assigned[l >> 1].trail_pos();
            if (tp > max_trail) max_trail = tp;
            --begin;
        }
        if (begin == end) {
            rlog(l_error, "minimize_and_shrink_block", __LINE__,
                 [] { return "Block is empty in minimize_and_shrink_block()"; });
            internal_error = true;
            break;
        }
        // A single literal cannot be replaced by anything shorter.
        if (end - begin >= 2) {
            const uint64_t s = shrink_block(begin, end, lvl, max_trail);
            if (s == 0) {
                const uint64_t m = minimize_block(begin, end);
                minimized += m;
                shrunken += m;
            } else {
                shrunken += s;
            }
        }
        end = begin;
    }
    // Removed literals were only overwritten with INVALID_LIT so that block indices stayed valid;
    // now the gaps are closed in order.
    size_t j = 0;
    for (size_t i = 0; i < learned_lits.size(); ++i)
        if (learned_lits[i] != INVALID_LIT) learned_lits[j++] = learned_lits[i];
    learned_lits.resize(j);
    stats.add(stat_id::literals_shrunken, shrunken);
    stats.add(stat_id::literals_min_shrunken, minimized);
    zevodo_reset_poisoned();
}

} // namespace rure
