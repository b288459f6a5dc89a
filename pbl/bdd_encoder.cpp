/*
 * Encodes a weighted sum with an upper and possibly a lower bound as a decision diagram, with a
 * literal for each node. Both encode and the estimate go through bddEncode, which resets the
 * tables, fixes the level order and walks the diagram by recursion or with an explicit stack. On
 * either path terminal settles decided branches, make_node adds the node clauses and add_root
 * finally demands the root. The tables and bounds are members, so runs must not overlap.
 */
#include "pbl/bdd_encoder.h"

#include <algorithm>

void BDD_Encoder::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode with BDD encoding");
    bddEncode(c, db, aux, true, 0);
}

int64_t BDD_Encoder::encodingValue(const SimplePBConstraint& c) {
    CountingClauseDatabase counter(config);
    AuxVarManager aux(1000000);
    // A trial run on a counting database with a clause budget. to_big is set when the budget ran
    // out, and the partial count is then discarded for -1.
    bddEncode(c, counter, aux, false, config->max_clauses_per_constraint);
    if (to_big) return -1;
    return valueFunction(counter.getNumberOfClauses(), aux.getBiggestReturnedAuxVar() - 1000000);
}

void BDD_Encoder::bddEncode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, bool really_encode,
                            int64_t max_clauses) {
    to_big = false;
    node_memo.clear();
    unique_table.clear();
    // K is the first forbidden sum, one above the upper bound. R = 0 in the one-sided case, so the
    // lower test in terminal does not bite for sums from 0 up.
    K = c.getLeq() + 1;
    two_sided = c.getComparator() == PBL::BOTH;
    R = two_sided ? c.getGeq() : 0;
    levels = c.getWeightedLiterals();
    std::sort(levels.begin(), levels.end(), PBL::WeightedLit::compVariable_des);
    true_lit = aux.getVariable();
    clause_.assign(1, true_lit);
    db.add_clause(clause_);
    // The recursion does not check a budget, so counting runs take the iterative path.
    if (config->use_recursive_bdd_test && really_encode && c.getComparator() == PBL::LEQ)
        recusiveEncoding(c, db, aux);
    else
        iterativeEncoding(c, db, aux, really_encode, max_clauses);
    node_memo.clear();
    unique_table.clear();
}

// rest is the weight still undecided, so sum + rest is the largest reachable sum. With R = 0 and K
// = 6, sum 2 and rest 3 is true, sum 6 is false, and sum 2 with rest 4 returns 0 for undecided. At
// rest = 0 one of the first three cases applies, so the walk stops before running past the last
// level.
int32_t BDD_Encoder::terminal(int64_t sum, int64_t rest) const {
    if (sum >= R && sum + rest < K) return true_lit;
    if (sum + rest < R) return -true_lit;
    if (sum >= K) return -true_lit;
    return 0;
}

// Returns the literal for "the bounds can still be met from here". Weights 2 (x) and 3 (y) with
// upper bound 3 give, in that order, -y for the node after x and a new variable n for the root,
// with the one clause {-y, -x, -n}.
int32_t BDD_Encoder::make_node(int level, int64_t sum, int32_t high, int32_t low, ClauseDatabase& db,
                               AuxVarManager& aux) {
    const int32_t x = levels[static_cast<size_t>(level)].lit;
    int32_t node;
    if (high == low) {
        node = high;
    } else if (auto it = config->use_real_robdds ? unique_table.find({x, high, low}) : unique_table.end();
               it != unique_table.end()) {
        node = it->second;
    } else {
        const int32_t T = true_lit, F = -true_lit;
        if (high == F && low == T) {
            node = -x;
        } else {
            node = aux.getVariable();
            auto emit = [&](std::initializer_list<int32_t> lits) {
                clause_.assign(lits.begin(), lits.end());
                db.add_clause(clause_);
                --budget_;
            };
            // With an upper bound alone, whatever fits with x true also fits with x false, so node
            // implies low without mentioning x.
            if (!two_sided) {
                if (low != T) emit({low, -node});
                if (high == F)
                    emit({-x, -node});
                else
                    emit({high, -x, -node});
            } else {
                if (high != T) {
                    if (high == F)
                        emit({-node, -x});
                    else
                        emit({-node, -x, high});
                }
                if (low != T) {
                    if (low == F)
                        emit({-node, x});
                    else
                        emit({-node, x, low});
                }
                // Follows from the two clauses above, but lets propagation act while x is still
                // open.
                if (high != T && low != T) {
                    if (high == F && low == F)
                        emit({-node});
                    else if (high == F)
                        emit({-node, low});
                    else if (low == F)
                        emit({-node, high});
                    else
                        emit({-node, high, low});
                }
            }
        }
        if (config->use_real_robdds) unique_table[{x, high, low}] = node;
    }
    // Memoising every result (also merged and shared ones) only saves work; the diagram is the same.
    node_memo[{x, sum}] = node;
    return node;
}

