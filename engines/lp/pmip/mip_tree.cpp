// The parallel MIP's search tree.
#include "engines/lp/pmip/mip_tree.h"

#include <string>
#include <vector>

#include "core/base_time.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/thread_manager.h"
#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/pmip_log.h"
#include "engines/lp/pmip/pmip_lock.h"
#include "engines/lp/pmip/thread_batch.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

namespace {

// get_system_time counts microseconds, hence the division.
double seconds_since(uint64_t start) { return static_cast<double>(zt::get_system_time() - start) / 1e6; }

bool have_threads() {
    zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr && root->thread_manager() != nullptr;
}

// Creates one unstarted thread per id, starts them together and joins them in order; without a
// thread manager the work runs on the calling thread. Once the run has failed, nothing more runs.
void run_batch(pm_scheduler& scheduler, const char* prefix, const zt::zt_vector<unsigned long>& ids,
               const std::function<void(size_t)>& work) {
    // Without threads the ids are handled in their given order, and the call still returns only
    // when the work is done.
    if (!have_threads()) {
        for (unsigned long id : ids) work(id);
        return;
    }
    thread_batch batch(scheduler, ids.size());
    for (unsigned long id : ids) {
        // The thread's function refers to work but copies id: work outlives the join below, while
        // id changes with each turn of the loop. When add refuses, the threads added so far are
        // still started and joined.
        if (!batch.add(std::string(prefix) + std::to_string(id), [&work, id] { work(id); })) break;
    }
    batch.start();
    batch.join();
}

} // namespace

bool mip_tree::init(pm_scheduler* owner, const work_limits& limits) {
    scheduler = owner;
    // One thread is set aside for the root worker and the rest serve node workers: 8 threads give
    // 7 slots, and 0 or 1 give none.
    worker_slot_count = limits.thread_count > 0 ? limits.thread_count - 1 : 0;
    time_limit = limits.time_limit;
    time_margin = time_margin_for(limits.time_limit);
    tree_built = false;
    state_ = build_state::pending;
    build_timer = zt::events::timer();
    results_in_process = 0;
    return true;
}

// Yields null for no_index, for an unknown id and before init, so callers test the pointer instead
// of the id.
std::shared_ptr<mip_node> mip_tree::node(size_t id) const {
    if (id == no_index || scheduler == nullptr) return nullptr;
    return scheduler->get_node(id);
}

std::shared_ptr<mip_node> mip_tree::get_root() const { return node(root_id); }

// The count is a snapshot, as the set lock is released on return. Code that acts on it afterwards
// relies on the tree lock to keep other threads from taking nodes in between.
size_t mip_tree::waiting_count() const {
    ranked_lock lock(set_mutex, lock_rank::set);
    return waiting_nodes.size();
}

size_t mip_tree::running_count() const {
    ranked_lock lock(set_mutex, lock_rank::set);
    return running_nodes.size();
}

