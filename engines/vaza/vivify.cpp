// Vivification in the subsumption phase: the negated literals of a candidate clause are decided
// one after another and propagated without the clause; a conflict or a literal that becomes true
// shows the clause implied (removed or shortened to the decisions that mattered), a literal that
// becomes false is dropped. Consecutive candidates share their first decisions.
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <climits>

namespace vaza {

namespace {

// Weight of a clause of `size` literals in the literal order: 2^(12 - size), 0 beyond 12.
int64_t vivify_weight(int size) { return size <= 12 ? int64_t{1} << (12 - size) : 0; }

} // namespace

// Strict order used for literals inside clauses and for decisions: higher count first, then
// smaller variable, then the positive literal. With equal counts, 3 comes before -3 and both come
// before 5. Because different literals never tie, clauses with common literals tend to get common
// prefixes, which is what makes decisions reusable.
bool InternalState::vivify_more_noccs(int a, int b) {
    const int64_t na = noccs(a), nb = noccs(b);
    if (na != nb) return na > nb;
    if (a == -b) return a > 0;
    return std::abs(a) < std::abs(b);
}

// A vivify_once of 1 bars a second try for redundant clauses, and 2 bars it for irredundant ones
// as well. Redundant clauses must also be likely to survive, or the effort would be lost with
// them.
bool InternalState::consider_to_vivify_clause(const Clause& c, bool redundant_mode) const {
    if (c.garbage || c.redundant != redundant_mode) return false;
    const int64_t once = param_int(vaza_param::vivify_once);
    if (c.vivified && ((c.redundant && once >= 1) || (!c.redundant && once == 2))) return false;
    if (!c.redundant) return true;
    return likely_to_be_kept_clause(c);
}

void InternalState::vivify() {
    if (unsat || terminated_asynchronously(1) || stats.current.irredundant == 0) return;
    start_simplifier(profile_module::vivify, mode_vivify);
    ++stats.vivifications;
    // Effort follows the propagations since the last call, clamped to its bounds. The redundant
    // round gets its own multiple of the same allowance and runs after the irredundant one.
    int64_t delta = (stats.propagations - vivify_mark_propagations) * (opts.vivify_rel_eff / 1000);
    delta = std::max<int64_t>(delta, opts.vivify_min_eff);
    delta = std::min<int64_t>(delta, opts.vivify_max_eff);
    vivify_round(false, delta);
    vivify_round(true, delta * (opts.vivify_redundant_eff / 1000));
    stop_simplifier(profile_module::vivify, mode_vivify);
    vivify_mark_propagations = stats.propagations;
}

// Drops duplicate clauses from the schedule. Sorting by literals makes equal clauses neighbours,
// so comparing with the last kept clause is enough. This works because vivify_round has already
// put the literals of each clause into one common order; otherwise {2, 5, 7} and {5, 2, 7} would
// not match.
void InternalState::flush_vivification_schedule(std::vector<Clause*>& schedule) {
    std::stable_sort(schedule.begin(), schedule.end(), [](const Clause* a, const Clause* b) {
        const int n = std::min(a->size, b->size);
        for (int i = 0; i < n; ++i)
            if (a->literals[i] != b->literals[i]) return a->literals[i] < b->literals[i];
        return a->size > b->size;
    });
    size_t j = 0;
    const Clause* prev = nullptr;
    for (Clause* c : schedule) {
        if (prev != nullptr && c->size >= prev->size && std::equal(prev->begin(), prev->end(), c->begin())) {
            mark_garbage(*c);
            continue;
        }
        schedule[j++] = c;
        prev = c;
    }
    schedule.resize(j);
    schedule.shrink_to_fit();
}

void InternalState::vivify_round(bool redundant_mode, int64_t propagation_limit) {
    if (unsat || terminated_asynchronously(1)) return;
    // Sorting literals inside the clauses moves the watched ones away from the first two
    // positions, so the lists are dropped first and rebuilt afterwards.
    if (!wtab.empty()) clear_watches();
    init_noccs();
    for (const Clause* c : clauses) {
        if (!consider_to_vivify_clause(*c, redundant_mode)) continue;
        // Short clauses count more: a clause of 3 literals adds 512 to each of its literals, one
        // of 12 adds 1. Binary clauses contribute here although they are not scheduled.
        const int64_t w = vivify_weight(c->size);
        for (const int lit : *c) noccs(lit) += w;
    }
    const auto more = [this](int a, int b) { return vivify_more_noccs(a, b); };
    std::vector<Clause*> schedule;
    for (Clause* c : clauses) {
        if (c->size == 2 || !consider_to_vivify_clause(*c, redundant_mode)) continue;
        std::sort(c->begin(), c->end(), more);
        // A position saved under the old literal order means nothing after the sort; 2 is the
        // first place behind the watched pair.
        c->pos = 2;
        schedule.push_back(c);
    }
    schedule.shrink_to_fit();
    flush_vivification_schedule(schedule);
    // Clauses are taken from the back, so the order is reversed: first come those flagged vivify,
    // then low glue among redundant ones, then short clauses, then those with the most frequent
    // literals. Clauses with equal prefixes end up close together and can share decisions.
    std::stable_sort(schedule.begin(), schedule.end(), [this](const Clause* a, const Clause* b) {
        if (a->vivify != b->vivify) return !a->vivify;
        if (a->redundant && a->glue != b->glue) return a->glue > b->glue;
        if (a->size != b->size) return a->size > b->size;
        for (int i = 0; i < a->size; ++i)
            if (a->literals[i] != b->literals[i]) return vivify_more_noccs(b->literals[i], a->literals[i]);
        return false;
    });
    // The counter runs on across rounds, so the limit is its present value plus this round's
    // allowance.
    const int64_t limit = stats.vivify_propagations + propagation_limit;
    connect_watches(!redundant_mode);
    if (!unsat && !propagate()) learn_empty_clause();
    while (!unsat && !terminated_asynchronously(1) && !schedule.empty() && stats.vivify_propagations < limit) {
        Clause* c = schedule.back();
        schedule.pop_back();
        vivify_clause(c, redundant_mode);
    }
    if (level() > 0) backtrack(0);
    reset_noccs();
    if (!unsat) {
        // Clauses that did not get their turn are all flagged for priority, but only if none of
        // them is flagged already. Flagged leftovers thus stay ahead of the others next time.
        bool any = false;
        for (const Clause* c : schedule) any = any || c->vivify;
        if (!any)
            for (Clause* c : schedule) c->vivify = true;
    }
    clear_watches();
    connect_watches(false);
    if (!unsat) {
        // The rebuilt lists have not seen the root trail yet, so propagation restarts at its
        // beginning.
        propagated = propagated2 = 0;
        if (!propagate()) learn_empty_clause();
    }
    report(redundant_mode ? 'w' : 'v');
}

void InternalState::vivify_assign(int lit, Clause* reason) {
    const int v = std::abs(lit);
    Var& x = vtab[v];
    const int lvl = level();
    x.level = lvl;
    x.trail = static_cast<int>(trail.size());
    // At the root level no reason is kept; the literal is recorded as a unit clause instead.
    // Callers clear lrat_chain after this call, not before it.
    x.reason = lvl > 0 ? reason : nullptr;
    if (lvl == 0) learn_unit_clause(lit);
    values[lit] = 1;
    values[-lit] = -1;
    trail.push_back(lit);
}

void InternalState::vivify_assume(int lit) {
    // The trail size is stored before the literal is pushed, so the new level starts at its own
    // decision.
    levels.emplace_back(lit, static_cast<int>(trail.size()));
    vivify_assign(lit, nullptr);
}

// Propagates in two speeds: propagated2 runs through the binary watches of the whole trail before
// propagated advances by one literal over the long clauses. Returns false with conflict set; the
// caller has to backtrack and reset conflict before the next call.
bool InternalState::vivify_propagate() {
    start(profile_module::propagate);
    const size_t before = propagated2 = propagated;
    while (conflict == nullptr) {
        while (propagated2 < trail.size()) {
            const int t = trail[propagated2++];
            for (const Watch& w : watches(-t)) {
                if (!w.binary()) continue;
                const signed char b = values[w.blit];
                if (b > 0) continue;
                if (b < 0) {
                    conflict = w.clause;
                    continue;
                }
                build_chain_for_units(w.blit, w.clause, false);
                vivify_assign(w.blit, w.clause);
                lrat_chain.clear();
            }
        }
        if (conflict != nullptr || propagated >= trail.size()) break;
        const int lit = -trail[propagated++];
        Watches& ws = watches(lit);
        size_t i = 0, j = 0;
        while (i < ws.size()) {
            const Watch w = ws[j++] = ws[i++];
            if (w.binary() || values[w.blit] > 0) continue;
            Clause* c = w.clause;
            // The candidate must not take part in its own proof. The binary pass needs no such
            // test, because vivify_round schedules no binary clause.
            if (c == ignore) continue;
            if (c->garbage) {
                --j;
                continue;
            }
            int* lits = c->literals;
            // The two equal values cancel under xor and leave the other watched literal: with 5
            // and -3 watched and lit = -3, the result is 5.
            const int other = lits[0] ^ lits[1] ^ lit;
            if (values[other] > 0) {
                ws[j - 1].blit = other;
                continue;
            }
            // A result of 1 keeps the watch in this list and 2 takes it out. Otherwise no
            // replacement was found, and the value of other decides between conflict and
            // implication.
            const int moved = replace_long_watch(c, lit, other, ws[j - 1].blit);
            if (moved == 1) continue;
            if (moved == 2) {
                --j;
                continue;
            }
            if (values[other] < 0) {
                // The watches not yet visited are moved down before leaving, or the resize below
                // would cut them off.
                conflict = c;
                while (i < ws.size()) ws[j++] = ws[i++];
                break;
            }
            lits[0] = other;
            lits[1] = lit;
            build_chain_for_units(other, c, false);
            vivify_assign(other, c);
            lrat_chain.clear();
        }
        ws.resize(j);
    }
    stats.vivify_propagations += static_cast<int64_t>(propagated2 - before);
    stop(profile_module::propagate);
    return conflict == nullptr;
}

// Follows reasons back from start and marks each variable met above the root level as seen.
// only_binary stays true if no clause on the way has more than two literals. The marked literals
// are collected in analyzed, and the caller has to clear them before another analysis.
void InternalState::vivify_analyze_redundant(Clause* start, bool& only_binary) {
    only_binary = true;
    vivify_stack.assign(1, start);
    while (!vivify_stack.empty()) {
        Clause* d = vivify_stack.back();
        vivify_stack.pop_back();
        if (d->size > 2) only_binary = false;
        for (const int lit : *d) {
            const Var& x = var(lit);
            Flags& f = flags(lit);
            if (x.level == 0 || f.seen) continue;
            f.seen = true;
            analyzed.push_back(lit);
            if (x.reason != nullptr) vivify_stack.push_back(x.reason);
        }
    }
}

// Tells whether nothing can be dropped: apart from subsume, each literal above the root level is
// false through a decision that the analysis used.
bool InternalState::vivify_all_decisions(const Clause* c, int subsume) const {
    for (const int lit : *c) {
        if (lit == subsume) continue;
        if (values[lit] >= 0) return false;
        const Var& x = var(lit);
        if (x.level == 0) continue;
        if (x.reason != nullptr || !flags(lit).seen) return false;
    }
    return true;
}

// Collects the shortened clause: the literals whose negated decisions were used, plus subsume. The
// buffer stays empty if there is nothing to drop, which vivify_clause reads as keeping the clause.
// Passing INT_MIN means that no literal is exempt.
void InternalState::vivify_post_process_analysis(const Clause* c, int subsume) {
    clause_buffer.literals.clear();
    if (vivify_all_decisions(c, subsume)) return;
    for (const int lit : *c) {
        const Var& x = var(lit);
        if (lit == subsume || (values[lit] < 0 && x.level > 0 && x.reason == nullptr && flags(lit).seen))
            clause_buffer.literals.push_back(lit);
    }
}

// Appends clause ids in post-order, so the reasons behind a clause come before the clause itself.
// If R = (-x, y) implies y and K = (-x, -y) is the conflict, the chain is R, K. The seen flags
// must be clear on entry, unless a second call is meant to skip what the first one covered; lit 0
// means that no literal of the clause is implied.
void InternalState::vivify_build_lrat(int lit, Clause* reason) {
    struct frame {
        int lit;
        Clause* c;
        int next;
    };
    std::vector<frame> stack{{lit, reason, 0}};
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.next == f.c->size) {
            lrat_chain.push_back(f.c->id);
            stack.pop_back();
            continue;
        }
        const int b = f.c->literals[f.next++];
        if (b == f.lit) continue;
        Flags& fl = flags(b);
        if (fl.seen) continue;
        fl.seen = true;
        analyzed.push_back(b);
        const Var& x = var(b);
        if (x.level > 0) {
            // The push may move the frames, so f must not be used after it; the loop fetches it
            // again.
            if (x.reason != nullptr) stack.push_back({-b, x.reason, 0});
        } else {
            lrat_chain.push_back(unit_ids[vlit(-b)]);
        }
    }
}

