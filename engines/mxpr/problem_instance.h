#pragma once
// The preprocessor's weighted clause set. Literal codes: variable v (from 0) has 2v and 2v+1
// (negative); clauses keep their codes ascending without repetition. Weights are unsigned 64-bit,
// one per objective; HARDWEIGHT or an empty weight vector marks a hard clause. Clauses are only
// appended and flagged removed, so an index names one clause for the whole run. Occurrence lists
// hold live clauses only and are unordered, except that a label's soft unit clause is the first
// entry of its literal's list. Mutators log into `touched`. Single-threaded; no operation checks
// its indices (they are the callers' preconditions).
#include <cstdint>
#include <utility>

#include "core/zt_vector.h"
#include "engines/mxpr/touched_list.h"

namespace mxpr {

constexpr uint64_t HARDWEIGHT = 9223372036854775807ULL;

struct ClauseMP {
    ClauseMP(const zt::zt_vector<int>& literals, const zt::zt_vector<uint64_t>& weights);

    bool isHard() const;
    void makeHard();
    bool isWeightless() const;
    uint64_t weight(int obj) const;
    void addWeight(uint64_t w, int obj);
    void addLiteral(int l);
    void removeLiteral(int l);
    void replaceLiteral(int a, int b);
    void updateHash();

    zt::zt_vector<int> lit;
    zt::zt_vector<uint64_t> weights;
    uint64_t hash = 0;
};

class ProblemInstance {
public:
    ProblemInstance();
    ProblemInstance(const ProblemInstance&) = delete;
    ProblemInstance& operator=(const ProblemInstance&) = delete;

    // Loading from signed 1-based literals (never 0); each ends in base_init(top).
    void init1(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<uint64_t>& weights, uint64_t top);
    void init2(const zt::zt_vector<zt::zt_vector<int>>& clauses,
               const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top);
    void init3(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<zt::zt_vector<uint64_t>>& weights,
               uint64_t top);

    void addClause(const zt::zt_vector<int>& literals, const zt::zt_vector<uint64_t>& weights);
    int addVar();
    int getExcessVar();
    void removeClause(int c);
    void removeLiteralFromClause(int l, int c, bool log);
    void addLiteralToClause(int l, int c, bool log);
    void replaceLiteralInClause(int oldLit, int newLit, int c, bool log);
    void removeClauseFromLitClause(int c, int l);
    void removeClauseFromLitClauses(int c);
    void populateLitClauses(int c);

    // Weight operations on soft clauses; additions must not pass 2^64 - 1 (asserted).
    void pourAllWeight(int from, int to);
    zt::zt_vector<uint64_t> substractWeights(int c1, int c2);
    static bool wEqual(const zt::zt_vector<uint64_t>& a, const zt::zt_vector<uint64_t>& b);
    static bool wDominates(const zt::zt_vector<uint64_t>& a, const zt::zt_vector<uint64_t>& b);
    zt::zt_vector<uint64_t> getWeightSums() const;

    bool canSubsume(int a, int b) const;
    bool canSubsume1(int a, int b) const;
    bool isVarRemoved(int v) const;

    // Labels: labelMask bit j = label of objective j on 2v, bit 16+j on 2v+1.
    bool isLitLabel(int l) const;
    bool isLitLabel(int l, int obj) const;
    bool isLabelClause(int c) const;
    void mkLabel(int v, int obj, int pol);
    void unLabelPolarity(int v, int pol);
    int slabelPolarity(int v) const;
    int labelObjectives(int v) const;
    int labelObjective(int v) const;
    uint64_t labelWeight(int v, int obj) const;
    const zt::zt_vector<uint64_t>& labelLitWeights(int l) const;
    void updateLabelMask(int v);

    int objectives = 0;
    zt::zt_vector<ClauseMP> clauses;
    zt::zt_vector<zt::zt_vector<int>> litClauses;
    zt::zt_vector<int> isClauseRemoved;
    int vars = 0;
    int excessVar = 0;
    TouchedList touched;
    zt::zt_vector<uint32_t> labelMask;

private:
    void base_init(uint64_t top);
};

} // namespace mxpr
