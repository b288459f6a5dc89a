// Core-guided phase of the core-boosted search: passes of disjoint cores at the stratification
// weight, each core relaxed by MaxRes; hardening by the gap between the bounds; the weight search
// (strategy 0) and the core-guided linear search (strategy 1, which ends in the linear phase).
#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/zavi/alg_cblin.h"
#include "engines/zavi/zavi_log.h"
#include "model/cnf_storage.h"

namespace omsat {

namespace {

// True while the formula holds hard clauses beyond the count already handed over, such as those
// that relaxing a core may append. The search loops use it to choose between updateSolver and
// lowering the weight.
bool clauses_waiting(const cblin_formula& f) {
    return f.added_hard_count < f.hard_clauses.size();
}

// The subtraction is unsigned, so softs_removed must not exceed the size of the list. With 5 softs
// of which 2 are removed, 3 are left, and a pass that assumed 3 has assumed them all.
uint64_t softs_left(const cblin_formula& f) {
    return f.soft_clauses.size() - f.softs_removed;
}

} // namespace

// Repeats solve, extract core, relax until the solver stops answering UNSAT, so sat means that all
// current assumptions hold together. The model is left in the solver: the callers fetch it through
// checkModel and also decide about hardening and lowering the weight.
zt::result_status CBLIN::weightDisjointCores(std::shared_ptr<cblin_formula>& f) {
    using zt::result_status;
    const solver_unit_type unit = f->solver_unit;
    const char* uname = unit_name(unit);
    const double started = now_seconds();
    for (;;) {
        if (core_phase_limit > 0) {
            // The budget runs from the entry of this call and is shared by its solves: with a
            // limit of 30 and 12 seconds gone, the next solve gets 18. A new call starts with the
            // full limit again.
            const double remaining = core_phase_limit - (now_seconds() - started);
            if (remaining < 0) return result_status::unknown;
            set_solver_time_budget(unit, true, remaining);
            timeout_as_unknown = true;
        } else {
            set_solver_time_budget(unit, false, get_single_search_time_limit(unit));
        }
        // Rebuilt for every solve, because relaxing the previous core changed which softs may
        // still be assumed. The same list is needed below to read the core.
        f->calc_assumptions();
        const result_status r = search_sat_solver(unit, f->assumptions);
        if (r == result_status::sat) return r;
        if (r != result_status::unsat) {
            const char* word = short_status_word(r);
            const int value = static_cast<int>(r);
            // A phase budget spent, or a stop request, ends the search softly: no abnormal result.
            if ((r == result_status::unknown && timeout_as_unknown) || zt::run_stop_requested()) {
                log_line(log_info, "weightDisjointCores", __LINE__, [uname, word, value] {
                    return zt::ssb("Weight disjoint cores: SAT solver [%s] search result: <%s>(%d) = Soft finish.",
                                   uname, word, value)
                        .c_str();
                });
            } else {
                log_line(log_warning, "weightDisjointCores", __LINE__, [uname, word, value] {
                    return zt::ssb("Weight disjoint cores: Abnormal SAT solver [%s] search result: <%s>(%d)", uname,
                                   word, value)
                        .c_str();
                });
            }
            return r;
        }
        ++f->cores_found;
        zt::zt_vector<dade::Lit> core;
        if (!get_core_list(unit, f->assumptions, core)) {
            const uint64_t n = f->assumptions.size();
            log_line(log_error, "weightDisjointCores", __LINE__, [uname, n] {
                return zt::ssb("Weight disjoint Cores: unable to get core list (solver = %s): assumption size = %zd",
                               uname, n)
                    .c_str();
            });
            return result_status::error;
        }
        // The assumptions of a core cannot all hold, so any solution pays at least the core's
        // weight on top of what earlier cores proved. The weight is taken before relax_core, which
        // needs it to split the cost off the softs involved.
        const weight_t w = f->computeCostCore(core);
        f->lb += w;
        f->check_gap();
        f->relax_core(core, w);
        // A proven lower bound above the cost of a known model is a contradiction: lb 4 plus a
        // core of weight 3 gives 7, which cannot stand beside ub 6. Equality is legal and is left
        // to the callers, who test it after the next satisfiable solve.
        if (f->ub < f->lb) {
            const weight_t lb = f->lb;
            const weight_t ub = f->ub;
            log_line(log_error, "weightDisjointCores", __LINE__, [lb, ub] {
                return zt::ssb("Error: Something fishy is going on: LB (%s) > UB (%s)", zt::sat::weight_to_str(lb),
                               zt::sat::weight_to_str(ub))
                    .c_str();
            });
            return result_status::error;
        }
    }
}

zt::result_status CBLIN::weightSearch(solver_unit_type unit) {
    using zt::result_status;
    // A negative limit turns the phase budget off, so each solve in the passes gets the ordinary
    // single-search limit instead.
    core_phase_limit = -1.0;
    std::shared_ptr<cblin_formula> f = formula(unit);
    if (!f) {
        const char* uname = unit_name(unit);
        log_line(log_error, "weightSearch", __LINE__,
                 [uname] { return zt::ssb("Weight search: Formula data missing (solver = %s)", uname).c_str(); });
        return result_status::error;
    }
    f->in_linear_phase = false;
    const auto harden = [this](const zt::zt_vector<dade::Lit>& c, solver_unit_type u) { add_new_solver_clause(c, u); };
    for (;;) {
        const result_status r = weightDisjointCores(f);
        // The flag belongs to the pass that has just ended; clearing it keeps later solves from
        // inheriting the soft reading of a time-out.
        timeout_as_unknown = false;
        if (r == result_status::sat) {
            ++f->sat_calls;
            const bool improved = checkModel(unit, false);
            if (f->lb == f->ub) return result_status::optimum;
            // When every remaining soft was assumed, the model satisfies the whole reformulated
            // problem and pays only what the cores have already proved. No lower weight could
            // bring in anything new, so the search ends here.
            if (f->assumption_count == softs_left(*f)) {
                if (improved) return result_status::optimum;
                const zt::zt_vector<dade::lbool> m = get_solver_model(unit);
                if (f->lb == f->ub) return result_status::optimum;
                const int count = static_cast<int>(f->assumption_count);
                const int real = static_cast<int>(softs_left(*f));
                const weight_t ub = f->ub;
                const weight_t lb = f->lb;
                const weight_t cost = computeCostOfModel(m, f);
                log_line(log_notice, "weightSearch", __LINE__, [count, real, ub, lb, cost] {
                    return zt::ssb("Wrong optimum: current soft count(%d) == real soft count(%d), but UB (%s)  !=  LB "
                                   "(%s)  __ %s",
                                   count, real, zt::sat::weight_to_str(ub), zt::sat::weight_to_str(lb),
                                   zt::sat::weight_to_str(cost))
                        .c_str();
                });
                if (f->lb < f->ub) {
                    f->model = m;
                    print_bound(f->lb, f);
                }
                return result_status::optimum;
            }
        } else if (r == result_status::error) {
            return r;
        } else if (r == result_status::timeout) {
            // The time is up: the best model so far is the answer.
            return f->model.empty() ? r : result_status::sat;
        }
        // Read before hardening and before any lowering, so that the test below speaks of the
        // weight this pass really ran at.
        const bool at_full_weight = f->weight() <= 1;
        f->hardenClauses(harden);
        // Waiting clauses go first and the weight stays as it is: the next pass solves the relaxed
        // formula at the same weight. The weight is lowered only in a turn that finds nothing to
        // add.
        if (clauses_waiting(*f)) {
            updateSolver(f, unit);
        } else if (r == result_status::unknown && at_full_weight) {
            // Nothing is left to harden or to lower: a repeated call would give the same answer.
            return f->model.empty() ? result_status::unknown : result_status::sat;
        } else {
            f->updateCurrentWeight(preprocessing_active);
        }
    }
}

zt::result_status CBLIN::coreGuidedLinearSearch(solver_unit_type unit) {
    using zt::result_status;
    std::shared_ptr<cblin_formula> f = formula(unit);
    if (!f) {
        const char* uname = unit_name(unit);
        log_line(log_error, "coreGuidedLinearSearch", __LINE__,
                 [uname] { return zt::ssb("Formula data missing (solver = %s)", uname).c_str(); });
        return result_status::error;
    }
    f->in_linear_phase = false;
    const auto harden = [this](const zt::zt_vector<dade::Lit>& c, solver_unit_type u) { add_new_solver_clause(c, u); };
    // The linear phase solves on the same working formula, so clauses still waiting from relaxed
    // cores must reach the solver before it starts.
    const auto linear = [this, &f, unit] {
        if (clauses_waiting(*f)) updateSolver(f, unit);
        return linearSearch(unit);
    };
    result_status result = result_status::unknown;
    for (;;) {
        const result_status r = weightDisjointCores(f);
        timeout_as_unknown = false;
        // Unknown covers a spent phase budget. It is no failure here: the bounds and relaxations
        // gained so far carry over into the linear phase.
        if (r == result_status::unknown) {
            result = linear();
            break;
        }
        if (r == result_status::error || r == result_status::timeout) {
            // A time-out with a model becomes sat, an answer without proof of optimality. A
            // time-out without a model, or an error, is passed on unchanged.
            result = r == result_status::timeout && !f->model.empty() ? result_status::sat : r;
            break;
        }
        ++f->sat_calls;
        checkModel(unit, true);
        if (f->lb == f->ub) {
            result = result_status::optimum;
            break;
        }
        // The bounds may still differ at this point, but with all remaining softs assumed and
        // satisfied there is no soft left that could produce another core.
        if (f->assumption_count == softs_left(*f)) {
            checkModel(unit, false);
            result = result_status::optimum;
            break;
        }
        f->hardenClauses(harden);
        // Without relaxed stratification the weight falls after each satisfiable pass, even while
        // clauses wait. The second test reads the weight again, so a fall from 2 to 1 enters the
        // linear phase in the same turn. If no core has been found yet, one more pass runs at
        // weight 1.
        if (!relax_stratification) {
            if (f->weight() > 1) f->updateCurrentWeight(preprocessing_active);
            if (f->weight() == 1 && f->cores_found > 0) {
                result = linear();
                break;
            }
            continue;
        }
        // Relaxed stratification: the cores of the current weight are relaxed before it is lowered.
        if (clauses_waiting(*f)) {
            updateSolver(f, unit);
            continue;
        }
        // In this mode the linear phase is entered in the very turn that lowers the weight to 1,
        // so coming here at 1 or below with nothing waiting means the loop has no step left.
        if (f->weight() <= 1) {
            log_text(log_warning, "coreGuidedLinearSearch", __LINE__, "Linear search error.   | Core guided linear search <7>");
            result = result_status::error;
            break;
        }
        f->updateCurrentWeight(preprocessing_active);
        if (f->weight() != 1) continue;
        // Called directly and not through the lambda, since the test above has already established
        // that no clauses wait.
        result = linearSearch(unit);
        const char* word = short_status_word(result);
        log_line(log_info, "coreGuidedLinearSearch", __LINE__, [word] {
            return zt::ssb("Linear search result after (weight = 1): %s   | Core guided linear search <6>", word).c_str();
        });
        break;
    }
    // The loop is left only by break, so the timer is stopped for each result, including errors.
    if (global_timer && global_timer->running) global_timer->stop();
    return result;
}

// Sends the relaxed clauses, solves under fresh assumptions and takes the model. An answer other
// than sat is returned as it is. On sat the bounds are not compared, so the optimum rests on what
// the caller has already proved.
zt::result_status CBLIN::getModelAfterCG(std::shared_ptr<cblin_formula>& f) {
    const solver_unit_type unit = f->solver_unit;
    if (!clauses_waiting(*f)) {
        const char* uname = unit_name(unit);
        log_line(log_error, "getModelAfterCG", __LINE__, [uname] {
            return zt::ssb("Error: CG phase proves UNSAT without finding new cores (solver = %s)", uname).c_str();
        });
    }
    updateSolver(f, unit);
    f->calc_assumptions();
    const zt::result_status r = search_sat_solver(unit, f->assumptions);
    if (r != zt::result_status::sat) return r;
    checkModel(unit, false);
    return zt::result_status::optimum;
}

} // namespace omsat
