// The partition order, the guide tree and the algorithm choice of the partitioned MSU3, all read
// from the community graph of the last split.
#include <algorithm>
#include <limits>
#include <list>
#include <map>

#include "engines/zavi/alg_partmsu3.h"

namespace omsat {

namespace {

size_t idx(int i) { return static_cast<size_t>(i); }

using weight_map = std::map<int, double>;

// Cluster h goes into cluster a: h's edges to its other neighbours k are added to a's, and h
// leaves every map.
void merge_weights(zt::zt_vector<weight_map>& maps, int h, int a) {
    // Needs maps without self edges: an entry h in h's own map would be erased while this loop
    // walks it. Example: edges h-k of 2 and a-k of 3 become one a-k edge of 5, stored in both
    // directions.
    for (const auto& [k, w] : maps[idx(h)]) {
        if (k == a) continue;
        double& into = maps[idx(a)][k];
        into += w;
        maps[idx(k)][a] = into;
        maps[idx(k)].erase(h);
    }
    maps[idx(h)].clear();
    maps[idx(a)].erase(h);
}

} // namespace

// Divides the stored neighbour entries by the square of the partition count; a null graph counts
// as no entries. The quotient has no meaning for zero partitions, and chooseAlgorithm returns
// before that case gets here.
double PartMSU3::computeSparsity() const {
    const double n = static_cast<double>(n_partitions);
    const Graph* g = community_graph();
    double entries = 0.0;
    if (g != nullptr)
        for (uint64_t p = 0; p < n_partitions && p < static_cast<uint64_t>(g->n); ++p)
            entries += static_cast<double>(g->neighbours[p].size());
    return entries / (n * n);
}

int PartMSU3::sparsityHeuristic() const {
    // With 10 partitions, 3 entries give 0.03 and choose 3, while 4 entries give 0.04, which is
    // not below the limit, and choose 4.
    return computeSparsity() < 0.04 ? 3 : 4;
}

// The cheap size test comes first, so a formula of a million clauses or more is answered without a
// split. As a side effect, a formula that has no partitions yet is split here, and n_partitions is
// read again afterwards.
int PartMSU3::chooseAlgorithm() {
    const MaxSATFormula& f = *maxsat_formula;
    if (f.soft_clauses.size() + f.hard_clauses.size() > 999999) return 3;
    if (n_partitions == 0) split(1, graphType);
    if (n_partitions <= 1) return 3;
    // Nearly one partition per soft clause also gives 3: 9 partitions for 10 soft clauses is 0.9.
    // With no soft clauses the floating-point quotient is infinite and takes the same exit.
    if (static_cast<double>(n_partitions) / static_cast<double>(f.soft_clauses.size()) > 0.8) return 3;
    return sparsityHeuristic();
}

// Walks the partitions greedily along the graph. score holds the edge weight gathered from visited
// neighbours, or -1 once visited; c is the last partition visited, and w decides whether the walk
// continues from c or starts afresh.
void PartMSU3::sortPartitions(zt::zt_vector<int>& order) const {
    order.clear();
    const int n = static_cast<int>(n_partitions);
    const Graph* g = community_graph();
    zt::zt_vector<double> score(n_partitions, 0.0);
    zt::zt_vector<int> deferred;
    int c = -1;
    double w = 0.0;
    for (;;) {
        int e = -1;
        // w becomes nonzero only after the fresh start below has found a graph, so g needs no null
        // test in this branch.
        if (w != 0.0) {
            // Carried weight: the neighbours of c gain their edge weights; the best unvisited
            // partition comes next (c itself when none is left).
            const auto& adj = g->neighbours[idx(c)];
            const auto& wts = g->weights[idx(c)];
            for (size_t i = 0; i < adj.size(); ++i)
                if (adj[i] < n && score[idx(adj[i])] >= 0.0) score[idx(adj[i])] += wts[i];
            for (int p = 0; p < n; ++p)
                if (score[idx(p)] >= 0.0 && (e < 0 || score[idx(p)] > score[idx(e)])) e = p;
            if (e < 0) e = c;
            // A winner with score 0 has no edge to the visited part. It is still placed in this
            // round, but the next round makes a fresh start.
            w = score[idx(e)];
        } else {
            // A fresh start: the densest unvisited partition holding a soft clause.
            double best = -1.0;
            for (int p = 0; p < n; ++p) {
                const Partition& part = partitions[idx(p)];
                if (score[idx(p)] < 0.0 || part.sclauses.empty()) continue;
                const double vars = part.vars.empty() ? 1.0 : static_cast<double>(part.vars.size());
                const double density = static_cast<double>(part.hclauses.size() + part.sclauses.size()) / vars;
                // The strict comparison gives ties to the lowest partition number.
                if (density > best) {
                    best = density;
                    e = p;
                }
            }
            if (e < 0) break;
            w = 0.0;
            if (g != nullptr && e < g->n) {
                const auto& adj = g->neighbours[idx(e)];
                const auto& wts = g->weights[idx(e)];
                // Only edges to unvisited partitions count; if there are none, w stays 0 and the
                // next round starts afresh again.
                for (size_t i = 0; i < adj.size(); ++i)
                    if (adj[i] < n && adj[i] != e && score[idx(adj[i])] >= 0.0) w = std::max(w, wts[i]);
            }
        }
        const size_t softs = partitions[idx(e)].sclauses.size();
        // Partitions with a single soft clause wait until the end, and those without one are
        // walked through but not listed. Visiting partitions with 3, 1 and 2 soft clauses in the
        // order 0, 1, 2 yields 0, 2, 1.
        if (e != c && softs > 0) (softs == 1 ? deferred : order).push_back(e);
        score[idx(e)] = -1.0;
        // e equals c only when the carried walk found nothing unvisited.
        if (e == c) break;
        c = e;
    }
    order.insert(order.end(), deferred.begin(), deferred.end());
}

// Builds the tree bottom-up: partitions with few soft clauses are absorbed first, the remaining
// clusters become leaves, and pairing rounds join them until one root is left. Children hold their
// parent, so the whole tree is reached from leaves. No partitions means no leaves.
void PartMSU3::computeGuideTree(std::deque<node_ptr>& leaves) const {
    leaves.clear();
    const int n = static_cast<int>(n_partitions);
    if (n == 0) return;
    if (n == 1) {
        auto leaf = std::make_shared<TreeNode>();
        leaf->partitions.push_back(0);
        leaves.push_back(leaf);
        return;
    }
    const Graph* g = community_graph();
    zt::zt_vector<weight_map> maps(n_partitions);
    if (g != nullptr) {
        for (int i = 0; i < n && i < g->n; ++i) {
            const auto& adj = g->neighbours[idx(i)];
            const auto& wts = g->weights[idx(i)];
            // Self edges are dropped, as merge_weights requires, and repeated edges to one
            // neighbour add up.
            for (size_t k = 0; k < adj.size(); ++k)
                if (adj[k] != i && adj[k] < n) maps[idx(i)][adj[k]] += wts[k];
        }
    }
    const auto softs = [this](int p) { return partitions[idx(p)].sclauses.size(); };
    std::list<int> active;
    for (int i = 0; i < n; ++i) active.push_back(i);
    zt::zt_vector<node_ptr> nodes(n_partitions);
    zt::zt_vector<int> singles;
    // Nodes are made on demand; a null entry means that this partition number does not stand for a
    // cluster.
    const auto node_of = [&nodes](int p) -> node_ptr& {
        if (!nodes[idx(p)]) nodes[idx(p)] = std::make_shared<TreeNode>();
        return nodes[idx(p)];
    };

    // Partitions with at most one soft clause join their heaviest neighbour.
    for (auto it = active.begin(); it != active.end();) {
        const int h = *it;
        if (softs(h) >= 2) {
            node_of(h)->partitions.push_back(h);
            ++it;
            continue;
        }
        it = active.erase(it);
        int a = -1;
        double best = 0.0;
        for (const auto& [k, w] : maps[idx(h)]) {
            // Keys come in ascending order, so equal weights favour the lowest neighbour.
            if (a < 0 || w > best) {
                a = k;
                best = w;
            }
        }
        // With no neighbour to join, the partition's own soft clause and whatever it had absorbed
        // are set aside in singles.
        if (a < 0) {
            if (softs(h) == 1) singles.push_back(h);
            if (nodes[idx(h)]) {
                for (const int p : nodes[idx(h)]->partitions) singles.push_back(p);
                nodes[idx(h)].reset();
            }
            continue;
        }
        merge_weights(maps, h, a);
        if (nodes[idx(h)]) {
            // What h absorbed moves on with it. If 0 (one soft clause) joins 1 (none) and 1 then
            // joins 2 (three), the node of 2 holds 0 and 2; partition 1 is not recorded, having no
            // soft clause.
            if (!nodes[idx(a)]) nodes[idx(a)] = nodes[idx(h)];
            else {
                auto& to = nodes[idx(a)]->partitions;
                to.insert(to.end(), nodes[idx(h)]->partitions.begin(), nodes[idx(h)]->partitions.end());
            }
            nodes[idx(h)].reset();
        }
        if (softs(h) == 1) node_of(a)->partitions.push_back(h);
    }

    if (!singles.empty()) {
        // One leftover joins the first cluster; several, or one with no cluster to join, form a
        // cluster of their own under the first leftover's number.
        if (singles.size() == 1 && !active.empty()) {
            node_of(active.front())->partitions.push_back(singles[0]);
        } else {
            auto node = std::make_shared<TreeNode>();
            node->partitions = singles;
            nodes[idx(singles[0])] = node;
            active.push_back(singles[0]);
        }
    }
    // Taken before the pairing, which replaces entries of nodes by parents.
    for (const node_ptr& node : nodes)
        if (node) leaves.push_back(node);

    // Pairing rounds: every cluster proposes to its heaviest neighbour (a heavier proposal takes a
    // partner away); clusters without a neighbour take the first free cluster.
    zt::zt_vector<int> partner(n_partitions, -1);
    zt::zt_vector<int> stack;
    // In partner, -1 means free, -2 already merged in this round, and other values name the mate.
    // At most one cluster stays free per round, so five clusters become three, then two, then one.
    while (active.size() > 1) {
        stack.clear();
        for (const int c : active) {
            partner[idx(c)] = -1;
            stack.push_back(c);
        }
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            int best_k = -1;
            double best = -1.0;
            for (const auto& [k, w] : maps[idx(c)]) {
                const int p = partner[idx(k)];
                if (p >= 0 && p != c) {
                    // A neighbour held through an edge of weight 5 refuses a proposal of 5 and
                    // accepts one of 6. A mate taken without an edge gives way to any proposal.
                    const auto held = maps[idx(p)].find(k);
                    if (held != maps[idx(p)].end() && w <= held->second) continue;
                }
                if (w > best) {
                    best = w;
                    best_k = k;
                }
            }
            if (best_k >= 0) {
                if (partner[idx(best_k)] != c) {
                    // Both sides may leave a mate behind; each one left goes back on the stack to
                    // propose again.
                    for (const int x : {best_k, c}) {
                        const int former = partner[idx(x)];
                        if (former >= 0) {
                            partner[idx(former)] = -1;
                            stack.push_back(former);
                        }
                    }
                    partner[idx(c)] = best_k;
                    partner[idx(best_k)] = c;
                }
            } else if (partner[idx(c)] == -1) {
                for (const int m : active) {
                    if (m == c || partner[idx(m)] != -1) continue;
                    partner[idx(c)] = m;
                    partner[idx(m)] = c;
                    break;
                }
            }
        }
        for (auto it = active.begin(); it != active.end();) {
            const int c = *it;
            const int m = partner[idx(c)];
            if (m == -2) {
                it = active.erase(it);
                continue;
            }
            if (m >= 0) {
                // The member met first in active absorbs the other, which comes later in the list
                // and is erased when the loop reaches it.
                partner[idx(m)] = -2;
                merge_weights(maps, m, c);
                auto parent = std::make_shared<TreeNode>();
                parent->partitions = nodes[idx(c)]->partitions;
                parent->partitions.insert(parent->partitions.end(), nodes[idx(m)]->partitions.begin(),
                                          nodes[idx(m)]->partitions.end());
                nodes[idx(c)]->parent = parent;
                nodes[idx(m)]->parent = parent;
                nodes[idx(c)] = parent;
                nodes[idx(m)].reset();
            }
            ++it;
        }
    }
}

} // namespace omsat
