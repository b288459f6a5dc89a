// The search loop with its brackets, phase vectors, queue maintenance, phase messages, reports and
// the conflict and effort limits.
#include <cmath>

#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/rure/limits.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Quiet mode wins over both levels; otherwise one positive level, log or verbose, is enough. The
// message is built inside the lambda handed to rlog.
void rure_solver::rure_phase(const char* name, stat_id id, const char* text) const {
    if (quiet_mode || (opt_log_level <= 0 && opt_verbose_level <= 0)) return;
    const uint64_t v = stats.get(id);
    // A counter holding all ones is shown as 0 rather than as a 20-digit number.
    const uint64_t shown = v == ~uint64_t(0) ? 0 : v;
    rlog(l_info, "rure_phase", 50, [&] { return zt::ssb("phase [%10s_%zd] : %s", name, shown, text).c_str(); });
}

void rure_solver::zevodo_report(bool verbose, char, const char*) const {
    // The progress report hook decides whether a report is wanted and prints nothing.
    if (quiet_mode) return;
    (void)verbose;
}

// The limit is an absolute counter value, so reaching it exactly already counts as a hit.
bool rure_solver::conflict_limit_hit() const {
    return limited_conflicts && stats.get(stat_id::conflicts) >= conflict_limit;
}

bool rure_solver::decision_limit_hit() const {
    return limited_decisions && stats.get(stat_id::decisions) >= decision_limit;
}

// The mode only labels the log line, so that a stop can be traced to the place that asked. A
// pending terminate request is reported first; without one the result is that of aborted().
bool rure_solver::check_terminate(int mode) {
    if (terminate_flag.load(std::memory_order_relaxed) != 0) {
        rlog(l_error, "check_terminate", __LINE__, [mode] { return zt::ssb("Terminated triggered (bit = %d)", mode).c_str(); });
        return true;
    }
    return aborted();
}

// Latches an outside stop request into abort_flag. Later calls then return after one load, and the
// places in zevodo_search that read abort_flag directly see the request too.
bool rure_solver::aborted() {
    if (abort_flag.load(std::memory_order_relaxed) != 0) return true;
    if (!zt::run_stop_requested()) return false;
    abort_flag.store(1);
    return true;
}

// Turns a budget relative to now into an absolute counter value: at 1000 conflicts, n = 50 gives a
// limit of 1050. stop_search switches the limit off again, so it holds for one search and must be
// set before each.
void rure_solver::zevodo_set_conflict_limit(uint32_t n) {
    limited_conflicts = true;
    conflict_limit = stats.get(stat_id::conflicts) + n;
}

void rure_solver::zevodo_set_decision_limit(uint32_t n) {
    limited_decisions = true;
    decision_limit = stats.get(stat_id::decisions) + n;
}

void rure_solver::start_search() {
    profiles.start_module(kis_profile_module::search);
    stats.inc(stat_id::searches);
    zevodo_report(false, '*', "search");
    const int mode = pint(rure_param::stable_mode);
    // Only mode 2 starts in stable mode; other values start focused. This has to be settled first,
    // because the message, the score set-up and zevodo_init_limits below all depend on it.
    stable = mode == 2;
    rure_phase("search", stat_id::searches,
               zt::ssb("initializing <%s> search after <%zu> conflicts", stable ? "stable" : "focus",
                       stats.get(stat_id::conflicts)).c_str());
    zevodo_init_averages(current_averages());
    if (stable) {
        zevodo_init_reluctant();
        zevodo_update_scores();
    }
    zevodo_init_limits();
    // Seeding at each start makes the random sequence of a search independent of how many numbers
    // earlier searches drew.
    random.set_seed(static_cast<uint32_t>(pint(rure_param::seed)));
    if (!quiet_mode) {
        if (stable) {
            profiles.start_module(kis_profile_module::stable);
            zevodo_report(false, '[', "stable_start");
        } else {
            profiles.start_module(kis_profile_module::focused);
            zevodo_report(false, '{', "focused_start");
        }
    }
}

