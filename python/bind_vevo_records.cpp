// Record classes of the submodule vevo: model pieces, options and information before LinearSolver,
// IIS, solutions, bases, ranging and linear objectives after it. Properties read and write the
// HiGHS record's fields in place; vector fields read as new lists and are replaced whole.
#include <pybind11/stl.h>

#include "python/vevo_solver.h"

namespace zt::pyb::vevo {

namespace {

// Returns the class handle by value. Short records chain their fields on it directly; records with
// nested records keep it in a variable, because record_field needs the handle by reference between
// the chained calls.
template <class T>
py::class_<T> make_record(py::module_& m, const char* name) {
    // module_local lets another extension bind the same HiGHS record in one process without a
    // registration clash.
    return py::class_<T>(m, name, py::module_local());
}

// A record-typed field: read as an object referring to the field (keeping its owner alive),
// written by copying the assigned record into it.
template <class C, class D>
void record_field(py::class_<C>& cls, const char* name, D C::*member) {
    // The getter returns a reference, so nested writes reach the owner: lp.a_matrix_.num_col_ = 3
    // changes the matrix inside lp. Vector fields differ: lp.col_cost_[0] = 3.0 changes a
    // temporary list and leaves lp alone. The setter copies, so changing the assigned record
    // afterwards does not affect the owner.
    cls.def_property(
        name, [member](C& c) -> D& { return c.*member; }, [member](C& c, const D& v) { c.*member = v; },
        py::return_value_policy::reference_internal);
}

// Binds the options as plain fields. An assignment checks that the value converts to the field's
// type, and nothing more: no range or allowed-value check takes place at that point. getOptions
// returns a copy, so an edited record has an effect on a solver only after passOptions.
void bind_options(py::module_& m) {
    auto o = make_record<HighsOptions>(m, "VevoOptions");
    o.def(py::init<>());
// Builds the Python name and the member pointer from one token, so the two cannot drift apart. An
// option whose Python name differs from its HiGHS name must be bound with def_readwrite directly.
// A name that HiGHS does not have fails to compile.
#define TVX_OPTION(name) o.def_readwrite(#name, &HighsOptions::name)
    // A text option in HiGHS, like solver, parallel and run_crossover below: it takes a string
    // such as "on", and assigning True raises TypeError.
    TVX_OPTION(presolve);
    TVX_OPTION(solver);
    TVX_OPTION(parallel);
    TVX_OPTION(run_crossover);
    TVX_OPTION(time_limit);
    TVX_OPTION(read_solution_file);
    TVX_OPTION(read_basis_file);
    // HiGHS names the solution file option "solution_file".
    o.def_readwrite("write_solution_file", &HighsOptions::solution_file);
    TVX_OPTION(write_basis_file);
    TVX_OPTION(write_model_file);
    TVX_OPTION(write_presolved_model_file);
    TVX_OPTION(random_seed);
    TVX_OPTION(ranging);
    TVX_OPTION(infinite_cost);
    TVX_OPTION(infinite_bound);
    TVX_OPTION(small_matrix_value);
    TVX_OPTION(large_matrix_value);
    TVX_OPTION(kkt_tolerance);
    TVX_OPTION(primal_feasibility_tolerance);
    TVX_OPTION(dual_feasibility_tolerance);
    TVX_OPTION(primal_residual_tolerance);
    TVX_OPTION(dual_residual_tolerance);
    TVX_OPTION(optimality_tolerance);
    TVX_OPTION(objective_bound);
    TVX_OPTION(objective_target);
    TVX_OPTION(threads);
    TVX_OPTION(user_bound_scale);
    TVX_OPTION(user_cost_scale);
    // This option and the next one have their own Python attribute names.
    // LinearSolver.setOptionValue hands its name to HiGHS unchanged, so there the HiGHS spelling
    // highs_debug_level is needed, while the attribute is vevo_debug_level.
    o.def_readwrite("vevo_debug_level", &HighsOptions::highs_debug_level);
    o.def_readwrite("vevo_analysis_level", &HighsOptions::highs_analysis_level);
    // An integer field in HiGHS; the matching names are in simplex_constants.SimplexStrategy.
    TVX_OPTION(simplex_strategy);
    TVX_OPTION(simplex_scale_strategy);
    TVX_OPTION(simplex_crash_strategy);
    TVX_OPTION(simplex_dual_edge_weight_strategy);
    TVX_OPTION(simplex_primal_edge_weight_strategy);
    TVX_OPTION(simplex_iteration_limit);
    TVX_OPTION(simplex_update_limit);
    TVX_OPTION(simplex_min_concurrency);
    TVX_OPTION(simplex_max_concurrency);
    TVX_OPTION(log_file);
    TVX_OPTION(write_solution_style);
    TVX_OPTION(glpsol_cost_row_location);
    TVX_OPTION(output_flag);
    TVX_OPTION(log_to_console);
    TVX_OPTION(timeless_log);
    TVX_OPTION(ipm_optimality_tolerance);
    TVX_OPTION(ipm_iteration_limit);
    TVX_OPTION(pdlp_scaling);
    TVX_OPTION(pdlp_iteration_limit);
    TVX_OPTION(pdlp_e_restart_method);
    TVX_OPTION(pdlp_optimality_tolerance);
    TVX_OPTION(qp_iteration_limit);
    TVX_OPTION(qp_nullspace_limit);
    TVX_OPTION(qp_regularization_value);
    TVX_OPTION(mip_heuristic_run_feasibility_jump);
    TVX_OPTION(mip_heuristic_run_rins);
    TVX_OPTION(mip_heuristic_run_rens);
    TVX_OPTION(mip_heuristic_run_root_reduced_cost);
    TVX_OPTION(mip_heuristic_run_zi_round);
    TVX_OPTION(mip_heuristic_run_shifting);
    TVX_OPTION(blend_multi_objectives);
    TVX_OPTION(log_dev_level);
    TVX_OPTION(solve_relaxation);
    TVX_OPTION(allow_unbounded_or_infeasible);
    TVX_OPTION(allowed_matrix_scale_factor);
    TVX_OPTION(ipx_dualize_strategy);
    TVX_OPTION(simplex_dualize_strategy);
    TVX_OPTION(simplex_permute_strategy);
    TVX_OPTION(simplex_price_strategy);
    TVX_OPTION(mip_detect_symmetry);
    TVX_OPTION(mip_max_nodes);
    TVX_OPTION(mip_max_stall_nodes);
    TVX_OPTION(mip_max_leaves);
    TVX_OPTION(mip_max_improving_sols);
    TVX_OPTION(mip_lp_age_limit);
    TVX_OPTION(mip_pool_age_limit);
    TVX_OPTION(mip_pool_soft_limit);
    TVX_OPTION(mip_pscost_minreliable);
    TVX_OPTION(mip_min_cliquetable_entries_for_parallelism);
    TVX_OPTION(mip_report_level);
    TVX_OPTION(mip_feasibility_tolerance);
    TVX_OPTION(mip_rel_gap);
    TVX_OPTION(mip_abs_gap);
    TVX_OPTION(mip_heuristic_effort);
    TVX_OPTION(mip_min_logging_interval);
#undef TVX_OPTION
}

// Binds the solve statistics. LinearSolver.getInfo returns a copy made at the time of the call: it
// does not follow later solves, and writing to its fields leaves the solver unchanged.
void bind_info(py::module_& m) {
    auto i = make_record<HighsInfo>(m, "VevoInfo");
    i.def(py::init<>());
// Works as the option macro does, with one token for both names, and is undefined again at the end
// of the function so it cannot leak into later code.
#define TVX_INFO(name) i.def_readwrite(#name, &HighsInfo::name)
    // An ordinary field: writing the other statistics from Python neither sets nor clears it.
    TVX_INFO(valid);
    TVX_INFO(mip_node_count);
    TVX_INFO(simplex_iteration_count);
    TVX_INFO(ipm_iteration_count);
    TVX_INFO(qp_iteration_count);
    TVX_INFO(crossover_iteration_count);
    TVX_INFO(pdlp_iteration_count);
    // Held as a plain integer in HiGHS, like dual_solution_status and basis_validity, so it reads
    // as an int. The SolutionStatus values can still be compared with it, because that enumeration
    // converts to an integer.
    TVX_INFO(primal_solution_status);
    TVX_INFO(dual_solution_status);
    TVX_INFO(basis_validity);
    TVX_INFO(objective_function_value);
    TVX_INFO(mip_dual_bound);
    TVX_INFO(mip_gap);
    TVX_INFO(max_integrality_violation);
    TVX_INFO(num_primal_infeasibilities);
    TVX_INFO(max_primal_infeasibility);
    TVX_INFO(sum_primal_infeasibilities);
    TVX_INFO(num_dual_infeasibilities);
    TVX_INFO(max_dual_infeasibility);
    TVX_INFO(sum_dual_infeasibilities);
    TVX_INFO(num_relative_primal_infeasibilities);
    TVX_INFO(max_relative_primal_infeasibility);
    TVX_INFO(num_relative_dual_infeasibilities);
    TVX_INFO(max_relative_dual_infeasibility);
    TVX_INFO(num_primal_residual_errors);
    TVX_INFO(max_primal_residual_error);
    TVX_INFO(num_dual_residual_errors);
    TVX_INFO(max_dual_residual_error);
    TVX_INFO(num_relative_primal_residual_errors);
    TVX_INFO(max_relative_primal_residual_error);
    TVX_INFO(num_relative_dual_residual_errors);
    TVX_INFO(max_relative_dual_residual_error);
    TVX_INFO(num_complementarity_violations);
    TVX_INFO(max_complementarity_violation);
    TVX_INFO(primal_dual_objective_error);
    TVX_INFO(primal_dual_integral);
#undef TVX_INFO
}

} // namespace

// Registers the parts before the records that contain them: matrix, modifications and scale come
// before VevoLp, and VevoLp and VevoHessian before VevoModel. That way the property signatures
// show Python names.
void bind_vevo_model_records(py::module_& m) {
    // Compressed storage whose fields must agree with each other; assignments do not check this.
    // With format_ kColwise, two columns and start_ = [0, 2, 3], column 0 owns entries 0 and 1 of
    // index_ and value_, and column 1 owns entry 2.
    make_record<HighsSparseMatrix>(m, "VevoSparseMatrix")
        .def(py::init<>())
        .def_readwrite("format_", &HighsSparseMatrix::format_)
        .def_readwrite("num_col_", &HighsSparseMatrix::num_col_)
        .def_readwrite("num_row_", &HighsSparseMatrix::num_row_)
        .def_readwrite("start_", &HighsSparseMatrix::start_)
        .def_readwrite("p_end_", &HighsSparseMatrix::p_end_)
        .def_readwrite("index_", &HighsSparseMatrix::index_)
        .def_readwrite("value_", &HighsSparseMatrix::value_);
    // This record and the next have neither a constructor nor fields in Python. They are
    // registered so that a VevoLp can hand them out and take them back whole, as in b.mods_ =
    // a.mods_; without a registration, reading those properties would raise TypeError.
    make_record<HighsLpMods>(m, "VevoLpMods");
    make_record<HighsScale>(m, "VevoScale");

    auto lp = make_record<HighsLp>(m, "VevoLp");
    // The sizes are independent fields. After lp.col_cost_ = [1.0, 2.0] num_col_ still has its
    // earlier value, so Python code has to set the counts itself.
    lp.def(py::init<>())
        .def_readwrite("num_col_", &HighsLp::num_col_)
        .def_readwrite("num_row_", &HighsLp::num_row_)
        .def_readwrite("col_cost_", &HighsLp::col_cost_)
        .def_readwrite("col_lower_", &HighsLp::col_lower_)
        .def_readwrite("col_upper_", &HighsLp::col_upper_)
        .def_readwrite("row_lower_", &HighsLp::row_lower_)
        .def_readwrite("row_upper_", &HighsLp::row_upper_);
    // Breaks the chain because record_field is a free function that takes the class handle. The
    // matrix carries its own num_col_ and num_row_, separate from those of the VevoLp.
    record_field(lp, "a_matrix_", &HighsLp::a_matrix_);
    // sense_ takes an ObjSense value and integrality_ a list of VevoVarType values, both
    // registered earlier by bind_vevo_enums.
    lp.def_readwrite("sense_", &HighsLp::sense_)
        .def_readwrite("offset_", &HighsLp::offset_)
        .def_readwrite("model_name_", &HighsLp::model_name_)
        .def_readwrite("col_names_", &HighsLp::col_names_)
        .def_readwrite("row_names_", &HighsLp::row_names_)
        .def_readwrite("integrality_", &HighsLp::integrality_);
    record_field(lp, "scale_", &HighsLp::scale_);
    // is_moved_ is the flag that the solver's call rules read in model_held to tell that a simplex
    // solve currently holds the model. Writing it on a VevoLp got from getLp affects that copy and
    // not the solver.
    lp.def_readwrite("is_scaled_", &HighsLp::is_scaled_).def_readwrite("is_moved_", &HighsLp::is_moved_);
    record_field(lp, "mods_", &HighsLp::mods_);

    // A square matrix, so a single dimension is enough. With format_ kTriangular one triangle is
    // stored by columns: [[2, 1], [1, 2]] becomes start_ = [0, 2, 3], index_ = [0, 1, 1], value_ =
    // [2, 1, 2], the entry above the diagonal being implied.
    make_record<HighsHessian>(m, "VevoHessian")
        .def(py::init<>())
        .def_readwrite("dim_", &HighsHessian::dim_)
        .def_readwrite("format_", &HighsHessian::format_)
        .def_readwrite("start_", &HighsHessian::start_)
        .def_readwrite("index_", &HighsHessian::index_)
        .def_readwrite("value_", &HighsHessian::value_);

    auto model = make_record<HighsModel>(m, "VevoModel");
    model.def(py::init<>());
    // Both parts are bound by reference, so model.lp_.offset_ = 5.0 changes the model. A variable
    // holding model.lp_ keeps the whole model alive.
    record_field(model, "lp_", &HighsModel::lp_);
    record_field(model, "hessian_", &HighsModel::hessian_);

    // Information and options are registered here, with the model records, because LinearSolver is
    // bound right afterwards and names them in getInfo, getOptions and passOptions.
    bind_info(m);
    bind_options(m);
}

// Runs after LinearSolver is bound. The solver's methods find these classes when they are called,
// so the late registration shows only in the signatures in their docstrings.
void bind_vevo_result_records(py::module_& m) {
    // The Python names drop the trailing underscore of the C++ members: iis.valid is valid_. The
    // elements of info are VevoIisInfo records, registered further down, which is early enough
    // because they are converted when info is read.
    make_record<HighsIis>(m, "VevoIis")
        .def(py::init<>())
        .def("invalidate", &HighsIis::invalidate)
        .def_readwrite("valid", &HighsIis::valid_)
        .def_readwrite("strategy", &HighsIis::strategy_)
        .def_readwrite("col_index", &HighsIis::col_index_)
        .def_readwrite("row_index", &HighsIis::row_index_)
        .def_readwrite("col_bound", &HighsIis::col_bound_)
        .def_readwrite("row_bound", &HighsIis::row_bound_)
        .def_readwrite("info", &HighsIis::info_);
    // The two flags cover values and duals separately, and assigning col_value or row_dual does
    // not update them. A solution built in Python therefore needs its flags set as well.
    make_record<HighsSolution>(m, "VevoSolution")
        .def(py::init<>())
        .def_readwrite("value_valid", &HighsSolution::value_valid)
        .def_readwrite("dual_valid", &HighsSolution::dual_valid)
        .def_readwrite("col_value", &HighsSolution::col_value)
        .def_readwrite("col_dual", &HighsSolution::col_dual)
        .def_readwrite("row_value", &HighsSolution::row_value)
        .def_readwrite("row_dual", &HighsSolution::row_dual);
    make_record<HighsObjectiveSolution>(m, "VevoObjectiveSolution")
        .def(py::init<>())
        .def_readwrite("objective", &HighsObjectiveSolution::objective)
        .def_readwrite("col_value", &HighsObjectiveSolution::col_value);
    // To change one status, read the list, edit it and assign it back: s = b.col_status, s[0] =
    // VevoBasisStatus.kBasic, b.col_status = s. Editing b.col_status[0] directly changes a
    // temporary list. valid stays as it was in either case.
    make_record<HighsBasis>(m, "VevoBasis")
        .def(py::init<>())
        .def_readwrite("valid", &HighsBasis::valid)
        .def_readwrite("alien", &HighsBasis::alien)
        .def_readwrite("was_alien", &HighsBasis::was_alien)
        .def_readwrite("debug_id", &HighsBasis::debug_id)
        .def_readwrite("debug_update_count", &HighsBasis::debug_update_count)
        .def_readwrite("debug_origin_name", &HighsBasis::debug_origin_name)
        .def_readwrite("col_status", &HighsBasis::col_status)
        .def_readwrite("row_status", &HighsBasis::row_status);
    // Four parallel lists: position i in each of them belongs to the same column or row.
    // Registered before VevoRanging, whose six fields have this type.
    make_record<HighsRangingRecord>(m, "VevoRangingRecord")
        .def(py::init<>())
        .def_readwrite("value_", &HighsRangingRecord::value_)
        .def_readwrite("objective_", &HighsRangingRecord::objective_)
        .def_readwrite("in_var_", &HighsRangingRecord::in_var_)
        .def_readwrite("ou_var_", &HighsRangingRecord::ou_var_);
    auto ranging = make_record<HighsRanging>(m, "VevoRanging");
    ranging.def(py::init<>()).def_readwrite("valid", &HighsRanging::valid);
    // Bound by reference like the five fields after it, so r.col_cost_up.value_ = [1.0] changes r
    // itself, and a variable holding r.col_cost_up keeps r alive.
    record_field(ranging, "col_cost_up", &HighsRanging::col_cost_up);
    record_field(ranging, "col_cost_dn", &HighsRanging::col_cost_dn);
    record_field(ranging, "col_bound_up", &HighsRanging::col_bound_up);
    record_field(ranging, "col_bound_dn", &HighsRanging::col_bound_dn);
    record_field(ranging, "row_bound_up", &HighsRanging::row_bound_up);
    record_field(ranging, "row_bound_dn", &HighsRanging::row_bound_dn);
    // The element type of VevoIis.info; without it, reading a non-empty info list would raise
    // TypeError.
    make_record<HighsIisInfo>(m, "VevoIisInfo")
        .def(py::init<>())
        .def_readwrite("simplex_time", &HighsIisInfo::simplex_time)
        .def_readwrite("simplex_iterations", &HighsIisInfo::simplex_iterations);
    // A plain record: filling it changes no solver until it is handed to
    // LinearSolver.addLinearObjective. coefficients holds one number per column of the model, and
    // its length is not checked when it is assigned here.
    make_record<HighsLinearObjective>(m, "VevoLinearObjective")
        .def(py::init<>())
        .def_readwrite("weight", &HighsLinearObjective::weight)
        .def_readwrite("offset", &HighsLinearObjective::offset)
        .def_readwrite("coefficients", &HighsLinearObjective::coefficients)
        .def_readwrite("abs_tolerance", &HighsLinearObjective::abs_tolerance)
        .def_readwrite("rel_tolerance", &HighsLinearObjective::rel_tolerance)
        .def_readwrite("priority", &HighsLinearObjective::priority);
}

} // namespace zt::pyb::vevo
