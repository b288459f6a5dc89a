// The partitioned MSU3 search: configuration checks, the sequential strategies and the binary
// merging along the guide tree.
#include "core/static_string.h"
#include "engines/zavi/alg_partmsu3.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"

namespace omsat {

namespace {

// Searches an unweighted instance core by core while bringing the soft clauses into play partition
// by partition. The sequential strategies share one encoder over all opened partitions; the binary
// one gives tree nodes their own encoders and merges them upward. In both, a model widens the
// scope, while a core raises lbCost by one and relaxes its soft clauses. After a core,
// relax_core(), rebuild_scope() and bound_objective() must run in that order, because each uses
// what the earlier ones set. assumption_soft_map leads from a core literal to its soft clause, and
// relaxedSoft marks those already met in a core.
size_t idx(int i) { return static_cast<size_t>(i); }

// A refused configuration: the search answers 101, whose answer line ("s ERROR") follows.
void config_error(int line, const std::function<const char*()>& message) {
    log_line(log_error, "search", line, message);
}

} // namespace

bool PartMSU3::init() {
    MaxSAT_Partition::init();
    // 0 opens the partitions in index order, 1 in the order of sortPartitions(), and 2 merges them
    // along the guide tree; search() refuses other values.
    partitionStrategy = static_cast<int>(param_int(zavi_param::partition_strategy, 2));
    graphType = static_cast<int>(param_int(zavi_param::graph_type, 2));
    return true;
}

void PartMSU3::printConfiguration() {
    print_PartMSU3_configuration();
    print_Card_configuration(cardinality_encoding);
}

zt::result_status PartMSU3::search() {
    // Only the models this search finds count (not the preprocessor's best model).
    maxsat_formula->model.clear();
    // A core raises the lower bound by exactly one, which is right only when violating any soft
    // clause costs the same.
    if (maxsat_formula->problem_type == 1) {
        config_error(__LINE__, [] { return "Error: Currently algorithm MSU3 does not support weighted Max SAT instances."; });
        return zt::result_status::error;
    }
    if (incremental_strategy != 3) {
        config_error(__LINE__, [] { return "Error: No incremental strategy."; });
        return zt::result_status::error;
    }
    if (cardinality_encoding != 1) {
        const int selector = cardinality_encoding;
        config_error(__LINE__, [selector] {
            return zt::ssb("Error: Currently iterative encoding in PartMSU3 only supports the Totalizer encoding (%d)",
                           selector)
                .c_str();
        });
        return zt::result_status::error;
    }
    if (partitionStrategy == 0 || partitionStrategy == 1) return reconstruct_answer(PartMSU3_sequential());
    if (partitionStrategy == 2) return reconstruct_answer(PartMSU3_binary());
    const int strategy = partitionStrategy;
    config_error(__LINE__,
                 [strategy] { return zt::ssb("Error: No partition merging strategy (%d).", strategy).c_str(); });
    return zt::result_status::error;
}

// objectiveLits is indexed like soft_clauses. The sequential search assumes its negated entries
// while relax_core() looks cores up by assumption_lit, so both must name the same literal for a
// soft clause.
void PartMSU3::initRelaxation() {
    relax_every_soft(*maxsat_formula, objectiveLits);
}

bool PartMSU3::rebuildSolver() {
    // The rebuild works through dade_solver, so the search solver is lent to it and read back
    // afterwards. Encoders have to be created after this, because new_encoder() binds them to the
    // solver of that moment.
    dade_solver = solver;
    const bool ok = rebuild_with_relaxed_softs(*this, 0);
    solver = dade_solver;
    return ok && solver != nullptr;
}

zt::result_status PartMSU3::oracle(const zt::zt_vector<dade::Lit>& assumptions) {
    return search_dade_sat_solver(solver, assumptions);
}

zt::result_status PartMSU3::ended(zt::result_status r) const {
    // Time-outs and errors come back at once on a repeated call: the search ends with the answer.
    return maxsat_formula->model.empty() ? r : zt::result_status::sat;
}

void PartMSU3::take_model() {
    const zt::zt_vector<dade::lbool>& model = solver->get_model();
    ++sat_calls;
    // The reported cost holds the weight the set-up netted or preprocessing removed.
    const weight_t cost = model_cost(model);
    // The first model is taken whatever ubCost started at. Later ones must be strictly cheaper, so
    // a model of equal cost does not replace the stored one.
    if (sat_calls == 1 || cost < ubCost) {
        maxsat_formula->model = model;
        printBound(cost);
        ubCost = cost;
    }
}

void PartMSU3::relax_core(const zt::zt_vector<dade::Lit>& conflict, zt::zt_vector<dade::Lit>& joined) {
    joined.clear();
    for (const dade::Lit l : conflict) {
        const auto it = assumption_soft_map.find(l);
        // Literals missing from the map are the encoder's own bound assumptions. A core made of
        // these alone leaves joined empty, and only the bound rises.
        if (it == assumption_soft_map.end()) continue;
        relaxedSoft[it->second] = true;
        joined.push_back(maxsat_formula->soft_clauses[it->second].relaxation_lits[0]);
    }
}

void PartMSU3::rebuild_scope(const zt::zt_vector<int>& parts, zt::zt_vector<dade::Lit>& objective,
                             zt::zt_vector<dade::Lit>& assumptions) const {
    objective.clear();
    assumptions.clear();
    for (const int p : parts) {
        for (const int s : partitions[idx(p)].sclauses) {
            // Clearing the assumptions above also drops those of the encoder, so the caller
            // appends them again after bound_objective().
            if (relaxedSoft[idx(s)]) objective.push_back(objectiveLits[idx(s)]);
            else assumptions.push_back(dade::neg(maxsat_formula->soft_clauses[idx(s)].assumption_lit));
        }
    }
}

void PartMSU3::objective_of(const zt::zt_vector<int>& parts, bool relaxed, zt::zt_vector<dade::Lit>& out) const {
    out.clear();
    for (const int p : parts)
        for (const int s : partitions[idx(p)].sclauses)
            if (relaxedSoft[idx(s)] == relaxed) out.push_back(objectiveLits[idx(s)]);
}

// Limits the relaxed soft clauses in scope to k violations. As long as their number equals k there
// is nothing to forbid and no encoding is built. If the first core is {a}, one literal with k = 1
// builds nothing; a second core {b, c} gives three literals with k = 2 and builds the encoding.
// That build takes the whole objective, not just joined, or a would be missed. Later cores only
// join their new literals and move the bound.
void PartMSU3::bound_objective(Encoder& enc, zt::zt_vector<dade::Lit>& joined, zt::zt_vector<dade::Lit>& objective,
                               int64_t k, zt::zt_vector<dade::Lit>& encoding_assumptions) {
    zt::zt_vector<dade::Lit> none;
    if (enc.hasCardEncoding()) {
        if (!joined.empty()) enc.joinEncoding(joined, k);
        encoding_assumptions.clear();
        enc.incUpdateCardinality(none, objective, k, encoding_assumptions);
    } else if (static_cast<int64_t>(objective.size()) != k) {
        enc.buildCardinality(objective, k);
        enc.incUpdateCardinality(none, objective, k, encoding_assumptions);
    }
}

std::shared_ptr<Encoder> PartMSU3::new_encoder() const {
    auto enc = std::make_shared<Encoder>(incremental_strategy, cardinality_encoding, 0, 0);
    enc->init_solvers(solver, vaza_solver);
    return enc;
}

zt::result_status PartMSU3::PartMSU3_sequential() {
    using zt::result_status;
    if (n_partitions == 0) split(1, graphType);
    printConfiguration();
    zt::zt_vector<int> order;
    const bool sorted = partitionStrategy == 1;
    if (sorted) sortPartitions(order);
    initRelaxation();
    if (!rebuildSolver()) return result_status::error;
    std::shared_ptr<Encoder> enc = new_encoder();
    MaxSATFormula& f = *maxsat_formula;
    relaxedSoft.resize(f.soft_clauses.size(), false);
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) assumption_soft_map[f.soft_clauses[i].assumption_lit] = i;

