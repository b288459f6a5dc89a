// Models of the core-boosted search: costing, acceptance as the best model, extension to new
// variables, local minimisation by single-literal SAT calls, saved phases and the warm start from
// soft literals and prefatory values.
#include <cstdlib>

#include "core/dispatcher.h"
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/zavi/alg_cblin.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
// The literal of variable v that the model makes true, tested on the negative literal first.
dade::Lit model_literal(const MaxSAT& m, int v, const zt::zt_vector<dade::lbool>& model) {
    const dade::Lit neg_lit = dade::mkLit(v, true);
    return m.literalTrueInModel(neg_lit, model) ? neg_lit : dade::neg(neg_lit);
}
} // namespace

// Takes the model by its true cost and not by its reduced one, so a model that is better at a
// coarse resolution may still be refused here.
bool CBLIN::checkModel(solver_unit_type unit, bool update_limits) {
    const zt::zt_vector<dade::lbool>& m = get_solver_model(unit);
    std::shared_ptr<cblin_formula> f = formula(unit);
    const char* uname = unit_name(unit);
    if (!f) {
        log_line(log_error, "checkModel", __LINE__,
                 [uname] { return zt::ssb("Check model: Formula data missing (solver = %s)", uname).c_str(); });
        return false;
    }
    // A formula without variables has the empty model.
    if (m.empty() && f->var_count > 0) {
        log_line(log_error, "checkModel", __LINE__,
                 [uname] { return zt::ssb("Check model: Model is empty! (solver = %s)", uname).c_str(); });
        return false;
    }
    const weight_t cost = computeCostOfModel(m, f);
    bool improved = false;
    // Only a strictly lower cost counts as an improvement. The bound is set before check_gap,
    // which works on the difference between ub and lb.
    if (cost < f->ub) {
        f->ub = cost;
        f->model_time = now_seconds();
        f->print_progress();
        f->model = m;
        print_bound(f->ub, f);
        f->check_gap();
        if (update_limits) update_time_limit(unit);
        improved = true;
    }
    // At equal cost a longer model is worth keeping because it also has values for variables added
    // since. The result stays false, as the bound did not move.
    if (cost == f->ub && f->model.size() < m.size()) f->model = m;
    return improved;
}

weight_t CBLIN::computeCostOfModel(const zt::zt_vector<dade::lbool>& model, const std::shared_ptr<cblin_formula>& f) {
    // With hard clauses present an empty model cannot be judged, so c_no_weight is returned
    // instead of a cost of zero, which would look like a perfect solution.
    if (model.empty() && f && !f->hard_clauses.empty()) {
        const uint64_t size = model.size();
        const uint64_t hards = f->hard_clauses.size();
        log_line(log_error, "computeCostOfModel", __LINE__, [size, hards] {
            return zt::ssb("Unable to compute model cost: model size = %zd,   hard clauses = %zd", size, hards).c_str();
        });
        return c_no_weight;
    }
    if (!preprocessing_active) return computeCostOriginalClauses(model);
    // With preprocessing the model speaks of the simplified formula and is costed by its
    // objective. If reconstruction is both enabled and due, the model is mapped back and costed on
    // the original clauses. That second value is the one returned, and a difference between the
    // two is only counted.
    const weight_t a = computeCostObjective(model);
    if (!(reconstruct_costs && reconstruct_next)) return a;
    zt::zt_vector<dade::lbool> r;
    reconstruct_model_prepro(model, r, false);
    const weight_t b = computeCostOriginalClauses(r);
    if (a != b) {
        if (f && f->in_linear_phase) ++linear_phase_cost_diffs;
        else ++core_phase_cost_diffs;
    }
    return b;
}

// Pins every variable the best model covers, the objective ones included, and lets the solver find
// values for the rest. setCardVars differs in leaving the objective variables free.
void CBLIN::extendBestModel(std::shared_ptr<cblin_formula>& f) {
    zt::zt_vector<dade::Lit> assumptions;
    const size_t n = std::min(f->soft_flags.size(), f->model.size());
    for (size_t v = 0; v < n; ++v) assumptions.push_back(model_literal(*this, static_cast<int>(v), f->model));
    const solver_unit_type unit = f->solver_unit;
    // Saved phases are switched off for this solve, whose assumptions already fix the old values,
    // and switched on again whatever the answer is.
    set_solution_based_phase_saving(false, unit);
    const zt::result_status r = search_sat_solver(unit, assumptions);
    set_solution_based_phase_saving(true, unit);
    if (r == zt::result_status::sat) {
        // Assigned directly, because checkModel alone would refuse the longer model if its cost
        // came out higher than ub. The call after it then lowers the bound if the cost allows.
        f->model = get_solver_model(unit);
        checkModel(unit, false);
        return;
    }
    const int value = static_cast<int>(r);
    log_line(log_error, "extendBestModel", __LINE__,
             [value] { return zt::ssb("Error in extendBestModel: result(%d) != SAT(10)", value).c_str(); });
}

