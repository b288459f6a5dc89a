// Failed literal and equivalence probing (letters U and R): each live variable is probed in both
// polarities by unit propagation on the shared solver. Failed and redundant literals are fixed
// false, literals implied by both polarities are fixed true, and literals equivalent to the
// variable are merged into one representative. With the redundancy switches, binary clauses the
// redundancy tests accept give further fixed values and equivalences.
#include <algorithm>
#include <bit>
#include <set>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

// The value -1 stands for no literal and is never found. The list must be ascending.
bool has(const zt::zt_vector<int>& sorted, int x) {
    return x != -1 && std::binary_search(sorted.begin(), sorted.end(), x);
}

// Keeps the list ascending and free of repetition, so has can go on searching it after literals
// are added.
void insert_sorted(zt::zt_vector<int>& sorted, int x) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), x);
    if (it == sorted.end() || *it != x) sorted.insert(it, x);
}

} // namespace

// Tells whether the clause shares a literal other than skip with the list. It walks the shorter
// side and searches the longer one, so both must be ascending. Clause {3, 8} with list {8, 9, 12}
// and skip = 3 meets in 8.
bool Preprocessor::clauseMeetsList(int c, int skip, const zt::zt_vector<int>& list) const {
    const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
    if (lits.size() <= list.size()) {
        for (const int m : lits)
            if (m != skip && has(list, m)) return true;
        return false;
    }
    for (const int m : list)
        if (m != skip && m != -1 && std::binary_search(lits.begin(), lits.end(), m)) return true;
    return false;
}

// Soft clauses count like hard ones, and a literal that occurs in no clause passes trivially.
bool Preprocessor::allClausesMeetList(int lit, int skip, const zt::zt_vector<int>& list) const {
    for (const int c : pi.litClauses[static_cast<size_t>(lit)])
        if (!clauseMeetsList(c, skip, list)) return false;
    return true;
}

// The clause has to enter both the instance and the solver, or later propagations would miss it.
// Its literals are put in ascending order, as the binary searches on clauses require.
void Preprocessor::addBinaryClause(int a, int b) {
    satSolver->addClause2(a, b);
    pi.addClause(a < b ? zt::zt_vector<int>{a, b} : zt::zt_vector<int>{b, a}, {});
}

// Makes lit true in the solver and in the instance alike, so that the two stay in step. The result
// is the number of clauses removed, which can be 0 although the variable was fixed.
int Preprocessor::fixLiteral(int lit, bool asLabel) {
    if (asLabel && pi.labelMask[static_cast<size_t>(lit >> 1)] != 0) rLog.removeLabel(1);
    else rLog.removeVariable(1);
    satSolver->addClause1(lit);
    return setVariable(lit >> 1, (lit & 1) == 0);
}

int Preprocessor::doFLE(bool rle, bool eq, bool redEq, bool forced, bool redForced, int mask) {
    rLog.startTechnique(Log::FLE);
    if (!rLog.requestTime(Log::FLE)) {
        rLog.stopTechnique(Log::FLE);
        return 0;
    }
    if (mask != fleActiveRedMask) {
        const double limit = opt.FLE_redTechniquesActivate;
        // Activates missing mask bits from the lowest up until the limit on their number is
        // reached: a mask of binary 1011 with limit 2 activates 0001 and 0010. Nothing here clears
        // a bit again, so a later call with mask 0 still works with those already active.
        while (static_cast<double>(std::popcount(static_cast<unsigned>(fleActiveRedMask))) < limit &&
               (mask & ~fleActiveRedMask) != 0) {
            const int missing = mask & ~fleActiveRedMask;
            fleActiveRedMask |= missing & -missing;
        }
    }
    const int M = fleActiveRedMask;
    prepareSatSolver();
    zt::zt_vector<int> touched = pi.touched.getTouchedVariables(itr::FLE);
    std::sort(touched.begin(), touched.end());
    const int n = pi.vars;
    int count = 0;
    zt::zt_vector<int> deferred;
    for (int i = 0; i < n; ++i) {
        // The round starts where the last interrupted one stopped: with n = 10 and flePosition = 7
        // it visits 7, 8, 9, 0 and so on up to 6. Untouched variables are put off until the
        // touched ones are done.
        const int v = (i + flePosition) % n;
        if (pi.isVarRemoved(v)) continue;
        if (!std::binary_search(touched.begin(), touched.end(), v)) {
            deferred.push_back(v);
            continue;
        }
        if (!rLog.requestTime(Log::FLE)) {
            // This variable hasn't been probed yet, so the next call begins with it.
            flePosition = v;
            rLog.stopTechnique(Log::FLE);
            return count;
        }
        count += tryFLE(v, rle, eq, redEq, forced, redForced, M);
    }
    for (const int v : deferred) {
        // Probing other variables may have removed this one since it was put off.
        if (v >= pi.vars || pi.isVarRemoved(v)) continue;
        if (!rLog.requestTime(Log::FLE)) {
            flePosition = v;
            rLog.stopTechnique(Log::FLE);
            return count;
        }
        count += tryFLE(v, rle, eq, redEq, forced, redForced, M);
    }
    rLog.stopTechnique(Log::FLE);
    return count;
}

