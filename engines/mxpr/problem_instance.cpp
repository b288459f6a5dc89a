/*
 * Holds the clause set that the preprocessing techniques edit, together with an index from each
 * literal to the clauses containing it. The init methods read signed literals, and base_init turns
 * them into codes, sorts them and builds the index. Later edits go through methods that change
 * clause and index together and report to touched, from which techniques fetch what to look at
 * again. Removed clauses keep their slot, so clause numbers stay valid. Label queries combine a
 * bit mask per variable with the first clause in a literal's list, so the order of that list
 * matters.
 */
#include "engines/mxpr/problem_instance.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace mxpr {

namespace {

void add_no_wrap(uint64_t& to, uint64_t w) {
    // Compares w with the remaining room, because a test on the finished sum would come after the
    // wrap.
    assert(w <= std::numeric_limits<uint64_t>::max() - to && "weight sum passes 2^64 - 1");
    to += w;
}

// Maps variable x to index x - 1, with the sign in the lowest bit: 3 becomes 4 and -3 becomes 5. x
// must not be 0, which would give -1.
int code_of(int x) {
    return x > 0 ? 2 * (x - 1) : 2 * (-x) - 1;
}

} // namespace

ClauseMP::ClauseMP(const zt::zt_vector<int>& literals, const zt::zt_vector<uint64_t>& w) : lit(literals), weights(w) {
    updateHash();
}

// A 64-bit signature with one bit per literal code modulo 64. Codes 1 and 65 share a bit, so
// signatures can refute a subset but not prove one.
void ClauseMP::updateHash() {
    hash = 0;
    for (const int l : lit) hash |= uint64_t{1} << (static_cast<unsigned>(l) % 64);
}

// A clause without weights is hard, because the loop then finds nothing to object to; makeHard
// relies on this.
bool ClauseMP::isHard() const {
    for (const uint64_t w : weights)
        if (w != HARDWEIGHT) return false;
    return true;
}

void ClauseMP::makeHard() {
    weights.clear();
}

// An empty weight list means hard, not free, so it must be ruled out before the loop.
bool ClauseMP::isWeightless() const {
    if (weights.empty()) return false;
    for (const uint64_t w : weights)
        if (w != 0) return false;
    return true;
}

// Objectives past the end of the list count as weight 0, so weight lists may be of different
// lengths.
uint64_t ClauseMP::weight(int obj) const {
    if (weights.empty()) return HARDWEIGHT;
    return static_cast<size_t>(obj) < weights.size() ? weights[static_cast<size_t>(obj)] : 0;
}

// Fills skipped objectives with 0, so adding 5 for objective 1 to an empty list gives {0, 5}. A
// clause without weights counts as hard, so an ordinary weight added here turns it soft.
void ClauseMP::addWeight(uint64_t w, int obj) {
    if (weights.size() < static_cast<size_t>(obj) + 1) weights.resize(static_cast<size_t>(obj) + 1, 0);
    add_no_wrap(weights[static_cast<size_t>(obj)], w);
}

// Keeps the literals ascending but does not look for duplicates; addLiteralToClause does that
// before calling.
void ClauseMP::addLiteral(int l) {
    lit.insert(std::upper_bound(lit.begin(), lit.end(), l), l);
    updateHash();
}

void ClauseMP::removeLiteral(int l) {
    const auto it = std::find(lit.begin(), lit.end(), l);
    if (it == lit.end()) return;
    lit.erase(it);
    // The hash is rebuilt, since the removed literal's bit may still belong to another literal.
    updateHash();
}

// Does nothing if a is absent. Replacing 2 by 7 in {2, 6, 9} gives {7, 6, 9} and, after one swap,
// {6, 7, 9}. b must not already be in the clause, as duplicates are not merged.
void ClauseMP::replaceLiteral(int a, int b) {
    auto it = std::find(lit.begin(), lit.end(), a);
    if (it == lit.end()) return;
    *it = b;
    // Bubble b to its sorted place; the rest stays ascending.
    while (it + 1 != lit.end() && *(it + 1) < *it) {
        std::iter_swap(it, it + 1);
        ++it;
    }
    while (it != lit.begin() && *(it - 1) > *it) {
        std::iter_swap(it, it - 1);
        --it;
    }
    updateHash();
}

