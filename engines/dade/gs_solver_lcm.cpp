// Learnt-clause simplification of gs_solver: after a reduction, the better half of the learnt
// clauses is shortened by propagating the negations of their literals at level 0 (vivification).
#include "engines/dade/gs_solver.h"

#include <utility>

namespace dade {

// Shortens the better-sorted half of the learnt clauses by trial propagation and drops clauses
// already true at level 0. simplifyAll detaches a clause and gives it to simplifyLearnt, which
// assumes the negated literals one by one on top of the level-0 trail. On a conflict or an implied
// literal, simpleAnalyze walks the reasons back to find which assumptions mattered, and
// cancelUntilTrailRecord then removes the trial assignments. The three share trail_record_, the
// trail length before the trial. The code must be entered at decision level 0, because the trial
// opens no level of its own.
bool gs_solver::simplifyAll() {
    if (!ok_) return false;
    if (propagate() != cref_undef) {
        ok_ = false;
        return false;
    }
    removeSatisfied(clauses_);

    if (!opt_.chanseok_use && !learnt_clauses_.empty()) {
        sortLearnts();
        const size_t n = learnt_clauses_.size();
        size_t k = 0;
        size_t visited = 0;
        for (size_t i = 0; i < n; ++i) {
            const CRef cr = learnt_clauses_[i];
            Clause& c = arena_[cr];
            // A clause with mark 1 has already been given up; it is skipped without advancing k,
            // so the final resize drops its entry.
            if (c.mark() == 1) continue;
            // In the half that is shortened the clock is read once per 32 clauses. At a stop or a
            // limit the rest stay attached as they are, and the search checks its limits at its
            // first step.
            if (++visited % 32 == 0 && i >= n / 2 && search_must_end()) {
                // k never exceeds i, so copying the remaining entries forward overwrites only
                // slots that were already read.
                for (; i < n; ++i)
                    if (arena_[learnt_clauses_[i]].mark() != 1) learnt_clauses_[k++] = learnt_clauses_[i];
                next_time_check_ = ticks_;
                break;
            }

            bool sat = false, false_lit = false;
            for (uint32_t m = 0; m < c.size(); ++m) {
                const lbool v = value(c[m]);
                if (v == l_True) {
                    sat = true;
                    break;
                }
                if (v == l_False) false_lit = true;
            }
            if (sat) {
                removeClause(cr);
                continue;
            }
            // The clause must be off the watch lists while its literals move. If it stayed
            // attached, assuming the negations of all but one literal would make the clause imply
            // its own last literal, and the trial would prove nothing.
            detachClause(cr, true);
            if (false_lit) {
                uint32_t j = 0;
                for (uint32_t m = 0; m < c.size(); ++m)
                    if (value(c[m]) != l_False) c[j++] = c[m];
                c.shrink_to(j);
            }

            // The sort puts the worst clauses first, so with n = 101 the entries 0 to 49 only lose
            // their false literals and go back. A clause that was shortened or tried before is not
            // tried again.
            if (i < n / 2 || c.simplified()) {
                attachClause(cr);
                learnt_clauses_[k++] = cr;
                continue;
            }
            const uint32_t before = c.size();
            simplifyLearnt(c);
            if (c.size() < before) {
                if (c.size() == 2 || c.size() == 3) parallelExportClauseDuringSearch(c);
                ++stats_[25];
            }
            // A single literal is a level-0 fact, so it is assigned and propagated instead of
            // being watched. The clause is already detached, so it is just marked and freed, and k
            // stays put.
            if (c.size() == 1) {
                uncheckedEnqueue(c[0]);
                parallelExportUnaryClause(c[0]);
                if (propagate() != cref_undef) {
                    ok_ = false;
                    return false;
                }
                c.set_mark(1);
                arena_.free(cr);
            } else {
                attachClause(cr);
                learnt_clauses_[k++] = cr;
                c.set_simplified(true);
            }
        }
        learnt_clauses_.resize(k);
    }
    checkGarbage();
    return true;
}

// Tries the literals in order and keeps those still needed. For (a b c d): assuming not a may
// force b false, so b is dropped; if assuming not c then conflicts, d is never tried and (a c)
// remains for the analysis to shorten further.
void gs_solver::simplifyLearnt(Clause& c) {
    ++stats_[24];
    trail_record_ = static_cast<int>(trail_.size());
    CRef confl = cref_undef;
    bool true_confl = false;
    uint32_t j = 0;
    const uint32_t size = c.size();
    for (uint32_t i = 0; i < size; ++i) {
        const Lit l = c[i];
        const lbool v = value(l);
        if (is_undef(v)) {
            // Assigned without a level: these all lie above trail_record and are undone below.
            assignment_[var(l)] = static_cast<lbool>(sign(neg(l)));
            var_data_[var(l)].reason = cref_undef;
            trail_.push_back(neg(l));
            c[j++] = l;
            confl = simplePropagate();
            if (confl != cref_undef) break;
        } else if (v == l_True) {
            // A literal forced true by the negations before it closes the clause: the kept
            // literals together with this one are already implied, so the rest can go.
            c[j++] = l;
            true_confl = true;
            confl = reason(var(l));
            break;
        }
    }
    c.shrink_to(j);
    // A clause cannot span more levels than it has literals, so its length caps the stored LBD.
    if (opt_.lcm_update_lbd && j < c.lbd()) c.set_lbd(j);

    if (confl != cref_undef || true_confl) {
        lcm_clause_.clear();
        lcm_reasons_.clear();
        // The implied literal belongs in the result but is no assumption, so the walk over the
        // reasons would not add it; it is put in first.
        if (true_confl) lcm_clause_.push_back(c[c.size() - 1]);
        simpleAnalyze(confl, lcm_clause_, lcm_reasons_, true_confl);
        if (lcm_clause_.size() < c.size()) {
            for (size_t i = 0; i < lcm_clause_.size(); ++i) c[static_cast<uint32_t>(i)] = lcm_clause_[i];
            c.shrink_to(static_cast<uint32_t>(lcm_clause_.size()));
            if (opt_.lcm_update_lbd) {
                const uint32_t nblevels = computeLBD(lcm_clause_, static_cast<uint32_t>(lcm_clause_.size()));
                if (nblevels < c.lbd()) c.set_lbd(nblevels);
            }
        }
    }
    cancelUntilTrailRecord();
}

void gs_solver::simpleAnalyze(CRef confl, zt::zt_vector<Lit>& out_learnt, zt::zt_vector<CRef>& reasons,
                              bool true_confl) {
    int pathC = 0;
    Lit p = lit_undef;
    int index = static_cast<int>(trail_.size()) - 1;
    do {
        if (confl != cref_undef) {
            reasons.push_back(confl);
            Clause& c = arena_[confl];
            // Propagation over binary clauses reads only the watcher and leaves the literal order
            // alone, so the implied literal may sit second. The swap brings it to the front, where
            // the loop skips it.
            if (p != lit_undef && c.size() == 2 && is_false(c[0])) std::swap(c[0], c[1]);
            for (uint32_t j = (p == lit_undef && !true_confl) ? 0 : 1; j < c.size(); ++j) {
                const int v = var(c[j]);
                if (!seen_[v]) {
                    seen_[v] = 1;
                    ++pathC;
                }
            }
        } else if (p != lit_undef) {
            // A literal without a reason is one of the trial assumptions, that is, a negated
            // clause literal; negating it gives back the literal to keep.
            out_learnt.push_back(neg(p));
        } else {
            break;
        }
        if (pathC == 0) break;
        while (index >= trail_record_ && !seen_[var(trail_[index])]) --index;
        // Below trail_record_ lie level-0 assignments, whose false literals need no place in the
        // clause, so the walk ends there.
        if (index < trail_record_) break;
        p = trail_[index--];
        confl = reason(var(p));
        seen_[var(p)] = 0;
        --pathC;
    } while (pathC >= 0);
}

// Resets values only. The trial took no variable from the decision heap and opened no level, so
// unlike cancelUntil there is nothing to put back and no level start to drop.
void gs_solver::cancelUntilTrailRecord() {
    for (int c = static_cast<int>(trail_.size()) - 1; c >= trail_record_; --c) assignment_[var(trail_[c])] = l_Undef;
    propagation_head_ = trail_record_;
    trail_.resize(static_cast<size_t>(trail_record_));
}

} // namespace dade
