// Tight, flip and random moves, their scores, and the constraint weighting.
#include <cmath>
#include <limits>

#include "engines/lp/localmip/lm_engine.h"

namespace zt::lmip {

namespace {
// Chooses and applies the tight, flip and random moves and adjusts the weights that score them.
// Tight and random moves gather pairs of variable and step in the shared lists tempVarIdxs and
// tempDeltas, thin them out by a random draw, score what is left and hand the winner to ApplyMove;
// flips draw binaries directly. UnsatTightMove is the entry that falls back to the other
// deterministic-score moves, whereas RandomTightMove also accepts a step that worsens the score.
// TightScore leaves its tie-breaker in the member subscore, so that must be read before the next
// call.
constexpr int64_t c_worst_subscore = -std::numeric_limits<int64_t>::max();
}

// Gives the step that brings the constraint to its right-hand side, and whether the variable stays
// in bounds. delta is written in both cases. Both constraint arguments must describe the same row,
// and the coefficient must not be zero.
bool local_mip::TightDelta(const local_con& con, const model_con& mcon, size_t j, double& delta) const {
    const double a = mcon.coeffSet[j];
    const size_t v = mcon.varIdxSet[j];
    const model_var& m = modelVarUtil->varSet[v];
    delta = (con.RHS - con.LHS) / a;
    // Rounding goes the way that keeps the left-hand side at or below RHS. With LHS 10 and RHS 7,
    // coefficient 2 gives -1.5 and then -2, coefficient -2 gives 1.5 and then 2; both end at LHS
    // 6.
    if (m.type != var_type::real) delta = a > 0 ? std::floor(delta) : std::ceil(delta);
    return m.InBound(localVarUtil.varSet[v].nowValue + delta);
}

void local_mip::collect_candidates(size_t c, collect_rule rule, tabu_rule tabu) {
    const model_con& m = modelConUtil->conSet[c];
    const local_con& s = localConUtil.conSet[c];
    const double tol = settings->feasibility_tol;
    for (size_t j = 0; j < m.coeffSet.size(); ++j) {
        const size_t v = m.varIdxSet[j];
        const model_var& mv = modelVarUtil->varSet[v];
        const local_var& l = localVarUtil.varSet[v];
        double delta;
        if (!TightDelta(s, m, j, delta)) {
            // When the full step leaves the bounds, the variable goes to a bound instead. Repair
            // wants a smaller left-hand side, so a positive coefficient heads for the lower bound;
            // slack wants to use up room and heads for the upper one. Negative coefficients swap
            // the two.
            const bool to_lower = (m.coeffSet[j] > 0) == (rule == collect_rule::repair);
            delta = (to_lower ? mv.lowerBound : mv.upperBound) - l.nowValue;
        }
        bool refused;
        if (tabu == tabu_rule::normal) {
            refused = (delta < 0 && curStep < l.allowDecStep) || (delta > 0 && curStep < l.allowIncStep);
        } else {
            // This weaker rule forbids just the immediate undo: a variable raised in step 9 may
            // not be lowered in step 10, but may be in step 11.
            refused = (delta < 0 && curStep == l.lastIncStep + 1) || (delta > 0 && curStep == l.lastDecStep + 1);
        }
        if (refused || std::fabs(delta) < tol) continue;
        localVarUtil.tempVarIdxs.push_back(v);
        localVarUtil.tempDeltas.push_back(delta);
    }
}

// count is written only on success, so callers start it at 0.
bool local_mip::bms_cut(size_t limit, size_t& count) {
    std::vector<size_t>& vars = localVarUtil.tempVarIdxs;
    std::vector<double>& deltas = localVarUtil.tempDeltas;
    const size_t n = vars.size();
    if (n == 0) return false;
    if (n <= limit) {
        count = n;
        return true;
    }
    if (limit == 0) return false;
    for (size_t k = 0; k < limit; ++k) {
        // Each draw picks from the positions not yet settled, so no candidate is taken twice: with
        // 5 candidates and limit 2, the first draw covers 0 to 4 and the second 1 to 4. Both lists
        // are swapped alike to keep each step with its variable.
        const size_t pick = k + draw_mod(n - k);
        std::swap(vars[k], vars[pick]);
        std::swap(deltas[k], deltas[pick]);
    }
    count = limit;
    return true;
}

// var and delta may have been overwritten even when this returns false, because a candidate
// scoring 0 is remembered and then rejected at the end.
bool local_mip::choose_best(size_t count, std::vector<bool>& scoreTable, std::vector<size_t>& binaryList, size_t& var,
                            double& delta) {
    int64_t best_score = 0;
    int64_t best_subscore = c_worst_subscore;
    bool found = false;
    for (size_t k = 0; k < count; ++k) {
        const size_t v = localVarUtil.tempVarIdxs[k];
        const double d = localVarUtil.tempDeltas[k];
        const model_var& m = modelVarUtil->varSet[v];
        if (m.type == var_type::binary) {
            // The marks outlive this call, so later fallback moves in the same step skip these
            // binaries too; binaryList tells the caller which marks to reset.
            if (scoreTable[v]) continue;
            scoreTable[v] = true;
            binaryList.push_back(v);
        }
        const int64_t s = TightScore(m, d);
        if (s > best_score || (s == best_score && subscore > best_subscore)) {
            best_score = s;
            best_subscore = subscore;
            var = v;
            delta = d;
            found = true;
        }
    }
    return found && best_score > 0;
}

// Sums weighted gains and losses over the variable's constraints without moving anything. For
// weight 4, LHS 8, RHS 5 and coefficient 1, a step of -3 repairs the row and earns 4, a step of -1
// only gets closer and earns 2, and a step of +1 costs 2.
int64_t local_mip::TightScore(const model_var& var, double delta) {
    int64_t score = 0;
    subscore = 0;
    const double tol = settings->feasibility_tol;
    for (size_t k = 0; k < var.conIdxSet.size(); ++k) {
        const size_t c = var.conIdxSet[k];
        const local_con& s = localConUtil.conSet[c];
        const double a = modelConUtil->conSet[c].coeffSet[var.posInCon[k]];
        const int64_t w = static_cast<int64_t>(s.weight);
        const double after = delta * a + s.LHS;
        if (c != 0) {
            const bool was_sat = s.SAT();
            const bool is_sat = after < s.RHS + tol;
            if (!was_sat && is_sat) score += w;
            else if (was_sat && !is_sat) score -= w;
            else if (!was_sat && !is_sat) score += after < s.LHS ? w / 2 : -(w / 2);
            // The tie-breaker rewards rows that end up with real room below RHS over those that
            // are just met.
            const bool was_slack = s.LHS < s.RHS - tol;
            const bool is_slack = after < s.RHS - tol;
            if (!was_slack && is_slack) subscore += w;
            else if (was_slack && !is_slack) subscore -= w;
        } else if (isFoundFeasible) {
            // Any step that does not lower the objective row, including one that leaves it equal,
            // costs the full weight.
            score += after < s.LHS ? w : -w;
            const bool was_below = s.LHS < s.RHS;
            const bool is_below = after < s.RHS;
            if (!was_below && is_below) subscore += w;
            else if (was_below && !is_below) subscore -= w;
        }
    }
    return score;
}

bool local_mip::UnsatTightMove() {
    std::vector<bool>& scoreTable = localVarUtil.scoreTable;
    std::vector<size_t>& binaryList = binaryList_;
    binaryList.clear();
    localVarUtil.tempVarIdxs.clear();
    localVarUtil.tempDeltas.clear();
    std::vector<size_t>& unsat = localConUtil.unsatConIdxs;
    if (!unsat.empty()) {
        if (unsat.size() > sampleUnsat) {
            std::vector<size_t>& sample = localConUtil.tempUnsatConIdxs;
            // The shuffle works on a copy, so the list of violated constraints keeps its order.
            sample.assign(unsat.begin(), unsat.end());
            for (size_t k = 0; k < sampleUnsat; ++k) std::swap(sample[k], sample[k + draw_mod(sample.size() - k)]);
            for (size_t k = 0; k < sampleUnsat; ++k) collect_candidates(sample[k], collect_rule::repair, tabu_rule::normal);
        } else {
            for (size_t k = 0; k < unsat.size(); ++k) collect_candidates(unsat[k], collect_rule::repair, tabu_rule::normal);
        }
    }
    bool result = false;
    size_t count = 0;
    bool fallback_sat;
    if (isFoundFeasible) {
        if (localConUtil.conSet[0].UNSAT() && !modelConUtil->conSet[0].coeffSet.empty()) {
            collect_candidates(0, collect_rule::repair, tabu_rule::normal);
        }
        fallback_sat = true;
        if (!bms_cut(bmsUnsatFeas, count)) count = 0;
    } else {
        fallback_sat = false;
        if (!bms_cut(bmsUnsatInfeas, count)) count = 0;
    }
    size_t var = 0;
    double delta = 0.0;
    if (count > 0 && choose_best(count, scoreTable, binaryList, var, delta)) {
        ++tightStepUnsat;
        ApplyMove(var, delta);
        result = true;
    } else if (fallback_sat) {
        // The flip is tried only if no satisfied constraint yielded a move.
        result = SatTightMove(scoreTable, binaryList) || FlipMove(scoreTable, binaryList);
    } else {
        result = FlipMove(scoreTable, binaryList);
    }
    // Clearing just the marked entries avoids a pass over all variables; the next call relies on
    // finding the table all false.
    for (size_t v : binaryList) scoreTable[v] = false;
    return result;
}

bool local_mip::SatTightMove(std::vector<bool>& scoreTable, std::vector<size_t>& binaryList) {
    const size_t conNum = modelConUtil->conNum;
    // Constraint 0 is the objective, so at most one row means nothing to sample, and draw_mod
    // below would divide by zero.
    if (conNum <= 1) return false;
    localVarUtil.tempVarIdxs.clear();
    localVarUtil.tempDeltas.clear();
    localConUtil.tempSatConIdxs.clear();
    localConUtil.sampleSet.clear();
    for (size_t k = 0; k < sampleSat; ++k) {
        // With conNum 4 the draw gives 0 to 2 and the result is 1 to 3, never the objective.
        // Repeated or violated rows still use up a try, so the sample can be smaller than
        // sampleSat.
        const size_t c = draw_mod(conNum - 1) + 1;
        if (localConUtil.sampleSet.count(c) != 0) continue;
        if (localConUtil.conSet[c].SAT() && !modelConUtil->conSet[c].inferSAT) {
            localConUtil.sampleSet.insert(c);
            localConUtil.tempSatConIdxs.push_back(c);
        }
    }
    for (size_t c : localConUtil.tempSatConIdxs) collect_candidates(c, collect_rule::slack, tabu_rule::normal);
    size_t count = 0;
    if (!bms_cut(bmsSat, count)) return false;
    size_t var = 0;
    double delta = 0.0;
    if (!choose_best(count, scoreTable, binaryList, var, delta)) return false;
    ++tightStepSat;
    ApplyMove(var, delta);
    return true;
}

bool local_mip::FlipMove(std::vector<bool>& scoreTable, std::vector<size_t>& binaryList) {
    const std::vector<size_t>& bins = localVarUtil.binaryIdx;
    if (bins.empty() || bmsFlip == 0) return false;
    int64_t best_score = 0;
    int64_t best_subscore = c_worst_subscore;
    bool found = false;
    size_t best_var = 0;
    double best_delta = 0.0;
    for (size_t k = 0; k < bmsFlip; ++k) {
        const size_t v = bins[draw_mod(bins.size())];
        // This also passes over binaries already scored by the tight moves of the same step. A
        // binary refused below for being tabu stays marked and is not drawn again.
        if (scoreTable[v]) continue;
        scoreTable[v] = true;
        binaryList.push_back(v);
        const local_var& l = localVarUtil.varSet[v];
        double delta;
        // Comparing with 0.5 instead of 1 still reads the state correctly if the value is slightly
        // off an integer.
        if (l.nowValue > 0.5) {
            delta = -1.0;
            if (curStep < l.allowDecStep) continue;
        } else {
            delta = 1.0;
            if (curStep < l.allowIncStep) continue;
        }
        const int64_t s = TightScore(modelVarUtil->varSet[v], delta);
        if (s > best_score || (s == best_score && subscore > best_subscore)) {
            best_score = s;
            best_subscore = subscore;
            best_var = v;
            best_delta = delta;
            found = true;
        }
    }
    if (!found || best_score <= 0) return false;
    ++flipStep;
    ApplyMove(best_var, best_delta);
    return true;
}

void local_mip::RandomTightMove() {
    localVarUtil.tempVarIdxs.clear();
    localVarUtil.tempDeltas.clear();
    const std::vector<size_t>& unsat = localConUtil.unsatConIdxs;
    if (!unsat.empty()) {
        collect_candidates(unsat[draw_mod(unsat.size())], collect_rule::repair, tabu_rule::reversal);
    }
    if (isFoundFeasible && localConUtil.conSet[0].UNSAT() && !modelConUtil->conSet[0].coeffSet.empty()) {
        collect_candidates(0, collect_rule::repair, tabu_rule::normal);
    }
    size_t count = 0;
    if (!bms_cut(bmsRandom, count)) return;
    // Starting far below zero lets a losing step win, so this can leave a point where no move
    // scores above zero.
    int64_t best_score = -100000000000ll;
    int64_t best_subscore = c_worst_subscore;
    bool found = false;
    size_t best_var = 0;
    double best_delta = 0.0;
    for (size_t k = 0; k < count; ++k) {
        const size_t v = localVarUtil.tempVarIdxs[k];
        const double d = localVarUtil.tempDeltas[k];
        const int64_t s = TightScore(modelVarUtil->varSet[v], d);
        if (s > best_score || (s == best_score && subscore > best_subscore)) {
            best_score = s;
            best_subscore = subscore;
            best_var = v;
            best_delta = d;
            found = true;
        }
    }
    if (found && best_delta != 0.0) {
        ++randomStep;
        ApplyMove(best_var, best_delta);
    }
}

// Each violated constraint gains 1, which makes repairing it worth more in TightScore. With none
// violated the objective gains instead, but only once a feasible point is known; before that
// nothing changes.
void local_mip::UpdateWeight() {
    if (!localConUtil.unsatConIdxs.empty()) {
        for (size_t c : localConUtil.unsatConIdxs) ++localConUtil.conSet[c].weight;
    } else if (isFoundFeasible) {
        ++localConUtil.conSet[0].weight;
    }
}

void local_mip::SmoothWeight() {
    for (size_t c = 0; c < modelConUtil->conNum; ++c) {
        local_con& s = localConUtil.conSet[c];
        // The guard stops weights at 0, where a row no longer affects any score. The loop includes
        // row 0, so the objective's weight shrinks too while that row is satisfied.
        if (s.SAT() && s.weight > 0) --s.weight;
    }
}

} // namespace zt::lmip
