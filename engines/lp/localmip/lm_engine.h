#pragma once
// The local MIP search engine: one local search over a local MIP model (read-only, not owned)
// from the point nearest to zero, with tight, flip, lift and random moves and constraint
// weighting, stopped by a target objective, relative and absolute time limits and a convergence
// speed floor. Used by one thread at a time; it draws only from its own random generator.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "core/base_random.h"
#include "core/dispatcher.h"
#include "engines/lp/localmip/lm_model.h"
#include "engines/lp/localmip/lm_settings.h"
#include "engines/lp/localmip/lm_state.h"

namespace zt::lmip {

// Convergence-speed monitor: a window of (objective, time) measurements and the average speed
// between consecutive ones, in percent of the objective per second.
class statistics {
public:
    struct stat_data {
        double obj_value = 0.0;
        double time = 0.0;
    };

    statistics(double speed_lower_bound, size_t max_stat_size);
    void add_measurement(double obj_value, double time);
    void calc_stats();
    static double calc_speed(const stat_data& newer, const stat_data& older);
    // True while the window is not full; then whether the average speed is above the floor.
    bool check_stats() const;
    void clear() { measurements.clear(); }
    size_t get_stat_size() const { return measurements.size(); }
    double get_avg_speed() const { return avg_speed; }
    double get_speed_lower_bound() const { return speed_lower_bound; }
    void print() const {}

private:
    size_t max_stat_size;
    double speed_lower_bound;
    double speed_sum = 0.0;
    double avg_speed = 0.0;
    std::deque<stat_data> measurements;
    bool drop_first = true;
};

class local_mip {
public:
    local_mip(const model_con_util* cons, const model_var_util* vars, const common_settings* settings);

    // Runs one search; true when a feasible point was found and verified.
    bool LocalSearch(size_t seed, double target);
    // The best point, one value per LP column (columns without a variable get 0 clamped into
    // their bounds); left unchanged unless a verified feasible point exists.
    void get_solution(std::vector<double>& sol) const;
    double get_obj_value() const { return GetObjValue(); }
    void print() const;
    void PrintSol() const;
    void clear();

    // The moves' building blocks.
    void ApplyMove(size_t var, double delta);
    int mt() const { return randomGen.generate_int(); }
    // r mod n with r read as an unsigned 64-bit number after sign extension.
    size_t draw_mod(size_t n) const { return static_cast<size_t>(static_cast<uint64_t>(static_cast<int64_t>(mt())) % n); }
    double GetObjValue(double internal) const { return modelConUtil->MIN * (internal + modelVarUtil->objBias); }
    double GetObjValue() const { return GetObjValue(bestOBJ); }

    bool TightDelta(const local_con& con, const model_con& mcon, size_t j, double& delta) const;
    int64_t TightScore(const model_var& var, double delta);
    bool UnsatTightMove();
    bool SatTightMove(std::vector<bool>& scoreTable, std::vector<size_t>& binaryList);
    bool FlipMove(std::vector<bool>& scoreTable, std::vector<size_t>& binaryList);
    void RandomTightMove();
    void UpdateWeight();
    void SmoothWeight();
    bool LiftMoveWithoutBreak();

    // The engine's state; read by tests and the moves.
    const model_con_util* modelConUtil;
    const model_var_util* modelVarUtil;
    const common_settings* settings;
    local_var_util localVarUtil;
    local_con_util localConUtil;
    size_t curStep = 0;
    random_generator randomGen;
    size_t smoothProbability = 0;
    size_t tabuBase = 0;
    size_t tabuVariation = 0;
    bool isFoundFeasible = false;
    bool isVerified = false;
    bool isBest = false;
    size_t liftStep = 0;
    size_t breakStep = 0;
    size_t tightStepUnsat = 0;
    size_t tightStepSat = 0;
    size_t flipStep = 0;
    size_t randomStep = 0;
    size_t lastImproveStep = 0;
    size_t restartTimes = 0;
    bool isBin = false;
    bool isKeepFeas = false;
    size_t sampleUnsat = 0;
    size_t bmsUnsatInfeas = 0;
    size_t bmsUnsatFeas = 0;
    size_t sampleSat = 0;
    size_t bmsSat = 0;
    size_t bmsFlip = 0;
    size_t bmsRandom = 0;
    size_t restartStep = 0;
    double bestOBJ = std::numeric_limits<double>::max();
    int64_t subscore = 0;
    double lastImproveTime = 0.0;
    statistics speedMonitor;
    zt::events::timer searchClock;

    // Internal steps of the search, public for tests.
    void Allocate(size_t seed);
    void InitSolution();
    void InitState();
    void UpdateBestSolution();
    bool VerifySolution() const;
    bool timeout() const;
    void Restart();
    double elapsed_seconds() const;

private:
    enum class collect_rule { repair, slack };
    enum class tabu_rule { normal, reversal };
    // Candidate moves making constraint c tight (or moving to a bound) into tempVarIdxs/tempDeltas.
    void collect_candidates(size_t c, collect_rule rule, tabu_rule tabu);
    // Partial shuffle keeping at most limit candidates; false when none is left to score.
    bool bms_cut(size_t limit, size_t& count);
    // The best-scoring candidate among the first count; binaries scored once per move via the table.
    bool choose_best(size_t count, std::vector<bool>& scoreTable, std::vector<size_t>& binaryList, size_t& var,
                     double& delta);
    double lhs_from_scratch(const model_con& con, bool best) const;
    void lift_interval(size_t term);
    std::vector<size_t> binaryList_;
};

} // namespace zt::lmip
