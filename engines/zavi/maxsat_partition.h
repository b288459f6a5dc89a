#pragma once
// Base of the partition-based searches: splits the working formula into partitions (variables,
// soft and hard clauses) by community detection over a variable (VIG), clause-variable (CVIG) or
// resolution (RES) graph, or deals the soft clauses at random. Every variable takes part, and
// every clause with at least one literal; clauses without literals take part nowhere. Random
// draws come from the communities' generator, seeded with `seed` on the object's first split.
// One thread; the partitions, index arrays and graphs stay until the next split.
#include <cstdint>
#include <memory>

#include "core/zt_vector.h"
#include "engines/zavi/graph.h"
#include "engines/zavi/maxsat.h"

namespace omsat {

struct Partition {
    zt::zt_vector<int> vars;      // formula variables, increasing
    zt::zt_vector<int> sclauses;  // soft clause indices, increasing
    zt::zt_vector<int> hclauses;  // hard clause indices, increasing
};

class MaxSAT_Partition : public MaxSAT {
public:
    MaxSAT_Partition() = default;
    bool init() override;

    // Mode 0: random split of the soft clauses; otherwise communities of the graph of that kind
    // (0 VIG, 1 CVIG, 2 RES), one partition when the graph is too large or the kind unknown. Once
    // the run's time is up a graph being built is dropped (one partition) and the detection keeps
    // the communities found so far.
    void split(int mode, int type);
    void split_init();
    // Empty for a kind other than 0 to 2, a graph above the edge limit or when the time is up.
    std::shared_ptr<Graph> buildGraph(bool normalise, int type);
    std::shared_ptr<Graph> buildVIGGraph(bool normalise);
    std::shared_ptr<Graph> buildCVIGGraph(bool normalise);
    std::shared_ptr<Graph> buildRESGraph(bool normalise);
    void buildPartitions(int type);
    void buildVIGPartitions();
    void buildCVIGPartitions();
    void buildRESPartitions();
    void buildSinglePartition();
    void splitRandom();

    // Queries of the split's solver (it holds no clauses, so every literal is unassigned).
    int unassignedLiterals(const zt::zt_vector<dade::Lit>& clause) const;
    bool isUnsatisfied(const zt::zt_vector<dade::Lit>& clause) const;
    int markUnassignedLiterals(const zt::zt_vector<dade::Lit>& clause, zt::zt_vector<int>& marks, bool value) const;
    void printClause(const zt::zt_vector<dade::Lit>& clause) const;

    // The community graph of the last split (vertex p is partition p), null when the partitions
    // did not come from community detection.
    const Graph* community_graph() const { return graph ? communities.level_graph.get() : nullptr; }

    // The split's solver during a split; the derived search keeps its own solver here afterwards.
    std::shared_ptr<dade::i_solver> solver;
    zt::zt_vector<int> var_partition;
    zt::zt_vector<int> soft_partition;
    zt::zt_vector<int> hard_partition;
    int seed = 0;
    uint64_t random_partitions = 16;
    uint64_t n_partitions = 0;
    zt::zt_vector<Partition> partitions;
    std::shared_ptr<Graph> graph;
    Graph_Communities communities;
    // Added vertex pairs above which a graph is refused.
    int64_t edge_limit = 50000000;

private:
    // Variable weights of VIG and CVIG: 1 plus weight/len of every soft clause holding the variable.
    void variable_weights(zt::zt_vector<double>& weight) const;
    // True (after the error line) when the edge counter passed the limit.
    bool too_large(int64_t edges) const;
    // True once the run's time is up; the clock is read on every 1024th call only.
    bool graph_time_up();
    void append(Partition& p, int item, int kind) const;
    // Items with a vertex (kind 0 variables, 1 soft, 2 hard clauses) take its community.
    void take_communities(zt::zt_vector<int>& where, int kind);

    bool seeded_ = false;
    uint32_t graph_calls_ = 0;
};

} // namespace omsat
