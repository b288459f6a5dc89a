#pragma once
// One node of the parallel MIP's tree: a sub-MIP of the input model with narrowed bounds, its
// presolve, its split into two children with an objective cut, its result and the propagation of
// ends. Nodes live in the scheduler's node table and reach each other by id through it. A node
// has no lock: it is changed under the tree's lock or by the split and activation threads the
// tree starts and joins while holding it. Its status and result are atomic: the scheduler's poll
// loop reads the root's end and result while a worker's result changes them.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/base_random.h"
#include "core/dispatcher.h"
#include "core/result_status.h"
#include "core/zt_vector.h"
#include "engines/lp/pmip/pmip_records.h"
#include "engines/lp/pmip/presolve_unit.h"
#include "model/lp_model.h"

namespace zt::keld::pmip {

class pm_scheduler;
class base_worker;

class mip_node {
public:
    mip_node(size_t id, pm_scheduler* scheduler);
    ~mip_node();

    bool init(size_t parent_id, double obj_cut_value);
    bool init_presolve(const zt::lp::lp_model& model);
    bool compute_reduced_model() { return presolve.run_presolve(); }
    bool activate();
    set_key get_skey();
    bool select_var_to_brach(zt::zt_vector<unsigned long>& ids);
    bool obj_cut();

    bool deal_optimal(const zt::lp::lp_solution& solution);
    void deal_infeasible();
    bool deal_feasible(const zt::lp::lp_solution& solution);
    bool deal_end_feasible(const zt::lp::lp_solution& solution, double obj);
    void deal_wihtout_incumbent() {}

    void run_postsolve(const zt::lp::lp_solution& solution);
    void run_postsolve_ex();
    bool check_me_for_best_node();
    void worker_running_end();
    size_t increase_var_branch_in_solved();
    size_t update_var_msg();
    void up_propagation();
    void down_propagation();
    void solution_propagation(zt::lp::lp_solution& out);
    void clear_model() { model.clear_data(); }
    void clear_node();

    // The split rules: a column is a first-pass candidate when its bounds are finite and at least
    // 0.5 apart; the split value and the children's bounds (rounded inward for integral columns).
    static bool is_first_pass_candidate(double lo, double up);
    static double split_value(double lo, double up);
    static void child_bounds(double v, bool integral, double& left_up, double& right_lo);

    const std::string& name() const { return name_; }
    const zt::lp::lp_model& get_model() const { return model; }
    const presolve_unit& get_presolve() const { return presolve; }
    double get_obj_cut_value() const { return obj_cut_value.load(); }

    size_t id;
    size_t depth = 0;
    size_t parent_id = no_index;
    size_t left_id = no_index;
    size_t right_id = no_index;
    std::atomic<zt::result_status> result{zt::result_status::unknown};
    std::atomic<node_status> status{node_status::new_node};
    set_key skey;
    pm_scheduler* scheduler;
    base_worker* worker = nullptr;
    std::string branch_var_name;
    zt::events::timer run_timer;
    double obj_value;

private:
    bool check_presolve_infeasible();
    bool check_presolve_optimal();
    bool init_model();
    bool select_one_var(size_t j);

    presolve_unit presolve;
    zt::lp::lp_model model;
    // Lowered by a split while the node's worker may read it for its own cut: only decreases.
    std::atomic<double> obj_cut_value;
    size_t branch_index = no_index;
    size_t best_branch_count = 0;
    size_t best_branch_cells = 0;
    std::vector<size_t> col_cell_counts;
    std::vector<size_t> branch_ties;
    zt::random_generator random_;
    std::string name_;
};

} // namespace zt::keld::pmip
