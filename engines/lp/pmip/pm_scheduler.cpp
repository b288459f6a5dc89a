// The parallel MIP scheduler: set-up, the node table, workers, incumbents and branch counts. The
// run itself (threads, hand-out, polling and result mapping) comes with the parallel MIP's run.
#include "engines/lp/pmip/pm_scheduler.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <limits>
#include <new>
#include <system_error>

#include "core/base_time.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/thread_manager.h"
#include "engines/lp/vevo_wrapper.h"

#include "core/static_string.h"
#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/node_worker.h"
#include "engines/lp/pmip/pmip_log.h"
#include "engines/lp/pmip/pmip_lock.h"
#include "engines/lp/pmip/root_worker.h"
#include "engines/lp/pmip/thread_batch.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

// Runs a root worker on the whole model side by side with node workers on the search tree, and
// stops both as soon as one side finishes, a limit is reached or a thread fails. solve starts the
// threads, hand_out_and_poll gives out the first nodes and watches for the end, and process_result
// merges both outcomes once the threads are joined. Workers come back through get_node_to_run and
// node_result, which scheduler_mutex serialises. The first stopping event is kept in decided_at,
// while stop_requested tells the pollers to leave. Objectives are minimized throughout, with
// infinity meaning no incumbent.
pm_scheduler::pm_scheduler() = default;

pm_scheduler::~pm_scheduler() {
    // Nodes clear their subtrees through the table: release them while the table is still whole.
    std::vector<std::shared_ptr<mip_node>> table;
    {
        ranked_lock lock(node_table_mutex, lock_rank::node_table);
        // The swap leaves an empty but valid table, and the nodes are released after the lock is
        // given up. Lookups made during their destruction find no entry instead of a
        // half-destroyed one.
        table.swap(nodes);
    }
    table.clear();
}