// Moves a node from the container of its old status to that of the new one, keeping both in step.
// Asking for the status it already has does nothing, so the propagation code may end a node
// repeatedly. The set lock is taken separately for each half, so callers must not hold it.
void mip_tree::change_node_status(size_t id, node_status status) {
    std::shared_ptr<mip_node> n = node(id);
    if (!n || n->status == status) return;
    switch (n->status) {
    case node_status::new_node: break;
    case node_status::waiting: {
        // The key is the one cached at insertion; a freshly computed one would carry another rate
        // and would not be found.
        const set_key key = n->get_skey();
        ranked_lock lock(set_mutex, lock_rank::set);
        if (waiting_nodes.erase(key) == 0) {
            log_pmip(level_type::warning, __func__, __LINE__,
                     [id] { return zt::ssb("Unable to remove node[id=%zd] from waiting nodes of MIP tree.", id).c_str(); });
        }
        break;
    }
    case node_status::running: {
        const set_key key = n->get_skey();
        ranked_lock lock(set_mutex, lock_rank::set);
        if (running_nodes.erase(key) == 0) {
            log_pmip(level_type::warning, __func__, __LINE__,
                     [id] { return zt::ssb("Unable to remove node[id=%zd] from running nodes of MIP tree.", id).c_str(); });
        }
        break;
    }
    case node_status::branched_waiting: {
        ranked_lock lock(set_mutex, lock_rank::set);
        branched_waiting_ids.erase(id);
        break;
    }
    case node_status::branched_running: {
        ranked_lock lock(set_mutex, lock_rank::set);
        branched_running_ids.erase(id);
        break;
    }
    case node_status::end:
        log_pmip(level_type::warning, __func__, __LINE__,
                 [id] { return zt::ssb("During node[id=%zd] status update previous status is <end>!", id).c_str(); });
        break;
    }
    n->status = status;
    switch (status) {
    case node_status::new_node:
        log_pmip(level_type::warning, __func__, __LINE__,
                 [id] { return zt::ssb("During node[id=%zd] status update new status is <new_node>!", id).c_str(); });
        break;
    case node_status::waiting: {
        const set_key key = n->get_skey();
        ranked_lock lock(set_mutex, lock_rank::set);
        waiting_nodes.insert(key);
        break;
    }
    case node_status::running: {
        const set_key key = n->get_skey();
        ranked_lock lock(set_mutex, lock_rank::set);
        running_nodes.insert(key);
        // Started after get_skey has fixed the key, so the restart does not alter the node's place
        // in the set.
        n->run_timer.start();
        break;
    }
    case node_status::branched_waiting: {
        ranked_lock lock(set_mutex, lock_rank::set);
        branched_waiting_ids.insert(id);
        break;
    }
    case node_status::branched_running: {
        ranked_lock lock(set_mutex, lock_rank::set);
        branched_running_ids.insert(id);
        break;
    }
    case node_status::end: {
        {
            ranked_lock lock(set_mutex, lock_rank::set);
            end_ids.insert(id);
        }
        // The root ends only once the whole search is settled, by its own result or through its
        // children, so this is where the run learns that it is decided.
        if (id == root_id) {
            if (build_timer.running) build_timer.stop();
            scheduler->mark_decision(); // the tree has decided the run
        }
        break;
    }
    }
}

// Takes the first waiting node in key order and marks it as split, so that no worker is given it.
// Returns no_index when none waits.
size_t mip_tree::select_waiting_node_to_branch() {
    size_t id;
    {
        // The lock ends with this block because change_node_status takes the same mutex itself.
        ranked_lock lock(set_mutex, lock_rank::set);
        if (waiting_nodes.empty()) return no_index;
        id = waiting_nodes.begin()->id;
        std::shared_ptr<mip_node> n = node(id);
        if (n && n->status != node_status::waiting) {
            log_pmip(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("MIP tree: node[id=%zd] has status <%s>(%d), it is not <waiting>(%d)", id,
                               node_status_to_string(n->status), static_cast<int>(n->status.load()), 1)
                    .c_str();
            });
        }
    }
    change_node_status(id, node_status::branched_waiting);
    return id;
}

// The node's worker is not stopped: it goes on solving the parent while the children are solved
// elsewhere, and whichever side finishes first settles the node. The separate status tells the
// propagation code that such a worker exists.
size_t mip_tree::select_running_node_to_branch() {
    size_t id;
    {
        ranked_lock lock(set_mutex, lock_rank::set);
        if (running_nodes.empty()) return no_index;
        id = running_nodes.begin()->id;
        std::shared_ptr<mip_node> n = node(id);
        if (n && n->status != node_status::running) {
            log_pmip(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("MIP tree: node[id=%zd] has status <%s>(%d), it is not <running>(%d)", id,
                               node_status_to_string(n->status), static_cast<int>(n->status.load()), 2)
                    .c_str();
            });
        }
    }
    change_node_status(id, node_status::branched_running);
    return id;
}

void mip_tree::insert_waiting_nodes(size_t id) {
    std::shared_ptr<mip_node> n = node(id);
    if (!n) return;
    // Presolve may have ended the node during activate; it is then only recorded as ended and must
    // not be offered to a worker.
    if (n->status == node_status::end) {
        ranked_lock lock(set_mutex, lock_rank::set);
        end_ids.insert(id);
        return;
    }
    const set_key key = n->get_skey();
    {
        ranked_lock lock(set_mutex, lock_rank::set);
        waiting_nodes.insert(key);
    }
    change_node_status(id, node_status::waiting);
}

