/*
 * Counts true literals with a tree of adders, where outputs[m - 1] of a node is forced true once m
 * inputs below it are true. build splits the inputs through toCNF and adder and leaves the root's
 * outputs in cardinality_outlits; update then bounds them by unit clauses or assumptions, as
 * incremental_strategy selects. Under strategy 3 adder also stores each node, which incremental
 * needs to raise the bound and add to merge two trees. reset puts the strategy back to 0, so it
 * has to be set again before the next build.
 */
#include "engines/zavi/totalizer.h"

#include "core/static_string.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

void Totalizer::reset() {
    hasEncoding = false;
    tree_left.clear();
    tree_right.clear();
    tree_outputs.clear();
    tree_rhs.clear();
    blocking = lit_Undef;
    ilits.clear();
    cardinality_inlits.clear();
    cardinality_outlits.clear();
    incremental_strategy = 0;
    current_rhs = -1;
    disable_lits.clear();
    join_mode = false;
}

// i and j must not both be 0, which the callers skip. With i = 2 and j = 1, left[1] and right[0]
// together force outputs[2], a count of 3.
void Totalizer::pair_clause(const zt::zt_vector<dade::Lit>& left, const zt::zt_vector<dade::Lit>& right,
                            const zt::zt_vector<dade::Lit>& outputs, size_t i, size_t j) {
    if (i > 0 && j > 0) addTernaryClause(dade::neg(left[i - 1]), dade::neg(right[j - 1]), outputs[i + j - 1], blocking);
    else if (i > 0) addBinaryClause(dade::neg(left[i - 1]), outputs[i - 1], blocking);
    else addBinaryClause(dade::neg(right[j - 1]), outputs[j - 1], blocking);
}

void Totalizer::adder(const zt::zt_vector<dade::Lit>& left, const zt::zt_vector<dade::Lit>& right,
                      const zt::zt_vector<dade::Lit>& outputs) {
    const int64_t r = current_rhs;
    if (incremental_strategy == 3) {
        tree_left.push_back(left);
        tree_right.push_back(right);
        tree_outputs.push_back(outputs);
        tree_rhs.push_back(r);
    }
    for (size_t i = 0; i <= left.size(); ++i) {
        for (size_t j = 0; j <= right.size(); ++j) {
            if (i == 0 && j == 0) continue;
            // Sums up to r + 1 are needed, not just r: for r = 2 the sum 3 drives outputs[2], the
            // literal that is made false to hold the bound.
            if (static_cast<int64_t>(i + j) > r + 1) continue;
            pair_clause(left, right, outputs, i, j);
        }
    }
}

// Each leaf pops one literal from cardinality_inlits, so that list must hold as many literals as
// the root has outputs. Five outputs split into 2 and 3, and the 3 into 1 and 2. The node itself
// is added after its children, which leaves the root last in the stored tree.
void Totalizer::toCNF(const zt::zt_vector<dade::Lit>& outputs) {
    const size_t n = outputs.size();
    zt::zt_vector<dade::Lit> left, right;
    if (n >= 2) {
        const size_t half = n / 2;
        const auto take = [this](size_t count, zt::zt_vector<dade::Lit>& side) {
            if (count == 1) {
                side.push_back(cardinality_inlits.back());
                cardinality_inlits.pop_back();
            } else {
                for (size_t i = 0; i < count; ++i) side.push_back(freshLit());
            }
        };
        take(half, left);
        take(n - half, right);
        if (left.size() >= 2) toCNF(left);
        if (right.size() >= 2) toCNF(right);
    }
    adder(left, right, outputs);
}

bool Totalizer::build(const zt::zt_vector<dade::Lit>& lits, int64_t k) {
    cardinality_outlits.clear();
    hasEncoding = false;
    const int64_t n = static_cast<int64_t>(lits.size());
    if (k <= 0) {
        for (const dade::Lit l : lits) addUnitClause(dade::neg(l));
        return true;
    }
    // A bound of n cannot be exceeded, so no counter is made. Once join_mode is set under a
    // nonzero strategy it is built all the same, because join needs its outputs: two literals
    // joined under k = 3 arrive here with k = 2.
    if (k == n && (incremental_strategy == 0 || !join_mode)) return true;
    if (n == 0) return true;
    for (int64_t i = 0; i < n; ++i) cardinality_outlits.push_back(freshLit());
    cardinality_inlits = lits;
    current_rhs = k;
    if (incremental_strategy == 1) {
        const dade::Lit b = freshLit();
        // Every clause of a build carries its blocking literal, so a later unit clause on the old
        // one switches the whole old tree off.
        if (blocking != lit_Undef) disable_lits.push_back(blocking);
        blocking = b;
    }
    // A single input is its own counter: its node has the input as its only child.
    if (n == 1) adder(zt::zt_vector<dade::Lit>(), lits, cardinality_outlits);
    else toCNF(cardinality_outlits);
    join_mode = true;
    hasEncoding = true;
    ilits = lits;
    return true;
}

