/*
 * Builds weighted graphs as adjacency lists and groups their vertices into communities.
 * findCommunities drives the work: iterate moves single vertices while modularity rises,
 * nextIterationGraph collapses each community into one vertex, and the loop repeats on the smaller
 * graph. All steps share the arrays for the current level graph, which resetInternalData must
 * rebuild whenever level_graph changes. vertex_community alone spans the levels and maps each
 * original vertex to its present community.
 */
#include "engines/zavi/graph.h"

#include <map>

namespace omsat {

Graph::Graph(int n_) : n(n_ < 0 ? 0 : n_) {
    const size_t s = static_cast<size_t>(n);
    neighbours.resize(s);
    weights.resize(s);
    degree_weight.assign(s, 0.0);
    self_loop.assign(s, 0.0);
    in_entries.assign(s, 0);
}

Graph::~Graph() = default;

// Records one direction only, so an undirected edge takes two calls, and total_weight then holds
// twice the sum of the edge weights. The modularity formulas rely on that. Both vertices must lie
// in 0..n-1; nothing checks them here.
void Graph::addEdge(int u, int v, double w) {
    neighbours[static_cast<size_t>(u)].push_back(v);
    weights[static_cast<size_t>(u)].push_back(w);
    ++in_entries[static_cast<size_t>(v)];
    degree_weight[static_cast<size_t>(u)] += w;
    total_weight += w;
    if (u == v) self_loop[static_cast<size_t>(u)] += w;
}

// Compacts each list in place, which works because kept never passes i. Neighbours 4, 7, 4 with
// weights 1, 2, 3 become 4, 7 with weights 4, 2. Degrees and the total weight stay valid, as the
// sums do not change.
void Graph::mergeDuplicatedEdges() {
    merge_sum_.assign(static_cast<size_t>(n), 0.0);
    merge_first_.assign(static_cast<size_t>(n), -1);
    for (int u = 0; u < n; ++u) {
        zt::zt_vector<int>& adj = neighbours[static_cast<size_t>(u)];
        zt::zt_vector<double>& wts = weights[static_cast<size_t>(u)];
        size_t kept = 0;
        for (size_t i = 0; i < adj.size(); ++i) {
            const int v = adj[i];
            const size_t vs = static_cast<size_t>(v);
            // A later occurrence is recognised by the running sum of that neighbour, as the
            // builders only add positive weights.
            if (merge_sum_[vs] != 0.0) {
                wts[static_cast<size_t>(merge_first_[vs])] += wts[i];
                merge_sum_[vs] += wts[i];
                --in_entries[vs];
                continue;
            }
            merge_sum_[vs] = wts[i];
            merge_first_[vs] = static_cast<int>(kept);
            adj[kept] = v;
            wts[kept] = wts[i];
            ++kept;
        }
        // Only the entries this vertex used are cleared, so the cost follows the length of its
        // list and not n.
        for (size_t i = 0; i < kept; ++i) {
            merge_sum_[static_cast<size_t>(adj[i])] = 0.0;
            merge_first_[static_cast<size_t>(adj[i])] = -1;
        }
        adj.resize(kept);
        wts.resize(kept);
    }
}

// An undirected edge stored in both directions counts as two.
int64_t Graph::nEdges() {
    mergeDuplicatedEdges();
    int64_t e = 0;
    for (const auto& adj : neighbours) e += static_cast<int64_t>(adj.size());
    return e;
}

int Graph_Communities::findCommunities(int, const std::shared_ptr<Graph>& graph) {
    level_graph = graph;
    const int n = graph ? graph->n : 0;
    vertex_community.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) vertex_community[static_cast<size_t>(i)] = i;
    count = 0;
    if (!graph) return 0;
    resetInternalData();
    for (int level = 1;; ++level) {
        const bool moved = iterate();
        last_modularity = modularity();
        std::shared_ptr<Graph> next = nextIterationGraph();
        // Each original vertex follows its current graph vertex to that one's community and on to
        // the dense number. If c is 5, node_community[5] is 3 and renumber[3] is 1, the entry
        // becomes 1, a vertex of the next graph. This must precede resetInternalData, which
        // refills renumber with -1.
        for (int& c : vertex_community) c = renumber[static_cast<size_t>(node_community[static_cast<size_t>(c)])];
        level_graph = next;
        resetInternalData();
        // A second level runs even when the first moved nothing, unless time is up. The test comes
        // after the coarsening, so level_graph and count match vertex_community on exit.
        if ((level >= 2 && !moved) || (time_up && time_up())) break;
    }
    return count;
}