// Expects limits already clamped by the controller. They are stored first because the time margin
// and the tree are set up from them.
bool pm_scheduler::init(const work_limits& l) {
    limits = l;
    time_margin = time_margin_for(limits.time_limit);
    // Zero means that no deciding event has happened yet; mark_decision relies on it to recognise
    // the first one.
    decided_at = 0;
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
    // Negating the costs and the offset lets all later code treat smaller as better. For example,
    // max 3x + 5 becomes min -3x - 5, so x = 2 is worth -11 instead of 11. objective_inverted
    // remembers the change.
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

// A worker's id is its position in workers, which get_node_to_run uses as an index. Slot 0 is the
// root worker, so a thread count of 8 gives seven node workers with ids 1 to 7.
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

double pm_scheduler::elapsed_seconds() const {
    return static_cast<double>(zt::get_system_time() - run_timer.start_time) / 1e6;
}

// Only the first caller sets the time; later ones change nothing, so the stop tail is measured
// from the event that really ended the run. Passing 0 means now, while a caller that knows the
// exact moment passes it.
void pm_scheduler::mark_decision(uint64_t at) {
    uint64_t none = 0;
    if (!decided_at.compare_exchange_strong(none, at != 0 ? at : zt::get_system_time())) return;
    wake_pollers();
}

// The flag that ends the wait must be set before this call: a woken thread checks its condition
// again and goes on waiting if nothing has changed.
void pm_scheduler::wake_pollers() {
    // Taken and released once, so that no waiter is between its check and its wait.
    { std::lock_guard<std::mutex> lock(wake_mutex); }
    wake.notify_all();
}

// Waits at most 100 ms, or less when until is nearer: 30 ms before that time it waits 30 ms, and
// after it not at all. Workers leave on_decision false, so only stop_requested cuts their pause
// short. The polling thread passes true and also reacts to a decision.
void pm_scheduler::poll_pause(bool on_decision, uint64_t until) {
    uint64_t micros = 100000;
    if (until != 0) {
        const uint64_t now = zt::get_system_time();
        micros = std::min<uint64_t>(micros, until > now ? until - now : 0);
    }
    std::unique_lock<std::mutex> lock(wake_mutex);
    wake.wait_for(lock, std::chrono::microseconds(micros),
                  [&] { return stop_requested.load() || (on_decision && decided_at.load() != 0); });
}

// Returns -1 when there was no decision or no worker recorded its end, and 0 when the last worker
// ended before the decision. With a decision at 5,000,000 and a last end at 5,250,000 microseconds
// the tail is 0.25 seconds.
double pm_scheduler::stop_tail_seconds() const {
    const uint64_t at = decided_at.load();
    uint64_t last = 0;
    for (const auto& w : workers) last = std::max(last, w->finished_at.load());
    if (at == 0 || last == 0) return -1.0;
    return last > at ? static_cast<double>(last - at) / 1e6 : 0.0;
}

int pm_scheduler::solve() {
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        return zt::ssb("---------------------------------------------------------- [PMIP solving start] ----- {threads = %d}",
                       static_cast<int>(limits.thread_count))
            .c_str();
    });
    run_timer.start();
    // The root worker counts as busy before its thread starts, so the run cannot end before the
    // root solve begins.
    if (root) root->busy = true;
    {
        // Joined before they go, whatever happens in between: no thread outlives the run.
        thread_batch worker_threads(*this, workers.size());
        thread_batch init_thread(*this, 1);
        guarded([&] {
            for (const auto& w : workers) {
                // The thread's function holds its own shared pointer, so the worker lives as long
                // as the function that runs it.
                std::shared_ptr<base_worker> keep = w;
                pm_scheduler* self = this;
                const bool added = worker_threads.add("pmip_worker_" + std::to_string(w->id), [self, keep] {
                    if (self->guarded([&keep] { keep->run(); })) return;
                    // Reached when run did not complete and so skipped its own closing steps. A
                    // root worker left busy would keep is_root_worker_done false, and the finish
                    // time is needed for the stop tail.
                    keep->busy = false;
                    keep->mark_finished();
                });
                if (!added && failed) return;
            }
            // The threads start only after all of them were added, so a failure while adding
            // leaves before any worker runs.
            worker_threads.start();
            if (failed) return;
            // The initial build has its own thread, which leaves this one free to watch the time
            // limit and stop requests meanwhile.
            if (init_thread.add("pmip_init_nodes_thread", [this] { tree.build_init_nodes(run_timer); })) init_thread.start();
            hand_out_and_poll();
        });
        if (failed) {
            // A run that failed while starting or polling stops its workers here, before they are joined.
            stop_requested = true;
            guarded([this] { terminate_worker(); });
        }
        worker_threads.join();
        // Computed after the join, when the workers' finish times can no longer change.
        const double tail = stop_tail_seconds();
        if (tail >= 0) {
            log_pmip(level_type::notice, __func__, __LINE__, [tail] {
                return zt::ssb("PMIP stop tail = %.3f sec (from the deciding event to the last worker's end)", tail).c_str();
            });
        }
        log_pmip(level_type::info, __func__, __LINE__, [] {
            return "---------------------------------------------------------------------------- [PMIP solving finished]";
        });
        init_thread.join();
    }
    if (run_timer.running) run_timer.stop();
    // Both batches are joined by now, so the results can be read without any worker or the build
    // still changing them.
    return process_result();
}

