// Bounded variable elimination: phases of rounds over occurrence lists of the irredundant clauses.
// A variable is replaced by its non-tautological resolvents when they do not outnumber its clauses
// by more than the current bound; its clauses go to the extension stack with the variable's
// literal as witness. Resolution marks the shorter antecedent and scans the longer once; work is
// counted in resolution steps against the round's budget.
#include "engines/vaza/eliminator.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <climits>

namespace vaza {

// Decides whether an elimination phase is due. The conflict limit must have passed, and there must
// be something new: root units fixed since the last phase, or variables marked since the last
// round began.
bool InternalState::eliminating() const {
    // Without an external layer there is no extension stack to rebuild eliminated variables.
    if (!opts.elim_use || external == nullptr) return false;
    if (!preprocessing && !opts.inprocessing) return false;
    if (stats.conflicts <= lim.elim) return false;
    if (stats.fixed.all > last_elim_fixed) return true;
    return last_run.elim.marked < stats.mark.elim;
}

// Builds an irredundant clause from the literals in clause_buffer and adds it to the proof with
// the current lrat_chain. The caller has to fill both before and clear them afterwards. Returns
// null if no clause could be created.
Clause* InternalState::new_resolved_irredundant_clause() {
    Clause* c = new_clause(false, 0);
    check_learned_clause_against_solution(c != nullptr ? c->id : 0);
    if (c == nullptr) return nullptr;
    if (proof) {
        if (lrat_chains()) proof->add_derived_clause(*c, lrat_chain);
        else proof->add_derived_clause(*c);
    }
    return c;
}

void InternalState::elim_update_added_clause(Eliminator& e, Clause* c) {
    for (const int lit : *c) {
        if (!active(lit)) continue;
        occs(lit).push_back(c);
        // Frozen variables are not eliminated, so they get the occurrence entry but no count
        // update or place in the heap.
        if (frozen(lit)) continue;
        ++noccs(lit);
        const unsigned v = static_cast<unsigned>(vidx(lit));
        e.var_heap.update(v);
    }
}

// Losing an occurrence makes a variable cheaper to eliminate. It is therefore put back on the heap
// even if it was tried before.
void InternalState::elim_update_removed_lit(Eliminator& e, int lit) {
    if (!active(lit) || frozen(lit)) return;
    --noccs(lit);
    const unsigned v = static_cast<unsigned>(vidx(lit));
    if (e.var_heap.contains(v)) e.var_heap.update(v);
    else e.var_heap.push_back(v);
}

// `except` is the literal the caller is already dealing with, such as the pivot, which should not
// be rescheduled by its own clauses going away.
void InternalState::elim_update_removed_clause(Eliminator& e, Clause* c, int except) {
    for (const int lit : *c)
        if (lit != except) elim_update_removed_lit(e, lit);
}

// Propagates a root unit over the occurrence lists, as watches are not connected during
// elimination. Satisfied clauses become garbage and new units join the worklist. If the empty
// clause is derived, it stops.
void InternalState::elim_propagate(Eliminator& e, int unit) {
    std::vector<int>& work = elim_work;
    // The worklist is shared, so this call uses the part above `base` and cuts it back at the end.
    // It is indexed rather than iterated because it grows inside the loop.
    const size_t base = work.size();
    work.push_back(unit);
    for (size_t i = base; i < work.size(); ++i) {
        const int lit = work[i];
        Occs& neg = occs(-lit);
        for (size_t k = 0; k < neg.size(); ++k) {
            Clause* c = neg[k];
            if (c->garbage) continue;
            int unassigned = 0, u = 0, t = 0;
            for (const int other : *c) {
                const signed char value = values[other];
                if (value > 0) {
                    t = other;
                    break;
                }
                if (value == 0) {
                    ++unassigned;
                    u = other;
                }
            }
            if (t != 0) {
                elim_update_removed_clause(e, c, t);
                mark_garbage(*c);
                continue;
            }
            // All literals are false. The clause is set as the conflict while the empty clause is
            // learned.
            if (unassigned == 0) {
                conflict = c;
                learn_empty_clause();
                conflict = nullptr;
                if (unsat) break;
            } else if (unassigned == 1) {
                build_chain_for_units(u, c, false);
                assign_unit(u);
                work.push_back(u);
            }
        }
        if (unsat) break;
        // Clauses containing lit are now satisfied. They go after the negative occurrences have
        // been checked, and the counts of their other literals drop.
        Occs& pos = occs(lit);
        for (size_t k = 0; k < pos.size(); ++k) {
            Clause* c = pos[k];
            if (c->garbage) continue;
            elim_update_removed_clause(e, c, lit);
            mark_garbage(*c);
        }
    }
    work.resize(base);
}

// Replaces c by a copy without lit, for the case that a resolvent equals c minus the pivot.
// lrat_chain must still hold the derivation of that resolvent. Both the buffer and the chain are
// empty afterwards.
void InternalState::elim_on_the_fly_self_subsumption(Eliminator& e, Clause* c, int lit) {
    ++stats.strengthened;
    ++stats.elim_otfs_strengthened;
    clause_buffer.literals.clear();
    // Root-false literals are left out as well, which matches the resolvent and the unit ids in
    // its chain.
    for (const int other : *c)
        if (other != lit && values[other] >= 0) clause_buffer.literals.push_back(other);
    Clause* r = new_resolved_irredundant_clause();
    if (r != nullptr) elim_update_added_clause(e, r);
    clause_buffer.literals.clear();
    lrat_chain.clear();
    elim_update_removed_clause(e, c, lit);
    mark_garbage(*c);
}

// Resolves c, containing pivot, with d, containing -pivot. True means a proper resolvent of at
// least two literals is in clause_buffer, to be cleared by the caller. False means there is
// nothing to add: the pair was a tautology or satisfied, or its effect was already applied as a
// unit, a strengthened clause or the empty clause.
bool InternalState::resolve_clauses(Eliminator& e, Clause* c, int pivot, Clause* d, bool in_bound_test) {
    ++stats.elim_resolutions;
    // The callers check c once per outer step, but it can become garbage in their inner loop. If
    // it was strengthened, its replacement lacks the pivot and subsumes the resolvents still
    // outstanding.
    if (c->garbage || d->garbage) return false;
    // The shorter clause gets marked and the longer one scanned. After the swap the pivot changes
    // sign, so that c still contains pivot and d contains -pivot.
    if (c->size > d->size) {
        std::swap(c, d);
        pivot = -pivot;
    }
    const bool lrat = lrat_chains();
    std::vector<int>& resolvent = clause_buffer.literals;
    // Root-false literals contribute the unit clauses that falsify them, each variable once.
    const auto note_false = [this, lrat](int lit) {
        if (!lrat) return;
        Flags& f = flags(lit);
        if (f.seen) return;
        f.seen = true;
        analyzed.push_back(lit);
        lrat_chain.push_back(unit_ids[vlit(-lit)]);
    };
    // kept_c and kept_d are the clause sizes without root-false literals but with the pivot.
    // Comparing them with the resolvent size shows whether an antecedent can be strengthened.
    int satisfied = 0, kept_c = 0, kept_d = 0;
    Clause* satisfied_clause = nullptr;
    bool tautology = false;
    for (const int lit : *c) {
        if (lit == pivot) {
            ++kept_c;
            continue;
        }
        const signed char value = values[lit];
        if (value > 0) {
            satisfied = lit;
            satisfied_clause = c;
            break;
        }
        if (value < 0) {
            note_false(lit);
            continue;
        }
        mark_lit(lit);
        resolvent.push_back(lit);
        ++kept_c;
    }
    if (!satisfied) {
        for (const int lit : *d) {
            if (lit == -pivot) {
                ++kept_d;
                continue;
            }
            const signed char value = values[lit];
            if (value > 0) {
                satisfied = lit;
                satisfied_clause = d;
                break;
            }
            if (value < 0) {
                note_false(lit);
                continue;
            }
            const int m = marked(lit);
            if (m < 0) {
                tautology = true;
                break;
            }
            // Counted even if c has the literal too, since kept_d measures d itself. Only literals
            // not in c are added to the resolvent.
            ++kept_d;
            if (m == 0) resolvent.push_back(lit);
        }
    }
    // The seen flags and marks must be gone before any of the exits below, or the next resolution
    // would find false duplicates and tautologies.
    clear_analyzed_literals();
    for (const int lit : *c) unmark_lit(lit);
    if (satisfied) {
        elim_update_removed_clause(e, satisfied_clause, satisfied);
        mark_garbage(*satisfied_clause);
        resolvent.clear();
        lrat_chain.clear();
        return false;
    }
    if (tautology) {
        resolvent.clear();
        lrat_chain.clear();
        return false;
    }
    if (lrat) {
        // The unit ids are already in front, so the root-false literals are settled first. Then d
        // yields the negated pivot and c becomes the conflict.
        lrat_chain.push_back(d->id);
        lrat_chain.push_back(c->id);
    }
    const int s = static_cast<int>(resolvent.size());
    if (s == 0) {
        resolvent.clear();
        learn_empty_clause();
        return false;
    }
    // The unit is assigned in both passes. In the bound test it is also propagated at once, as
    // this can remove clauses and lower the cost. In the adding pass it stays on the trail for
    // later propagation.
    if (s == 1) {
        const int u = resolvent[0];
        resolvent.clear();
        assign_unit(u);
        lrat_chain.clear();
        if (in_bound_test) elim_propagate(e, u);
        return false;
    }
    // Both antecedents shrink to the resolvent: (1 2 3) and (-1 2 3) give (2 3). One is
    // strengthened to it and the other is then subsumed and removed.
    if (s < kept_c && s < kept_d) {
        resolvent.clear();
        elim_on_the_fly_self_subsumption(e, c, pivot);
        ++stats.elim_otfs_subsumed;
        ++stats.subsumed.total;
        ++stats.subsumed.irredundant;
        elim_update_removed_clause(e, d, -pivot);
        mark_garbage(*d);
        return false;
    }
    if (s < kept_c) {
        resolvent.clear();
        elim_on_the_fly_self_subsumption(e, c, pivot);
        return false;
    }
    // Example: c = (-1 2) and d = (1 2 3) give (2 3). That has 2 literals against 3 kept in d, so
    // d can lose its pivot literal.
    if (s < kept_d) {
        resolvent.clear();
        elim_on_the_fly_self_subsumption(e, d, -pivot);
        return false;
    }
    // The bound test needs only the size of the resolvent, so its chain is dropped. The adding
    // pass keeps the chain for the proof.
    if (in_bound_test) lrat_chain.clear();
    return true;
}

namespace {
// Resolution is restricted to one gate and one non-gate antecedent once a gate is known.
bool gate_pair(const Eliminator& e, const Clause* c, const Clause* d) {
    // Without a gate all pairs are resolved. With one, pairs inside the gate give tautologies and
    // pairs outside it follow from the mixed ones, so both kinds are skipped.
    return e.gate_clauses.empty() || c->gate != d->gate;
}
} // namespace

// Trial pass that counts resolvents without adding them. It is not free of effects: units,
// strengthened clauses and removals found by resolve_clauses() remain even if the answer is false.
bool InternalState::elim_resolvents_are_bounded(Eliminator& e, int pivot) {
    ++stats.elim_bound_tests;
    const Occs& ps = occs(pivot);
    const Occs& ns = occs(-pivot);
    if (ps.empty() || ns.empty()) return lim.elim_bound >= 0;
    // With 3 and 2 occurrences and a bound of 0, five resolvents are accepted and the sixth
    // rejects the variable. The limit is fixed here and does not follow clauses removed during the
    // test.
    const int64_t allowed = static_cast<int64_t>(ps.size() + ns.size()) + lim.elim_bound;
    int64_t count = 0;
    for (size_t i = 0; i < occs(pivot).size(); ++i) {
        Clause* c = occs(pivot)[i];
        if (c->garbage) continue;
        for (size_t j = 0; j < occs(-pivot).size(); ++j) {
            Clause* d = occs(-pivot)[j];
            if (d->garbage || !gate_pair(e, c, d)) continue;
            ++stats.elim_test_resolutions;
            if (resolve_clauses(e, c, pivot, d, true)) {
                ++count;
                const size_t s = clause_buffer.literals.size();
                clause_buffer.literals.clear();
                // A single resolvent above the length limit rejects the variable, however few
                // there are.
                if (s > static_cast<size_t>(opts.elim_clause_limit)) return false;
                if (count > allowed) return false;
            } else if (unsat || values[pivot] != 0) {
                // A false result from resolve_clauses() usually just means that no resolvent is
                // counted. The test stops only if the formula is refuted or the pivot got a value.
                return false;
            }
        }
    }
    return true;
}

// Runs after all resolvents have been added, because they are built from these clauses. The other
// literals lose an occurrence each and may be scheduled again.
void InternalState::mark_eliminated_clauses_as_garbage(Eliminator& e, int pivot) {
    for (const int lit : {pivot, -pivot}) {
        Occs& os = occs(lit);
        for (size_t i = 0; i < os.size(); ++i) {
            Clause* c = os[i];
            if (c->garbage) continue;
            mark_garbage(*c);
            // With a gate, its clauses alone define the pivot in terms of its inputs, so they are
            // enough to rebuild its value and the others need no entry.
            if (e.gate_clauses.empty() || c->gate) external->push_clause_on_extension_stack(c, lit);
            elim_update_removed_clause(e, c, lit);
        }
        Occs().swap(occs(lit));
    }
}

// One elimination attempt: clean the lists, look for a gate, test the bound, add the resolvents,
// then remove the variable's clauses. The lists must hold all irredundant clauses of v.
void InternalState::try_to_eliminate_variable(Eliminator& e, int v) {
    if (!active(v)) return;
    size_t p = flush_occs(v), n = flush_occs(-v);
    int pivot = v;
    // The pivot is the polarity with fewer occurrences, so p <= n holds from here on.
    if (p > n) {
        pivot = -v;
        std::swap(p, n);
    }
    // With p == 0 there is nothing to resolve, so the occurrence limit does not apply. The
    // std::max keeps a negative option from turning into a huge size_t.
    if (p != 0 && n > static_cast<size_t>(std::max(0, opts.elim_occur_limit))) return;
    const auto by_size = [](const Clause* a, const Clause* b) { return a->size < b->size; };
    std::stable_sort(occs(pivot).begin(), occs(pivot).end(), by_size);
    std::stable_sort(occs(-pivot).begin(), occs(-pivot).end(), by_size);
    if (p != 0) find_gate_clauses(e, pivot);
    // Gate detection can already have fixed the pivot or refuted the formula, so both are checked
    // before the bound test.
    if (!unsat && values[pivot] == 0 && elim_resolvents_are_bounded(e, pivot)) {
        if (!e.gate_clauses.empty()) ++stats.elim_substituted;
        for (size_t i = 0; !unsat && i < occs(pivot).size(); ++i) {
            Clause* c = occs(pivot)[i];
            if (c->garbage) continue;
            for (size_t j = 0; !unsat && j < occs(-pivot).size(); ++j) {
                Clause* d = occs(-pivot)[j];
                if (d->garbage || !gate_pair(e, c, d)) continue;
                    if (resolve_clauses(e, c, pivot, d, false)) {
                    Clause* r = new_resolved_irredundant_clause();
                    if (r != nullptr) {
                        elim_update_added_clause(e, r);
                        e.enqueue(r);
                    }
                    clause_buffer.literals.clear();
                    lrat_chain.clear();
                }
            }
        }
        if (!unsat) mark_eliminated_clauses_as_garbage(e, pivot);
        if (active(v)) mark_eliminated(pivot);
    }
    unmark_gate_clauses(e);
    elim_backward_clauses(e);
}

// The bound goes 0, 1, 2, 4, 8 and so on, cut off at the maximum: with a maximum of 3 the step
// after 2 gives 3. At the maximum nothing happens.
void InternalState::increase_elimination_bound() {
    const int64_t max_bound = opts.elim_bound_max;
    if (lim.elim_bound >= max_bound) return;
    if (lim.elim_bound < 0) lim.elim_bound = 0;
    else if (lim.elim_bound == 0) lim.elim_bound = 1;
    else lim.elim_bound *= 2;
    lim.elim_bound = std::min(lim.elim_bound, max_bound);
    // Variables rejected under the old bound may pass under the new one, so all active variables
    // become candidates again.
    for (int v = 1; v <= max_var; ++v) {
        Flags& f = ftab[v];
        if (!f.is_active() || f.elim) continue;
        f.elim = true;
        ++stats.mark.elim;
    }
    report('^', 0);
}

// Runs one round and returns the number of variables eliminated. `completed` is set only when the
// heap ran empty, and stays untouched if the budget, a termination request or a refutation ended
// the round.
int InternalState::elim_round(bool& completed) {
    start_simplifier(profile_module::elim, mode_elim);
    ++stats.elim_rounds;
    // Taken before the round adds marks of its own, so that these still count as new for
    // eliminating().
    last_run.elim.marked = stats.mark.elim;
    int64_t limit = INT64_MAX;
    if (opts.elim_limited) {
        // The per-mille quotient is taken first: below 1000 it is 0 and the minimum applies.
        int64_t delta = static_cast<int64_t>(opts.elim_rel_eff / 1000) * stats.propagations;
        delta = std::max<int64_t>(delta, opts.elim_min_eff);
        delta = std::min<int64_t>(delta, opts.elim_max_eff);
        // Applied after the maximum, so that large formulas get at least two resolution steps per
        // active variable. With a maximum of 100 and 80 active variables, the budget is 160.
        delta = std::max<int64_t>(delta, 2 * stats.active);
        limit = stats.elim_resolutions + delta;
    }
    init_noccs();
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        bool satisfied = false, falsified = false;
        for (const int lit : *c) {
            const signed char value = values[lit];
            if (value > 0) {
                satisfied = true;
                break;
            }
            if (value < 0) falsified = true;
        }
        if (satisfied) {
            mark_garbage(*c);
            continue;
        }
        for (const int lit : *c) {
            if (!active(lit)) continue;
            ++noccs(lit);
            // A clause with a root-false literal is in effect shorter than before, which can make
            // eliminating its variables cheaper. They are marked as candidates.
            if (!falsified) continue;
            Flags& f = flags(lit);
            if (!f.elim) {
                f.elim = true;
                ++stats.mark.elim;
            }
        }
    }
    init_occs();
    Eliminator e(*this);
    for (int v = 1; v <= max_var; ++v) {
        Flags& f = ftab[v];
        if (!f.is_active() || frozen(v) || !f.elim) continue;
        f.elim = false;
        e.var_heap.push_back(static_cast<unsigned>(v));
    }
    e.var_heap.shrink();
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int lit : *c)
            if (active(lit)) occs(lit).push_back(c);
    }
    // With 3,000,000 irredundant literals the limit is 2,000,000 + 1,048,576 = 3,048,576 garbage
    // literals. The constant part keeps small formulas from collecting all the time.
    const int64_t gc_limit = (2 * stats.irr_lits) / 3 + (int64_t{1} << 20);
    const int64_t eliminated_before = stats.eliminated.all, fixed_before = stats.fixed.all;
    while (!unsat) {
        if (terminated_asynchronously(1) || stats.elim_resolutions > limit) break;
        if (e.var_heap.empty()) {
            completed = true;
            break;
        }
        const unsigned v = e.var_heap.front();
        e.var_heap.pop_front();
        ftab[v].elim = false;
        try_to_eliminate_variable(e, static_cast<int>(v));
        if (!unsat && stats.garbage.literals > gc_limit) {
            // Redundant clauses with eliminated variables are marked first, so that the same
            // collection removes them.
            mark_redundant_clauses_with_eliminated_variables_as_garbage();
            garbage_collection();
        }
    }
    e.var_heap.release();
    Instantiator instantiator;
    // Candidates are gathered while the occurrence lists still exist. Trying them waits until the
    // lists are reset and this round's profile is closed.
    if (!unsat && !terminated_asynchronously(1) && opts.instantiate) collect_instantiation_candidates(instantiator);
    reset_occs();
    reset_noccs();
    // Redundant clauses are not in the occurrence lists and were not touched by elimination, so
    // some may still mention variables that are gone.
    if (!unsat) mark_redundant_clauses_with_eliminated_variables_as_garbage();
    last_elim_subsume = stats.subsume_phases;
    const int64_t eliminated = stats.eliminated.all - eliminated_before;
    const int quiet = !opts.report_all && eliminated + (stats.fixed.all - fixed_before) == 0 ? 1 : 0;
    report('e', quiet);
    stop_simplifier(profile_module::elim, mode_elim);
    if (!unsat && !terminated_asynchronously(1) && !instantiator.inst_candidates.empty()) instantiate(instantiator);
    return static_cast<int>(eliminated);
}

