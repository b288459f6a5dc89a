// Focused and stable search modes: the first focused phase lasts a number of conflicts, later phases
// a number of search ticks that grows with the number of switches. The simplifier brackets of the
// profiler, which credit a pass's time to the current mode.
#include "core/static_string.h"
#include "engines/rure/limits.h"
#include "engines/rure/rure_solver.h"

namespace rure {

bool rure_solver::stop_search_and_start_simplifier(kis_profile_module m) {
    return profiles.stop_search_and_start_simplifier(m, stable);
}

bool rure_solver::stop_simplifier_and_resume_search(kis_profile_module m) {
    // The time comes in seconds and is kept in microseconds, so 0.25 s adds 250000.
    const double seconds = profiles.stop_simplifier_and_resume_search(m, stable);
    // The simplifier ran inside the current search mode: its time counts for that mode too.
    mode_accumulated_time += static_cast<uint64_t>(seconds * 1000000.0);
    // False also results when profiling is off, so it says nothing about how the pass itself went.
    return seconds > 0;
}

double rure_solver::get_total_time() {
    // Folds the time of running timers into their totals first; otherwise the total would lack the
    // current stretch.
    profiles.update_profiles();
    return profiles.data(kis_profile_module::total).total;
}

void rure_solver::zevodo_init_mode_limit() {
    if (pint(rure_param::stable_mode) != 1) return;
    mode_ticks_limit = 0;
    // A nonzero conflict limit marks the first phase: it alone decides the first switch, and the
    // tick limit is ignored until update_mode_limit clears it.
    mode_conflicts_limit = stats.get(stat_id::conflicts) + static_cast<uint64_t>(pint64(rure_param::mode_init));
    mode_start_ticks = stats.get(stat_id::search_ticks);
    mode_accumulated_time = 0;
}

bool rure_solver::zevodo_switching_search_mode() {
    if (!params || pint(rure_param::stable_mode) != 1) return false;
    if (mode_conflicts_limit != 0) return stats.get(stat_id::conflicts) >= mode_conflicts_limit;
    return stats.get(stat_id::search_ticks) >= mode_ticks_limit;
}

void rure_solver::zevodo_switch_search_mode() {
    // Must be counted before the switch, because update_mode_limit derives the length of the next
    // phase from it.
    stats.inc(stat_id::switched_modes);
    if (stable) switch_to_focused_mode();
    else switch_to_stable_mode();
    current_averages().decisions_at_last_conflict = stats.get(stat_id::decisions);
}

void rure_solver::switch_to_stable_mode() {
    // The closing report and the stopped timer belong to the mode being left, so both come before
    // the flag changes; the new limit, timer and opening report follow it.
    zevodo_report(false, '}', "focused_stop");
    profiles.stop_module(kis_profile_module::focused);
    stats.inc(stat_id::stable_modes);
    stable = true;
    rure_phase("stable", stat_id::stable_modes,
               zt::ssb("switched to stable mode after <%zu> conflicts", stats.get(stat_id::conflicts)).c_str());
    update_mode_limit();
    profiles.start_module(kis_profile_module::stable);
    zevodo_report(false, '[', "stable_start");
    zevodo_init_reluctant();
    zevodo_update_scores();
}

void rure_solver::switch_to_focused_mode() {
    zevodo_report(false, ']', "stable_stop");
    profiles.stop_module(kis_profile_module::stable);
    stats.inc(stat_id::focused_modes);
    rure_phase("focus", stat_id::focused_modes,
               zt::ssb("switching to focused mode after <%zu> conflicts", stats.get(stat_id::conflicts)).c_str());
    // The flag has to change before update_mode_limit, which reads it to pick its message.
    stable = false;
    update_mode_limit();
    profiles.start_module(kis_profile_module::focused);
    zevodo_report(false, '{', "focused_start");
    zevodo_reset_search_of_queue();
    zevodo_update_focused_restart_limit();
}

void rure_solver::update_mode_limit() {
    zevodo_init_averages(current_averages());
    const uint64_t ticks_now = stats.get(stat_id::search_ticks);
    uint64_t q;
    // On the first switch, the ticks spent in the initial conflict-limited phase are measured and
    // become the base length for all later phases.
    if (mode_conflicts_limit != 0) {
        q = ticks_now - mode_start_ticks;
        mode_conflicts_limit = 0;
        mode_ticks_base = q;
    } else {
        q = mode_ticks_base;
    }
    // Switches 1 and 2 give n = 1, and 3 and 4 give n = 2, so a stable phase and the focused phase
    // after it get the same tick budget.
    const uint64_t n = (stats.get(stat_id::switched_modes) + 1) / 2;
    // With a base of 1000000 ticks, n = 1 gives a factor of log10(10)^4 = 1 and thus 1000000
    // ticks; n = 2 gives 2 * log10(11)^4, about 2.35, and thus some 2350000.
    const uint64_t delta = static_cast<uint64_t>(static_cast<double>(q) * zevodo_nlogpown(n, 4));
    mode_ticks_limit = ticks_now + delta;
    if (stable) {
        rure_phase("stable", stat_id::stable_modes,
                   zt::ssb("new focused mode switching limit of <%zu> after <%zu> limit ticks", mode_ticks_limit, delta).c_str());
    } else {
        rure_phase("focus", stat_id::focused_modes,
                   zt::ssb("new stable mode switching limit of <%zu> after <%zu> limit ticks", mode_ticks_limit, delta).c_str());
    }
    mode_start_ticks = ticks_now;
}

} // namespace rure