// Takes the root through the steps every node needs, in this order: init, pre-model, presolve,
// activation, queueing. It then splits the root once, so that the build loop starts with its
// children.
bool mip_tree::build_root_node() {
    if (!scheduler->input_model || scheduler->input_model->is_empty()) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Input LP model for building Root node is empty!"; });
        return false;
    }
    size_t new_root = 0;
    std::shared_ptr<mip_node> r = scheduler->create_new_mip_node(new_root);
    if (!r) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Unable to create root MIP node!"; });
        return false;
    }
    root_id = new_root;
    log_pmip(level_type::info, __func__, __LINE__,
             [new_root] { return zt::ssb("MIP root node[id=%zd] was created.", new_root).c_str(); });
    root_node = r.get();
    // With an infinite cut value, the first finite incumbent is sure to be lower and to produce a
    // cut.
    r->init(no_index, std::numeric_limits<double>::infinity());
    r->init_presolve(*scheduler->input_model);
    r->compute_reduced_model();
    r->activate();
    insert_waiting_nodes(new_root);
    // A root ended by presolve is not queued, so there is nothing to split.
    if (waiting_count() == 0) return false;
    const size_t id = select_waiting_node_to_branch();
    std::shared_ptr<mip_node> n = node(id);
    if (!n) return false;
    zt::zt_vector<unsigned long> ids;
    const bool ok = n->select_var_to_brach(ids);
    if (ok) {
        n->update_var_msg();
        // Only the presolve runs in parallel. The activation below may close ancestors that
        // several nodes share, so it runs on this thread, one node at a time.
        activate_nodes(ids);
        for (unsigned long child : ids) {
            std::shared_ptr<mip_node> c = node(child);
            if (!c) continue;
            c->activate();
            insert_waiting_nodes(child);
        }
    }
    return ok;
}

// The margin is kept free at the end of the limit: with a limit of 100 s and a margin of 5 s there
// is room at 94 s but not at 95 s.
bool mip_tree::elapsed_leaves_room(const zt::events::timer& run_timer) const {
    return time_limit > seconds_since(run_timer.start_time) + time_margin;
}

// Splits waiting nodes in rounds until the target is reached, none is left, the root worker is
// done, the run has failed or time is short. The tree lock is held throughout, so node results and
// requests for work wait until the tree is built.
void mip_tree::build_init_nodes(const zt::events::timer& run_timer) {
    ranked_lock lock(tree_mutex, lock_rank::tree);
    build_timer.start();
    if (!build_root_node() || root_node == nullptr) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Unable to build root node"; });
        if (build_timer.running) build_timer.stop();
        state_ = build_state::failed;
        return;
    }
    const uint32_t target = build_target(worker_slot_count);
    while (!scheduler->is_root_worker_done() && !scheduler->failed.load() && elapsed_leaves_room(run_timer) &&
           waiting_count() != 0 && waiting_count() < target) {
        zt::zt_vector<unsigned long> chosen;
        size_t planned = 0;
        // Each chosen node leaves the waiting set and is expected to give two children, so the
        // round stops once waiting plus planned reaches the target. With target 10, 8 waiting and
        // 7 slots, the first pick gives 7 + 2 = 9 and the second 6 + 4 = 10, so two nodes are
        // split.
        while (planned < worker_slot_count) {
            const size_t id = select_waiting_node_to_branch();
            if (id != no_index) chosen.push_back(id);
            if (waiting_count() == 0) break;
            planned = 2 * chosen.size();
            if (waiting_count() + planned >= target) break;
        }
        {
            ranked_lock ids_lock(new_ids_mutex, lock_rank::leaf);
            new_node_ids.clear();
        }
        partition_nodes(chosen);
        // Read without new_ids_mutex, because partition_nodes has joined the threads that append
        // to the list.
        for (unsigned long id : new_node_ids) {
            std::shared_ptr<mip_node> n = node(id);
            if (!n) continue;
            n->activate();
            insert_waiting_nodes(id);
        }
    }
    if (build_timer.running) build_timer.stop();
    const bool root_end = root_node->status == node_status::end;
    log_pmip(level_type::notice, __func__, __LINE__, [&] {
        const std::string duration = zt::events::timer::get_flex(build_timer.stop_time - build_timer.start_time);
        return zt::ssb("PMIP build tree: total nodes = %d;  duration = %s  %s", static_cast<int>(target), duration,
                       root_end ? "{root is end}" : "")
            .c_str();
    });
    log_pmip(level_type::notice, __func__, __LINE__, [] {
        return "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ [MIP tree building finished]";
    });
    tree_built = true;
    state_ = build_state::built;
    // Restarted to time the search that follows, until the root ends or the run is over. It must
    // come after the log above, which reads the build's start and stop times.
    build_timer.start();
}

