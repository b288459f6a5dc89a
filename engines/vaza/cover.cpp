// Covered clause elimination. One clause at a time is assigned false and extended: asymmetric
// literal addition adds the negations of the literals unit propagation over the watched clauses
// implies, covered literal addition adds for a literal l the literals that every unsatisfied
// clause with ¬l shares. The clause goes when propagation conflicts (an asymmetric tautology, no
// extension entry) or when some literal of the extended clause has no unsatisfied partner (blocked
// after extension: one entry per covered addition and one for the blocking literal).
#include "engines/vaza/blocker.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

namespace {

// Clauses already tried sort to the front and, within each group, short ones before long ones.
// cover_round() pops from the back, so untried clauses are taken first, the longest of them
// leading.
struct clause_covered_or_smaller {
    bool operator()(const Clause* a, const Clause* b) const {
        if (a->covered != b->covered) return a->covered;
        return a->size < b->size;
    }
};

struct clause_smaller_size {
    bool operator()(const Clause* a, const Clause* b) const { return a->size < b->size; }
};

} // namespace

namespace {

// Record 0, the witness, then every literal of `covered` but the witness.
void append_record(Coveror& cov, int witness) {
    // With covered = {3, 4} the record for witness 3 is 0 3 4. If that step adds 5, a later record
    // for witness 5 is 0 5 3 4. The 0 can separate records because it is not a literal.
    cov.extension_records.push_back(0);
    cov.extension_records.push_back(witness);
    for (const int x : cov.covered)
        if (x != witness) cov.extension_records.push_back(x);
}

} // namespace

void InternalState::cover_assign_false(int lit) {
    values[lit] = -1;
    values[-lit] = 1;
}

// Expects lit to be false already, visits the clauses watching it and compacts the watch list in
// place. An implied literal u is stored in cov.added as -u, which is false, so that u itself
// becomes true. Returns true on a conflict.
bool InternalState::cover_propagate_asymmetric(int lit, Clause* c, Coveror& cov) {
    ++stats.cover.propagations;
    Watches& ws = watches(lit);
    size_t i = 0, j = 0;
    const size_t n = ws.size();
    bool conflicting = false;
    for (; i < n && !conflicting; ++i) {
        Watch w = ws[i];
        // The candidate c must not propagate or conflict here: its own literals are all false, so
        // it would otherwise prove itself redundant. Its watch is kept.
        if (w.clause == c || values[w.blit] > 0) {
            ws[j++] = w;
            continue;
        }
        if (w.clause->garbage) continue;
        if (w.binary()) {
            const signed char b = values[w.blit];
            if (b < 0) conflicting = true;
            else {
                cover_assign_false(-w.blit);
                cov.added.push_back(-w.blit);
                // A new assignment can satisfy more partner clauses, so literals whose covered
                // addition failed before are tried again from the start.
                cov.next_covered = 0;
            }
            ws[j++] = w;
            continue;
        }
        int* lits = w.clause->literals;
        if (lits[0] == lit) std::swap(lits[0], lits[1]);
        const int other = lits[0];
        if (values[other] > 0) {
            w.blit = other;
            ws[j++] = w;
            continue;
        }
        // Result 1 keeps the watch with a new blocking literal. Result 0 means that nothing can
        // replace lit, so the clause is unit or conflicting in `other`. With any other result the
        // watch is dropped from this list.
        int blit = 0;
        const int found = replace_long_watch(w.clause, lit, other, blit);
        if (found == 1) {
            w.blit = blit;
            ws[j++] = w;
        } else if (found == 0) {
            if (values[other] < 0) conflicting = true;
            else {
                cover_assign_false(-other);
                cov.added.push_back(-other);
                cov.next_covered = 0;
            }
            ws[j++] = w;
        }
    }
    // After a conflict the unvisited watches still have to move down over the gaps, or the resize
    // would lose them.
    for (; i < n; ++i) ws[j++] = ws[i];
    ws.resize(j);
    return conflicting;
}

