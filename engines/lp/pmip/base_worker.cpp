// The parts every parallel-MIP worker shares.
#include "engines/lp/pmip/base_worker.h"

#include "core/base_time.h"
#include "engines/lp/pmip/pmip_params.h"

namespace zt::keld::pmip {

base_worker::base_worker() {
    // A terminated worker stops too: a stop request can be cleared by the set-up of the next node.
    callbacks.interrupt_check = [this] { return stop_requested.load() || terminated.load(); };
    callbacks.on_improving_solution = [](double) {};
}

bool base_worker::init(unsigned worker_id, pm_scheduler* owner) {
    id = worker_id;
    scheduler = owner;
    busy = false;
    run_timer = zt::events::timer();
    model.clear_data();
    stop_requested = false;
    terminated = false;
    finished_at = 0;
    wrapper.init(worker_id != 0);
    return true;
}

void base_worker::do_terminate() {
    if (busy) stop_requested = true;
    terminated = true;
}

void base_worker::mark_finished() { finished_at = zt::get_system_time(); }

void base_worker::set_precision_mode(bool precise) {
    if (precise) wrapper.set_gaps(0, 0);
    else wrapper.set_gaps(pmip_abs_gap(), pmip_rel_gap());
}

} // namespace zt::keld::pmip
