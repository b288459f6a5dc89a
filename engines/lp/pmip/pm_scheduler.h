#pragma once
// One parallel MIP run: the input model (always minimised), the node tree, the node table, the
// workers, the run limits and the shared incumbents. Lock order: scheduler_mutex, then the tree's
// mutex, then its set mutex, then node_table_mutex, which is held only to copy a node pointer;
// wake_mutex is a leaf held only around its condition variable.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/dispatcher.h"
#include "engines/lp/pmip/mip_tree.h"
#include "engines/lp/pmip/pmip_records.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"

namespace linhg {
class vevo_wrapper;
}

namespace zt::keld::pmip {

class base_worker;
class root_worker;
class mip_node;

class pm_scheduler {
public:
    pm_scheduler();
    ~pm_scheduler();

    bool init(const work_limits& limits);
    bool set_model(const std::shared_ptr<zt::lp::lp_model>& model);
    int optimize();
    void create_worker_list();
    int solve();
    // The engine thread's part of a run: the wait for the initial nodes, their hand-out and the
    // polling loop, until the run stops.
    void hand_out_and_poll();
    bool get_node_to_run(unsigned worker_id);
    bool node_result(size_t id, const linhg::vevo_wrapper& wrapper, unsigned worker_id);
    void terminate_worker();
    bool have_global_incumbent();
    double get_incumbent() const;
    void change_node_status(size_t id, node_status status) { tree.change_node_status(id, status); }
    size_t get_idle_worker_count() const;
    bool is_root_worker_done() const;
    // Appends a node to the table (under node_table_mutex) and writes its id.
    std::shared_ptr<mip_node> create_new_mip_node(size_t& id);
    // The node of that id, or null; node_table_mutex is held only to copy the pointer.
    std::shared_ptr<mip_node> get_node(size_t id) const;
    size_t get_var_branch_in_solved(const std::string& name) const;
    void set_var_branch_in_solved(const std::string& name, size_t value);
    bool update_var_branch_in_solved(const std::string& name, int delta);
    // Ends a node its worker cannot solve (its reduced model is missing), with its propagation.
    void end_failed_node(size_t id);
    int process_result();
    double calc_final_best_obj_value() const;
    bool build_full_solution(zt::lp::lp_solution& out, const std::shared_ptr<mip_node>& node);
    double elapsed_seconds() const;
    // Records the first deciding event of the run (the root worker's end, the tree's end, the node
    // or time limit; microseconds on get_system_time, 0 = now) and wakes the polling loop at once.
    void mark_decision(uint64_t at = 0);
    // One polling period of 100 ms, cut short once the run stops. `until` (microseconds, 0 = none)
    // shortens it to that moment; `on_decision` also ends it at a deciding event.
    void poll_pause(bool on_decision = false, uint64_t until = 0);
    // Ends every pause at once, so that its waiter sees what changed.
    void wake_pollers();
    // Seconds from the deciding event to the end of the last worker; -1 while either is unknown.
    double stop_tail_seconds() const;
    // The run's first failure on any of its threads (an allocation that failed, a thread that could
    // not start, any other exception): logged once, it decides the run, which then ends with 101.
    // record_current_failure is called inside a catch handler and names the exception caught.
    void record_failure(const char* text) noexcept;
    void record_current_failure() noexcept;
    // Runs `work`; an exception it ends with becomes the run's failure. False after a failure.
    template <class F>
    bool guarded(F&& work) noexcept {
        try {
            work();
            return true;
        } catch (...) {
            record_current_failure();
            return false;
        }
    }
    const char* sense_text() const { return objective_inverted ? "max" : "min"; }
    double signed_value(double v) const { return objective_inverted ? -v : v; }

    std::shared_ptr<zt::lp::lp_model> input_model;
    mip_tree tree;
    std::vector<std::shared_ptr<mip_node>> nodes;
    std::shared_ptr<root_worker> root;
    std::vector<std::shared_ptr<base_worker>> workers;
    work_limits limits;
    double time_margin = 10.0;
    size_t result_node_id = no_index;
    zt::lp::lp_solution best_solution;
    zt::events::timer run_timer;
    std::unordered_map<std::string, size_t> var_branch_in_solved;
    std::mutex scheduler_mutex;
    mutable std::mutex node_table_mutex;
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> global_incumbent_found{false};
    std::atomic<double> root_incumbent{std::numeric_limits<double>::infinity()};
    std::atomic<double> node_incumbent{std::numeric_limits<double>::infinity()};
    std::atomic<uint64_t> max_completed_node_id{0};
    std::atomic<uint64_t> decided_at{0};
    std::mutex wake_mutex;
    std::condition_variable wake;
    bool objective_inverted = false;
};

} // namespace zt::keld::pmip
