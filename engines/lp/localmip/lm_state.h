#pragma once
// The changing state of one local MIP search: per-variable values and tabu steps, per-constraint
// weights and left-hand sides, the unsat set (constant-time insert and remove: each constraint
// stores its position) and the moves' scratch lists, reserved once per search and refilled.
// Indices are the model's; constraint 0 is the objective and never enters the unsat set.
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace zt::lmip {

struct local_var {
    double nowValue = 0.0;
    double bestValue = 0.0;
    size_t allowIncStep = 0;
    size_t allowDecStep = 0;
    size_t lastIncStep = 0;
    size_t lastDecStep = 0;

    void clear() { *this = local_var(); }
    void print() const;
};

struct local_con {
    size_t weight = 1;
    size_t posInUnsatConIdxs = 0;
    double RHS = 0.0;
    double LHS = 0.0;
    double tolerance = 0.0;

    // Complementary for every number; both false for a NaN left-hand side.
    bool SAT() const { return LHS < RHS + tolerance; }
    bool UNSAT() const { return LHS >= RHS + tolerance; }
    void clear() { *this = local_con(); }
    void print() const;
};

struct local_var_util {
    std::vector<local_var> varSet;
    std::vector<double> lowerDeltaInLiftMove; // per objective term
    std::vector<double> upperDeltaInLifiMove; // per objective term
    std::vector<double> tempDeltas;
    std::vector<size_t> tempVarIdxs;
    std::vector<bool> scoreTable; // binaries already scored within the current move
    std::vector<size_t> binaryIdx;
    std::unordered_set<size_t> affectedVar;

    // n variables, m objective terms; existing entries keep their values.
    void Allocate(size_t n, size_t m);
    local_var& GetVar(size_t i) { return varSet[i]; }
    const local_var& GetVar(size_t i) const { return varSet.at(i); }
    void clear();
    void print() const;
};

struct local_con_util {
    std::vector<local_con> conSet;
    std::vector<size_t> unsatConIdxs;
    std::vector<size_t> tempUnsatConIdxs;
    std::vector<size_t> tempSatConIdxs;
    std::unordered_set<size_t> sampleSet;

    void Allocate(size_t n);
    local_con& GetCon(size_t i) { return conSet[i]; }
    const local_con& GetCon(size_t i) const { return conSet[i]; }
    void insertUnsat(size_t c) {
        conSet[c].posInUnsatConIdxs = unsatConIdxs.size();
        unsatConIdxs.push_back(c);
    }
    // c must be in the set; the last index moves into its position.
    void RemoveUnsat(size_t c) {
        if (unsatConIdxs.size() > 1) {
            const size_t p = conSet[c].posInUnsatConIdxs;
            const size_t last = unsatConIdxs.back();
            unsatConIdxs[p] = last;
            conSet[last].posInUnsatConIdxs = p;
        }
        unsatConIdxs.pop_back();
    }
    void clear();
    void print() const;
};

} // namespace zt::lmip
