// Backtracking with out-of-order literals kept, and the target and best phase bookkeeping.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::update_target_and_best() {
    const bool pending = last_rephase != 0 && stats.conflicts > last_run.rephase.conflicts;
    if (pending) {
        target_assigned = 0;
        if (last_rephase == 'B') best_assigned = 0;
    }
    if (static_cast<int64_t>(conflict_free_trail) > target_assigned) {
        copy_phases(phases.target);
        target_assigned = static_cast<int64_t>(conflict_free_trail);
    }
    if (static_cast<int64_t>(conflict_free_trail) > best_assigned) {
        copy_phases(phases.best);
        best_assigned = static_cast<int64_t>(conflict_free_trail);
    }
    if (pending) {
        report(last_rephase, 0);
        last_rephase = 0;
    }
}

void InternalState::backtrack(int new_level) {
    if (new_level >= level()) return;
    ++stats.backtracks;
    update_target_and_best();
    const size_t assigned = static_cast<size_t>(levels[static_cast<size_t>(new_level) + 1].trail);
    notify_backtrack(new_level);
    if (external_prop_active() && notified > assigned) notified = assigned;
    size_t j = assigned;
    for (size_t i = assigned; i < trail.size(); ++i) {
        const int lit = trail[i];
        const int v = std::abs(lit);
        Var& x = vtab[v];
        if (x.level <= new_level) {
            // Placed by chronological assignment below the new level: it stays.
            x.trail = static_cast<int>(j);
            trail[j++] = lit;
            continue;
        }
        values[lit] = 0;
        values[-lit] = 0;
        if (!scores.contains(v)) scores.push_back(v);
        if (btab[v] > queue.bumped) {
            queue.unassigned = v;
            queue.bumped = btab[v];
        }
    }
    trail.resize(j);
    // Kept literals are propagated again: their watch lists may have been skipped through blocking
    // literals of the levels just undone.
    if (propagated > assigned) propagated = assigned;
    if (propagated2 > assigned) propagated2 = assigned;
    if (conflict_free_trail > assigned) conflict_free_trail = assigned;
    flip_propagated = 0;
    // Kept literals are reported again: the propagator has just unwound them.
    if (j > assigned) notify_assignments();
    levels.resize(static_cast<size_t>(new_level) + 1);
    if (new_level == 0) external_changed_trail = false;
}

} // namespace vaza
