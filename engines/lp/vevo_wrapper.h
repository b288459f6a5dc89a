#pragma once
// One HiGHS solver object with the system's model, presolved model and solution: the road by
// which the LP engines and the parallel MIP hand models to HiGHS and read results back.
// Not thread-safe: one wrapper is used by one thread at a time; separate wrappers run in
// parallel. Read-back results are cached until presolve, solve or postsolve invalidates them.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Highs.h"

#include "core/result_status.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"

namespace linhg {

// A parallel-MIP worker's limits and notifications, read by the wrapper's HiGHS callback. The
// wrapper keeps only the pack's address: the pack must outlive every solve after installation.
struct callback_pack {
    std::function<bool()> interrupt_check;              // true stops the solve
    std::function<void(double)> on_improving_solution;  // objective of each improving MIP solution
    double deadline = std::numeric_limits<double>::infinity(); // seconds on get_system_time_sec
    uint64_t node_iteration_limit = 100000000000ull;     // largest count one callback may report
    uint64_t total_iteration_limit = 100000000000ull;    // largest value the running sum may reach
    uint64_t iteration_sum = 0;                           // growth of the counts over all solves
    uint64_t last_iteration_count = 0;                    // the count seen at the previous callback
};

// Highs::readModel, with a model whose costs, offset, matrix or Hessian values are not all finite
// numbers refused (error line, kError) before the solver takes it; the solver's model is then kept.
// A pipe's text is read once (or is `pipe_text`, read by the caller) and read from memory.
HighsStatus read_model_file(Highs& solver, const std::string& path, const std::string* pipe_text = nullptr);
// The whole text of the pipe `path` (read once: it is gone after); false when it cannot be read,
// or holds no text unless `blank_is_text`.
bool read_pipe_text(const std::string& path, std::string& text, bool blank_is_text = false);
// Runs `read` (a HiGHS reader that opens its file by name: solution, basis, options) on `path`; a
// pipe's text is read once here, as the system's readers read it (to its end, taking a stop), and
// handed to `read` from memory: HiGHS opening a FIFO by name again would wait for a writer that has
// gone. kError with a line when the pipe's text cannot be read.
HighsStatus read_by_name(Highs& solver, const std::string& path,
                         const std::function<HighsStatus(Highs&, const std::string&)>& read);

// Installs on `solver` a callback (replacing any other) that interrupts its solves at their
// interrupt checks once the run is asked to stop (zt::run_stop_requested): HiGHS then ends as at
// its time limit, with model status kInterrupt and the incumbent it holds.
void install_stop_interrupt(Highs& solver);
// The HiGHS callback types that ask whether to interrupt a solve.
inline constexpr int c_interrupt_callbacks[] = {kCallbackSimplexInterrupt, kCallbackIpmInterrupt,
                                                kCallbackMipInterrupt};
bool is_interrupt_callback(int type);

class vevo_wrapper {
public:
    vevo_wrapper();
    ~vevo_wrapper();
    vevo_wrapper(const vevo_wrapper&) = delete;
    vevo_wrapper& operator=(const vevo_wrapper&) = delete;

    // Set-up. secondary: node workers and presolve units (quiet postsolve, no solution key). A
    // wrapper left without a solver object by renew_solver gets a new one; false when it cannot.
    bool init(bool secondary);
    void set_solver_name(const std::string& name);
    void set_thread_count(unsigned n);
    void set_time_limit(double seconds);
    void set_gaps(double abs_gap, double rel_gap);
    void set_primal_feasibility_tolerance(double value);
    void set_mip_feasibility_tolerance(double value);
    void clear_solver_model();
    // Replaces the solver object by a new one with the same name and role (options at HiGHS's
    // defaults, no model, no callback): after a run that an exception ended half-way. The old
    // object goes first; false, with no solver object left, when the new one cannot be allocated.
    bool renew_solver() noexcept;
    // Drops the cached main model and solution, so the next read-back is of the next run.
    void clear_cache() { clear_main_cache(); }

    // Model transfer; true when HiGHS took the model, also with a warning (HiGHS logs it; only
    // kError fails). A storage whose costs, offset or cells are not all finite numbers is refused
    // (error line).
    bool set_model_from_lp_storage(const zt::lp::lp_storage& storage);
    bool set_model_from_lp_model(const zt::lp::lp_model& model);
    // HiGHS's reader, true also after a warning of the reader or the pass; refuses (error line) a
    // model whose costs, offset, matrix or Hessian values are not all finite numbers.
    bool load_model_from_file(const std::string& path, const std::string* pipe_text = nullptr);

    // Solving; true when the HiGHS call returned ok. The model status tells the outcome.
    bool do_presolve(const zt::lp::lp_model& model);
    bool do_solve(const zt::lp::lp_model& model);
    bool do_postsolve(const zt::lp::lp_solution& solution);
    // Postsolves the (empty) whole solution of a model that presolve reduced to empty.
    bool do_postsolve_empty();

    bool check_presolve_infeasible() const;
    bool check_presolve_optimal() const;
    bool is_optimal_incumbent() const;
    bool is_feasible_incumbent() const;
    bool is_infeasible_incumbent() const;
    int get_model_status() const;
    std::string get_model_status_str() const;
    double get_objective_value() const;
    double get_mip_gap() const;
    static zt::result_status get_result_status_from_model_status(int status);
    zt::result_status get_result_status_from_model() const;

    // Results in the system's form, converted once and cached.
    const zt::lp::lp_model& get_presolved_lp_model() const;
    const zt::lp::lp_model& get_main_lp_model() const;
    // The model HiGHS holds as a new storage (not cached), also a model without rows, which an
    // lp_model cannot hold; null, after an error line, for a model without columns.
    std::shared_ptr<zt::lp::lp_storage> get_main_lp_storage() const;
    const zt::lp::lp_solution& get_main_lp_solution() const;

    // Installs the HiGHS callback driven by the pack (interrupts, improving solutions, limits).
    void init_callback_node(callback_pack* pack);

    const std::shared_ptr<Highs>& get_solver() const noexcept { return solver_; }

private:
    void clear_main_cache();

    std::shared_ptr<Highs> solver_;
    mutable zt::lp::lp_model presolved_model_;
    mutable zt::lp::lp_model main_model_;
    mutable zt::lp::lp_solution main_solution_;
};

} // namespace linhg
