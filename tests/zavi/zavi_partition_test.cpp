// Weighted graphs and community detection, the partition graphs of small formulas, the partition
// order and the guide tree of the partitioned MSU3.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "engines/zavi/alg_partmsu3.h"
#include "engines/zavi/graph.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;
using omsat::Graph;
using omsat::Graph_Communities;
using omsat::PartMSU3;

namespace {

// An undirected edge list stored both ways.
std::shared_ptr<Graph> graph_of(int n, const std::vector<std::pair<int, int>>& edges, double w = 1.0) {
    // Each edge adds its weight to total_weight twice, once per direction: a single edge of weight
    // 1 gives a total of 2.
    auto g = std::make_shared<Graph>(n);
    for (const auto& [a, b] : edges) {
        g->addEdge(a, b, w);
        g->addEdge(b, a, w);
    }
    return g;
}

// Modularity of a vertex grouping, straight from the edge lists.
double modularity_of(const Graph& g, const zt::zt_vector<int>& community) {
    // inside and degree are summed over the same two-way lists as total_weight, so no factor of
    // two is needed. A self-loop that is stored once counts once in both.
    std::map<int, double> inside, degree;
    for (int u = 0; u < g.n; ++u) {
        for (size_t i = 0; i < g.neighbours[u].size(); ++i) {
            const int v = g.neighbours[u][i];
            degree[community[u]] += g.weights[u][i];
            if (community[u] == community[v]) inside[community[u]] += g.weights[u][i];
        }
    }
    double q = 0.0;
    // For two separate triangles each community has inside = degree = 6 of a total of 12, which
    // gives 2 * (0.5 - 0.25) = 0.5. A community without inner edges gets inside 0 from the map and
    // contributes a negative amount.
    for (const auto& [c, d] : degree) q += inside[c] / g.total_weight - (d / g.total_weight) * (d / g.total_weight);
    return q;
}

// Lists each pair once with the smaller vertex first, leaving the second direction to graph_of:
// clique(3, 3) is (3,4), (3,5), (4,5).
std::vector<std::pair<int, int>> clique(int from, int size) {
    std::vector<std::pair<int, int>> e;
    for (int a = from; a < from + size; ++a)
        for (int b = a + 1; b < from + size; ++b) e.emplace_back(a, b);
    return e;
}

} // namespace

// The parallel entries from 0 to 1 stay separate until nEdges() is called, which merges them as a
// side effect. The order of the checks therefore matters: those before the call see raw entries,
// those after it see merged ones.
TEST(zavi_graph, merging_duplicates_keeps_first_occurrence_order) {
    Graph g(3);
    g.addEdge(0, 1, 2.0);
    g.addEdge(0, 1, 3.0);
    g.addEdge(0, 2, 1.0);
    g.addEdge(1, 1, 4.0);
    // Two entries from vertex 0 and the self-loop of vertex 1.
    EXPECT_EQ(g.in_entries[1], 3);
    EXPECT_DOUBLE_EQ(g.degree_weight[0], 6.0);
    EXPECT_DOUBLE_EQ(g.self_loop[1], 4.0);
    EXPECT_DOUBLE_EQ(g.total_weight, 10.0);
    // Left after the merge are 0 to 1 with 2 + 3 = 5, 0 to 2, and the self-loop of 1.
    EXPECT_EQ(g.nEdges(), 3);
    EXPECT_EQ(g.neighbours[0], (zt::zt_vector<int>{1, 2}));
    EXPECT_EQ(g.weights[0], (zt::zt_vector<double>{5.0, 1.0}));
    EXPECT_EQ(g.in_entries[1], 2);
    // Merging changes the number of entries but no sum of weights.
    EXPECT_DOUBLE_EQ(g.degree_weight[0], 6.0);
}

