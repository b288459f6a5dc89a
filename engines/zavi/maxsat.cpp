/*
 * Runs the plumbing that MaxSAT searches share: it starts the global timer, hands out the two SAT
 * units, loads variables and clauses into them, asks them for answers and prices the models they
 * return. After init has made the encoder, a search creates a unit, reserves and loads it, then
 * solves, and reads the model or core from that same unit. Two flags link loading to solving:
 * solver_refused and solver_loading_cut are tested before a unit is asked anything through
 * search_sat_solver. The cost functions take a model by reference and leave the solvers alone.
 */
#include "engines/zavi/maxsat.h"

#include <climits>

#include "core/base_time.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/dade/engine/dade_algorithm.h"
#include "engines/dade/solver_wrapper.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/engine/vaza_algorithm.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/witness_data.h"

namespace omsat {

std::atomic<uint32_t> MaxSAT::s_solver_index{0};
std::atomic<uint32_t> MaxSAT::s_solver_index2{0};

namespace {
// Null while no global root exists, so callers test the result; without a dispatcher a search has
// no timer, but stop requests still end it.
zt::events::i_dispatcher* dispatcher() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->dispatcher() : nullptr;
}
} // namespace

const char* status_word(zt::result_status status) {
    return zt::result_status_to_string(status);
}

// Only the optimum has its own word here; the other statuses fall through to the shared short
// names.
const char* short_status_word(zt::result_status status) {
    switch (status) {
    case zt::result_status::optimum: return "OPTIMUM";
    default: return zt::result_status_to_short_string(status);
    }
}

MaxSAT::MaxSAT() = default;

MaxSAT::~MaxSAT() {
    release_global_timer();
    maxsat_formula.reset();
}

// Resets the preprocessing switches and reads the parameters before the encoder is built, because
// the encoder takes over the cardinality and AMO choices. The solver handles passed on may still
// be null at this point; create_new_sat_solver passes them again once a unit exists.
bool MaxSAT::init() {
    preprocess_ub = c_no_weight;
    timeout_as_unknown = false;
    preprocessing_active = false;
    bve_gate_extraction = false;
    label_matching = true;
    skip_technique = 20;
    witness = std::make_shared<zt::wit::witness_data>();
    verbosity = static_cast<int32_t>(param_int(zavi_param::verbose_level, 1));
    prefatory_use = param_bool(zavi_param::prefatory_use, false);
    preprocess_use = param_bool(zavi_param::preprocess_use, false);
    preprocess_techniques = param_string(zavi_param::preprocess_techniques, "[u]#[uvsrgVGc]");
    if (const zt::global_root* root = zt::global_root::s_instance; root != nullptr && root->log_manager() != nullptr)
        root->log_manager()->set_module_verbose(zt::logs::zavi, verbosity);
    incremental_strategy = 3;
    cardinality_encoding = static_cast<int32_t>(param_int(zavi_param::cardinality_encoding, 1));
    const int amo = static_cast<int>(param_int(zavi_param::amo_encoding, 0));
    encoder = std::make_shared<Encoder>(0, 1, 0, 0);
    encoder->init_solvers(dade_solver, vaza_solver);
    encoder->cardinality_encoding = cardinality_encoding;
    encoder->amo_encoding = amo;
    run_timer.start();
    create_global_timer();
    return true;
}

// Converts the limit from seconds to the timer's microseconds: 18005.0 becomes 18005000000. When
// there is no dispatcher, or it yields no timer, global_timer stays null and global_time_up then
// reacts to stop requests only.
void MaxSAT::create_global_timer() {
    global_time_limit = param_double(zavi_param::global_time_limit, 18005.0);
    zt::events::i_dispatcher* d = dispatcher();
    if (d == nullptr) return;
    global_timer = d->create_timer("global_timer");
    if (!global_timer) return;
    global_timer->limit = static_cast<uint64_t>(global_time_limit * 1000000.0);
    // A created timer that never ran would make every solve answer 102 at once.
    global_timer->start();
}

void MaxSAT::release_global_timer() {
    if (!global_timer) return;
    zt::events::i_dispatcher* d = dispatcher();
    // The name is looked up and compared with the handle first, so a different timer registered
    // under the same name is left in place.
    if (d != nullptr && d->find_timer("global_timer") == global_timer) d->delete_timer("global_timer");
    global_timer.reset();
}