// Propagates lit and leaves in implied the sorted literals that follow from it, itself included.
// Returns 1 if lit was fixed false instead, after which its variable is gone and the list must not
// be used.
int Preprocessor::tryFLE(int lit, zt::zt_vector<int>& implied, bool rle) {
    const auto fail = [this, lit] {
        rLog.removeClause(fixLiteral(lit ^ 1, true));
        return 1;
    };
    if (!satSolver->propagate(zt::zt_vector<int>{lit}, implied, 2)) return fail();
    // The solver may still report variables that the instance has already given up; they would
    // match no live clause.
    implied.erase(std::remove_if(implied.begin(), implied.end(),
                                 [this](int q) { return q >> 1 >= pi.vars || pi.isVarRemoved(q >> 1); }),
                  implied.end());
    if (std::find(implied.begin(), implied.end(), lit) == implied.end()) implied.push_back(lit);
    std::sort(implied.begin(), implied.end());
    implied.erase(std::unique(implied.begin(), implied.end()), implied.end());
    // If each clause with lit also holds another literal implied by lit, a model with lit true
    // stays a model when lit is flipped, so false loses nothing. For lit = 6 with clauses {6, 9}
    // and {6, 13}, implied literals 9 and 13 suffice. Label literals are left out of this test.
    if (rle && !pi.isLitLabel(lit) && allClausesMeetList(lit, lit, implied)) return fail();
    return 0;
}