bool InternalState::cover_propagate_covered(int lit, Coveror& cov) {
    // A frozen literal cannot serve as witness, because a witness may have its value changed when
    // a model is extended.
    if (frozen(lit)) return false;
    ++stats.cover.propagations;
    Occs& os = occs(-lit);
    std::vector<int>& inter = cov.intersection;
    const auto unmark_all = [this, &inter] {
        for (const int y : inter) marks[static_cast<size_t>(vidx(y))] = 0;
        inter.clear();
    };
    // The first unsatisfied partner clause seeds the intersection and later ones cut it down. For
    // lit = 1 with partners (-1 5 6) and (-1 6 7) it goes from {5, 6} to {6}. If no partner is
    // unsatisfied, `first` stays true and lit blocks the extended clause.
    bool first = true;
    for (size_t k = 0; k < os.size(); ++k) {
        Clause* d = os[k];
        if (d->garbage) continue;
        bool satisfied = false;
        for (const int y : *d)
            if (y != -lit && values[y] > 0) satisfied = true;
        if (satisfied) continue;
        if (first) {
            first = false;
            for (const int y : *d) {
                if (y == -lit || values[y] != 0) continue;
                marks[static_cast<size_t>(vidx(y))] = static_cast<signed char>(sign(y));
                inter.push_back(y);
            }
            if (inter.empty()) return false;
            continue;
        }
        // This clears the marks of the literals that d shares. In the next loop a mark of 0
        // therefore means "shared, keep and mark again", and a mark still set means "absent from
        // d, drop and clear". Once the intersection is empty no mark is left, so the early return
        // needs no cleanup.
        for (const int y : *d)
            if (values[y] >= 0 && marks[static_cast<size_t>(vidx(y))] == sign(y)) marks[static_cast<size_t>(vidx(y))] = 0;
        size_t kept = 0;
        for (const int y : inter) {
            signed char& m = marks[static_cast<size_t>(vidx(y))];
            if (m == 0) {
                m = static_cast<signed char>(sign(y));
                inter[kept++] = y;
            } else {
                m = 0;
            }
        }
        inter.resize(kept);
        if (inter.empty()) {
            // The clause that emptied the intersection moves to the front, so a later attempt on
            // the same literal can fail sooner. The clauses before it keep their order.
            std::rotate(os.begin(), os.begin() + static_cast<std::ptrdiff_t>(k), os.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return false;
        }
    }
    if (first) {
        append_record(cov, lit);
        return true;
    }
    // The record is written before the intersection joins cov.covered, so it holds the clause as
    // it stood when lit was the witness.
    append_record(cov, lit);
    for (const int y : inter) {
        cover_assign_false(y);
        cov.covered.push_back(y);
        cov.added.push_back(y);
    }
    cov.next_covered = 0;
    unmark_all();
    return false;
}

// Tries to remove c and returns true if that worked. A clause satisfied at the root is also made
// garbage, but yields false and is not counted. The values set here are temporary and undone
// before the return.
bool InternalState::cover_clause(Clause* c, Coveror& cov) {
    for (const int lit : *c)
        if (values[lit] > 0) {
            mark_garbage(*c);
            return false;
        }
    levels.emplace_back(0, 0);
    for (const int lit : *c) {
        if (values[lit] != 0) continue;
        cover_assign_false(lit);
        cov.added.push_back(lit);
        cov.covered.push_back(lit);
    }
    cov.next_added = cov.next_covered = 0;
    bool removed = false;
    // Propagation has priority: a covered addition is tried only when all added literals have been
    // propagated. The loop ends on removal or when both cursors reach the end of their lists.
    while (!removed) {
        if (cov.next_added < cov.added.size()) {
            const int lit = cov.added[cov.next_added++];
            removed = cover_propagate_asymmetric(lit, c, cov);
        } else if (cov.next_covered < cov.covered.size()) {
            const int lit = cov.covered[cov.next_covered++];
            removed = cover_propagate_covered(lit, cov);
        } else {
            break;
        }
    }
    if (removed) {
        // Without records, the other clauses imply c and a model needs no repair. A conflict
        // reached after covered additions does leave records and is counted as blocked.
        if (cov.extension_records.empty()) ++stats.cover.asymmetric;
        else ++stats.cover.blocked;
        ++stats.cover.total;
        mark_garbage(*c);
        const std::vector<int>& r = cov.extension_records;
        for (size_t i = 0; i < r.size();) {
            ++i; // the record's leading 0
            const int witness = r[i++];
            external->push_zero_on_extension_stack();
            external->push_witness_literal_on_extension_stack(witness);
            external->push_zero_on_extension_stack();
            external->push_clause_literal_on_extension_stack(witness);
            for (; i < r.size() && r[i] != 0; ++i) external->push_clause_literal_on_extension_stack(r[i]);
        }
    }
    // Every literal assigned in this attempt is in cov.added, so this restores the root
    // assignment. Root literals were skipped when adding and keep their values.
    for (const int lit : cov.added) values[lit] = values[-lit] = 0;
    levels.clear();
    levels.emplace_back(0, 0);
    cov.covered.clear();
    cov.extension_records.clear();
    cov.added.clear();
    return removed;
}

int64_t InternalState::cover_round() {
    if (unsat) return 0;
    init_watches();
    connect_watches(true);
    const int64_t min_eff = param_int(P::cover_min_eff), max_eff = param_int(P::cover_max_eff),
                  rel_eff = param_int(P::cover_rel_eff);
    const int min_size = param_int(P::cover_min_clause_limit), max_size = param_int(P::cover_max_clause_limit);
    // The division comes first, so a rel_eff below 1000 gives 0 and the minimum applies.
    int64_t delta = (rel_eff / 1000) * stats.propagations;
    if (delta < min_eff) delta = min_eff;
    if (delta > max_eff) delta = max_eff;
    // This floor is applied last and can exceed the maximum: with max_eff = 100 and 80 active
    // variables, delta becomes 160.
    if (delta < 2 * stats.active) delta = 2 * stats.active;
    const int64_t limit = stats.cover.propagations + delta;

    init_occs();
    std::vector<Clause*> schedule;
    const auto eligible = [min_size, max_size](const Clause* c) { return c->size >= min_size && c->size <= max_size; };
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        bool satisfied = false, all_frozen = true;
        for (const int lit : *c) {
            if (values[lit] > 0) satisfied = true;
            if (!frozen(lit)) all_frozen = false;
        }
        if (satisfied) {
            mark_garbage(*c);
            continue;
        }
        // Occurrence lists are read only for the negation of an unfrozen literal, so a clause with
        // nothing but frozen literals is not needed there. The flag lasts until the second loop,
        // which resets it and leaves the clause unscheduled.
        if (all_frozen) {
            c->all_frozen = true;
            continue;
        }
        for (const int lit : *c) occs(lit).push_back(c);
        if (eligible(c) && !c->covered) schedule.push_back(c);
    }
    // An empty schedule means that each eligible clause has been tried in earlier rounds. Their
    // flags are then cleared and all are tried afresh. Otherwise the tried ones are appended
    // behind the untried in priority.
    const bool retry_all = schedule.empty();
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        if (c->all_frozen) {
            c->all_frozen = false;
            continue;
        }
        if (!eligible(c)) continue;
        if (retry_all) {
            c->covered = false;
            schedule.push_back(c);
        } else if (c->covered) {
            schedule.push_back(c);
        }
    }
    std::stable_sort(schedule.begin(), schedule.end(), clause_covered_or_smaller{});
    for (int v = 1; v <= max_var; ++v) {
        if (!active(v)) continue;
        // Short partner clauses come first since they leave small intersections, which run empty
        // sooner.
        for (const int lit : {-v, v}) std::stable_sort(occs(lit).begin(), occs(lit).end(), clause_smaller_size{});
    }
    Coveror cov;
    int64_t removed = 0;
    while (!terminated_asynchronously(1) && !schedule.empty() && stats.cover.propagations < limit) {
        Clause* c = schedule.back();
        schedule.pop_back();
        // Set before the attempt, so that a clause that survives gives way to untried ones in the
        // next round.
        c->covered = true;
        if (cover_clause(c, cov)) ++removed;
    }
    reset_occs();
    reset_watches();
    return removed;
}

bool InternalState::cover() {
    if (!param_bool(P::cover_use) || unsat || terminated_asynchronously(1) || irredundant_clauses() <= 0 ||
        param_bool(P::restore_flush))
        return false;
    start_simplifier(profile_module::cover, mode_cover);
    ++stats.cover.rounds;
    // Pending root units are propagated over full watches first, because cover_round() connects
    // watches in another mode and takes the root values as they are. If this yields the empty
    // clause, cover_round() returns 0 at once.
    if (propagated < trail.size()) {
        init_watches();
        connect_watches(false);
        if (!propagate()) learn_empty_clause();
        reset_watches();
    }
    const int64_t removed = cover_round();
    stop_simplifier(profile_module::cover, mode_cover);
    report('c', removed == 0 && !opts.report_all ? 1 : 0);
    return removed > 0;
}

} // namespace vaza
