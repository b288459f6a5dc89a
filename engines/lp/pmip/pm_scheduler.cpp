// The parallel MIP scheduler: set-up, the node table, workers, incumbents and branch counts. The
// run itself (threads, hand-out, polling and result mapping) comes with the parallel MIP's run.
#include "engines/lp/pmip/pm_scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/static_string.h"
#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/node_worker.h"
#include "engines/lp/pmip/pmip_log.h"
#include "engines/lp/pmip/root_worker.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

pm_scheduler::pm_scheduler() = default;

pm_scheduler::~pm_scheduler() {
    // Nodes clear their subtrees through the table: release them while the table is still whole.
    std::vector<std::shared_ptr<mip_node>> table;
    {
        std::lock_guard<std::mutex> lock(node_table_mutex);
        table.swap(nodes);
    }
    table.clear();
}

bool pm_scheduler::init(const work_limits& l) {
    limits = l;
    tree.init(this, limits);
    stop_requested = false;
    root.reset();
    global_incumbent_found = false;
    run_timer = zt::events::timer();
    log_pmip(level_type::notice, __func__, __LINE__, [this] {
        const std::string inner = zt::ssb("PMIP thread count = %d; common time limit = %.3f (sec); MIP node limit = %zd; "
                                          "simplex iteration limit = %zd",
                                          static_cast<int>(limits.thread_count), limits.time_limit,
                                          static_cast<size_t>(limits.node_limit), static_cast<size_t>(limits.iteration_limit))
                                      .c_str();
        return zt::ssb(" PMIP scheduler : %s", inner).c_str();
    });
    return true;
}

bool pm_scheduler::set_model(const std::shared_ptr<zt::lp::lp_model>& model) {
    if (!model) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Original LP model for PMIP is empty!"; });
        return false;
    }
    input_model = model;
    if (model->get_maximization()) {
        for (uint64_t j = 0; j < model->get_objective_vector().get_item_count(); ++j) {
            model->set_objective(j, -model->get_objective(j));
        }
        model->set_objective_offset(-model->get_objective_offset());
        model->set_maximization(false);
        objective_inverted = true;
        log_pmip(level_type::info, __func__, __LINE__,
                 [] { return zt::ssb("Objective function in LP model was inverted (-1). New obj_sense = %s", "min").c_str(); });
    }
    return true;
}

int pm_scheduler::optimize() {
    create_worker_list();
    return solve();
}

void pm_scheduler::create_worker_list() {
    root_incumbent = std::numeric_limits<double>::infinity();
    node_incumbent = std::numeric_limits<double>::infinity();
    root = std::make_shared<root_worker>();
    root->init(0, this);
    workers.push_back(root);
    for (uint32_t k = 1; k < limits.thread_count; ++k) {
        auto w = std::make_shared<node_worker>();
        w->init(k, this);
        workers.push_back(w);
    }
}

int pm_scheduler::solve() { return process_result(); }

bool pm_scheduler::get_node_to_run(unsigned) { return true; }

bool pm_scheduler::node_result(size_t, const linhg::vevo_wrapper&, unsigned) { return false; }

void pm_scheduler::terminate_worker() {
    for (const auto& w : workers) w->do_terminate();
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        return zt::ssb("All PMIP workers (%zd) are finished (Scheduler was terminated).", workers.size()).c_str();
    });
}

bool pm_scheduler::have_global_incumbent() {
    if (global_incumbent_found) return true;
    bool found = tree.is_feasible();
    if (!found && root) found = root->have_incumbent();
    if (!found && workers.size() > 1) found = workers[1]->have_incumbent();
    global_incumbent_found = found;
    return found;
}

double pm_scheduler::get_incumbent() const {
    return std::min({node_incumbent.load(), root_incumbent.load(), tree.get_best_obj_value()});
}

size_t pm_scheduler::get_idle_worker_count() const {
    size_t idle = 0;
    for (const auto& w : workers) idle += w->is_node_worker() && !w->busy;
    return idle;
}

bool pm_scheduler::is_root_worker_done() const { return !root || !root->busy; }

std::shared_ptr<mip_node> pm_scheduler::create_new_mip_node(size_t& id) {
    std::lock_guard<std::mutex> lock(node_table_mutex);
    id = nodes.size();
    auto node = std::make_shared<mip_node>(id, this);
    nodes.push_back(node);
    return node;
}

std::shared_ptr<mip_node> pm_scheduler::get_node(size_t id) const {
    std::lock_guard<std::mutex> lock(node_table_mutex);
    return id < nodes.size() ? nodes[id] : nullptr;
}

size_t pm_scheduler::get_var_branch_in_solved(const std::string& name) const {
    const auto it = var_branch_in_solved.find(name);
    return it == var_branch_in_solved.end() ? 0 : it->second;
}

void pm_scheduler::set_var_branch_in_solved(const std::string& name, size_t value) { var_branch_in_solved[name] = value; }

bool pm_scheduler::update_var_branch_in_solved(const std::string& name, int delta) {
    const auto it = var_branch_in_solved.find(name);
    if (it == var_branch_in_solved.end()) return false;
    const int64_t next = static_cast<int64_t>(it->second) + delta;
    if (next >= 0) {
        it->second = static_cast<size_t>(next);
        return true;
    }
    it->second = 0;
    return false;
}

int pm_scheduler::process_result() { return static_cast<int>(zt::result_status::unknown); }

double pm_scheduler::calc_final_best_obj_value() { return get_incumbent(); }

bool pm_scheduler::build_full_solution() { return false; }

} // namespace zt::keld::pmip
