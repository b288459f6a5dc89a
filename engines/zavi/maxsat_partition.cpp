/*
 * Divides the clauses and variables of the working formula into partitions, either by dealing soft
 * clauses at random or by finding communities in a graph built from the formula. split drives it
 * all: it prepares the state, builds one of three graphs, has the communities computed and turns
 * them into partitions. The var, soft and hard partition arrays serve twice, holding graph vertex
 * numbers first and partition numbers afterwards, with -1 for an item that has neither. A solver
 * exists only during a split, to tell which literals are still unassigned.
 */
#include "engines/zavi/maxsat_partition.h"

#include <string>

#include "core/static_string.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {

size_t idx(int i) { return static_cast<size_t>(i); }

} // namespace

bool MaxSAT_Partition::init() {
    MaxSAT::init();
    seed = 0;
    random_partitions = 16;
    n_partitions = 0;
    return true;
}

// Mode 0 deals at random and ignores type; another mode goes on to findCommunities, with type
// choosing the graph. If no graph comes back, because of its size, the time or an unknown type,
// everything lands in one partition, so callers still get a usable split.
void MaxSAT_Partition::split(int mode, int type) {
    split_init();
    if (mode == 0) {
        splitRandom();
    } else {
        graph = buildGraph(true, type);
        communities.time_up = [this] { return global_time_up(); };
        if (graph) {
            communities.findCommunities(mode, graph);
            buildPartitions(type);
        } else {
            buildSinglePartition();
        }
    }
    // The helpers that count or mark unassigned literals dereference this solver, so they cannot
    // be used once the split is over.
    solver.reset();
}

void MaxSAT_Partition::split_init() {
    // Seeding happens on the first split only and later splits continue the same random sequence,
    // so seed has to be set before that.
    if (!seeded_) {
        communities.seed(static_cast<uint32_t>(seed));
        seeded_ = true;
    }
    graph.reset();
    const MaxSATFormula& f = *maxsat_formula;
    solver = new_dade_solver();
    new_sat_variables(solver, f.var_count);
    var_partition.assign(f.var_count, 0);
    // resize can keep entries of an earlier split. This does no harm because each way of splitting
    // writes every entry of both arrays.
    hard_partition.resize(f.hard_clauses.size());
    soft_partition.resize(f.soft_clauses.size());
    partitions.clear();
    partitions.shrink_to_fit();
    n_partitions = 0;
}

int MaxSAT_Partition::unassignedLiterals(const zt::zt_vector<dade::Lit>& clause) const {
    return static_cast<int>(solver->unassignedLiterals(clause));
}

bool MaxSAT_Partition::isUnsatisfied(const zt::zt_vector<dade::Lit>& clause) const {
    return solver->isUnsatisfied(clause);
}

// marks is indexed by literal code and needs two entries per variable. A second call with value
// false clears what the first one set, which is cheaper than wiping the whole vector. The result
// is the number of literals marked, repeats included.
int MaxSAT_Partition::markUnassignedLiterals(const zt::zt_vector<dade::Lit>& clause, zt::zt_vector<int>& marks,
                                             bool value) const {
    int written = 0;
    for (const dade::Lit l : clause) {
        if (!dade::is_undef(solver->get_value_v(l))) continue;
        marks[static_cast<size_t>(l)] = value ? 1 : 0;
        ++written;
    }
    return written;
}

void MaxSAT_Partition::printClause(const zt::zt_vector<dade::Lit>& clause) const {
    std::string text;
    for (const dade::Lit l : clause) text += std::to_string(lit_to_dimacs(l)) + " ";
    (void)text;
}

// Each variable starts at 1 and gains an equal share of every soft clause it occurs in: a soft
// clause of weight 6 with three unassigned literals adds 2 to each, making 3.
void MaxSAT_Partition::variable_weights(zt::zt_vector<double>& weight) const {
    const MaxSATFormula& f = *maxsat_formula;
    weight.assign(f.var_count, 1.0);
    for (const Soft& s : f.soft_clauses) {
        const int len = unassignedLiterals(s.clause);
        if (len == 0) continue;
        const double share = static_cast<double>(s.weight) / len;
        for (const dade::Lit l : s.clause) weight[static_cast<size_t>(dade::var(l))] += share;
    }
}

bool MaxSAT_Partition::too_large(int64_t edges) const {
    // The limit itself is already too many: with a limit of 100, 99 edges pass and 100 do not.
    if (edges <= edge_limit - 1) return false;
    const int counter = static_cast<int>(edges);
    const int limit = static_cast<int>(edge_limit);
    log_line(log_error, "buildGraph", __LINE__,
             [counter, limit] { return zt::ssb("Graph is too large: edge (%d) > limit(%d)", counter, limit).c_str(); });
    return true;
}

