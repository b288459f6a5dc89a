#pragma once
// A node's pre-model with its own HiGHS wrapper: presolve gives the reduced model the workers
// solve, and postsolve maps a reduced solution back (both on the same wrapper, which keeps the
// presolve record). Used by one thread at a time.
#include <string>

#include "engines/lp/vevo_wrapper.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"

namespace zt::keld::pmip {

class presolve_unit {
public:
    bool init_pre_model(const zt::lp::lp_model& model, const std::string& name);
    bool run_presolve();
    bool run_postsolve(const zt::lp::lp_solution& reduced_solution, double& objective);
    // For a model presolve reduced to empty: the empty solution is the whole reduced solution.
    bool run_postsolve_ex(double& objective);
    const zt::lp::lp_model& get_reduced_model() const {
        return direct_ ? main_model : wrapper.get_presolved_lp_model();
    }
    const zt::lp::lp_model& get_main_model() const { return direct_ ? main_model : wrapper.get_main_lp_model(); }
    const zt::lp::lp_solution& get_main_solution() const {
        return direct_ ? direct_solution_ : wrapper.get_main_lp_solution();
    }
    // A presolved model with columns but no rows cannot be solved as a model: the pre-model is then
    // solved itself, and its solutions need no postsolve.
    void use_pre_model_as_reduced() { direct_ = true; }
    bool is_direct() const { return direct_; }
    bool check_presolve_infeasible() const { return wrapper.check_presolve_infeasible(); }
    bool check_presolve_optimal() const { return wrapper.check_presolve_optimal(); }
    const zt::lp::lp_model& get_pre_model() const { return main_model; }

private:
    zt::lp::lp_model main_model;
    linhg::vevo_wrapper wrapper;
    zt::lp::lp_solution solution; // stays empty: the whole solution of a model presolve emptied
    bool direct_ = false;
    zt::lp::lp_solution direct_solution_;
};

} // namespace zt::keld::pmip
