// The node presolve unit.
#include "engines/lp/pmip/presolve_unit.h"

#include "engines/lp/pmip/pmip_log.h"

namespace zt::keld::pmip {

using zt::logs::level_type;

bool presolve_unit::init_pre_model(const zt::lp::lp_model& model, const std::string& name) {
    if (model.is_empty()) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Input LP model for Presolving is empty!"; });
        return false;
    }
    main_model.assign_from(model);
    wrapper.init(true);
    wrapper.set_solver_name(name);
    wrapper.set_gaps(0, 0);
    wrapper.set_thread_count(1);
    return true;
}

bool presolve_unit::run_presolve() {
    if (main_model.is_empty()) {
        log_pmip(level_type::error, __func__, __LINE__, [] { return "Input LP model for presolve setup is empty"; });
        return false;
    }
    wrapper.set_primal_feasibility_tolerance(1e-10);
    wrapper.set_mip_feasibility_tolerance(1e-10);
    const bool ok = wrapper.do_presolve(main_model);
    if (!wrapper.check_presolve_infeasible()) return ok;
    // Tolerances this tight turn rounding in the data into infeasibility (a feasible model with
    // coefficients like 1/120 in equality rows is refused): an infeasible verdict stands only when
    // presolve at HiGHS's default tolerances agrees, and that presolve gives the reduced model.
    wrapper.set_primal_feasibility_tolerance(1e-7);
    wrapper.set_mip_feasibility_tolerance(1e-6);
    return wrapper.do_presolve(main_model);
}

bool presolve_unit::run_postsolve(const zt::lp::lp_solution& reduced_solution, double& objective) {
    if (direct_) {
        // The solution already lives in the pre-model's space.
        direct_solution_.set(reduced_solution);
        double obj = main_model.get_objective_offset();
        const zt::math::vec_t<double>& x = reduced_solution.get_full_x();
        for (uint64_t j = 0; j < x.get_item_count() && j < main_model.get_objective_vector().get_item_count(); ++j) {
            obj += main_model.get_objective(j) * x.get(j);
        }
        direct_solution_.set_objective_value(obj);
        objective = obj;
        return x.get_item_count() != 0;
    }
    wrapper.set_primal_feasibility_tolerance(0.001);
    wrapper.set_mip_feasibility_tolerance(0.001);
    const bool ok = wrapper.do_postsolve(reduced_solution);
    objective = wrapper.get_objective_value();
    return ok;
}

bool presolve_unit::run_postsolve_ex(double& objective) {
    if (direct_) return run_postsolve(solution, objective);
    // The converter refuses an empty solution, so the empty reduced solution goes to HiGHS as is.
    wrapper.set_primal_feasibility_tolerance(0.001);
    wrapper.set_mip_feasibility_tolerance(0.001);
    const bool ok = wrapper.do_postsolve_empty();
    objective = wrapper.get_objective_value();
    return ok;
}

} // namespace zt::keld::pmip
