// Linear SAT-UNSAT phase of the core-boosted search: a pseudo-Boolean bound over the objective at
// the current resolution, tightened below every model's cost, refined until UNSAT at full
// resolution proves the optimum.
#include "engines/dade/solver_wrapper.h"
#include "engines/zavi/alg_cblin.h"
#include "core/static_string.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"
#include "model/cnf_storage.h"

namespace omsat {

// Costs a model at the current resolution. Each weight is divided and rounded down on its own, so
// small weights vanish: with divisor 10, falsified softs of 25, 9 and 10 cost 2 + 0 + 1 = 3,
// although their sum 44 would give 4. Rounding must be done per soft to agree with a bound built
// on divided coefficients.
weight_t CBLIN::computeCostReducedWeights(const zt::zt_vector<dade::lbool>& model,
                                          const std::shared_ptr<cblin_formula>& f) {
    const weight_t d = f->weight() == 0 ? 1 : f->weight();
    weight_t cost = 0;
    for (const Soft& s : f->soft_clauses) {
        if (s.weight == 0) continue;
        // A soft is judged by its first literal alone, and one with an empty clause can never be
        // satisfied, so it counts as falsified.
        if (s.clause.empty() || !literalTrueInModel(s.clause[0], model)) cost += s.weight / d;
    }
    return cost;
}

zt::result_status CBLIN::linear_timeout(const std::shared_ptr<cblin_formula>& f) {
    log_text(log_info, "linearSearch", __LINE__,
             "Linear search returned <timeout>: optimum not found, but after <unsatSearch() = SAT>. <SAT>(10) "
             "will be returned");
    return f->model.empty() ? zt::result_status::timeout : zt::result_status::sat;
}

zt::result_status CBLIN::linearSearch(solver_unit_type unit) {
    using zt::result_status;
    std::shared_ptr<cblin_formula> f = formula(unit);
    const char* uname = unit_name(unit);
    if (!f) {
        log_line(log_error, "linearSearch", __LINE__,
                 [uname] { return zt::ssb("Linear search: Formula data missing (solver = %s)", uname).c_str(); });
        return result_status::error;
    }
    const int unum = static_cast<int>(unit);
    log_line(log_info, "linearSearch", __LINE__, [&f, unum, uname] {
        return zt::ssb("Starting linear search with: {UB = %s, LB = %s, (UB-LB) = %s} __ solver = %d [%s]",
                       zt::sat::weight_to_str(f->ub), zt::sat::weight_to_str(f->lb),
                       zt::sat::weight_to_str(f->ub - f->lb), unum, uname)
            .c_str();
    });
    // computeCostOfModel reads this flag to book cost differences under the linear phase instead
    // of the core phase.
    f->in_linear_phase = true;
    linear_assumptions.clear();
    if (f->model.empty()) log_text(log_error, "linearSearch", __LINE__, "best model size = 0");
    // The best model becomes the solver's preferred phases, so the first solve starts close to a
    // known solution.
    savePhase(unit);
    set_solution_based_phase_saving(true, unit);
    if (reinit_solver) resetSolver(f);
    f->initializeDivisionFactor(var_resolution, preprocessing_active);
    // A step that fails because the time is up (an encoding cut short, a minimisation or a solve
    // answering time-out) ends the phase as a time-out, with the best model kept.
    const auto failed = [this, &f] { return global_time_over() ? linear_timeout(f) : result_status::error; };
    if (set_pb_encodings(f) == result_status::error) return failed();
    // Lets the next costing rebuild the original model when reconstruct_costs is on. It is raised
    // again at each new resolution.
    reconstruct_next = true;
    for (;;) {
        bool first = true;
        bool refine = false;
        while (!refine) {
            // Outside the incremental mode bounds are built into the solver and the solves need no
            // assumptions. In the incremental mode the list carries the current bound and must
            // survive until the next solve.
            if (!inc_var_resolution) linear_assumptions.clear();
            const result_status r = search_sat_solver(unit, linear_assumptions);
            if (r == result_status::sat) {
                zt::zt_vector<dade::lbool>& m = get_solver_model(unit);
                ++f->sat_calls;
                weight_t c = computeCostReducedWeights(m, f);
                if (minimize_solutions && c != 0 && first) {
                    if (minimize_strategy > 0) {
                        if (!minimize_linear_solution(m, f)) {
                            log_text(log_warning, "linearSearch", __LINE__, "Failed minimize linear solution");
                            return failed();
                        }
                        // With strategy 2 only the first model of a resolution is minimised; with
                        // other positive strategies the flag stays true and each model with a
                        // nonzero reduced cost is.
                        first = minimize_strategy != 2;
                        // The minimisation ran solves of its own, so the reduced cost is taken
                        // again from the model now in the solver.
                        c = computeCostReducedWeights(get_solver_model(unit), f);
                    }
                }
                if (checkModel(unit, true)) savePhase(unit);
                if (minimize_strategy == 2) reconstruct_next = false;
                if (f->lb == f->ub) return result_status::optimum;
                if (c != 0) {
                    // The next model must be strictly cheaper: a reduced cost of 3 gives the bound
                    // 2. The test for zero above keeps c - 1 from passing below zero.
                    if (!updateBoundLinSearch(c - 1, f)) return failed();
                    continue;
                }
                // A reduced cost of zero at full resolution means that no weighted soft is
                // falsified, which cannot be beaten. At a coarser one it only means that the
                // falsified weights are all below the divisor.
                if (f->weight() <= 1) return result_status::optimum;
                refine = true;
            } else if (r == result_status::unsat) {
                // UNSAT says that no model beats the last bound at this resolution. Only with
                // undivided weights is that a proof; otherwise the parts lost to rounding can
                // still hide a cheaper model.
                if (f->weight() <= 1) {
                    const weight_t ub = f->ub;
                    log_line(log_notice, "linearSearch", __LINE__, [ub] {
                        return zt::ssb("Linear search result (after UNSAT and maximum weight=1) (optimum found): UB = LB = %s",
                                       zt::sat::weight_to_str(ub))
                            .c_str();
                    });
                    return result_status::optimum;
                }
                refine = true;
            } else if (r == result_status::timeout) {
                return linear_timeout(f);
            } else {
                return failed();
            }
        }
        reconstruct_next = true;
        // Coarse bounds must not outlive their resolution. At divisor 10, falsifying two softs of
        // weight 9 costs 0 and falsifying one of weight 10 costs 1, yet the true costs are 18 and
        // 10. A kept bound of 0 would shut out the better model.
        if (!inc_var_resolution) resetSolver(f);
        f->updateDivisionFactorLinear();
        if (set_pb_encodings(f) == result_status::error) return failed();
    }
}

zt::result_status CBLIN::set_pb_encodings(std::shared_ptr<cblin_formula>& f) {
    for (;;) {
        // Relaxation and encoding add variables, and a model found earlier has no values for them,
        // so it is extended before it is costed.
        if (f->model.size() < f->var_count) extendBestModel(f);
        const weight_t c = computeCostReducedWeights(f->model, f);
        // Resolutions at which the best model already costs nothing are passed over, since no
        // bound there could improve it. With falsified weights 40 and 7, divisor 100 gives 0 and
        // is skipped, while 10 gives 4 and is encoded. Below 2 the loop always ends in the
        // encoding.
        if (c == 0 && f->weight() >= 2) {
            f->updateDivisionFactorLinear();
            continue;
        }
        return initialize_pb_constraint(c, f);
    }
}

zt::result_status CBLIN::initialize_pb_constraint(weight_t c, std::shared_ptr<cblin_formula>& f) {
    using zt::result_status;
    // Fills the objective literals and their coefficients, which both the minimisation below and
    // the encoder read, so it must come first.
    f->initRelaxation(objFunction, objCoeffs);
    const weight_t d = f->weight() == 0 ? 1 : f->weight();
    if (minimize_solutions) {
        const weight_t g = f->min_gap / d;
        if (g < c) {
            c = g;
        } else {
            if (!minimize_linear_solution(f->model, f)) return result_status::error;
            c = computeCostReducedWeights(f->model, f);
        }
    }
    bool keep_free = false;
    if (preprocessing_active) {
        // The bound known from preprocessing may be tighter than the best model. With
        // preprocess_ub 120, lb 20 and divisor 10 it is 10, so a cost of 14 is cut to 10. The best
        // model may then break the bound, hence keep_free.
        const weight_t p = (preprocess_ub - f->lb) / d;
        if (c > p) {
            c = p;
            keep_free = true;
        }
    }
    // The steps above can bring the bound down to zero at a coarse resolution, so the choice of
    // resolution starts again one step finer.
    if (c == 0 && f->weight() > 1) {
        f->updateDivisionFactorLinear();
        return set_pb_encodings(f);
    }
    encoder->init(0, 2, 0, 1);
    encoder->init_solvers(dade_solver, vaza_solver);
    encoder->set_unit_type(f->solver_unit);
    if (encoder->encodePB(objFunction, objCoeffs, c)) {
        // The bound is the best cost itself, not one less, so the best model still fits and
        // setCardVars can complete it. It is kept for updateBoundLinSearch, which needs it when no
        // encoding exists.
        pb_bound = c;
        return setCardVars(keep_free, f) ? result_status::unknown : result_status::error;
    }
    if (dade_solver) dade_solver->set_build_error(true);
    return result_status::error;
}

// Solves once to give the encoding's new variables values that fit the best model. Variables
// outside the objective are pinned to that model, while those marked in soft_flags stay free. With
// keep_free nothing is pinned, and the solve looks for any model within the bound.
bool CBLIN::setCardVars(bool keep_free, std::shared_ptr<cblin_formula>& f) {
    const solver_unit_type unit = f->solver_unit;
    set_solution_based_phase_saving(false, unit);
    zt::zt_vector<dade::Lit> card_assumps;
    if (!keep_free) {
        const size_t n = std::min(f->soft_flags.size(), f->model.size());
        for (size_t v = 0; v < n; ++v) {
            if (f->soft_flags[v]) continue;
            const dade::Lit neg_lit = dade::mkLit(static_cast<int>(v), true);
            card_assumps.push_back(literalTrueInModel(neg_lit, f->model) ? neg_lit : dade::neg(neg_lit));
        }
    }
    const zt::result_status r = search_sat_solver(unit, card_assumps);
    if (r == zt::result_status::sat) {
        checkModel(unit, false);
        set_solution_based_phase_saving(true, unit);
        // The phases are saved again because the model may now be longer and cover the encoding's
        // variables.
        savePhase(unit);
        f->assumptions.clear();
        return true;
    }
    const char* word = short_status_word(r);
    const int value = static_cast<int>(r);
    const uint64_t count = card_assumps.size();
    const char* uname = unit_name(unit);
    log_line(log_warning, "setCardVars", __LINE__, [word, value, count, uname] {
        return zt::ssb("Search result <%s>(%d) in card vars setting: cardAssumps = %zd  (solver = %s)", word, value, count,
                       uname)
            .c_str();
    });
    return false;
}

bool CBLIN::updateBoundLinSearch(weight_t b, std::shared_ptr<cblin_formula>& f) {
    if (encoder->hasPBEncoding()) {
        if (inc_var_resolution) {
            linear_assumptions.clear();
            return encoder->updatePBA(linear_assumptions, b);
        }
        if (f->problem_type == 1) return encoder->updatePB(b);
        return encoder->updateCardinality(static_cast<int64_t>(b));
    }
    log_line(log_warning, "updateBoundLinSearch", __LINE__,
             [b] { return zt::ssb("No encoding :( ___ new bound = %zd", b).c_str(); });
    bool added = false;
    zt::zt_vector<dade::Lit> unit_clause(1);
    for (size_t i = 0; i < objFunction.size() && i < objCoeffs.size(); ++i) {
        const uint64_t k = objCoeffs[i];
        // Without an encoding, a literal whose coefficient alone exceeds the bound must be false.
        // Coefficients above the old bound are skipped as already excluded: with pb_bound 5 and b
        // 3, the coefficients 2, 4 and 7 select only the 4.
        if (k <= b || k > pb_bound) continue;
        if (inc_var_resolution) {
            linear_assumptions.assign(1, dade::neg(objFunction[i]));
            continue;
        }
        unit_clause[0] = dade::neg(objFunction[i]);
        add_new_solver_clause(unit_clause, f->solver_unit);
        added = true;
    }
    return added;
}

// Runs on a solver and an encoder of its own, so the search state stays untouched. The hard
// clauses are added one at a time with a solve after each, and the results are not read here.
void CBLIN::test_pb_enc() {
    std::shared_ptr<dade::i_solver> solver = new_dade_solver();
    new_sat_variables(solver, test_vars);
    Encoder enc(0, 2, 0, 1);
    enc.init_solvers(solver, nullptr);
    enc.encodePB(test_lits, test_coeffs, test_rhs);
    searchSATSolverE(solver);
    if (std::shared_ptr<cblin_formula> f = formula(solver_unit_type::dade)) {
        for (const Hard& h : f->hard_clauses) {
            solver->addClause(h.clause);
            searchSATSolverE(solver);
        }
    }
}

} // namespace omsat
