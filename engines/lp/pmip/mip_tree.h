#pragma once
// The parallel MIP's search tree: node states kept in step with one collection per state (ordered
// waiting and running sets, id sets of branched and ended nodes), the initial build, hand-out and
// refill for idle workers, node results and the best node. Holds ids and keys only; the nodes live
// in the scheduler's table. tree_mutex serialises build, hand-out and results; set_mutex guards
// the collections (taken before the node-table mutex, never after it).
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>
#include <unordered_set>

#include "core/dispatcher.h"
#include "core/zt_vector.h"
#include "engines/lp/pmip/pmip_records.h"
#include "model/lp_solution.h"

namespace zt::keld::pmip {

class pm_scheduler;
class mip_node;

// How the initial build ended; the scheduler waits for `finished`, never for a successful build
// alone.
enum class build_state : uint8_t { pending = 0, built = 1, failed = 2 };

class mip_tree {
public:
    mip_tree() = default;

    bool init(pm_scheduler* owner, const work_limits& limits);
    void build_init_nodes(const zt::events::timer& run_timer);
    bool get_init_nodes_to_run(zt::zt_vector<unsigned long>& ids);
    size_t get_node_id_to_run();
    bool inform_node_result(size_t id, int model_status, bool has_incumbent, const zt::lp::lp_solution& solution,
                            double obj);
    void change_node_status(size_t id, node_status status);
    bool update_best_node(double obj, size_t id);
    void inform_about_end();
    // Ends a node that cannot be solved, under the tree's lock, with its propagation.
    void end_failed_node(size_t id);
    double build_seconds() const { return static_cast<double>(build_timer.stop_time - build_timer.start_time) / 1e6; }
    bool is_end() const;
    bool is_optimal() const;
    bool is_infeasible() const;
    bool is_unknown() const;
    bool is_feasible() const;

    bool build_root_node();
    size_t select_waiting_node_to_branch();
    size_t select_running_node_to_branch();
    void insert_waiting_nodes(size_t id);
    void partition_nodes(const zt::zt_vector<unsigned long>& ids);
    void activate_nodes(const zt::zt_vector<unsigned long>& ids);

    // Splitting target of the initial build for this many node workers.
    static uint32_t build_target(uint32_t worker_slots) { return worker_slots >= 128 ? worker_slots / 4 : worker_slots / 2; }

    double get_best_obj_value() const { return best_obj_value.load(); }
    size_t get_best_node_id() const { return best_node_id.load(); }
    bool is_built() const { return tree_built.load(); }
    build_state get_build_state() const { return state_.load(); }
    size_t waiting_count() const;
    size_t running_count() const;
    std::shared_ptr<mip_node> get_root() const;

    std::atomic<uint64_t> results_in_process{0};
    std::mutex results_mutex;

private:
    std::shared_ptr<mip_node> node(size_t id) const;
    bool elapsed_leaves_room(const zt::events::timer& run_timer) const;

    // Set by the building thread, read by the engine thread's polls without the tree lock.
    std::atomic<size_t> root_id{0};
    mip_node* root_node = nullptr;
    pm_scheduler* scheduler = nullptr;
    std::set<set_key, mip_node_select_waiting> waiting_nodes;
    std::set<set_key, mip_node_select_running> running_nodes;
    std::unordered_set<size_t> branched_waiting_ids;
    std::unordered_set<size_t> branched_running_ids;
    std::unordered_set<size_t> end_ids;
    zt::zt_vector<unsigned long> new_node_ids;
    std::atomic<double> best_obj_value{std::numeric_limits<double>::infinity()};
    std::atomic<size_t> best_node_id{no_index};
    uint32_t worker_slot_count = 0;
    std::atomic<bool> tree_built{false};
    std::atomic<build_state> state_{build_state::pending};
    double time_limit = 600;
    double time_margin = 10.0;
    zt::events::timer build_timer;
    std::mutex tree_mutex;
    std::mutex new_ids_mutex;
    mutable std::mutex set_mutex;
};

} // namespace zt::keld::pmip
