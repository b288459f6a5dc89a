// The local MIP search engine: allocation, start point, moves' bookkeeping, best points,
// verification, results, the convergence-speed monitor and the search loop.
#include "engines/lp/localmip/lm_engine.h"

#include <algorithm>
#include <cmath>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/lp/localmip/lm_log.h"

namespace zt::lmip {

using zt::logs::level_type;

statistics::statistics(double lower, size_t max_size) : max_stat_size(max_size), speed_lower_bound(lower) {}

void statistics::add_measurement(double obj_value, double time) {
    // calc_speed divides by the time between two neighbours, so once two or more measurements are
    // held, one with the same time as the last is dropped.
    if (measurements.size() > 1 && measurements.back().time == time) return;
    measurements.push_back({obj_value, time});
}

// Change in percent of the larger objective value per second. Going from 200 to 190 in 2 seconds
// gives 10 * 100 / 200 / 2 = 2.5.
double statistics::calc_speed(const stat_data& newer, const stat_data& older) {
    const double larger = std::max(newer.obj_value, older.obj_value);
    return std::fabs(newer.obj_value - older.obj_value) * 100.0 / std::fabs(larger) / (newer.time - older.time);
}

void statistics::calc_stats() {
    size_t n = measurements.size();
    // The first measurement is thrown away as soon as a second one exists, and that call computes
    // no speed. The running sum therefore starts with the pair after it.
    if (drop_first) {
        if (n > 1) {
            measurements.pop_front();
            drop_first = false;
        }
        return;
    }
    // speed_sum covers the neighbouring pairs in the window. With a maximum of 10, the eleventh
    // measurement first takes out the speed of the oldest pair, which needs both entries and so
    // comes before pop_front; adding the newest pair brings the sum back to nine speeds, the n - 1
    // used for the average.
    if (n > max_stat_size) {
        speed_sum -= calc_speed(measurements[1], measurements[0]);
        measurements.pop_front();
        --n;
    }
    if (n >= 2) {
        speed_sum += calc_speed(measurements[n - 1], measurements[n - 2]);
        avg_speed = speed_sum / static_cast<double>(n - 1);
    }
}

bool statistics::check_stats() const {
    // A window that is not yet full passes, so LocalSearch does not stop on the strength of a few
    // early improvements.
    if (measurements.size() < max_stat_size) return true;
    return avg_speed > speed_lower_bound;
}

local_mip::local_mip(const model_con_util* cons, const model_var_util* vars, const common_settings* s)
    : modelConUtil(cons), modelVarUtil(vars), settings(s), speedMonitor(s->speed_lb, 10) {}

double local_mip::elapsed_seconds() const {
    return static_cast<double>(zt::get_system_time() - searchClock.start_time) / 1000000.0;
}

void local_mip::Allocate(size_t seed) {
    liftStep = tightStepUnsat = tightStepSat = flipStep = randomStep = restartTimes = lastImproveStep = 0;
    breakStep = settings->break_step;
    smoothProbability = settings->smooth_probability;
    tabuBase = settings->tabu_base;
    // ApplyMove draws the tabu tenure modulo this value, so it must be at least 1 even when the
    // setting is 0.
    tabuVariation = std::max<size_t>(settings->tabu_variation, 1);
    sampleUnsat = settings->sample_unsat;
    bmsUnsatInfeas = settings->bms_unsat_infeas;
    bmsUnsatFeas = settings->bms_unsat_feas;
    sampleSat = settings->sample_sat;
    bmsSat = settings->bms_sat;
    bmsFlip = settings->bms_flip;
    bmsRandom = settings->bms_random;
    isBin = modelVarUtil->isBin;
    isKeepFeas = isFoundFeasible = isVerified = isBest = false;
    bestOBJ = std::numeric_limits<double>::infinity();
    speedMonitor.clear();
    localVarUtil.Allocate(modelVarUtil->varNum, modelConUtil->conSet[0].varIdxSet.size());
    localConUtil.Allocate(modelConUtil->conNum);
    // Row 0 is the objective. It gets a tolerance but no right-hand side from the model, which is
    // why the loop starts at 1; InitState gives it its bound.
    localConUtil.conSet[0].tolerance = settings->feasibility_tol;
    for (size_t i = 1; i < modelConUtil->conNum; ++i) {
        localConUtil.conSet[i].RHS = modelConUtil->conSet[i].RHS;
        localConUtil.conSet[i].tolerance = settings->feasibility_tol;
    }
    for (size_t v = 0; v < modelVarUtil->varNum; ++v) {
        if (modelVarUtil->varSet[v].type == var_type::binary) localVarUtil.binaryIdx.push_back(v);
    }
    // The generator takes 32 bits, so seeds that differ only in higher bits produce the same
    // search.
    randomGen.set_seed(static_cast<uint32_t>(seed));
}

void local_mip::InitSolution() {
    for (size_t v = 0; v < modelVarUtil->varNum; ++v) {
        const model_var& m = modelVarUtil->varSet[v];
        double& x = localVarUtil.varSet[v].nowValue;
        // Picks the value nearest to zero within the bounds: [3, 8] gives 3, [-8, -3] gives -3 and
        // [-1, 4] gives 0.
        x = m.lowerBound > 0 ? m.lowerBound : (m.upperBound < 0 ? m.upperBound : 0.0);
    }
}

// Sums one row over the best stored point or the current one, as the flag says. The search uses
// the current point, VerifySolution the best one; a row without terms gives 0.
double local_mip::lhs_from_scratch(const model_con& con, bool best) const {
    double sum = 0.0;
    for (size_t p = 0; p < con.coeffSet.size(); ++p) {
        const local_var& l = localVarUtil.varSet[con.varIdxSet[p]];
        sum += con.coeffSet[p] * (best ? l.bestValue : l.nowValue);
    }
    return sum;
}

void local_mip::InitState() {
    for (size_t i = 1; i < modelConUtil->conNum; ++i) {
        local_con& c = localConUtil.conSet[i];
        c.LHS = lhs_from_scratch(modelConUtil->conSet[i], false);
        if (c.UNSAT()) localConUtil.insertUnsat(i);
    }
    local_con& obj = localConUtil.conSet[0];
    // With no best point yet, the objective row must not restrict anything. UpdateBestSolution
    // replaces the infinity with a finite bound.
    obj.RHS = std::numeric_limits<double>::infinity();
    obj.LHS = lhs_from_scratch(modelConUtil->conSet[0], false);
}

// Shifts one variable and brings every row that contains it up to date. Bounds are not checked
// here, so the caller has to choose a delta that keeps the variable inside them; VerifySolution
// rejects a best point that lies outside.
void local_mip::ApplyMove(size_t var, double delta) {
    local_var& l = localVarUtil.varSet[var];
    l.nowValue += delta;
    const model_var& m = modelVarUtil->varSet[var];
    const double tol = settings->feasibility_tol;
    for (size_t c : m.conIdxSet) {
        local_con& s = localConUtil.conSet[c];
        // Left-hand sides are recomputed from all terms so they never drift from the point.
        const double lhs = lhs_from_scratch(modelConUtil->conSet[c], false);
        // The objective row stays out of the unsatisfied list, because LocalSearch takes an empty
        // list to mean a feasible point. For the other rows SAT() has to be asked before s.LHS is
        // overwritten, and only a change of state touches the list, so a row that stays violated
        // is not inserted again.
        if (c != 0) {
            const bool was_sat = s.SAT();
            const bool is_sat = lhs < s.RHS + tol;
            if (was_sat && !is_sat) localConUtil.insertUnsat(c);
            else if (!was_sat && is_sat) localConUtil.RemoveUnsat(c);
        }
        s.LHS = lhs;
    }
    // With tabuBase 3 and tabuVariation 10 the tenure is 3 to 12 steps. Only the opposite
    // direction is marked: an increase at step 100 with tenure 5 sets allowDecStep to 105 and
    // leaves allowIncStep alone. A delta of zero is booked as a decrease.
    const size_t tenure = tabuBase + draw_mod(tabuVariation);
    if (delta > 0) {
        l.lastIncStep = curStep;
        l.allowDecStep = curStep + tenure;
    } else {
        l.lastDecStep = curStep;
        l.allowIncStep = curStep + tenure;
    }
}

// Takes the current point as the best without testing it, so the caller must first see that no row
// is unsatisfied.
void local_mip::UpdateBestSolution() {
    lastImproveStep = curStep;
    for (local_var& l : localVarUtil.varSet) l.bestValue = l.nowValue;
    local_con& obj = localConUtil.conSet[0];
    bestOBJ = obj.LHS;
    // The next point has to improve by at least optimal_tol to be taken: a best of 50 with a
    // tolerance of 0.01 sets the bound to 49.99.
    obj.RHS = bestOBJ - settings->optimal_tol;
    speedMonitor.add_measurement(GetObjValue(), elapsed_seconds());
    speedMonitor.calc_stats();
}

bool local_mip::timeout() const {
    const double e = elapsed_seconds();
    // lastImproveTime moves only when a best point is recorded. On a cleared engine without a
    // feasible point it is 0, so the relative cutoff then counts from the start of the search.
    return e - lastImproveTime > settings->relative_cutoff || e > settings->absolute_cutoff;
}

// Checks the stored best point rather than the current one, recomputing each row from its terms.
// When no point was ever recorded bestOBJ is infinite, so the final comparison fails and the
// result is false.
bool local_mip::VerifySolution() const {
    for (size_t v = 0; v < modelVarUtil->varNum; ++v) {
        if (!modelVarUtil->varSet[v].InBound(localVarUtil.varSet[v].bestValue)) return false;
    }
    for (size_t i = 1; i < modelConUtil->conNum; ++i) {
        const model_con& c = modelConUtil->conSet[i];
        const double lhs = lhs_from_scratch(c, true);
        if (lhs > settings->feasibility_tol + c.RHS) {
            lm_log(level_type::notice, "VerifySolution", __LINE__,
                   [&] { return zt::ssb("LM: lhs = %f;  rhs = %f", lhs, c.RHS).c_str(); });
            return false;
        }
    }
    const double obj = lhs_from_scratch(modelConUtil->conSet[0], true);
    return settings->verify_tol > std::fabs(obj - bestOBJ);
}

void local_mip::get_solution(std::vector<double>& sol) const {
    // Without a verified feasible point sol keeps whatever the caller had in it.
    if (!isFoundFeasible || !isVerified) return;
    lm_log(level_type::info, "get_solution", __LINE__, [] { return "LM: LocalMIP found feasible solution: "; });
    const model_var_util& vars = *modelVarUtil;
    const size_t n = vars.colNames.size();
    sol.assign(n, 0.0);
    double sum = 0.0;
    for (size_t j = 0; j < n; ++j) {
        // The result follows the original column order, and variables are matched to columns by
        // name, since a column may have no variable in the search model.
        const auto it = vars.name2idx.find(vars.colNames[j]);
        double x;
        if (it != vars.name2idx.end()) {
            x = localVarUtil.varSet[it->second].bestValue;
        } else {
            // No variable for this column: 0 brought into the column's bounds.
            const double lo = j < vars.colLower.size() ? vars.colLower[j] : 0.0;
            const double up = j < vars.colUpper.size() ? vars.colUpper[j] : 0.0;
            x = lo > 0 ? lo : (up < 0 ? up : 0.0);
        }
        sol[j] = x == 0.0 ? 0.0 : x; // -0.0 is stored as +0.0
        if (j < vars.colCost.size()) sum += sol[j] * vars.colCost[j];
    }
    const double obj = GetObjValue();
    // The tolerance grows with the objective: 1e-9 for values up to 1, but 0.005 at 5000000. A
    // mismatch is only logged and sol is still delivered; the negated test also catches NaN.
    const double tol = std::max(1e-9, 1e-9 * std::max(std::fabs(sum), std::fabs(obj)));
    if (!(std::fabs(sum - obj) <= tol)) {
        lm_log(level_type::warning, "get_solution", __LINE__, [&] {
            return zt::ssb("LM: Different objective values obj_val = %f, ObjVal = %f ", sum, obj).c_str();
        });
    }
}

void local_mip::PrintSol() const {
    lm_log(level_type::info, "PrintSol", __LINE__, [] { return "LM: best-found solution:"; });
    lm_log(level_type::info, "PrintSol", __LINE__,
           [] { return zt::ssb("LM: %-50s        %s", "Variable name", "Variable value").c_str(); });
    for (size_t v = 0; v < modelVarUtil->varNum; ++v) {
        const double x = localVarUtil.varSet[v].bestValue;
        // Zero values are left out, so a variable missing from the list has the value 0.
        if (x == 0.0) continue;
        lm_log(level_type::info, "PrintSol", __LINE__,
               [&] { return zt::ssb("LM: %-50s        %f", modelVarUtil->varSet[v].name, x).c_str(); });
    }
}

void local_mip::print() const {
    // Each format takes exactly one size_t. A value of another type needs its own line, as bestOBJ
    // and subscore have below.
    const struct {
        const char* format;
        size_t value;
    } counts[] = {{"curStep = %zu", curStep},
                  {"smoothProbability = %zu", smoothProbability},
                  {"tabuBase = %zu", tabuBase},
                  {"tabuVariation = %zu", tabuVariation},
                  {"liftStep = %zu", liftStep},
                  {"breakStep = %zu", breakStep},
                  {"tightStepUnsat = %zu", tightStepUnsat},
                  {"tightStepSat = %zu", tightStepSat},
                  {"flipStep = %zu", flipStep},
                  {"randomStep = %zu", randomStep},
                  {"lastImproveStep = %zu", lastImproveStep},
                  {"restartTimes = %zu", restartTimes},
                  {"sampleUnsat = %zu", sampleUnsat},
                  {"bmsUnsatInfeas = %zu", bmsUnsatInfeas},
                  {"bmsUnsatFeas = %zu", bmsUnsatFeas},
                  {"sampleSat = %zu", sampleSat},
                  {"bmsSat = %zu", bmsSat},
                  {"bmsFlip = %zu", bmsFlip},
                  {"bmsRandom = %zu", bmsRandom},
                  {"restartStep = %zu", restartStep}};
    for (const auto& c : counts) {
        lm_log(level_type::info, "print", __LINE__, [&c] { return zt::ssb(c.format, c.value).c_str(); });
    }
    lm_log(level_type::info, "print", __LINE__, [this] { return zt::ssb("bestOBJ = %f", bestOBJ).c_str(); });
    lm_log(level_type::info, "print", __LINE__,
           [this] { return zt::ssb("subscore = %d", static_cast<int>(subscore)).c_str(); });
    const struct {
        const char* format;
        bool value;
    } flags[] = {{"isFoundFeasible = %d", isFoundFeasible}, {"isVerified = %d", isVerified}, {"isBest = %d", isBest},
                 {"isBin = %d", isBin},                     {"isKeepFeas = %d", isKeepFeas}};
    for (const auto& f : flags) {
        lm_log(level_type::info, "print", __LINE__,
               [&f] { return zt::ssb(f.format, static_cast<int>(f.value)).c_str(); });
    }
    localVarUtil.print();
    localConUtil.print();
}

void local_mip::clear() {
    localConUtil.clear();
    localVarUtil.clear();
    isFoundFeasible = isVerified = isBest = isBin = isKeepFeas = false;
    // The copies of the settings go to zero too, so Allocate must fill them again before the next
    // search; LocalSearch does this itself.
    curStep = smoothProbability = tabuBase = tabuVariation = 0;
    liftStep = breakStep = tightStepUnsat = tightStepSat = flipStep = randomStep = lastImproveStep = restartTimes = 0;
    sampleUnsat = bmsUnsatInfeas = bmsUnsatFeas = sampleSat = bmsSat = bmsFlip = bmsRandom = restartStep = 0;
    bestOBJ = std::numeric_limits<double>::infinity();
    subscore = 0;
    lastImproveTime = 0.0;
    speedMonitor.clear();
    // LocalSearch starts the clock and leaves it running when it returns, so it is stopped here.
    if (searchClock.running) searchClock.stop();
}

void local_mip::Restart() {
    ++restartTimes;
    lastImproveStep = curStep;
    // The loop over the rows below lists every violated row afresh; entries left from the old
    // point would be stale or appear twice.
    localConUtil.unsatConIdxs.clear();
    for (size_t v = 0; v < modelVarUtil->varNum; ++v) {
        const model_var& m = modelVarUtil->varSet[v];
        local_var& l = localVarUtil.varSet[v];
        if (m.type == var_type::binary) {
            l.nowValue = static_cast<double>(draw_mod(2));
        } else if (m.type == var_type::integer && m.lowerBound > -1e15 && m.upperBound < 1e15) {
            // Bounds [2, 6] give a span of 5, so a draw of 0 to 4 yields 2 to 6. The 1e15 limits
            // keep the span within what a double holds exactly and size_t can take; wider integers
            // are treated like continuous variables.
            const double span = m.upperBound - m.lowerBound + 1.0;
            l.nowValue = m.lowerBound + static_cast<double>(draw_mod(static_cast<size_t>(span)));
        } else {
            l.nowValue = m.lowerBound > 0 ? m.lowerBound : (m.upperBound < 0 ? m.upperBound : 0.0);
        }
        // Remainders 51 to 99 pass, so about 49 percent of the variables return to their best
        // value and the new start mixes the best point with fresh values. Before a feasible point
        // exists no number is drawn here.
        if (isFoundFeasible && mt() % 100 > 50) l.nowValue = l.bestValue;
        l.allowIncStep = l.allowDecStep = 0;
        l.lastIncStep = l.lastDecStep = curStep;
    }
    for (size_t i = 1; i < modelConUtil->conNum; ++i) {
        local_con& c = localConUtil.conSet[i];
        c.LHS = lhs_from_scratch(modelConUtil->conSet[i], false);
        if (c.UNSAT()) localConUtil.insertUnsat(i);
        c.weight = 1;
    }
    // Only the left-hand side and the weight are renewed. The bound on the objective stays, so a
    // restarted search still has to beat the best point found.
    localConUtil.conSet[0].LHS = lhs_from_scratch(modelConUtil->conSet[0], false);
    localConUtil.conSet[0].weight = 1;
}

bool local_mip::LocalSearch(size_t seed, double target) {
    Allocate(seed);
    InitSolution();
    InitState();
    size_t iterations = 0;
    size_t feasibleCount = 0;
    curStep = 0;
    // The timeout test and the speed measurements read this clock, so it has to run before the
    // first pass.
    searchClock.start();
    for (;;) {
        ++iterations;
        if (localConUtil.unsatConIdxs.empty()) {
            const local_con& obj = localConUtil.conSet[0];
            // The first feasible point is taken at any objective value, later ones only when they
            // meet the bound set by UpdateBestSolution.
            if (!isFoundFeasible || obj.LHS <= obj.RHS) {
                ++feasibleCount;
                UpdateBestSolution();
                lastImproveTime = elapsed_seconds();
                isFoundFeasible = true;
            }
            const bool lifted = LiftMoveWithoutBreak();
            if (target >= GetObjValue()) {
                isBest = true;
                break;
            }
            ++curStep;
            if (timeout() || !speedMonitor.check_stats()) break;
            // After a lift the next pass starts at the top, where the moved point can be recorded
            // as the new best. Without one the pass goes on to the moves below and counts a second
            // step there, so steps can exceed iterations.
            if (lifted) continue;
        }
        if (timeout()) break;
        if (!speedMonitor.check_stats()) break;
        if (UnsatTightMove()) {
            ++curStep;
            continue;
        }
        // smoothProbability counts in ten-thousandths: at 1, draws of 2 to 9999 update the weights
        // and only 0 and 1 smooth them. This is reached when no tight move was made, and the
        // random move that follows changes the point as well.
        if (draw_mod(10000) > smoothProbability) UpdateWeight();
        else SmoothWeight();
        RandomTightMove();
        ++curStep;
    }
    // Runs however the loop ended, including on a timeout, so a best point found before the cutoff
    // can still be returned.
    isVerified = VerifySolution();
    lm_log(level_type::info, "LocalSearch", __LINE__, [&] {
        return zt::ssb("LM: global iters = %zu, feasible solutions found = %zu, steps = %zu", iterations, feasibleCount,
                       curStep)
            .c_str();
    });
    return isFoundFeasible && isVerified;
}

} // namespace zt::lmip
