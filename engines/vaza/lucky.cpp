// Lucky phases before the search: eight fixed assignment strategies, each assigning every variable
// by decisions and propagation; the first one that ends without a conflict leaves a model on the
// trail.
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

// Tries fixed assignments that may satisfy the formula without search. The strategies share three
// results: 10 for a model, left on the trail; 0 for a conflict or a clause that does not fit; 101
// for termination. Failures go through unlucky, which returns to level 0 and drops the conflict,
// so that the next strategy starts from the root assignment. lucky_phases runs them in turn until
// a result is nonzero.
int InternalState::unlucky(int status) {
    if (level() > 0) backtrack(0);
    conflict = nullptr;
    return status;
}

int InternalState::lucky_phases() {
    // The strategies choose decisions without looking at the assumptions or the constraint, so
    // they are skipped when either is present.
    if (!param_bool(vaza_param::lucky) || !assumptions.literals.empty() || !constraint.empty() || external_prop)
        return 0;
    start(profile_module::search);
    start(profile_module::lucky);
    ++stats.lucky_tried;
    lucky_searching = true;
    int res = trivially_false_satisfiable();
    if (!res) res = trivially_true_satisfiable();
    if (!res) res = forward_true_satisfiable();
    if (!res) res = forward_false_satisfiable();
    if (!res) res = backward_false_satisfiable();
    if (!res) res = backward_true_satisfiable();
    if (!res) res = positive_horn_satisfiable();
    if (!res) res = negative_horn_satisfiable();
    // Termination stops the remaining strategies just as a success does, but is passed on as no
    // result.
    if (res == 101) res = 0;
    if (res == 10) ++stats.lucky_succeeded;
    report('l', 1);
    lucky_searching = false;
    stop(profile_module::lucky);
    stop(profile_module::search);
    return res;
}

// Decides lit and propagates; false on a conflict.
bool InternalState::lucky_assign(int lit) {
    search_assume_decision(lit);
    return propagate();
}

int InternalState::lucky_sweep(bool ascending, bool positive, unsigned factor, int64_t& counter) {
    for (int k = 1; k <= max_var; ++k) {
        if (terminated_asynchronously(factor)) return unlucky(101);
        const int v = ascending ? k : max_var + 1 - k;
        // Variables set at the root or by earlier propagation keep their value, whatever the
        // sweep's sign.
        if (values[v] != 0) continue;
        if (!lucky_assign(positive ? v : -v)) return unlucky(0);
    }
    ++counter;
    return 10;
}

// Tests whether giving all unassigned variables one sign satisfies each irredundant clause. With
// positive false, (1 -4) passes if 4 is unassigned; (1 2) fails unless one literal is already
// true.
int InternalState::lucky_precheck(bool positive) {
    for (const Clause* c : clauses) {
        if (terminated_asynchronously(100)) return unlucky(101);
        if (c->garbage || c->redundant) continue;
        bool ok = false;
        for (const int lit : *c) {
            if (values[lit] > 0 || (values[lit] == 0 && (lit > 0) == positive)) {
                ok = true;
                break;
            }
        }
        if (!ok) return unlucky(0);
    }
    return 10;
}

int InternalState::trivially_false_satisfiable() {
    const int res = lucky_precheck(false);
    if (res != 10) return res;
    return lucky_sweep(true, false, 10, stats.lucky.trivially_false);
}

int InternalState::trivially_true_satisfiable() {
    const int res = lucky_precheck(true);
    if (res != 10) return res;
    return lucky_sweep(true, true, 10, stats.lucky.trivially_true);
}

// These four sweep without the precheck and leave it to propagation to set variables the other way
// where a clause demands it.
int InternalState::forward_false_satisfiable() { return lucky_sweep(true, false, 100, stats.lucky.forward_false); }
int InternalState::forward_true_satisfiable() { return lucky_sweep(true, true, 10, stats.lucky.forward_true); }
int InternalState::backward_false_satisfiable() { return lucky_sweep(false, false, 10, stats.lucky.backward_false); }
int InternalState::backward_true_satisfiable() { return lucky_sweep(false, true, 10, stats.lucky.backward_true); }

// Satisfies the clauses one by one, then gives the rest the opposite sign. For positive, an open
// clause (-1 2 3) gets 2 decided if it is unassigned; an open clause without an unassigned
// positive literal ends the strategy. Values are read afresh, so earlier decisions may already
// satisfy a clause.
int InternalState::horn_satisfiable(bool positive, int64_t& counter) {
    for (const Clause* c : clauses) {
        if (terminated_asynchronously(10)) return unlucky(101);
        if (c->garbage || c->redundant) continue;
        int pick = 0;
        bool sat = false;
        for (const int lit : *c) {
            if (values[lit] > 0) {
                sat = true;
                break;
            }
            if (pick == 0 && values[lit] == 0 && (lit > 0) == positive) pick = lit;
        }
        if (sat) continue;
        if (pick == 0) return unlucky(0);
        if (!lucky_assign(pick)) return unlucky(0);
    }
    return lucky_sweep(true, !positive, 10, counter);
}

int InternalState::positive_horn_satisfiable() { return horn_satisfiable(true, stats.lucky.positive_horn); }
int InternalState::negative_horn_satisfiable() { return horn_satisfiable(false, stats.lucky.negative_horn); }

} // namespace vaza
