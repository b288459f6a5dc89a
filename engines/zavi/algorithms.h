#pragma once
// The search algorithms besides the core-boosted linear search, with the parameters each reads in
// init (the partitioned MSU3 has a header of its own).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "engines/zavi/alg_partmsu3.h"
#include "engines/zavi/maxsat.h"

namespace omsat {

// Core-guided search: every soft clause is switched on by an assumption; a core raises the lower
// bound by its smallest weight and is relaxed by fresh relaxation literals of which exactly one may
// be true (heavier soft clauses are split). The relaxations live in the formula and a fresh DADE
// solver is built from it after every core. Weight strategies admit the heaviest soft clauses
// first; symmetry breaking forbids equivalent relaxations across cores, up to a clause limit.
class WBO : public MaxSAT {
public:
    bool init() override;
    zt::result_status search() override;

    zt::result_status unsatSearch();
    zt::result_status normalSearch();
    zt::result_status weightSearch();
    void initAssumptions(zt::zt_vector<dade::Lit>& assumps);
    weight_t computeCostCore(const zt::zt_vector<dade::Lit>& core) const;
    void relaxCore(const zt::zt_vector<dade::Lit>& core, weight_t weight, zt::zt_vector<dade::Lit>& assumps);
    void encodeEO(const zt::zt_vector<dade::Lit>& lits);
    weight_t findNextWeight(weight_t w) const;
    weight_t findNextWeightDiversity(weight_t w) const;
    void updateCurrentWeight(int mode);
    bool rebuildHardSolver();
    bool rebuildSolver();
    bool rebuildWeightSolver(int mode);

    // Symmetry breaking between the relaxation literals of soft clauses that share cores.
    void initSymmetry();
    void symmetryLog(uint64_t soft);
    void symmetryBreaking();

    uint64_t softsInSolver = 0;
    int32_t weightMode = 0;
    zt::zt_vector<dade::Lit> softAssumptions;
    bool symmetryOn = true;
    zt::zt_vector<int> symmetryPending;
    zt::zt_vector<zt::zt_vector<int>> softCoreIds;
    zt::zt_vector<zt::zt_vector<dade::Lit>> softCoreRelax;
    std::set<std::pair<int, int>> symmetryPairs;
    int32_t symmetryLimit = 2147483647;

private:
    // The core of an UNSAT answer, its weight added to the lower bound; 0 for an empty core.
    weight_t price_core(zt::zt_vector<dade::Lit>& core);
    void add_soft_to_solver(const Soft& soft, zt::zt_vector<dade::Lit>& clause);
    // An oracle answer other than SAT/UNSAT ends the search: 10 with a stored model, else the answer.
    zt::result_status undecided(zt::result_status r) const;
};

// SAT-UNSAT search: each model's cost minus one bounds the objective (a cardinality constraint
// when unweighted, a pseudo-Boolean one when weighted) until UNSAT proves the last model optimal;
// for multilevel (BMO) weights, level by level from the heaviest, freezing each level's optimum.
// Builds its DADE solvers itself.
class LinearSU : public MaxSAT {
public:
    bool init() override;
    zt::result_status search() override;

    void printConfiguration1(bool bmo, int problem_type);
    void print_LinearSU_configuration() {}
    void initRelaxation();
    bool rebuildSolver(uint64_t min_weight);
    bool rebuildBMO(const zt::zt_vector<zt::zt_vector<dade::Lit>>& level_lits, const zt::zt_vector<int>& level_bounds,
                    uint64_t weight);
    void savePhase();
    zt::result_status normalSearch();
    zt::result_status bmoSearch();

    int32_t pbSelector = 1;
    bool bmoEnabled = true;
    zt::zt_vector<dade::Lit> objectiveLits;
    zt::zt_vector<uint64_t> objectiveWeights;
    bool weightsAreBMO = false;

private:
    // An oracle answer other than SAT/UNSAT ends the search: 10 with a stored model, else the answer.
    zt::result_status undecided(zt::result_status r) const;
};

// Unweighted core-guided search: the lower bound grows by one per core, one incremental totalizer
// counts the relaxation literals of the soft clauses met in cores. Builds its DADE solver itself.
class MSU3 : public MaxSAT {
public:
    void printConfiguration() override;
    zt::result_status search() override;