double MaxSAT::global_time_left() const {
    if (zt::run_stop_requested()) return 0.0;
    if (!global_timer || global_timer->limit == 0) return global_time_limit;
    if (!global_timer->running) return 0.0;
    // Time from earlier runs of the timer plus the current run. With a limit of 10000000,
    // elapsed_time 2000000, start_time 5000000 and a clock at 9000000, 6000000 is used and 4.0
    // seconds are left. The comparison on the next line must come before the subtraction, which is
    // unsigned and would wrap once the limit is exceeded.
    const uint64_t used = zt::get_system_time() + global_timer->elapsed_time - global_timer->start_time;
    return used >= global_timer->limit ? 0.0 : static_cast<double>(global_timer->limit - used) / 1000000.0;
}

zt::result_status MaxSAT::search() {
    log_line(log_error, "search", __LINE__, [] {
        return zt::ssb("Error: Invalid %s algorithm. Did not implement AA::search() function.", get_algorithm_name()).c_str();
    });
    return zt::result_status::error;
}

// fetch_add hands out each number once even when several threads create solvers, so names do not
// repeat until the counter wraps; the first is ZAVI_0.
std::shared_ptr<dade::i_solver> MaxSAT::new_dade_solver() {
    const uint32_t index = s_solver_index.fetch_add(1);
    return dade::solver_wrapper::create_solver(zt::ssb("%s_%u", get_algorithm_name(), index).c_str());
}

std::shared_ptr<vaza::cd_solver> MaxSAT::new_vaza_solver() {
    auto solver = std::make_shared<vaza::cd_solver>();
    solver->name = zt::ssb("C_%u", s_solver_index2.load()).c_str();
    solver->set_check_internal(false);
    solver->init();
    s_solver_index2.fetch_add(1);
    return solver;
}

// Replaces one unit and leaves the other as it was. The new solver starts empty, which is why the
// loading cut is lifted, while solver_refused stays set for the rest of the search object's life.
// The encoder gets both handles again so that it follows the replacement.
void MaxSAT::create_new_sat_solver(solver_unit_type unit) {
    solver_loading_cut = false;
    if (unit == solver_unit_type::dade) dade_solver = new_dade_solver();
    else if (unit == solver_unit_type::vaza) vaza_solver = new_vaza_solver();
    if (encoder) {
        encoder->init_solvers(dade_solver, vaza_solver);
        encoder->set_unit_type(unit);
    }
}

// Only VAZA can refuse here. A unit that has no solver reserves nothing and still answers true.
bool MaxSAT::reserve_sat_variables(uint64_t variables, uint64_t clauses, solver_unit_type unit) {
    if (unit == solver_unit_type::dade && dade_solver) {
        dade_solver->reserve_vars(variables);
        dade_solver->reserve_clauses(clauses);
    } else if (unit == solver_unit_type::vaza && vaza_solver) {
        // VAZA counts variables in an int, so the test runs on the 64-bit value before the cast:
        // 2147483646 still passes, 2147483647 is refused without calling reserve_vars.
        const bool fits = variables <= static_cast<uint64_t>(INT_MAX - 1);
        if (!fits || !vaza_solver->reserve_vars(static_cast<int>(variables))) {
            solver_refused = true;
            log_line(log_error, "reserve_sat_variables", __LINE__, [variables] {
                return zt::ssb("SAT solver [vaza] refused the variable count <%zu>: the search stops.", variables).c_str();
            });
            return false;
        }
        vaza_solver->init();
    }
    return true;
}

// Has an effect for DADE alone; VAZA gets its variable count through reserve_sat_variables.
void MaxSAT::add_new_solver_variables(uint64_t count, solver_unit_type unit) {
    if (unit == solver_unit_type::dade && count > 0) new_sat_variables(dade_solver, count);
}

void MaxSAT::new_sat_variables(const std::shared_ptr<dade::i_solver>& solver, uint64_t count) {
    if (!solver) return;
    for (uint64_t i = 0; i < count; ++i) solver->newVar(true, true);
}