void Graph_Communities::resetInternalData() {
    const Graph& g = *level_graph;
    const size_t n = static_cast<size_t>(g.n);
    node_community.resize(n);
    in_weight.resize(n);
    tot_weight.resize(n);
    renumber.assign(n, -1);
    neigh_weight.assign(n, 0.0);
    neigh_seen.assign(n, false);
    neigh_list.clear();
    for (size_t i = 0; i < n; ++i) {
        node_community[i] = static_cast<int>(i);
        in_weight[i] = g.self_loop[i];
        tot_weight[i] = g.degree_weight[i];
    }
}

// total_weight already counts both directions, so no factor 2 appears. Two vertices joined by an
// edge of weight 1 have total 2: apart they give 2 * (0 - 0.25) = -0.5, together 2/2 - 1 = 0.
// Skipping communities without weight also keeps an edgeless graph from dividing by zero.
double Graph_Communities::modularity() const {
    const double m = level_graph ? level_graph->total_weight : 0.0;
    double q = 0.0;
    for (size_t c = 0; c < tot_weight.size(); ++c) {
        if (tot_weight[c] <= 0.0) continue;
        q += in_weight[c] / m - (tot_weight[c] / m) * (tot_weight[c] / m);
    }
    return q;
}

// k is the weight from v to the other members of c, without v's self-loop. It counts twice because
// in_weight holds both directions. The vertex has no community (-1) until insert is called, so the
// two calls belong together.
void Graph_Communities::remove(int v, int c, double k) {
    const Graph& g = *level_graph;
    tot_weight[static_cast<size_t>(c)] -= g.degree_weight[static_cast<size_t>(v)];
    in_weight[static_cast<size_t>(c)] -= 2.0 * k + g.self_loop[static_cast<size_t>(v)];
    node_community[static_cast<size_t>(v)] = -1;
}

void Graph_Communities::insert(int v, int c, double k) {
    const Graph& g = *level_graph;
    tot_weight[static_cast<size_t>(c)] += g.degree_weight[static_cast<size_t>(v)];
    in_weight[static_cast<size_t>(c)] += 2.0 * k + g.self_loop[static_cast<size_t>(v)];
    node_community[static_cast<size_t>(v)] = c;
}

void Graph_Communities::computeAdjCommunities(int v) {
    for (const unsigned c : neigh_list) {
        neigh_weight[c] = 0.0;
        neigh_seen[c] = false;
    }
    neigh_list.clear();
    const unsigned own = static_cast<unsigned>(node_community[static_cast<size_t>(v)]);
    // The vertex's own community goes in first, even if no neighbour belongs to it, so iterate can
    // always weigh staying against leaving.
    neigh_list.push_back(own);
    neigh_seen[own] = true;
    const Graph& g = *level_graph;
    const zt::zt_vector<int>& adj = g.neighbours[static_cast<size_t>(v)];
    const zt::zt_vector<double>& wts = g.weights[static_cast<size_t>(v)];
    for (size_t i = 0; i < adj.size(); ++i) {
        // A self-loop moves with the vertex, so it favours no community; remove and insert account
        // for it themselves.
        if (adj[i] == v) continue;
        const unsigned c = static_cast<unsigned>(node_community[static_cast<size_t>(adj[i])]);
        if (!neigh_seen[c]) {
            neigh_seen[c] = true;
            neigh_list.push_back(c);
        }
        neigh_weight[c] += wts[i];
    }
}