// The number of communities is known beforehand in every block, so the counts can be checked
// exactly.
TEST(zavi_graph, communities_of_graphs_with_an_obvious_structure) {
    {
        SCOPED_TRACE("two disjoint triangles");
        Graph_Communities c;
        auto two = clique(0, 3);
        for (const auto& e : clique(3, 3)) two.push_back(e);
        auto g = graph_of(6, two);
        ASSERT_EQ(c.findCommunities(1, g), 2);
        // The level graph has one vertex for each community found. Inner edges turn into its
        // self-loop: three edges counted in both directions give 6, and no other neighbour
        // remains.
        const Graph& last = *c.level_graph;
        ASSERT_EQ(last.n, 2);
        for (int v = 0; v < 2; ++v) {
            EXPECT_EQ(last.neighbours[v], zt::zt_vector<int>{v});
            EXPECT_DOUBLE_EQ(last.self_loop[v], 6.0);
        }
        EXPECT_EQ(c.vertex_community[0], c.vertex_community[2]);
        EXPECT_NE(c.vertex_community[0], c.vertex_community[3]);
        EXPECT_NEAR(c.last_modularity, 0.5, 1e-12);
    }
    // The smallest case is the tightest for the bound below: with triangles the total is 14,
    // inside is 6 and degree 7, so the modularity is 2 * (6/14 - 1/4), about 0.357.
    for (const int size : {3, 4, 5}) {
        SCOPED_TRACE("two cliques of " + std::to_string(size) + " joined by one edge");
        // The seed may change how the search proceeds, but the structure is plain enough that each
        // of these seeds has to find it.
        for (uint32_t seed = 0; seed < 6; ++seed) {
            auto edges = clique(0, size);
            for (const auto& e : clique(size, size)) edges.push_back(e);
            // The bridge joins the last vertex of the first clique to the first vertex of the
            // second.
            edges.emplace_back(size - 1, size);
            auto g = graph_of(2 * size, edges);
            Graph_Communities c;
            c.seed(seed);
            ASSERT_EQ(c.findCommunities(1, g), 2);
            // Community numbers are not fixed, so each vertex is compared with the first vertex of
            // its own clique instead of with a number.
            for (int v = 0; v < 2 * size; ++v)
                EXPECT_EQ(c.vertex_community[v], c.vertex_community[v < size ? 0 : size]) << v;
            EXPECT_NE(c.vertex_community[0], c.vertex_community[size]);
            EXPECT_NEAR(c.last_modularity, modularity_of(*g, c.vertex_community), 1e-9);
            EXPECT_GT(c.last_modularity, 0.3);
        }
    }
    {
        // Apart, the two vertices have modularity 2 * (0 - 1/4) = -0.5; together they have 1 - 1 =
        // 0, so they merge.
        SCOPED_TRACE("a single edge");
        Graph_Communities c;
        EXPECT_EQ(c.findCommunities(1, graph_of(2, {{0, 1}})), 1);
    }
    {
        SCOPED_TRACE("a vertex with only a self-loop stays alone");
        auto g = graph_of(3, {{1, 2}});
        // Added directly, because graph_of would store a self-loop twice.
        g->addEdge(0, 0, 5.0);
        Graph_Communities c;
        EXPECT_EQ(c.findCommunities(1, g), 2);
        EXPECT_NE(c.vertex_community[0], c.vertex_community[1]);
        EXPECT_EQ(c.vertex_community[1], c.vertex_community[2]);
    }
    {
        // Without edges there is no reason to merge: each vertex is its own community, and an
        // empty graph has none.
        SCOPED_TRACE("no edges, no vertices");
        Graph_Communities c;
        EXPECT_EQ(c.findCommunities(1, std::make_shared<Graph>(4)), 4);
        EXPECT_EQ(c.findCommunities(1, std::make_shared<Graph>(0)), 0);
    }
}

TEST(zavi_graph, detection_on_random_graphs_is_seeded_and_never_lowers_modularity) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // 5 to 24 vertices, so there is always at least one community.
        const int n = 5 + round;
        std::vector<std::pair<int, int>> edges;
        std::bernoulli_distribution edge(0.25);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (edge(rng)) edges.emplace_back(a, b);
        auto g = graph_of(n, edges);
        Graph_Communities c1, c2;
        // Equal seeds must give equal groupings. Both runs also read the same graph object, so the
        // first one must not leave it changed in a way that affects the second.
        c1.seed(3);
        c2.seed(3);
        const int k = c1.findCommunities(1, g);
        EXPECT_EQ(c2.findCommunities(1, g), k);
        EXPECT_EQ(c1.vertex_community, c2.vertex_community);
        // The baseline: every vertex in a community of its own.
        zt::zt_vector<int> alone(static_cast<size_t>(n));
        for (int v = 0; v < n; ++v) alone[v] = v;
        // A graph without edges is left out of the modularity comparison; the numbering check
        // below still applies to it.
        if (g->total_weight > 0) {
            EXPECT_NEAR(c1.last_modularity, modularity_of(*g, c1.vertex_community), 1e-9);
            EXPECT_GE(c1.last_modularity + 1e-12, modularity_of(*g, alone));
        }
        // k different numbers with k - 1 as the largest: the communities are numbered from 0
        // without gaps, which lets them serve as partition indexes.
        std::set<int> used(c1.vertex_community.begin(), c1.vertex_community.end());
        EXPECT_EQ(static_cast<int>(used.size()), k);
        EXPECT_EQ(*used.rbegin(), k - 1);
    }
}

