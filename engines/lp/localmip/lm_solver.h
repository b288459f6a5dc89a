#pragma once
// One local MIP search from start to end: a HiGHS model loaded into the local MIP tables (every
// row a <= constraint, the objective minimised), shrunk by singleton-row bounds and elimination of
// fixed variables, then searched. A solver is loaded and run by one thread.
#include <cstddef>
#include <vector>

#include "engines/lp/localmip/lm_engine.h"

class HighsLp;

namespace zt::lmip {

class LocalMIPSolver {
public:
    explicit LocalMIPSolver(const common_settings& settings);

    // Builds and shrinks the model; false (with its warning) for an unsupported or infeasible
    // model: a free row, semi-continuous or semi-integer columns, missing or duplicate names.
    bool load_model(const HighsLp* model);
    bool run(size_t seed, double target) { return engine_.LocalSearch(seed, target); }
    void get_solution(std::vector<double>& sol) const { engine_.get_solution(sol); }
    double get_obj_value() const { return engine_.get_obj_value(); }
    void print_info() const;
    void print_solution() const { engine_.PrintSol(); }
    void clear();

    void PushCoeffVarIdx(size_t conIdx, double coeff, const std::string& name);
    void TightenBoundVar(model_con& con);
    bool TightenBound();
    bool TightBoundGlobally();
    bool SetVarType();
    void SetVarIdx2ObjIdx();

    const model_con_util& cons() const { return modelConUtil_; }
    const model_var_util& vars() const { return modelVarUtil_; }
    size_t deleteConNum = 0;
    size_t deleteVarNum = 0;
    size_t inferVarNum = 0;

private:
    common_settings settings_;
    model_con_util modelConUtil_;
    model_var_util modelVarUtil_;
    local_mip engine_;
    std::vector<size_t> fixedIdxs;
    bool integralityMarker = false;
};

} // namespace zt::lmip