bool MaxSAT_Partition::graph_time_up() {
    // The clock is asked on every 1024th call only, since the check runs once per clause.
    return (++graph_calls_ & 1023u) == 0 && global_time_up();
}

std::shared_ptr<Graph> MaxSAT_Partition::buildGraph(bool normalise, int type) {
    switch (type) {
    case 0: return buildVIGGraph(normalise);
    case 1: return buildCVIGGraph(normalise);
    case 2: return buildRESGraph(normalise);
    default: return nullptr;
    }
}

// Variables are the vertices, and each pair of literals in a clause gives an edge. Clauses have no
// vertex, so their entries stay -1 until buildVIGPartitions places them.
std::shared_ptr<Graph> MaxSAT_Partition::buildVIGGraph(bool normalise) {
    const MaxSATFormula& f = *maxsat_formula;
    for (size_t v = 0; v < f.var_count; ++v) var_partition[v] = static_cast<int>(v);
    soft_partition.assign(f.soft_clauses.size(), -1);
    hard_partition.assign(f.hard_clauses.size(), -1);
    zt::zt_vector<double> weight;
    variable_weights(weight);
    auto g = std::make_shared<Graph>(static_cast<int>(f.var_count));
    int64_t edges = 0;
    const auto add_clause = [&](const zt::zt_vector<dade::Lit>& c) {
        const int len = unassignedLiterals(c);
        if (len == 0) return true;
        // Spreads one unit over the pairs of a clause, so that long clauses do not dominate: three
        // literals form 3 pairs at 2 / (3 * 2) = 1/3 each. The variable weights are multiplied in
        // afterwards.
        const double factor = normalise && len > 1 ? 2.0 / (static_cast<double>(len) * (len - 1)) : 1.0;
        for (size_t i = 0; i < c.size(); ++i) {
            const int a = dade::var(c[i]);
            for (size_t j = i + 1; j < c.size(); ++j) {
                const int b = dade::var(c[j]);
                const double w = weight[idx(a)] * weight[idx(b)] * factor;
                g->addEdge(a, b, w);
                g->addEdge(b, a, w);
                ++edges;
            }
        }
        // Checked after a whole clause, so a long one can overshoot the limit before the build
        // stops.
        return !too_large(edges) && !graph_time_up();
    };
    for (const Hard& h : f.hard_clauses)
        if (!add_clause(h.clause)) return nullptr;
    for (const Soft& s : f.soft_clauses)
        if (!add_clause(s.clause)) return nullptr;
    g->mergeDuplicatedEdges();
    return g;
}

// Links each clause to its variables. Vertices are numbered variables first, then soft, then hard
// clauses: with 3 variables, 2 softs and 1 hard, all with unassigned literals, the softs are 3 and
// 4 and the hard clause is 5. The parameter has no effect here.
std::shared_ptr<Graph> MaxSAT_Partition::buildCVIGGraph(bool) {
    const MaxSATFormula& f = *maxsat_formula;
    int vertex = 0;
    for (size_t v = 0; v < f.var_count; ++v) var_partition[v] = vertex++;
    for (size_t j = 0; j < f.soft_clauses.size(); ++j)
        soft_partition[j] = unassignedLiterals(f.soft_clauses[j].clause) > 0 ? vertex++ : -1;
    for (size_t j = 0; j < f.hard_clauses.size(); ++j)
        hard_partition[j] = unassignedLiterals(f.hard_clauses[j].clause) > 0 ? vertex++ : -1;
    zt::zt_vector<double> weight;
    variable_weights(weight);
    auto g = std::make_shared<Graph>(vertex);
    int64_t edges = 0;
    const auto add_clause = [&](const zt::zt_vector<dade::Lit>& c, int cv) {
        if (cv < 0) return true;
        // Cannot be 0, because a clause without unassigned literals got no vertex and was left by
        // the check above.
        const double len = static_cast<double>(unassignedLiterals(c));
        for (const dade::Lit l : c) {
            const int a = dade::var(l);
            const double w = weight[idx(a)] / len;
            g->addEdge(a, cv, w);
            g->addEdge(cv, a, w);
            ++edges;
        }
        return !too_large(edges) && !graph_time_up();
    };
    for (size_t j = 0; j < f.hard_clauses.size(); ++j)
        if (!add_clause(f.hard_clauses[j].clause, hard_partition[j])) return nullptr;
    for (size_t j = 0; j < f.soft_clauses.size(); ++j)
        if (!add_clause(f.soft_clauses[j].clause, soft_partition[j])) return nullptr;
    g->mergeDuplicatedEdges();
    return g;
}