namespace {

// Builds small formulas for PartMSU3 without a parser or host program, and checks the two views of
// a partition against each other.
class partition_fixture : public root_fixture {
protected:
    // A partition object over a formula of DIMACS clauses (soft weights 1).
    std::shared_ptr<PartMSU3> make(int vars, const std::vector<clause>& hard, const std::vector<clause>& soft) {
        auto p = std::make_shared<PartMSU3>();
        p->maxsat_formula = std::make_shared<omsat::MaxSATFormula>();
        omsat::MaxSATFormula& f = *p->maxsat_formula;
        // Set by hand instead of being derived from the clauses, so vars must be at least the
        // largest variable number used in them.
        f.var_count = static_cast<uint64_t>(vars);
        const auto lits = [](const clause& c) {
            zt::zt_vector<dade::Lit> l;
            for (const int d : c) l.push_back(omsat::dimacs_to_lit(d));
            return l;
        };
        // An empty clause is added as well and keeps its place, so position j in the test's
        // vectors is clause j of the formula.
        for (const auto& c : hard) f.addHardClause(lits(c));
        for (const auto& c : soft) f.addSoftClause(1, lits(c));
        return p;
    }

    // Every item with literals is in exactly the partition its index array names; lists increase.
    static void expect_consistent(const PartMSU3& p, bool vars_in, bool hard_in) {
        // The flags say whether variables and hard clauses are expected to be placed at all. Soft
        // clauses with literals always are. With a false flag, an item of that kind must appear in
        // no list.
        const omsat::MaxSATFormula& f = *p.maxsat_formula;
        ASSERT_EQ(p.partitions.size(), p.n_partitions);
        // One check for three kinds of items: where is the index array, list_of picks the matching
        // list of a partition, and has_lits tells which items can be placed.
        const auto check = [&](const zt::zt_vector<int>& where, size_t count, auto list_of, auto has_lits, bool in) {
            // Counts the appearances over all partitions, so both an item listed twice and one
            // listed nowhere are found.
            std::vector<int> seen(count, 0);
            for (size_t q = 0; q < p.partitions.size(); ++q) {
                const zt::zt_vector<int>& l = list_of(p.partitions[q]);
                EXPECT_TRUE(std::is_sorted(l.begin(), l.end()));
                for (const int i : l) {
                    ++seen[i];
                    // The list and the index array store the same fact separately and have to
                    // agree.
                    EXPECT_EQ(where[i], static_cast<int>(q));
                }
            }
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i], in && has_lits(i) ? 1 : 0) << i;
        };
        check(p.var_partition, f.var_count, [](const omsat::Partition& q) -> const zt::zt_vector<int>& { return q.vars; },
              [](size_t) { return true; }, vars_in);
        check(p.soft_partition, f.soft_clauses.size(),
              [](const omsat::Partition& q) -> const zt::zt_vector<int>& { return q.sclauses; },
              [&](size_t i) { return !f.soft_clauses[i].clause.empty(); }, true);
        check(p.hard_partition, f.hard_clauses.size(),
              [](const omsat::Partition& q) -> const zt::zt_vector<int>& { return q.hclauses; },
              [&](size_t i) { return !f.hard_clauses[i].clause.empty(); }, hard_in);
    }
};

} // namespace

TEST_F(partition_fixture, graphs_of_two_independent_blocks_give_two_partitions) {
    // Variables 1-4 and 5-8 never share a clause; an empty soft and an empty hard clause go nowhere.
    const std::vector<clause> hard = {{1, 2}, {-2, 3}, {-3, 4}, {-1, -4}, {}, {5, 6}, {-6, 7}, {-7, 8}, {-5, -8}};
    const std::vector<clause> soft = {{-1}, {-2}, {-3}, {}, {-5}, {-6}, {-7}, {-8}, {1, -3}};
    // Kinds 0 and 1 place variables, kind 2 places clauses only; the flags and the var_partition
    // check further down follow from that.
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE("graph kind " + std::to_string(type));
        auto p = make(8, hard, soft);
        p->split(1, type);
        // split() keeps the graph for later use but must not leave its solver behind.
        EXPECT_EQ(p->solver, nullptr);
        ASSERT_NE(p->graph, nullptr);
        expect_consistent(*p, type != 2, true);
        // Community detection merges only connected vertices: no partition mixes the blocks.
        std::set<int> left, right;
        for (size_t j = 0; j < soft.size(); ++j) {
            if (soft[j].empty()) continue;
            (std::abs(soft[j][0]) <= 4 ? left : right).insert(p->soft_partition[j]);
        }
        for (size_t j = 0; j < hard.size(); ++j) {
            if (hard[j].empty()) continue;
            (std::abs(hard[j][0]) <= 4 ? left : right).insert(p->hard_partition[j]);
        }
        // A block may itself be divided into several partitions; only sharing one between the
        // blocks is wrong.
        for (const int q : left) EXPECT_EQ(right.count(q), 0u);
        // The empty clauses, soft 3 and hard 4, keep the index -1.
        EXPECT_EQ(p->soft_partition[3], -1);
        EXPECT_EQ(p->hard_partition[4], -1);
        if (type == 2) {
            for (int v = 0; v < 8; ++v) EXPECT_EQ(p->var_partition[v], -1);
        }
        // The community graph has one vertex per partition.
        ASSERT_NE(p->community_graph(), nullptr);
        // The guide tree uses the vertices of this graph as partition numbers, so the counts have
        // to match.
        EXPECT_EQ(static_cast<uint64_t>(p->community_graph()->n), p->n_partitions);
    }
}

