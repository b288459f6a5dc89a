// The root worker: set-up and incumbents. Its solve comes with the parallel MIP's run.
#include "engines/lp/pmip/root_worker.h"

#include <cmath>
#include <limits>

#include "engines/lp/pmip/pm_scheduler.h"

namespace zt::keld::pmip {

bool root_worker::init(unsigned worker_id, pm_scheduler* owner) { return base_worker::init(worker_id, owner); }

void root_worker::run() {}

bool root_worker::have_incumbent() const { return get_incumbent() <= std::numeric_limits<double>::max(); }

double root_worker::get_incumbent() const { return scheduler ? scheduler->root_incumbent.load() : INFINITY; }

bool root_worker::is_unknown() { return wrapper.get_model_status() == 0; }
bool root_worker::is_end() { return !busy; }
double root_worker::get_final_obj() const { return wrapper.get_objective_value(); }
const zt::lp::lp_solution& root_worker::get_final_solution() const { return wrapper.get_main_lp_solution(); }
int root_worker::get_model_status() const { return wrapper.get_model_status(); }
void root_worker::print_result() {}

} // namespace zt::keld::pmip