// Only clauses are vertices, and an edge joins two that can be resolved. Variables stay at -1 and
// end up in no partition. Soft clauses are matched against hard ones only, never against each
// other.
std::shared_ptr<Graph> MaxSAT_Partition::buildRESGraph(bool normalise) {
    const MaxSATFormula& f = *maxsat_formula;
    int vertex = 0;
    var_partition.assign(f.var_count, -1);
    for (size_t j = 0; j < f.soft_clauses.size(); ++j)
        soft_partition[j] = unassignedLiterals(f.soft_clauses[j].clause) > 0 ? vertex++ : -1;
    for (size_t j = 0; j < f.hard_clauses.size(); ++j)
        hard_partition[j] = unassignedLiterals(f.hard_clauses[j].clause) > 0 ? vertex++ : -1;
    auto g = std::make_shared<Graph>(vertex);
    const size_t codes = 2 * static_cast<size_t>(f.var_count);
    // Lists, for each literal code, the hard clauses containing it, so partners are found by
    // looking up the negation instead of comparing all pairs.
    zt::zt_vector<zt::zt_vector<int>> occurs(codes);
    for (size_t j = 0; j < f.hard_clauses.size(); ++j) {
        if (hard_partition[j] < 0) continue;
        for (const dade::Lit l : f.hard_clauses[j].clause) occurs[static_cast<size_t>(l)].push_back(static_cast<int>(j));
    }
    zt::zt_vector<int> marks(codes, 0);
    int64_t edges = 0;
    // Edges from one clause (marked) to the hard clauses that resolve with it on exactly one
    // variable; only hard clauses above `after` when it is not negative.
    const auto resolve_with = [&](const zt::zt_vector<dade::Lit>& c, int from, int after) {
        const int k = markUnassignedLiterals(c, marks, true);
        for (const dade::Lit l : c) {
            for (const int other : occurs[static_cast<size_t>(dade::neg(l))]) {
                // Keeps a pair of hard clauses from being linked twice: clause 3 looks only at 4
                // and above. Soft clauses pass -1 and see every hard clause.
                if (after >= 0 && other <= after) continue;
                int clashes = 0;
                // Counts the resolvent's literals, starting with c less the resolved one. For c =
                // (a b) and other = (~a b d), size starts at 1, ~a clashes, b is shared and d adds
                // one; the resolvent (b d) has 2 literals and the edge weighs 1/2.
                int size = k - 1;
                for (const dade::Lit o : f.hard_clauses[idx(other)].clause) {
                    if (marks[static_cast<size_t>(dade::neg(o))] != 0) ++clashes;
                    else if (marks[static_cast<size_t>(o)] == 0) ++size;
                }
                // With two or more clashes the resolvent would contain a literal and its negation
                // and say nothing.
                if (clashes != 1) continue;
                // Two contradicting clauses have an empty resolvent: weighed as a resolvent of one
                // literal, since an infinite weight would leave every modularity undefined.
                const double w = normalise ? 1.0 / (size > 0 ? size : 1) : 1.0;
                const int to = hard_partition[idx(other)];
                g->addEdge(from, to, w);
                g->addEdge(to, from, w);
                ++edges;
            }
            if (too_large(edges)) return false;
        }
        // marks is shared by all calls, so a mark left behind would count as a literal of the next
        // clause. The early return above may skip this because the whole build is then given up.
        markUnassignedLiterals(c, marks, false);
        return !graph_time_up();
    };
    for (size_t j = 0; j < f.hard_clauses.size(); ++j) {
        if (hard_partition[j] < 0) continue;
        if (!resolve_with(f.hard_clauses[j].clause, hard_partition[j], static_cast<int>(j))) return nullptr;
    }
    for (size_t j = 0; j < f.soft_clauses.size(); ++j) {
        if (soft_partition[j] < 0) continue;
        if (!resolve_with(f.soft_clauses[j].clause, soft_partition[j], -1)) return nullptr;
    }
    g->mergeDuplicatedEdges();
    return g;
}

void MaxSAT_Partition::append(Partition& p, int item, int kind) const {
    if (kind == 0) p.vars.push_back(item);
    else if (kind == 1) p.sclauses.push_back(item);
    else p.hclauses.push_back(item);
}

// Needs the result of findCommunities for the graph of the same type, because the vertex numbers
// in the arrays are meaningful for that graph only.
void MaxSAT_Partition::buildPartitions(int type) {
    n_partitions = static_cast<uint64_t>(communities.count);
    partitions.assign(n_partitions, Partition{});
    switch (type) {
    case 0: buildVIGPartitions(); break;
    case 1: buildCVIGPartitions(); break;
    case 2: buildRESPartitions(); break;
    default: break;
    }
}

