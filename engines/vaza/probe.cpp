// The probing phase between searches: substitution of equivalent literals, duplicate binary
// clauses, and its schedule.
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

bool InternalState::probing() const {
    if (!opts.probe_use) return false;
    if (!preprocessing && !opts.inprocessing) return false;
    if (stats.probings > 0 && stats.reductions == probe_mark_reductions) return false;
    return stats.conflicts >= lim.probe;
}

void InternalState::probe(bool update_limits) {
    if (unsat) return;
    if (level() > 0) backtrack(0);
    if (!propagate()) {
        learn_empty_clause();
        return;
    }
    ++stats.probings;
    decompose();
    mark_duplicated_binary_clauses_as_garbage();
    decompose();
    probe_mark_propagations = stats.propagations;
    if (update_limits) {
        lim.probe = stats.conflicts + param_int(vaza_param::probe_interval) * (stats.probings + 1);
        probe_mark_reductions = stats.reductions;
    }
}

} // namespace vaza