int Preprocessor::tryFLE(int x, bool rle, bool eq, bool redEq, bool forced, bool redForced, int M) {
    zt::zt_vector<int> P, N;
    if (tryFLE(2 * x, P, rle) == 1) return 1;
    if (tryFLE(2 * x + 1, N, rle) == 1) return 1;
    zt::zt_vector<int> equivalences;
    if (eq) equivalences.push_back(2 * x);
    std::set<int> decided;
    int removed = 0;
    // The lists P and N are not updated when a variable is fixed, so decided and isVarRemoved keep
    // the loops from treating it again.
    const auto force = [&](int q, bool asLabel) {
        decided.insert(q >> 1);
        removed += fixLiteral(q, asLabel);
    };
    if (eq || forced) {
        // Every find needs one literal from each list, so walking the shorter list and searching
        // the other misses nothing.
        const bool walkN = N.size() <= P.size();
        const zt::zt_vector<int> walk = walkN ? N : P;
        const zt::zt_vector<int>& other = walkN ? P : N;
        for (const int q : walk) {
            if ((q >> 1) == x || decided.count(q >> 1) != 0 || pi.isVarRemoved(q >> 1)) continue;
            if (eq && has(other, q ^ 1)) {
                // q and x (walking P) or q and -x (walking N) are equivalent.
                equivalences.push_back(walkN ? q ^ 1 : q);
                decided.insert(q >> 1);
            } else if (forced && has(other, q)) {
                force(q, true);
            }
        }
    }
    const bool xLabel = pi.labelMask[static_cast<size_t>(x)] != 0;
    const auto candidate = [&](int s) {
        const int v = s >> 1;
        return v != x && decided.count(v) == 0 && pi.labelMask[static_cast<size_t>(v)] == 0 && !pi.isVarRemoved(v);
    };
    if ((redEq || redForced) && !xLabel && !pi.isVarRemoved(x)) {
        const zt::zt_vector<int> Pscan = P;
        for (const int s : Pscan) {
            if (!candidate(s)) continue;
            // P says that x implies s. If the clause (x or s) can be added as well, s holds for
            // both values of x and is fixed.
            if (redForced && testBinaryRedundancy(2 * x, s, N, equivalences, M)) {
                force(s, false);
                continue;
            }
            // Here the clause (x or -s) gives the missing direction, from s to x, so the two are
            // equivalent. The variable is checked again because the test before may have fixed it
            // and still returned false.
            if (!pi.isVarRemoved(s >> 1) && redEq && testBinaryRedundancy(2 * x, s ^ 1, N, equivalences, M)) {
                addBinaryClause(2 * x, s ^ 1);
                // The new clause makes -x imply -s, so N has to grow along with it for the tests
                // that follow.
                insert_sorted(N, s ^ 1);
                decided.insert(s >> 1);
                equivalences.push_back(s);
            }
        }
        const zt::zt_vector<int> Nscan = N;
        for (const int s : Nscan) {
            if (!candidate(s)) continue;
            if (redForced && testBinaryRedundancy(2 * x + 1, s, P, equivalences, M)) {
                force(s, false);
                continue;
            }
            // The mirrored case runs only the list test and adds no binary clause: s follows from
            // -x, and an accepted (-x or -s) makes -s equal to x.
            if (!pi.isVarRemoved(s >> 1) && redEq && allClausesMeetList(s, 2 * x, P)) {
                equivalences.push_back(s ^ 1);
                decided.insert(s >> 1);
            }
        }
    }
    rLog.removeClause(removed);
    int result = removed != 0 ? 1 : 0;
    // Literals fixed meanwhile are no longer equivalent to anything.
    equivalences.erase(std::remove_if(equivalences.begin(), equivalences.end(),
                                      [this](int l) { return pi.isVarRemoved(l >> 1); }),
                       equivalences.end());
    // The list starts with x itself, so at least two entries are needed before there is anything
    // to merge.
    if (equivalences.size() >= 2) {
        handleEqLits(equivalences);
        equivalences.clear();
        result = 1;
    }
    // The low four mask bits steer the tests above, and the bits from 16 up carry the same four
    // meanings for the search below: M = 16 gives F = 1.
    const int F = M >> 4;
    if (F != 0 && !pi.isVarRemoved(x)) {
        // Binary clauses over variables near x that the tests accept.
        const auto extend = [&](int side, zt::zt_vector<int>& list, bool hardOnly) {
            // Collects the non-label variables that share a clause with a literal of the list and
            // are not yet in the list themselves.
            std::set<int> near;
            for (const int l : list) {
                if (pi.isVarRemoved(l >> 1)) continue;
                for (const int c : pi.litClauses[static_cast<size_t>(l)]) {
                    if (hardOnly && !pi.clauses[static_cast<size_t>(c)].isHard()) continue;
                    for (const int m : pi.clauses[static_cast<size_t>(c)].lit)
                        if (pi.labelMask[static_cast<size_t>(m >> 1)] == 0) near.insert(m >> 1);
                }
            }
            for (const int l : list) near.erase(l >> 1);
            near.erase(x);
            for (const int y : near) {
                if (!rLog.requestTime(Log::FLE)) return;
                for (const int b : {2 * y + 1, 2 * y}) {
                    // A test may fix y as a side effect, so this is asked anew for each polarity.
                    if (pi.isVarRemoved(y) || pi.isVarRemoved(x)) break;
                    if (!testBinaryRedundancy(side, b, list, equivalences, F)) continue;
                    addBinaryClause(side, b);
                    // The accepted clause makes the negation of side imply b, so b joins the
                    // literals known to follow from it.
                    insert_sorted(list, b);
                    result = 1;
                }
            }
        };
        // P holds what x implies, hence the clauses tried with it start with -x; for N it is the
        // reverse.
        extend(2 * x + 1, P, false);
        extend(2 * x, N, true);
    }
    return result;
}

// Merges literals that are all equivalent to one another. The one with the most occurrences in
// both polarities becomes the representative, the first one on a tie, which leaves the fewest
// occurrences to rewrite.
void Preprocessor::handleEqLits(zt::zt_vector<int>& lits) {
    size_t best = 0;
    size_t bestOcc = 0;
    for (size_t i = 0; i < lits.size(); ++i) {
        const int l = lits[i];
        const size_t occ = pi.litClauses[static_cast<size_t>(l)].size() + pi.litClauses[static_cast<size_t>(l ^ 1)].size();
        if (i == 0 || occ > bestOcc) {
            best = i;
            bestOcc = occ;
        }
    }
    const int r = lits[best];
    lits[best] = lits.back();
    lits.pop_back();
    for (const int b : lits) {
        if (pi.labelMask[static_cast<size_t>(b >> 1)] != 0) rLog.removeLabel(1);
        else rLog.removeVariable(1);
        // Both polarities have to be replaced, or clauses with the complement would keep a
        // variable that the trace has given up.
        replaceLit(b, r);
        replaceLit(b ^ 1, r ^ 1);
        trace.setEqual(r, b);
    }
}