ProblemInstance::ProblemInstance() : touched(*this) {}

void ProblemInstance::init1(const zt::zt_vector<zt::zt_vector<int>>& in, const zt::zt_vector<uint64_t>& weights,
                            uint64_t top) {
    objectives = 1;
    clauses.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        // Clauses beyond the end of the weight list get top and so become hard, as does any weight
        // of at least top.
        const uint64_t w = i < weights.size() ? weights[i] : top;
        clauses.emplace_back(in[i], w < top ? zt::zt_vector<uint64_t>{w} : zt::zt_vector<uint64_t>{});
    }
    base_init(top);
}

void ProblemInstance::init2(const zt::zt_vector<zt::zt_vector<int>>& in,
                            const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top) {
    objectives = 2;
    clauses.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const auto w = i < weights.size() ? weights[i] : std::pair<uint64_t, uint64_t>{top, top};
        // Both weights must lie below top; a clause weighted {3, top} is hard.
        const bool soft = w.first < top && w.second < top;
        clauses.emplace_back(in[i], soft ? zt::zt_vector<uint64_t>{w.first, w.second} : zt::zt_vector<uint64_t>{});
    }
    base_init(top);
}

void ProblemInstance::init3(const zt::zt_vector<zt::zt_vector<int>>& in,
                            const zt::zt_vector<zt::zt_vector<uint64_t>>& weights, uint64_t top) {
    objectives = 0;
    clauses.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        // A missing weight list stays empty, which means hard. The number of objectives is the
        // length of the longest list, and single weights of at least top are handled in base_init.
        const zt::zt_vector<uint64_t> w = i < weights.size() ? weights[i] : zt::zt_vector<uint64_t>{};
        objectives = std::max(objectives, static_cast<int>(w.size()));
        clauses.emplace_back(in[i], w);
    }
    base_init(top);
}

// Shared last step of the three init methods. The variable count has to be taken while the
// literals are still signed, and the index can only be filled once they are sorted, unique codes.
void ProblemInstance::base_init(uint64_t top) {
    excessVar = 0;
    // Starting at 1 leaves at least one variable even for empty input, which getExcessVar depends
    // on.
    int maxVar = 1;
    for (const ClauseMP& c : clauses)
        for (const int x : c.lit) maxVar = std::max(maxVar, std::abs(x));
    vars = maxVar;
    for (ClauseMP& c : clauses) {
        for (int& x : c.lit) x = code_of(x);
        if (std::any_of(c.weights.begin(), c.weights.end(), [top](uint64_t w) { return w >= top; })) c.makeHard();
        std::sort(c.lit.begin(), c.lit.end());
        c.lit.erase(std::unique(c.lit.begin(), c.lit.end()), c.lit.end());
        // The constructor hashed the signed literals, so the hash has to be computed anew from the
        // codes.
        c.updateHash();
    }
    labelMask.assign(static_cast<size_t>(vars), 0);
    litClauses.assign(2 * static_cast<size_t>(vars), {});
    isClauseRemoved.assign(clauses.size(), 0);
    touched.init(vars);
    for (size_t c = 0; c < clauses.size(); ++c) populateLitClauses(static_cast<int>(c));
}

// Expects literal codes that are already ascending and unique, since nothing is sorted here. The
// removal flag is added before touched is told, so all tables cover the new clause by then.
void ProblemInstance::addClause(const zt::zt_vector<int>& literals, const zt::zt_vector<uint64_t>& weights) {
    const int c = static_cast<int>(clauses.size());
    clauses.emplace_back(literals, weights);
    populateLitClauses(c);
    isClauseRemoved.push_back(0);
    touched.modClause(c);
}

