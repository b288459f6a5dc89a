// The node worker: solves the nodes the scheduler hands it, one after another.
#include "engines/lp/pmip/node_worker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_log.h"
#include "engines/lp/pmip/pmip_params.h"
#include "math/sparse_vector.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

// Solves tree nodes on a worker thread: run waits until the scheduler has named a node and marked
// the worker busy, takes the node's presolved model, adds an objective cut, solves it and reports
// the result before asking for the next node. Improving objectives go to the scheduler's
// node_incumbent, which the node workers share and which tightens later cuts. set_node must come
// before set_busy, since run reads node_id once it sees busy. An end request concerns the current
// node, while termination leaves the loop.
bool node_worker::init(unsigned worker_id, pm_scheduler* owner) {
    base_worker::init(worker_id, owner);
    node_id = no_index;
    end_requested = false;
    callbacks.on_improving_solution = [owner](double v) {
        double cur = owner->node_incumbent.load();
        while (v < cur && !owner->node_incumbent.compare_exchange_weak(cur, v)) {
        }
    };
    callbacks.deadline = owner->limits.time_limit + 10.0 + zt::get_system_time_sec();
    callbacks.node_iteration_limit = owner->limits.iteration_limit;
    callbacks.total_iteration_limit = owner->limits.total_iteration_limit;
    wrapper.init_callback_node(&callbacks);
    return true;
}

void node_worker::set_node(size_t node) {
    if (node == no_index) return;
    wrapper.set_solver_name(zt::ssb("worker_%zd", node).c_str());
    node_id = node;
}

void node_worker::run() {
    log_pmip(level_type::info, __func__, __LINE__,
             [this] { return zt::ssb("   MIP node worker = <%d> for any node has started", static_cast<int>(id)).c_str(); });
    phase2 = false;
    // A true answer from get_node_to_run ends the wait but does not promise a node: the scheduler
    // may have none left or be stopping. Whether one was given shows in busy.
    auto ask_for_node = [this] {
        while (!scheduler->get_node_to_run(id) && !terminated) scheduler->poll_pause();
    };
    while (!terminated) {
        scheduler->poll_pause();
        if (phase2) {
            ask_for_node();
            phase2 = false;
        }
        if (!busy) continue;
        if (!end_requested) {
            // The shared pointer keeps the node alive while reduced points into its presolve data.
            std::shared_ptr<mip_node> node = scheduler->get_node(node_id);
            const zt::lp::lp_model* reduced = node ? &node->get_presolve().get_reduced_model() : nullptr;
            if (!node || reduced->is_empty()) {
                // A node that cannot be solved is ended with one error line, and the worker freed.
                if (!node) {
                    log_pmip(level_type::error, __func__, __LINE__, [] { return "Unable to run node worker because node is empty."; });
                } else {
                    log_pmip(level_type::error, __func__, __LINE__,
                             [this] { return zt::ssb("Presolved model for node[id=%zd] is empty.", node_id).c_str(); });
                    scheduler->end_failed_node(node_id);
                }
                set_idle();
                ask_for_node();
                continue;
            }
            model.assign_from(*reduced);
            object_cut();
            set_precision_mode(false);
            setup_callback();
            setup_parameter();
            if (terminated) {
                // The run ended while the node was prepared: it was not solved and has no result.
                set_idle();
                break;
            }
            // setup_callback clears stop_requested, so a stop raised during the preparation may be
            // gone by now; end_requested still holds it and skips the solve.
            if (!end_requested) wrapper.do_solve(model);
        }
        set_idle();
        // Must precede ask_for_node, where set_node may replace the node_id this result belongs
        // to.
        deal_result();
        ask_for_node();
        end_requested = false;
    }
    mark_finished();
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        return zt::ssb("   MIP node worker = <%d> for node[id=%zd] completed", static_cast<int>(id), node_id).c_str();
    });
}

// Infinity stands for no incumbent, so a finite value is what counts as one.
bool node_worker::have_incumbent() const { return get_incumbent() <= std::numeric_limits<double>::max(); }

double node_worker::get_incumbent() const {
    return scheduler ? scheduler->node_incumbent.load() : std::numeric_limits<double>::infinity();
}

void node_worker::end_running() {
    if (busy) stop_requested = true;
    end_requested = true;
}

void node_worker::setup_callback() {
    stop_requested = false;
    callbacks.deadline = scheduler->limits.time_limit + 10.0 + zt::get_system_time_sec();
}

// Gives the solver what is left of the run's time, but at least one second: with a limit of 600
// and 599.7 seconds gone it gets 1.0, not 0.3.
void node_worker::setup_parameter() {
    wrapper.set_thread_count(1);
    const double elapsed = static_cast<double>(zt::get_system_time() - scheduler->run_timer.start_time) / 1e6;
    wrapper.set_time_limit(std::max(1.0, scheduler->limits.time_limit - elapsed));
}

// Bounds the objective by the best incumbent u, if u is below the node's own cut value. The row
// holds only the products c*x, so the constant offset moves to the right side: with u = 100,
// offset 10 and a gap of 0.2 the row reads c*x <= 90.1.
bool node_worker::object_cut() {
    if (!scheduler->have_global_incumbent() || model.is_empty() || node_id == no_index) return false;
    std::shared_ptr<mip_node> node = scheduler->get_node(node_id);
    if (!node) return false;
    const double u = scheduler->get_incumbent();
    if (!(u < node->get_obj_cut_value())) return false;
    const zt::math::vec_t<double>& c = model.get_objective_vector();
    zt::math::sparse_vector_t<double> row;
    row.set_full_size(model.get_cols());
    for (uint64_t j = 0; j < c.get_item_count(); ++j) {
        if (std::fabs(c.get(j)) > 4.440892098500626e-16) row.set_cell(j, c.get(j), true);
    }
    return model.add_row_to_constraint_matrix(row, -zt::lp::c_infinity,
                                              u - model.get_objective_offset() + 0.5 * pmip_abs_gap());
}

bool node_worker::deal_result() {
    const bool ok = scheduler->node_result(node_id, wrapper, id);
    if (node_id != no_index) {
        // Raises the shared maximum without a lock; a failed exchange reloads cur and compares
        // again, so a smaller id cannot replace a larger one.
        uint64_t cur = scheduler->max_completed_node_id.load();
        while (node_id > cur && !scheduler->max_completed_node_id.compare_exchange_weak(cur, node_id)) {
        }
        if (node_id > scheduler->limits.node_limit) scheduler->mark_decision();
    }
    return ok;
}

} // namespace zt::keld::pmip
