// Core-boosted linear search: parameters, the solver unit, the per-unit formulas, the hard-clause
// check, the strategy dispatch and the time budget.
#include "engines/zavi/alg_cblin.h"

#include <cmath>

#include "core/base_time.h"
#include "core/dispatcher.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_storage.h"

namespace omsat {

namespace {
const char* strategy_name(int s) {
    switch (s) {
    case 0: return "Weight search";
    case 1: return "Core guided linear search";
    case 2: return "Only linear search";
    default: return "wrong_core_search_strategy";
    }
}
} // namespace

CBLIN::~CBLIN() = default;

// The unit's numeric value is the index, so `search` has to create the copies in the order of the
// enum. The result is null when no copy was made for the unit, for instance because time ran out
// after the first.
std::shared_ptr<cblin_formula> CBLIN::formula(solver_unit_type unit) const {
    const size_t i = static_cast<size_t>(unit);
    return i < formulas.size() ? formulas[i] : nullptr;
}

bool CBLIN::init() {
    MaxSAT::init();
    const int64_t strategy = param_int(zavi_param::core_g_linear_strategy, 2);
    core_phase_limit = param_double(zavi_param::core_g_phase_limit, 2.0);
    minimize_strategy = static_cast<int32_t>(param_int(zavi_param::preprocess_min_strategy, 0));
    reinit_solver = param_bool(zavi_param::core_g_reinit_solver, true);
    var_resolution = param_bool(zavi_param::core_g_var_resolution, true);
    var_resolution_cg = param_bool(zavi_param::core_g_var_resolution_cg, false);
    relax_stratification = param_bool(zavi_param::core_g_relax_stratific, false);
    inc_var_resolution = param_bool(zavi_param::core_g_inc_var_resolut, false);
    reconstruct_costs = param_bool(zavi_param::preprocess_reconstruct, false);
    minimize_solutions = param_bool(zavi_param::preprocess_minimize, true);
    if (encoder) {
        encoder->cardinality_encoding = 2;
        encoder->pb_encoding = 1;
    }
    use_vaza_solver = param_bool(zavi_param::use_c_solver, true);
    // Out-of-range values are mapped into 0..2 before the narrowing cast: 7 becomes 1 with a
    // warning, -3 becomes 0 silently. `big_search` relies on this range for its dispatch.
    if (strategy > 2) {
        const int value = static_cast<int>(strategy);
        log_line(log_warning, "init", __LINE__, [value] {
            return zt::ssb("Invalid CB search strategy = %d. Strategy will be set to <%d> (%s)", value, 1,
                           strategy_name(1))
                .c_str();
        });
        search_strategy = 1;
    } else {
        search_strategy = static_cast<uint8_t>(strategy < 0 ? 0 : strategy);
    }
    // The base's init made the global timer.
    std::string cut = "gt";
    if (global_timer) cut = zt::events::timer::get_flex(global_timer->limit);
    const double gtl = global_time_limit;
    const double dade_limit = param_double_if_registered(c_dade_search_time_limit, 3600.0);
    const double vaza_limit = param_double_if_registered(c_vaza_search_time_limit, 86400.0);
    log_line(log_info, "init", __LINE__, [&cut, gtl, dade_limit, vaza_limit] {
        return zt::ssb("Global time lim : %s = %.1f (sec);   <%s> search time limit = %.1f (sec);   <%s> search time "
                       "limit = %.1f (sec)",
                       cut, gtl, "dade", dade_limit, "vaza", vaza_limit)
            .c_str();
    });
    const int s = search_strategy;
    log_line(log_notice, "init", __LINE__, [s] { return zt::ssb("     CBLIN init : search strategy = %d", s).c_str(); });
    const bool pref = prefatory_use;
    log_line(log_notice, "init", __LINE__,
             [pref] { return zt::ssb("CBLIN accelerat : prefatory = %s", pref ? "true" : "false").c_str(); });
    return true;
}

// Works on private copies of the formula, one per solver unit. The hard-clause check comes first;
// unsat, error and timeout end the search there, an optimum is taken over as it is, and any other
// answer goes on to `big_search`. The counters, bounds and status of the chosen copy are then
// published in the members of this object.
zt::result_status CBLIN::search() {
    using zt::result_status;
    start_time = now_seconds();
    const solver_unit_type unit = use_vaza_solver ? solver_unit_type::vaza : solver_unit_type::dade;
    const char* uname = unit_name(unit);
    const int unum = static_cast<int>(unit);
    log_line(log_notice, "search", __LINE__,
             [unum, uname] { return zt::ssb("CBLIN solver unit = %d [%s]", unum, uname).c_str(); });
    formulas.clear();
    // Each copy of a large formula takes a while: a stop request or the time limit met between them
    // ends the search before the solver is loaded.
    create_formula_data(maxsat_formula, solver_unit_type::dade);
    if (!global_time_up()) create_formula_data(maxsat_formula, solver_unit_type::vaza);
    log_text(log_notice, "search", __LINE__,
             "----- ------------------------------ [SECTION = unsat search] --------------------------------------");
    result_status r = global_time_up() ? result_status::timeout : base_unsat_search(unit);
    if (r == result_status::unsat || r == result_status::error || r == result_status::timeout) {
        const char* word = short_status_word(r);
        log_line(log_warning, "search", __LINE__, [word, uname] {
            return zt::ssb("No solutions for instance: hard clauses solving = <%s> (solver = %s)", word, uname).c_str();
        });
        return r;
    }
    // Not null here: without a copy for this unit `unsatSearch` answers error, and the function
    // has already returned.
    std::shared_ptr<cblin_formula> f = formula(unit);
    bool searched = false;
    if (r == result_status::optimum) {
        log_line(log_info, "search", __LINE__,
                 [uname] { return zt::ssb("Solved (optimum found) by preprocessing (solver = %s)", uname).c_str(); });
        // The checked model's cost already holds every weight it pays (also the complementary
        // units netted by the set-up); only without a model is the removed weight the bound.
        if (f->model.empty()) f->ub = removed_weight;
        print_bound(f->ub, f);
    } else {
        r = big_search(unit);
        searched = true;
    }
    search_status = r;
    // From here on `maxsat_formula` is the searched copy, no longer the formula the search was
    // given. The early returns above leave it unchanged.
    maxsat_formula = f;
    core_size_sum = static_cast<uint64_t>(f->core_literals);
    sat_calls = f->sat_calls;
    unsat_calls = static_cast<int32_t>(f->cores_found);
    ubCost = f->ub;
    lbCost = f->lb;
    weight_t cost = f->ub;
    // The cost is recomputed from the model before the code below reconstructs or resizes that
    // model. After an optimum from the check, `cost` is simply the upper bound, so the comparison
    // at the end can only report a difference after `big_search`.
    if (searched) cost = computeCostOfModel(f->model, f);
    if ((r == result_status::sat || r == result_status::optimum) && preprocessing_active) {
        reconstruct_original_model();
    } else {
        // Cuts off the variables added during the search, which come after the initial ones, and
        // fills a shorter or empty model with true. With preprocessing active this branch is still
        // taken when the result is neither sat nor optimum.
        f->model.resize(f->initial_var_count, dade::l_True);
    }
    // A mismatch is only logged; `ubCost` keeps the bound the search reported.
    if (cost != ubCost) {
        const weight_t ub = ubCost;
        log_line(log_warning, "search", __LINE__, [ub, cost] {
            return zt::ssb("Finished UB1 (%s)  !=  UB2 (%s)", zt::sat::weight_to_str(ub), zt::sat::weight_to_str(cost))
                .c_str();
        });
    }
    return r;
}

// Resets the step counter and the step's start time, from which `update_time_limit` measures, then
// sets the timers and runs the strategy. Without a global timer no strategy starts and the result
// is error.
zt::result_status CBLIN::big_search(solver_unit_type unit) {
    using zt::result_status;
    search_bound_step = 0;
    last_search_start = now_seconds();
    const int s = search_strategy;
    const char* name = strategy_name(s);
    log_line(log_notice, "big_search", __LINE__, [name, s] {
        return zt::ssb("----- ------------------------------ [SECTION = %s]<%d> ----------------------", name, s).c_str();
    });
    const int unum = static_cast<int>(unit);
    const char* uname = unit_name(unit);
    log_line(log_notice, "big_search", __LINE__,
             [unum, uname] { return zt::ssb("Solver unit = %d [%s]", unum, uname).c_str(); });
    if (!setup_timers(unit)) {
        log_text(log_error, "big_search", __LINE__, "Failed to setup timers.");
        return result_status::error;
    }
    result_status r = result_status::unknown;
    switch (s) {
    case 0: r = weightSearch(unit); break;
    case 1: r = coreGuidedLinearSearch(unit); break;
    case 2: r = linearSearch(unit); break;
    default: break;
    }
    const char* word = short_status_word(r);
    const int value = static_cast<int>(r);
    log_line(log_notice, "big_search", __LINE__, [s, name, word, value] {
        return zt::ssb("~~~~~ CBLIN - <%d> {%s} finished:   Result = %s (%d)", s, name, word, value).c_str();
    });
    return r;
}

// Prepares the copy and a new solver, then lets `unsatSearch` load the clauses and check them. A
// missing copy skips the preparation and falls through, since `unsatSearch` reports that error
// itself.
zt::result_status CBLIN::base_unsat_search(solver_unit_type unit) {
    using zt::result_status;
    std::shared_ptr<cblin_formula> f = formula(unit);
    if (f) {
        // A formula without hard clauses goes through the check like any other: the check's model
        // carries the cost of every soft clause (an empty hard set is satisfiable).
        f->calc_soft_flags();
        f->init_assumptions();
        create_new_sat_solver(unit);
        reserve_sat_variables(f->var_count, f->hard_clauses.size(), unit);
        set_solution_based_phase_saving(false, unit);
    }
    const result_status r = unsatSearch(unit);
    if (r != result_status::sat) return r;
    // Without soft clauses there is nothing to pay, so any model of the hard clauses is already
    // optimal.
    if (f->soft_clauses.empty()) return result_status::optimum;
    // `maxsat_formula` is still the source formula at this point; `search` replaces it with the
    // copy only at its end.
    maxsat_formula->model = get_solver_model(unit);
    print_model(r, true);
    f->setup_division_factor(preprocessing_active);
    return r;
}

// Loads the solver and decides whether the hard clauses can be satisfied. It may call the solver
// twice, and the status returned is that of the last call.
zt::result_status CBLIN::unsatSearch(solver_unit_type unit) {
    using zt::result_status;
    std::shared_ptr<cblin_formula> f = formula(unit);
    const char* uname = unit_name(unit);
    if (!f) {
        log_line(log_error, "unsatSearch", __LINE__,
                 [uname] { return zt::ssb("Unsat search: Formula data missing (solver = %s)", uname).c_str(); });
        return result_status::error;
    }
    set_solver_time_budget(unit, false, global_time_limit);
    const double gtl = global_time_limit;
    log_line(log_info, "unsatSearch", __LINE__,
             [uname, gtl] { return zt::ssb("[%s] UNSAT search time limit = %.1f (sec)", uname, gtl).c_str(); });
    updateSolver(f, unit);
    log_line(log_info, "unsatSearch", __LINE__, [uname, &f] {
        return zt::ssb("SAT solver [%s] was created for UNSAT search. {%s} _ (weight_t = %s)", uname,
                       f->info_to_string(), "u64")
            .c_str();
    });
    const bool phases = softsSatisfied(unit);
    log_line(log_info, "unsatSearch", __LINE__, [phases] {
        return zt::ssb("UNSAT search: soft satisfied result = %s", phases ? "true" : "false").c_str();
    });
    // Prefatory values replace whatever `init_assumptions` left in the list. Without them the list
    // is passed as it stands, and the retry below applies to it just the same if it is not empty.
    if (prefatory_use && !f->prefatory_values.empty()) {
        f->assumptions.clear();
        f->extend_assumptions(f->prefatory_values, false);
    }
    // Runs across both checks, so the logged time includes a retry.
    zt::events::timer watch;
    watch.start();
    result_status r = search_sat_solver(unit, f->assumptions);
    // Prefatory values are a warm start only: when they contradict the hard clauses, the check
    // runs again without them, and only that answer decides unsatisfiability.
    if (r == result_status::unsat && !f->assumptions.empty()) {
        log_line(log_info, "unsatSearch", __LINE__, [uname] {
            return zt::ssb("Unsat search (solver = %s): prefatory values contradict the hard clauses; checking without them.",
                           uname)
                .c_str();
        });
        f->assumptions.clear();
        r = search_sat_solver(unit, f->assumptions);
    }
    watch.stop();
    const char* word = short_status_word(r);
    const int value = static_cast<int>(r);
    const std::string took = zt::events::timer::get_flex(watch.elapsed_time);
    log_line(log_notice, "unsatSearch", __LINE__, [uname, word, value, &took] {
        return zt::ssb("Unsat search (solver = %s) finished: result = %s (%d); search time = %s", uname, word, value, took)
            .c_str();
    });
    clearFixingsonSoft(unit);
    // An unsat answer counts as a core, a sat answer as a SAT call whose model is then checked. A
    // timeout changes neither counter.
    if (r == result_status::unsat) {
        ++f->cores_found;
        core_size_sum = static_cast<uint64_t>(f->core_literals);
    } else if (r == result_status::sat) {
        ++f->sat_calls;
        checkModel(unit, false);
    }
    set_solver_time_budget(unit, true, global_time_limit);
    return r;
}

// A copy is pushed even when the source is null, then as an empty formula, which keeps the
// positions used by `formula` intact. `start_time` must be set before, because it becomes the
// copy's initial `model_time`.
void CBLIN::create_formula_data(const std::shared_ptr<MaxSATFormula>& source, solver_unit_type unit) {
    auto f = std::make_shared<cblin_formula>();
    if (source) source->copyMaxSATFormula(f);
    f->solver_unit = unit;
    f->model_time = start_time;
    formulas.push_back(f);
}

// Loads only what the solver lacks. The added counters of the formula mark how far earlier calls
// came: with 100 hard clauses added out of 130, this call adds those at index 100 to 129.
void CBLIN::updateSolver(std::shared_ptr<cblin_formula>& f, solver_unit_type unit) {
    // Must be read before loading, as the counters change below. Only a solver that has received
    // nothing gets the PB and cardinality constraints, so a later call does not encode them twice.
    const bool fresh = f->added_var_count == 0 && f->added_hard_count == 0;
    reserve_sat_variables(f->var_count, f->hard_clauses.size(), unit);
    // Variables go in before the clauses that mention them.
    if (f->var_count > f->added_var_count) add_new_solver_variables(f->var_count - f->added_var_count, unit);
    // Large formulas take seconds to load: a stop request ends the loading, and the solver's SAT
    // calls then answer as at a time limit.
    zt::run_stop_poll stopped;
    for (uint64_t i = f->added_hard_count; i < f->hard_clauses.size(); ++i) {
        if (stopped()) {
            // Records the partial state: if the stop comes at i = 40, clauses 0 to 39 are in the
            // solver and the counter says 40. `solver_loading_cut` marks that the solver holds
            // only part of the formula.
            solver_loading_cut = true;
            f->added_var_count = f->var_count;
            f->added_hard_count = i;
            return;
        }
        add_new_solver_clause(f->hard_clauses[i].clause, unit);
    }
    // A fresh solver receives the constraints of an OPB input too (its hard part). Their auxiliary
    // variables are the solver's: the formula's later variables come after them.
    if (fresh && (f->pb_constraints.size() + f->cardinality_constraints.size()) > 0 &&
        ((unit == solver_unit_type::dade && dade_solver) || (unit == solver_unit_type::vaza && vaza_solver))) {
        encode_formula_constraints(*this, *f, unit);
        f->raise_var_count(get_solver_variable_count(unit));
    }
    // Comes after `raise_var_count`, so the auxiliary variables, which the solver already has, are
    // not added again by the next call.
    f->update_added_counters();
}

// The new solver is empty, so the counters go back to zero before `updateSolver` runs. With the
// old values it would skip every clause given to the previous solver; with zeros it also encodes
// the PB and cardinality constraints again.
void CBLIN::resetSolver(std::shared_ptr<cblin_formula>& f) {
    const char* uname = unit_name(f->solver_unit);
    log_line(log_info, "resetSolver", __LINE__,
             [uname, &f] { return zt::ssb("New SAT solver [%s] was created. {%s}", uname, f->info_to_string()).c_str(); });
    create_new_sat_solver(f->solver_unit);
    f->added_var_count = 0;
    f->added_hard_count = 0;
    f->added_soft_count = 0;
    updateSolver(f, f->solver_unit);
}

// A bound above the copy's hard weight is dropped without a message, while one equal to it is
// still printed. With a null formula the bound is printed unfiltered.
void CBLIN::print_bound(weight_t bound, const std::shared_ptr<cblin_formula>& f) {
    if (f && bound > f->hard_weight) return;
    printBound(bound);
}

// The unit's own limit counts only once its solver exists; before that the global limit is
// returned. `big_search` runs after the check has created the solver.
double CBLIN::get_single_search_time_limit(solver_unit_type unit) const {
    if (unit == solver_unit_type::dade && dade_solver) return param_double_if_registered(c_dade_search_time_limit, 3600.0);
    if (unit == solver_unit_type::vaza && vaza_solver) return param_double_if_registered(c_vaza_search_time_limit, 86400.0);
    return global_time_limit;
}

// The global timer is required but neither started nor changed here; only the solver's search
// limit is set. The time factor is read just for the log line, since `update_time_limit` reads it
// again.
bool CBLIN::setup_timers(solver_unit_type unit) {
    if (!global_timer) {
        log_text(log_error, "setup_timers", __LINE__, "Global timer is missing.");
        return false;
    }
    const double limit = get_single_search_time_limit(unit);
    const double factor = param_double(zavi_param::iter_exp_time_factor, 0.0);
    if (unit == solver_unit_type::dade && dade_solver) dade_solver->set_search_time_limit(limit);
    else if (unit == solver_unit_type::vaza && vaza_solver) vaza_solver->set_search_time_limit(limit);
    const double cpl = core_phase_limit;
    // The timer counts in microseconds: a limit of 90000000 is 90 seconds.
    const double cut = static_cast<double>(global_timer->limit) / 1000000.0;
    const char* uname = unit_name(unit);
    log_line(log_notice, "setup_timers", __LINE__, [cpl, cut, uname, limit, factor] {
        return zt::ssb("Timers: weight disjoint cores time limit = %.1f (sec); global time limit = %.1f (sec); [%s] search "
                       "time limit = %.1f (sec); exp time factor = %.1f",
                       cpl, cut, uname, limit, factor)
            .c_str();
    });
    return true;
}

// Each call counts as one bound step and adapts the limit for the next solver run to the time
// since the previous step. It returns false when the time factor is zero, in which case no limit
// is touched.
bool CBLIN::update_time_limit(solver_unit_type unit) {
    ++search_bound_step;
    // Only the first step may restart the global timer. This happens before the used time is
    // computed below, so that time then starts near zero.
    if (search_bound_step == 1 && global_timer && param_bool(zavi_param::reset_timer_init_search, false)) {
        global_timer->start();
        const uint64_t step = search_bound_step;
        log_line(log_info, "update_time_limit", __LINE__, [step] {
            return zt::ssb("Restart global timer after initial search phase has completed. (Search bound step = %zd)", step)
                .c_str();
        });
    }
    const double factor = param_double(zavi_param::iter_exp_time_factor, 0.0);
    // Returns before `last_search_start` is refreshed; with a zero factor nothing here reads that
    // value.
    if (factor == 0.0) return false;
    const double limit = get_single_search_time_limit(unit);
    const double now = now_seconds();
    // The duration of the last step is scaled by e^factor: with factor 1.0, a step of 20 seconds
    // gives about 54.4 seconds.
    double t = std::exp(factor) * (now - last_search_start);
    const char* uname = unit_name(unit);
    // The larger of the two values is kept. With a configured limit of 3600, the 54.4 seconds give
    // way to 3600 and the solver is not touched; it gets a new limit only when the scaled time
    // reaches the configured one. The first step has no earlier bound step to scale from, so it
    // takes the configured limit.
    if (limit > t || search_bound_step < 2) {
        t = limit;
    } else {
        if (unit == solver_unit_type::dade && dade_solver) dade_solver->set_search_time_limit(t);
        else if (unit == solver_unit_type::vaza && vaza_solver) vaza_solver->set_search_time_limit(t);
        log_line(log_notice, "update_time_limit", __LINE__,
                 [uname, t] { return zt::ssb("<%s> new search time limit = %.3f (sec)", uname, t).c_str(); });
    }
    // Set only after the duration has been used above, so the next call measures from this moment.
    last_search_start = now;
    if (global_timer) {
        const double cut = static_cast<double>(global_timer->limit) / 1000000.0;
        const double used = static_cast<double>(zt::get_system_time() - global_timer->start_time) / 1000000.0;
        // Compares the time used plus the next limit with the global limit, all in seconds. With a
        // global limit of 100, 60 used and 54.4 to come, the sum of 114.4 is too large and the
        // timer is stopped; an exact match leaves it running.
        if (cut < used + t) {
            log_line(log_info, "update_time_limit", __LINE__, [uname, t, used, cut] {
                return zt::ssb("Global timer has been stopped. <%s> New search time limit (%.3f sec) + last searching "
                               "duration (%.3f sec) exceeds global time limit (%.3f sec).",
                               uname, t, used, cut)
                    .c_str();
            });
            global_timer->stop();
        }
    }
    return true;
}

// Seconds since `search` set `start_time`, so the value has a meaning only once a search has
// begun.
double CBLIN::timeSinceStart() const {
    return now_seconds() - start_time;
}

const char* CBLIN::print_timeSinceStart() const {
    return zt::ssb("%f", timeSinceStart()).c_str();
}

double CBLIN::timeSincePrepro() const {
    return now_seconds() - prepro_time;
}

} // namespace omsat
