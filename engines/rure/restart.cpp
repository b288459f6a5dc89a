// Restarts: glue averages in focused mode, reluctant doubling in stable mode.
#include "engines/rure/limits.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Decides when the search drops its decisions and goes back to level 0. Both modes first wait
// until the conflict count reaches restart_limit; stable mode then follows the trigger raised by
// the reluctant countdown, focused mode the glue averages. A restart counts itself before it
// backtracks, and only focused mode then moves the limit on.
void rure_solver::zevodo_init_reluctant() {
    if (params && pbool(rure_param::reluctant_use)) {
        reluctant.enable(static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::reluctant_interval))),
                         static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::reluctant_limit))));
    } else {
        reluctant.disable();
    }
}

bool rure_solver::zevodo_restarting() {
    if (!params || !pbool(rure_param::restart_use)) return false;
    if (level == 0) return false;
    if (stats.get(stat_id::conflicts) < restart_limit) return false;
    if (stable) {
        const bool due = reluctant.trigger;
        // Asking consumes the trigger. While it stays set, reluctant_t::tick returns at once and
        // the countdown stands still.
        reluctant.trigger = false;
        return due;
    }
    const double fast = get_average_value(smooth_id::fast_glue);
    // With a margin of 10, a slow average of 5.0 becomes 5.5, so a fast average of 5.5 already
    // restarts.
    const double slow = get_average_value(smooth_id::slow_glue) * (pint(rure_param::restart_margin) + 100) / 100.0;
    return fast >= slow;
}

void rure_solver::zevodo_update_focused_restart_limit() {
    const uint64_t r = stats.get(stat_id::restarts);
    const uint64_t i = static_cast<uint64_t>(pint64(rure_param::restart_interval));
    const uint64_t delta = r == 0 ? i : i + static_cast<uint64_t>(zevodo_logn(r)) - 1;
    restart_limit = stats.get(stat_id::conflicts) + delta;
}

void rure_solver::zevodo_restart() {
    profile_scope scope(profiles, kis_profile_module::restart);
    stats.inc(stat_id::restarts);
    stats.inc(stable ? stat_id::stable_restarts : stat_id::focused_restarts);
    zevodo_backtrack_in_consistent_state(0);
    if (!stable) zevodo_update_focused_restart_limit();
    zevodo_report(true, 'R', "restart");
}

} // namespace rure
