#pragma once
// Weighted undirected graphs over formula items and their communities. Graph stores every edge in
// both directions (addEdge only appends; mergeDuplicatedEdges folds repeated neighbours).
// Graph_Communities groups the vertices by greedy modularity optimisation over successively
// coarsened graphs (Louvain scheme) and keeps the last coarsened graph, whose vertex p stands for
// community p. Vertex orders are drawn from the object's own generator, so a run depends only on
// its seed. Single-threaded; graphs are shared through std::shared_ptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "core/zt_vector.h"

namespace omsat {

class Graph {
public:
    explicit Graph(int n_);
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    void addEdge(int u, int v, double w);
    // Per vertex, repeated neighbours are summed into their first occurrence (order kept).
    void mergeDuplicatedEdges();
    // Merges duplicates, then counts the list entries of all vertices.
    int64_t nEdges();

    int n = 0;
    zt::zt_vector<zt::zt_vector<int>> neighbours;
    zt::zt_vector<zt::zt_vector<double>> weights;
    zt::zt_vector<double> degree_weight;
    double total_weight = 0.0;
    zt::zt_vector<double> self_loop;
    zt::zt_vector<int> in_entries;

private:
    zt::zt_vector<double> merge_sum_;
    zt::zt_vector<int> merge_first_;
};

class Graph_Communities {
public:
    Graph_Communities() = default;

    // The whole detection on the graph (mode unused); returns the community count.
    int findCommunities(int mode, const std::shared_ptr<Graph>& graph);
    // One level of local moves; true when some vertex changed community.
    bool iterate();
    // Modularity of the level graph's current communities.
    double modularity() const;
    void remove(int v, int c, double k);
    void insert(int v, int c, double k);
    void computeAdjCommunities(int v);
    // The coarsened graph of the current communities (also sets renumber and count).
    std::shared_ptr<Graph> nextIterationGraph();
    // Every vertex of the level graph in a community of its own.
    void resetInternalData();
    // Reseeds the generator that orders the vertices (and serves the partition base's random split).
    void seed(uint32_t value) { generator.seed(value); }

    int count = 0;
    double last_modularity = 0.0;
    zt::zt_vector<int> vertex_community;
    std::shared_ptr<Graph> level_graph;
    zt::zt_vector<int> node_community;
    zt::zt_vector<double> in_weight;
    zt::zt_vector<double> tot_weight;
    zt::zt_vector<double> neigh_weight;
    zt::zt_vector<unsigned> neigh_list;
    zt::zt_vector<bool> neigh_seen;
    zt::zt_vector<zt::zt_vector<int>> community_members;
    zt::zt_vector<int> renumber;
    std::mt19937 generator{0};
    // Asked after every pass of local moves when set: once it answers true the detection ends
    // with the communities found so far.
    std::function<bool()> time_up;

private:
    zt::zt_vector<int> order_;
};

} // namespace omsat