bool Graph_Communities::iterate() {
    const Graph& g = *level_graph;
    const int n = g.n;
    const double m = g.total_weight;
    double cur = modularity();
    order_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order_[static_cast<size_t>(i)] = i;
    // Shuffles the order once per call; each pass below reuses it. The bound keeps n - i at 2 or
    // more, so the modulus is never zero.
    for (int i = 0; i + 1 < n; ++i) {
        const int j = i + static_cast<int>(generator() % static_cast<uint32_t>(n - i));
        std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(j)]);
    }
    bool moved = false;
    for (;;) {
        for (const int v : order_) {
            const int c = node_community[static_cast<size_t>(v)];
            const double d = g.degree_weight[static_cast<size_t>(v)] / m;
            // Must run before remove, which sets the vertex's community to -1, while this function
            // uses that entry as an index.
            computeAdjCommunities(v);
            remove(v, c, neigh_weight[static_cast<size_t>(c)]);
            int best = c;
            double best_gain = 0.0;
            for (const unsigned x : neigh_list) {
                // Gain of joining x, measured with the vertex taken out. With degree 2 and total
                // 20, d is 0.1: a link weight of 1.5 into a community of total 10 gains 0.5, but 1
                // into one of total 4 gains 0.6 and wins. On a tie the earlier entry stays, so the
                // own community is preferred; with no positive gain the vertex returns to it.
                const double gain = neigh_weight[x] - d * tot_weight[x];
                if (gain > best_gain) {
                    best = static_cast<int>(x);
                    best_gain = gain;
                }
            }
            insert(v, best, neigh_weight[static_cast<size_t>(best)]);
            if (best != c) moved = true;
        }
        const double now = modularity();
        // The threshold ends the passes once they bring next to nothing, so rounding noise cannot
        // keep them going.
        if (now - cur > 0.000001 && !(time_up && time_up())) {
            cur = now;
            continue;
        }
        return moved;
    }
}

std::shared_ptr<Graph> Graph_Communities::nextIterationGraph() {
    const Graph& g = *level_graph;
    const size_t n = static_cast<size_t>(g.n);
    zt::zt_vector<int> members(n, 0);
    for (size_t v = 0; v < n; ++v) ++members[static_cast<size_t>(node_community[v])];
    count = 0;
    // Numbers the non-empty communities densely in ascending id order. For node_community 2, 2, 0,
    // community 0 becomes 0 and 2 becomes 1, with member lists {2} and {0, 1}.
    for (size_t c = 0; c < n; ++c)
        if (members[c] > 0) renumber[c] = count++;
    community_members.assign(static_cast<size_t>(count), {});
    for (size_t v = 0; v < n; ++v)
        community_members[static_cast<size_t>(renumber[static_cast<size_t>(node_community[v])])].push_back(
            static_cast<int>(v));
    auto next = std::make_shared<Graph>(count);
    std::map<int, double> sums;
    for (int k = 0; k < count; ++k) {
        sums.clear();
        for (const int u : community_members[static_cast<size_t>(k)]) {
            const zt::zt_vector<int>& adj = g.neighbours[static_cast<size_t>(u)];
            const zt::zt_vector<double>& wts = g.weights[static_cast<size_t>(u)];
            // Edges inside a community are met from both ends and add up to a self-loop, the
            // in_weight a single vertex starts with on the next level. The map yields the sums in
            // key order, which keeps the edge order reproducible.
            for (size_t i = 0; i < adj.size(); ++i)
                sums[renumber[static_cast<size_t>(node_community[static_cast<size_t>(adj[i])])]] += wts[i];
        }
        for (const auto& [key, w] : sums) next->addEdge(k, key, w);
    }
    next->mergeDuplicatedEdges();
    return next;
}

} // namespace omsat