    void print_MSU3_configuration() {}
    zt::result_status MSU3_iterative();
    void initRelaxation();
    bool rebuildSolver();

    zt::zt_vector<dade::Lit> objectiveLits;
    zt::zt_vector<bool> relaxedSoft;
};

// The line of a rebuild that finds no DADE solver ("%s": the VAZA-unit flag).
inline constexpr const char* c_invalid_solver = "rebuild solver: Invalid solver (vaza_solver = %s)";
// Fresh DADE solver (unless the VAZA-unit flag keeps the current one) holding the formula's
// variables and hard clauses; without a solver, the message from that function and false.
bool fresh_dade_solver(MaxSAT& search, const char* function, const char* message);
// The same with the formula's pseudo-Boolean and cardinality constraints (shared by the searches
// that rebuild their solver).
bool rebuild_dade_solver(MaxSAT& search);
// The literals of weight at least a level and their distinct weights: the diversity rules admit a
// level once it carries on average more than 1.25 literals per distinct weight.
struct level_count {
    explicit level_count(uint64_t level_) : level(level_) {}
    void add(uint64_t weight) {
        if (weight < level) return;
        ++n;
        distinct.insert(weight);
    }
    bool diverse() const { return static_cast<float>(n) / static_cast<float>(distinct.size()) > 1.25f; }
    uint64_t level;
    uint64_t n = 0;
    std::set<uint64_t> distinct;
};

// Fresh DADE solver with the formula's variables, hard clauses and constraints, then every soft
// clause of weight at least min_weight as its literals followed by its relaxation literals.
bool rebuild_with_relaxed_softs(MaxSAT& search, uint64_t min_weight);
// The two error lines of MSU3 and the OLL searches for a cardinality selector other than the
// totalizer; end is the text after the selector ("." for OLL).
void totalizer_only_error(const char* function, int line, const char* algorithm, int selector, const char* end);
// Every soft clause gets a fresh relaxation literal, also its assumption literal, appended to
// objective in soft-clause order.
void relax_every_soft(MaxSATFormula& formula, zt::zt_vector<dade::Lit>& objective);
// The formula's pseudo-Boolean and cardinality constraints into the search's DADE solver.
bool encode_formula_constraints(MaxSAT& search, MaxSATFormula& formula,
                                solver_unit_type unit = solver_unit_type::dade);

// Where a totalizer output literal stands: its totalizer (an index into the search's list), the
// bound that assuming its complement imposes, and the weight a violation of that bound costs.
struct output_bound {
    int encoder = 0;
    uint64_t bound = 0;
    uint64_t weight = 0;
};

using totalizer_list = zt::zt_vector<std::shared_ptr<Encoder>>;

// Core-guided search with soft cardinality constraints: a core is relaxed by an incremental
// totalizer over its literals, whose outputs become new soft literals whose bound rises each time
// they take part in a later core. The weighted variant splits weights and stratifies by a
// diversity rule. Builds its DADE solver itself.
class OLL : public MaxSAT {
public:
    bool init() override;
    void printConfiguration() override;
    zt::result_status search() override;

    zt::result_status unweighted();
    zt::result_status weighted();
    void initRelaxation();
    bool rebuildSolver();
    uint64_t findNextWeight(uint64_t w, const std::set<dade::Lit>& outputAssumptions);
    uint64_t findNextWeightDiversity(uint64_t w, const std::set<dade::Lit>& outputAssumptions);

