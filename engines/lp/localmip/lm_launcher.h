#pragma once
// Entry of the local MIP heuristic: one search over a HiGHS model with the fixed seed 2823, or
// one search per seed on named threads keeping the best. Keeps nothing between calls: every
// search builds a fresh solver. Results: 0 found (outputs written), 1 model not loadable,
// 13 no solution (outputs untouched).
#include <cstddef>
#include <vector>

#include "engines/lp/localmip/lm_settings.h"

class HighsLp;

namespace zt::lmip {

class local_mip_solver_launcher {
public:
    struct task_result {
        int status = 13;
        double obj_value = 0.0;
        std::vector<double> solution;
    };

    // model: not owned; alive and unchanged while the launcher runs.
    local_mip_solver_launcher(const HighsLp* model, const common_settings& settings);
    int run(double& obj_value, std::vector<double>& solution);
    int run_parallel(double& obj_value, std::vector<double>& solution, const std::vector<size_t>& seeds);

    bool verbose = false; // logs the loaded model and the best solution

private:
    const HighsLp* model_;
    common_settings settings_;
};

} // namespace zt::lmip