// Tries to make the true objective literals false one by one, with everything outside the
// objective held fixed. Objective literals that are already false stay false, so the cost can only
// fall or stay the same. False is returned only when a solve is neither sat nor unsat.
bool CBLIN::minimize_linear_solution(const zt::zt_vector<dade::lbool>& model_in, std::shared_ptr<cblin_formula>& f) {
    if (objFunction.empty()) return true;
    // The solver's model changes with every call below: work on a copy.
    const zt::zt_vector<dade::lbool> model = model_in;
    const solver_unit_type unit = f->solver_unit;
    zt::events::timer watch;
    watch.start();
    zt::zt_vector<dade::Lit> fixed;
    uint64_t soft_vars = 0;
    const size_t flags = f->soft_flags.size();
    for (size_t v = 0; v < flags; ++v) {
        if (f->soft_flags[v]) {
            // Variables marked in soft_flags are counted and left open here; the objective loop
            // below decides which of them are fixed.
            ++soft_vars;
        } else if (v < model.size()) {
            fixed.push_back(model_literal(*this, static_cast<int>(v), model));
        }
    }
    if (soft_vars != objFunction.size()) {
        const uint64_t obj = objFunction.size();
        log_line(log_warning, "minimize_linear_solution", __LINE__, [soft_vars, obj] {
            return zt::ssb("Minimize linear solution: soft skip vars(%zd) != objFunction vars(%zd)", soft_vars, obj).c_str();
        });
    }
    zt::zt_vector<dade::Lit> candidates;
    for (const dade::Lit l : objFunction) {
        const size_t v = static_cast<size_t>(dade::var(l));
        if (v < flags && !f->soft_flags[v]) {
            log_line(log_error, "minimize_linear_solution", __LINE__, [v, flags] {
                return zt::ssb("Error in objFunction(): var (%d) < soft flags (%zd), or ", static_cast<int>(v), flags)
                    .c_str();
            });
            break;
        }
        // A true objective literal costs its coefficient and is worth a trial. A false one costs
        // nothing and is pinned that way, so no trial can trade one cost for another.
        if (literalTrueInModel(l, model)) candidates.push_back(l);
        else fixed.push_back(dade::neg(l));
    }
    zt::zt_vector<bool> settled(candidates.size(), false);
    zt::result_status last = zt::result_status::unknown;
    zt::zt_vector<dade::Lit> assumps;
    // Suppose a, b and c are true. The trial of not a is sat and its model also has b false, so
    // both are fixed false without a solve for b. The trial of not c is unsat, so c is fixed true.
    // Two solves settle three candidates.
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (settled[i]) continue;
        settled[i] = true;
        assumps = fixed;
        assumps.push_back(dade::neg(candidates[i]));
        last = search_sat_solver(unit, assumps);
        if (last == zt::result_status::unsat) {
            // The literal cannot be false given the choices made so far, so it is pinned true.
            // Later trials then start from a settled value.
            fixed.push_back(candidates[i]);
        } else if (last == zt::result_status::sat) {
            fixed.push_back(dade::neg(candidates[i]));
            const zt::zt_vector<dade::lbool>& m = get_solver_model(unit);
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                const size_t v = static_cast<size_t>(dade::var(candidates[j]));
                // Candidates without a value in the new model prove nothing and wait for a trial
                // of their own.
                if (settled[j] || v >= m.size() || dade::is_undef(m[v])) continue;
                if (!true_in_model(candidates[j], m)) {
                    settled[j] = true;
                    fixed.push_back(dade::neg(candidates[j]));
                }
            }
        } else {
            return false;
        }
    }
    // After an unsat last trial one more solve with all choices fixed is needed to get the
    // minimised model. After a sat one it is not, because that model already agrees with each
    // literal fixed since.
    if (last == zt::result_status::unsat) last = search_sat_solver(unit, fixed);
    if (!candidates.empty() && last != zt::result_status::sat) {
        const uint64_t n = candidates.size();
        const char* word = short_status_word(last);
        log_line(log_warning, "minimize_linear_solution", __LINE__, [n, word] {
            return zt::ssb("Minimizable variables list (size = %zd) is not empty! Search result = %s", n, word).c_str();
        });
    }
    // Only a satisfiable last call leaves a model in the solver.
    if (last == zt::result_status::sat) checkModel(unit, false);
    return true;
}

