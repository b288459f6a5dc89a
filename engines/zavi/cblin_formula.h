#pragma once
// The working formula of the core-boosted linear search, one per solver unit: bounds, the
// core-phase assumptions, the current weight (stratification weight in the core phase, division
// factor in the linear phase, kept in the inherited max_weight), hardening and MaxRes relaxation.
// Every soft clause is a unit [l]; its assumption literal is not l.
#include <cstdint>
#include <functional>

#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/solver_unit.h"

namespace omsat {

class cblin_formula : public MaxSATFormula {
public:
    using harden_callback = std::function<void(const zt::zt_vector<dade::Lit>&, solver_unit_type)>;

    cblin_formula();
    ~cblin_formula() override;

    void reset();
    uint64_t calc_assumptions();
    uint64_t check_gap();
    void print_progress() {}
    void resetMaximumWeight();
    weight_t findNextWeight(weight_t x) const;
    uint64_t moreThanWeight(weight_t x) const;
    void updateDivisionFactorLinear();
    bool hardenClauses(const harden_callback& callback);
    weight_t findNextWeightDiversity(weight_t x);
    bool enoughSoftAboveWeight(weight_t x, bool preprocessed) const;
    void updateDivisionFactor(bool preprocessed);
    void updateCurrentWeight(bool preprocessed);
    void initializeDivisionFactor(bool on, bool preprocessed);
    void setup_division_factor(bool preprocessed);
    void initRelaxation(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs);
    void add_lits_to_assumptions(const zt::zt_vector<dade::Lit>& lits);
    void extend_assumptions(const zt::zt_vector<int>& values, bool replace);
    void encode_max_res(const zt::zt_vector<dade::Lit>& core, weight_t w);
    uint64_t relax_core(const zt::zt_vector<dade::Lit>& core, weight_t w);
    uint64_t calc_soft_flags();

    // The current weight (stratification weight or division factor).
    weight_t weight() const { return max_weight; }

    solver_unit_type solver_unit = solver_unit_type::dade;
    zt::zt_vector<dade::Lit> assumptions;
    zt::zt_vector<bool> soft_flags;
    uint32_t cores_found = 0;
    uint32_t softs_removed = 0;
    int32_t core_literals = 0;
    uint32_t assumption_count = 0;
    int32_t sat_calls = 0;
    weight_t ub = c_no_weight;
    weight_t lb = 0;
    weight_t min_gap = c_no_weight;
    weight_t max_weight_left = 0;
    bool in_linear_phase = false;
    bool var_resolution = true;
    bool var_resolution_cg = false;
    int32_t core_linear_strategy = 2;
    int32_t weight_strategy = 2;
    int32_t division_base = 10;
    bool reinit_solver = true;
    // Two soft clauses are on one variable (set by calc_soft_flags).
    bool shared_soft_vars = false;

private:
    // Soft clauses of weight >= x and the number of distinct weights among them.
    void count_above(weight_t x, uint64_t& n, uint64_t& k) const;
};

} // namespace omsat