void rure_solver::stop_search(int res) {
    limited_conflicts = false;
    limited_decisions = false;
    // The request is consumed here, otherwise the next search would stop on it at once. abort_flag
    // is not cleared and stays in force.
    if (terminate_flag.load() != 0) {
        rlog(l_warning, "stop_search", __LINE__, [] { return zt::ssb("%s", "Termination forced externally").c_str(); });
        terminate_flag.store(0);
    }
    if (!quiet_mode) {
        if (stable) {
            zevodo_report(false, ']', "stable_stop");
            profiles.stop_module(kis_profile_module::stable);
            stable = false;
        } else {
            zevodo_report(false, '}', "focused_stop");
            profiles.stop_module(kis_profile_module::focused);
        }
        zevodo_report(false, res == 10 ? '1' : res == 20 ? '0' : '?', "search_result");
    }
    // The search module was started before the stable or focused one, so it is stopped after it,
    // which keeps the profile modules nested.
    profiles.stop_module(kis_profile_module::search);
}

void rure_solver::iterate() {
    iterating = false;
    zevodo_report(false, 'i', "iteration");
}

// Returns 10 when all variables are assigned without conflict, 20 when the clauses are
// inconsistent, 0 when a limit or a terminate request ends the run undecided, 101 on an internal
// error, 102 when search_tick refuses to go on and 103 on an abort. Each pass propagates, then
// either analyses the conflict or takes exactly one step from the chain below.
int rure_solver::zevodo_search() {
    start_search();
    int res = inconsistent ? 20 : 0;
    uint64_t counter = 0;
    // The end of a pass makes the same abort, error and tick checks as the head, so the head is
    // skipped after it and search_tick runs once per pass. Branches that use continue leave this
    // false, and the head then looks at the res they produced.
    bool skip_head = false;
    for (;;) {
        if (!skip_head) {
            if (aborted()) {
                // A result that is already there outlives the abort: if analysis has just returned
                // 20, the answer stays 20.
                if (res == 0) res = 103;
                break;
            }
            if (res != 0) break;
            if (internal_error) {
                res = 101;
                break;
            }
            if (!search_tick()) {
                res = 102;
                break;
            }
        }
        skip_head = false;
        ++counter;
        // The test for zero also guards the modulo. With a counter of 1000, a line is logged at
        // passes 1000, 2000 and so on.
        if (search_tick_counter != 0 && counter % static_cast<uint64_t>(search_tick_counter) == 0) {
            rlog(l_notice, "zevodo_search", __LINE__, [counter] {
                return zt::ssb("global search ticks = %zu (%.1f mln)", counter, double(counter) / 1e6).c_str();
            });
        }
        clause* c = zevodo_search_propagate();
        if (internal_error) {
            res = 101;
            break;
        }
        if (c != nullptr) {
            // A nonzero result is not handled here; the head of the next pass ends the loop on it.
            res = zevodo_analyze(c);
            continue;
        }
        // The order of this chain is its priority. Since one step is taken per pass, propagation
        // has always run again before the next condition is looked at. A pending iteration comes
        // even before the test for a full assignment, which is then made one pass later.
        if (iterating) {
            iterate();
        } else if (unassigned == 0) {
            res = 10;
            break;
        } else if (check_terminate(7)) {
            // check_terminate is true for two reasons: a terminate request leaves the result open
            // as 0, an abort gives 103.
            res = abort_flag.load() != 0 ? 103 : 0;
            break;
        } else if (conflict_limit_hit()) {
            res = abort_flag.load() != 0 ? 103 : 0;
            break;
        } else if (zevodo_reducing()) {
            res = zevodo_reduce();
            // Only the flag is read here, without polling for a new stop request; the head of the
            // next pass does that.
            if (abort_flag.load(std::memory_order_relaxed) != 0) {
                if (res == 0) res = 103;
                break;
            }
            continue;
        } else if (zevodo_switching_search_mode()) {
            zevodo_switch_search_mode();
        } else if (zevodo_restarting()) {
            zevodo_restart();
        } else if (zevodo_rephasing()) {
            zevodo_rephase();
        } else if (zevodo_eliminating()) {
            res = zevodo_eliminate();
            continue;
        } else if (zevodo_probing()) {
            res = zevodo_probe();
            continue;
        } else if (decision_limit_hit()) {
            // This limit is tested only when a decision would be next, so due reductions, restarts
            // or probing still run after it has been reached.
            res = abort_flag.load() != 0 ? 103 : 0;
            break;
        } else {
            zevodo_decide();
        }
        if (internal_error) {
            res = 101;
            break;
        }
        if (aborted()) {
            // No result can be lost here, because the branches that reach this point leave res at
            // 0.
            res = 103;
            break;
        }
        if (!search_tick()) {
            res = 102;
            break;
        }
        skip_head = true;
    }
    // No internal inconsistency may end in an answer.
    if (internal_error && res != 102 && res != 103) res = 101;
    stop_search(res);
    return res;
}

