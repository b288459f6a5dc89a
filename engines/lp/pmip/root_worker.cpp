// The root worker: HiGHS's MIP solver on the whole input model, once.
#include "engines/lp/pmip/root_worker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_log.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

// Needs the scheduler's input model in place: a missing or empty one is logged and gives false,
// before any limit or callback is set.
bool root_worker::init(unsigned worker_id, pm_scheduler* owner) {
    base_worker::init(worker_id, owner);
    wrapper.set_solver_name(zt::ssb("root_solver_%d", static_cast<int>(worker_id)).c_str());
    if (!owner->input_model || owner->input_model->is_empty()) {
        log_pmip(level_type::error, __func__, __LINE__,
                 [] { return "Unable to initialize Root worker - scheduler input model is empty!"; });
        return false;
    }
    model.assign_from(*owner->input_model);
    const zt::events::timer& t = owner->run_timer;
    // A start time of 0 counts as a run timer not yet started, so no time is deducted; otherwise
    // microseconds become seconds.
    const double elapsed = t.start_time == 0 ? 0.0 : static_cast<double>(zt::get_system_time() - t.start_time) / 1e6;
    // HiGHS gets only what is left of the run's limit, with a floor of 0.5 s: limit 600 with 20 s
    // elapsed gives 580, limit 10 with 12 s elapsed gives 0.5.
    wrapper.set_time_limit(std::max(0.5, owner->limits.time_limit - elapsed));
    wrapper.set_thread_count(1);
    // Captures the raw scheduler pointer, so the scheduler must outlive the solve. The store is
    // atomic because other threads may read the incumbent meanwhile.
    callbacks.on_improving_solution = [owner](double v) { owner->root_incumbent = v; };
    // An absolute time, unlike the limit above: with a limit of 600 it lies 3000 s after this
    // call.
    callbacks.deadline = 5.0 * owner->limits.time_limit + zt::get_system_time_sec();
    callbacks.node_iteration_limit = 2 * owner->limits.iteration_limit;
    wrapper.init_callback_node(&callbacks);
    return true;
}

// Blocks its thread for the whole solve.
void root_worker::run() {
    run_timer.start();
    set_precision_mode(false);
    busy = true;
    wrapper.do_solve(model);
    run_timer.stop();
    const double obj = wrapper.get_objective_value();
    busy = false;
    // Comes before mark_decision, which wakes the polling loop, so the woken loop finds this
    // worker already marked finished.
    mark_finished();
    scheduler->mark_decision(); // the whole run ends with the root worker's solve
    // The model is always minimised, so a maximisation's value is negated back for the log: -42 is
    // shown as 42 {max}.
    const bool inverted = scheduler->objective_inverted;
    log_pmip(level_type::info, __func__, __LINE__, [&] {
        const std::string duration = zt::events::timer::get_flex(run_timer.stop_time - run_timer.start_time);
        return zt::ssb("___ Root worker(solver) is finished;  Objective value = %.9f {%s};  Solving duration = %s",
                       inverted ? -obj : obj, inverted ? "max" : "min", duration)
            .c_str();
    });
}

// The incumbent starts at infinity, which fails this comparison; any finite value passes.
bool root_worker::have_incumbent() const { return get_incumbent() <= std::numeric_limits<double>::max(); }

// Reads the shared atomic that the callback fills rather than the wrapper, so it also gives a
// value during the solve.
double root_worker::get_incumbent() const {
    return scheduler ? scheduler->root_incumbent.load() : std::numeric_limits<double>::infinity();
}

bool root_worker::is_unknown() { return !wrapper.is_feasible_incumbent() && !wrapper.is_infeasible_incumbent(); }

// A feasible incumbent alone does not count as an end; it must be optimal, or the model
// infeasible.
bool root_worker::is_end() { return wrapper.is_optimal_incumbent() || wrapper.is_infeasible_incumbent(); }

// In the minimised sense; print_result flips the sign itself.
double root_worker::get_final_obj() const { return wrapper.get_objective_value(); }

const zt::lp::lp_solution& root_worker::get_final_solution() const { return wrapper.get_main_lp_solution(); }

int root_worker::get_model_status() const { return wrapper.get_model_status(); }

void root_worker::print_result() {
    const int status = wrapper.get_model_status();
    const std::string text = wrapper.get_model_status_str();
    log_pmip(level_type::info, __func__, __LINE__,
             [&] { return zt::ssb("Root solver mod status = %s(%d)", text, status).c_str(); });
    const double obj = scheduler->objective_inverted ? -wrapper.get_objective_value() : wrapper.get_objective_value();
    const size_t size = wrapper.get_main_lp_solution().get_x_size();
    // Fraction to percent: 0.0125 is printed as 1.250 %.
    const double gap = 100.0 * wrapper.get_mip_gap();
    log_pmip(level_type::info, __func__, __LINE__, [&] {
        return zt::ssb("Root solver objc value = %.9f (gap = %.3f %%); {solution size = %zd}", obj, gap, size).c_str();
    });
}

} // namespace zt::keld::pmip
