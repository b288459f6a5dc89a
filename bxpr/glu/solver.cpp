// Clause database, watch lists, propagation, backtracking and level-0 simplification.
#include "bxpr/glu/solver.h"

namespace glu {

// The watcher predicates and the heap order keep pointers to clauseArena and varActivity, so they
// follow later changes but are tied to this object. reduceInterval may read firstReduceInterval
// because members are initialised in declaration order.
Solver::Solver()
    : reduceInterval(firstReduceInterval), clauseArena(initial_arena_words), longWatches(WatcherDeleted{&clauseArena}),
      binaryWatches(WatcherDeleted{&clauseArena}), unaryWatches(WatcherDeleted{&clauseArena}),
      decisionHeap(VarOrderLt{&varActivity}) {
    recentLbds.initSize(static_cast<int>(recentLbdCapacity));
    recentTrailSizes.initSize(static_cast<int>(recentTrailCapacity));
}

Solver::~Solver() = default;

// Multiplies the state and reduces it modulo 2147483647 by subtracting whole multiples, giving a
// result in [0, 1). Products stay below 2^52, so a double holds them exactly. A state of 0 would
// stay 0.
double Solver::drand() {
    randomState *= 1389796;
    const int q = static_cast<int>(randomState / 2147483647);
    randomState -= static_cast<double>(q) * 2147483647;
    return randomState / 2147483647;
}

// The counter moves only when the flag really changes. Switching a variable off leaves its heap
// entry in place until rebuildOrderHeap filters it out.
void Solver::setDecisionVar(int v, bool b) {
    char& d = decisionAllowed[static_cast<uint64_t>(v)];
    if (b && d == 0) ++decisionVarCount;
    else if (!b && d != 0) --decisionVarCount;
    d = static_cast<char>(b);
    if (b && !decisionHeap.inHeap(v)) decisionHeap.insert(v);
}

int Solver::newVar(bool negativeFirst, bool decisionFlag) {
    const int v = nVars();
    for (WatchLists* w : {&longWatches, &binaryWatches, &unaryWatches}) {
        w->init(mkLit(v, false));
        w->init(mkLit(v, true));
    }
    assignment.push(l_Undef);
    varData.push(VarData{CRef_Undef, 0});
    varActivity.push(randomInitActivity ? drand() * 0.00001 : 0.0);
    analysisMark.push(0);
    levelStamp.push(0);
    savedPolarity.push(static_cast<char>(negativeFirst));
    decisionAllowed.push(0);
    trail.reserve(static_cast<uint64_t>(v) + 1);
    // Comes last because it reads decisionAllowed[v] and may insert v into the heap, which orders
    // by varActivity[v].
    setDecisionVar(v, decisionFlag);
    return v;
}

// Normalises lits in place. False literals and already true clauses are dropped for good, so this
// must run at decision level 0. A false result means the formula is contradictory.
bool Solver::addClause_(vec<Lit>& lits) {
    if (!consistent) return false;
    // Sorting puts codes 2v and 2v+1 side by side, so comparing with the last kept literal is
    // enough: 4, 4, 7 becomes 4, 7, while 6, 7 is a tautology.
    sort(lits, LessThan_default());
    Lit prev = lit_Undef;
    uint64_t j = 0;
    for (uint64_t i = 0; i < lits.size(); ++i) {
        const Lit l = lits[i];
        if (value(l) == l_True || l == ~prev) return true;
        if (value(l) != l_False && l != prev) lits[j++] = prev = l;
    }
    lits.shrinkTo(j);
    if (j == 0) return consistent = false;
    if (j == 1) {
        // The filter above kept only undefined literals, so no check is needed; a unit is stored
        // as a fact on the trail, not as a clause.
        uncheckedEnqueue(lits[0]);
        return consistent = (propagate() == CRef_Undef);
    }
    const CRef cr = clauseArena.alloc(lits.data(), static_cast<uint32_t>(j), false);
    originalClauses.push(cr);
    attachClause(cr);
    return true;
}

// Lists are indexed by the negated watch: list p holds the clauses whose watched literal ~p turns
// false when p becomes true. The watches are positions 0 and 1, so at least two literals are
// required.
void Solver::attachClause(CRef ref) {
    Clause c = clauseArena[ref];
    WatchLists& ws = c.size() == 2 ? binaryWatches : longWatches;
    ws[~c[0]].push(Watcher{ref, c[1]});
    ws[~c[1]].push(Watcher{ref, c[0]});
    if (c.learnt()) learntLiterals += c.size();
    else originalLiterals += c.size();
}

namespace {
// Closes the gap while keeping the order. ref must be in the list, since the search has no end
// test.
template <class L> void remove_first(L& list, CRef ref) {
    uint64_t i = 0;
    while (list[i].cref != ref) ++i;
    for (; i + 1 < list.size; ++i) list[i] = list[i + 1];
    list.shrinkTo(list.size - 1);
}
} // namespace

// Lazy detaching only marks both lists, and the watchers stay until those are cleaned. The size
// must be the same as at attachment, because it selects the lists and is subtracted from the
// literal totals.
void Solver::detachClause(CRef ref, bool eager) {
    Clause c = clauseArena[ref];
    WatchLists& ws = c.size() == 2 ? binaryWatches : longWatches;
    if (eager) {
        remove_first(ws[~c[0]], ref);
        remove_first(ws[~c[1]], ref);
    } else {
        ws.smudge(~c[0]);
        ws.smudge(~c[1]);
    }
    if (c.learnt()) learntLiterals -= c.size();
    else originalLiterals -= c.size();
}

// Watches c[0] alone and leaves the literal totals untouched, so its counterpart is
// detachClausePurgatory, not detachClause.
void Solver::attachClausePurgatory(CRef ref) {
    Clause c = clauseArena[ref];
    unaryWatches[~c[0]].push(Watcher{ref, c[1]});
}

void Solver::detachClausePurgatory(CRef ref, bool eager) {
    Clause c = clauseArena[ref];
    if (eager) remove_first(unaryWatches[~c[0]], ref);
    else unaryWatches.smudge(~c[0]);
}

// A clause is locked while it is the reason for a true literal. propagate moves the implied
// literal of a long clause to position 0, but implies through binary clauses without reordering
// them, so there both positions count.
bool Solver::locked(const Clause& c, CRef ref) const {
    auto reason_of = [&](Lit l) { return value(l) == l_True && reason(var(l)) == ref; };
    if (c.size() > 2) return reason_of(c[0]);
    return reason_of(c[0]) || reason_of(c[1]);
}

void Solver::removeClause(CRef ref, bool unaryListed) {
    Clause c = clauseArena[ref];
    if (unaryListed) detachClausePurgatory(ref, false);
    else detachClause(ref, false);
    // Clears the reason so that no assigned variable keeps referring to a deleted clause.
    if (locked(c, ref)) {
        const Lit l = (value(c[0]) == l_True && reason(var(c[0])) == ref) ? c[0] : c[1];
        varData[static_cast<uint64_t>(var(l))].reason = CRef_Undef;
    }
    // The mark lets a later cleaning recognise the smudged watchers; it can still be read then
    // because free_clause only counts words.
    c.set_deletion(1);
    clauseArena.free_clause(ref);
}

bool Solver::satisfied(const Clause& c) const {
    // Looking at two literals is cheaper but may miss a true one further on; such a clause is
    // merely kept.
    if (incrementalMode != 0) return value(c[0]) == l_True || value(c[1]) == l_True;
    for (uint32_t i = 0; i < c.size(); ++i)
        if (value(c[i]) == l_True) return true;
    return false;
}

void Solver::removeSatisfied(vec<CRef>& list) {
    uint64_t j = 0;
    for (uint64_t i = 0; i < list.size(); ++i) {
        Clause c = clauseArena[list[i]];
        // The flag tells which watch scheme holds the clause, and so which lists must be smudged.
        if (satisfied(c)) removeClause(list[i], c.unaryWatched());
        else list[j++] = list[i];
    }
    list.shrinkTo(j);
}

// p must be undefined. For code 7, variable 3 negated, assignment[3] becomes 1 (false), and
// value(p) flips that to true.
void Solver::uncheckedEnqueue(Lit p, CRef from) {
    const uint64_t v = static_cast<uint64_t>(var(p));
    assignment[v] = lbool{static_cast<uint8_t>(sign(p))};
    varData[v] = VarData{from, decisionLevel()};
    trail.push(p);
}

// Works through the trail from propagateHead and returns the conflicting clause, or CRef_Undef
// once nothing more follows. Cleaning comes first so that no watcher of a deleted clause is
// visited.
CRef Solver::propagate() {
    longWatches.cleanAll();
    binaryWatches.cleanAll();
    unaryWatches.cleanAll();
    CRef confl = CRef_Undef;
    uint64_t processed = 0;
    while (propagateHead < trail.size()) {
        const Lit p = trail[propagateHead++];

        // Binary clauses: the blocker is the other literal, the arena is never touched.
        {
            const occ_list<Watcher>& wbin = binaryWatches[p];
            for (uint64_t k = 0; k < wbin.size; ++k) {
                const Lit imp = wbin.data[k].blocker;
                const lbool v = value(imp);
                if (v == l_False) return wbin.data[k].cref;
                if (v == l_Undef) uncheckedEnqueue(imp, wbin.data[k].cref);
            }
        }

        occ_list<Watcher>& ws = longWatches[p];
        // i reads and j writes, compacting the list in place as watchers move to other lists.
        Watcher* i = ws.data;
        Watcher* j = ws.data;
        Watcher* const end = ws.data + ws.size;
        while (i != end) {
            const Lit blocker = i->blocker;
            if (value(blocker) == l_True) {
                *j++ = *i++;
                continue;
            }
            const CRef cr = i->cref;
            Clause c = clauseArena[cr];
            const Lit false_lit = ~p;
            // Puts the false watch at position 1, so position 0 holds the only literal that could
            // still be implied.
            if (c[0] == false_lit) c[0] = c[1], c[1] = false_lit;
            ++i;
            const Lit first = c[0];
            const Watcher w{cr, first};
            if (first != blocker && value(first) == l_True) {
                *j++ = w;
                continue;
            }
            const uint32_t n = c.size();
            uint32_t choice = 0;
            if (incrementalMode == 0) {
                for (uint32_t k = 2; k < n; ++k)
                    if (value(c[k]) != l_False) {
                        choice = k;
                        break;
                    }
            } else {
                // While only assumption levels are open, a true or non-selector literal is
                // preferred. With an undefined selector at 2 and an undefined ordinary literal at
                // 3, choice goes from 2 to 3; without the latter it stays 2.
                for (uint32_t k = 2; k < n; ++k) {
                    const Lit l = c[k];
                    if (value(l) == l_False) continue;
                    choice = k;
                    if (value(l) == l_True || !isSelector(var(l)) ||
                        decisionLevel() > static_cast<int>(assumptions.size()))
                        break;
                }
            }
            if (choice != 0) {
                c[1] = c[choice];
                c[choice] = false_lit;
                // The new watch is not false, so this is never the list being walked, and i, j and
                // end stay valid.
                longWatches[~c[1]].push(w);
                continue;
            }
            *j++ = w;
            // Nothing can replace the false watch: the clause is either in conflict or implies
            // first. On conflict the unread watchers are still copied, or they would be lost.
            if (value(first) == l_False) {
                confl = cr;
                propagateHead = trail.size();
                while (i != end) *j++ = *i++;
            } else {
                uncheckedEnqueue(first, cr);
            }
        }
        ws.shrinkTo(static_cast<uint64_t>(j - ws.data));
        if (unaryWatchesEnabled && confl == CRef_Undef) confl = propagateUnaryWatches(p);
        ++processed;
    }
    propagationCount += processed;
    simplifyCountdown -= static_cast<int64_t>(processed);
    return confl;
}

// With one watch per clause, this notices a clause only when all its literals are false; it
// reports conflicts but never implies a literal.
CRef Solver::propagateUnaryWatches(Lit p) {
    CRef confl = CRef_Undef;
    occ_list<Watcher>& ws = unaryWatches[p];
    uint64_t i = 0, j = 0;
    const uint64_t end = ws.size;
    while (i < end) {
        const Watcher w = ws[i];
        if (value(w.blocker) == l_True) {
            ws[j++] = ws[i++];
            continue;
        }
        const CRef cr = w.cref;
        Clause c = clauseArena[cr];
        ++i;
        uint32_t found = 0;
        for (uint32_t k = 1; k < c.size(); ++k)
            if (value(c[k]) != l_False) {
                found = k;
                break;
            }
        if (found != 0) {
            const Lit old0 = c[0];
            c[0] = c[found];
            c[found] = ~p;
            unaryWatches[~c[0]].push(Watcher{cr, old0});
            continue;
        }
        ws[j++] = Watcher{cr, c[0]};
        confl = cr;
        propagateHead = trail.size();
        while (i < end) ws[j++] = ws[i++];
        if (promoteOnConflict) {
            ++promotedClauses;
            // Picks the literal with the highest level as second watch, since it is unassigned
            // earliest on backtracking. Levels 2, 5, 3 at positions 1 to 3 select position 2.
            uint32_t maxi = 1;
            for (uint32_t k = 2; k < c.size(); ++k)
                if (level(var(c[k])) > level(var(c[maxi]))) maxi = k;
            // The list must be compacted before the eager detach, which searches and shortens this
            // same list.
            ws.shrinkTo(j);
            detachClausePurgatory(cr, true);
            const Lit t = c[1];
            c[1] = c[maxi];
            c[maxi] = t;
            attachClause(cr);
            c.set_unaryWatched(false);
            c.set_promotion(2);
            // Leaves directly because the list is now one shorter than j.
            return confl;
        }
        break;
    }
    ws.shrinkTo(j);
    return confl;
}

// Undoes every level above lvl. With levelStarts 3, 7, 9 and 12 trail entries, cancelUntil(1)
// unassigns entries 11 down to 7 and leaves levelStarts at 3.
void Solver::cancelUntil(uint64_t lvl) {
    if (static_cast<uint64_t>(decisionLevel()) <= lvl) return;
    const uint64_t start = static_cast<uint64_t>(levelStarts[lvl]);
    const uint64_t deepest = static_cast<uint64_t>(levelStarts.last());
    for (uint64_t c = trail.size(); c-- > start;) {
        const int x = var(trail[c]);
        assignment[static_cast<uint64_t>(x)] = l_Undef;
        // Mode 1 saves only entries past the start of the deepest level, higher modes save all
        // undone ones, and 0 saves none.
        if (phaseSavingMode > 1 || (phaseSavingMode == 1 && c > deepest))
            savedPolarity[static_cast<uint64_t>(x)] = static_cast<char>(sign(trail[c]));
        if (!decisionHeap.inHeap(x) && decisionAllowed[static_cast<uint64_t>(x)] != 0) decisionHeap.insert(x);
    }
    propagateHead = start;
    trail.shrinkTo(start);
    levelStarts.shrinkTo(lvl);
}

void Solver::rebuildOrderHeap() {
    vec<int> vs;
    for (int v = 0; v < nVars(); ++v)
        if (decisionAllowed[static_cast<uint64_t>(v)] != 0 && value(v) == l_Undef) vs.push(v);
    decisionHeap.build(vs);
}

// Must run at decision level 0, where a conflict proves the formula unsatisfiable and a true
// clause stays true. It does nothing if the trail has not grown since the last run or the
// countdown is still positive.
bool Solver::simplify() {
    if (!consistent) return false;
    if (propagate() != CRef_Undef) return consistent = false;
    if (static_cast<int>(trail.size()) == simplifiedAtAssigns || simplifyCountdown > 0) return true;
    removeSatisfied(learntClauses);
    if (pruneSatisfiedOriginals) removeSatisfied(originalClauses);
    if (static_cast<double>(clauseArena.wasted()) > static_cast<double>(clauseArena.size()) * garbageFraction)
        garbageCollect();
    rebuildOrderHeap();
    simplifiedAtAssigns = static_cast<int>(trail.size());
    // Spaces the passes by database size: with 60000 literals attached, about 60000 more trail
    // literals must be propagated first.
    simplifyCountdown = static_cast<int64_t>(originalLiterals + learntLiterals);
    return true;
}

} // namespace glu