TEST_F(partition_fixture, vig_clause_goes_to_the_partition_with_most_literals) {
    // Two triangles of variables, each edge four times, against the light edges of the softs.
    std::vector<clause> hard;
    // 24 hard clauses, 12 for each triangle, so the soft clauses that cross between them cannot
    // pull the two together.
    for (int copy = 0; copy < 4; ++copy)
        for (const clause& c : std::vector<clause>{{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}}) hard.push_back(c);
    auto p = make(6, hard, {{1, 4, 5, 2}, {1, 4}, {4, 1}});
    p->split(1, 0);
    ASSERT_EQ(p->n_partitions, 2u);
    // Partition numbers are not fixed, so they are read from one variable of each triangle.
    const int a = p->var_partition[0], b = p->var_partition[3];
    ASSERT_NE(a, b);
    EXPECT_EQ(p->soft_partition[0], b);  // A, B, B, A: B reaches 2 first
    EXPECT_EQ(p->soft_partition[1], a);  // A, B: A first
    EXPECT_EQ(p->soft_partition[2], b);
}

TEST_F(partition_fixture, res_edges_need_exactly_one_clash_and_never_join_soft_clauses) {
    // Hard 0 and 1 clash on two variables; soft clauses share literals but never resolve.
    auto p = make(3, {{1, 2}, {-1, -2}, {3}}, {{-3}, {-3}});
    // buildRESGraph is called without split(), so the preparation that split() would do has to be
    // run first.
    p->split_init();
    auto g = p->buildRESGraph(false);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->n, 5);  // soft 0, 1, then hard 0, 1, 2
    // Clauses (1 2) and (-1 -2) clash on both variables, and resolving on either leaves a
    // tautology; no edge joins them.
    EXPECT_TRUE(g->neighbours[2].empty());
    EXPECT_TRUE(g->neighbours[3].empty());
    // Each soft clause (-3) clashes with the hard clause (3), which is vertex 4. The two softs
    // have no edge between them.
    EXPECT_EQ(g->neighbours[0], zt::zt_vector<int>{4});
    EXPECT_EQ(g->neighbours[1], zt::zt_vector<int>{4});
    EXPECT_EQ(g->neighbours[4], (zt::zt_vector<int>{0, 1}));
    // The solver is dropped by hand here, because no split() runs to do it.
    p->solver.reset();
}

TEST_F(partition_fixture, single_partition_fallback_random_split_and_seeds) {
    const std::vector<clause> hard = {{1, 2}, {-2, 3}, {3, 4}};
    const std::vector<clause> soft = {{-1}, {-2}, {-3}, {-4}, {}};
    {
        SCOPED_TRACE("graph above the edge limit");
        auto p = make(4, hard, soft);
        // The limit already applies when the count reaches it, as the message shows with 2 against
        // 2.
        p->edge_limit = 2;
        const std::string out = capture([&] { p->split(1, 0); });
        EXPECT_TRUE(contains(out, "Graph is too large: edge (2) > limit(2)")) << out;
        // The fallback drops the graph and puts everything into one partition, so the search can
        // still go on without a community graph.
        EXPECT_EQ(p->graph, nullptr);
        EXPECT_EQ(p->n_partitions, 1u);
        expect_consistent(*p, true, true);
        EXPECT_EQ(p->community_graph(), nullptr);
    }
    {
        SCOPED_TRACE("unknown graph kind");
        auto p = make(4, hard, soft);
        // A kind that names no graph ends in the same single partition.
        p->split(1, 7);
        EXPECT_EQ(p->n_partitions, 1u);
        expect_consistent(*p, true, true);
    }
    {
        SCOPED_TRACE("random split");
        auto p = make(4, hard, soft);
        // The first argument 0 asks for a random split: 16 partitions, far more than the four soft
        // clauses with literals, so most of them hold none. Variables and hard clauses are not
        // placed.
        p->split(0, 2);
        EXPECT_EQ(p->n_partitions, 16u);
        expect_consistent(*p, false, false);
        auto q = make(4, hard, soft);
        q->split(0, 2);
        // Two separate objects draw the same assignment, so a run can be repeated.
        EXPECT_EQ(p->soft_partition, q->soft_partition);
    }
    {
        SCOPED_TRACE("formula without variables and clauses");
        auto p = make(0, {}, {});
        p->split(1, 2);
        EXPECT_EQ(p->n_partitions, 0u);
    }
}

