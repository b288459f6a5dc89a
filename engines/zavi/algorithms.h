#pragma once
// The search algorithms besides the core-boosted linear search, with the parameters each reads in
// init. Their searches are not part of this build: search is the base's, which logs that it is not
// implemented and answers 101.
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engines/zavi/maxsat.h"

namespace omsat {

// Core-guided search with weight stratification and symmetry breaking.
class WBO : public MaxSAT {
public:
    bool init() override;

    int32_t weight_strategy = 0;
    bool symmetry = true;
    int32_t symmetry_limit = 2147483647;
    std::map<dade::Lit, int> core_mapping;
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

// Fresh DADE solver holding the formula's variables, hard clauses and pseudo-Boolean and
// cardinality constraints (shared by the searches that rebuild their solver).
bool rebuild_dade_solver(MaxSAT& search);
// The formula's pseudo-Boolean and cardinality constraints into the search's DADE solver.
bool encode_formula_constraints(MaxSAT& search, MaxSATFormula& formula);

// Base of the partition-based searches: the formula split into partitions.
class MaxSAT_Partition : public MaxSAT {
public:
    bool init() override;

    std::shared_ptr<dade::i_solver> split_solver;
    zt::zt_vector<int32_t> soft_partition;
    int32_t random_seed = 0;
    uint64_t random_partitions = 16;
    uint64_t partition_count = 0;
};

// MSU3 over partitions of the formula.
class PartMSU3 : public MaxSAT_Partition {
public:
    bool init() override;
    void printConfiguration() override {}

    int32_t graph_type = 2;
    int32_t partition_strategy = 2;
};

// Core-guided search with totalizer-based core reformulation.
class OLL : public MaxSAT {
public:
    void printConfiguration() override {}

    std::map<dade::Lit, int> core_mapping;
    std::map<dade::Lit, int> core_cardinality;
    int32_t next_index = 1;
};

// Iterative core-guided search with core reformulation and hardening.
class OLL_ITER : public MaxSAT {
public:
    OLL_ITER();
    bool init() override;
    void printConfiguration() override {}

    bool reconstruct_costs = false;
    int32_t next_index = 1;
    std::unordered_map<dade::Lit, int> core_mapping;
    std::unordered_map<dade::Lit, int> core_cardinality;
};

} // namespace omsat