    size_t pos = 0;
    zt::zt_vector<int> singles, opened;
    bool singles_open = false;
    zt::zt_vector<dade::Lit> assumptions, joined, objective, encoding_assumptions;
    // Adds to the current assumptions without clearing them, so the encoder's bound stays in force
    // while the scope widens. opened is what rebuild_scope() later works from.
    const auto open = [&](int p, bool first_only) {
        for (const int s : partitions[idx(p)].sclauses) {
            assumptions.push_back(dade::neg(objectiveLits[idx(s)]));
            if (first_only) break;
        }
        opened.push_back(p);
    };
    for (;;) {
        const result_status r = oracle(assumptions);
        if (r == result_status::sat) {
            take_model();
            if (!sorted) {
                bool more = false;
                // Opens one partition with two or more soft clauses per model and keeps the single
                // ones for a last joint step. With sizes 1, 3, 0, 1, 2, the models open partition
                // 1, then 4, then 0 and 3 together; the empty one is skipped. pos still advances
                // past an opened partition before the loop stops.
                for (; pos < n_partitions && !more; ++pos) {
                    const size_t softs = partitions[pos].sclauses.size();
                    if (softs >= 2) {
                        open(static_cast<int>(pos), false);
                        more = true;
                    } else if (softs == 1) {
                        singles.push_back(static_cast<int>(pos));
                    }
                }
                if (more) continue;
                if (singles_open) return result_status::optimum;
                for (const int p : singles) open(p, true);
                singles_open = true;
                continue;
            }
            if (pos >= order.size()) return result_status::optimum;
            // At the first partition with a single soft clause all remaining ones are opened at
            // once, with one literal each. This relies on the order: a larger partition placed
            // later would have its other soft clauses left out of the assumptions.
            if (partitions[idx(order[pos])].sclauses.size() == 1) {
                for (; pos < order.size(); ++pos) open(order[pos], true);
            } else {
                open(order[pos++], false);
            }
            continue;
        }
        if (r != result_status::unsat) return ended(r);
        ++unsat_calls;
        ++lbCost;
        // Before the first model no soft clause has been assumed, so this answer means that the
        // hard clauses contradict each other.
        if (sat_calls == 0) return result_status::unsat;
        if (lbCost == ubCost) return result_status::optimum;
        const zt::zt_vector<dade::Lit>& conflict = solver->get_conflict_list();
        core_size_sum += conflict.size();
        if (conflict.empty()) return result_status::unsat;
        relax_core(conflict, joined);
        rebuild_scope(opened, objective, assumptions);
        // Cores counted so far (the lower bound also holds the netted and the removed weight).
        const int64_t k = static_cast<int64_t>(lbCost - fixed_cost());
        bound_objective(*enc, joined, objective, k, encoding_assumptions);
        assumptions.insert(assumptions.end(), encoding_assumptions.begin(), encoding_assumptions.end());
    }
}

