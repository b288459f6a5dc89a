// Variable instantiation after an elimination round: for a literal of a rarely occurring variable
// and an irredundant clause holding it, the literal is assumed true and the clause's other
// unassigned literals false; when unit propagation then conflicts, the literal leaves the clause.
// The propagation records values and trail only, no reasons or levels.
#include "engines/vaza/eliminator.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

namespace {

// Compacts in place and keeps the order of the remaining watches; it does nothing if c is not
// watched here.
void remove_watch(Watches& ws, const Clause* c) {
    size_t j = 0;
    for (const Watch& w : ws)
        if (w.clause != c) ws[j++] = w;
    ws.resize(j);
}

} // namespace

// Needs occurrence lists to be connected. Both polarities are tried separately, each only if its
// literal occurs rarely enough, and clauses must reach the size limit to qualify.
void InternalState::collect_instantiation_candidates(Instantiator& instantiator) {
    for (int v = 1; v <= max_var; ++v) {
        if (frozen(v) || !active(v) || flags(v).elim) continue;
        const int clause_limit = param_int(P::instant_clause_limit), occur_limit = param_int(P::instant_occur_limit);
        const bool once = param_bool(P::instantiate_once);
        for (const int lit : {-v, v}) {
            if (noccs(lit) > occur_limit) continue;
            for (Clause* c : occs(lit)) {
                if (c->garbage || (once && c->instantiated) || c->size < clause_limit) continue;
                int unassigned = 0;
                bool satisfied = false;
                for (const int other : *c) {
                    const signed char value = val(other);
                    if (value > 0) satisfied = true;
                    else if (value == 0) ++unassigned;
                }
                // Removing one literal must leave at least two unassigned ones to watch, so three
                // are needed here.
                if (satisfied || unassigned <= 2) continue;
                instantiator.inst_candidates.push_back(
                    {lit, static_cast<uint64_t>(c->size), static_cast<uint64_t>(occs(-lit).size()), c});
            }
        }
    }
}

// Propagation runs on watches, so these are built first and dropped at the end. Pending root units
// are propagated before the first trial, so that a conflict found later stems from the
// assumptions. Candidates are taken from the back, the last one collected first.
void InternalState::instantiate(Instantiator& instantiator) {
    start(profile_module::instantiate);
    ++stats.inst.rounds;
    init_watches();
    connect_watches(false);
    if (propagated < trail.size() && !propagate()) learn_empty_clause();
    int64_t count = 0;
    auto& candidates = instantiator.inst_candidates;
    while (!unsat && !terminated_asynchronously(1) && !candidates.empty()) {
        const Instantiator::Candidate cand = candidates.back();
        candidates.pop_back();
        // Earlier successes can change the state after collection, so the literal is checked again
        // here and the clause inside the call.
        if (active(cand.lit) && instantiate_candidate(cand.lit, cand.clause)) ++count;
    }
    report('I', count == 0 ? 1 : 0);
    reset_watches();
    stop(profile_module::instantiate);
}

void InternalState::inst_assign(int lit) {
    values[lit] = 1;
    values[-lit] = -1;
    trail.push_back(lit);
}

