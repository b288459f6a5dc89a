// The search core's side of an external propagator: notifications of observed assignments, levels
// and backtracks, decisions and propagations asked of it, lazy reasons explained on demand,
// external clauses, and the check of every complete model.
#include "engines/vaza/internal.h"

#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <climits>

namespace vaza {

namespace {

// Literals the core cannot map: their clause is dropped, a propagated one is ignored.
bool invalid_external_literal(int elit) {
    // None of the three has a usable variable behind it: INT_MIN cannot be negated in an int, and
    // INT_MAX is the undefined literal, refused in both signs. Zero passes, because the callers
    // take it as "nothing" or as the end of a clause first.
    return elit == INT_MIN || elit == INT_MAX || elit == -INT_MAX;
}

} // namespace

// The cursor `notified` survives between calls, so a call reports only what joined the trail since
// the last one; skipped literals move it on too. With i2e[7] = 3, the trail literal -7 is reported
// as -3.
void InternalState::notify_assignments() {
    if (!external_prop_active()) return;
    ExternalPropagator* p = external->propagator.get();
    while (notified < trail.size()) {
        const int lit = trail[notified++];
        if (fixed(lit)) continue; // reported with is_fixed when it became fixed
        const size_t v = static_cast<size_t>(std::abs(lit));
        // `observed` grows only as far as the highest variable ever observed, so a variable beyond
        // its end counts as unobserved.
        if (v >= observed.size() || observed[v] == 0) continue;
        const int e = i2e[v];
        p->notify_assignment(lit < 0 ? -e : e, false);
    }
}

void InternalState::notify_decision() {
    if (external_prop_active()) external->propagator->notify_new_decision_level();
}

void InternalState::notify_backtrack(int new_level) {
    if (external_prop_active()) external->propagator->notify_backtrack(new_level);
}

// Returns an internal literal that is free to decide, or 0 to leave the choice to the core. The
// observed test comes before internalize, which would otherwise create a variable for an unknown
// literal. An answer that is already assigned also yields 0.
int InternalState::ask_decision() {
    if (!external_prop_active()) return 0;
    ++stats.ext_prop.decisions;
    const int e = external->propagator->cb_decide();
    if (e == 0 || invalid_external_literal(e) || !external->observed(e)) return 0;
    const int i = external->internalize(e);
    return i != 0 && values[i] == 0 ? i : 0;
}

void InternalState::learn_external_propagated_unit_clause(int lit) {
    mark_fixed(lit);
}

// One step of a selection sort: brings the best literal from position p onwards to p, so the call
// for position 0 must precede the one for 1. For x false at level 3, y false at level 5 and z
// unassigned, the two calls leave z, y, x. handle_external_clause relies on this order to judge a
// clause by its first two literals.
void InternalState::move_literal_to_watch(bool second) {
    std::vector<int>& lits = clause_buffer.literals;
    const size_t p = second ? 1 : 0;
    // Rank: true (lower level first) > unassigned > false (higher level first).
    auto better = [this](int a, int b) {
        const signed char va = values[a], vb = values[b];
        if (va != vb) return va > vb;
        const int la = vtab[std::abs(a)].level, lb = vtab[std::abs(b)].level;
        // A true literal of a low level survives more backtracking; a false one of a high level is
        // the first to become unassigned again.
        if (va > 0) return la < lb;
        if (va < 0) return la > lb;
        return false;
    };
    size_t best = p;
    for (size_t k = p + 1; k < lits.size(); ++k)
        if (better(lits[k], lits[best])) best = k;
    std::swap(lits[p], lits[best]);
}

// Reads one clause up to its 0, as the reason of `elit` or, when that is 0, as a clause the
// propagator offers. Returns a watched clause if two or more literals remain. On null the caller
// looks at the buffer: one literal there is a unit still to be assigned, while an empty buffer
// means a dropped clause or, with `unsat` set, an empty one.
Clause* InternalState::add_external_clause(bool redundant, int elit) {
    ExternalPropagator* p = external->propagator.get();
    const bool record = external->check_internal && (external->check_witness || external->check_failed);
    ++stats.ext_prop.clauses;
    external_copy.literals.clear();
    external_read.clear();
    external_levels.clear();
    clause_buffer.literals.clear();
    lrat_chain.clear();
    bool satisfied_clause = false, tautological = false, invalid = false;
    int unassigned = 0;
    size_t read = 0;
    for (;;) {
        const int e = elit != 0 ? p->cb_add_reason_clause_lit(elit) : p->cb_add_external_clause_lit();
        if (e == 0) break;
        ++read;
        // Reading goes on after a bad literal, so that the rest of this clause is not taken for
        // the start of the next.
        if (invalid_external_literal(e)) {
            invalid = true;
            continue;
        }
        if (record) external->original_literals.push_back(e);
        if (proof) external_copy.literals.push_back(e);
        const int i = external->internalize(e);
        if (i == 0) { // a molten variable
            invalid = true;
            continue;
        }
        // Noted before the duplicate and tautology tests, so the cleanup after the loop resets
        // each mark set here, whichever way the clause ends.
        external_read.push_back(i);
        const int v = std::abs(i);
        const signed char s = i < 0 ? -1 : 1;
        if (marks[v] == s) continue;
        if (marks[v] == -s) {
            tautological = true;
            continue;
        }
        marks[v] = s;
        const signed char value = values[i];
        const int lvl = vtab[v].level;
        // A false literal above level 0 is kept, since backtracking can free it. One false at
        // level 0 is dropped, and the id of the unit that falsifies it joins the chain. One true
        // at level 0 makes the whole clause superfluous.
        if (value == 0 || lvl > 0) {
            clause_buffer.literals.push_back(i);
            if (value == 0)
                ++unassigned;
            else if (std::find(external_levels.begin(), external_levels.end(), lvl) == external_levels.end())
                external_levels.push_back(lvl);
        } else if (value > 0) {
            satisfied_clause = true;
        } else if (lrat_chains()) {
            lrat_chain.push_back(unit_ids[vlit(-i)]);
        }
    }
    if (record) external->original_literals.push_back(0);
    for (const int i : external_read) marks[std::abs(i)] = 0;
    // The id is taken and the clause announced to the proof even if it is dropped next; the drop
    // then deletes it there again.
    const unsigned id = ++clause_id;
    external_copy.id = id;
    if (proof) proof->add_external_original_clause(external_copy);

    if (invalid) {
        log_line(log_error, "add_external_clause", __LINE__,
                 [] { return "clause with an invalid literal from external propagator is dropped"; });
    }
    if (satisfied_clause || tautological || invalid) {
        if (proof) proof->delete_external_original_clause(external_copy);
        clause_buffer.literals.clear();
        lrat_chain.clear();
        return nullptr;
    }
    unsigned last = id;
    // `read` counts duplicates too, so 3 -5 3 with both variables unassigned has read = 3 but two
    // literals left. The shorter clause is then logged as derived under a new id, and the original
    // is deleted only after the derivation that refers to it.
    if (clause_buffer.literals.size() < read) {
        if (proof) {
            last = ++clause_id;
            clause_buffer.id = last;
            // The original clause closes the chain, behind the units that remove its literals.
            if (lrat_chains()) lrat_chain.push_back(id);
            if (clause_buffer.literals.empty()) {
                if (lrat_chains())
                    proof->add_derived_empty_clause(last, lrat_chain);
                else
                    proof->add_derived_empty_clause(last);
            } else if (lrat_chains()) {
                proof->add_derived_clause(clause_buffer, lrat_chain);
            } else {
                proof->add_derived_clause(clause_buffer);
            }
            proof->delete_external_original_clause(external_copy);
        }
        check_learned_clause_against_solution(last);
    }
    lrat_chain.clear();
    const size_t size = clause_buffer.literals.size();
    if (size >= 2) {
        move_literal_to_watch(false);
        move_literal_to_watch(true);
        // The glue is the number of distinct levels plus the unassigned literals: levels 4, 4 and
        // 2 with one unassigned literal give 2 + 1 = 3.
        Clause* c = new_clause(redundant, static_cast<unsigned>(external_levels.size()) +
                                              static_cast<unsigned>(unassigned));
        clause_buffer.literals.clear();
        if (c == nullptr) return nullptr;
        // The stored clause must carry the id under which the proof knows it, and the counter must
        // not fall behind that id.
        c->id = last;
        clause_id = std::max(clause_id, last);
        watch_clause(c);
        return c;
    }
    // The literal stays in the buffer on purpose: handle_external_clause takes it from there and
    // finds its id in unit_ids.
    if (size == 1) {
        unit_ids[vlit(clause_buffer.literals[0])] = last;
        return nullptr;
    }
    if (read > 0) {
        log_line(log_warning, "add_external_clause", __LINE__,
                 [] { return "falsified clause is learnt from external propagator"; });
    }
    // No literal is left, so the formula is contradictory at level 0. A clause that was just a 0
    // ends here as well, without the warning.
    unsat = true;
    conflict_id = last;
    return nullptr;
}

// Brings the trail in line with the clause just added. Returns true when it backtracked or
// assigned something, so that the caller propagates again; a conflict found without backtracking
// is reported through `conflict` alone.
bool InternalState::handle_external_clause(Clause* c) {
    if (c != nullptr) {
        const int a = c->literals[0], b = c->literals[1];
        const signed char va = values[a], vb = values[b];
        // Given the watch order, a false first literal means that all are false, and its level is
        // the highest among them. With levels 6, 4 and 2 at current level 8, the search returns to
        // level 6, where the clause is a conflict.
        if (va < 0 && vb < 0) {
            bool changed = false;
            const int la = vtab[std::abs(a)].level;
            if (!opts.chrono_use && la != level()) {
                backtrack(la);
                changed = true;
            }
            conflict = c;
            return changed;
        }
        // Only the first literal is open and the second has the highest level of the false ones,
        // so after backtracking there the clause still implies the first.
        if (va == 0 && vb < 0) {
            const int lb = vtab[std::abs(b)].level;
            if (!opts.chrono_use && lb != level()) backtrack(lb);
            search_assign_driving(a, c);
            return true;
        }
        return false;
    }
    if (clause_buffer.literals.size() != 1) return false;
    const int lit = clause_buffer.literals[0];
    clause_buffer.literals.clear();
    // A unit holds without any decision, so it has to be assigned at level 0.
    if (level() > 0) backtrack(0);
    if (values[lit] != 0) return false; // only literals unassigned or above level 0 were kept
    assign_original_unit(unit_ids[vlit(lit)], lit);
    return true;
}

// With `elit` given, the result goes on to handle_external_clause, which needs a unit left in the
// buffer. With 0, the literal is already on the trail and nobody picks the unit up, so the buffer
// is emptied here.
Clause* InternalState::learn_external_reason_clause(int ilit, int elit) {
    ++stats.ext_prop.reasons;
    if (elit != 0) return add_external_clause(false, elit);
    const int e = i2e[static_cast<size_t>(std::abs(ilit))];
    Clause* c = add_external_clause(false, ilit < 0 ? -e : e);
    if (c == nullptr && clause_buffer.literals.size() == 1) clause_buffer.literals.clear();
    return c;
}

// Marks the literals of `reason` that have reasons of their own and counts them in `open`; ilit is
// the literal it implies, or 0 for a conflict. The others are false, so -o is the assigned literal
// whose explanation is fetched.
void InternalState::explain_reason(int ilit, Clause* reason, int& open) {
    for (const int o : *reason) {
        if (o == ilit) continue;
        const int v = std::abs(o);
        if (ftab[v].seen) continue;
        Var& x = vtab[v];
        if (x.level == 0) continue;
        if (x.reason == s_external_reason_clause) {
            x.reason = learn_external_reason_clause(-o, 0);
            // No clause of two or more literals came back, so the literal is treated as fixed at
            // level 0 and not followed further.
            if (x.reason == nullptr) {
                x.level = 0;
                learn_external_propagated_unit_clause(-o);
                continue;
            }
        }
        if (x.level > 0 && x.reason != nullptr && x.reason != s_decision_reason_clause) {
            ftab[v].seen = true;
            ++open;
        }
    }
}

// Replaces the postponed reasons that the conflict depends on by real clauses, then corrects the
// levels of the literals involved. Does nothing without a conflict.
void InternalState::explain_external_propagations() {
    if (conflict == nullptr) return;
    int open = 0;
    explain_reason(0, conflict, open);
    external_explained.clear();
    // Literals of a reason stand before the implied one on the trail, so one backward walk meets
    // them after they were marked. It ends once `open` says none is left.
    for (size_t i = trail.size(); i > 0 && open > 0;) {
        const int lit = trail[--i];
        const int v = std::abs(lit);
        if (!ftab[v].seen) continue;
        external_explained.push_back(lit);
        const Var& x = vtab[v];
        if (x.level == 0) continue;
        if (x.reason != nullptr) {
            --open;
            explain_reason(lit, x.reason, open);
        }
    }
    // In trail order, so that the other literals of a reason already have their real levels.
    for (size_t k = external_explained.size(); k > 0; --k) {
        const int lit = external_explained[k - 1];
        const int v = std::abs(lit);
        Var& x = vtab[v];
        ftab[v].seen = false;
        if (x.reason == nullptr) continue;
        // The real level is the highest among the other literals of the reason: assigned at level
        // 7 with others at 2 and 4, the literal moves to 4.
        int real = 0;
        for (const int o : *x.reason)
            if (o != lit) real = std::max(real, vtab[std::abs(o)].level);
        // All other literals are at level 0, so the literal is itself a unit. The chain must be
        // built while the reason is still set.
        if (x.level > 0 && real == 0) {
            build_chain_for_units(lit, x.reason, true);
            x.level = 0;
            learn_unit_clause(lit);
            lrat_chain.clear();
            x.reason = nullptr;
        }
        x.level = real;
    }
}

// Lets the propagator imply literals first and offer clauses afterwards, running the core's own
// propagation after changes. The result speaks of `conflict` alone: an empty clause sets `unsat`
// and still returns true, so `unsat` has to be tested separately.
bool InternalState::external_propagate() {
    if (conflict != nullptr) return false;
    if (!external_prop_active()) return true;
    ExternalPropagator* p = external->propagator.get();
    const size_t before = trail.size();
    notify_assignments();
    bool done = false;
    // Literals implied by the propagator.
    while (!done) {
        if (unsat || conflict != nullptr) {
            done = true;
            break;
        }
        // Ignored and already true answers lead to another question, so this phase relies on the
        // propagator answering 0 at some point.
        const int e = p->cb_propagate();
        if (e == 0) break;
        // A literal of a variable the search does not know cannot be implied: it is ignored.
        if (invalid_external_literal(e) || std::abs(e) > external->max_var) continue;
        const int i = external->internalize(e);
        if (i == 0) continue;
        const signed char value = values[i];
        if (value > 0) continue;
        // No reason is requested here; it is fetched later, if a conflict turns out to depend on
        // the literal.
        if (value == 0) {
            search_assign_external(i);
            ++stats.ext_prop.propagated;
            if (unsat || conflict != nullptr || !propagate())
                done = true;
            else
                notify_assignments();
            continue;
        }
        // The propagator implies a literal that is false now, so its reason is needed at once and
        // is handled like any other external clause.
        ++stats.ext_prop.conflicts;
        const int old_level = level();
        const bool changed = handle_external_clause(learn_external_reason_clause(i, e));
        if (unsat || conflict != nullptr) {
            done = true;
        } else if (changed || level() != old_level) {
            // After a change the loop is left with `done` still false, so the offered clauses get
            // their turn.
            if (!propagate())
                done = true;
            else if (changed)
                break; // on to the external clauses
            else
                notify_assignments();
        }
    }
    // Clauses offered by the propagator.
    while (!done && !unsat && conflict == nullptr && p->cb_has_external_clause()) {
        const int old_level = level();
        const bool changed = handle_external_clause(add_external_clause(false, 0));
        if (unsat || conflict != nullptr) break;
        if (changed || level() != old_level) {
            if (!propagate()) break;
            notify_assignments();
        }
    }
    if (trail.size() > before) external_changed_trail = true;
    return conflict == nullptr;
}

// Returns true when the model is accepted, but also when new clauses leave the assignment
// incomplete and the search must go on. A refusal without a usable clause is signalled by
// external_model_refused, not by the result.
bool InternalState::external_check_solution() {
    if (!external_prop) return true;
    ExternalPropagator* p = external->propagator.get();
    bool idle = false; // the last rejection brought clauses that changed nothing
    for (;;) {
        notify_assignments();
        if (!satisfied()) break;
        ++stats.ext_prop.checks;
        // The assignment may differ from the one last extended, so the external model is rebuilt
        // before each question.
        external->reset_extended();
        external->extend();
        external_model.clear();
        for (int v = 1; v <= external->max_var; ++v)
            if (external->observed(v)) external_model.push_back(external->model_value(v) ? v : -v);
        if (p->cb_check_found_model(external_model)) return true;
        bool offered = false, changed = false;
        // Stops at the first clause that changes the trail, because the model it was offered
        // against no longer stands.
        while (!changed && p->cb_has_external_clause()) {
            offered = true;
            changed = handle_external_clause(add_external_clause(false, 0));
            if (unsat || conflict != nullptr) break;
        }
        if (unsat || conflict != nullptr) break;
        if (changed) {
            idle = false;
            continue;
        }
        // A rejection that brings no clause, or twice only clauses the model satisfies, would
        // leave a model standing that the propagator refuses.
        if (offered && !idle) {
            idle = true;
            continue;
        }
        external_model_refused = true;
        log_line(log_warning, "external_check_solution", __LINE__,
                 [] { return "external propagator rejected a model without a clause"; });
        break;
    }
    if (!unsat && conflict != nullptr) {
        // The first literal has the highest level in a falsified clause. With chrono_use the
        // clause was stored without backtracking, so the step down to its level happens here.
        const int l = vtab[std::abs(conflict->literals[0])].level;
        if (l != level()) backtrack(l);
    }
    return conflict == nullptr;
}

} // namespace vaza