// Appends the lists for the two new codes, keeping litClauses at twice vars, and returns the old
// count: with 5 variables it returns 5, whose literals are 10 and 11. The growth can invalidate
// references into litClauses.
int ProblemInstance::addVar() {
    litClauses.emplace_back();
    litClauses.emplace_back();
    labelMask.push_back(0);
    touched.addVar();
    return vars++;
}

int ProblemInstance::getExcessVar() {
    // 0 means not created yet. That is unambiguous because variable 0 exists after any init, so
    // addVar cannot return 0.
    if (excessVar == 0) excessVar = addVar();
    return excessVar;
}

// The clause keeps its literals and its number; only the flag and the occurrence lists change.
// Loops over a literal's list must therefore copy it, restart or delay the removal.
void ProblemInstance::removeClause(int c) {
    touched.touchClause(c);
    isClauseRemoved[static_cast<size_t>(c)] = 1;
    removeClauseFromLitClauses(c);
}

void ProblemInstance::removeLiteralFromClause(int l, int c, bool log) {
    if (log) {
        // Recorded while the clause still holds the literal. This comes before the membership
        // test, so a literal that is absent is reported too.
        touched.modClause(c);
        touched.touchLiteral(l);
    }
    ClauseMP& cl = clauses[static_cast<size_t>(c)];
    if (std::find(cl.lit.begin(), cl.lit.end(), l) == cl.lit.end()) return;
    cl.removeLiteral(l);
    removeClauseFromLitClause(c, l);
}

void ProblemInstance::addLiteralToClause(int l, int c, bool log) {
    ClauseMP& cl = clauses[static_cast<size_t>(c)];
    // Skipping a literal already present keeps clauses free of duplicates and lists each clause
    // once per literal.
    if (std::binary_search(cl.lit.begin(), cl.lit.end(), l)) return;
    if (log) touched.modClause(c);
    cl.addLiteral(l);
    litClauses[static_cast<size_t>(l)].push_back(c);
}

// newLit must not be in the clause yet, otherwise both the clause and newLit's list would hold it
// twice.
void ProblemInstance::replaceLiteralInClause(int oldLit, int newLit, int c, bool log) {
    ClauseMP& cl = clauses[static_cast<size_t>(c)];
    if (std::find(cl.lit.begin(), cl.lit.end(), oldLit) == cl.lit.end()) return;
    if (log) {
        touched.modClause(c);
        touched.touchLiteral(oldLit);
    }
    cl.replaceLiteral(oldLit, newLit);
    removeClauseFromLitClause(c, oldLit);
    litClauses[static_cast<size_t>(newLit)].push_back(c);
}

void ProblemInstance::removeClauseFromLitClause(int c, int l) {
    zt::zt_vector<int>& occ = litClauses[static_cast<size_t>(l)];
    for (size_t i = 0; i < occ.size(); ++i) {
        if (occ[i] != c) continue;
        // Filling the hole with the last entry avoids shifting but changes the order, and can put
        // a different clause at the front that label queries read.
        occ[i] = occ.back();
        occ.pop_back();
        return;
    }
}

void ProblemInstance::removeClauseFromLitClauses(int c) {
    for (const int l : clauses[static_cast<size_t>(c)].lit) removeClauseFromLitClause(c, l);
}

void ProblemInstance::populateLitClauses(int c) {
    for (const int l : clauses[static_cast<size_t>(c)].lit) litClauses[static_cast<size_t>(l)].push_back(c);
}

// Moves every objective's weight and leaves zeros behind, so pouring twice counts once. {3} poured
// into {1, 2} leaves {0} and {4, 2}. Both clauses must be soft and distinct.
void ProblemInstance::pourAllWeight(int from, int to) {
    ClauseMP& f = clauses[static_cast<size_t>(from)];
    ClauseMP& t = clauses[static_cast<size_t>(to)];
    assert(!f.isHard() && !t.isHard());
    if (t.weights.size() < f.weights.size()) t.weights.resize(f.weights.size(), 0);
    for (size_t i = 0; i < f.weights.size(); ++i) {
        add_no_wrap(t.weights[i], f.weights[i]);
        f.weights[i] = 0;
    }
}