bool MaxSAT::add_new_solver_clause(const zt::zt_vector<dade::Lit>& clause, solver_unit_type unit) {
    bool refused = false;
    if (unit == solver_unit_type::dade && dade_solver) {
        // False from a solver that is still consistent: a literal or the clause was refused.
        if (dade_solver->addClause(clause)) return true;
        // A solver that is no longer okay rejected the clause because the formula became
        // contradictory. That is a valid outcome, so false is returned without setting
        // solver_refused; callers tell the two cases apart by that flag.
        refused = dade_solver->okay();
    } else if (unit == solver_unit_type::vaza && vaza_solver) {
        // VAZA answers false only for a refused literal (or memory); a dropped literal would
        // weaken the clause, so the search must not go on.
        bool taken = true;
        // add stands left of && so that it runs for every literal even after a refusal, and the
        // closing 0 is sent too. Otherwise the clause would stay open and the next one would be
        // joined to it. Three literals make four add calls; an empty clause sends just the 0.
        for (const dade::Lit l : clause) taken = vaza_solver->add(lit_to_dimacs(l)) && taken;
        taken = vaza_solver->add(0) && taken;
        if (taken) return true;
        refused = true;
    } else {
        return false;
    }
    if (refused) {
        solver_refused = true;
        const char* name = unit_name(unit);
        const uint64_t size = clause.size();
        log_line(log_error, "add_new_solver_clause", __LINE__, [name, size] {
            return zt::ssb("SAT solver [%s] refused a clause (size = %zu): the search stops.", name, size).c_str();
        });
    }
    return false;
}

void MaxSAT::set_solution_based_phase_saving(bool enable, solver_unit_type unit) {
    if (unit == solver_unit_type::dade && dade_solver) dade_solver->setSolutionBasedPhaseSaving(enable);
}

// Returns the seconds unchanged. Turning the budget off also ends the reporting of timeouts as
// unknown; turning it on does not start that reporting, which is left to the caller. VAZA gets the
// same time limit in both modes.
double MaxSAT::set_solver_time_budget(solver_unit_type unit, bool use_budget, double seconds) {
    if (!use_budget) timeout_as_unknown = false;
    if (unit == solver_unit_type::dade && dade_solver) {
        if (use_budget) {
            // The budget takes whole seconds, so 2.7 becomes 2; the limit set in the other branch
            // keeps its fraction.
            dade_solver->setTimeBudget(static_cast<int64_t>(seconds));
        } else {
            dade_solver->budgetOff();
            dade_solver->set_search_time_limit(seconds);
        }
    } else if (unit == solver_unit_type::vaza && vaza_solver) {
        vaza_solver->set_search_time_limit(seconds);
    }
    return seconds;
}

uint64_t MaxSAT::get_solver_variable_count(solver_unit_type unit) const {
    if (unit == solver_unit_type::vaza && vaza_solver) return static_cast<uint64_t>(vaza_solver->vars());
    return unit == solver_unit_type::dade && dade_solver ? static_cast<uint64_t>(dade_solver->nVars()) : 0;
}

uint64_t MaxSAT::get_solver_clause_count(solver_unit_type unit) const {
    if (unit == solver_unit_type::vaza && vaza_solver) return static_cast<uint64_t>(vaza_solver->clauses());
    return unit == solver_unit_type::dade && dade_solver ? dade_solver->clauses() : 0;
}

uint64_t MaxSAT::get_solver_unit_clause_count(solver_unit_type unit) const {
    if (unit == solver_unit_type::vaza && vaza_solver) return static_cast<uint64_t>(vaza_solver->unit_clauses());
    return unit == solver_unit_type::dade && dade_solver ? dade_solver->unit_clauses() : 0;
}

uint64_t MaxSAT::get_solver_degenerate_clause_count(solver_unit_type unit) const {
    return unit == solver_unit_type::dade && dade_solver ? dade_solver->degenerate_clauses() : 0;
}

zt::result_status MaxSAT::search_dade_sat_solver(const std::shared_ptr<dade::i_solver>& solver,
                                                 const zt::zt_vector<dade::Lit>& assumptions) {
    if (!solver) {
        log_line(log_warning, "search_dade_sat_solver", __LINE__, [] {
            return zt::ssb("%s SAT solver: search is not possible - Solver is null!", dade::dade_algorithm::get_name())
                .c_str();
        });
        return zt::result_status::error;
    }
    // An encoding cut short by the limit must not answer for the formula: no oracle runs after it.
    if (global_time_up()) return zt::result_status::timeout;
    return solver->solveLimited(assumptions, false, false);
}