void pm_scheduler::hand_out_and_poll() {
    // Wait for the initial nodes. Too little time left for a hand-out, a deciding event or a failed
    // build end the wait but not the run: without a decision the root worker goes on to the limit.
    while (!tree.is_built()) {
        poll_pause(true);
        if (zt::run_stop_requested() || elapsed_seconds() + time_margin >= limits.time_limit || is_root_worker_done() ||
            decided_at.load() != 0 || tree.get_build_state() == build_state::failed) {
            break;
        }
    }
    // Checked again because the wait may have ended for a reason other than a built tree. The
    // margin keeps late nodes from starting: with a limit of 600 and a margin of 10 seconds
    // nothing is handed out from second 590 on.
    if (tree.is_built() && !stop_requested && !is_root_worker_done() &&
        limits.time_limit > elapsed_seconds() + time_margin) {
        zt::zt_vector<unsigned long> ids;
        if (tree.get_init_nodes_to_run(ids)) {
            // Worker k takes ids[k - 1], as slot 0 is the root worker. With 8 threads and 3 ids,
            // workers 1 to 3 get nodes and the loop ends with k = 4.
            size_t k = 1;
            for (; k < limits.thread_count && k <= ids.size(); ++k) {
                const size_t id = ids[k - 1];
                std::shared_ptr<base_worker> w = k < workers.size() ? workers[k] : nullptr;
                std::shared_ptr<mip_node> node = get_node(id);
                if (w && w->is_node_worker() && id != no_index && node) {
                    w->set_node(id);
                    node->worker = w.get();
                    // busy is set last: the worker may start at once, and by then node_id and the
                    // node's link to its worker must be in place.
                    w->set_busy();
                }
            }
            // The workers left over, 4 to 7 in the example, are told to ask for nodes themselves.
            for (; k < limits.thread_count && k < workers.size(); ++k) workers[k]->set_phase2();
        }
    }
    // The cap keeps the conversion in range for huge or infinite limits: 1e12 seconds are 1e18
    // microseconds, which still fits into 64 bits.
    const uint64_t limit_at = run_timer.start_time + static_cast<uint64_t>(std::min(limits.time_limit, 1e12) * 1e6);
    while (!stop_requested) {
        poll_pause(true, limit_at);
        bool over_node_limit = false;
        // The test uses the highest finished node id, not the number of finished nodes. With a
        // limit of 100, finishing node 101 stops the run even if lower ids are still open.
        if (max_completed_node_id.load() > limits.node_limit) {
            over_node_limit = true;
            log_pmip(level_type::info, __func__, __LINE__, [this] {
                return zt::ssb("Completed MIP node (%zd) is greater than MIP node limit (%zd): scheduler will be terminated.",
                               static_cast<size_t>(max_completed_node_id.load()), static_cast<size_t>(limits.node_limit))
                    .c_str();
            });
        }
        // A stop request ends the run as its time limit does, at once.
        const bool stop_asked = zt::run_stop_requested();
        const bool over_time = stop_asked || elapsed_seconds() >= limits.time_limit;
        // For a time limit the decision is dated to the limit itself, not to the poll that noticed
        // it, so the stop tail includes the polling delay.
        if (over_time) mark_decision(stop_asked ? 0 : limit_at);
        // Either side alone ends the run: an ended tree stops the root worker, and a finished root
        // worker stops the node workers.
        if (over_time || tree.is_end() || is_root_worker_done() || over_node_limit || decided_at.load() != 0) {
            // Set before terminate_worker wakes the pausing workers, since their wait condition
            // tests this flag.
            stop_requested = true;
            terminate_worker();
        }
    }
}

// Keeps only the first failure; later ones return at once and neither log nor decide again.
// Logging and waking may throw, and since the function is noexcept, both are caught here.
void pm_scheduler::record_failure(const char* text) noexcept {
    bool first = false;
    if (!failed.compare_exchange_strong(first, true)) return;
    try {
        log_pmip(level_type::error, __func__, __LINE__, [text] { return text; });
    } catch (...) {
        // The failure stands without its line when even that cannot be written.
    }
    try {
        mark_decision();
    } catch (...) {
        // If the decision cannot be announced, setting the flag directly still ends the polling
        // loop, at the latest after its current pause.
        stop_requested = true;
    }
}

// Must be called from within a catch handler, because the bare throw rethrows the exception in
// flight and would terminate the program without one. The two specific types are caught before
// std::exception, their base, which would otherwise take them.
void pm_scheduler::record_current_failure() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        record_failure("Memory allocation error: the parallel MIP stops.");
    } catch (const std::system_error& e) {
        const char* what = e.what();
        record_failure(zt::ssb("A thread cannot start (%s): the parallel MIP stops.", what).c_str());
    } catch (const std::exception& e) {
        const char* what = e.what();
        record_failure(zt::ssb("Parallel MIP thread failed with an exception: %s", what).c_str());
    } catch (...) {
        record_failure("Parallel MIP thread failed with an unknown exception.");
    }
}

