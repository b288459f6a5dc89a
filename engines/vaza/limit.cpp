// Schedules of a solve call, budgets by name, the stop tests, the per-search time limit and the
// search clock.
#include "engines/vaza/internal.h"

#include "core/dispatcher.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cmath>
#include <cstring>

namespace vaza {

using P = vaza_param;

// Turns intervals into absolute conflict counts at which a procedure is next due. The guarded
// parts run while lim.initialized is still false, and init_search_limits sets that flag, so on the
// first solve this method has to run before it; in the other order the subsume, elim, compact,
// probe and condition schedules would keep their default of 0. On later solves these schedules
// carry over.
void InternalState::init_preprocessing_limits() {
    if (!lim.initialized) {
        lim.subsume = stats.conflicts + scale1(opts.subsume_interval);
        last_run.elim.marked = -1;
        lim.elim = stats.conflicts + scale1(opts.elim_interval);
    }
    // Unlike the guarded schedules, the elimination bound goes back to its minimum on each call.
    lim.elim_bound = opts.elim_bound_min;
    if (!lim.initialized) {
        last_run.ternary.marked = -1;
        lim.compact = stats.conflicts + param_or(P::compact_int, 2000);
        lim.probe = stats.conflicts + param_or(P::probe_interval, 5000);
        lim.condition = stats.conflicts + param_or(P::condition_interval, 10000);
    }
    lim.preprocessing = std::max<int64_t>(0, inc.preprocessing);
}

// Sets up a solve in two layers: the reduce and flush schedules are set once, while restart,
// rephase, stabilize and the budgets are counted afresh from the current statistics on each call.
void InternalState::init_search_limits() {
    if (!lim.initialized) {
        lim.reduce = stats.conflicts + sopts.reduce_interval;
        last_run.reduce.conflicts = -1;
        const int flush_init = param_or(P::flush_init, 100000);
        lim.flush = flush_init;
        inc.flush = flush_init;
    }
    lim.rephased[0] = lim.rephased[1] = 0;
    lim.restart = stats.conflicts + sopts.restart_interval;
    lim.rephase = stats.conflicts + sopts.rephase_interval;
    // The first call picks the mode and creates the averages. A later call that finds the solver
    // left in stable mode returns it to the other mode, and swaps the averages along with the flag
    // so that the two stay matched.
    if (!lim.initialized) {
        stable = opts.stabilize && opts.stabilize_only;
        init_averages();
    } else if (stable && !(opts.stabilize && opts.stabilize_only)) {
        stable = false;
        swap_averages();
    }
    // The stabilization increment is put back to its option value, which drops whatever an earlier
    // solve left in it.
    inc.stabilize = opts.stabilize_interval;
    lim.stabilize = stats.conflicts + inc.stabilize;
    const int period = param_or(P::reluctant_period, 1024);
    const int rmax = param_or(P::reluctant_max, 1048576);
    // The reluctant doubling sequence starts over from u = v = 1, with the first countdown equal
    // to the period. A period of 0 or less, or stabilization switched off, leaves period at 0. A
    // maximum of 0 or less leaves the sequence without a limit.
    reluctant = Reluctant{};
    if (period > 0 && opts.stabilize) {
        reluctant.u = reluctant.v = 1;
        reluctant.period = reluctant.countdown = static_cast<uint64_t>(period);
        if (rmax > 0) {
            reluctant.limit = static_cast<uint64_t>(rmax);
            reluctant.limited = true;
        }
    } else {
        reluctant.period = 0;
    }
    // Budgets are relative and limits absolute: a budget of 100 at 250 conflicts gives a limit of
    // 350. A negative budget becomes -1, meaning no limit, while a budget of 0 is already used up
    // at the first test.
    lim.conflicts = inc.conflicts < 0 ? -1 : stats.conflicts + inc.conflicts;
    lim.decisions = inc.decisions < 0 ? -1 : stats.decisions + inc.decisions;
    lim.localsearch = std::max<int64_t>(0, inc.localsearch);
    lim.initialized = true;
}

// Tests the conflict limit before the decision limit; a negative limit switches its test off. It
// tests with >=, so a count that jumps past the limit still stops the search.
bool InternalState::search_limits_hit() {
    if (lim.conflicts >= 0 && stats.conflicts >= lim.conflicts) {
        const int64_t l = lim.conflicts;
        log_line(log_info, "search_limits_hit", __LINE__,
                 [l] { return zt::ssb("conflict limit <%zd> reached", static_cast<size_t>(l)).c_str(); });
        return true;
    }
    if (lim.decisions >= 0 && stats.decisions >= lim.decisions) {
        const int64_t l = lim.decisions;
        log_line(log_info, "search_limits_hit", __LINE__,
                 [l] { return zt::ssb("decision limit <%zd> reached", static_cast<size_t>(l)).c_str(); });
        return true;
    }
    if (stats.conflicts - stats.mem_conflicts > 100000) {
        // Moving the mark to the current count spaces the progress messages, and the memory query
        // behind them, more than 100000 conflicts apart.
        stats.mem_conflicts = stats.conflicts;
        const int64_t c = stats.conflicts;
        const double mb = static_cast<double>(app_memory_bytes(true)) / 1048576.0;
        log_line(log_info, "search_limits_hit", __LINE__, [c, mb] {
            return zt::ssb("     %s search: current number of conflicts = %zd   [mem %.0f MB]", "VAZA",
                           static_cast<size_t>(c), mb)
                .c_str();
        });
    }
    return false;
}

void InternalState::start_search_clock() {
    search_start = search_stop = now_us();
    search_accumulated = 0;
    search_clock_running = true;
}

void InternalState::stop_search_clock() {
    // A second stop returns here, so the same stretch of time is not added to search_accumulated
    // twice.
    if (!search_clock_running) return;
    const uint64_t now = now_us();
    search_stop = now;
    search_accumulated += now - search_start;
    search_clock_running = false;
}

// Polls the sources of a stop, from the cheapest flag to the timers. A source that fires also
// calls request_terminate, so that later polls can end at the first test. The poll has a side
// effect: it counts the forced termination limit down.
bool InternalState::terminated_asynchronously(unsigned factor) {
    if (terminate_requested.load(std::memory_order_seq_cst)) return true;
    if (zt::run_stop_requested()) {
        request_terminate();
        log_line(log_warning, "terminated_asynchronously", __LINE__,
                 [] { return zt::ssb("%s search stopped on request", "VAZA").c_str(); });
        return true;
    }
    if (lim.forced_termination) {
        // One poll uses up one unit: with a limit of 3, the first two polls leave 2 and 1, and the
        // third reaches 0 and stops the search.
        const int now_value = --lim.forced_termination;
        if (now_value == 0) {
            log_line(log_warning, "terminated_asynchronously", __LINE__,
                     [now_value] { return zt::ssb("internally forcing termination (%d)", now_value).c_str(); });
            request_terminate();
            return true;
        }
        log_line(log_warning, "terminated_asynchronously", __LINE__, [now_value] {
            return zt::ssb("decremented internal forced termination limit to <%d>", now_value).c_str();
        });
    }
    // The per-search limit counts only while the search clock runs.
    if (search_clock_running) {
        const uint64_t now = now_us();
        const double elapsed = static_cast<double>(now - search_start) / 1e6;
        // The factor stretches the limit for callers that accept a longer run: with a limit of 10
        // seconds and factor 2, the search stops once more than 20 seconds have passed.
        if (factor * search_time_limit < elapsed) {
            // Stopping the clock first sets search_stop, which the duration in the message below
            // is computed from.
            stop_search_clock();
            request_terminate();
            const std::string text = duration_text(search_stop - search_start);
            const double limit_sec = search_time_limit;
            log_line(log_warning, "terminated_asynchronously", __LINE__, [&text, limit_sec] {
                return zt::ssb("%s search aborted after <local search> timeout: %s (limit = %.1f sec)", "VAZA",
                               text.c_str(), limit_sec)
                    .c_str();
            });
            return true;
        }
    }
    // A limit of 0 means no global limit. Time from earlier runs of the timer (elapsed_time)
    // counts together with the current run, in microseconds like now_us.
    if (global_timer && global_timer->limit != 0 && global_timer->running) {
        const uint64_t now = now_us();
        if (now + global_timer->elapsed_time - global_timer->start_time >= global_timer->limit) {
            request_terminate();
            const std::string since = duration_text(now - global_timer->start_time);
            const std::string cut = duration_text(global_timer->limit);
            log_line(log_warning, "terminated_asynchronously", __LINE__, [&since, &cut] {
                return zt::ssb("%s search aborted after <global search> timeout: %s (limit = %s)", "VAZA",
                               since.c_str(), cut.c_str())
                    .c_str();
            });
            return true;
        }
    }
    return false;
}

void InternalState::restore_time_limit() {
    // Without parameters the limit is 86400 seconds, which is one day.
    const double t = params() != nullptr ? param_double(P::search_time_limit) : 86400.0;
    set_search_time_limit(t);
}

// Accepts the same names as limit() below; a name added to one has to be added to the other.
bool InternalState::is_valid_limit(const char* name) {
    if (name == nullptr) return false;
    for (const char* known : {"terminate", "conflicts", "decisions", "preprocessing", "localsearch"})
        if (std::strcmp(name, known) == 0) return true;
    return false;
}

// Sets a budget by name. An unknown or null name returns false and changes nothing. Apart from
// "terminate", the value lands in inc and takes effect when the init methods next copy it into
// lim.
bool InternalState::limit(const char* name, int value) {
    if (name == nullptr) return false;
    if (std::strcmp(name, "terminate") == 0) limit_terminate(value);
    else if (std::strcmp(name, "conflicts") == 0) limit_conflicts(value);
    else if (std::strcmp(name, "decisions") == 0) limit_decisions(value);
    else if (std::strcmp(name, "preprocessing") == 0) limit_preprocessing(value);
    else if (std::strcmp(name, "localsearch") == 0) limit_local_search(value);
    else return false;
    return true;
}

void InternalState::limit_terminate(int v) { lim.forced_termination = v > 0 ? v : 0; }
// A negative value removes the conflict budget, as it does for decisions below; for preprocessing
// and local search a negative value is ignored and the previous setting stays.
void InternalState::limit_conflicts(int v) { inc.conflicts = v >= 0 ? v : -1; }
void InternalState::limit_decisions(int v) { inc.decisions = v >= 0 ? v : -1; }
void InternalState::limit_preprocessing(int v) {
    if (v >= 0) inc.preprocessing = v;
}
void InternalState::limit_local_search(int v) {
    if (v >= 0) inc.localsearch = v;
}

// Returns to unlimited conflicts and decisions and to zero preprocessing and local search rounds.
// The limits already computed in lim stay until the next init, except the forced termination
// countdown, which ends at once.
void InternalState::reset_limits() {
    lim.forced_termination = 0;
    inc.conflicts = -1;
    inc.decisions = -1;
    inc.preprocessing = 0;
    inc.localsearch = 0;
}

// Multiplies v by the base 2 logarithm of the ratio of irredundant clauses to active variables.
// With 800 clauses on 100 variables the ratio is 8, so 1000 becomes 3000. A ratio of 2 or less
// leaves v as it is, and the result is at least 1.
double InternalState::scale(double v) const {
    const double a = static_cast<double>(stats.active);
    const double c = static_cast<double>(stats.current.irredundant);
    // Testing a first avoids dividing by zero when no variable is active.
    if (a <= 0 || c / a <= 2) return std::max(1.0, v);
    return std::max(1.0, v * std::log(c / a) / std::log(2.0));
}

} // namespace vaza