// Takes the common part of two weight lists out of both and returns it: {5, 2} and {3, 4} give {3,
// 2} and leave {2, 0} and {0, 2}. Objectives that only one list has are untouched.
zt::zt_vector<uint64_t> ProblemInstance::substractWeights(int c1, int c2) {
    zt::zt_vector<uint64_t>& w1 = clauses[static_cast<size_t>(c1)].weights;
    zt::zt_vector<uint64_t>& w2 = clauses[static_cast<size_t>(c2)].weights;
    const size_t n = std::min(w1.size(), w2.size());
    zt::zt_vector<uint64_t> result(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t m = std::min(w1[i], w2[i]);
        result[i] = m;
        w1[i] -= m;
        w2[i] -= m;
    }
    return result;
}

// Missing entries count as 0, so {3} equals {3, 0}. An empty list thus compares as zero weights,
// not as hard.
bool ProblemInstance::wEqual(const zt::zt_vector<uint64_t>& a, const zt::zt_vector<uint64_t>& b) {
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if ((i < a.size() ? a[i] : 0) != (i < b.size() ? b[i] : 0)) return false;
    return true;
}

// True when a is at least b in every objective: {3, 1} dominates {3}, but not the other way round.
bool ProblemInstance::wDominates(const zt::zt_vector<uint64_t>& a, const zt::zt_vector<uint64_t>& b) {
    for (size_t i = 0; i < b.size(); ++i)
        if ((i < a.size() ? a[i] : 0) < b[i]) return false;
    return true;
}

zt::zt_vector<uint64_t> ProblemInstance::getWeightSums() const {
    zt::zt_vector<uint64_t> sums(static_cast<size_t>(std::max(objectives, 0)), 0);
    for (size_t c = 0; c < clauses.size(); ++c) {
        const ClauseMP& cl = clauses[c];
        if (isClauseRemoved[c] || cl.isHard()) continue;
        for (size_t i = 0; i < cl.weights.size() && i < sums.size(); ++i) add_no_wrap(sums[i], cl.weights[i]);
    }
    return sums;
}

// Compares signatures only: false proves that a is not a subset of b, true merely allows it, and a
// literal test has to follow.
bool ProblemInstance::canSubsume(int a, int b) const {
    const uint64_t ha = clauses[static_cast<size_t>(a)].hash;
    return (ha & clauses[static_cast<size_t>(b)].hash) == ha;
}

bool ProblemInstance::canSubsume1(int a, int b) const {
    return canSubsume(a, b) || canSubsume(b, a);
}

bool ProblemInstance::isVarRemoved(int v) const {
    return litClauses[2 * static_cast<size_t>(v)].empty() && litClauses[2 * static_cast<size_t>(v) + 1].empty();
}

// The low 16 bits of a mask mark the objectives where the positive literal is a label, the high 16
// those of the negative one. Mask 0x00020001 means positive for objective 0 and negative for
// objective 1.
bool ProblemInstance::isLitLabel(int l) const {
    const uint32_t mask = labelMask[static_cast<size_t>(l >> 1)];
    return (l & 1) ? (mask >> 16) != 0 : (mask & 0xFFFFu) != 0;
}

bool ProblemInstance::isLitLabel(int l, int obj) const {
    const uint32_t mask = labelMask[static_cast<size_t>(l >> 1)];
    return (mask >> ((l & 1) ? 16 + obj : obj)) & 1u;
}

bool ProblemInstance::isLabelClause(int c) const {
    const ClauseMP& cl = clauses[static_cast<size_t>(c)];
    return !cl.isHard() && cl.lit.size() == 1 && isLitLabel(cl.lit[0]);
}