// Returns false only to say ask again, while a result is still being processed. True means the
// question is settled, with or without a node: a stopping run, an empty choice and a successful
// hand-out all return it.
bool pm_scheduler::get_node_to_run(unsigned worker_id) {
    ranked_lock lock(scheduler_mutex, lock_rank::scheduler);
    // A pending result may still change which nodes are waiting, so no choice is made until it is
    // in the tree.
    if (tree.results_in_process.load() != 0) return false;
    if (stop_requested || tree.is_end() || is_root_worker_done() || limits.time_limit <= elapsed_seconds() + time_margin)
        return true;
    const size_t id = tree.get_node_id_to_run();
    if (id == no_index) return true;
    std::shared_ptr<mip_node> node = get_node(id);
    if (!node) return true;
    if (worker_id < workers.size() && workers[worker_id]->is_node_worker()) {
        workers[worker_id]->set_node(id);
        node->worker = workers[worker_id].get();
        workers[worker_id]->set_busy();
    }
    return true;
}

bool pm_scheduler::node_result(size_t id, const linhg::vevo_wrapper& wrapper, unsigned worker_id) {
    {
        // Counted before waiting for scheduler_mutex, so a worker that gets that lock first
        // already sees the result coming and asks again later.
        ranked_lock r(tree.results_mutex, lock_rank::leaf);
        ++tree.results_in_process;
    }
    // Each return below goes through done, since a count left above zero would keep
    // get_node_to_run answering false. It runs while scheduler_mutex is still held, so nobody can
    // choose a node between the tree's update and the lowered count.
    auto done = [this](bool result) {
        ranked_lock r(tree.results_mutex, lock_rank::leaf);
        --tree.results_in_process;
        return result;
    };
    ranked_lock lock(scheduler_mutex, lock_rank::scheduler);
    std::shared_ptr<mip_node> node = get_node(id);
    if (id == no_index || !node) return done(false);
    const int status = wrapper.get_model_status();
    const std::string text = wrapper.get_model_status_str();
    const bool feasible = wrapper.is_feasible_incumbent();
    const zt::lp::lp_solution& solution = wrapper.get_main_lp_solution();
    const double obj = wrapper.get_objective_value();
    if (node->run_timer.running) node->run_timer.stop();
    const double secs = static_cast<double>(zt::get_system_time() - node->run_timer.start_time) / 1e6;
    log_pmip(level_type::notice, __func__, __LINE__, [&] {
        return zt::ssb("   MIP node worker = <%d> processed node[id=%zd]:\t model status = %s(%d);  solution size = %zd;  "
                       "objective value = %.9f {%s};  node solving time = %.3f (sec)",
                       static_cast<int>(worker_id), id, text, status, static_cast<size_t>(solution.get_x_size()),
                       signed_value(obj), sense_text(), secs)
            .c_str();
    });
    const bool result = solution.get_x_size() != 0 && tree.inform_node_result(id, status, feasible, solution, obj);
    return done(result);
}

// Takes the scheduler lock before entering the tree, the same order as in node_result and
// get_node_to_run, so these paths cannot block each other.
void pm_scheduler::end_failed_node(size_t id) {
    ranked_lock lock(scheduler_mutex, lock_rank::scheduler);
    tree.end_failed_node(id);
}

// Tells the workers to end but does not wait for them; solve joins their threads afterwards.
void pm_scheduler::terminate_worker() {
    for (const auto& w : workers) w->do_terminate();
    // Idle workers wake from their pause at once.
    wake_pollers();
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        return zt::ssb("All PMIP workers (%zd) are finished (Scheduler was terminated).", workers.size()).c_str();
    });
}

// Once true, the answer stays true and is no longer recomputed. Asking workers[1] is enough for
// all node workers, because they read the same shared node_incumbent.
bool pm_scheduler::have_global_incumbent() {
    if (global_incumbent_found) return true;
    bool found = tree.is_feasible();
    if (!found && root) found = root->have_incumbent();
    if (!found && workers.size() > 1) found = workers[1]->have_incumbent();
    global_incumbent_found = found;
    return found;
}

