// The parallel MIP controller.
#include "engines/lp/pmip/pm_controller.h"

#include "core/static_string.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_log.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

// Checks what the engine passes in and forwards the rest to one scheduler, which owns the run and
// its results. The calls build on each other: init clamps the limits and resets the scheduler,
// create_model loads and hands over the model, optimize runs it, and only then does the best
// solution hold the outcome.
pm_controller::pm_controller() : scheduler_(std::make_shared<pm_scheduler>()) {}

pm_controller::~pm_controller() = default;

bool pm_controller::init(const work_limits& limits) {
    if (!scheduler_) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return zt::ssb("Error in creation of <%s>!", "PMIP scheduler").c_str(); });
        return false;
    }
    // The limits are clamped in a copy, so the caller's own values stay as they were.
    work_limits copy = limits;
    verify_limits(copy);
    return scheduler_->init(copy);
}

// Moves out-of-range limits to the nearest allowed value instead of refusing the run: 2 threads
// become 4 and 1000 become 256. Four threads mean the root worker plus three node workers.
void pm_controller::verify_limits(work_limits& l) {
    if (l.thread_count < 4) {
        const int before = static_cast<int>(l.thread_count);
        log_pmip(level_type::info, __func__, __LINE__, [before] {
            return zt::ssb("Number of MIP threads (currently %d) will be set to %d (it is minimum)", before, 4).c_str();
        });
        l.thread_count = 4;
    } else if (l.thread_count > 256) {
        const int before = static_cast<int>(l.thread_count);
        log_pmip(level_type::info, __func__, __LINE__, [before] {
            return zt::ssb("Number of MIP threads (currently %d) will be set to %d (it is maximum)", before, 256).c_str();
        });
        l.thread_count = 256;
    }
    if (l.time_limit < 1.0) {
        const double before = l.time_limit;
        log_pmip(level_type::info, __func__, __LINE__, [before] {
            return zt::ssb("Node time limit (currently %.3f) cannot be less than 1 sec.", before).c_str();
        });
        l.time_limit = 1.0;
    }
    if (l.node_limit < 3) {
        const size_t before = static_cast<size_t>(l.node_limit);
        log_pmip(level_type::info, __func__, __LINE__, [before] {
            return zt::ssb("Node limit (currently %zd) cannot be less than %zd.", before, static_cast<size_t>(3)).c_str();
        });
        l.node_limit = 3;
    }
    // Unlike the limits above, the two iteration limits are raised without a log line.
    if (l.iteration_limit < 5) l.iteration_limit = 5;
    if (l.total_iteration_limit < 5) l.total_iteration_limit = 5;
}

bool pm_controller::create_model(std::shared_ptr<zt::lp::lp_storage>& storage) {
    if (!storage) {
        log_pmip(level_type::error, __func__, __LINE__,
                 [] { return zt::ssb("Original LP storage for <%s> is empty!", "PMIP scheduler").c_str(); });
        return false;
    }
    // Nodes branch on integer and binary columns only: a semi-continuous or semi-integer column
    // would be solved as a continuous one, which may exclude its 0.
    for (const zt::lp::var_type type : {zt::lp::var_type::semi, zt::lp::var_type::semi_integer}) {
        const uint64_t j = storage->find_first_var_of_type(type);
        if (j == zt::lp::no_index) continue;
        log_pmip(level_type::error, __func__, __LINE__, [&] {
            return zt::ssb("Column <%s> is %s; the parallel MIP does not take semi-continuous or semi-integer "
                           "columns.",
                           storage->get_col_info(j).get_name(),
                           type == zt::lp::var_type::semi ? "semi-continuous" : "semi-integer")
                .c_str();
        });
        return false;
    }
    auto model = std::make_shared<zt::lp::lp_model>();
    if (!model->init_from_storage(storage, true)) {
        log_pmip(level_type::error, __func__, __LINE__,
                 [] { return zt::ssb("Unable to load LP model from LP storage for <%s>!", "PMIP scheduler").c_str(); });
        return false;
    }
    // For a maximization problem set_model negates the objective in place, so get_input_model
    // later returns the minimization form.
    return scheduler_->set_model(model);
}

// Returns the status code chosen by process_result, for example 30 for an optimum, 20 for
// infeasible, 10 for feasible and 0 for unknown.
int pm_controller::optimize() { return scheduler_->optimize(); }

// The reference points into the scheduler, so it must not be used after this controller and its
// scheduler are gone.
const zt::lp::lp_solution& pm_controller::get_best_solution() const { return scheduler_->best_solution; }

std::shared_ptr<zt::lp::lp_model> pm_controller::get_input_model() const { return scheduler_->input_model; }

} // namespace zt::keld::pmip
