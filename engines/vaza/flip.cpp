// Observed variables of an external propagator, and flipping values of a found model.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::add_observed_var(int lit) {
    const size_t v = static_cast<size_t>(vidx(lit));
    if (observed.size() <= v) observed.resize(v + 1, 0);
    if (observed[v] != ~0u) ++observed[v];
}

void InternalState::remove_observed_var(int lit) {
    const int v = vidx(lit);
    if (!fixed(lit) && level() > 0) backtrack(0);
    unsigned& o = observed[static_cast<size_t>(v)];
    if (fixed(lit)) o = 0;
    else if (o != ~0u && o > 0) --o;
}

bool InternalState::is_decision(int lit) {
    if (level() == 0) return false;
    const int v = vidx(lit);
    if (values[lit] == 0 || fixed(lit)) return false;
    const Var& x = vtab[v];
    return x.level > 0 && x.reason == s_decision_reason_clause;
}

// Searches the non-false literal of `c` other than its two watched ones, from `pos` and wrapping
// to position 2; 0 when there is none.
static int replacement(Clause& c, const signed char* vals) {
    int* const lits = c.begin();
    const int size = c.size;
    for (int k = c.pos; k < size; ++k)
        if (vals[lits[k]] >= 0) {
            c.pos = k;
            return lits[k];
        }
    for (int k = 2; k < c.pos && k < size; ++k)
        if (vals[lits[k]] >= 0) {
            c.pos = k;
            return lits[k];
        }
    return 0;
}

// Moves the watch of `lit` (false) in `c` to the literal at the clause's `pos`.
void InternalState::move_watch(Clause& c, int lit, int other, int r) {
    int* const lits = c.begin();
    lits[c.pos] = lit;
    lits[0] = other;
    lits[1] = r;
    watches(r).emplace_back(lit, &c, c.size);
}

// Moves every watch of `lit` whose clause has no true other watched literal to a non-false
// replacement. Binary watches stay, garbage watches go. On a clause without a replacement it
// stops there, keeping that watch and all later ones, and answers false.
bool InternalState::rewatch_away_from(int lit) {
    Watches& ws = watches(lit);
    size_t i = 0, j = 0;
    bool ok = true;
    for (; i < ws.size(); ++i) {
        const Watch w = ws[i];
        if (w.size == 2) {
            ws[j++] = w;
            continue;
        }
        Clause& c = *w.clause;
        if (c.garbage) continue;
        const int other = c.literals[0] ^ c.literals[1] ^ lit;
        if (values[other] > 0) {
            ws[j++] = w;
            continue;
        }
        const int r = replacement(c, values);
        if (r == 0) {
            ok = false;
            break;
        }
        move_watch(c, lit, other, r);
    }
    while (i < ws.size()) ws[j++] = ws[i++];
    ws.resize(j);
    return ok;
}

void InternalState::proper_gate() {
    // Under a model every clause has a true literal, so every watch finds its place.
    while (flip_propagated < trail.size()) rewatch_away_from(-trail[flip_propagated++]);
}

bool InternalState::flippable(int lit) {
    const int v = vidx(lit);
    if (v == 0 || ftab[v].status > Flags::active || values[v] == 0) return false;
    if (flip_propagated < trail.size()) proper_gate();
    const int t = values[v] > 0 ? v : -v;
    for (Watch& w : watches(t)) {
        if (w.size == 2) {
            if (values[w.blit] > 0) continue;
            return false;
        }
        Clause& c = *w.clause;
        if (c.garbage) continue;
        // A true blocking literal is not enough: the clause must stay watched by a true literal.
        const int other = c.literals[0] ^ c.literals[1] ^ t;
        if (values[other] > 0) {
            w.blit = other;
            continue;
        }
        const int r = replacement(c, values);
        if (r == 0) return false;
        w.blit = r;
    }
    return true;
}

bool InternalState::flip(int lit) {
    const int v = vidx(lit);
    if (v == 0 || ftab[v].status > Flags::active || values[v] == 0) return false;
    if (flip_propagated < trail.size()) proper_gate();
    const int t = values[v] > 0 ? v : -v;
    for (const Watch& w : watches(t))
        if (w.size == 2 && values[w.blit] <= 0) return false;
    if (!rewatch_away_from(t)) return false;
    values[t] = -1;
    values[-t] = 1;
    trail[static_cast<size_t>(vtab[v].trail)] = -t;
    phases.saved[static_cast<size_t>(v)] = static_cast<signed char>(t > 0 ? -1 : 1);
    return true;
}

} // namespace vaza
