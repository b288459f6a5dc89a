/*
 * Holds the solver's state and the operations that work on it. Clauses live in one arena and are
 * named by CRef from the clause lists, the watch lists and the reasons of assigned variables.
 * Assignments go onto a trail that levelStarts divides into decision levels; propagate consumes it
 * from propagateHead and cancelUntil takes it back. newVar must create a variable before a clause
 * uses it, because it extends the per-variable arrays and watch lists.
 */
#pragma once
// glu::Solver: the expression library's own single-threaded CDCL SAT solver. It owns its clause
// arena, watch lists and per-variable arrays; it logs nothing and throws std::bad_alloc on memory
// exhaustion (std::length_error for a clause longer than the clause record can hold).
#include "bxpr/glu/containers.h"
#include "bxpr/glu/solver_types.h"

#include <cstdint>

namespace glu {

class Solver {
public:
    // How a variable got its value. cancelUntil does not reset this record, so it is meaningful
    // only while the variable is assigned.
    struct VarData {
        // CRef_Undef when no clause implied the value, as for unit facts.
        CRef reason;
        int level;
    };
    struct Watcher {
        CRef cref;
        // Another literal of the same clause. If it is true the clause is satisfied, and
        // propagation can skip reading the arena.
        Lit blocker;
        // Ignores the blocker, which changes as watchers are rewritten while the clause stays the
        // same.
        bool operator==(const Watcher& o) const { return cref == o.cref; }
    };
    // Looks the mark up in the arena, so the words of a deleted clause must stay in place until
    // its watchers are cleaned out.
    struct WatcherDeleted {
        const ClauseAllocator* ca;
        bool operator()(const Watcher& w) const { return (*ca)[w.cref].deletion() == 1; }
    };
    struct VarOrderLt {
        const vec<double>* activity;
        // Higher activity counts as smaller, which puts the most active variable at the front of
        // the heap.
        bool operator()(int a, int b) const { return (*activity)[a] > (*activity)[b]; }
    };
    using WatchLists = OccLists<Lit, Watcher, WatcherDeleted>;

    Solver();
    // A copy needs its own watcher predicates and heap order: both hold pointers, and a memberwise
    // copy would go on reading the source's arena and activities.
    Solver(const Solver& other);
    Solver& operator=(const Solver&) = delete;
    virtual ~Solver();

    virtual int newVar(bool negativeFirst = true, bool decisionFlag = true);
    virtual bool addClause_(vec<Lit>& lits);
    virtual void garbageCollect();
    virtual lbool solve_(bool doSimp = true, bool turnOffSimp = false);
    virtual void reduceDB();
    virtual void relocAll(ClauseAllocator& target);

    void attachClause(CRef ref);
    void detachClause(CRef ref, bool eager = false);
    void attachClausePurgatory(CRef ref);
    void detachClausePurgatory(CRef ref, bool eager = false);
    void removeClause(CRef ref, bool unaryListed = false);
    bool satisfied(const Clause& c) const;
    void removeSatisfied(vec<CRef>& list);
    bool locked(const Clause& c, CRef ref) const;

    void uncheckedEnqueue(Lit p, CRef reason = CRef_Undef);
    CRef propagate();
    CRef propagateUnaryWatches(Lit p);
    void cancelUntil(uint64_t level);
    void rebuildOrderHeap();
    bool simplify();

    // Changes how satisfied tests clauses and how propagate picks a new watch. Until
    // initNbInitialVars lowers the bound from the largest int, no variable counts as a selector.
    void setIncrementalMode() { incrementalMode = 1; }
    void initNbInitialVars(int n) { initialVarBound = n; }
    bool isIncremental() const { return incrementalMode != 0; }

    lbool search(int);
    void analyze(CRef conflictRef, vec<Lit>& newClause, vec<Lit>& selectors, int& backjumpLevel,
                 unsigned& learntLbd, unsigned& learntLeading);
    void analyzeFinal(Lit p, vec<Lit>& assumptionConflict);
    bool litRedundant(Lit p, unsigned levelMask);
    void minimisationWithBinaryResolution(vec<Lit>& newClause);
    Lit pickBranchLit();

    // Queries.
    int nVars() const { return static_cast<int>(varData.size()); }
    uint64_t nClauses() const { return originalClauses.size(); }
    uint64_t nLearnts() const { return learntClauses.size(); }
    lbool value(int v) const { return assignment[static_cast<uint64_t>(v)]; }
    // The sign flips the stored value: with variable 3 false (1), literal 7 gives 1 ^ 1 = 0, true.
    lbool value(Lit p) const { return assignment[static_cast<uint64_t>(var(p))] ^ sign(p); }
    int level(int v) const { return varData[static_cast<uint64_t>(v)].level; }
    CRef reason(int v) const { return varData[static_cast<uint64_t>(v)].reason; }
    // Level 0 has no entry in levelStarts; what is assigned there holds without any decision.
    int decisionLevel() const { return static_cast<int>(levelStarts.size()); }
    bool isSelector(int v) const { return incrementalMode != 0 && v > initialVarBound; }
    void setDecisionVar(int v, bool b);
    double drand();
    const ClauseAllocator& arena() const { return clauseArena; }
    ClauseAllocator& arena() { return clauseArena; }

