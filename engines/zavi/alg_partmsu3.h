#pragma once
// Partitioned MSU3: unweighted core-guided search like MSU3 (the lower bound grows by one per core,
// incremental totalizers count the relaxation literals of the soft clauses met in cores), but the
// soft clauses come into play partition by partition: sequentially (in index order, or in the
// greedy order of sortPartitions), or along a binary guide tree whose nodes are searched leaf
// first and merged pairwise up to the root. The search solver is the partition base's `solver`.
#include <cstdint>
#include <deque>
#include <memory>

#include "engines/zavi/encoder.h"
#include "engines/zavi/maxsat_partition.h"

namespace omsat {

class PartMSU3 : public MaxSAT_Partition {
public:
    // A node of the guide tree: the partitions it covers (first child's, then second child's), the
    // cores found under it, and, in the binary search, its cardinality encoder and the assumptions
    // that bound it. Leaves are handed over in a deque; inner nodes are reached through `parent`.
    struct TreeNode {
        uint64_t lowerBound = 0;
        zt::zt_vector<int> partitions;
        std::shared_ptr<TreeNode> parent;
        std::shared_ptr<Encoder> encoder;
        std::shared_ptr<zt::zt_vector<dade::Lit>> encodingAssumptions;
    };
    using node_ptr = std::shared_ptr<TreeNode>;

    bool init() override;
    void printConfiguration() override;
    zt::result_status search() override;

    void print_PartMSU3_configuration() {}
    zt::result_status PartMSU3_sequential();
    zt::result_status PartMSU3_binary();
    void initRelaxation();
    bool rebuildSolver();

    // Partition order and guide tree (from the community graph; without one every edge weighs 0).
    double computeSparsity() const;
    int sparsityHeuristic() const;
    int chooseAlgorithm();
    void sortPartitions(zt::zt_vector<int>& order) const;
    void computeGuideTree(std::deque<node_ptr>& leaves) const;

    int graphType = 2;
    int partitionStrategy = 2;
    zt::zt_vector<dade::Lit> objectiveLits;
    zt::zt_vector<bool> relaxedSoft;

private:
    // Shared steps of both strategies.
    zt::result_status oracle(const zt::zt_vector<dade::Lit>& assumptions);
    void take_model();
    void relax_core(const zt::zt_vector<dade::Lit>& conflict, zt::zt_vector<dade::Lit>& joined);
    // Soft clauses of the given partitions: relaxed ones into the objective, the others' assumptions.
    void rebuild_scope(const zt::zt_vector<int>& parts, zt::zt_vector<dade::Lit>& objective,
                       zt::zt_vector<dade::Lit>& assumptions) const;
    // The cardinality step of a core on an encoder with bound k.
    void bound_objective(Encoder& enc, zt::zt_vector<dade::Lit>& joined, zt::zt_vector<dade::Lit>& objective,
                         int64_t k, zt::zt_vector<dade::Lit>& encoding_assumptions);
    // The objective literals of the (relaxed or unrelaxed) soft clauses of the given partitions.
    void objective_of(const zt::zt_vector<int>& parts, bool relaxed, zt::zt_vector<dade::Lit>& out) const;
    std::shared_ptr<Encoder> new_encoder() const;
    zt::result_status ended(zt::result_status r) const;
};

} // namespace omsat