// Takes the smallest of the three sources: 12 from the nodes, infinity from the root and 10 from
// the tree give 10. Infinity comes back when none has a solution.
double pm_scheduler::get_incumbent() const {
    return std::min({node_incumbent.load(), root_incumbent.load(), tree.get_best_obj_value()});
}

size_t pm_scheduler::get_idle_worker_count() const {
    size_t idle = 0;
    for (const auto& w : workers) idle += w->is_node_worker() && !w->busy;
    return idle;
}

// A missing root worker counts as done, so a run without one stops at its first poll.
bool pm_scheduler::is_root_worker_done() const { return !root || !root->busy; }

// The id is the node's position in the table, so both must be taken under one lock; otherwise two
// threads could get the same id. The mip_node constructor runs under this lock too and therefore
// must not take the tree's set_mutex.
std::shared_ptr<mip_node> pm_scheduler::create_new_mip_node(size_t& id) {
    ranked_lock lock(node_table_mutex, lock_rank::node_table);
    id = nodes.size();
    auto node = std::make_shared<mip_node>(id, this);
    nodes.push_back(node);
    return node;
}

// An id past the end gives a null pointer, which callers test. The returned pointer keeps the node
// alive after the lock is released.
std::shared_ptr<mip_node> pm_scheduler::get_node(size_t id) const {
    ranked_lock lock(node_table_mutex, lock_rank::node_table);
    return id < nodes.size() ? nodes[id] : nullptr;
}

// An unknown name counts as 0 and is not added to the map by asking.
size_t pm_scheduler::get_var_branch_in_solved(const std::string& name) const {
    const auto it = var_branch_in_solved.find(name);
    return it == var_branch_in_solved.end() ? 0 : it->second;
}

void pm_scheduler::set_var_branch_in_solved(const std::string& name, size_t value) { var_branch_in_solved[name] = value; }

// Returns false for an unknown name, which is not added, and for a count that would fall below
// zero, which is set to 0. The sum is signed because 2 - 3 in an unsigned type would wrap to a
// huge count.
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

namespace {

const char* tree_text(int v) {
    switch (v) {
    case 0: return "UNKNOWN";
    case 10: return "FEASIBLE";
    case 20: return "INFEASIBLE";
    case 21: return "UNSAT_CORE";
    case 30: return "OPTIMUM";
    case 101: return "ERROR";
    case 102: return "TIMEOUT";
    case 103: return "ABORT";
    default: return "wrong_status";
    }
}

// Differs from tree_text only for 10 and 20; the other codes share its texts.
const char* final_text(int v) {
    switch (v) {
    case 10: return "SAT";
    case 20: return "UNSAT";
    default: return tree_text(v);
    }
}

} // namespace

