// Arena compaction (copy every live clause once, follow forward references) and solver copying.
#include "bxpr/glu/solver.h"

namespace glu {

// Rewrites r to the clause's place in the new arena. The first reference to reach a clause copies
// it and leaves a forward reference; later ones just follow it. A clause seen from two watch lists
// and from learntClauses is therefore copied once and its three references agree.
void Solver::relocRef(CRef& r, ClauseAllocator& to) {
    Clause c = clauseArena[r];
    if (c.moved()) {
        r = c.relocation();
        return;
    }
    // alloc takes a contiguous run of literals, so they are gathered first. Their order must
    // survive, because conflict analysis relies on the position of the implied literal.
    vec<Lit> lits;
    lits.reserve(c.size());
    for (uint32_t i = 0; i < c.size(); ++i) lits.push(c[i]);
    const CRef nr = to.alloc(lits.data(), c.size(), c.learnt());
    Clause n = to[nr];
    n.set_deletion(c.deletion());
    if (c.learnt()) {
        n.activity() = c.activity();
        n.set_lbd(c.lbd());
        n.set_deletable(c.deletable());
        n.set_leadingNonSelectors(c.leadingNonSelectors());
        n.set_usedInAnalysis(c.usedInAnalysis());
        n.set_promotion(c.promotion());
        n.set_unaryWatched(c.unaryWatched());
    }
    // Marked as moved only after all fields have been read, so anyone following the forward
    // reference finds a finished copy.
    c.relocate(nr);
    r = nr;
}

void Solver::relocAll(ClauseAllocator& to) {
    // Cleaning comes first, while the predicate can still consult the old arena. Otherwise stale
    // watchers would carry deleted clauses into the new one.
    longWatches.cleanAll();
    binaryWatches.cleanAll();
    unaryWatches.cleanAll();
    for (int v = 0; v < nVars(); ++v)
        for (int s = 0; s < 2; ++s) {
            const Lit p = mkLit(v, s != 0);
            // Clauses are laid out in the new arena in the order this walk first meets them, so
            // those watched by the same literal tend to end up close together.
            for (WatchLists* w : {&longWatches, &binaryWatches, &unaryWatches}) {
                occ_list<Watcher>& ws = (*w)[p];
                for (uint64_t j = 0; j < ws.size; ++j) relocRef(ws[j].cref, to);
            }
        }
    for (uint64_t i = 0; i < trail.size(); ++i) {
        const int v = var(trail[i]);
        CRef& r = varData[static_cast<uint64_t>(v)].reason;
        if (r == CRef_Undef) continue;
        Clause c = clauseArena[r];
        // A reason is followed if its clause was already copied, and copied here only if locked
        // accepts it. Any other reference keeps its old value and must not be dereferenced after
        // the swap.
        if (c.moved() || locked(c, r)) relocRef(r, to);
    }
    // Clauses already reached through a watcher just get their references updated; one without
    // watchers is copied here.
    for (uint64_t i = 0; i < learntClauses.size(); ++i) relocRef(learntClauses[i], to);
    for (uint64_t i = 0; i < originalClauses.size(); ++i) relocRef(originalClauses[i], to);
}

// Invalidates every clause reference and Clause handle held outside the structures relocAll walks,
// so callers must not keep any across this call.
void Solver::garbageCollect() {
    // Sizes the new arena for the surviving data, limiting growth during copying: size 1000 with
    // 300 wasted reserves 700.
    const uint32_t live = clauseArena.size() - clauseArena.wasted();
    ClauseAllocator to;
    if (live != 0) to.capacity(live);
    relocAll(to);
    // Must follow relocAll, which reads the old arena. The contents move into the same member
    // object, so the watch predicates that hold its address stay valid.
    to.moveTo(clauseArena);
}

// Clause references are copied unchanged and read against the copied arena. The watch predicates
// and the heap comparator are rebound to this object's own clauseArena and varActivity; reusing
// the source's would tie the copy to the other solver's state and lifetime. levelStarts and
// assumptions are not taken over although the trail is, so the source should be at decision level
// 0, where solve_ leaves it.
Solver::Solver(const Solver& o)
    : restartLbdFactor(o.restartLbdFactor), blockTrailFactor(o.blockTrailFactor),
      recentLbdCapacity(o.recentLbdCapacity), recentTrailCapacity(o.recentTrailCapacity),
      firstReduceInterval(o.firstReduceInterval), reduceIntervalIncrement(o.reduceIntervalIncrement),
      reduceIntervalBonus(o.reduceIntervalBonus), protectLbdLimit(o.protectLbdLimit),
      binMinimiseSizeLimit(o.binMinimiseSizeLimit), binMinimiseLbdLimit(o.binMinimiseLbdLimit),
      variableDecay(o.variableDecay), variableDecayMax(o.variableDecayMax), learntDecay(o.learntDecay),
      randomPickRate(o.randomPickRate), randomState(o.randomState), minimisationMode(o.minimisationMode),
      phaseSavingMode(o.phaseSavingMode), randomPolarity(o.randomPolarity), randomInitActivity(o.randomInitActivity),
      garbageFraction(o.garbageFraction), unaryWatchesEnabled(o.unaryWatchesEnabled),
      promoteOnConflict(o.promoteOnConflict), pruneSatisfiedOriginals(o.pruneSatisfiedOriginals),
      lbdBySize(o.lbdBySize), lbdBySizeLimit(o.lbdBySizeLimit), promotedClauses(o.promotedClauses),
      originalsInAnalysis(o.originalsInAnalysis), levelSumAtConflicts(o.levelSumAtConflicts),
      removedLearnts(o.removedLearnts), binResolutionShrinks(o.binResolutionShrinks),
      learntsLbdAtMost2(o.learntsLbdAtMost2), binaryLearnts(o.binaryLearnts), unitLearnts(o.unitLearnts),
      reductions(o.reductions), solveCalls(o.solveCalls), searchCalls(o.searchCalls),
      decisionCount(o.decisionCount), randomDecisionCount(o.randomDecisionCount),
      propagationCount(o.propagationCount), conflictCount(o.conflictCount), conflictTally(o.conflictTally),
      blockedRestarts(o.blockedRestarts), blockedRestartRuns(o.blockedRestartRuns),
      lastBlockedSearch(o.lastBlockedSearch), decisionVarCount(o.decisionVarCount),
      originalLiterals(o.originalLiterals), learntLiterals(o.learntLiterals),
      literalsBeforeMinimise(o.literalsBeforeMinimise), literalsAfterMinimise(o.literalsAfterMinimise),
      satAnswers(o.satAnswers), unsatAnswers(o.unsatAnswers), consistent(true), varActivityInc(o.varActivityInc),
      clauseActivityInc(o.clauseActivityInc), simplifiedAtAssigns(o.simplifiedAtAssigns),
      simplifyCountdown(o.simplifyCountdown), reduceInterval(o.reduceInterval), reduceRound(o.reduceRound),
      recentLbds(o.recentLbds), recentTrailSizes(o.recentTrailSizes), lbdTotal(o.lbdTotal), stampCounter(0),
      conflictBudget(o.conflictBudget), propagationBudget(o.propagationBudget),
      interruptRequested(o.interruptRequested), incrementalMode(o.incrementalMode),
      initialVarBound(o.initialVarBound), clauseArena(o.clauseArena),
      longWatches(o.longWatches, WatcherDeleted{&clauseArena}),
      binaryWatches(o.binaryWatches, WatcherDeleted{&clauseArena}),
      unaryWatches(o.unaryWatches, WatcherDeleted{&clauseArena}), assignment(o.assignment), varData(o.varData),
      varActivity(o.varActivity), savedPolarity(o.savedPolarity), decisionAllowed(o.decisionAllowed),
      analysisMark(o.analysisMark), levelStamp(o.levelStamp), trail(o.trail), propagateHead(o.propagateHead),
      originalClauses(o.originalClauses), learntClauses(o.learntClauses),
      decisionHeap(o.decisionHeap, VarOrderLt{&varActivity}) {}

} // namespace glu
