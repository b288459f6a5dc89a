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

// SAT-UNSAT search over a cardinality or pseudo-Boolean bound, level by level for multilevel weights.
class LinearSU : public MaxSAT {
public:
    bool init() override;

    int32_t pb_encoding = 1;
    bool bmo_search = true;
};

// Unweighted core-guided search over an incremental totalizer.
class MSU3 : public MaxSAT {
public:
    void printConfiguration() override {}
};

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
