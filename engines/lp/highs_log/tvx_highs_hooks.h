#pragma once
// Hooks through which the HiGHS MIP solver reaches talvex's local MIP heuristic. Like the log
// routing, this small library depends on nothing of the system: the LP engines install the
// runner at run time. Without a runner a local MIP run reports that the model was not loaded.
#include <vector>

class HighsLp;

namespace linhg {

// The four settings the MIP solver passes from its options.
struct local_mip_request {
    double feasibility_tol;
    double relative_cutoff;
    double absolute_cutoff;
    double speed_lb;
};

// One local MIP run over the MIP solver's working model: 0 found (outputs written), 1 model not
// loadable, 13 no solution.
using local_mip_runner = int (*)(const HighsLp* model, const local_mip_request& request, double& obj_value,
                                 std::vector<double>& solution);

void set_local_mip_runner(local_mip_runner runner);
int run_local_mip(const HighsLp* model, const local_mip_request& request, double& obj_value,
                  std::vector<double>& solution);

} // namespace linhg
