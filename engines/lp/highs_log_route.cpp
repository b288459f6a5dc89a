// The hooks HiGHS calls at run time: the log sink (lines reach the log manager under module vevo,
// with the function name and line the routing function reports), the local MIP runner and the stop
// check of presolve.
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/highs_log/tvx_highs_hooks.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/localmip/lm_launcher.h"

namespace linhg {

namespace {

void sink_to_log_manager(int level, const char* function, int line, const char* text) {
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::module_type::vevo, 0, function, line,
                        [&text] { return zt::ssb("%s", text).c_str(); });
}

int run_launcher(const HighsLp* model, const local_mip_request& request, double& obj_value,
                 std::vector<double>& solution) {
    zt::lmip::common_settings settings;
    settings.feasibility_tol = request.feasibility_tol;
    settings.relative_cutoff = request.relative_cutoff;
    settings.absolute_cutoff = request.absolute_cutoff;
    settings.speed_lb = request.speed_lb;
    zt::lmip::local_mip_solver_launcher launcher(model, settings);
    return launcher.run(obj_value, solution);
}

} // namespace

void route_highs_log() {
    set_highs_log_sink(&sink_to_log_manager);
    set_local_mip_runner(&run_launcher);
    set_stop_check([] { return zt::run_stop_requested(); });
}

} // namespace linhg
