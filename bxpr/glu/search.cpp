// CDCL search: decisions, first-UIP analysis with minimisation, LBD-driven restarts with blocking,
// learnt clause reduction and the final conflict under assumptions.
#include "bxpr/glu/solver.h"

namespace glu {

void Solver::varBump(int v) {
    double& a = varActivity[static_cast<uint64_t>(v)];
    // Scaling every activity and the increment by the same factor keeps their relative order, so
    // the heap needs no rebuild.
    if ((a += varActivityInc) > 1e100) {
        for (uint64_t i = 0; i < varActivity.size(); ++i) varActivity[i] *= 1e-100;
        varActivityInc *= 1e-100;
    }
    // Variables already popped from the heap have no position to repair.
    if (decisionHeap.inHeap(v)) decisionHeap.decrease(v);
}

// Activities are floats, which overflow near 3.4e38, hence a lower ceiling than for variables.
// Rescaling walks learntClauses, so a clause has to be listed there before it is bumped.
void Solver::claBump(Clause c) {
    if ((c.activity() += static_cast<float>(clauseActivityInc)) > 1e20f) {
        for (uint64_t i = 0; i < learntClauses.size(); ++i) clauseArena[learntClauses[i]].activity() *= 1e-20f;
        clauseActivityInc *= 1e-20;
    }
}

// Levels are stamped in levelStamp, which also serves as a per-variable mark array: it must hold
// one entry per variable and per possible level (variables + assumptions + 1).
void Solver::ensureLevelStamp() {
    const uint64_t need = varData.size() + assumptions.size() + 1;
    levelStamp.growTo(need, 0u);
}

template <class Lits> unsigned Solver::computeLbd(const Lits& lits, uint64_t size, int limit) {
    // A new stamp value makes all earlier marks stale, so nothing has to be cleared between calls.
    // Literals at levels 5, 5, 3 and 0 give a count of 3.
    ++stampCounter;
    unsigned count = 0;
    int taken = 0;
    for (uint64_t i = 0; i < size; ++i) {
        const Lit l = lits[static_cast<uint32_t>(i)];
        if (incrementalMode != 0) {
            // Selectors are skipped and do not use up the limit. Once limit other literals have
            // been counted, the rest of the clause is not read.
            if (isSelector(var(l))) continue;
            if (taken >= limit) break;
        }
        ++taken;
        const uint64_t L = static_cast<uint64_t>(level(var(l)));
        if (levelStamp[L] != stampCounter) {
            levelStamp[L] = stampCounter;
            ++count;
        }
    }
    // With lbdBySizeLimit 10, a clause of 8 literals scores 8, and one of 12 literals over 4
    // levels scores 16.
    if (lbdBySize) return size < lbdBySizeLimit ? static_cast<unsigned>(size) : static_cast<unsigned>(size) + count;
    return count;
}

Lit Solver::pickBranchLit() {
    int next = var_Undef;
    const double r = drand();
    if (randomPickRate > r && !decisionHeap.empty()) {
        // The random candidate stays in the heap, and if it is assigned or not allowed the loop
        // below replaces it. drand() has to stay below 1 for the index to be in range.
        next = decisionHeap[static_cast<uint64_t>(drand() * static_cast<double>(decisionHeap.size()))];
        if (value(next) == l_Undef && decisionAllowed[static_cast<uint64_t>(next)] != 0) ++randomDecisionCount;
    }
    // Entries that are assigned or not allowed are discarded on the way. An empty heap means there
    // is nothing left to decide, which search takes as a satisfying assignment.
    while (next == var_Undef || value(next) != l_Undef || decisionAllowed[static_cast<uint64_t>(next)] == 0) {
        if (decisionHeap.empty()) return lit_Undef;
        next = decisionHeap.removeMin();
    }
    bool neg;
    if (randomPolarity) neg = drand() < 0.5;
    else neg = savedPolarity[static_cast<uint64_t>(next)] != 0;
    return mkLit(next, neg);
}

// Walks the trail backwards from the conflict, replacing marked literals of the current level by
// their reasons until one remains, the first unique implication point. Lower-level literals
// collect in out, selectors separately so that they can be appended last. Requires a decision
// level above 0 and empty out and selectors, and it must run before backtracking because it reads
// trail, levels and reasons.
void Solver::analyze(CRef conflictRef, vec<Lit>& out, vec<Lit>& selectors, int& backjumpLevel,
                     unsigned& learntLbd, unsigned& learntLeading) {
    int pending = 0;
    Lit p = lit_Undef;
    // Reserves slot 0 for the asserting literal, known only after the loop.
    out.push(Lit{0});
    int64_t index = static_cast<int64_t>(trail.size()) - 1;
    do {
        Clause c = clauseArena[conflictRef];
        if (c.learnt()) {
            claBump(c);
            if (c.lbd() > 2) {
                const unsigned n = computeLbd(c, c.size(), static_cast<int>(c.leadingNonSelectors()));
                // The stored value is replaced only when it drops by at least two: from 6, a new
                // count of 4 is accepted and 5 is not. Clearing deletable shields the clause
                // through the next reduceDB, which sets it again.
                if (n + 1 < c.lbd()) {
                    if (c.lbd() <= protectLbdLimit) c.set_deletable(false);
                    c.set_lbd(n);
                }
            }
        } else if (!c.usedInAnalysis()) {
            c.set_usedInAnalysis(true);
            ++originalsInAnalysis;
        }
        // The conflict clause is read in full. In a reason clause position 0 holds p itself, the
        // literal being resolved away, and is skipped.
        for (uint32_t j = (p == lit_Undef) ? 0 : 1; j < c.size(); ++j) {
            const Lit q = c[j];
            const int v = var(q);
            // Literals false at level 0 are false for good, so they can be left out of the learnt
            // clause.
            if (analysisMark[static_cast<uint64_t>(v)] != 0 || level(v) == 0) continue;
            if (!isSelector(v)) varBump(v);
            analysisMark[static_cast<uint64_t>(v)] = 1;
            if (level(v) >= decisionLevel()) {
                // pending counts marked variables of the conflict level that have not been
                // resolved yet.
                ++pending;
                const CRef r = reason(v);
                if (!isSelector(v) && r != CRef_Undef && clauseArena[r].learnt()) conflictLevelLearntLits.push(q);
            } else if (isSelector(v)) {
                selectors.push(q);
            } else {
                out.push(q);
            }
        }
        while (analysisMark[static_cast<uint64_t>(var(trail[static_cast<uint64_t>(index)]))] == 0) --index;
        p = trail[static_cast<uint64_t>(index)];
        --index;
        conflictRef = reason(var(p));
        analysisMark[static_cast<uint64_t>(var(p))] = 0;
        --pending;
        // Leaves before the reason is dereferenced: the remaining literal may be the decision
        // itself, which has no reason clause.
        if (pending == 0) break;
        Clause r = clauseArena[conflictRef];
        // A binary reason may have its implied literal in second place. Swapping restores the
        // layout that the loop starting at 1 depends on.
        if (r.size() == 2 && value(r[0]) == l_False) {
            const Lit t = r[0];
            r[0] = r[1];
            r[1] = t;
        }
    } while (true);
    // The negation of p is the one literal of the conflict level, so it becomes unit after the
    // backjump.
    out[0] = ~p;
    for (uint64_t i = 0; i < selectors.size(); ++i) out.push(selectors[i]);

    // Copied before minimisation, because dropped literals leave out but their marks still have to
    // be cleared at the end.
    out.copyTo(marksToClear);
    const uint64_t before = out.size();
    if (out.size() > 1) {
        uint64_t i = 1, j = 1;
        if (minimisationMode == 2) {
            unsigned levelMask = 0;
            // Hashes levels into 32 bits, so levels 3 and 35 share a bit. A collision costs only
            // extra work in litRedundant, which still has to reach marked or level 0 literals to
            // succeed.
            for (uint64_t k = 1; k < out.size(); ++k) levelMask |= 1u << (static_cast<unsigned>(level(var(out[k]))) & 31u);
            for (; i < out.size(); ++i)
                if (reason(var(out[i])) == CRef_Undef || !litRedundant(out[i], levelMask)) out[j++] = out[i];
        } else if (minimisationMode == 1) {
            for (; i < out.size(); ++i) {
                const int x = var(out[i]);
                if (reason(x) == CRef_Undef) {
                    out[j++] = out[i];
                    continue;
                }
                Clause r = clauseArena[reason(x)];
                // Drops a literal whose reason contains nothing but marked or level 0 variables. A
                // binary reason is scanned from 0 because its implied literal may be in either
                // place; meeting the literal's own variable is harmless, as it is marked.
                for (uint32_t k = r.size() == 2 ? 0 : 1; k < r.size(); ++k) {
                    const int y = var(r[k]);
                    if (analysisMark[static_cast<uint64_t>(y)] == 0 && level(y) > 0) {
                        out[j++] = out[i];
                        break;
                    }
                }
            }
        } else {
            i = j = out.size();
        }
        out.shrink(i - j);
    }
    literalsBeforeMinimise += before;
    literalsAfterMinimise += out.size();

    if (incrementalMode == 0 && out.size() <= binMinimiseSizeLimit) minimisationWithBinaryResolution(out);

    if (out.size() == 1) {
        backjumpLevel = 0;
    } else {
        // The literal with the highest level after out[0] moves to position 1, a suitable second
        // watch because it is among the first unassigned on further backtracking. Levels 9, 2, 6,
        // 4 give a backjump to 6.
        uint64_t maxi = 1;
        for (uint64_t k = 2; k < out.size(); ++k)
            if (level(var(out[k])) > level(var(out[maxi]))) maxi = k;
        const Lit t = out[maxi];
        out[maxi] = out[1];
        out[1] = t;
        backjumpLevel = level(var(t));
    }

    if (incrementalMode == 0) {
        learntLeading = static_cast<unsigned>(out.size());
    } else {
        unsigned n = 0;
        for (uint64_t k = 0; k < out.size(); ++k) {
            if (isSelector(var(out[k]))) {
                if (k == 0) continue;
                break;
            }
            ++n;
        }
        learntLeading = n;
    }

    learntLbd = computeLbd(out, out.size(), static_cast<int>(out.size() - selectors.size()));

    // Gives a second bump to conflict-level variables whose learnt reason has a lower LBD than the
    // new clause. The reasons are still in place because search backtracks later.
    for (uint64_t k = 0; k < conflictLevelLearntLits.size(); ++k) {
        const int v = var(conflictLevelLearntLits[k]);
        if (clauseArena[reason(v)].lbd() < learntLbd) varBump(v);
    }
    conflictLevelLearntLits.clear();

    // Includes the marks litRedundant added, so analysisMark is all zero again for the next
    // conflict.
    for (uint64_t k = 0; k < marksToClear.size(); ++k) analysisMark[static_cast<uint64_t>(var(marksToClear[k]))] = 0;
    for (uint64_t k = 0; k < selectors.size(); ++k) analysisMark[static_cast<uint64_t>(var(selectors[k]))] = 0;
}

// Searches back through reasons and succeeds when every path ends in a marked or level 0 variable.
// p must have a reason clause. Marks made by a successful call are kept, which lets later calls
// stop at them.
bool Solver::litRedundant(Lit p, unsigned levelMask) {
    redundancyStack.clear();
    redundancyStack.push(p);
    const uint64_t top = marksToClear.size();
    while (redundancyStack.size() > 0) {
        const Lit l = redundancyStack.last();
        redundancyStack.pop();
        Clause c = clauseArena[reason(var(l))];
        if (c.size() == 2 && value(c[0]) == l_False) {
            const Lit t = c[0];
            c[0] = c[1];
            c[1] = t;
        }
        for (uint32_t i = 1; i < c.size(); ++i) {
            const Lit q = c[i];
            const int v = var(q);
            if (analysisMark[static_cast<uint64_t>(v)] != 0 || level(v) <= 0) continue;
            // A decision, or a level absent from the learnt clause, cannot be explained by its
            // literals, so the search gives up at once.
            if (reason(v) != CRef_Undef && ((1u << (static_cast<unsigned>(level(v)) & 31u)) & levelMask) != 0) {
                analysisMark[static_cast<uint64_t>(v)] = 1;
                redundancyStack.push(q);
                marksToClear.push(q);
            } else {
                // Undoes just the marks made by this call; those from top downwards belong to the
                // clause or to earlier successes.
                for (uint64_t j = top; j < marksToClear.size(); ++j)
                    analysisMark[static_cast<uint64_t>(var(marksToClear[j]))] = 0;
                marksToClear.shrinkTo(top);
                return false;
            }
        }
    }
    return true;
}

void Solver::minimisationWithBinaryResolution(vec<Lit>& out) {
    const unsigned lbd = computeLbd(out, out.size(), static_cast<int>(out.size()));
    if (lbd > binMinimiseLbdLimit) return;
    // From here on levelStamp is indexed by variable, not by level. The fresh stamp keeps the
    // level marks of computeLbd from matching.
    ++stampCounter;
    for (uint64_t i = 1; i < out.size(); ++i) levelStamp[static_cast<uint64_t>(var(out[i]))] = stampCounter;
    // These are the binary clauses containing out[0]. If one is (out[0] or imp) and out holds
    // ~imp, resolving the two removes ~imp.
    const occ_list<Watcher>& wbin = binaryWatches[~out[0]];
    int found = 0;
    for (uint64_t k = 0; k < wbin.size; ++k) {
        const Lit imp = wbin.data[k].blocker;
        unsigned& stamp = levelStamp[static_cast<uint64_t>(var(imp))];
        // Literals in out are false, so a true imp shows that out contains its negation and not
        // imp itself.
        if (stamp == stampCounter && value(imp) == l_True) {
            ++found;
            // Marks the literal for removal and keeps a duplicate binary clause from counting it
            // twice.
            stamp = stampCounter - 1;
        }
    }
    if (found > 0) {
        ++binResolutionShrinks;
        uint64_t l = out.size() - 1;
        // Moves dropped literals to the tail and leaves i in place after a swap, since the
        // incoming literal is unchecked. With 5 literals and 2 found, positions 1 and 2 end up
        // kept and 3 and 4 are cut off.
        for (uint64_t i = 1; i < out.size() - static_cast<uint64_t>(found);) {
            if (levelStamp[static_cast<uint64_t>(var(out[i]))] != stampCounter) {
                const Lit t = out[l];
                out[l] = out[i];
                out[i] = t;
                --l;
            } else {
                ++i;
            }
        }
        out.shrink(static_cast<uint64_t>(found));
    }
}

// Collects p and the negations of the assumptions that together force it. It is called while
// assumptions are still being placed, so every trail entry without a reason above level 0 is an
// assumption.
void Solver::analyzeFinal(Lit p, vec<Lit>& out) {
    out.clear();
    out.push(p);
    if (decisionLevel() == 0) return;
    analysisMark[static_cast<uint64_t>(var(p))] = 1;
    // Stops at the start of level 1, because level 0 facts hold without any assumption.
    for (int64_t i = static_cast<int64_t>(trail.size()) - 1; i >= levelStarts[0]; --i) {
        const int x = var(trail[static_cast<uint64_t>(i)]);
        if (analysisMark[static_cast<uint64_t>(x)] == 0) continue;
        if (reason(x) == CRef_Undef) {
            out.push(~trail[static_cast<uint64_t>(i)]);
        } else {
            Clause c = clauseArena[reason(x)];
            for (uint32_t j = c.size() == 2 ? 0 : 1; j < c.size(); ++j)
                if (level(var(c[j])) > 0) analysisMark[static_cast<uint64_t>(var(c[j]))] = 1;
        }
        // Has to come after the scan above, which marks x again when its reason is binary.
        analysisMark[static_cast<uint64_t>(x)] = 0;
    }
    // The walk does not reach p's variable if it was set at level 0, so its mark is removed
    // separately.
    analysisMark[static_cast<uint64_t>(var(p))] = 0;
}

namespace {
// Puts the first candidates for removal at the front: binary clauses go last, higher LBD comes
// earlier, and on equal LBD the less active clause comes first. Two binary clauses compare as
// equal, which keeps the order strict.
struct reduceDB_lt {
    const ClauseAllocator& ca;
    bool operator()(CRef x, CRef y) const {
        const Clause cx = ca[x], cy = ca[y];
        if (cx.size() > 2 && cy.size() == 2) return true;
        if (cx.size() == 2) return false;
        if (cx.lbd() > cy.lbd()) return true;
        if (cx.lbd() < cy.lbd()) return false;
        return cx.activity() < cy.activity();
    }
};
} // namespace

// learntClauses must not be empty, because the middle and last entries are read unconditionally;
// search checks this first.
void Solver::reduceDB() {
    ++reductions;
    sort(learntClauses, reduceDB_lt{clauseArena});
    uint64_t limit = learntClauses.size() / 2;
    // A low LBD in the middle of the sorted list, or at its better end below, means many clauses
    // are worth keeping, so the next reduction is put off.
    if (clauseArena[learntClauses[limit]].lbd() <= 3) reduceInterval += reduceIntervalBonus;
    if (clauseArena[learntClauses.last()].lbd() <= 5) reduceInterval += reduceIntervalBonus;
    uint64_t j = 0;
    for (uint64_t i = 0; i < learntClauses.size(); ++i) {
        const CRef cr = learntClauses[i];
        Clause c = clauseArena[cr];
        // A clause that currently implies its first literal has to stay, since analysis may still
        // follow it as a reason.
        const bool isReason = value(c[0]) == l_True && reason(var(c[0])) == cr;
        if (c.lbd() > 2 && c.size() > 2 && c.deletable() && !isReason && i < limit) {
            removeClause(cr, false);
            ++removedLearnts;
        } else {
            // Each shielded clause moves the limit one place further, so shielding does not by
            // itself shrink the number of candidates: with 10 clauses, one shielded clause raises
            // the limit from 5 to 6. The shield lasts for one round.
            if (!c.deletable()) ++limit;
            c.set_deletable(true);
            learntClauses[j++] = cr;
        }
    }
    learntClauses.shrinkTo(j);
    // Collection comes last because it rewrites the references in learntClauses, which must
    // already be compacted.
    if (static_cast<double>(clauseArena.wasted()) > static_cast<double>(clauseArena.size()) * garbageFraction)
        garbageCollect();
}

CRef Solver::allocLearnt(const vec<Lit>& lits) {
    return clauseArena.alloc(lits.data(), static_cast<uint32_t>(lits.size()), true);
}

// Runs until the next restart and returns l_Undef then, or l_True or l_False once the question is
// settled. Each round propagates, then either learns from a conflict or makes one decision.
lbool Solver::search(int) {
    ++searchCalls;
    bool blocked = false;
    vec<Lit> learnt;
    vec<Lit> selectors;
    for (;;) {
        const CRef confl = propagate();
        if (confl != CRef_Undef) {
            ++conflictCount;
            ++conflictTally;
            levelSumAtConflicts += static_cast<uint64_t>(decisionLevel());
            if (conflictCount % 5000 == 0 && variableDecay < variableDecayMax) variableDecay += 0.01;
            // A conflict without decisions does not depend on assumptions. finalConflict stays
            // empty, which tells solve_ that the formula itself is unsatisfiable.
            if (decisionLevel() == 0) return l_False;
            recentTrailSizes.push(static_cast<unsigned>(trail.size()));
            // A trail much longer than the recent average suggests a nearly complete assignment,
            // so restarts are held back by emptying the LBD window. With a factor of 1.4 and an
            // average of 1000, this needs more than 1400 literals.
            if (conflictTally > 10000 && recentLbds.isvalid() &&
                static_cast<double>(trail.size()) > blockTrailFactor * static_cast<double>(recentTrailSizes.getavg())) {
                recentLbds.fastclear();
                ++blockedRestarts;
                if (!blocked) {
                    ++blockedRestartRuns;
                    lastBlockedSearch = searchCalls;
                    blocked = true;
                }
            }
            learnt.clear();
            selectors.clear();
            int backjump = 0;
            unsigned lbd = 0, leading = 0;
            analyze(confl, learnt, selectors, backjump, lbd, leading);
            recentLbds.push(lbd);
            lbdTotal += static_cast<float>(lbd);
            cancelUntil(static_cast<uint64_t>(backjump));
            if (learnt.size() == 1) {
                // A unit clause has backjumped to level 0, so it is stored as a permanent
                // assignment without a clause.
                uncheckedEnqueue(learnt[0]);
                ++unitLearnts;
            } else {
                const CRef cr = allocLearnt(learnt);
                Clause c = clauseArena[cr];
                c.set_lbd(lbd);
                c.set_leadingNonSelectors(leading);
                if (lbd <= 2) ++learntsLbdAtMost2;
                if (learnt.size() == 2) ++binaryLearnts;
                learntClauses.push(cr);
                attachClause(cr);
                // Comes after the push into learntClauses, so that a rescale includes the new
                // clause.
                claBump(clauseArena[cr]);
                uncheckedEnqueue(learnt[0], cr);
            }
            varDecay();
            claDecay();
        } else {
            // Restarts when recent clauses are worse than the overall average: a recent LBD of 10
            // with factor 0.8 gives 8, which exceeds an average of 7. The window must be full,
            // which spaces restarts apart.
            if (recentLbds.isvalid() &&
                static_cast<double>(recentLbds.getavg()) * restartLbdFactor >
                    static_cast<double>(lbdTotal / static_cast<float>(conflictTally))) {
                recentLbds.fastclear();
                uint64_t to = 0;
                if (incrementalMode != 0) {
                    // In incremental mode the levels holding assumptions are kept, so they need
                    // not be propagated again.
                    const uint64_t dl = static_cast<uint64_t>(decisionLevel());
                    to = dl < assumptions.size() ? dl : assumptions.size();
                }
                cancelUntil(to);
                return l_Undef;
            }
            if (decisionLevel() == 0 && !simplify()) return l_False;
            if (conflictCount >= reduceRound * static_cast<uint64_t>(reduceInterval) && learntClauses.size() > 0) {
                // With interval 2000 and round 1, the first reduction comes at 2000 conflicts and
                // sets round 2. If the interval then grows to 2300, the next is due at 4600.
                reduceRound = conflictCount / static_cast<uint64_t>(reduceInterval) + 1;
                reduceDB();
                reduceInterval += reduceIntervalIncrement;
            }
            Lit next = lit_Undef;
            while (static_cast<uint64_t>(decisionLevel()) < assumptions.size()) {
                const Lit a = assumptions[static_cast<uint64_t>(decisionLevel())];
                if (value(a) == l_True) {
                    // An assumption that already holds still gets an empty level, keeping level
                    // number and assumption index aligned.
                    levelStarts.push(static_cast<int>(trail.size()));
                } else if (value(a) == l_False) {
                    analyzeFinal(~a, finalConflict);
                    return l_False;
                } else {
                    next = a;
                    break;
                }
            }
            if (next == lit_Undef) {
                ++decisionCount;
                next = pickBranchLit();
                if (next == lit_Undef) return l_True;
            }
            // Recorded before the enqueue, so the decision is the first trail entry of its level.
            levelStarts.push(static_cast<int>(trail.size()));
            uncheckedEnqueue(next);
        }
    }
}

lbool Solver::solve_(bool, bool) {
    model.clear();
    finalConflict.clear();
    if (!consistent) return l_False;
    ++solveCalls;
    ensureLevelStamp();
    lbool status = l_Undef;
    for (;;) {
        status = search(0);
        if (interruptRequested) break;
        // Negative budgets mean no limit. They are compared with running totals that are not reset
        // here, and only between search runs, so a run can overshoot them.
        if (conflictBudget >= 0 && conflictCount >= static_cast<uint64_t>(conflictBudget)) break;
        if (propagationBudget >= 0 && propagationCount >= static_cast<uint64_t>(propagationBudget)) break;
        if (status != l_Undef) break;
    }
    if (status == l_True) {
        model.growTo(varData.size(), l_Undef);
        // Copied before cancelUntil undoes the assignment.
        for (uint64_t i = 0; i < varData.size(); ++i) model[i] = assignment[i];
        cancelUntil(0);
        ++satAnswers;
    } else if (status == l_False) {
        // Without a final conflict the formula fails under any assumptions, so later calls return
        // at once. Otherwise only this set of assumptions failed and the solver stays usable.
        if (finalConflict.size() == 0) consistent = false;
        cancelUntil(0);
        ++unsatAnswers;
    } else {
        cancelUntil(0);
    }
    return status;
}

} // namespace glu
