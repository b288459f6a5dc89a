// Backward subsumption and strengthening during elimination: each queued resolvent (or
// strengthened clause) removes the irredundant clauses it subsumes and strengthens those it
// subsumes after negating one literal, deriving a unit when only one literal would remain.
// Candidates come from the shortest occurrence list of the clause's unassigned literals.
#include "engines/vaza/eliminator.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

// Works the queue off until dequeue() returns null or the formula is found unsatisfiable.
// elim_backward_clause puts the clauses it strengthens back on the same queue, so one call also
// follows up the consequences of its own work.
void InternalState::elim_backward_clauses(Eliminator& e) {
    if (!param_bool(P::elim_backward)) return;
    start(profile_module::backward);
    while (!unsat) {
        Clause* c = e.dequeue();
        if (c == nullptr) break;
        elim_backward_clause(e, c);
    }
    stop(profile_module::backward);
}

// Marks the unassigned literals of c and counts, for each candidate d, how many of them d holds in
// either sign. With c = (a b), d = (a b x) gives found 2 and no clash, so d is removed; d = (a -b
// x) gives found 2 with negated = -b, so d is shortened to (a x).
void InternalState::elim_backward_clause(Eliminator& e, Clause* c) {
    if (c->garbage) return;
    const size_t occur_limit = static_cast<size_t>(std::max(0, opts.elim_occur_limit));
    const bool lrat = lrat_chains();
    int size = 0, best = 0;
    size_t best_size = 0xFFFFFFFFu;
    bool satisfied = false;
    for (const int lit : *c) {
        const signed char value = values[lit];
        if (value > 0) {
            satisfied = true;
            break;
        }
        // Literals false at the root do not count: size is the number of unassigned literals, so c
        // is compared as if it were already shortened.
        if (value < 0) continue;
        ++size;
        mark_lit(lit);
        // One list is enough, because a clause holding all of c's literals holds best too. Pairs
        // that clash on best itself are not met through this list.
        if (occs(lit).size() < best_size) {
            best_size = occs(lit).size();
            best = lit;
        }
    }
    // Notes a root-false literal's variable as analysed (its unit joins the chain).
    const auto analyze_false = [this](int lit) {
        Flags& f = flags(lit);
        if (f.seen) return;
        f.seen = true;
        analyzed.push_back(lit);
    };
    if (satisfied) {
        elim_update_removed_clause(e, c, 0);
        mark_garbage(*c);
    } else if (best != 0 && occs(best).size() <= occur_limit) {
        Occs& os = occs(best);
        for (size_t i = 0; i < os.size() && !unsat; ++i) {
            Clause* d = os[i];
            // d->size still includes false literals, so it is an upper bound on what d can match;
            // a d shorter than size cannot hold every marked literal.
            if (d == c || d->garbage || d->size < size) continue;
            int found = 0, negated = 0;
            bool d_satisfied = false, stop_all = false;
            for (const int lit : *d) {
                // Stopping early leaves the rest of d unread, so a true literal further back goes
                // unnoticed here. The second scan below looks for it again.
                if (found == size) break;
                const signed char value = values[lit];
                if (value > 0) {
                    d_satisfied = true;
                    break;
                }
                if (value < 0) continue;
                const int m = marked(lit);
                if (m == 0) continue;
                ++found;
                if (m < 0) {
                    if (negated != 0) {
                        stop_all = true;
                        break;
                    }
                    negated = lit;
                }
            }
            if (stop_all) break;
            if (d_satisfied) {
                elim_update_removed_clause(e, d, 0);
                mark_garbage(*d);
                continue;
            }
            if (found < size) continue;
            if (negated == 0) {
                elim_update_removed_clause(e, d, 0);
                mark_garbage(*d);
                ++stats.subsumed.total;
                ++stats.subsumed.irredundant;
                ++stats.backward_subsumed;
                continue;
            }
            // c and d resolve on `negated` to a clause within d without it.
            int unit = 0;
            bool several = false; // a second unassigned literal: strengthening, no unit
            d_satisfied = false;
            for (const int lit : *d) {
                const signed char value = values[lit];
                if (value > 0) {
                    d_satisfied = true;
                    break;
                }
                if (value < 0) {
                    if (lrat) analyze_false(lit);
                    continue;
                }
                if (lit == negated) continue;
                // A second open literal settles that d is only shortened. With c = (a b), d = (a
                // -b f) and f false, the scan ends with unit = a instead; the chain is then the
                // unit id of -f, d, c: assuming a false, d forces -b and c is violated.
                if (unit != 0) {
                    several = true;
                    unit = 0;
                    break;
                }
                unit = lit;
            }
            if (d_satisfied) {
                mark_garbage(*d);
                elim_update_removed_clause(e, d, 0);
                if (lrat) clear_analyzed_literals();
                lrat_chain.clear();
                continue;
            }
            const bool empty = unit == 0 && !several; // c is effectively the unit -negated
            if (lrat) {
                if (unit != 0 || empty) {
                    for (const int lit : *c)
                        if (values[lit] < 0) analyze_false(lit);
                    for (const int lit : analyzed) lrat_chain.push_back(unit_ids[vlit(-lit)]);
                } else {
                    // The false literals of c that d does not hold.
                    for (const int lit : *c) {
                        if (values[lit] >= 0) continue;
                        Flags& f = flags(lit);
                        if (f.seen) f.seen = false;
                        else {
                            f.seen = true;
                            analyzed.push_back(lit);
                        }
                    }
                    for (const int lit : *d) flags(lit).seen = false;
                    for (const int lit : analyzed)
                        if (flags(lit).seen) lrat_chain.push_back(unit_ids[vlit(-lit)]);
                }
                lrat_chain.push_back(d->id);
                lrat_chain.push_back(c->id);
                clear_analyzed_literals();
            }
            if (empty) {
                learn_empty_clause();
                break;
            }
            if (unit != 0) {
                assign_unit(unit);
                elim_propagate(e, unit);
                lrat_chain.clear();
                // The marks, size and best of c were taken before this assignment, so the scan of
                // its candidates ends here.
                break;
            }
            // The search and erase below are linear in this list, so a long one is left alone and
            // the chain already built for d is dropped.
            if (occs(negated).size() > occur_limit) {
                lrat_chain.clear();
                continue;
            }
            strengthen_clause(*d, negated);
            // d no longer holds negated, so it must leave that occurrence list. It is then queued,
            // since a shorter clause may subsume or strengthen more than before.
            Occs& ns = occs(negated);
            const auto at = std::find(ns.begin(), ns.end(), d);
            if (at != ns.end()) ns.erase(at);
            elim_update_removed_lit(e, negated);
            ++stats.backward_strengthened;
            e.enqueue(d);
            lrat_chain.clear();
        }
    }
    // Covers every literal of c, including those left unmarked after an early stop. The exits
    // above leave loops and not the method, so they all reach this line and the next clause starts
    // without stale marks.
    for (const int lit : *c) unmark_lit(lit);
}

} // namespace vaza
