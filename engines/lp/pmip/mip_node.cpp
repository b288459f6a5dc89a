// One node of the parallel MIP's tree.
#include "engines/lp/pmip/mip_node.h"

#include <cmath>
#include <limits>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/lp/pmip/base_worker.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_log.h"
#include "math/sparse_vector.h"

namespace zt::keld::pmip {

using zt::logs::level_type;
using zt::result_status;

namespace {

// Nothing but an infinity lies beyond this value, so comparing a bound with it tells whether the
// column is unbounded on that side.
constexpr double c_max_finite = std::numeric_limits<double>::max();
constexpr double c_zero_eps = 4.440892098500626e-16; // 2^-51

// Returns a reference into the model's storage, or to one shared placeholder when the model has no
// storage or j is past the last column. Callers can therefore read a name and bounds without a
// range check of their own.
const zt::lp::column_info& column_of(const zt::lp::lp_model& model, size_t j) {
    static const zt::lp::column_info invalid(zt::lp::name_t("invalid_column_name"), 0.0, zt::lp::c_infinity,
                                              zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
    const auto& storage = model.get_storage();
    return storage && j < storage->get_col_count() ? storage->get_col_info(j) : invalid;
}

} // namespace

// An obj_value of plus infinity ranks a node without a solution behind any solved one. The cut
// value holds only until init replaces it: at minus infinity obj_cut would turn down every
// incumbent.
mip_node::mip_node(size_t node_id, pm_scheduler* owner)
    : id(node_id), scheduler(owner), obj_value(std::numeric_limits<double>::infinity()),
      obj_cut_value(-std::numeric_limits<double>::infinity()) {}

mip_node::~mip_node() { clear_node(); }

// A child's depth is its parent's plus one, so the parent must already be in the scheduler's
// table. Run this before init_presolve, which passes on the name built here.
bool mip_node::init(size_t parent, double cut) {
    parent_id = parent;
    obj_cut_value = cut;
    if (parent_id == no_index) {
        depth = 1;
    } else if (std::shared_ptr<mip_node> p = scheduler->get_node(parent_id)) {
        depth = p->depth + 1;
    }
    name_ = zt::ssb("node_%zd_[depth_%zd]", id, depth).c_str();
    return true;
}

bool mip_node::init_presolve(const zt::lp::lp_model& m) { return presolve.init_pre_model(m, name_); }

// Status and result must both be set before up_propagation, which reads them to decide whether the
// parent closes too and with which result.
bool mip_node::check_presolve_infeasible() {
    if (!presolve.check_presolve_infeasible()) return false;
    scheduler->change_node_status(id, node_status::end);
    clear_model();
    result = result_status::unsat;
    up_propagation();
    return true;
}

// Postsolve comes first because it is handed obj_value, which check_me_for_best_node compares with
// the tree's best at the end.
bool mip_node::check_presolve_optimal() {
    if (!presolve.check_presolve_optimal()) return false;
    run_postsolve_ex();
    scheduler->change_node_status(id, node_status::end);
    clear_model();
    result = result_status::optimum;
    up_propagation();
    const bool best = check_me_for_best_node();
    log_pmip(level_type::info, __func__, __LINE__, [&] {
        return zt::ssb("{End}    Node[id=%zd]: Presolve optimal (%s).", id, best ? "best node" : "-").c_str();
    });
    return true;
}

bool mip_node::init_model() {
    const zt::lp::lp_model* reduced = &presolve.get_reduced_model();
    if (reduced->is_empty() && reduced->get_cols() != 0 && reduced->get_rows() == 0) {
        // Columns without rows cannot reach HiGHS as a model: the pre-model is solved instead.
        presolve.use_pre_model_as_reduced();
        // Fetched again because the switch above changes which model counts as the reduced one;
        // the emptiness test below must see the new choice.
        reduced = &presolve.get_reduced_model();
    }
    if (reduced->is_empty()) {
        log_pmip(level_type::error, "init_model", __LINE__, [] { return "Unable to ger reduced model for MIP node."; });
        return false;
    }
    model.assign_from(*reduced);
    const auto& mat = model.get_constraint_matrix();
    // Nonzeros per column, indexed like the reduced model's columns. select_one_var uses them to
    // rank columns whose branching counts are equal.
    col_cell_counts.assign(mat.get_cols(), 0);
    for (uint64_t j = 0; j < mat.get_cols(); ++j) col_cell_counts[j] = mat.get_nonzero_cell_count_in_column(j);
    return true;
}

// True means the node still has a model to solve; false means that presolve settled it or that no
// model could be set up. compute_reduced_model has to run first, and a settled node may already
// have closed ancestors when this returns.
bool mip_node::activate() {
    if (check_presolve_infeasible()) return false;
    if (check_presolve_optimal()) return false;
    return init_model();
}

// The key is computed once and then kept, because the tree's sets find a node by it: a key that
// changed after a cut row, a cleared model or a restarted timer could no longer be erased. The
// rate is cells per second since run_timer's start, so 6000 cells after 2 s give 3000. While the
// column count is 0 the key is computed anew on each call.
set_key mip_node::get_skey() {
    if (skey.id != no_index && skey.col_count != 0) return skey;
    const auto& mat = model.get_constraint_matrix();
    skey.id = id;
    skey.cell_count = mat.get_cell_count();
    skey.col_count = mat.get_cols();
    skey.row_count = mat.get_rows();
    const double elapsed = static_cast<double>(static_cast<uint64_t>(zt::get_system_time() - run_timer.start_time)) / 1e6;
    skey.rate = static_cast<double>(skey.cell_count) / elapsed;
    return skey;
}

bool mip_node::is_first_pass_candidate(double lo, double up) {
    return !(lo + 0.5 > up || lo < -c_max_finite || up > c_max_finite);
}

// A range with zero strictly inside splits at 0, which also covers a column unbounded on both
// sides. Otherwise [4, 10] gives 7, [3, infinity] gives 10003 and [-infinity, -5] gives -10005:
// with one infinite end there is no midpoint, so a fixed step from the finite end is used.
double mip_node::split_value(double lo, double up) {
    if (lo < 0 && up > 0) return 0;
    if (lo < -c_max_finite) return up <= c_max_finite ? up - 10000 : 0;
    return up <= c_max_finite ? (lo + up) * 0.5 : lo + 10000;
}

void mip_node::child_bounds(double v, bool integral, double& left_up, double& right_lo) {
    left_up = integral ? std::floor(v) : v;
    right_lo = integral ? std::ceil(v) : v;
}

// Ranks by the branching count of the column's name, then by its nonzeros: (0, 5) beats (0, 3),
// and (1, 0) beats both. Equal columns are collected in branch_ties, which a new best empties.
// Since the best starts at (0, 0), a column with neither count nor cells can only join the ties
// and never sets branch_index.
bool mip_node::select_one_var(size_t j) {
    const zt::lp::column_info& c = column_of(model, j);
    const size_t count = scheduler->get_var_branch_in_solved(c.get_name().c_str());
    const size_t cells = j < col_cell_counts.size() ? col_cell_counts[j] : 0;
    if (count > best_branch_count || (count == best_branch_count && cells > best_branch_cells)) {
        branch_ties.clear();
        best_branch_count = count;
        best_branch_cells = cells;
        branch_index = j;
        return true;
    }
    if (count == best_branch_count && cells == best_branch_cells) branch_ties.push_back(j);
    return false;
}

bool mip_node::select_var_to_brach(zt::zt_vector<unsigned long>& ids) {
    if (model.is_empty()) {
        log_pmip(level_type::error, "select_var_to_brach", __LINE__,
                 [this] { return zt::ssb("Input LP model for MIP node[id=%zd] is empty", id).c_str(); });
        return false;
    }
    branch_ties.clear();
    branch_index = no_index;
    best_branch_count = best_branch_cells = 0;
    const size_t n = model.get_storage() ? model.get_storage()->get_col_count() : 0;
    for (size_t j = 0; j < n; ++j) {
        const zt::lp::column_info& c = column_of(model, j);
        if (!is_first_pass_candidate(c.get_lower_var_bound(), c.get_upper_var_bound())) continue;
        select_one_var(j);
    }
    // No column with a wide enough finite range was chosen, so the second pass ranks all columns,
    // unbounded and narrow ones included.
    if (branch_index == no_index) {
        for (size_t j = 0; j < n; ++j) select_one_var(j);
    }
    if (branch_index == no_index) {
        log_pmip(level_type::error, "select_var_to_brach", __LINE__, [n] {
            return zt::ssb("<Best index == no_index> during variable selection! (var count = %zd)", n).c_str();
        });
        return false;
    }
    // select_one_var leaves the current best out of the ties, so it is added before the random
    // pick among equals.
    branch_ties.push_back(branch_index);
    branch_index = branch_ties[random_.pick_vector_index(branch_ties.size())];

    zt::lp::column_info& col = model.get_storage()->col_info(branch_index);
    branch_var_name = col.get_name().c_str();
    const double lo = col.get_lower_var_bound(), up = col.get_upper_var_bound();
    const double v = split_value(lo, up);

    ids.clear();
    // The cut must be added before the children are set up: they receive this model, and the cut
    // value read below, from this node.
    obj_cut();
    std::shared_ptr<mip_node> left = scheduler->create_new_mip_node(left_id);
    std::shared_ptr<mip_node> right = scheduler->create_new_mip_node(right_id);
    if (!left || !right) {
        log_pmip(level_type::error, "select_var_to_brach", __LINE__, [this] {
            return zt::ssb("Unable to create new left node and right node from existing node[id=%zd]", id).c_str();
        });
        return false;
    }
    const bool integral = col.get_var_type() == zt::lp::var_type::integer || col.get_var_type() == zt::lp::var_type::binary;
    double left_up, right_lo;
    child_bounds(v, integral, left_up, right_lo);
    const double cut = obj_cut_value.load();
    // The split bounds go into the column limits the converter reads, and into the column info.
    auto set_bounds = [&](double l, double u) {
        col.set_lower_var_bound(l);
        col.set_upper_var_bound(u);
        model.set_lower_limit(branch_index, l);
        model.set_upper_limit(branch_index, u);
    };
    // The one model serves both children in turn, each taking it while its own bounds are in
    // place. A binary column in [0, 1] goes to the left child as [0, 0] and to the right one as
    // [1, 1]; afterwards the full range is put back for this node.
    set_bounds(lo, left_up);
    left->init(id, cut);
    left->init_presolve(model);
    ids.push_back(left_id);
    set_bounds(right_lo, up);
    right->init(id, cut);
    right->init_presolve(model);
    ids.push_back(right_id);
    set_bounds(lo, up);
    return true;
}

// Adds a row only for an incumbent strictly below the last cut value, so an unchanged incumbent
// does not add the same row twice. False means that no row was added.
bool mip_node::obj_cut() {
    if (!scheduler->have_global_incumbent()) return false;
    const double inc = scheduler->get_incumbent();
    if (inc >= obj_cut_value.load()) return false;
    obj_cut_value = inc;
    const zt::math::vec_t<double>& c = model.get_objective_vector();
    zt::math::sparse_vector_t<double> row;
    row.set_full_size(model.get_cols());
    for (uint64_t j = 0; j < c.get_item_count(); ++j) {
        if (std::fabs(c.get(j)) > c_zero_eps) row.set_cell(j, c.get(j), true);
    }
    // The row sums only the coefficients, so the objective's constant moves to the limit:
    // incumbent 120 with offset 20 gives a limit of 100.
    model.add_row_to_constraint_matrix(row, -zt::lp::c_infinity, inc - model.get_objective_offset());
    return true;
}

void mip_node::run_postsolve(const zt::lp::lp_solution& solution) { presolve.run_postsolve(solution, obj_value); }

void mip_node::run_postsolve_ex() { presolve.run_postsolve_ex(obj_value); }

bool mip_node::check_me_for_best_node() { return scheduler->tree.update_best_node(obj_value, id); }

void mip_node::worker_running_end() {
    if (worker) worker->end_running();
}

// Runs under the tree lock. The node may have been split while its worker was solving it, so its
// end goes down to the descendants as well as up; their work is no longer needed.
bool mip_node::deal_optimal(const zt::lp::lp_solution& solution) {
    run_postsolve(solution);
    scheduler->change_node_status(id, node_status::end);
    clear_model();
    result = result_status::optimum;
    up_propagation();
    down_propagation();
    return check_me_for_best_node();
}

// The children only narrow this node's bounds, so they are infeasible too and take over the
// result.
void mip_node::deal_infeasible() {
    scheduler->change_node_status(id, node_status::end);
    clear_model();
    result = result_status::unsat;
    up_propagation();
    down_propagation();
}

// The status is left alone: a feasible solution does not close the node, so nothing is propagated.
bool mip_node::deal_feasible(const zt::lp::lp_solution& solution) {
    run_postsolve(solution);
    result = result_status::sat;
    return check_me_for_best_node();
}

bool mip_node::deal_end_feasible(const zt::lp::lp_solution& solution, double obj) {
    const double best = scheduler->tree.get_best_obj_value();
    // Gains of 1e-4 or less are ignored: with a best of 10, 9.99995 is dropped and 9.9 is taken.
    // Written as a negation, the test also drops a NaN.
    if (!(obj < best - 1e-4)) return false;
    log_pmip(level_type::info, __func__, __LINE__, [&] {
        return zt::ssb("End feasible: Node[id=%zd] _ prev obj = %f; new obj = %f; best obj = %f", id, obj_value, obj, best)
            .c_str();
    });
    run_postsolve(solution);
    return check_me_for_best_node();
}

// Falls back to storing 1 when the scheduler reports that the increment was not made.
size_t mip_node::increase_var_branch_in_solved() {
    if (!scheduler->update_var_branch_in_solved(branch_var_name, +1)) scheduler->set_var_branch_in_solved(branch_var_name, 1);
    return scheduler->get_var_branch_in_solved(branch_var_name);
}

// Asks for one less after a split, while up_propagation asks for one more when the split closes.
// Variables with many open splits thus rank lower in select_one_var.
size_t mip_node::update_var_msg() {
    scheduler->update_var_branch_in_solved(branch_var_name, -1);
    return scheduler->get_var_branch_in_solved(branch_var_name);
}

// Climbs as long as both children of an ancestor have ended and stops at the first one with an
// open child. The ancestor is unsat only if both children are; unsat beside optimum gives optimum.
// A worker still solving a split ancestor is told to end, since the children have answered for it.
void mip_node::up_propagation() {
    std::shared_ptr<mip_node> a = scheduler->get_node(parent_id);
    while (a) {
        std::shared_ptr<mip_node> l = scheduler->get_node(a->left_id);
        std::shared_ptr<mip_node> r = scheduler->get_node(a->right_id);
        if (a->right_id == no_index || !l || !r || l->status != node_status::end || r->status != node_status::end) break;
        if (a->status == node_status::branched_running) a->worker_running_end();
        scheduler->change_node_status(a->id, node_status::end);
        a->increase_var_branch_in_solved();
        a->result = l->result == result_status::unsat && r->result == result_status::unsat ? result_status::unsat
                                                                                             : result_status::optimum;
        a = scheduler->get_node(a->parent_id);
    }
}

void mip_node::down_propagation() {
    for (size_t child : {left_id, right_id}) {
        std::shared_ptr<mip_node> c = scheduler->get_node(child);
        if (!c) continue;
        // Tested before the status change, because afterwards the node no longer shows that a
        // worker is on it.
        if (c->status == node_status::running || c->status == node_status::branched_running) c->worker_running_end();
        scheduler->change_node_status(child, node_status::end);
        c->result = result.load();
        c->down_propagation();
    }
}

// Carries the solution towards the root while it is no worse than the ancestor's own value, within
// 1e-6. Each ancestor postsolves its child's main solution, so the steps cannot be skipped or
// reordered. out ends up with the solution of the highest node reached.
void mip_node::solution_propagation(zt::lp::lp_solution& out) {
    out.set(presolve.get_main_solution());
    mip_node* s = this;
    std::shared_ptr<mip_node> a = scheduler->get_node(parent_id);
    std::shared_ptr<mip_node> keep;
    while (a && s->obj_value <= a->obj_value + 1e-6) {
        if (a->result != result_status::optimum) a->result = result_status::sat;
        a->obj_value = s->obj_value;
        a->run_postsolve(s->presolve.get_main_solution());
        // s is a plain pointer, so keep holds the node alive while a moves on to the parent.
        keep = a;
        s = a.get();
        a = scheduler->get_node(a->parent_id);
    }
    out.set(s->presolve.get_main_solution());
}

// Frees the models of the whole subtree, but leaves the nodes in the table with their status and
// result.
void mip_node::clear_node() {
    model.clear_data();
    col_cell_counts.clear();
    branch_ties.clear();
    if (scheduler == nullptr) return;
    for (size_t child : {left_id, right_id}) {
        if (std::shared_ptr<mip_node> c = scheduler->get_node(child)) c->clear_node();
    }
}

} // namespace zt::keld::pmip