// If lit together with the negation of the other literals conflicts, lit is not needed in c. For c
// = (1 2 3) and lit 1, assuming 1, -2 and -3 fails; since c forces 1 once 2 and 3 are false, (2 3)
// follows. Returns true only if the clause was shortened.
bool InternalState::instantiate_candidate(int lit, Clause* c) {
    ++stats.inst.tried;
    if (c->garbage) return false;
    int unassigned = 0;
    bool found = false;
    for (const int other : *c) {
        const signed char value = val(other);
        if (value > 0) return false;
        if (value == 0) {
            if (!active(other)) return false;
            ++unassigned;
        }
        if (other == lit) found = true;
    }
    // An assigned literal is never assumed: undoing it would clear its root value.
    if (unassigned <= 2 || !found || val(lit) != 0) return false;
    c->instantiated = true;
    const size_t before = trail.size();
    // A temporary level for the assumptions; the level stack is rebuilt with its root entry alone
    // once the trail is undone.
    levels.emplace_back(0, 0);
    inst_assign(lit);
    for (const int other : *c)
        if (other != lit && val(other) == 0) inst_assign(-other);
    const bool ok = inst_propagate();
    if (ok) reason_list.clear();
    const bool chain = lrat_chains() && !ok;
    // reason_list has one clause per propagated literal in trail order, with the conflicting
    // clause last. Popping it in step with the trail pairs each literal with its reason; when the
    // list runs out, only assumptions are left on the trail.
    if (chain) {
        const Clause* conflicting = reason_list.back();
        reason_list.pop_back();
        lrat_chain.push_back(conflicting->id);
        for (const int other : *conflicting) {
            flags(other).seen = true;
            analyzed.push_back(other);
        }
    }
    while (trail.size() > before) {
        const int t = trail.back();
        trail.pop_back();
        if (chain && !reason_list.empty()) {
            const Clause* reason = reason_list.back();
            reason_list.pop_back();
            Flags& f = flags(t);
            // Only literals that the conflict depends on contribute their reason. The flag is
            // cleared afterwards, so that what remains flagged at the end is either an assumption
            // or a root-false literal.
            if (f.seen) {
                lrat_chain.push_back(reason->id);
                for (const int other : *reason) {
                    Flags& g = flags(other);
                    if (g.seen) continue;
                    g.seen = true;
                    analyzed.push_back(other);
                }
                f.seen = false;
            }
        }
        values[t] = values[-t] = 0;
    }
    if (chain) {
        // c itself justifies lit from the negated other literals. Clearing the flags of c leaves
        // only root-assigned variables, whose unit ids are added next.
        if (flags(lit).seen) lrat_chain.push_back(c->id);
        for (const int other : *c) flags(other).seen = false;
        for (const int other : analyzed) {
            Flags& f = flags(other);
            if (f.seen) lrat_chain.push_back(unit_ids[vlit(-other)]);
            else f.seen = true;
        }
        clear_analyzed_literals();
        // The chain was collected from the conflict backwards, while a checker needs the units
        // first and the conflicting clause last.
        std::reverse(lrat_chain.begin(), lrat_chain.end());
    }
    reason_list.clear();
    propagated = before;
    levels.clear();
    levels.emplace_back(0, 0);
    if (ok) return false;
    // Both watches must go before strengthening, which may change which literals stand in the
    // first two positions. These are read again afterwards for the new watches, along with the new
    // size.
    remove_watch(watches(c->literals[0]), c);
    remove_watch(watches(c->literals[1]), c);
    strengthen_clause(*c, lit);
    const int a = c->literals[0], b = c->literals[1];
    watches(a).emplace_back(b, c, c->size);
    watches(b).emplace_back(a, c, c->size);
    lrat_chain.clear();
    ++stats.inst.successes;
    return true;
}

// Returns false on the first conflict. Assumptions and consequences share the trail, and
// `propagated` marks how far it has been worked off.
bool InternalState::inst_propagate() {
    start(profile_module::propagate);
    const size_t before = propagated;
    const bool chain = lrat_chains();
    bool ok = true;
    while (ok && propagated < trail.size()) {
        const int t = trail[propagated++];
        Watches& ws = watches(-t);
        size_t i = 0, j = 0;
        const size_t n = ws.size();
        for (; i < n && ok; ++i) {
            Watch w = ws[i];
            if (values[w.blit] > 0) {
                ws[j++] = w;
                continue;
            }
            if (w.binary()) {
                // The clause is recorded before its other literal is looked at, so in a conflict
                // it ends up as the last entry, where instantiate_candidate expects it.
                if (chain) reason_list.push_back(w.clause);
                if (values[w.blit] == 0) inst_assign(w.blit);
                else ok = false;
                ws[j++] = w;
                continue;
            }
            int* lits = w.clause->literals;
            // Moves the false literal to position 1, so position 0 holds the other watched
            // literal.
            if (lits[0] == -t) std::swap(lits[0], lits[1]);
            const int first = lits[0];
            if (values[first] > 0) {
                w.blit = first;
                ws[j++] = w;
                continue;
            }
            int blit = 0;
            // With result 2 the watch is not kept in this list; with 1 it stays with a new
            // blocking literal. Otherwise the clause is down to `first`, which is assigned if
            // still open and a conflict if false.
            const int found = replace_long_watch(w.clause, -t, first, blit);
            if (found == 2) continue;
            if (found == 1) w.blit = blit;
            else {
                if (chain) reason_list.push_back(w.clause);
                if (values[first] == 0) inst_assign(first);
                else ok = false;
            }
            ws[j++] = w;
        }
        // After a conflict the unvisited watches still have to be moved down, or the resize would
        // lose them.
        for (; i < n; ++i) ws[j++] = ws[i];
        ws.resize(j);
    }
    stats.inst.propagations += static_cast<int64_t>(propagated - before);
    stop(profile_module::propagate);
    return ok;
}

} // namespace vaza