// Derives the status in steps, each able to replace the one before: the tree's own result, then
// the combination with the root worker, then the check that an optimum has values, then errors.
// The order of these steps is therefore part of the result.
int pm_scheduler::process_result() {
    const size_t best_id = tree.get_best_node_id();
    if (best_id != no_index) {
        if (std::shared_ptr<mip_node> node = get_node(best_id)) {
            result_node_id = best_id;
            node->solution_propagation(best_solution);
        }
    }
    tree.inform_about_end();
    log_pmip(level_type::info, __func__, __LINE__, [] { return "Result of parallel MIP scheduler:"; });
    if (root) root->print_result();
    int status;
    if (tree.is_end()) {
        // An ended tree with a feasible solution has nothing left to search, so that solution is
        // optimal; an ended tree without one is reported as infeasible at this point.
        status = tree.is_optimal() || (have_global_incumbent() && tree.is_feasible()) ? 30 : 20;
    } else {
        status = tree.is_feasible() ? 10 : 0;
    }
    log_pmip(level_type::info, __func__, __LINE__,
             [status] { return zt::ssb("MIP tree solut. result = %s (%d)", tree_text(status), status).c_str(); });
    have_global_incumbent();
    const bool root_unknown = !root || root->is_unknown();
    const bool root_end = root && root->is_end();
    const bool root_optimal = root && root->wrapper.is_optimal_incumbent();
    const bool root_infeasible = root && root->wrapper.is_infeasible_incumbent();
    if (root_unknown && tree.is_unknown()) {
        status = 0;
    } else if (root_end || tree.is_end()) {
        // Node models carry a cut at the incumbent, so an infeasible tree beside a known solution
        // means that nothing better was found, not that the problem has no solution.
        if (have_global_incumbent() && tree.is_infeasible()) {
            status = 30;
        } else if (root_optimal) {
            status = 30;
            // The root worker's solution is taken here only when no node supplied one; result node
            // 0 then stands for the root.
            if (best_id == no_index) {
                result_node_id = 0;
                best_solution.set(root->get_final_solution());
            }
        } else if (tree.is_optimal()) {
            status = 30;
        } else if (root_infeasible) {
            status = 20;
        } else if (tree.is_infeasible()) {
            status = 20;
        }
    } else if (root && (root->get_model_status() == 13 || root->get_model_status() == 17) && status != 10) {
        status = 102;
    }
    // The root worker's solution wins over a worse best node: a node's optimum is only its subtree's.
    if (root && root->wrapper.is_feasible_incumbent() && root->get_final_solution().get_x_size() != 0 &&
        (best_solution.get_x_size() == 0 || root->get_final_obj() < tree.get_best_obj_value() - 1e-9)) {
        best_solution.set(root->get_final_solution());
        result_node_id = 0;
    }
    // An optimum is reported only with values: else the root worker's solution, else its status.
    if (status == 30 && best_solution.get_x_size() == 0 && root) {
        best_solution.set(root->get_final_solution());
        result_node_id = 0;
        if (best_solution.get_x_size() == 0) {
            status = static_cast<int>(linhg::vevo_wrapper::get_result_status_from_model_status(root->get_model_status()));
        }
    }
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        return zt::ssb("     Created MIP nodes = %zd   (best node = %zd)", nodes.size(), result_node_id).c_str();
    });
    log_pmip(level_type::info, __func__, __LINE__,
             [this] { return zt::ssb("  Parallel MIP threads = %d", static_cast<int>(limits.thread_count)).c_str(); });
    if ((root && root->wrapper.is_feasible_incumbent()) || tree.is_feasible() || have_global_incumbent()) {
        const double best = calc_final_best_obj_value();
        log_pmip(level_type::info, __func__, __LINE__, [&] {
            return zt::ssb(" Final objective value = %.9f   {obj_sense = %s}", signed_value(best), sense_text()).c_str();
        });
    }
    // A root solve that HiGHS ended with an error (a load, model, presolve, solve or postsolve
    // error, or out of memory) and nothing else decided: the run failed, it did not merely end
    // unknown. A stopped root solve (time, iterations, interrupt) stays unknown.
    if (status == 0 && root) {
        const int root_status = root->get_model_status();
        if ((root_status >= 1 && root_status <= 5) || root_status == 18) status = 101;
    }
    // Comes after all status mapping, so a failure overrides even an optimum found earlier.
    if (failed) {
        // A run that lost a thread or an allocation has no answer to give.
        status = 101;
        best_solution.set_full_x(zt::math::vec_t<double>());
        best_solution.set_objective_value(0.0);
        result_node_id = no_index;
    }
    log_pmip(level_type::info, __func__, __LINE__,
             [status] { return zt::ssb("    Root worker result = %s", final_text(status)).c_str(); });
    log_pmip(level_type::info, __func__, __LINE__, [this] {
        const uint64_t micros = run_timer.stop_time - run_timer.start_time;
        const std::string flex = zt::events::timer::get_flex(micros);
        const double root_secs = root ? static_cast<double>(root->run_timer.stop_time - root->run_timer.start_time) / 1e6 : 0.0;
        return zt::ssb("  Total solution timer = %s  {%.3f sec}; (tree = %.3f sec; root = %.3f sec)", flex,
                       static_cast<double>(micros) / 1e6, tree.build_seconds(), root_secs)
            .c_str();
    });
    static const std::string rule(100, '-');
    log_pmip(level_type::info, __func__, __LINE__, [] { return rule.c_str(); });
    return status;
}