    std::map<dade::Lit, output_bound> outputBounds;
    zt::zt_vector<bool> relaxedSoft;
    uint64_t currentWeight = 1;

private:
    // The common start of both loops; false when the solver cannot be built.
    bool start();
    void relax(const zt::zt_vector<dade::Lit>& softRelax, const zt::zt_vector<dade::Lit>& outputRelax, uint64_t w,
               totalizer_list& softTotalizers, std::set<dade::Lit>& outputAssumptions);
    void raise_bound(dade::Lit p, uint64_t w, totalizer_list& softTotalizers, std::set<dade::Lit>& outputAssumptions);
    // The model of a satisfiable answer becomes the stored one and the upper bound; cost is its
    // model_cost. Returns the bound.
    weight_t take_model(const zt::zt_vector<dade::lbool>& model, weight_t cost);
    zt::result_status undecided(zt::result_status r) const;

    zt::zt_vector<dade::Lit> joinScratch;
    zt::zt_vector<dade::Lit> encodingScratch;
};

// Iterative core-guided search: one assumed literal per soft clause, cores lower weights at once and
// are reformulated into totalizers in a batch after the next model; literals heavier than the gap
// are hardened; models are costed on the input's clauses. Builds its DADE solver itself.
class OLL_ITER : public MaxSAT {
public:
    // DIMACS value of a literal as the hash; equal when those values are equal.
    struct LitHash {
        size_t operator()(dade::Lit l) const {
            return static_cast<size_t>(static_cast<uint64_t>(static_cast<int64_t>(lit_to_dimacs(l))));
        }
    };
    struct LitEqual {
        bool operator()(dade::Lit a, dade::Lit b) const { return lit_to_dimacs(a) == lit_to_dimacs(b); }
    };
    using lit_set = std::unordered_set<dade::Lit, LitHash, LitEqual>;

    bool init() override;
    void printConfiguration() override;
    zt::result_status search() override;

    // 0 (go on) with proceed set, else the search's result.
    zt::result_status setup(bool& proceed);
    void initAssumptions();
    bool rebuildSolver();
    int setAssumptions(zt::zt_vector<dade::Lit>& assumptions);
    zt::result_status weighted();
    bool checkModel(const zt::zt_vector<dade::lbool>& model);
    uint64_t findNextWeight(uint64_t w);
    uint64_t findNextWeightDiversity(uint64_t w);
    uint64_t nRealSoft() const;
    double timeSinceStart() const;
    std::string print_timeSinceStart() const;
    void printProgress();
    void extendModel();
    void resetActivities();

    // Cores, reformulation and hardening.
    void processCore(const zt::zt_vector<dade::Lit>& conflict, zt::zt_vector<dade::Lit>& core) const;
    uint64_t computeCostCore(const zt::zt_vector<dade::Lit>& core);
    void decreaseWeights(const zt::zt_vector<dade::Lit>& core, uint64_t cost, totalizer_list& softTotalizers);
    std::shared_ptr<Encoder> findCardinality(dade::Lit p, int64_t& bound, uint64_t& weight, int& index,
                                             totalizer_list& softTotalizers);
    void extendCardEnc(dade::Lit p, totalizer_list& softTotalizers);
    void increaseBound(dade::Lit p, uint64_t cost, totalizer_list& softTotalizers);
    void reformulateCore(const zt::zt_vector<dade::Lit>& core, uint64_t cost, totalizer_list& softTotalizers);
    bool reformulateDelayed(totalizer_list& softTotalizers);
    bool hardenClauses(totalizer_list& softTotalizers);

    std::map<dade::Lit, output_bound> outputBounds;
    uint64_t currentWeight = 1;
    uint64_t hardenLevel = 0;
    int removedLits = 0;
    uint64_t pendingCores = 0;
    zt::zt_vector<zt::zt_vector<dade::Lit>> delayedCores;
    zt::zt_vector<uint64_t> delayedCosts;
    bool reconstructModels = false;
    lit_set activeLits;
    lit_set outputAssumptions;
    double startTime = 0.0;
    double lastUbTime = 0.0;
    double lastLbTime = 0.0;
    int hardenedCount = 0;

private:
    // The current weight of a soft or output literal.
    uint64_t literal_weight(dade::Lit p);
    uint64_t solver_vars_at_setup = 0;
    zt::zt_vector<dade::Lit> scratch;
};

} // namespace omsat