zt::result_status MaxSAT::search_vaza_sat_solver(const std::shared_ptr<vaza::cd_solver>& solver,
                                                 const zt::zt_vector<dade::Lit>& assumptions) {
    if (!solver) {
        log_line(log_warning, "search_vaza_sat_solver", __LINE__, [] {
            return zt::ssb("%s SAT solver: search is not possible - Solver is null!", vaza::vaza_algorithm::get_name())
                .c_str();
        });
        return zt::result_status::error;
    }
    // Tested before the first assume, so that a call ended by the limit leaves no assumptions
    // behind in the solver.
    if (global_time_up()) return zt::result_status::timeout;
    for (const dade::Lit l : assumptions) solver->assume(lit_to_dimacs(l));
    // The solver's number is taken over as the status without translation, so both sides must
    // number their answers alike.
    return static_cast<zt::result_status>(solver->solve());
}

// The gates run in a fixed order: a refused clause gives an error even if loading was also cut,
// and only then is the cut reported as a time limit. With timeout_as_unknown set, a timeout from
// either the cut or the oracle comes back as unknown; other results pass through unchanged.
zt::result_status MaxSAT::search_sat_solver(solver_unit_type unit, const zt::zt_vector<dade::Lit>& assumptions) {
    zt::result_status r = zt::result_status::error;
    // A solver that lost a clause or a variable answers for another formula.
    if (solver_refused) return r;
    if (solver_loading_cut)
        return timeout_as_unknown ? zt::result_status::unknown : zt::result_status::timeout;
    if (unit == solver_unit_type::dade) {
        if (!dade_solver) return zt::result_status::error;
        r = search_dade_sat_solver(dade_solver, assumptions);
    } else if (unit == solver_unit_type::vaza) {
        if (!vaza_solver) return zt::result_status::error;
        // get_solver_model refills this cache only when it is empty, so without the clearing a
        // later solve would still show the previous model.
        vaza_model.clear();
        r = search_vaza_sat_solver(vaza_solver, assumptions);
    } else {
        return zt::result_status::error;
    }
    if (timeout_as_unknown && r == zt::result_status::timeout) return zt::result_status::unknown;
    return r;
}

// Works on the solver it is given, not on the search's own unit, so of the checks above only the
// null and time tests of search_dade_sat_solver apply.
zt::result_status MaxSAT::searchSATSolverE(const std::shared_ptr<dade::i_solver>& solver) {
    return search_dade_sat_solver(solver, zt::zt_vector<dade::Lit>());
}

// For DADE this is the solver's own model. For VAZA the model is built on first request after a
// solve and kept until search_sat_solver clears it. The reference therefore changes content with
// later solves; copy the model to keep it.
zt::zt_vector<dade::lbool>& MaxSAT::get_solver_model(solver_unit_type unit) {
    if (unit == solver_unit_type::dade && dade_solver) return dade_solver->get_model();
    if (unit == solver_unit_type::vaza && vaza_solver && vaza_model.empty()) {
        const int n = vaza_solver->vars();
        vaza_model.resize(static_cast<size_t>(n));
        for (int v = 1; v <= n; ++v) {
            const int value = vaza_solver->val(v);
            // VAZA numbers variables from 1 and the model from 0, so val(3) lands at index 2. A
            // value of 0 becomes undefined.
            vaza_model[static_cast<size_t>(v - 1)] = value > 0 ? dade::l_True : value < 0 ? dade::l_False : dade::l_Undef;
        }
    }
    return vaza_model;
}