void InternalState::vivify_strengthen(Clause* c) {
    std::vector<int>& lits = clause_buffer.literals;
    if (lits.size() == 1) {
        // A unit belongs to the root level, so all decisions go first, including those the next
        // candidate could have reused.
        backtrack(0);
        assign_unit(lits[0]);
        lrat_chain.clear();
        ++stats.vivify_units;
        if (!propagate()) learn_empty_clause();
    } else {
        // The first two literals will be watched. Literals that are not false come first, then
        // false ones from the highest level down, so that as little as possible has to be undone.
        std::sort(lits.begin(), lits.end(), [this](int a, int b) {
            const bool fa = values[a] < 0, fb = values[b] < 0;
            if (fa != fb) return !fa;
            return var(a).level > var(b).level;
        });
        const int x0 = lits[0], x1 = lits[1];
        // A false watch is unassigned by going below its level: with x0 false at level 5 and x1 at
        // level 3, the new level is 2. The second may stay false if x0 is true at the same or a
        // lower level, because the clause is then satisfied for at least as long.
        int new_level = level();
        if (values[x0] < 0) new_level = std::min(new_level, var(x0).level - 1);
        if (values[x1] < 0 && !(values[x0] > 0 && var(x0).level <= var(x1).level))
            new_level = std::min(new_level, var(x1).level - 1);
        if (new_level < level()) backtrack(std::max(0, new_level));
        Clause* d = new_clause(c->redundant, c->glue);
        if (d == nullptr) {
            out_of_memory = true;
        } else {
            if (proof) {
                if (lrat_chains()) proof->add_derived_clause(*d, lrat_chain);
                else proof->add_derived_clause(*d);
            }
            watch_clause(d);
        }
        ++stats.vivify_strengthened;
    }
    clause_buffer.literals.clear();
    // The old clause goes last, because the chain for its replacement can contain its id.
    if (!c->garbage) mark_garbage(*c);
    lrat_chain.clear();
}

