#pragma once
// Core-boosted linear search, the engine's default algorithm: a hard-clause check warm-started
// from the soft literals and prefatory values; then a core-guided phase (strategies 0 and 1:
// disjoint cores at a stratification weight, MaxRes relaxation, hardening by the gap) and/or
// (strategies 1 and 2) a SAT-UNSAT search over a generalized-totalizer bound on the objective, first at coarse resolution (weights divided by
// powers of ten), tightened below each model's cost and refined until UNSAT at full resolution
// proves the optimum. One working formula per solver unit. Its per-search limits live within the
// base's global timer "global_timer", which every DADE and VAZA solve consults.
#include <cstdint>
#include <set>

#include "engines/zavi/cblin_formula.h"
#include "engines/zavi/maxsat.h"
#include "model/abs_less.h"

namespace omsat {

class CBLIN : public MaxSAT {
public:
    using prefatory_set = std::set<int, zt::abs_less<int>>;

    CBLIN() = default;
    ~CBLIN() override;

    bool init() override;
    zt::result_status search() override;

    zt::result_status big_search(solver_unit_type unit);
    zt::result_status base_unsat_search(solver_unit_type unit);
    zt::result_status unsatSearch(solver_unit_type unit);
    void create_formula_data(const std::shared_ptr<MaxSATFormula>& formula, solver_unit_type unit);
    void updateSolver(std::shared_ptr<cblin_formula>& f, solver_unit_type unit);
    void resetSolver(std::shared_ptr<cblin_formula>& f);
    void print_bound(weight_t bound, const std::shared_ptr<cblin_formula>& f);

    // Core-guided phase: disjoint cores at the stratification weight, MaxRes relaxation, hardening.
    zt::result_status weightDisjointCores(std::shared_ptr<cblin_formula>& f);
    zt::result_status weightSearch(solver_unit_type unit);
    zt::result_status coreGuidedLinearSearch(solver_unit_type unit);
    zt::result_status getModelAfterCG(std::shared_ptr<cblin_formula>& f);

    // Linear SAT-UNSAT phase.
    zt::result_status linearSearch(solver_unit_type unit);
    // The time-out end of the linear phase: 10 with the best model, 102 without one.
    zt::result_status linear_timeout(const std::shared_ptr<cblin_formula>& f);
    zt::result_status set_pb_encodings(std::shared_ptr<cblin_formula>& f);
    zt::result_status initialize_pb_constraint(weight_t c, std::shared_ptr<cblin_formula>& f);
    bool setCardVars(bool keep_free, std::shared_ptr<cblin_formula>& f);
    bool updateBoundLinSearch(weight_t b, std::shared_ptr<cblin_formula>& f);
    weight_t computeCostReducedWeights(const zt::zt_vector<dade::lbool>& model, const std::shared_ptr<cblin_formula>& f);
    void test_pb_enc();

    // Models and phases. checkModel takes the solver's model as the best one when it costs less
    // (or extends the best one); true when it improved the bound.
    bool checkModel(solver_unit_type unit, bool update_limits);
    weight_t computeCostOfModel(const zt::zt_vector<dade::lbool>& model, const std::shared_ptr<cblin_formula>& f);
    void extendBestModel(std::shared_ptr<cblin_formula>& f);
    bool minimize_linear_solution(const zt::zt_vector<dade::lbool>& model, std::shared_ptr<cblin_formula>& f);
    void savePhase(solver_unit_type unit);
    bool softsSatisfied(solver_unit_type unit);
    bool merge_soft_clauses_prefatory(solver_unit_type unit, prefatory_set& set);
    static bool insert_to_prefatory_set(prefatory_set& set, int lit);
    static bool replace_prefatory_value(prefatory_set& set, int lit);
    void clearFixingsonSoft(solver_unit_type unit);

    // Time budget.
    bool setup_timers(solver_unit_type unit);
    double get_single_search_time_limit(solver_unit_type unit) const;
    bool update_time_limit(solver_unit_type unit);
    double timeSinceStart() const;
    const char* print_timeSinceStart() const;
    double timeSincePrepro() const;

    std::shared_ptr<cblin_formula> formula(solver_unit_type unit) const;

    zt::zt_vector<std::shared_ptr<cblin_formula>> formulas;
    uint8_t search_strategy = 1;
    double core_phase_limit = -1.0;
    bool reinit_solver = false;
    bool relax_stratification = false;
    uint64_t pb_bound = 0;
    bool inc_var_resolution = false;
    bool var_resolution = false;
    bool var_resolution_cg = false;
    zt::zt_vector<dade::Lit> linear_assumptions;
    zt::zt_vector<dade::Lit> objFunction;
    zt::zt_vector<uint64_t> objCoeffs;
    zt::zt_vector<dade::Lit> test_lits;
    zt::zt_vector<uint64_t> test_coeffs;
    uint64_t test_rhs = 0;
    uint64_t test_vars = 0;
    double start_time = 0.0;
    double prepro_time = 0.0;
    uint64_t search_bound_step = 0;
    double last_search_start = 0.0;
    int32_t core_phase_cost_diffs = 0;
    int32_t linear_phase_cost_diffs = 0;
    bool reconstruct_costs = false;
    bool reconstruct_next = false;
    bool minimize_solutions = false;
    int32_t minimize_strategy = 0;
};

} // namespace omsat