namespace {

// Partitions with the given soft-clause counts over a hand-made community graph.
void set_partitions(PartMSU3& p, const std::vector<int>& softs, const std::shared_ptr<Graph>& g) {
    p.n_partitions = softs.size();
    p.partitions.assign(softs.size(), omsat::Partition{});
    // Soft clauses are numbered on from one partition to the next: counts {2, 0, 2} give {0, 1},
    // {} and {2, 3}. They need not exist in any formula, since most callers set none and the tree
    // and order tests look only at the lists.
    int s = 0;
    for (size_t q = 0; q < softs.size(); ++q) {
        p.partitions[q].vars.push_back(static_cast<int>(q));
        for (int i = 0; i < softs[q]; ++i) p.partitions[q].sclauses.push_back(s++);
    }
    // The same object serves as the partition graph and as its community graph, with vertex q
    // standing for partition q. A null pointer imitates partitions that no detection produced.
    p.graph = g;
    p.communities.level_graph = g;
}

// The tree's shape: every partition with a soft clause in exactly one leaf, one root, every
// inner node with two children whose lists it concatenates.
void expect_tree(const PartMSU3& p, const std::deque<PartMSU3::node_ptr>& leaves) {
    // Only the leaves are handed over, so the rest of the tree is rebuilt by walking up the parent
    // pointers.
    std::map<int, int> covered;
    std::set<PartMSU3::TreeNode*> roots;
    std::map<PartMSU3::TreeNode*, std::vector<PartMSU3::TreeNode*>> children;
    std::set<PartMSU3::TreeNode*> seen;
    for (const auto& leaf : leaves) {
        for (const int q : leaf->partitions) ++covered[q];
        PartMSU3::TreeNode* n = leaf.get();
        while (n->parent) {
            // Several leaves share their upper ancestors. A node is recorded as a child the first
            // time it is reached; without this check an inner node would be counted once per leaf
            // below it.
            if (seen.insert(n).second) children[n->parent.get()].push_back(n);
            n = n->parent.get();
        }
        roots.insert(n);
    }
    EXPECT_EQ(roots.size(), leaves.empty() ? 0u : 1u);
    for (uint64_t q = 0; q < p.n_partitions; ++q) {
        // A lone partition gets a leaf even when it has no soft clause.
        const bool has = !p.partitions[q].sclauses.empty() || p.n_partitions == 1;
        EXPECT_EQ(covered[static_cast<int>(q)], has ? 1 : 0) << q;
    }
    for (const auto& [parent, kids] : children) {
        ASSERT_EQ(kids.size(), 2u);
        // The walk does not tell which child came first. The parent's list starts with the first
        // child's list, and no partition is in two leaves, so comparing the front elements settles
        // the order.
        zt::zt_vector<int> a = kids[0]->partitions, b = kids[1]->partitions;
        if (parent->partitions.front() != a.front()) std::swap(a, b);
        a.insert(a.end(), b.begin(), b.end());
        EXPECT_EQ(parent->partitions, a);
    }
}

} // namespace