void InternalState::vivify_clause(Clause* c, bool redundant_mode) {
    c->vivified = true;
    c->vivify = false;
    if (c->garbage) return;
    ++stats.vivify_checked;
    std::vector<int>& sorted = vivify_sorted;
    sorted.clear();
    for (const int lit : *c) {
        const int f = fixed(lit);
        if (f > 0) {
            mark_garbage(*c);
            return;
        }
        if (f == 0) sorted.push_back(lit);
    }
    std::sort(sorted.begin(), sorted.end(), [this](int a, int b) { return vivify_more_noccs(a, b); });
    // If the clause is itself the reason for its true literal on the reused trail, that assignment
    // has to go, or the clause would help to prove itself. In a reason just one literal is not
    // false, so looking at the first such literal is enough.
    if (level() > 0) {
        for (const int lit : *c) {
            if (values[lit] < 0) continue;
            if (values[lit] > 0 && var(lit).reason == c) backtrack(var(lit).level - 1);
            break;
        }
    }
    // Decisions are kept as far as they agree with this clause. For sorted literals a, b, d and
    // decisions -a, -b, -e the third differs, and backtrack(2) keeps the first two.
    if (level() > 0) {
        int l = 1;
        for (const int x : sorted) {
            if (levels[static_cast<size_t>(l)].decision == -x) {
                if (++l > level()) break;
            } else {
                backtrack(l - 1);
                break;
            }
        }
    }
    clause_buffer.literals.clear();
    lrat_chain.clear();
    ignore = c;
    bool only_binary = false, implied = false;
    int remove = 0;
    const bool lrat = lrat_chains();
    for (const int x : sorted) {
        const signed char vx = values[x];
        if (vx == 0) {
            vivify_assume(-x);
            if (vivify_propagate()) continue;
            if (redundant_mode) {
                vivify_analyze_redundant(conflict, only_binary);
                if (!only_binary) vivify_post_process_analysis(c, INT_MIN);
                clear_analyzed_literals();
                if (lrat) {
                    vivify_build_lrat(0, conflict);
                    clear_analyzed_literals();
                }
            }
            // Only the last decision is undone; the earlier ones stay for the next candidate.
            backtrack(level() - 1);
            conflict = nullptr;
            implied = true;
            break;
        }
        const Var& vr = var(x);
        if (vr.level == 0 || vr.reason == nullptr) continue;
        // The earlier decisions already force x to be false, so the clause holds without it. The
        // loop goes on, since a later literal may still show the whole clause implied.
        if (vx < 0) {
            remove = x;
            continue;
        }
        Clause* reason = vr.reason;
        if (redundant_mode) {
            flags(x).seen = true;
            analyzed.push_back(-x);
            vivify_analyze_redundant(reason, only_binary);
            if (!only_binary) vivify_post_process_analysis(c, x);
            clear_analyzed_literals();
        }
        if (lrat) {
            vivify_build_lrat(x, reason);
            clear_analyzed_literals();
        }
        backtrack(level() - 1);
        implied = true;
        break;
    }
    if (implied) {
        ignore = nullptr;
        // In the redundant round, a clause is removed only if the proof used nothing but binary
        // clauses. Otherwise it is shortened to the collected literals, or kept if there are none.
        if (!redundant_mode || only_binary) {
            mark_garbage(*c);
            ++stats.vivify_subsumed;
        } else if (!clause_buffer.literals.empty()) {
            vivify_strengthen(c);
        }
        lrat_chain.clear();
        clause_buffer.literals.clear();
        return;
    }
    // Tries the last literal the other way round. If -a, -b and y lead to a conflict, then (a or b
    // or -y) holds, and together with the clause (a or b or y) this gives (a or b), so y can go.
    if (!sorted.empty() && opts.vivify_instant && sorted.back() != remove) {
        const int y = sorted.back();
        backtrack(var(y).level - 1);
        vivify_assume(y);
        if (!vivify_propagate()) {
            if (lrat) {
                // The candidate comes first because it yields y under the other decisions. The
                // seen flags are kept between the two calls, so shared reasons are listed once.
                vivify_build_lrat(0, c);
                vivify_build_lrat(0, conflict);
                clear_analyzed_literals();
            }
            backtrack(level() - 1);
            remove = y;
            conflict = nullptr;
        }
    }
    ignore = nullptr;
    if (remove != 0) {
        clause_buffer.literals.clear();
        for (const int lit : *c) {
            const Var& x = var(lit);
            // Only literals falsified by decisions remain. Those with a reason follow from the
            // others, so more than the literal in remove can disappear here.
            if (lit != remove && values[lit] != 0 && x.level > 0 && x.reason == nullptr)
                clause_buffer.literals.push_back(lit);
        }
        // An empty chain means the trial above found no conflict, so the proof is that the negated
        // remaining literals falsify the clause itself.
        if (lrat && lrat_chain.empty()) {
            vivify_build_lrat(0, c);
            clear_analyzed_literals();
        }
        if (!clause_buffer.literals.empty()) vivify_strengthen(c);
    }
    lrat_chain.clear();
    clause_buffer.literals.clear();
}

} // namespace vaza