// Clears both bits of the objective first, so the variable has one polarity per objective.
// Objective 1 with pol 2 sets bit 17. obj must be below 16.
void ProblemInstance::mkLabel(int v, int obj, int pol) {
    uint32_t& mask = labelMask[static_cast<size_t>(v)];
    mask &= ~((1u << obj) | (1u << (16 + obj)));
    mask |= pol == 1 ? (1u << obj) : (1u << (16 + obj));
}

void ProblemInstance::unLabelPolarity(int v, int pol) {
    // Keeps the other half: polarity 1 clears the low bits for all objectives, any other value
    // clears the high ones.
    labelMask[static_cast<size_t>(v)] &= pol == 1 ? 0xFFFF0000u : 0x0000FFFFu;
}

// 1 or 2 if just that side has label bits; 0 covers both the variable without labels and the one
// labelled on both sides.
int ProblemInstance::slabelPolarity(int v) const {
    const uint32_t mask = labelMask[static_cast<size_t>(v)];
    const bool pos = (mask & 0xFFFFu) != 0, neg = (mask >> 16) != 0;
    if (pos && !neg) return 1;
    if (neg && !pos) return 2;
    return 0;
}

int ProblemInstance::labelObjectives(int v) const {
    // Counts mask bits, so an objective present in both polarities counts twice.
    return __builtin_popcount(labelMask[static_cast<size_t>(v)]);
}

// Index of the single objective the variable labels, in either polarity, or -1 if there are none
// or several. Mask 0x00040004 folds to 4 and gives objective 2, provided there are at least three
// objectives.
int ProblemInstance::labelObjective(int v) const {
    const uint32_t mask = labelMask[static_cast<size_t>(v)];
    const uint32_t u = (mask & 0xFFFFu) | (mask >> 16);
    if (u == 1) return 0;
    if (u == 2) return 1;
    for (int i = 2; i < objectives && i < 16; ++i)
        if (u == (1u << i)) return i;
    return -1;
}

uint64_t ProblemInstance::labelWeight(int v, int obj) const {
    const uint32_t mask = labelMask[static_cast<size_t>(v)];
    int l;
    // The positive side wins if both are marked for this objective.
    if ((mask >> obj) & 1u) l = 2 * v;
    else if ((mask >> (16 + obj)) & 1u) l = 2 * v + 1;
    else return 0;
    const zt::zt_vector<int>& occ = litClauses[static_cast<size_t>(l)];
    if (occ.empty()) return 0;
    // The label's soft unit has to be first in the list, because no other clause is looked at.
    const zt::zt_vector<uint64_t>& w = clauses[static_cast<size_t>(occ[0])].weights;
    return static_cast<size_t>(obj) < w.size() ? w[static_cast<size_t>(obj)] : 0;
}

// The literal's list must not be empty. The reference points into clauses, so adding a clause can
// invalidate it.
const zt::zt_vector<uint64_t>& ProblemInstance::labelLitWeights(int l) const {
    return clauses[static_cast<size_t>(litClauses[static_cast<size_t>(l)][0])].weights;
}

// Rebuilds the mask from the first clause in each literal's list, discarding the old bits. Only
// hardness is tested, so a soft clause in front must already be the literal's unit. Weights {0, 4}
// on the negative side set bit 17, since zero weights mark nothing.
void ProblemInstance::updateLabelMask(int v) {
    uint32_t mask = 0;
    for (int side = 1; side >= 0; --side) {
        const zt::zt_vector<int>& occ = litClauses[2 * static_cast<size_t>(v) + static_cast<size_t>(side)];
        if (occ.empty()) continue;
        const ClauseMP& first = clauses[static_cast<size_t>(occ[0])];
        if (first.isHard()) continue;
        for (size_t i = 0; i < first.weights.size() && i < 16; ++i)
            if (first.weights[i] != 0) mask |= 1u << (side ? 16 + i : i);
    }
    labelMask[static_cast<size_t>(v)] = mask;
}

} // namespace mxpr