// Counts the tree's value only if the tree is feasible, and adds the root worker's final
// objective, which get_incumbent does not look at.
double pm_scheduler::calc_final_best_obj_value() const {
    double best = std::min(node_incumbent.load(), root_incumbent.load());
    if (tree.is_feasible()) best = std::min(best, tree.get_best_obj_value());
    if (root && root->wrapper.is_feasible_incumbent()) best = std::min(best, root->get_final_obj());
    return best;
}

// Carries a node's postsolved values back to the input model's columns by name, as the node may
// have fewer columns or another order. Input columns x, y, z and node values z = 4, x = 1 give (1,
// 0, 4). On any false return out is left untouched.
bool pm_scheduler::build_full_solution(zt::lp::lp_solution& out, const std::shared_ptr<mip_node>& node) {
    if (!input_model || input_model->is_empty()) {
        log_pmip(level_type::warning, __func__, __LINE__, [] { return "Input model of PMIP scheduler is empty."; });
        return false;
    }
    const zt::lp::lp_model& main = node->get_presolve().get_main_model();
    const size_t id = node->id;
    if (main.is_empty()) {
        log_pmip(level_type::warning, __func__, __LINE__, [id] { return zt::ssb("Model in node[id=%zd] is empty.", id).c_str(); });
        return false;
    }
    const zt::lp::lp_solution& sol = node->get_presolve().get_main_solution();
    if (sol.get_x_size() == 0) {
        log_pmip(level_type::warning, __func__, __LINE__,
                 [id] { return zt::ssb("Post solution in node[id=%zd] is empty.", id).c_str(); });
        return false;
    }
    const size_t cols = main.get_storage()->get_col_count();
    // The copy loop below reads one value per node column, so a solution of another length must
    // not get that far.
    if (sol.get_x_size() != cols) {
        log_pmip(level_type::warning, __func__, __LINE__, [&] {
            return zt::ssb("Size(%zd) of post solution in node[id=%zd] is not equal to columns number(%zd) in node storage.",
                           static_cast<size_t>(sol.get_x_size()), id, cols)
                .c_str();
        });
        return false;
    }
    const auto& in_storage = *input_model->get_storage();
    std::unordered_map<std::string, size_t> index;
    // emplace keeps the first column when a name occurs twice, so later duplicates receive no
    // value.
    for (size_t j = 0; j < in_storage.get_col_count(); ++j) index.emplace(in_storage.get_col_info(j).get_name().c_str(), j);
    zt::math::vec_t<double> x(in_storage.get_col_count(), 0.0);
    for (size_t i = 0; i < cols; ++i) {
        const auto it = index.find(main.get_storage()->get_col_info(i).get_name().c_str());
        if (it != index.end()) x.set(it->second, sol.get_x(i)); // a name the input lacks has no target column
    }
    // The objective is recomputed from the input model's costs rather than taken from the node, so
    // it matches the values stored with it. With costs (2, 3, 1), offset 5 and the values (1, 0,
    // 4) it is 5 + 2 + 4 = 11.
    double obj = input_model->get_objective_offset();
    const zt::math::vec_t<double>& c = input_model->get_objective_vector();
    for (uint64_t j = 0; j < std::min<uint64_t>(c.get_item_count(), x.get_item_count()); ++j) {
        if (std::fabs(c.get(j)) <= 4.440892098500626e-16 || std::fabs(x.get(j)) <= 4.440892098500626e-16) continue;
        obj += c.get(j) * x.get(j);
    }
    out.set_full_x(x);
    out.set_objective_value(obj);
    log_pmip(level_type::notice, __func__, __LINE__, [&] {
        return zt::ssb("Full solution (size = %zd) was built from node[id=%zd].   Objective value = %.9f {%s}",
                       static_cast<size_t>(x.get_item_count()), id, signed_value(obj), sense_text())
            .c_str();
    });
    return true;
}

} // namespace zt::keld::pmip
