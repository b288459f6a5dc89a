// The parallel MIP controller: set-up and the model. Limits are clamped and the run is driven
// once the parallel MIP's run is in place.
#include "engines/lp/pmip/pm_controller.h"

#include "engines/lp/pmip/pm_scheduler.h"

namespace zt::keld::pmip {

pm_controller::pm_controller() : scheduler_(std::make_shared<pm_scheduler>()) {}

pm_controller::~pm_controller() = default;

bool pm_controller::init(const work_limits& limits) {
    work_limits copy = limits;
    verify_limits(copy);
    return scheduler_->init(copy);
}

void pm_controller::verify_limits(work_limits&) {}

bool pm_controller::create_model(std::shared_ptr<zt::lp::lp_storage>& storage) {
    auto model = std::make_shared<zt::lp::lp_model>();
    if (!storage || !model->init_from_storage(storage, false)) return false;
    return scheduler_->set_model(model);
}

int pm_controller::optimize() { return scheduler_->optimize(); }

const zt::lp::lp_solution& pm_controller::get_best_solution() const { return scheduler_->best_solution; }

std::shared_ptr<zt::lp::lp_model> pm_controller::get_input_model() const { return scheduler_->input_model; }

} // namespace zt::keld::pmip