// Runs a full phase and returns with watches connected, unless the formula is refuted. On entry
// the watches must be usable, since it propagates and may subsume before it resets them.
void InternalState::elim(bool update_limits) {
    if (unsat || external == nullptr) return;
    if (level() > 0) backtrack(0);
    if (!propagate()) {
        learn_empty_clause();
        return;
    }
    ++stats.elim_phases;
    // Only if no subsumption phase has run since the last elimination round: removing subsumed
    // clauses first lowers the occurrence counts.
    if (last_elim_subsume == stats.subsume_phases) subsume(update_limits);
    reset_watches();
    const auto reconnect = [this] {
        init_watches();
        connect_watches(false);
        if (!unsat && propagated < trail.size() && !propagate()) learn_empty_clause();
    };
    bool raised = false;
    int round = 1;
    while (!unsat) {
        if (terminated_asynchronously(1)) break;
        bool completed = false;
        elim_round(completed);
        if (!completed || round >= opts.elim_rounds) break;
        // The techniques run in turn until one succeeds, as || stops there. Any success can make
        // new variables cheap enough, so another elimination round follows.
        if (subsume_round() || block() || cover()) {
            ++round;
            continue;
        }
        ++stats.elim_completed;
        // Reached when neither elimination nor the other techniques have work left at this bound.
        // Watches are restored and pending units propagated first, so that variables fixed by them
        // are not marked again.
        reconnect();
        increase_elimination_bound();
        raised = true;
        break;
    }
    // The other exits from the loop leave the watches disconnected, so they are rebuilt here.
    if (!raised) reconnect();
    if (update_limits) {
        // The distance to the next phase grows linearly with the number of phases. After the first
        // one, scale1() is applied to twice the interval.
        lim.elim = stats.conflicts + scale1(static_cast<double>((stats.elim_phases + 1) * int64_t{opts.elim_interval}));
        last_elim_fixed = stats.fixed.all;
    }
}

} // namespace vaza