// Both units deliver the core as negated assumptions: if a and b failed, the core holds neg(a) and
// neg(b). For VAZA the assumptions must be those of the last solve, as each is queried again; DADE
// ignores them. False means an empty core, as when the formula is contradictory without any
// assumption.
bool MaxSAT::get_core_list(solver_unit_type unit, const zt::zt_vector<dade::Lit>& assumptions,
                           zt::zt_vector<dade::Lit>& core) {
    core.clear();
    if (unit == solver_unit_type::dade && dade_solver) {
        const auto& c = dade_solver->get_conflict_list();
        core.assign(c.begin(), c.end());
    } else if (unit == solver_unit_type::vaza && vaza_solver) {
        for (const dade::Lit a : assumptions)
            if (vaza_solver->failed(lit_to_dimacs(a))) core.push_back(dade::neg(a));
    }
    return !core.empty();
}

// Anything unknown counts as not true: an empty model, a variable outside it, or an undefined
// value. For an undefined variable both the literal and its negation are therefore false, and a
// clause resting on them is priced as violated.
bool MaxSAT::literalTrueInModel(dade::Lit lit, const zt::zt_vector<dade::lbool>& model) const {
    if (model.empty()) return false;
    const int v = dade::var(lit);
    if (v < 0 || static_cast<int64_t>(v) >= static_cast<int64_t>(model.size())) {
        const uint64_t size = model.size();
        log_line(log_error, "literalTrueInModel", __LINE__, [v, size] {
            return zt::ssb("Error, asking for truthness of literal (%d) beyond model size (%zd)", v, size).c_str();
        });
        return false;
    }
    const dade::lbool value = model[static_cast<size_t>(v)];
    if (dade::is_undef(value)) {
        log_line(log_warning, "literalTrueInModel", __LINE__,
                 [v] { return zt::ssb("Warning: undef literal (%d) treated as false", v).c_str(); });
        return false;
    }
    return dade::sign(lit) ? value == dade::l_False : value == dade::l_True;
}

weight_t MaxSAT::computeCostModel(const zt::zt_vector<dade::lbool>& model, weight_t weight) const {
    if (!maxsat_formula) return 0;
    weight_t cost = 0;
    for (const Soft& s : maxsat_formula->soft_clauses) {
        // An empty soft clause can't be satisfied, so its weight is charged before the weight
        // filter is looked at. With filter 5 and violated clauses of weight 5 and 2 plus an empty
        // one of weight 3, the cost is 8.
        if (s.clause.empty()) {
            cost += s.weight;
            continue;
        }
        if (weight != c_no_weight && s.weight != weight) continue;
        bool sat = false;
        for (const dade::Lit l : s.clause) {
            if (true_in_model(l, model)) {
                sat = true;
                break;
            }
        }
        if (!sat) cost += s.weight;
    }
    return cost;
}

// Prices the model on the input's soft clauses. An empty clause finds no true literal and so
// always pays.
weight_t MaxSAT::computeCostOriginalClauses(const zt::zt_vector<dade::lbool>& model) const {
    if (!original_softs) return 0;
    weight_t cost = 0;
    for (const Soft& s : original_softs->soft_clauses) {
        bool sat = false;
        for (const dade::Lit l : s.clause) {
            if (literalTrueInModel(l, model)) {
                sat = true;
                break;
            }
        }
        if (!sat) cost += s.weight;
    }
    return cost;
}

weight_t MaxSAT::computeCostObjective(const zt::zt_vector<dade::lbool>& model) const {
    weight_t cost = fixed_cost();
    if (objective_softs) {
        for (const Soft& s : objective_softs->soft_clauses) {
            // Only the first literal is read, so each objective soft is treated as a unit clause.
            // With a fixed cost of 4 and one false literal of weight 3, the result is 7.
            if (s.clause.empty() || !literalTrueInModel(s.clause[0], model)) cost += s.weight;
        }
    }
    return cost;
}

weight_t MaxSAT::fixed_cost() const {
    // The removed weight counts only while the working formula is the preprocessed one; the
    // standardisation offset always counts.
    return standardize_offset + (preprocessing_active ? removed_weight : 0);
}

weight_t MaxSAT::model_cost(const zt::zt_vector<dade::lbool>& model) const {
    if (preprocessing_active || !original_softs) return computeCostModel(model, c_no_weight) + fixed_cost();
    // No fixed cost is added, because the input's clauses still contain the netted pairs. Take
    // units x of weight 3 and not x of weight 5: netting leaves not x with 2 and an offset of 3,
    // and a model with x true pays 5 either way.
    return computeCostOriginalClauses(model);
}

} // namespace omsat
