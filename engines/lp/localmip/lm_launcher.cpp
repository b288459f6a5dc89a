// The local MIP launcher: single and parallel runs.
#include "engines/lp/localmip/lm_launcher.h"

#include <atomic>
#include <limits>
#include <memory>
#include <string>

#include "core/root.h"
#include "core/static_string.h"
#include "core/thread_manager.h"
#include "engines/lp/localmip/lm_log.h"
#include "engines/lp/localmip/lm_solver.h"

namespace zt::lmip {

using zt::logs::level_type;

namespace {
// Numbers parallel runs, so the thread names of two concurrent calls never meet.
std::atomic<uint64_t> g_parallel_runs{0};
} // namespace

// Starts local MIP searches and turns their outcome into a status, an objective value and a
// solution. The single run builds one solver, loads the model, searches and copies the result out.
// The parallel run gives each seed its own thread and solver; each task writes only to its own
// slot of a results array, so no lock is needed. Once the started threads have ended, the calling
// thread alone reads the slots and keeps the lowest objective.
local_mip_solver_launcher::local_mip_solver_launcher(const HighsLp* model, const common_settings& settings)
    : model_(model), settings_(settings) {}

int local_mip_solver_launcher::run(double& obj_value, std::vector<double>& solution) {
    auto solver = std::make_unique<LocalMIPSolver>(settings_);
    if (!solver->load_model(model_)) {
        lm_log(level_type::warning, "run", 28, [] { return "LM: Failed to load model for LocalMIP heuristics"; });
        return 1;
    }
    if (verbose) solver->print_info();
    if (!solver->run(2823, -std::numeric_limits<double>::infinity())) return 13;
    if (verbose) solver->print_solution();
    solver->get_solution(solution);
    obj_value = solver->get_obj_value();
    return 0;
}

// The tasks hold references to the local results and to the caller's seeds, so this must not
// return before the started threads have ended.
int local_mip_solver_launcher::run_parallel(double& obj_value, std::vector<double>& solution,
                                            const std::vector<size_t>& seeds) {
    const size_t n = seeds.size();
    if (n == 0) return 13;
    zt::global_root* root = zt::global_root::s_instance;
    zt::threads::i_thread_manager* threads = root ? root->thread_manager() : nullptr;
    if (threads == nullptr) return 13;
    std::vector<task_result> results(n);
    // The default objective of 0.0 would beat a found value of 5, so slots without a result start
    // at the largest double, which never wins the strict comparison below.
    for (task_result& r : results) r.obj_value = std::numeric_limits<double>::max();
    const uint64_t call = g_parallel_runs.fetch_add(1);
    std::vector<std::string> started;
    for (size_t i = 0; i < n; ++i) {
        auto task = [this, i, &results, &seeds] {
            task_result& r = results[i];
            r.status = 13;
            auto solver = std::make_unique<LocalMIPSolver>(settings_);
            if (!solver->load_model(model_)) {
                lm_log(level_type::warning, "operator()", 91, [i] {
                    return zt::ssb("LM: Failed to load model for LocalMIP heuristics, task #%zu", i).c_str();
                });
                r.status = 1;
                return;
            }
            if (solver->run(seeds[i], -std::numeric_limits<double>::infinity())) {
                r.status = 0;
                solver->get_solution(r.solution);
                r.obj_value = solver->get_obj_value();
                lm_log(level_type::info, "operator()", 104, [&] {
                    return zt::ssb("LM #%zu: Found solution in parallel mode %f", i, r.obj_value).c_str();
                });
            }
        };
        // fetch_add returns the count before the increment: the first call with two seeds names
        // its threads lm_node_0_0 and lm_node_0_1, the next call lm_node_1_0 and so on.
        const std::string name = zt::ssb("lm_node_%llu_%zu", static_cast<unsigned long long>(call), i).c_str();
        // A slot whose thread could not be created keeps status 13, and its name is not waited
        // for.
        if (threads->create_thread(name, true, task) != nullptr) started.push_back(name);
    }
    for (const std::string& name : started) threads->waiting_thread_end(name, false);
    size_t best = 0;
    double best_value = std::numeric_limits<double>::max();
    for (size_t pos = 0; pos < n; ++pos) {
        const double v = results[pos].obj_value;
        lm_log(level_type::info, "run_parallel", 130, [&] { return zt::ssb("#%zu i, obj_value = %f", pos, v).c_str(); });
        // The strict test keeps the earliest seed on a tie: 7, 5, 5 picks slot 1. If no task found
        // a solution, best stays 0 and the first slot's status is returned.
        if (best_value > v) {
            best = pos;
            best_value = v;
        }
    }
    const task_result& chosen = results[best];
    if (!chosen.solution.empty()) {
        lm_log(level_type::info, "run_parallel", 141, [&] {
            return zt::ssb("Parallel LM: #%zu result was chosen, obj_value = %f", best, best_value).c_str();
        });
        solution = chosen.solution;
        obj_value = best_value;
        return chosen.status;
    }
    return chosen.status;
}

} // namespace zt::lmip
