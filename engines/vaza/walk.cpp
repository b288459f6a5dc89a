// Local-search walk: every active variable gets a value, the falsified ("broken") walked clauses
// are kept in a list, and a literal of a random broken clause is flipped, chosen with a weight that
// falls exponentially with the number of clauses the flip would break. Each new low of broken
// clauses saves the assignment as phases. During a round each satisfied walked clause sits in the
// watch list of one true literal (its first), with its second literal as blocking literal.
#include "engines/vaza/walk.h"

#include "core/result_status.h"
#include "core/static_string.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <cassert>

namespace vaza {

namespace {

// Level marks of walked variables: assumed ones are never flipped.
constexpr int assumed_level = 1, walked_level = 2;

} // namespace

// Even-numbered walks use a fixed 2.0, odd ones interpolate by average clause length. A length of
// 3.5 lies between 2.5 and 2.85 and gives 2.675; a length of 7.5 extends the last segment to 8.55.
double Walker::break_constant(int64_t walks, double size) {
    if (walks % 2 == 0) return 2.0;
    struct point {
        double x, y;
    };
    static constexpr point pts[] = {{0, 2.0}, {3, 2.5}, {4, 2.85}, {5, 3.7}, {6, 5.1}, {7, 7.4}};
    size_t seg = 4; // below 0 and above 6: the last segment, extended
    if (size >= 0 && size <= 3) seg = 0;
    else if (size > 3 && size <= 4) seg = 1;
    else if (size > 4 && size <= 5) seg = 2;
    else if (size > 5 && size <= 6) seg = 3;
    const point a = pts[seg], b = pts[seg + 1];
    return a.y + (size - a.x) * (b.y - a.y) / (b.x - a.x);
}

Walker::Walker(double size, int64_t lim, const InternalState& core) : limit(lim) {
    // Adding the walk count gives successive walks different random sequences under the same seed.
    random.set_seed(static_cast<uint32_t>(param_int(vaza_param::seed)) + static_cast<uint32_t>(core.stats.walks));
    const double base = 1.0 / break_constant(core.stats.walks, size);
    // Entry b is the score for breaking b clauses, with base 0.5 giving 1, 0.5, 0.25 and so on.
    // The loop ends when the product underflows to 0, which needs a base below 1. The last
    // positive entry becomes epsilon, so even larger break counts keep a nonzero score.
    for (double next = 1.0; next != 0.0; next *= base) table.push_back(next);
    epsilon = table.back();
}

bool InternalState::walked_clause(const Clause& c, bool redundant) const {
    if (c.garbage) return false;
    return !c.redundant || (redundant && likely_to_be_kept_clause(c));
}

void InternalState::walk() {
    int64_t limit = stats.propagations * (opts.walk_rel_eff / 1000);
    limit = std::max<int64_t>(limit, opts.walk_min_eff);
    limit = std::min<int64_t>(limit, opts.walk_max_eff);
    start_inner_walk();
    walk_round(limit, false);
    stop_inner_walk();
}

// Variables without a value keep their earlier saved phase.
void InternalState::walk_save_phases() {
    for (int v = 1; v <= max_var; ++v)
        if (values[v]) phases.saved[v] = values[v];
}

// Returns 10 if no broken clause was left at some point, 20 if the root level or the assumptions
// are contradictory, and 0 if the search ended undecided. With prev set, the start values come
// from phases.prev where it has one. Values are written without using the trail, so they have to
// be taken back by hand at the end.
int InternalState::walk_round(int64_t limit, bool prev) {
    backtrack(0);
    if (propagated < trail.size() && !propagate()) {
        learn_empty_clause();
        return 20;
    }
    ++stats.walks;
    // The watch lists are emptied because the walk stores its own kind of entry in them.
    clear_watches();
    if (last_run.fixed_seen != stats.fixed.all) garbage_collection();

    const bool redundant = param_bool(vaza_param::walk_redundant);
    int64_t walked = 0, literals = 0;
    for (const Clause* c : clauses)
        if (walked_clause(*c, redundant)) {
            ++walked;
            literals += c->size;
        }
    const double size = walked ? static_cast<double>(literals) / static_cast<double>(walked) : 0.0;
    Walker w(size, limit, *this);

    bool failed = false;
    // Two levels are pushed to match the marks: assumptions get level 1 and the walked variables
    // level 2.
    levels.emplace_back(0, static_cast<int>(trail.size()));
    for (const int a : assumptions.literals) {
        const signed char v = values[a];
        if (v > 0) continue;
        // The assumption is already false, either at the root or through an earlier assumption.
        if (v < 0) {
            failed = true;
            break;
        }
        if (!active(a)) continue;
        values[a] = 1;
        values[-a] = -1;
        var(a).level = assumed_level;
    }
    levels.emplace_back(0, static_cast<int>(trail.size()));
    if (!failed)
        for (int idx = 1; idx <= max_var; ++idx) {
            if (!active(idx) || values[idx]) continue;
            const signed char p = prev ? phases.prev[static_cast<size_t>(idx)] : 0;
            const int lit = p ? p * idx : decide_phase(idx, true);
            values[lit] = 1;
            values[-lit] = -1;
            vtab[static_cast<size_t>(idx)].level = walked_level;
        }

    if (!failed)
        for (Clause* c : clauses) {
            if (!walked_clause(*c, redundant)) continue;
            int* lits = c->begin();
            const int n = c->size;
            int found = 0;
            bool flippable = false;
            // Up to two true literals are brought to the front. If there is none, the loop has
            // looked at the whole clause, so flippable is then complete.
            for (int i = 0; found < 2 && i < n; ++i) {
                const int lit = lits[i];
                const signed char v = values[lit];
                if (v > 0) std::swap(lits[found++], lits[i]);
                else if (v < 0 && vtab[static_cast<size_t>(std::abs(lit))].level > assumed_level) flippable = true;
            }
            if (found) {
                watches(lits[0]).push_back(Watch(lits[1], c, n));
            } else if (!flippable) {
                failed = true; // the assumptions alone falsify it
                break;
            } else {
                w.broken.push_back(c);
            }
        }

    int res = 20;
    if (!failed) {
        int64_t minimum = static_cast<int64_t>(w.broken.size());
        // minimum belongs to this round, while stats.walk_minimum lasts across rounds. Phases are
        // saved only when the latter is beaten, so a weaker round does not overwrite a better
        // assignment.
        if (minimum < stats.walk_minimum) {
            stats.walk_minimum = minimum;
            walk_save_phases();
        }
        while (!terminated_asynchronously(1) && !w.broken.empty() && w.propagations < w.limit) {
            stats.walk_broken += static_cast<int64_t>(w.broken.size());
            ++stats.walk_flips;
            Clause* c = walk_pick_clause(w);
            walk_flip_lit(w, walk_pick_lit(w, c));
            const int64_t b = static_cast<int64_t>(w.broken.size());
            if (b < minimum) {
                minimum = b;
                if (b < stats.walk_minimum) {
                    stats.walk_minimum = b;
                    walk_save_phases();
                }
            }
        }
        res = minimum == 0 ? 10 : 0;
    }

    copy_phases(phases.prev);
    // Root-fixed variables are not active and keep their values.
    for (int idx = 1; idx <= max_var; ++idx)
        if (active(idx)) {
            values[idx] = 0;
            values[-idx] = 0;
        }
    levels.resize(1);
    // The walk's entries do not follow the two-watch scheme of propagation, so the lists are built
    // afresh.
    clear_watches();
    connect_watches(false);
    return res;
}

Clause* InternalState::walk_pick_clause(Walker& w) {
    // The list must not be empty, or the subtraction would wrap. The cap keeps the upper bound
    // within int.
    const size_t hi = std::min<size_t>(w.broken.size() - 1, 2147483646u);
    return w.broken[static_cast<size_t>(w.random.pick_int(0, static_cast<int>(hi)))];
}

// Picks a literal with a probability proportional to its score. Break counts 0, 1 and 2 with base
// 0.5 score 1, 0.5 and 0.25, in total 1.75; a draw of 0.6 sets the mark at 1.05, which the running
// sum passes at the second literal.
int InternalState::walk_pick_lit(Walker& w, Clause* c) {
    // Only literals of walked (not assumed) variables are flipped; the root-fixed ones that a
    // walked clause never holds after the collection would be skipped as well.
    auto flippable = [this](int lit) { return vtab[static_cast<size_t>(std::abs(lit))].level > assumed_level; };
    double sum = 0.0;
    for (const int lit : *c) {
        if (!flippable(lit)) continue;
        // Flipping makes -lit false, so the clauses that depend on -lit are the ones at risk.
        const unsigned b = walk_break_value(-lit);
        const double score = b < w.table.size() ? w.table[b] : w.epsilon;
        w.scores.push_back(score);
        sum += score;
    }
    const int64_t scored = static_cast<int64_t>(w.scores.size());
    w.propagations += scored;
    stats.walk_propagations += scored;
    assert(scored > 0); // a broken clause always holds a walked literal
    const double lim = w.random.generate_double() * sum;
    int picked = 0;
    size_t k = 0;
    double running = 0.0;
    for (const int lit : *c) {
        if (!flippable(lit)) continue;
        picked = lit;
        running += w.scores[k++];
        // Stopping at the last score guarantees a pick even if rounding keeps the sum from passing
        // the mark.
        if (running > lim || k == w.scores.size()) break;
    }
    w.scores.clear();
    return picked;
}

// Counts the clauses that lit alone satisfies. The list of lit holds the clauses with lit in
// position 0, so the scan for another true literal starts at 1.
unsigned InternalState::walk_break_value(int lit) {
    unsigned res = 0;
    for (Watch& ws : watches(lit)) {
        if (values[ws.blit] > 0) continue;
        if (ws.size == 2) {
            ++res;
            continue;
        }
        int* lits = ws.clause->begin();
        const int n = ws.clause->size;
        int k = 1;
        while (k < n && values[lits[k]] < 0) ++k;
        if (k == n) {
            ++res;
            continue;
        }
        // The true literal found moves to position 1 and becomes the blocking literal, so the next
        // count can skip this clause without reading it. [lit, a, b, r] becomes [lit, r, a, b].
        const int r = lits[k];
        for (int i = k; i > 1; --i) lits[i] = lits[i - 1];
        lits[1] = r;
        ws.blit = r;
    }
    return res;
}

void InternalState::walk_flip_lit(Walker& w, int lit) {
    // The new values come first, because the second pass below tests them.
    values[lit] = 1;
    values[-lit] = -1;
    const auto charge = [this, &w] {
        ++w.propagations;
        ++stats.walk_propagations;
    };
    const double ratio = stats.active ? static_cast<double>(stats.current.irredundant) / static_cast<double>(stats.active) : 0.0;
    // Scanning the broken list is charged by sample: with a ratio of 4, the first clause, the
    // sixth, the eleventh and so on each cost one unit.
    const int64_t every = static_cast<int64_t>(ratio);
    int64_t countdown = 0;
    bool first = true;
    size_t j = 0;
    for (Clause* d : w.broken) {
        if (first) {
            charge();
            countdown = every;
            first = false;
        } else if (countdown) {
            --countdown;
        } else {
            charge();
            countdown = every;
        }
        int* lits = d->begin();
        const int n = d->size;
        int k = 0;
        while (k < n && lits[k] != lit) ++k;
        if (k == n) {
            w.broken[j++] = d;
            continue;
        }
        // The clause is satisfied again: lit moves to the front, and the clause leaves the broken
        // list for the watch list of lit.
        for (int i = k; i > 0; --i) lits[i] = lits[i - 1];
        lits[0] = lit;
        watches(lit).push_back(Watch(lits[1], d, n));
    }
    w.broken.resize(j);

    charge();
    Watches& ws = watches(-lit);
    // These clauses lose their first literal. Each passes to another true literal or becomes
    // broken, and for this reason the whole list can be cleared afterwards.
    for (const Watch& x : ws) {
        Clause* d = x.clause;
        int* lits = d->begin();
        const int n = d->size;
        int k = 1;
        while (k < n && values[lits[k]] < 0) ++k;
        if (k >= n) {
            w.broken.push_back(d); // also a clause of fewer than two literals
            continue;
        }
        // r takes the front and the flipped literal the second place: [-lit, a, r] becomes [r,
        // -lit, a]. As r is true and -lit false, the push goes to a different list from the one
        // being traversed.
        const int r = lits[k];
        for (int i = k; i > 1; --i) lits[i] = lits[i - 1];
        lits[1] = -lit;
        lits[0] = r;
        watches(r).push_back(Watch(-lit, d, n));
    }
    ws.clear();
}

int InternalState::local_search_round(int round) {
    if (unsat || max_var == 0) return 0;
    start_outer_walk();
    localsearching = true;
    const int64_t r = round, e = opts.walk_min_eff;
    // Effort grows with the square of the round: with a base of 1000, round 3 gets 9000. The
    // division tests for overflow before multiplying and needs a round of at least 1.
    const int64_t effort = r * e >= INT64_MAX / r ? INT64_MAX : r * r * e;
    const int res = walk_round(effort, true);
    localsearching = false;
    stop_outer_walk();
    report('L');
    return res;
}

int InternalState::local_search() {
    // walk_round takes the assumptions into account but not the constraint, so a nonempty
    // constraint rules the search out.
    if (unsat || max_var == 0 || !opts.walk_use || !constraint.empty() || lim.localsearch <= 0) return 0;
    int res = 0;
    for (int64_t round = 1; round <= lim.localsearch && !res; ++round)
        res = local_search_round(static_cast<int>(std::min<int64_t>(round, INT32_MAX)));
    const auto word = [](int status) { return zt::result_status_to_short_string(static_cast<zt::result_status>(status)); };
    if (res == 10) {
        log_line(log_info, "local_search", __LINE__, [&word, res] {
            return zt::ssb("Local search determined formula to be satisfiable: %s (%d)", word(res), res).c_str();
        });
        // The result comes from checking the saved phases, not directly from the walk's 10.
        return try_to_satisfy_formula_by_saved_phases();
    }
    if (res == 20) {
        log_line(log_info, "local_search", __LINE__, [&word, res] {
            return zt::ssb("Local search determined assumptions to be inconsistent: %s (%d)", word(res), res).c_str();
        });
        produce_failed_assumptions();
        return 20;
    }
    return res;
}

} // namespace vaza