TEST_F(partition_fixture, guide_tree_cases) {
    // The deque is reused by all blocks, so computeGuideTree must replace what the previous call
    // left. The second block, which expects it empty after a call that filled it, depends on that.
    std::deque<PartMSU3::node_ptr> leaves;
    {
        SCOPED_TRACE("one partition");
        PartMSU3 p;
        set_partitions(p, {0}, std::make_shared<Graph>(1));
        p.computeGuideTree(leaves);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0]->partitions, zt::zt_vector<int>{0});
        EXPECT_EQ(leaves[0]->parent, nullptr);
    }
    {
        SCOPED_TRACE("no partition");
        PartMSU3 p;
        p.computeGuideTree(leaves);
        EXPECT_TRUE(leaves.empty());
        // With no partitions there is no number to divide by, and the heuristic still has to
        // return a choice.
        EXPECT_TRUE(std::isnan(p.computeSparsity()));
        EXPECT_EQ(p.sparsityHeuristic(), 4);
    }
    {
        SCOPED_TRACE("a partition without soft clauses passes its edges on");
        // 0 (2 softs) - 1 (no soft) - 2 (2 softs), and 1 - 3 (2 softs) heavier.
        auto g = graph_of(4, {{0, 1}, {1, 2}});
        // Partition 1 is tied to 3 with weight 5 and to 0 and 2 with weight 1 each, so 3 takes
        // over its edges.
        g->addEdge(1, 3, 5.0);
        g->addEdge(3, 1, 5.0);
        PartMSU3 p;
        set_partitions(p, {2, 0, 2, 2}, g);
        p.computeGuideTree(leaves);
        expect_tree(p, leaves);
        // Partition 1 itself appears in no leaf, which expect_tree checks through its soft count
        // of 0.
        ASSERT_EQ(leaves.size(), 3u);
        // Partition 1 went into 3, so 0 and 2 now reach 3 with weight 1 each.
    }
    {
        SCOPED_TRACE("an isolated single joins the first active cluster");
        auto g = graph_of(3, {{0, 1}});
        PartMSU3 p;
        set_partitions(p, {2, 2, 1}, g);
        p.computeGuideTree(leaves);
        expect_tree(p, leaves);
        ASSERT_EQ(leaves.size(), 2u);
        // Partition 2 has one soft clause and no edge, so it ends up with 0, not in a leaf of its
        // own.
        EXPECT_EQ(leaves[0]->partitions, (zt::zt_vector<int>{0, 2}));
    }
    {
        SCOPED_TRACE("clusters without edges are still paired");
        PartMSU3 p;
        set_partitions(p, {2, 3, 2}, std::make_shared<Graph>(3));
        p.computeGuideTree(leaves);
        expect_tree(p, leaves);
        // No edge says which clusters belong together, yet they must still end under one root.
        EXPECT_EQ(leaves.size(), 3u);
    }
    {
        SCOPED_TRACE("partitions from no community detection: leaves in index order");
        PartMSU3 p;
        set_partitions(p, {2, 1, 3, 0, 1}, nullptr);
        p.computeGuideTree(leaves);
        expect_tree(p, leaves);
        ASSERT_EQ(leaves.size(), 3u);
        EXPECT_EQ(leaves[0]->partitions, zt::zt_vector<int>{0});
        // The singles 1 and 4 share a leaf, which stands where the lower index belongs; partition
        // 3 has no soft clause and therefore no leaf.
        EXPECT_EQ(leaves[1]->partitions, (zt::zt_vector<int>{1, 4}));
        EXPECT_EQ(leaves[2]->partitions, zt::zt_vector<int>{2});
        EXPECT_EQ(p.computeSparsity(), 0.0);
    }
    std::mt19937 rng(19);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("random graph " + std::to_string(round));
        // 2 to 13 partitions with 0 to 3 soft clauses each, so empty partitions, singles and
        // larger ones are mixed.
        const int n = 2 + round % 12;
        std::vector<int> softs;
        for (int q = 0; q < n; ++q) softs.push_back(static_cast<int>(rng() % 4));
        auto g = std::make_shared<Graph>(n);
        for (int a = 0; a < n; ++a)
            for (int b = a; b < n; ++b)
                if (rng() % 3 == 0) {
                    const double w = 1.0 + rng() % 3;
                    g->addEdge(a, b, w);
                    // A self-loop is stored once, every other edge in both directions.
                    if (a != b) g->addEdge(b, a, w);
                }
        PartMSU3 p;
        set_partitions(p, softs, g);
        p.computeGuideTree(leaves);
        expect_tree(p, leaves);
        zt::zt_vector<int> order;
        p.sortPartitions(order);
        // Two or more soft clauses first, then the singles; each partition with a soft clause once.
        std::vector<int> expected;
        // Collected in increasing order, so comparing it with the sorted result shows missing,
        // extra and repeated partitions alike.
        for (int q = 0; q < n; ++q)
            if (softs[q] > 0) expected.push_back(q);
        zt::zt_vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::vector<int>(sorted.begin(), sorted.end()), expected);
        // Set at the first single; from then on no partition with more soft clauses may follow.
        bool singles = false;
        for (const int q : order) {
            if (softs[q] == 1) singles = true;
            else EXPECT_FALSE(singles) << "partition " << q << " after a single";
        }
    }
}

TEST_F(partition_fixture, sorted_order_follows_the_heaviest_edges) {
    // 0 is densest; from 0 the walk goes to 2 (weight 3), then 1 via 2's edges; 3 is a single.
    auto g = graph_of(4, {{0, 1}});
    // Added by hand in both directions, because graph_of gives all its edges one weight.
    g->addEdge(0, 2, 3.0);
    g->addEdge(2, 0, 3.0);
    g->addEdge(2, 1, 2.0);
    g->addEdge(1, 2, 2.0);
    PartMSU3 p;
    set_partitions(p, {4, 2, 2, 1}, g);
    zt::zt_vector<int> order;
    p.sortPartitions(order);
    // The direct edge from 0 to 1 has weight 1 and loses to the edge of weight 3 to 2. Partition 3
    // has one soft clause and no edge and comes last.
    EXPECT_EQ(order, (zt::zt_vector<int>{0, 2, 1, 3}));
}

