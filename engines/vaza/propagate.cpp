// Two-watched-literal propagation with blocking literals and chronological assignment levels, and
// the watch-list maintenance operations.
#include "engines/vaza/internal.h"

#include <algorithm>

namespace vaza {

// The level at which lit is implied: the highest level among the other literals of its reason,
// which chronological backtracking can leave below the current one. At level 7, a reason whose
// other literals sit at levels 2 and 4 gives 4.
int InternalState::assignment_level(int lit, Clause* reason) const {
    if (reason == nullptr) return 0;
    if (reason == s_decision_reason_clause || reason == s_external_reason_clause) return level();
    if (!opts.chrono_use) return level();
    int res = 0;
    for (const int other : *reason) {
        if (other == lit) continue;
        const int l = vtab[std::abs(other)].level;
        if (l > res) res = l;
    }
    return res;
}

// The one assignment routine; `lvl` is the level computed by the caller.
inline void InternalState::assign(int lit, Clause* reason, int lvl, bool external_unit) {
    const int v = std::abs(lit);
    Var& x = vtab[v];
    x.trail = static_cast<int>(trail.size());
    if (lvl == 0) {
        x.level = 0;
        x.reason = nullptr;
    } else {
        x.level = lvl;
        x.reason = reason;
    }
    values[lit] = 1;
    values[-lit] = -1;
    if (!lucky_searching) phases.saved[v] = lit < 0 ? -1 : 1;
    trail.push_back(lit);
    if (lvl == 0 && external_unit) {
        learn_external_propagated_unit_clause(lit);
    } else if (lvl == 0 && reason != s_decision_reason_clause) {
        // A root-level implication becomes a unit clause whose chain is its reason's.
        if (opts.lrat_use && is_real_reason(reason)) {
            // The chain buffer is shared, so it is emptied before the build and again after the
            // unit is learned; otherwise the next clause would inherit these ids.
            lrat_chain.clear();
            build_chain_for_units(lit, reason, true);
        }
        learn_unit_clause(lit);
        if (opts.lrat_use) lrat_chain.clear();
    }
}

// Unit ids come first and the reason's own id last, the order in which a checker can propagate
// them. For lit 5 and reason (5 -3 8) the units 3 and -8 are pushed, then the reason. Without
// force, nothing is built unless the implication holds at root.
void InternalState::build_chain_for_units(int lit, Clause* reason, bool force) {
    if (!lrat_chains()) return;
    if (!force) {
        if (opts.chrono_use && is_real_reason(reason)) {
            for (const int other : *reason)
                if (other != lit && vtab[std::abs(other)].level > 0) return;
        } else if (level() != 0) {
            return;
        }
    }
    for (const int other : *reason)
        if (other != lit && values[other] != 0) lrat_chain.push_back(unit_ids[vlit(-other)]);
    lrat_chain.push_back(reason->id);
}

// Each literal of a root conflict is false, so the units of their negations refute it. A chain
// already built is kept.
void InternalState::build_chain_for_empty() {
    if (!lrat_chains() || !lrat_chain.empty() || conflict == nullptr) return;
    for (const int lit : *conflict) lrat_chain.push_back(unit_ids[vlit(-lit)]);
    lrat_chain.push_back(conflict->id);
}

void InternalState::search_assume_decision(int lit) {
    // Pushed before the assignment, so the decision is the first trail entry of its new level.
    levels.emplace_back(lit, static_cast<int>(trail.size()));
    notify_decision();
    assign(lit, s_decision_reason_clause, level());
}

void InternalState::assign_unit(int lit) { assign(lit, nullptr, 0); }

void InternalState::search_assign_driving(int lit, Clause* reason) {
    assign(lit, reason, assignment_level(lit, reason));
    notify_assignments();
}

void InternalState::search_assign_external(int lit) {
    // A constraint takes one level above the assumptions: with 3 assumptions and a constraint,
    // level 4 still asks for the reason at once and level 5 defers it.
    const size_t assumed = assumptions.literals.size() + (constraint.empty() ? 0 : 1);
    if (static_cast<size_t>(level()) > assumed) {
        // An external implication without its reason clause depends on the decisions so far: it
        // takes the current level until its reason is known.
        assign(lit, s_external_reason_clause, level());
    } else {
        // At the root and among the assumptions the reason is asked at once; without a clause the
        // literal is a unit whose id the reading of its reason has stored.
        Clause* reason = learn_external_reason_clause(lit, 0);
        if (reason == nullptr) assign(lit, nullptr, 0, true);
        else assign(lit, reason, assignment_level(lit, reason));
    }
    notify_assignments();
}

bool InternalState::propagate() {
    if (conflict != nullptr) {
        ++stats.conflicts;
        if (stable) ++stats.stable_conflicts;
        return false;
    }
    start(profile_module::propagate);
    const size_t before = propagated;
    signed char* const vals = values;
    while (conflict == nullptr && propagated < trail.size()) {
        const int lit = -trail[propagated++];
        Watches& ws = watches(lit);
        Watch* const begin = ws.data();
        Watch* const end = begin + ws.size();
        Watch* i = begin;
        Watch* j = begin;
        while (i != end) {
            // The watch is kept by default; a later --j drops it.
            const Watch w = *j++ = *i++;
            const signed char b = vals[w.blit];
            if (b > 0) continue;
            // A binary clause is decided by the watch alone. Its conflict does not end the walk at
            // once: binary watches that follow are still handled, and the first longer one whose
            // blocking literal is not true breaks.
            if (w.size == 2) {
                if (b < 0) conflict = w.clause;
                else assign(w.blit, w.clause, opts.chrono_use ? vtab[std::abs(lit)].level : level());
                continue;
            }
            if (conflict != nullptr) break;
            Clause* const c = w.clause;
            if (c->garbage) {
                --j;
                continue;
            }
            int* const lits = c->begin();
            // XOR cancels lit and leaves the other watched literal, which holds only while lit is
            // at position 0 or 1: 4 ^ -7 ^ -7 is 4.
            const int other = lits[0] ^ lits[1] ^ lit;
            const signed char u = vals[other];
            if (u > 0) {
                j[-1].blit = other;
                continue;
            }
            const int size = c->size;
            const int* const middle = lits + c->pos;
            const int* const stop = lits + size;
            // The search for a replacement resumes where the last one ended and wraps round: with
            // size 6 and pos 4 it tries 4, 5, 2, 3.
            const int* k = middle;
            int r = 0;
            signed char v = -1;
            while (k != stop && (v = vals[r = *k]) < 0) ++k;
            if (v < 0) {
                k = lits + 2;
                while (k != middle && (v = vals[r = *k]) < 0) ++k;
            }
            c->pos = static_cast<int>(k - lits);
            if (v > 0) {
                j[-1].blit = r;
            } else if (v == 0) {
                // r is unassigned, so it differs from lit and its watch list is another one;
                // appending there leaves i, j and end valid.
                lits[0] = other;
                lits[1] = r;
                *const_cast<int*>(k) = lit;
                watches(r).emplace_back(lit, c, size);
                --j;
            } else if (u < 0) {
                conflict = c;
                break;
            } else {
                search_assign_driving(other, c);
            }
        }
        // After a break the unread watches are moved up over the dropped ones, so none is lost.
        if (j != i) {
            while (i != end) *j++ = *i++;
            ws.resize(static_cast<size_t>(j - begin));
        }
    }
    if (!lucky_searching) {
        stats.propagations += static_cast<int64_t>(propagated - before);
        if (conflict == nullptr) {
            conflict_free_trail = propagated;
        } else {
            ++stats.conflicts;
            if (stable) ++stats.stable_conflicts;
            conflict_free_trail = static_cast<size_t>(levels.back().trail);
        }
    }
    stop(profile_module::propagate);
    return conflict == nullptr;
}

void InternalState::init_watches_ex(size_t n) {
    if (wtab.size() > n) {
        wtab.resize(n);
        wtab.shrink_to_fit();
    } else {
        wtab.resize(n);
    }
}

void InternalState::clear_watches() {
    for (int v = 1; v <= max_var; ++v) {
        watches(v).clear();
        watches(-v).clear();
    }
}

// Swapping with an empty vector also releases the memory, which clear would keep.
void InternalState::reset_watches() { std::vector<Watches>().swap(wtab); }

void InternalState::sort_watches() {
    for (int v = 1; v <= max_var; ++v)
        for (const int lit : {-v, v}) {
            Watches& ws = watches(lit);
            // Binary watches go first, so propagation tries the cheap implications before it reads
            // clause memory; the order within each group stays.
            std::stable_partition(ws.begin(), ws.end(), [](const Watch& w) { return w.size == 2; });
        }
}

void InternalState::connect_watches(bool irredundant_only) {
    start(profile_module::connecting);
    for (Clause* c : clauses) {
        if (c->garbage || (irredundant_only && c->redundant) || c->size != 2) continue;
        watch_clause(c);
    }
    for (Clause* c : clauses) {
        if (c->garbage || (irredundant_only && c->redundant) || c->size == 2) continue;
        watch_clause(c);
        // At root a watched literal may be false already. Unless the other watch is true,
        // propagation is set back to that literal's trail position, say from 30 to 12, so that the
        // clause is visited again.
        if (level() == 0) {
            const int l0 = c->literals[0], l1 = c->literals[1];
            if (values[l0] <= 0 && values[l1] <= 0) {
                for (const int l : {l0, l1})
                    if (values[l] < 0) propagated = std::min(propagated, static_cast<size_t>(vtab[std::abs(l)].trail));
            }
        }
    }
    stop(profile_module::connecting);
}

} // namespace vaza
