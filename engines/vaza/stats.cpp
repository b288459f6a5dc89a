/*
 * Stamps each Stats object with its creation time and prints the profile and statistics banners,
 * with no output at all when the verbosity level is 0.
 */
#include "engines/vaza/stats.h"

#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

Stats::Stats() : start_time(now_sec()) {}

void Stats::print_stat(InternalState& core, cd_solver&) {
    if (param_int(vaza_param::verbose_level) == 0) return;
    if (param_int(vaza_param::profile_level) > 0) {
        core.section("run-time profiling");
        core.profiler.print_profile();
    }
    core.profiler.solve_time();
    core.section("statistics");
}

} // namespace vaza