// The third row pairs a valid merging strategy with an unsupported incremental one, so each
// setting is refused on its own.
TEST_F(partition_fixture, search_errors_before_any_split) {
    struct row {
        int strategy, incremental;
        const char* message;
    };
    for (const row& r : {row{5, 3, "Error: No partition merging strategy (5)."}, row{-1, 3, "Error: No partition merging strategy (-1)."},
                         row{2, 1, "Error: No incremental strategy."}}) {
        SCOPED_TRACE(r.message);
        auto p = make(2, {{1, 2}}, {{-1}, {-2}});
        p->maxsat_formula->problem_type = 0;
        p->partitionStrategy = r.strategy;
        p->incremental_strategy = r.incremental;
        // Starts as unknown, so the error status must come from search() itself.
        zt::result_status status = zt::result_status::unknown;
        const std::string out = capture([&] { status = p->search(); });
        EXPECT_EQ(status, zt::result_status::error);
        EXPECT_TRUE(contains(out, r.message)) << out;
        // The answer line comes with the answer ("s ERROR"), not with the refusal.
        EXPECT_TRUE(answer_lines(out).empty()) << out;
        // No partitions and no solver: the settings are checked before any work is done.
        EXPECT_EQ(p->n_partitions, 0u);
        EXPECT_EQ(p->solver, nullptr);
    }
}

// Splitting, tree and order must cope with having next to nothing to arrange.
TEST_F(partition_fixture, formulas_without_soft_clauses_or_with_one) {
    const std::vector<clause> hard = {{1, 2}, {-2, 3}, {3, 4}, {-4, -1}};
    for (const bool one : {false, true}) {
        for (const int type : {0, 1, 2}) {
            SCOPED_TRACE(std::string(one ? "one soft clause" : "no soft clause") + ", graph kind " +
                         std::to_string(type));
            auto p = make(4, hard, one ? std::vector<clause>{{-3}} : std::vector<clause>{});
            p->split(1, type);
            expect_consistent(*p, type != 2, true);
            std::deque<PartMSU3::node_ptr> leaves;
            p->computeGuideTree(leaves);
            zt::zt_vector<int> order;
            p->sortPartitions(order);
            if (!one) {
                EXPECT_TRUE(order.empty());
                // A single partition keeps its leaf even without soft clauses, so an empty tree is
                // expected only from two partitions on.
                if (p->n_partitions > 1) { EXPECT_TRUE(leaves.empty()); }
                continue;
            }
            ASSERT_EQ(order.size(), 1u);
            EXPECT_EQ(order[0], p->soft_partition[0]);
            ASSERT_EQ(leaves.size(), 1u);
            // With one soft clause the only leaf is also the root.
            EXPECT_EQ(leaves[0]->parent, nullptr);
        }
    }
}

TEST_F(partition_fixture, searches_without_soft_clauses_or_with_one) {
    // An unweighted formula without soft clauses: every strategy takes the first model.
    const std::vector<clause> hard = {{1, 2}, {-2, 3}, {3, 4}, {-4, -1}};
    for (const int strategy : {0, 1, 2}) {
        for (const bool one : {false, true}) {
            SCOPED_TRACE("strategy " + std::to_string(strategy) + (one ? ", one soft clause" : ", no soft clause"));
            auto p = make(4, hard, one ? std::vector<clause>{{-3}} : std::vector<clause>{});
            p->maxsat_formula->problem_type = 0;
            p->partitionStrategy = strategy;
            zt::result_status status = zt::result_status::unknown;
            capture([&] { status = p->search(); });
            EXPECT_EQ(status, zt::result_status::optimum);
            // x3 must be true (x2 or x1 with not x4 gives x3), so the soft clause costs 1.
            EXPECT_EQ(p->ubCost, one ? 1u : 0u);
            std::vector<int> model;
            // Only l_True counts as true; any other value is written as the negative literal. The
            // hard clauses are then checked apart from the cost the search reports.
            for (int v = 0; v < 4; ++v) model.push_back(p->maxsat_formula->model[v] == dade::l_True ? v + 1 : -(v + 1));
            instance f;
            f.vars = 4;
            f.hard = hard;
            EXPECT_TRUE(hard_ok(f, model));
        }
    }
}