// ---- phases and queue ---------------------------------------------------------------------------

void rure_solver::save_phases(zt::zt_vector<signed char>& phases) {
    const size_t n = phases.size();
    // Phases are indexed by variable and values by literal, with 2 * v the even literal of v.
    // Unassigned variables keep the phase saved earlier.
    for (size_t v = 0; v < n && 2 * v < values.size(); ++v) {
        const int8_t x = values[2 * v];
        if (x != 0) phases[v] = x;
    }
}

// The three vectors are kept at one length. New entries get 0, which is neither sign and so means
// that no phase is known yet.
void rure_solver::zevodo_increase_phases(uint32_t n) {
    saved_phases.resize(n, 0);
    target_phases.resize(n, 0);
    best_phases.resize(n, 0);
}

void rure_solver::zevodo_decrease_phases(uint32_t n) {
    saved_phases.resize(n);
    target_phases.resize(n);
    best_phases.resize(n);
}

// Swapping with an empty temporary hands the storage over to be freed at the end of the statement.
void rure_solver::zevodo_release_phases() {
    zt::zt_vector<signed char>().swap(saved_phases);
    zt::zt_vector<signed char>().swap(target_phases);
    zt::zt_vector<signed char>().swap(best_phases);
}

void rure_solver::zevodo_init_queue() {
    queue.first = INVALID_IDX;
    queue.last = INVALID_IDX;
    queue.search_idx = INVALID_IDX;
}

void rure_solver::zevodo_reset_search_of_queue() {
    queue.search_idx = queue.last;
    queue.search_stamp = queue.last != INVALID_IDX ? links[queue.last].stamp : 0;
}

// Renumbers the stamps 1, 2, 3 and so on in list order, so their relative order is unchanged: 5,
// 90, 700 become 1, 2, 3 and queue.stamp ends at 3. The search stamp is a copy of a link's stamp
// and has to be refreshed afterwards.
void rure_solver::zevodo_reassign_queue_stamps() {
    queue.stamp = 0;
    for (uint32_t v = queue.first; v != INVALID_IDX; v = links[v].next) links[v].stamp = ++queue.stamp;
    if (queue.search_idx != INVALID_IDX) queue.search_stamp = links[queue.search_idx].stamp;
}

// ---- limits -------------------------------------------------------------------------------------

uint64_t rure_solver::zevodo_scale_delta(const std::string&, uint64_t delta) const {
    // Adding 1 keeps the argument above zero when there are no irredundant clauses. The factor is
    // squared: if zevodo_logn gives 10, a delta of 500 becomes 50000.
    const double f = zevodo_logn(stats.get(stat_id::clauses_irredundant) + 1);
    return static_cast<uint64_t>(f * f * static_cast<double>(delta));
}

