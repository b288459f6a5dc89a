// The lift move: at a feasible point, one objective variable moves as far as every constraint
// allows, in the direction that lowers the objective most. Intervals survive between lift moves.
#include <cmath>
#include <limits>

#include "engines/lp/localmip/lm_engine.h"

namespace zt::lmip {

// Improves the objective by moving one of its variables as far as bounds and constraints permit.
// For one objective term, the interval starts as the distance to the variable's bounds and shrinks
// with each constraint the variable is in. The move itself picks the term with the largest drop,
// applies it and refreshes just the terms that share a constraint with the moved variable.
// isKeepFeas says that the stored intervals may be reused; while it is false they are all rebuilt
// first.
void local_mip::lift_interval(size_t term) {
    const model_con& obj = modelConUtil->conSet[0];
    const size_t v = obj.varIdxSet[term];
    const model_var& m = modelVarUtil->varSet[v];
    const local_var& l = localVarUtil.varSet[v];
    double& lower = localVarUtil.lowerDeltaInLiftMove[term];
    double& upper = localVarUtil.upperDeltaInLifiMove[term];
    lower = m.lowerBound - l.nowValue;
    upper = m.upperBound - l.nowValue;
    const double tol = settings->feasibility_tol;
    for (size_t k = 0; k < m.conIdxSet.size(); ++k) {
        const size_t c = m.conIdxSet[k];
        if (c == 0) continue;
        const model_con& mc = modelConUtil->conSet[c];
        const local_con& s = localConUtil.conSet[c];
        const size_t pos = m.posInCon[k];
        const double a = mc.coeffSet[pos];
        if (std::fabs(s.LHS - s.RHS) < tol) {
            if (a > 0) upper = 0.0;
            else lower = 0.0;
        } else {
            double d;
            if (TightDelta(s, mc, pos, d)) {
                if (a > 0 && upper > d) upper = d;
                else if (a < 0 && lower < d) lower = d;
            }
        }
        if (lower >= upper) break;
    }
}

bool local_mip::LiftMoveWithoutBreak() {
    const model_con& obj = modelConUtil->conSet[0];
    const size_t terms = obj.varIdxSet.size();
    if (terms == 0) {
        isKeepFeas = false;
        return false;
    }
    if (!isKeepFeas) {
        for (size_t i = 0; i < terms; ++i) lift_interval(i);
    }
    bool found = false;
    size_t best_var = 0;
    double best_delta = 0.0;
    double best_change = 0.0;
    size_t best_step = std::numeric_limits<size_t>::max();
    for (size_t i = 0; i < terms; ++i) {
        double& lower = localVarUtil.lowerDeltaInLiftMove[i];
        double& upper = localVarUtil.upperDeltaInLifiMove[i];
        // Both ends are equal when the variable has no room left, for example 0 and 0.
        if (lower == upper) continue;
        const size_t v = obj.varIdxSet[i];
        const model_var& m = modelVarUtil->varSet[v];
        const local_var& l = localVarUtil.varSet[v];
        // InBound compares strictly, so an infinite end fails as well and becomes 0; a variable
        // without a limit is never moved by an infinite step.
        if (!m.InBound(l.nowValue + lower)) lower = 0.0;
        if (!m.InBound(l.nowValue + upper)) upper = 0.0;
        const double c = obj.coeffSet[i];
        const double delta = c > 0 ? lower : upper;
        const double change = c * delta;
        const size_t step = delta < 0 ? l.lastDecStep : l.lastIncStep;
        // Coefficient 3 with a lower end of -2 gives a change of -6. Changes within optimal_tol of
        // the best go to the variable that has waited longest since it last moved that way. Near
        // the start this can accept a zero step, which the test after the loop rejects.
        if (change < best_change || (change < best_change + settings->optimal_tol && step < best_step)) {
            found = true;
            best_var = v;
            best_delta = delta;
            best_change = change;
            best_step = step;
        }
    }
    if (found && best_delta != 0.0) {
        ++liftStep;
        ApplyMove(best_var, best_delta);
        isKeepFeas = true;
        std::unordered_set<size_t>& affected = localVarUtil.affectedVar;
        affected.clear();
        // This follows ApplyMove because the new intervals are computed from the moved values and
        // left-hand sides.
        for (size_t c : modelVarUtil->varSet[best_var].conIdxSet) {
            if (c == 0) continue;
            for (size_t v : modelConUtil->conSet[c].varIdxSet) affected.insert(v);
        }
        for (size_t v : affected) {
            const size_t term = modelVarUtil->varIdx2ObjIdx[v];
            if (term != c_no_index) lift_interval(term);
        }
        return true;
    }
    isKeepFeas = false;
    return false;
}

} // namespace zt::lmip
