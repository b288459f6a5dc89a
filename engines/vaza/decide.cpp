// Decisions: assumptions first, then the constraint clause, then the queue or the score heap with
// the phase choice; the one-shot constraint clause; user phases.
#include "engines/vaza/internal.h"

namespace vaza {

// Compares by stab in stable mode and by btab otherwise. Equal values give false, so a scan that
// keeps its best candidate stays with the earlier one.
bool InternalState::better_decision(int a, int b) const {
    const int x = std::abs(a), y = std::abs(b);
    if (stable) return stab[x] > stab[y];
    return btab[x] > btab[y];
}

// Needs at least one unassigned variable: the heap branch asserts that it is not empty and the
// queue branch walks until it finds one. Assigned variables met at the top of the heap are removed
// from it, so they must be put back when they become unassigned.
int InternalState::next_decision_variable() {
    if (opts.score && stable) {
        for (;;) {
            assert(!scores.empty());
            const int v = scores.front();
            if (!values[v]) return v;
            scores.pop_front();
        }
    }
    int v = queue.unassigned;
    int64_t steps = 0;
    while (values[v]) {
        v = links[v].prev;
        ++steps;
    }
    // The position found is cached, so the next search does not walk over the same assigned
    // variables again.
    if (steps) {
        stats.queue_steps += steps;
        queue.unassigned = v;
        queue.bumped = btab[v];
    }
    return v;
}

// The first nonzero source wins, and the result is a signed literal. With saved = -1, target = 1
// and nothing forced, variable 7 gives 7 if `target` is set and -7 if it is not.
int InternalState::decide_phase(int idx, bool target) const {
    const signed char initial = opts.phase_use ? 1 : -1;
    signed char phase = 0;
    if (force_saved_phase) phase = phases.saved[idx];
    if (!phase) phase = phases.forced[idx];
    if (!phase && opts.force_phase) phase = initial;
    if (!phase && target) phase = phases.target[idx];
    if (!phase) phase = phases.saved[idx];
    if (!phase) phase = initial;
    return phase * idx;
}

bool InternalState::satisfied() const {
    if (propagated < trail.size()) return false;
    // Each assumption takes one decision level and a nonempty constraint one more. A full trail
    // below that level may still falsify an assumption that decide() has not looked at: two
    // assumptions and a constraint need level 3.
    const size_t assumed = assumptions.literals.size() + (constraint.empty() ? 0 : 1);
    if (static_cast<size_t>(level()) < assumed) return false;
    return trail.size() == static_cast<size_t>(max_var);
}

int InternalState::decide() {
    start(profile_module::decide);
    int res = 0;
    const size_t lvl = static_cast<size_t>(level());
    const std::vector<int>& A = assumptions.literals;
    // The level is the index of the next assumption. That is why an assumption that is already
    // true still opens an empty level: without it the same assumption would be examined forever.
    if (lvl < A.size()) {
        const int a = A[lvl];
        const signed char value = values[a];
        if (value < 0) {
            marked_failed = false;
            res = 20;
        } else if (value > 0) {
            levels.emplace_back(0, static_cast<int>(trail.size()));
            notify_decision();
        } else {
            search_assume_decision(a);
        }
    } else if (lvl == A.size() && !constraint.empty()) {
        int best = 0;
        size_t true_pos = constraint.size();
        for (size_t i = 0; i < constraint.size(); ++i) {
            const int lit = constraint[i];
            const signed char value = values[lit];
            if (value > 0) {
                true_pos = i;
                break;
            }
            if (value < 0) continue;
            if (!best || better_decision(lit, best)) best = lit;
        }
        // The true literal moves to the front and the ones before it shift back by one, so the
        // next scan finds it sooner. The level is opened without a decision, as for a true
        // assumption.
        if (true_pos < constraint.size()) {
            const int lit = constraint[true_pos];
            for (size_t i = true_pos; i > 0; --i) constraint[i] = constraint[i - 1];
            constraint[0] = lit;
            levels.emplace_back(0, static_cast<int>(trail.size()));
            notify_decision();
        } else if (best) {
            search_assume_decision(best);
        } else {
            // All literals of the constraint are false under the assumptions, so the result is 20,
            // unsatisfiable.
            unsat_constraint = true;
            marked_failed = false;
            res = 20;
        }
    } else {
        ++stats.decisions;
        // A result of 0 means that no literal was proposed, and the solver's own heuristics
        // choose.
        int lit = ask_decision();
        if (lit == 0) {
            const int idx = next_decision_variable();
            const bool target = opts.target_mode > 1 || (opts.target_mode == 1 && stable);
            lit = decide_phase(idx, target);
        }
        search_assume_decision(lit);
    }
    stop(profile_module::decide);
    return res;
}

// Nonzero literals are collected, and 0 closes the clause and simplifies it at the root. If 5 is
// false at the root, (3 5 3) becomes (3). A tautology or a root-true literal drops the constraint,
// while a clause left empty makes it unsatisfiable.
void InternalState::constrain(int lit) {
    if (lit != 0) {
        constraint.push_back(lit);
        return;
    }
    if (level() > 0) backtrack(0);
    bool satisfied_clause = false;
    size_t j = 0;
    for (size_t i = 0; i < constraint.size(); ++i) {
        const int l = constraint[i];
        const int v = vidx(l);
        const signed char s = l < 0 ? -1 : 1;
        if (marks[v] == s) continue;
        if (marks[v] == -s) {
            satisfied_clause = true;
            break;
        }
        const int f = fixed(l);
        if (f < 0) continue;
        if (f > 0) {
            satisfied_clause = true;
            break;
        }
        marks[v] = s;
        constraint[j++] = l;
    }
    constraint.resize(j);
    // After an early break the kept prefix is exactly the set of marked literals, so this clears
    // all marks on both paths.
    for (const int l : constraint) marks[vidx(l)] = 0;
    if (satisfied_clause) constraint.clear();
    else if (constraint.empty()) unsat_constraint = true;
    else
        for (const int l : constraint) freeze(l);
}

// Melts the literals that constrain() froze. decide() may have reordered them, but the set is the
// same.
void InternalState::reset_constraint() {
    for (const int l : constraint) melt(l);
    constraint.clear();
    unsat_constraint = false;
}

// The forced phase takes precedence in decide_phase() unless force_saved_phase finds a saved one.
// do_unphase() sets it back to 0, which means no preference.
void InternalState::do_phase(int lit) {
    signed char& p = phases.forced[vidx(lit)];
    const signed char s = lit < 0 ? -1 : 1;
    if (p != s) p = s;
}

void InternalState::do_unphase(int lit) { phases.forced[vidx(lit)] = 0; }

} // namespace vaza