zt::result_status PartMSU3::PartMSU3_binary() {
    using zt::result_status;
    if (n_partitions == 0) split(1, graphType);
    printConfiguration();
    std::deque<node_ptr> queue;
    computeGuideTree(queue);
    initRelaxation();
    if (!rebuildSolver()) return result_status::error;
    // Only the leaves get an encoder here. An inner node without one is how the merge below
    // recognises that its first child has just finished.
    for (const node_ptr& leaf : queue) {
        leaf->encoder = new_encoder();
        leaf->encodingAssumptions = std::make_shared<zt::zt_vector<dade::Lit>>();
    }
    MaxSATFormula& f = *maxsat_formula;
    relaxedSoft.resize(f.soft_clauses.size(), false);
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) assumption_soft_map[f.soft_clauses[i].assumption_lit] = i;

    node_ptr current;
    zt::zt_vector<dade::Lit> assumptions, joined, objective, none, scratch;
    // Moves to the next queued node and narrows the scope to its partitions; soft clauses of other
    // subtrees are not assumed meanwhile. Relaxed soft clauses are covered by the node's encoding
    // assumptions, if it has any.
    const auto open_next = [&]() {
        current = queue.front();
        queue.pop_front();
        objective_of(current->partitions, false, scratch);
        assumptions.clear();
        for (const dade::Lit l : scratch) assumptions.push_back(dade::neg(l));
        assumptions.insert(assumptions.end(), current->encodingAssumptions->begin(),
                           current->encodingAssumptions->end());
    };
    for (;;) {
        const result_status r = oracle(assumptions);
        if (r == result_status::sat) {
            take_model();
            if (!current) {
                // No partition holds a soft clause: soft clauses outside every partition cost the
                // same in every model, so the first one is optimal.
                if (queue.empty()) return result_status::optimum;
                open_next();
                continue;
            }
            const node_ptr c = current;
            const node_ptr p = c->parent;
            // The root covers the whole tree, so a model found within its bound ends the search.
            if (!p) return result_status::optimum;
            // The first child to finish passes its encoder up, and the parent is not queued yet.
            // The second child finds the encoder in place, queues the parent and merges the two
            // sides.
            if (!p->encoder) {
                p->encoder = c->encoder;
                p->encodingAssumptions = c->encodingAssumptions;
            } else {
                queue.push_back(p);
                objective_of(p->partitions, true, objective);
                // Both sides' cores add up: 2 under the finished child and 3 under its sibling
                // allow 5 violations in the parent. p->lowerBound still holds only the sibling's
                // share at this point.
                const int64_t k = static_cast<int64_t>(c->lowerBound + p->lowerBound);
                const bool c_enc = c->encoder->hasCardEncoding();
                const bool p_enc = p->encoder->hasCardEncoding();
                // If neither side has an encoding, both branches are skipped: each side has as
                // many relaxed soft clauses as cores, so the sum needs no limit either.
                if (c_enc && p_enc) {
                    if (!p->encoder->addCardinality(*c->encoder, k)) return result_status::error;
                    p->encodingAssumptions->clear();
                    p->encoder->incUpdateCardinality(none, objective, k, *p->encodingAssumptions);
                } else if (c_enc || p_enc) {
                    // The side without an encoding: C, or the partitions P took from its first child.
                    zt::zt_vector<int> other;
                    if (p_enc) {
                        other = c->partitions;
                    } else {
                        // The children's partitions are disjoint and stored one after the other,
                        // so an equal front element means that C is the first child. With P
                        // holding 4, 1, 7 and C holding 4, 1, the other side is 7; with C holding
                        // 7 it is 4, 1.
                        const bool c_first = p->partitions.front() == c->partitions.front();
                        const size_t n_c = c->partitions.size();
                        if (c_first) other.assign(p->partitions.begin() + static_cast<long>(n_c), p->partitions.end());
                        else other.assign(p->partitions.begin(), p->partitions.end() - static_cast<long>(n_c));
                        p->encoder = c->encoder;
                        p->encodingAssumptions = c->encodingAssumptions;
                    }
                    objective_of(other, true, joined);
                    // With no relaxed soft clause on the other side there is nothing to join, and
                    // the assumptions taken over stay as they are.
                    if (!joined.empty()) {
                        p->encodingAssumptions->clear();
                        p->encoder->joinEncoding(joined, k);
                        p->encoder->incUpdateCardinality(none, objective, k, *p->encodingAssumptions);
                    }
                }
                // Released only after the merge has read it. Where the parent took this encoder
                // over, its shared pointer keeps it alive.
                c->encoder.reset();
                c->encodingAssumptions.reset();
            }
            // Runs for both children, so the parent starts its own search with the sum of the
            // cores below it.
            p->lowerBound += c->lowerBound;
            if (queue.empty()) return result_status::optimum;
            open_next();
            continue;
        }
        if (r != result_status::unsat) return ended(r);
        const zt::zt_vector<dade::Lit>& conflict = solver->get_conflict_list();
        // This exit must come before current is used, since current is null until the first model
        // has been found.
        if (sat_calls == 0 || conflict.empty()) return result_status::unsat;
        ++current->lowerBound;
        ++lbCost;
        ++unsat_calls;
        if (lbCost == ubCost) return result_status::optimum;
        core_size_sum += conflict.size();
        relax_core(conflict, joined);
        // Only this node's partitions return to the scope, and the bound that follows is the
        // node's own lowerBound, not lbCost, which also counts cores from other subtrees.
        rebuild_scope(current->partitions, objective, assumptions);
        bound_objective(*current->encoder, joined, objective, static_cast<int64_t>(current->lowerBound),
                        *current->encodingAssumptions);
        assumptions.insert(assumptions.end(), current->encodingAssumptions->begin(),
                           current->encodingAssumptions->end());
    }
}

} // namespace omsat
