// The node worker: set-up, node assignment and incumbents. Its solve loop comes with the
// parallel MIP's run.
#include "engines/lp/pmip/node_worker.h"

#include "core/static_string.h"
#include "engines/lp/pmip/pm_scheduler.h"

namespace zt::keld::pmip {

bool node_worker::init(unsigned worker_id, pm_scheduler* owner) {
    base_worker::init(worker_id, owner);
    node_id = no_index;
    end_requested = false;
    return true;
}

void node_worker::set_node(size_t node) {
    if (node == no_index) return;
    wrapper.set_solver_name(zt::ssb("worker_%zd", node).c_str());
    node_id = node;
}

void node_worker::run() {}

bool node_worker::have_incumbent() const { return get_incumbent() <= std::numeric_limits<double>::max(); }

double node_worker::get_incumbent() const { return scheduler ? scheduler->node_incumbent.load() : INFINITY; }

void node_worker::end_running() {
    if (busy) stop_requested = true;
    end_requested = true;
}

void node_worker::setup_callback() {}
void node_worker::setup_parameter() {}
bool node_worker::object_cut() { return false; }
bool node_worker::deal_result() { return false; }

} // namespace zt::keld::pmip