// Splits the nodes in parallel, one thread per node, each of which then presolves its children in
// a batch of its own. The children's ids are gathered in new_node_ids, which the caller empties
// beforehand; their order depends on thread timing.
void mip_tree::partition_nodes(const zt::zt_vector<unsigned long>& ids) {
    if (ids.empty()) return;
    run_batch(*scheduler, "pmip_split_node_", ids, [this](size_t id) {
        std::shared_ptr<mip_node> n = node(id);
        if (!n) return;
        zt::zt_vector<unsigned long> children;
        // A node that cannot be split adds no children, and the others in the batch carry on.
        if (!n->select_var_to_brach(children)) return;
        activate_nodes(children);
        ranked_lock lock(new_ids_mutex, lock_rank::leaf);
        new_node_ids.insert(new_node_ids.end(), children.begin(), children.end());
    });
    // The counts are lowered only after the join, so all splits of one batch choose their variable
    // from the same counts, whatever the timing of the threads.
    for (unsigned long id : ids) {
        std::shared_ptr<mip_node> n = node(id);
        if (n) n->update_var_msg();
    }
}

// Each thread presolves just its own node and touches no tree state, which is why this part can
// run in parallel.
void mip_tree::activate_nodes(const zt::zt_vector<unsigned long>& ids) {
    if (ids.empty()) return;
    run_batch(*scheduler, "pmip_activated_node_", ids, [this](size_t id) {
        std::shared_ptr<mip_node> n = node(id);
        if (n) n->compute_reduced_model();
    });
}

// Hands out at most one node per worker slot, and false when none waits. The ids are collected
// first because the status change erases from the set being walked.
bool mip_tree::get_init_nodes_to_run(zt::zt_vector<unsigned long>& ids) {
    ranked_lock lock(tree_mutex, lock_rank::tree);
    ids.clear();
    for (const set_key& k : waiting_nodes) {
        if (ids.size() >= worker_slot_count) break;
        ids.push_back(k.id);
    }
    if (ids.empty()) return false;
    for (unsigned long id : ids) change_node_status(id, node_status::running);
    return true;
}

// Gives an idle worker its next node, already marked as running; no_index means that there is
// nothing to hand out now. The tree lock makes the choice and the marking one step, so two workers
// cannot get the same node.
size_t mip_tree::get_node_id_to_run() {
    ranked_lock lock(tree_mutex, lock_rank::tree);
    if (is_end() || scheduler->is_root_worker_done() || scheduler->failed.load() ||
        !elapsed_leaves_room(scheduler->run_timer))
        return no_index;
    // With nothing waiting, running nodes are split to make work. This repeats because presolve
    // may end all the new children at once, leaving the set empty again.
    while (waiting_count() == 0) {
        if (running_count() == 0) return no_index;
        const size_t idle = scheduler->get_idle_worker_count();
        if (idle == 0) return no_index; // nothing to refill for: never wait while holding the tree
        zt::zt_vector<unsigned long> chosen;
        // Picks enough nodes for two children per split to cover the idle workers: 3 idle workers
        // lead to 2 splits if that many nodes are running.
        while (running_count() != 0 && 2 * chosen.size() < idle) {
            const size_t id = select_running_node_to_branch();
            if (id != no_index && node(id)) chosen.push_back(id);
        }
        {
            ranked_lock ids_lock(new_ids_mutex, lock_rank::leaf);
            new_node_ids.clear();
        }
        partition_nodes(chosen);
        for (unsigned long id : new_node_ids) {
            std::shared_ptr<mip_node> n = node(id);
            if (!n) continue;
            n->activate();
            insert_waiting_nodes(id);
        }
    }
    size_t id;
    {
        ranked_lock set_lock(set_mutex, lock_rank::set);
        // The loop above ends only with a node waiting, and the tree lock keeps it there, so
        // begin() is valid.
        id = waiting_nodes.begin()->id;
    }
    change_node_status(id, node_status::running);
    return id;
}