// Both solvers receive the best model but in different forms: signed one-based numbers for vaza,
// and a vector in variable order for dade.
void CBLIN::savePhase(solver_unit_type unit) {
    std::shared_ptr<cblin_formula> f = formula(unit);
    if (!f) return;
    if (unit == solver_unit_type::vaza && vaza_solver) {
        for (size_t v = 0; v < f->model.size(); ++v) {
            const int d = static_cast<int>(v) + 1;
            // A variable that is not plainly true, an undefined one included, gets the negative
            // phase. Index 0 holding true becomes 1, and index 4 holding false becomes -5.
            vaza_solver->do_phase(f->model[v] == dade::l_True ? d : -d);
        }
        return;
    }
    if (unit != solver_unit_type::dade || !dade_solver) return;
    // Cleared first because the values are appended: position in the list is the variable's index,
    // and leftovers would shift all of them.
    dade_solver->user_phase_clear();
    zt::zt_vector<dade::lbool>& phases = dade_solver->get_user_phase_saving();
    for (const dade::lbool v : f->model) phases.push_back(v);
}

bool CBLIN::insert_to_prefatory_set(prefatory_set& set, int lit) {
    // The set orders by absolute value, so a literal and its negation count as the same entry:
    // with 5 present, -5 is refused as well and the first sign stays.
    if (set.count(lit) != 0) {
        log_line(log_warning, "insert_to_prefatory_set", __LINE__, [lit] {
            return zt::ssb("Prefatory value (%d) is duplicated. Unable to insert this value!", lit).c_str();
        });
        return false;
    }
    set.insert(lit);
    return true;
}

bool CBLIN::replace_prefatory_value(prefatory_set& set, int lit) {
    const auto it = set.find(lit);
    if (it != set.end()) {
        if (*it == lit) return true;
        // The old sign must be erased first, since an insert would find the variable present and
        // change nothing. With 5 in the set, -5 replaces it.
        set.erase(it);
    }
    set.insert(lit);
    return true;
}

// The order decides conflicts: soft literals go in first and keep their first sign, then prefatory
// values overwrite them. A soft on 3 and a prefatory value of -3 leave -3.
bool CBLIN::merge_soft_clauses_prefatory(solver_unit_type unit, prefatory_set& set) {
    std::shared_ptr<cblin_formula> f = formula(unit);
    if (!f) return false;
    for (const Soft& s : f->soft_clauses)
        if (!s.clause.empty()) insert_to_prefatory_set(set, lit_to_dimacs(s.clause[0]));
    for (const int p : f->prefatory_values) replace_prefatory_value(set, p);
    return !set.empty();
}

// Solves nothing: it only sets the solver's first guess for each variable in the merged set. False
// means that there was nothing to set or no matching solver.
bool CBLIN::softsSatisfied(solver_unit_type unit) {
    prefatory_set set;
    if (!merge_soft_clauses_prefatory(unit, set)) return false;
    if (unit == solver_unit_type::vaza && vaza_solver) {
        for (const int k : set) vaza_solver->do_phase(k);
        return true;
    }
    if (unit != solver_unit_type::dade || !dade_solver) return false;
    const int vars = dade_solver->nVars();
    for (const int k : set) {
        const int v = std::abs(k) - 1;
        // The polarity flag is true for a negative literal, so -7 sets variable 6 with true. The
        // range test skips values that name no variable of the solver, such as prefatory values
        // beyond its count.
        if (v >= 0 && v < vars) dade_solver->setPolarity(v, k < 0);
    }
    return true;
}

// For dade one call resets the fixes as a whole. For vaza the phases are withdrawn literal by
// literal from the soft clauses, so a phase set from a prefatory value on another variable stays.
void CBLIN::clearFixingsonSoft(solver_unit_type unit) {
    if (unit == solver_unit_type::dade && dade_solver) {
        dade_solver->resetFixes();
    } else if (unit == solver_unit_type::vaza && vaza_solver) {
        if (std::shared_ptr<cblin_formula> f = formula(unit))
            for (const Soft& s : f->soft_clauses)
                if (!s.clause.empty()) vaza_solver->do_unphase(lit_to_dimacs(s.clause[0]));
    }
}

} // namespace omsat
