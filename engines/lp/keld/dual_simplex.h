#pragma once
// Two-phase dual simplex of the KELD engine with a product-form basis inverse. Owns the LP model
// loaded from a storage (which receives the solution of a successful run) and the canonical
// working copy of the current run. Phase one solves an auxiliary model (variables boxed by their
// kind) when the slack basis is not dual feasible; both phases record into one basis history.
// Settings come from the keld. parameters at init. Runs in the calling thread; no lock.
#include <cstdint>
#include <memory>

#include "engines/lp/keld/dual_model.h"
#include "model/lp_model.h"
#include "model/lp_storage.h"

namespace zt::keld {

class dual_simplex {
public:
    // Seconds of the last run by step: btran of the pivot row and ftran of the pivot column,
    // reinversions, the pivot row's products with the nonbasic columns, pricing.
    struct time_split {
        double transforms = 0.0;
        double reinversion = 0.0;
        double pivot_row = 0.0;
        double pricing = 0.0;
    };

    dual_simplex() = default;
    ~dual_simplex() = default;
    dual_simplex(const dual_simplex&) = delete;
    dual_simplex& operator=(const dual_simplex&) = delete;

    // New empty LP model; settings read and logged.
    bool init();
    bool load_from_storage(std::shared_ptr<zt::lp::lp_storage>& storage);
    // solving_frequency runs, each on a fresh working copy; the result of the last run.
    bool solve();
    bool solution_verification() const;
    void show_result() const;

    bool run_dual_simplex(dual_model& model);
    bool run_phase_one(dual_model& model);
    bool run_phase_two(dual_model& model, unsigned phase);
    // Values by variable index of the loaded model (columns, then rows); always true.
    bool post_processing(const dual_model& model, zt::math::vec_t<double>& x);

    const std::shared_ptr<zt::lp::lp_model>& get_source_model() const noexcept { return source_model; }
    const dual_model& get_working_model() const noexcept { return working_model; }
    uint64_t get_iteration_count() const noexcept { return iteration_count; }
    uint64_t get_phase_one_iterations() const noexcept { return phase_one_iterations; }
    bool is_optimum() const noexcept { return optimum; }
    bool is_unbound() const noexcept { return unbound; }
    // True when the run's infeasibility verdict failed its check on recomputed values: the run
    // then reports no verdict and stores no solution.
    bool is_unconfirmed() const noexcept { return unconfirmed; }
    const time_split& get_time_split() const noexcept { return split_; }

private:
    // Ends the run without a verdict, with the warning of the phase.
    void report_unconfirmed(unsigned phase, const char* operation);

    std::shared_ptr<zt::lp::lp_model> source_model;
    dual_model working_model;
    uint64_t iteration_count = 0;
    uint64_t phase_one_iterations = 0;
    uint64_t iteration_limit = UINT64_MAX;
    bool running = false;
    bool optimum = false;
    bool unbound = false;
    bool unconfirmed = false;
    bool show_basis = false;
    bool show_solving = false;
    int32_t solving_frequency = 1;
    bool show_result_stat = false;
    time_split split_;
};

} // namespace zt::keld