void rure_solver::init_enabled() {
    // Probing needs at least one of its three techniques switched on besides its own switch.
    probe_enabled = pbool(rure_param::simplify_use) && pbool(rure_param::probing_use) &&
                    (pbool(rure_param::substitute_use) || pbool(rure_param::sweep_use) || pbool(rure_param::vivify_use));
    eliminate_enabled = pbool(rure_param::simplify_use) && pbool(rure_param::eliminate_use);
}

void rure_solver::zevodo_init_limits() {
    const uint64_t c = stats.get(stat_id::conflicts);
    // Has to run first, since the elimination and probing limits below are set only if these flags
    // are on.
    init_enabled();
    if (pbool(rure_param::reduce_use)) reduce_limit = c + static_cast<uint64_t>(pint64(rure_param::reduce_init_interval));
    if (pbool(rure_param::rephase_use)) rephase_limit = c + static_cast<uint64_t>(pint64(rure_param::rephase_init_interval));
    if (!stable) zevodo_update_focused_restart_limit();
    zevodo_init_mode_limit();
    if (eliminate_enabled) {
        eliminate_limit = c + zevodo_scale_delta("eliminate", static_cast<uint64_t>(pint64(rure_param::eliminate_init_interval)));
        eliminate_added_mark = 0;
        eliminate_removed_mark = 0;
    }
    if (probe_enabled) {
        probe_limit = c + zevodo_scale_delta("probe", static_cast<uint64_t>(pint64(rure_param::probe_init_interval)));
    }
}

void rure_solver::update_conflict_limit(rure_param::id interval, stat_id count, double (*f)(uint64_t), bool scale,
                                        uint64_t& limit) {
    if (inconsistent) return;
    const uint64_t n = stats.get(count);
    const uint64_t i = static_cast<uint64_t>(pint64(interval));
    // The cast applies to f(n) alone, so its fraction is dropped before multiplying: an interval
    // of 1000 with f(n) = 2.7 gives 2000, not 2700.
    uint64_t delta = i * static_cast<uint64_t>(f(n));
    const std::string name = zt::global_root::s_instance.load() && zt::global_root::s_instance.load()->param_manager()
                                 ? zt::global_root::s_instance.load()->param_manager()->get_param_name(interval)
                                 : std::string();
    if (scale) delta = zevodo_scale_delta(name, delta);
    limit = stats.get(stat_id::conflicts) + delta;
    if (!quiet_mode && (opt_log_level >= 1 || opt_verbose_level >= 1)) {
        rlog(l_info, "rure_phase", 50, [&] {
            const std::string text = zt::ssb("new limit of <%zu> after <%zu> conflicts", limit, delta).c_str();
            return zt::ssb("phase [%10s_%zd] : %s", name, n, text).c_str();
        });
    }
}

// Grants a share, in thousandths, of the search ticks spent since the last probing or elimination.
// With a reference of 5,000,000 and an effort of 100, the limit lies 500,000 ticks above the
// current count of ticks_stat, plus extra.
uint64_t rure_solver::set_effort_limit(rure_param::id effort, stat_id ticks_stat, uint64_t extra) const {
    uint64_t reference = stats.get(stat_id::search_ticks) - (probing ? last_probe_ticks : last_eliminate_ticks);
    if (params) {
        // The floor gives a run that follows closely on the previous one a minimum of work:
        // min_effort 10 means at least 10,000 reference ticks.
        const uint64_t floor = static_cast<uint64_t>(pint64(rure_param::min_effort)) * 1000;
        if (reference < floor) reference = floor;
    }
    const double factor = params ? 0.001 * static_cast<double>(pint64(effort)) : 0.0;
    return extra + stats.get(ticks_stat) + static_cast<uint64_t>(static_cast<double>(reference) * factor);
}

} // namespace rure
