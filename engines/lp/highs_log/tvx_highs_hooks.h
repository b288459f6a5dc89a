#pragma once
// Hooks through which HiGHS reaches talvex: the MIP solver's local MIP heuristic and presolve's
// check of the run's stop request. Like the log routing, this small library depends on nothing of
// the system: the LP engines install the hooks at run time. Without a runner a local MIP run
// reports that the model was not loaded; without a stop check presolve stops only at its limits.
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

// Whether the run the calling thread works for was asked to stop; presolve ends then as at its
// time limit.
using stop_check = bool (*)();
void set_stop_check(stop_check check);
bool stop_requested();

} // namespace linhg