void Totalizer::bound_assumptions(int64_t k, zt::zt_vector<dade::Lit>& assumptions) const {
    // With four outputs and k = 2, outputs[2] and outputs[3] are assumed false, ruling out counts
    // of 3 and 4. A negative k counts as 0.
    for (int64_t i = k < 0 ? 0 : k; i < static_cast<int64_t>(cardinality_outlits.size()); ++i)
        assumptions.push_back(dade::neg(cardinality_outlits[static_cast<size_t>(i)]));
}

bool Totalizer::update(int64_t k, const zt::zt_vector<dade::Lit>& lits, zt::zt_vector<dade::Lit>& assumptions) {
    switch (incremental_strategy) {
    case 0:
        // These units are permanent, so under strategy 0 the bound can only go down.
        for (int64_t i = k < 0 ? 0 : k; i < static_cast<int64_t>(cardinality_outlits.size()); ++i)
            addUnitClause(dade::neg(cardinality_outlits[static_cast<size_t>(i)]));
        return true;
    case 1:
        assumptions.clear();
        // The literal that build retires just below is not in this list yet; it gets its unit at
        // the next update and until then is merely no longer assumed false.
        for (const dade::Lit d : disable_lits) addUnitClause(d);
        build(lits, k);
        if (blocking != lit_Undef) assumptions.push_back(dade::neg(blocking));
        for (int64_t i = k < 0 ? 0 : k; i < static_cast<int64_t>(cardinality_outlits.size()); ++i)
            addUnitClause(dade::neg(cardinality_outlits[static_cast<size_t>(i)]));
        return true;
    case 2:
        assumptions.clear();
        // No clauses are added here, so k must not pass the bound of the build: outputs for higher
        // sums are not driven by anything.
        bound_assumptions(k, assumptions);
        return true;
    case 3:
        incremental(k);
        assumptions.clear();
        bound_assumptions(k, assumptions);
        return true;
    default: break;
    }
    const int s = incremental_strategy;
    log_line(log_error, "update", __LINE__, [s] { return zt::ssb("Error: No incremental strategy (%d)", s).c_str(); });
    return false;
}

void Totalizer::incremental(int64_t k) {
    for (size_t c = 0; c < tree_left.size(); ++c) {
        const auto& left = tree_left[c];
        const auto& right = tree_right[c];
        const auto& outputs = tree_outputs[c];
        for (size_t i = 0; i <= left.size(); ++i) {
            for (size_t j = 0; j <= right.size(); ++j) {
                if (i == 0 && j == 0) continue;
                const int64_t s = static_cast<int64_t>(i + j);
                // Adds only the sums the node lacks: from bound 1 to 3 these are 3 and 4, since 2
                // was encoded at first. A k at or below the node's bound adds nothing.
                if (s > tree_rhs[c] + 1 && s <= k + 1) pair_clause(left, right, outputs, i, j);
            }
        }
        if (k > tree_rhs[c]) tree_rhs[c] = k;
    }
}

bool Totalizer::join(const zt::zt_vector<dade::Lit>& lits, int64_t k) {
    if (lits.empty()) return true;
    // build overwrites the outputs, the bound and the input list, so all three are copied before
    // the new literals get their own tree.
    const zt::zt_vector<dade::Lit> left = cardinality_outlits;
    const int64_t saved_rhs = current_rhs;
    const zt::zt_vector<dade::Lit> saved_inputs = ilits;
    if (lits.size() == 1) {
        // A single literal is already its own counter of one output.
        cardinality_outlits.assign(1, lits[0]);
    } else {
        build(lits, std::min<int64_t>(k, static_cast<int64_t>(lits.size())));
    }
    const zt::zt_vector<dade::Lit> right = cardinality_outlits;
    cardinality_outlits.clear();
    for (size_t i = 0; i < left.size() + right.size(); ++i) cardinality_outlits.push_back(freshLit());
    current_rhs = k;
    adder(left, right, cardinality_outlits);
    current_rhs = saved_rhs;
    ilits = saved_inputs;
    ilits.insert(ilits.end(), lits.begin(), lits.end());
    hasEncoding = true;
    return true;
}

void Totalizer::add(Totalizer& other, int64_t k) {
    if (tree_outputs.empty() || other.tree_outputs.empty()) return;
    // The root is the last stored node, so it has to be taken before the other tree's nodes are
    // appended; afterwards the last one is the other root. Without stored nodes on both sides the
    // call does nothing.
    const zt::zt_vector<dade::Lit> left = tree_outputs.back();
    for (size_t c = 0; c < other.tree_left.size(); ++c) {
        tree_left.push_back(other.tree_left[c]);
        tree_right.push_back(other.tree_right[c]);
        tree_outputs.push_back(other.tree_outputs[c]);
        tree_rhs.push_back(other.tree_rhs[c]);
    }
    const zt::zt_vector<dade::Lit> right = tree_outputs.back();
    cardinality_outlits.clear();
    for (size_t i = 0; i < left.size() + right.size(); ++i) cardinality_outlits.push_back(freshLit());
    current_rhs = k;
    adder(left, right, cardinality_outlits);
}

} // namespace omsat