// The choice depends on the graph's sparsity and on the number of partitions per soft clause. Each
// step below changes one condition and watches the result go from 4 to 3.
TEST_F(partition_fixture, algorithm_choice_thresholds) {
    // Seven softs against five partitions give 5 / 7, about 0.71, which is below the 0.8 limit.
    std::vector<clause> softs(7, clause{-1});
    auto p = make(1, {}, softs);
    // Five partitions whose graph lists one entry: sparsity 1/25 = 0.04 exactly.
    auto g = std::make_shared<Graph>(5);
    g->addEdge(0, 0, 1.0);
    set_partitions(*p, {2, 2, 1, 1, 1}, g);
    // The expected 4 sits right on the sparsity boundary: 0.04 still counts as dense enough.
    EXPECT_DOUBLE_EQ(p->computeSparsity(), 0.04);
    EXPECT_EQ(p->chooseAlgorithm(), 4);
    p->maxsat_formula->soft_clauses.pop_back();  // 5 / 6 > 0.8
    EXPECT_EQ(p->chooseAlgorithm(), 3);
    // The earlier pop_back changed only the formula of p, so this makes eight softs. The ratio 5 /
    // 8 passes, and the missing edges alone decide the result.
    softs.push_back({-1});
    auto q = make(1, {}, softs);
    set_partitions(*q, {2, 2, 1, 1, 1}, std::make_shared<Graph>(5));
    EXPECT_EQ(q->chooseAlgorithm(), 3);  // sparsity 0
    // 1 / 8 is a low ratio as well; here the single partition decides.
    set_partitions(*q, {8}, std::make_shared<Graph>(1));
    EXPECT_EQ(q->chooseAlgorithm(), 3);  // one partition
    // No partition yet: the choice runs the split first.
    auto r = make(2, {{1, 2}}, {{-1}, {-2}});
    EXPECT_EQ(r->chooseAlgorithm(), 3);
    // Shows that the choice really split the formula and did not just return a default.
    EXPECT_GE(r->n_partitions, 1u);
}

// A formula that cannot be divided sensibly must give the same optimum through every strategy as
// through enumeration.
TEST_F(partition_fixture, one_partition_under_every_graph_and_strategy) {
    // One long hard clause makes the variable graph a clique; every soft clause resolves with it,
    // so the resolution graph is a star.
    const std::vector<clause> hard = {{1, 2, 3, 4, 5}};
    const std::vector<clause> soft = {{-1}, {-2}, {-3}, {-4}, {-5}, {-5}};
    instance f;
    f.vars = 5;
    f.hard = hard;
    for (const auto& c : soft) f.soft.emplace_back(1, c);
    // The hard clause needs one true variable. Any of x1 to x4 costs 1, while x5 costs 2 because
    // its soft clause stands twice, so the optimum is 1.
    const uint64_t optimum = brute_force_optimum(f);
    for (const int type : {0, 2}) {
        for (const int strategy : {0, 1, 2}) {
            SCOPED_TRACE("graph " + std::to_string(type) + " strategy " + std::to_string(strategy));
            auto p = make(5, hard, soft);
            p->maxsat_formula->problem_type = 0;
            p->graphType = type;
            p->partitionStrategy = strategy;
            zt::result_status status = zt::result_status::unknown;
            capture([&] { status = p->search(); });
            EXPECT_EQ(p->n_partitions, 1u);
            EXPECT_EQ(status, zt::result_status::optimum);
            EXPECT_EQ(p->ubCost, optimum);
            // The bounds have to meet: the lower one must be raised to the optimum, not just the
            // upper one brought down to it.
            EXPECT_EQ(p->lbCost, optimum);
        }
    }
}

TEST_F(partition_fixture, sequential_strategies_open_partitions_in_their_order) {
    // Partitions of 3, 1, 0 and 2 soft clauses and no hard clause: every call is satisfiable.
    // Strategy 0 opens partition 0, then 3, then the single 1; strategy 1 opens the sorted order
    // (0 and 3, then the single). Either way the fourth model ends the search.
    for (const int strategy : {0, 1}) {
        SCOPED_TRACE("strategy " + std::to_string(strategy));
        auto p = make(6, {}, {{-1}, {-2}, {-3}, {-4}, {-5}, {-6}});
        p->maxsat_formula->problem_type = 0;
        p->partitionStrategy = strategy;
        // The partitions are filled in by hand before the search, so the order in which they open
        // is known. Partition 2 stays empty on purpose.
        p->n_partitions = 4;
        p->partitions.assign(4, omsat::Partition{});
        p->partitions[0].sclauses = {0, 1, 2};
        p->partitions[1].sclauses = {3};
        p->partitions[3].sclauses = {4, 5};
        zt::zt_vector<int> order;
        p->sortPartitions(order);
        // Partition 2 is left out because it has no soft clause to open.
        EXPECT_EQ(order, (zt::zt_vector<int>{0, 3, 1}));
        zt::result_status status = zt::result_status::unknown;
        capture([&] { status = p->search(); });
        EXPECT_EQ(status, zt::result_status::optimum);
        // One call more than the three partitions that hold soft clauses. A further call would
        // mean that the empty partition was opened too.
        EXPECT_EQ(p->sat_calls, 4);
        // Setting every variable to false meets all six soft clauses.
        EXPECT_EQ(p->ubCost, 0u);
    }
}