void MaxSAT_Partition::buildVIGPartitions() {
    const MaxSATFormula& f = *maxsat_formula;
    const zt::zt_vector<int>& community = communities.vertex_community;
    for (size_t v = 0; v < f.var_count; ++v) {
        // Until here the entry is the variable's vertex, equal to v; from here on it is a
        // partition. The clauses are assigned after this loop because they vote with the finished
        // values.
        const int p = community[idx(var_partition[v])];
        var_partition[v] = p;
        append(partitions[idx(p)], static_cast<int>(v), 0);
    }
    zt::zt_vector<int> counts(n_partitions, 0);
    // The partition holding most of the clause's literals; on equal counts the one that reached
    // the count first.
    const auto assign = [&](const zt::zt_vector<dade::Lit>& c, int j, zt::zt_vector<int>& where, int kind) {
        if (unassignedLiterals(c) == 0) return;
        int choice = -1, best = 0;
        for (const dade::Lit l : c) {
            const int p = var_partition[idx(dade::var(l))];
            // Literals in partitions 2, 0, 0, 2 choose 2 first, then 0 once its count reaches 2;
            // the last literal only draws level, so 0 stays.
            if (++counts[idx(p)] > best) {
                best = counts[idx(p)];
                choice = p;
            }
        }
        // Resets just the counters this clause touched, so the next one starts from zeros without
        // a pass over all partitions.
        for (const dade::Lit l : c) counts[idx(var_partition[idx(dade::var(l))])] = 0;
        where[idx(j)] = choice;
        append(partitions[idx(choice)], j, kind);
    };
    for (size_t j = 0; j < f.soft_clauses.size(); ++j) assign(f.soft_clauses[j].clause, static_cast<int>(j), soft_partition, 1);
    for (size_t j = 0; j < f.hard_clauses.size(); ++j) assign(f.hard_clauses[j].clause, static_cast<int>(j), hard_partition, 2);
}

// Replaces each vertex number by its community and files the item there: an entry of 4 whose
// vertex lies in community 1 becomes 1. It may run only once per array and graph, since a second
// pass would read partition numbers as vertices.
void MaxSAT_Partition::take_communities(zt::zt_vector<int>& where, int kind) {
    const zt::zt_vector<int>& community = communities.vertex_community;
    for (size_t j = 0; j < where.size(); ++j) {
        if (where[j] < 0) continue;
        where[j] = community[idx(where[j])];
        append(partitions[idx(where[j])], static_cast<int>(j), kind);
    }
}

void MaxSAT_Partition::buildCVIGPartitions() {
    take_communities(var_partition, 0);
    take_communities(soft_partition, 1);
    take_communities(hard_partition, 2);
}

void MaxSAT_Partition::buildRESPartitions() {
    take_communities(soft_partition, 1);
    take_communities(hard_partition, 2);
}

// The fallback when there is no graph. It overwrites whatever an abandoned build left in the
// arrays; clauses without unassigned literals stay outside with -1, as in the graph-based splits.
void MaxSAT_Partition::buildSinglePartition() {
    const MaxSATFormula& f = *maxsat_formula;
    n_partitions = 1;
    partitions.assign(1, Partition{});
    for (size_t v = 0; v < f.var_count; ++v) {
        var_partition[v] = 0;
        append(partitions[0], static_cast<int>(v), 0);
    }
    const auto take = [&](const auto& clauses, zt::zt_vector<int>& where, int kind) {
        for (size_t j = 0; j < clauses.size(); ++j) {
            where[j] = unassignedLiterals(clauses[j].clause) > 0 ? 0 : -1;
            if (where[j] == 0) append(partitions[0], static_cast<int>(j), kind);
        }
    };
    take(f.soft_clauses, soft_partition, 1);
    take(f.hard_clauses, hard_partition, 2);
}

void MaxSAT_Partition::splitRandom() {
    const MaxSATFormula& f = *maxsat_formula;
    n_partitions = random_partitions;
    partitions.assign(n_partitions, Partition{});
    // Only soft clauses are dealt; variables and hard clauses are in no partition.
    var_partition.assign(f.var_count, -1);
    hard_partition.assign(f.hard_clauses.size(), -1);
    for (size_t j = 0; j < f.soft_clauses.size(); ++j) {
        soft_partition[j] = -1;
        // The test for zero partitions also protects the modulo below from dividing by zero.
        if (unassignedLiterals(f.soft_clauses[j].clause) == 0 || n_partitions == 0) continue;
        // Each clause is drawn independently, so partitions can differ in size, and some stay
        // empty when there are few soft clauses.
        const int p = static_cast<int>(communities.generator() % n_partitions);
        soft_partition[j] = p;
        append(partitions[idx(p)], static_cast<int>(j), 1);
    }
}

} // namespace omsat