void Preprocessor::replaceLit(int b, int c) {
    // The loop edits and removes clauses of this very list, so it walks a copy.
    const zt::zt_vector<int> occ = pi.litClauses[static_cast<size_t>(b)];
    const auto frontOfOcc = [this](int l) {
        zt::zt_vector<int>& list = pi.litClauses[static_cast<size_t>(l)];
        // Relies on the clause just attached being the last in the list, and moves it to the
        // front, where the lookups below expect the label's soft clause.
        if (list.size() > 1) std::swap(list.front(), list.back());
    };
    for (const int e : occ) {
        ClauseMP& cl = pi.clauses[static_cast<size_t>(e)];
        const bool holdsNotC = std::binary_search(cl.lit.begin(), cl.lit.end(), c ^ 1);
        const bool holdsC = std::binary_search(cl.lit.begin(), cl.lit.end(), c);
        // Soft clauses of several literals exist only before labels are made; like hard clauses
        // they take c in place of b (a soft clause holding both c and -c can no longer be
        // falsified), and no weight moves.
        if (cl.isHard() || cl.lit.size() > 1) {
            // With b = 6 and c = 2, the clause {3, 6} would become a tautology and goes, {2, 6, 9}
            // already has c and shrinks to {2, 9}, and {6, 9} becomes {2, 9}.
            if (holdsNotC) pi.removeClause(e);
            else if (holdsC) pi.removeLiteralFromClause(b, e, true);
            else pi.replaceLiteralInClause(b, c, e, true);
            continue;
        }
        const int vc = c >> 1;
        // From here on e is a soft unit of b. If the variable of c is no label yet, the clause
        // just changes its literal and c takes over the label role.
        if (pi.labelMask[static_cast<size_t>(vc)] == 0) {
            pi.replaceLiteralInClause(b, c, e, true);
            frontOfOcc(c);
            pi.updateLabelMask(vc);
            pi.labelMask[static_cast<size_t>(b >> 1)] = 0;
            continue;
        }
        // With b equal to c, the soft units {-c} and {b} contradict each other: every assignment
        // falsifies exactly one of them. The weight they have in common is lost in any case and
        // goes to the trace as removed.
        if (pi.isLitLabel(c ^ 1) && !pi.litClauses[static_cast<size_t>(c ^ 1)].empty()) {
            const int s = pi.litClauses[static_cast<size_t>(c ^ 1)][0];
            trace.removeWeight(pi.substractWeights(s, e));
            if (pi.clauses[static_cast<size_t>(s)].isWeightless()) {
                if (pi.isLitLabel(c) || pi.clauses[static_cast<size_t>(e)].isWeightless()) {
                    pi.removeClause(s);
                } else {
                    // The emptied clause of -c is turned into the soft unit of c, which then takes
                    // what is left of the weight of e.
                    pi.replaceLiteralInClause(c ^ 1, c, s, true);
                    frontOfOcc(c);
                    pi.updateLabelMask(vc);
                }
            }
        }
        // The remaining weight moves to the soft unit of c, created with weight 0 if there is
        // none. It has to move before e is removed below.
        if (!pi.clauses[static_cast<size_t>(e)].isWeightless()) {
            int target;
            if (pi.isLitLabel(c) && !pi.litClauses[static_cast<size_t>(c)].empty()) {
                target = pi.litClauses[static_cast<size_t>(c)][0];
            } else {
                pi.addClause({c}, {0});
                target = static_cast<int>(pi.clauses.size()) - 1;
                frontOfOcc(c);
            }
            pi.pourAllWeight(e, target);
        }
        pi.updateLabelMask(vc);
        pi.removeClause(e);
        pi.labelMask[static_cast<size_t>(b >> 1)] = 0;
    }
}