    // Parameters.
    double restartLbdFactor = 0.8;
    double blockTrailFactor = 1.4;
    // The constructor sizes the queue from this, so a later change does not resize it. The same
    // holds for recentTrailCapacity.
    double recentLbdCapacity = 50;
    double recentTrailCapacity = 5000;
    // Copied into reduceInterval at construction; changing it afterwards does not alter that copy.
    int firstReduceInterval = 2000;
    int reduceIntervalIncrement = 300;
    int reduceIntervalBonus = 1000;
    unsigned protectLbdLimit = 30;
    uint64_t binMinimiseSizeLimit = 30;
    unsigned binMinimiseLbdLimit = 6;
    double variableDecay = 0.8;
    double variableDecayMax = 0.95;
    double learntDecay = 0.999;
    double randomPickRate = 0.0;
    // Must stay above 0 and below 2147483647 for drand to work.
    double randomState = 91648253;
    int minimisationMode = 2;
    int phaseSavingMode = 2;
    bool randomPolarity = false;
    // Read by newVar, so it affects only variables created after it is set.
    bool randomInitActivity = false;
    // Share of wasted arena words above which simplify collects garbage: at 0.2, an arena of
    // 1000000 words is collected once more than 200000 are wasted.
    double garbageFraction = 0.2;
    bool unaryWatchesEnabled = false;
    bool promoteOnConflict = true;
    bool pruneSatisfiedOriginals = true;
    bool lbdBySize = false;
    uint64_t lbdBySizeLimit = 12;

    // Statistics.
    uint64_t promotedClauses = 0, originalsInAnalysis = 0, levelSumAtConflicts = 0, removedLearnts = 0;
    uint64_t binResolutionShrinks = 0, learntsLbdAtMost2 = 0, binaryLearnts = 0, unitLearnts = 0;
    uint64_t reductions = 0, solveCalls = 0, searchCalls = 0, decisionCount = 0, randomDecisionCount = 0;
    uint64_t propagationCount = 0, conflictCount = 0, conflictTally = 0;
    uint64_t blockedRestarts = 0, blockedRestartRuns = 0, lastBlockedSearch = 0, decisionVarCount = 0;
    // The first two are more than statistics: attachClause and detachClause keep them current, and
    // simplify sets its countdown from their sum.
    uint64_t originalLiterals = 0, learntLiterals = 0, literalsBeforeMinimise = 0, literalsAfterMinimise = 0;
    int satAnswers = 0, unsatAnswers = 0;

    // State.
    bool consistent = true;
    double varActivityInc = 1.0;
    double clauseActivityInc = 1.0;
    // Trail length at the last full simplify; -1 matches no length, so the first call is not
    // skipped on this account.
    int simplifiedAtAssigns = -1;
    int64_t simplifyCountdown = 0;
    int reduceInterval;
    uint64_t reduceRound = 1;
    BoundedQueue recentLbds;
    BoundedQueue recentTrailSizes;
    float lbdTotal = 0;
    unsigned stampCounter = 0;
    vec<Lit> assumptions;
    vec<Lit> conflictLevelLearntLits, redundancyStack, marksToClear;
    vec<Lit> addBuffer;
    vec<lbool> model;
    vec<Lit> finalConflict;
    int64_t conflictBudget = -1;
    int64_t propagationBudget = -1;
    bool interruptRequested = false;
    int incrementalMode = 0;
    int initialVarBound = 2147483647;

protected:
    ClauseAllocator clauseArena;
    WatchLists longWatches;
    WatchLists binaryWatches;
    WatchLists unaryWatches;
    vec<lbool> assignment;
    vec<VarData> varData;
    vec<double> varActivity;
    // Holds the sign last saved for each variable: 1 for negative, 0 for positive.
    vec<char> savedPolarity;
    vec<char> decisionAllowed;
    vec<char> analysisMark;
    vec<unsigned> levelStamp;
    vec<Lit> trail;
    // Entry k is the trail position where level k + 1 begins.
    vec<int> levelStarts;
    // Trail entries before this index have been taken up by propagate.
    uint64_t propagateHead = 0;
    vec<CRef> originalClauses;
    vec<CRef> learntClauses;
    Heap<VarOrderLt> decisionHeap;

private:
    void varBump(int v);
    void claBump(Clause c);
    // Raises the increment rather than scaling every activity down, which keeps the same relative
    // order. With 0.8, each call multiplies it by 1.25.
    void varDecay() { varActivityInc *= (1 / variableDecay); }
    void claDecay() { clauseActivityInc *= (1 / learntDecay); }
    template <class Lits> unsigned computeLbd(const Lits& lits, uint64_t size, int limit);
    void relocRef(CRef& r, ClauseAllocator& to);
    void ensureLevelStamp();
    CRef allocLearnt(const vec<Lit>& lits);
};

// Starting arena capacity: the growth rule from 0 asked for 2^20 words.
inline constexpr uint32_t initial_arena_words = 1114192;

} // namespace glu