void BDD_Encoder::add_root(const SimplePBConstraint& c, int32_t root, ClauseDatabase& db) {
    // Node clauses are definitions and were added without conditionals; the demand that the root
    // holds is what depends on them.
    db.addConditionals(c.getConditionals());
    clause_.assign(1, root);
    db.add_clause(clause_);
    db.popConditionals(c.getConditionals().size());
}

int32_t BDD_Encoder::buildBDD(int depth, int64_t sum, int64_t rest, ClauseDatabase& db, AuxVarManager& aux) {
    // Has to come before the access to levels, because depth may already be one past the last
    // level.
    if (const int32_t t = terminal(sum, rest)) return t;
    const PBL::WeightedLit& lv = levels[static_cast<size_t>(depth)];
    auto it = node_memo.find({lv.lit, sum});
    if (it != node_memo.end()) return it->second;
    const int32_t high = buildBDD(depth + 1, sum + lv.weight, rest - lv.weight, db, aux);
    const int32_t low = buildBDD(depth + 1, sum, rest - lv.weight, db, aux);
    return make_node(depth, sum, high, low, db, aux);
}

void BDD_Encoder::recusiveEncoding(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    add_root(c, buildBDD(0, 0, c.getMaxSum(), db, aux), db);
}

void BDD_Encoder::iterativeEncoding(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                                    bool really_encode, int64_t max_clauses) {
    // One frame per level plus one for the child of the last level, which terminal settles.
    stack.assign(levels.size() + 1, build_data{});
    stack[0].rest = c.getMaxSum();
    budget_ = max_clauses;
    int i = 0;
    for (;;) {
        // Counting mode also stops when the memo outgrows the budget: distinct sums can multiply
        // without adding clauses, and the estimate must stay bounded in time and memory.
        if (!really_encode && (budget_ < 0 || static_cast<int64_t>(node_memo.size()) > max_clauses)) {
            to_big = true;
            return;
        }
        build_data& b = stack[static_cast<size_t>(i)];
        if (b.result == 0) {
            if (const int32_t t = terminal(b.sum, b.rest)) {
                b.result = t;
            } else {
                const PBL::WeightedLit& lv = levels[static_cast<size_t>(i)];
                auto it = node_memo.find({lv.lit, b.sum});
                if (it != node_memo.end()) {
                    b.result = it->second;
                } else if (b.high == 0 || b.low == 0) {
                    // The same frame serves the high child first and then the low one; a 0 in high
                    // or low marks a child still to be computed.
                    build_data& child = stack[static_cast<size_t>(i) + 1];
                    child = build_data{b.rest - lv.weight, b.high == 0 ? b.sum + lv.weight : b.sum, 0, 0, 0};
                    ++i;
                    continue;
                } else {
                    b.result = make_node(i, b.sum, b.high, b.low, db, aux);
                }
            }
        }
        if (i == 0) break;
        const int32_t result = b.result;
        // Results are nonzero literals, so high == 0 shows reliably which child has just been
        // finished.
        build_data& parent = stack[static_cast<size_t>(--i)];
        if (parent.high == 0)
            parent.high = result;
        else
            parent.low = result;
    }
    add_root(c, stack[0].result, db);
}
