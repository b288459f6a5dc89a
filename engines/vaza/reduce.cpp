// Clause-database reduction: the least useful unused redundant clauses are deleted, or all unused
// ones when flushing.
#include "engines/vaza/internal.h"

#include <algorithm>
#include <cmath>

namespace vaza {

// Decides when to shrink the redundant clauses and carries it out. The search loop calls reduce
// once reducing holds; flushing is asked only inside reduce and selects which of the two marking
// passes runs. Both passes only mark clauses, and garbage_collection follows them. Each run ends
// by setting the conflict count for the next one.
bool InternalState::reducing() const {
    return opts.reducing && stats.current.redundant != 0 && stats.conflicts >= lim.reduce;
}

bool InternalState::flushing() const { return opts.flush_use && stats.conflicts >= lim.flush; }

bool InternalState::propagate_out_of_order_units() {
    if (level() == 0) return true;
    bool found = false;
    // A literal above the first decision can still have level 0. Such a unit is propagated from
    // the root before clauses are judged, and a conflict there proves the formula unsatisfiable.
    for (size_t i = static_cast<size_t>(levels[1].trail); i < trail.size() && !found; ++i)
        found = vtab[std::abs(trail[i])].level == 0;
    if (!found) return true;
    backtrack(0);
    if (propagate()) return true;
    learn_empty_clause();
    return false;
}

void InternalState::mark_useless_redundant_clauses_as_garbage() {
    reduce_candidates.clear();
    reduce_candidates.reserve(static_cast<size_t>(std::max<int64_t>(0, stats.current.redundant)));
    for (Clause* c : clauses) {
        if (!c->redundant || c->garbage || c->reason) continue;
        // Each reduction uses up one credit: a clause with used at 2 survives two passes and is
        // considered in the third unless it is used again.
        if (c->used) {
            --c->used;
            continue;
        }
        if (c->hyper) {
            mark_garbage(*c);
            continue;
        }
        if (c->keep) continue;
        reduce_candidates.push_back(c);
    }
    // Highest glue comes first, then the largest size, so the front of the list is deleted. The
    // stable sort keeps ties in clause order.
    std::stable_sort(reduce_candidates.begin(), reduce_candidates.end(), [](const Clause* a, const Clause* b) {
        if (a->glue != b->glue) return a->glue > b->glue;
        return a->size > b->size;
    });
    const size_t n = reduce_candidates.size();
    // Integer percentage, rounded down: a target of 75 with 10 candidates deletes 7.
    size_t m = static_cast<size_t>(sopts.reduce_target) * n / 100;
    if (m > n) m = n;
    for (size_t i = 0; i < m; ++i) {
        mark_garbage(*reduce_candidates[i]);
        ++stats.reduced;
    }
    // Records the largest size and glue among the surviving candidates.
    lim.keptsize = lim.keptglue = 0;
    for (size_t i = m; i < n; ++i) {
        const Clause* c = reduce_candidates[i];
        lim.keptsize = std::max<int64_t>(lim.keptsize, c->size);
        lim.keptglue = std::max<int64_t>(lim.keptglue, c->glue);
    }
    reduce_candidates.clear();
}

void InternalState::mark_clauses_to_be_flushed() {
    for (Clause* c : clauses) {
        if (!c->redundant || c->garbage || c->reason) continue;
        if (c->used) {
            --c->used;
            continue;
        }
        mark_garbage(*c);
        if (c->hyper) ++stats.flushed_hyper;
        else ++stats.flushed_learned;
    }
}

void InternalState::reduce() {
    start(profile_module::reduce);
    ++stats.reductions;
    report('.', 1);
    const bool flush = flushing();
    if (flush) ++stats.flushes;
    if (!propagate_out_of_order_units()) {
        report(flush ? 'f' : '-');
        stop(profile_module::reduce);
        return;
    }
    mark_satisfied_clauses_as_garbage();
    // Must precede the marking passes, which skip clauses whose reason flag is set; without it a
    // clause that justifies a current assignment could be deleted.
    protect_reasons();
    if (flush) mark_clauses_to_be_flushed();
    else mark_useless_redundant_clauses_as_garbage();
    garbage_collection();
    // The gap grows with each run: an interval of 300 gives 600 after the first reduction and 900
    // after the second.
    int64_t delta = static_cast<int64_t>(sopts.reduce_interval) * (stats.reductions + 1);
    const int64_t c = stats.current.irredundant;
    // Large formulas wait longer, by the truncated decimal logarithm of c / 10000: 5000000 clauses
    // give 500, logarithm 2.69, factor 2.
    if (c > 100000) {
        delta *= static_cast<int64_t>(std::log(static_cast<double>(c) / 10000.0) / 2.302585092994046);
        if (delta <= 0) delta = 1;
    }
    lim.reduce = stats.conflicts + delta;
    if (flush) {
        // The flush interval grows geometrically, unlike the reduce interval above.
        inc.flush *= sopts.flush_factor;
        lim.flush = stats.conflicts + inc.flush;
    }
    last_run.reduce.conflicts = stats.conflicts;
    report(flush ? 'f' : '-');
    stop(profile_module::reduce);
}

} // namespace vaza