// Routes a worker's result by its model status: 7 closes the node as optimal, 8 and 9 as
// infeasible, and any other leaves it open and at most records its incumbent. Returns true when
// the node became the best one.
bool mip_tree::inform_node_result(size_t id, int model_status, bool has_incumbent, const zt::lp::lp_solution& solution,
                                  double obj) {
    std::shared_ptr<mip_node> n = node(id);
    if (!n) return false;
    ranked_lock lock(tree_mutex, lock_rank::tree);
    // The node was closed while its worker was still running, by its children or by an ancestor.
    // Its status and result stand, and the late solution counts only if it clearly beats the
    // tree's best.
    if (n->status == node_status::end) {
        n->clear_model();
        return has_incumbent ? n->deal_end_feasible(solution, obj) : false;
    }
    if (model_status == 7) return n->deal_optimal(solution);
    if (model_status == 8 || model_status == 9) {
        n->deal_infeasible();
        return false;
    }
    if (has_incumbent) {
        // An incumbent without an optimum is expected only when the solver was cut short; another
        // status is logged and the solution is still used.
        if (model_status != 13 && model_status != 17) {
            log_pmip(level_type::warning, __func__, __LINE__, [model_status] {
                return zt::ssb("MIP Tree has incumbent value but model status (%d) is not <TimeLimit> or <Interrupt>.",
                               model_status)
                    .c_str();
            });
        }
        return n->deal_feasible(solution);
    }
    n->deal_wihtout_incumbent();
    return false;
}

// Only a strictly lower objective wins, so on a tie the earlier node stays. The comparison and the
// two stores are separate steps, and the node code calls this under the tree lock to keep them
// together.
bool mip_tree::update_best_node(double obj, size_t id) {
    if (best_obj_value.load() > obj) {
        best_obj_value = obj;
        best_node_id = id;
        return true;
    }
    return false;
}

// Closes a node whose solve failed, so that its parent does not wait for it forever. The result is
// left as it was.
void mip_tree::end_failed_node(size_t id) {
    std::shared_ptr<mip_node> n = node(id);
    if (!n) return;
    ranked_lock lock(tree_mutex, lock_rank::tree);
    if (n->status == node_status::end) return;
    change_node_status(id, node_status::end);
    n->clear_model();
    n->up_propagation();
}

void mip_tree::inform_about_end() {
    // The root's end may already have stopped the timer, hence the test.
    if (build_timer.running) build_timer.stop();
}

bool mip_tree::is_end() const {
    std::shared_ptr<mip_node> r = node(root_id);
    return r && r->status == node_status::end;
}

bool mip_tree::is_optimal() const {
    std::shared_ptr<mip_node> r = node(root_id);
    return r && r->result == zt::result_status::optimum;
}

bool mip_tree::is_infeasible() const {
    std::shared_ptr<mip_node> r = node(root_id);
    return r && r->result == zt::result_status::unsat;
}

// A tree without a root counts as unknown, whereas the other result queries on the root say no in
// that case.
bool mip_tree::is_unknown() const {
    std::shared_ptr<mip_node> r = node(root_id);
    return !r || r->result == zt::result_status::unknown;
}

bool mip_tree::is_feasible() const {
    std::shared_ptr<mip_node> r = node(root_id);
    if (r && (r->result == zt::result_status::sat || r->result == zt::result_status::optimum)) return true;
    // A solution found in any node makes the problem feasible, even while the root has no result
    // yet.
    return best_node_id.load() != no_index;
}

} // namespace zt::keld::pmip