// Tests whether the clause (a or b) may be added, from the cheapest check to the dearest; alpha
// holds what follows from -a. It can fix b on the way and still return false, so callers have to
// look at the variable again.
bool Preprocessor::testBinaryRedundancy(int a, int b, const zt::zt_vector<int>& alpha,
                                        const zt::zt_vector<int>& equivalences, int mask) {
    // If each clause with -b has another literal in alpha, any model with both a and b false can
    // set b to true without breaking a clause.
    if (allClausesMeetList(b ^ 1, b ^ 1, alpha)) return true;
    if (mask == 0) return false;
    zt::zt_vector<int> beta;
    if ((mask & 1) != 0) {
        if ((mask & 2) != 0) {
            // A conflict shows that b holds in every model. It is fixed at once, which leaves the
            // binary clause without a purpose, hence the false result.
            if (!satSolver->propagate(zt::zt_vector<int>{b ^ 1}, beta, 0)) {
                rLog.removeVariable(1);
                satSolver->addClause1(b);
                rLog.removeClause(setVariable(b >> 1, (b & 1) == 0));
                return false;
            }
            std::sort(beta.begin(), beta.end());
        }
        if (testBinaryFPR(a, b, alpha, beta, (mask & 4) != 0)) return true;
    }
    // The reduct check comes last and only if time is still granted.
    if ((mask & 8) == 0 || !rLog.requestTime(Log::FLE)) return false;
    // The reduct check takes its list as label literals assumed true, which the implied literals
    // of -b are not: it runs without assumed labels.
    return checkExtendedPositiveReduct(a < b ? zt::zt_vector<int>{a, b} : zt::zt_vector<int>{b, a}, {},
                                       equivalences);
}

bool Preprocessor::testBinaryFPR(int a, int b, const zt::zt_vector<int>& alpha, const zt::zt_vector<int>& beta,
                                 bool up) {
    const int na = a ^ 1, nb = b ^ 1;
    // One negation already implies the other literal, so the clause follows from the hard clauses.
    if (has(alpha, b) || has(beta, a)) return true;
    // A literal of the clause other than the two negations that one of the lists holds.
    const auto satisfiedByLists = [&](const zt::zt_vector<int>& lits) {
        for (const int m : lits)
            if (m != na && m != nb && (has(beta, m) || has(alpha, m))) return true;
        return false;
    };
    // The negated clause with var(keep) as its negation: a unit-propagation conflict shows the
    // clause is implied.
    const auto upConflict = [&](const zt::zt_vector<int>& lits, int keep) {
        // For a = 2, b = 6 and the clause {3, 10} this assumes 3, 11 and 7: the two negated
        // literals stay true and the other literals of the clause become false.
        zt::zt_vector<int> U;
        bool seen = false;
        for (const int m : lits) {
            if ((m >> 1) == (keep >> 1)) {
                U.push_back(keep);
                seen = true;
            } else if (m == na || m == nb) {
                U.push_back(m);
            } else {
                U.push_back(m ^ 1);
            }
        }
        if (!seen) U.push_back(keep);
        return !satSolver->testUPConflict(U, 0);
    };
    bool X = false, B = false, NB = false, P2 = false;
    // Looks for clauses that stop a from being flipped to true while a and b are both false. B
    // marks one that needs b flipped too, NB one that needs b to stay false, and X that neither
    // choice works, either because a clause holds no literal of b or because B and NB meet.
    for (const int c : pi.litClauses[static_cast<size_t>(na)]) {
        const zt::zt_vector<int>& C = pi.clauses[static_cast<size_t>(c)].lit;
        if (satisfiedByLists(C)) continue;
        if (up && upConflict(C, nb)) continue;
        if (std::binary_search(C.begin(), C.end(), b)) {
            B = true;
            if (NB) X = B = NB = true;
        } else if (std::binary_search(C.begin(), C.end(), nb)) {
            if (B) X = B = NB = true;
            else NB = true;
        } else {
            X = true;
        }
    }
    // Clauses that also hold -b stay satisfied while b is false, so flipping a alone repairs the
    // assignment.
    if (!X && !B) return true;
    for (const int d : pi.litClauses[static_cast<size_t>(nb)]) {
        const zt::zt_vector<int>& D = pi.clauses[static_cast<size_t>(d)].lit;
        if (satisfiedByLists(D)) continue;
        if (up && upConflict(D, na)) continue;
        if (std::binary_search(D.begin(), D.end(), a)) {
            // Such a clause needs a true once b is flipped, which X has ruled out.
            if (X) return false;
            P2 = NB;
        } else if (std::binary_search(D.begin(), D.end(), na)) {
            if (B && P2) return false;
            if (B) {
                P2 = false;
                X = true;
            }
        } else {
            // X or B holds since the early return above, so a clause with neither a nor -a always
            // rejects here.
            X = X || B;
            if (X) return false;
        }
    }
    return true;
}

} // namespace mxpr
