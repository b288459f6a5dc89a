// First-UIP conflict analysis with chronological backtracking, learned units and the empty clause,
// on-the-fly strengthening, eager subsumption and variable bumping.
#include "engines/vaza/internal.h"

#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/radix.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>

namespace vaza {

void InternalState::learn_empty_clause() {
    const size_t count = clauses.size();
    log_line(log_info, "learn_empty_clause", __LINE__,
             [count] { return zt::ssb("Learned empty clause (count = %zd)", count).c_str(); });
    build_chain_for_empty();
    if (checking_solution()) external->check_no_solution_after_learning_empty_clause();
    const unsigned id = ++clause_id;
    if (proof) {
        if (lrat_chains()) proof->add_derived_empty_clause(id, lrat_chain);
        else proof->add_derived_empty_clause(id);
    }
    unsat = true;
    conflict_id = id;
    lrat_chain.clear();
}

// `unit_ids` is indexed by the true literal, so for a literal `other` that is false at the root
// the analysis reads the slot of `-other`. The chain is only read here; emptying it is left to the
// caller.
void InternalState::learn_unit_clause(int lit) {
    if (checking_solution()) external->check_solution_on_learned_unit_clause(lit);
    const unsigned id = ++clause_id;
    unit_ids[vlit(lit)] = id;
    if (proof) {
        if (lrat_chains()) proof->add_derived_unit_clause(id, lit, lrat_chain);
        else proof->add_derived_unit_clause(id, lit);
    }
    mark_fixed(lit);
}

void InternalState::clear_unit_analyzed() {
    for (const int lit : unit_analyzed) ftab[std::abs(lit)].seen = false;
    unit_analyzed.clear();
}

void InternalState::iterate() {
    iterating = false;
    report('i', 0);
}

void InternalState::clear_analyzed_literals() {
    for (const int lit : analyzed) {
        ftab[std::abs(lit)].seen = false;
    }
    analyzed.clear();
}

void InternalState::clear_analyzed_levels() {
    for (const int l : analyzed_levels) {
        // analyze calls this after backtracking, when a recorded level may be gone from `levels`;
        // the bound test skips it instead of indexing past the end.
        if (static_cast<size_t>(l) < levels.size()) {
            levels[static_cast<size_t>(l)].seen_count = 0;
            levels[static_cast<size_t>(l)].seen_trail = INT_MAX;
        }
    }
    analyzed_levels.clear();
}

unsigned InternalState::recompute_glue(const Clause& c) {
    // A fresh stamp makes the marks of earlier calls stale, so `gtab` needs no clearing. Literals
    // on levels 3, 3 and 5 give 2, since the second one finds its level already stamped.
    const int64_t stamp = ++stats.glue_stamp;
    unsigned res = 0;
    for (const int lit : c) {
        const int l = vtab[std::abs(lit)].level;
        int64_t& s = gtab[static_cast<size_t>(l)];
        if (s == stamp) continue;
        s = stamp;
        ++res;
    }
    return res;
}

// Returns the highest level in the conflict; `forced` is the literal on it if there is just one,
// else 0. Levels 4, 7, 2 give 7 with the second literal forced, levels 7, 7, 2 give 7 and 0. The
// conflict needs at least two literals, as the reordering reads the first two positions.
int InternalState::find_conflict_level(int& forced) {
    Clause* c = conflict;
    int res = 0, count = 0;
    forced = 0;
    for (const int lit : *c) {
        const int l = vtab[std::abs(lit)].level;
        if (l > res) {
            res = l;
            forced = lit;
            count = 1;
        } else if (l == res) {
            ++count;
            // Two literals on the current level settle the answer: no level is higher, and the
            // count cannot fall back to one.
            if (res == level() && count > 1) break;
        }
    }
    int* lits = c->begin();
    const int size = c->size;
    for (int i = 0; i < 2; ++i) {
        const int lit = lits[i];
        int highest_pos = i;
        int highest_level = vtab[std::abs(lit)].level;
        for (int j = i + 1; j < size; ++j) {
            const int l = vtab[std::abs(lits[j])].level;
            if (highest_level >= l) continue;
            highest_pos = j;
            highest_level = l;
            if (highest_level == res) break;
        }
        if (highest_pos == i) continue;
        // Swapping positions 0 and 1 leaves the same two literals watched, so only a literal
        // fetched from position 2 or later changes the watch lists.
        if (highest_pos > 1) {
            // Moving a literal from the tail into a watched position moves the watch too.
            Watches& ws = watches(lit);
            for (size_t k = 0; k < ws.size(); ++k)
                if (ws[k].clause == c) {
                    ws.erase(ws.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
        }
        std::swap(lits[i], lits[highest_pos]);
        if (highest_pos > 1) watches(lits[i]).emplace_back(lits[i ^ 1], c, size);
    }
    if (count != 1) forced = 0;
    return res;
}

// Picks a level between `jump` and the one just below the current level. A long jump is cut to a
// single level: with a limit of 100, going from level 250 to 20 would span 230 levels, so the
// result is 249.
int InternalState::determine_actual_backtrack_level(int jump) {
    const int lvl = level();
    if (!opts.chrono_use && !external_prop) return jump;
    if (opts.chrono_always) {
        ++stats.chrono_backtracks;
        return lvl - 1;
    }
    if (jump >= lvl - 1) return jump;
    if (jump < static_cast<int>(assumptions.literals.size())) return jump;
    if (lvl - jump > opts.chrono_level_limit) {
        ++stats.chrono_backtracks;
        return lvl - 1;
    }
    if (!opts.chrono_reuse_trail) return jump;
    int best_idx = 0, best_pos = 0;
    const size_t start_pos = static_cast<size_t>(levels[static_cast<size_t>(jump) + 1].trail);
    if (stable && opts.score) {
        for (size_t i = start_pos; i < trail.size(); ++i) {
            const int idx = std::abs(trail[i]);
            if (best_idx && !(stab[idx] > stab[best_idx] || (stab[idx] == stab[best_idx] && idx < best_idx))) continue;
            best_idx = idx;
            best_pos = static_cast<int>(i);
        }
    } else {
        for (size_t i = start_pos; i < trail.size(); ++i) {
            const int idx = std::abs(trail[i]);
            if (best_idx && btab[idx] <= btab[best_idx]) continue;
            best_idx = idx;
            best_pos = static_cast<int>(i);
        }
    }
    // Keep the levels that start at or before the best variable's trail position. With jump 3,
    // current level 7, levels 4, 5 and 6 starting at 20, 30 and 45, and the best variable at 33,
    // `res` climbs to 5.
    int res = jump;
    while (res < lvl - 1 && levels[static_cast<size_t>(res) + 1].trail <= best_pos) ++res;
    if (res > jump) ++stats.chrono_backtracks;
    return res;
}

Clause* InternalState::new_driving_clause(unsigned glue, int& jump) {
    std::vector<int>& lits = clause_buffer.literals;
    const size_t size = lits.size();
    // Null is the normal result for a unit; analyze tells it from a failed allocation by the
    // buffer size.
    if (size <= 1) {
        if (size == 1) iterating = true;
        jump = 0;
        return nullptr;
    }
    // Decreasing (level, trail position): the literal of the next-highest level ends at position 1.
    auto key = [this](int lit) {
        const Var& x = vtab[std::abs(lit)];
        // The complement turns the ascending sort into a descending one, and the level in the
        // upper half outweighs the trail position. Pairs (3, 12), (7, 40), (5, 25) come out as
        // levels 7, 5, 3, so `jump` becomes 5.
        return ~((static_cast<uint64_t>(static_cast<uint32_t>(x.level)) << 32) | static_cast<uint32_t>(x.trail));
    };
    if (size > static_cast<size_t>(opts.radix_sort_limit)) rsort(lits.begin(), lits.end(), key);
    else std::sort(lits.begin(), lits.end(), [&key](int a, int b) { return key(a) < key(b); });
    jump = vtab[std::abs(lits[1])].level;
    Clause* c = new_learned_redundant_clause(static_cast<int>(glue));
    if (c != nullptr) c->used = glue > static_cast<unsigned>(opts.reduce_tier2_glue) ? 1 : 2;
    return c;
}

void InternalState::otfs_subsume_clause(Clause& subsuming, Clause& subsumed) {
    ++stats.subsumed.total;
    if (subsumed.redundant) ++stats.subsumed.redundant;
    else ++stats.subsumed.irredundant;
    if (subsumed.redundant || !subsuming.redundant) {
        mark_garbage(subsumed);
        return;
    }
    mark_garbage(subsumed);
    // A redundant clause now stands in for an irredundant one, so it must take over that status:
    // redundant clauses may be thrown away, and the formula would lose a constraint with it. The
    // counters move along.
    subsuming.redundant = false;
    subsuming.keep = true;
    --stats.current.redundant;
    ++stats.current.irredundant;
    --stats.added.redundant;
    ++stats.added.irredundant;
    stats.irr_lits += subsuming.size;
}

Clause* InternalState::on_the_fly_strengthen(Clause* c, int uip) {
    ++stats.otfs_strengthened;
    int* lits = c->begin();
    // `uip` has to be one of the two front literals, because the xor then yields the other one:
    // literals 5 and -8 with uip 5 give -8.
    const int other = lits[0] ^ lits[1] ^ uip;
    // Copied before the literals are overwritten in place, since the proof step needs the old
    // clause as well.
    if (proof) clause_buffer_old.literals.assign(c->begin(), c->end());
    if (lrat_chains()) {
        // The resolvent so far follows from the root units, then the reasons walked back to front.
        otfs_chain.assign(unit_chain.begin(), unit_chain.end());
        otfs_chain.insert(otfs_chain.end(), lrat_chain.rbegin(), lrat_chain.rend());
        lrat_chain.clear();
        unit_chain.clear();
        clear_unit_analyzed();
    }
    // Drop uip and the root-false literals. `other` goes in front unless chronological assignment
    // has fixed it false at the root since: the resolvent does not hold it then.
    int j = 0;
    if (fixed(other) >= 0) lits[j++] = other;
    // Compacting in place loses nothing: the two front positions hold `uip` and `other`, both
    // skipped here, so the write index stays behind the read index.
    for (int i = 0; i < c->size; ++i) {
        const int lit = lits[i];
        if (lit == uip || lit == other) continue;
        if (fixed(lit) < 0) continue;
        lits[j++] = lit;
    }
    const int new_size = j;
    // Remove the watch of uip; `other` keeps its watch list entry, updated below.
    auto unwatch = [this, c](int lit) {
        Watches& ws = watches(lit);
        for (size_t k = 0; k < ws.size(); ++k)
            if (ws[k].clause == c) {
                ws.erase(ws.begin() + static_cast<std::ptrdiff_t>(k));
                return;
            }
    };
    // Both entries go, because the literals in front can change below; watch_clause adds the new
    // pair once the order is final.
    unwatch(uip);
    unwatch(other);
    if (new_size < 2) return nullptr;
    // Watch the two literals of highest level, so the watches stay valid after the jump.
    for (int p = 0; p < 2; ++p) {
        int best = p;
        for (int i = p + 1; i < new_size; ++i)
            if (vtab[std::abs(lits[i])].level > vtab[std::abs(lits[best])].level) best = i;
        std::swap(lits[p], lits[best]);
    }
    shrink_clause(*c, new_size);
    if (proof) {
        // Always under a new id with the old clause deleted: checkers and chains built outside the
        // core name each clause once.
        if (lrat_chains()) proof->otfs_strengthen_clause(*c, clause_buffer_old, otfs_chain);
        else proof->otfs_strengthen_clause(*c, clause_buffer_old);
    }
    otfs_chain.clear();
    if (checking_solution()) external->check_solution_on_shrunken_clause(c);
    if (!c->redundant) {
        Flags& f = flags(uip);
        if (!f.elim) {
            f.elim = true;
            ++stats.mark.elim;
        }
        f.block |= Flags::polarity_bit(-uip);
    }
    c->used = 1;
    watch_clause(c);
    // The strengthened clause replaces the resolution steps so far, so its id starts the emptied
    // chain.
    if (lrat_chains()) lrat_chain.push_back(c->id);
    return c;
}

// Walks the clauses from the newest back and discards redundant ones that contain all literals of
// `c`. For c = {1, -2} and d = {-2, 3, 1}, `needed` goes 2, 1, 1, 0 and d is dropped. Skipped
// clauses count towards the limit too, which bounds the cost per conflict.
void InternalState::eagerly_subsume_recently_learned_clauses(Clause& c) {
    for (const int lit : c) marks[std::abs(lit)] = static_cast<signed char>(lit < 0 ? -1 : 1);
    const int64_t limit = opts.eager_subsume_limit;
    int64_t looked = 0;
    for (auto it = clauses.end(); it != clauses.begin();) {
        if (looked > limit) {
            ++stats.eager_tried;
            break;
        }
        ++looked;
        ++stats.eager_tried;
        Clause* d = *--it;
        if (d == &c || !d->redundant || d->garbage) continue;
        int needed = c.size;
        for (const int lit : *d) {
            if (marks[std::abs(lit)] == (lit < 0 ? -1 : 1) && --needed == 0) break;
        }
        if (needed) continue;
        ++stats.subsumed.total;
        ++stats.subsumed.redundant;
        ++stats.eager_subsumed;
        mark_garbage(*d);
    }
    for (const int lit : c) marks[std::abs(lit)] = 0;
}

// `lit` is the true literal, so its reason holds it and otherwise false literals. What is added to
// `analyzed` gets bumped with the rest and has its `seen` flag reset by clear_analyzed_literals. A
// limit of 1 looks at the direct reason only, 2 also at the reasons behind it.
void InternalState::bump_also_reason_literals(int lit, int limit) {
    const Var& x = vtab[std::abs(lit)];
    if (x.level == 0 || !is_real_reason(x.reason)) return;
    for (const int other : *x.reason) {
        if (other == lit) continue;
        const int v = std::abs(other);
        if (vtab[v].level == 0) continue;
        Flags& f = ftab[v];
        if (f.seen) continue;
        f.seen = true;
        analyzed.push_back(other);
        if (limit >= 2) bump_also_reason_literals(-other, limit - 1);
    }
}

void InternalState::bump_variable(int lit) {
    if (opts.score && stable) bump_variable_score(lit);
    else bump_queue(lit);
}

void InternalState::bump_variables() {
    start(profile_module::bump);
    if (opts.bump_reason) {
        const int depth = opts.bump_reason_depth + (stable ? 1 : 0);
        for (const int lit : clause_buffer.literals) bump_also_reason_literals(-lit, depth);
    }
    const bool score_mode = opts.score && stable;
    // Queue bumping depends on the order, so variables go from the lowest `btab` value to the
    // highest; scores are bumped in the order found.
    if (!score_mode) {
        auto rank = [this](int lit) { return static_cast<uint64_t>(btab[std::abs(lit)]); };
        if (analyzed.size() > static_cast<size_t>(opts.radix_sort_limit)) rsort(analyzed.begin(), analyzed.end(), rank);
        else std::sort(analyzed.begin(), analyzed.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
    }
    for (const int lit : analyzed) bump_variable(lit);
    if (score_mode) bump_variable_score_inc();
    stop(profile_module::bump);
}

// Resolves the conflict with the reasons of current-level literals, walking the trail backwards,
// until one such literal, the UIP, is left. The learned clause then drives the assignment of its
// negation after backtracking. The `seen` flags, `analyzed`, the level counters and the chains are
// shared with the helpers and must be clean again on return, because the next conflict starts from
// them.
void InternalState::analyze() {
    start(profile_module::analyze);
    averages.current.trail.fast.update(static_cast<double>(trail.size()), "averages.current.trail.fast");
    averages.current.trail.slow.update(static_cast<double>(trail.size()), "averages.current.trail.slow");
    if (external_prop_active()) explain_external_propagations();

    if (opts.chrono_use || external_prop) {
        int forced = 0;
        const int conflict_level = find_conflict_level(forced);
        // A single literal on the highest level means there is nothing to learn: one level lower
        // the conflict clause is unit, and it becomes the reason of `forced`.
        if (forced) {
            backtrack(conflict_level - 1);
            build_chain_for_units(forced, conflict, false);
            search_assign_driving(forced, conflict);
            lrat_chain.clear();
            conflict = nullptr;
            stop(profile_module::analyze);
            return;
        }
        backtrack(conflict_level);
    }
    if (level() == 0) {
        learn_empty_clause();
        if (external != nullptr && external->learner != nullptr) external->export_learned_empty_clause();
        stop(profile_module::analyze);
        return;
    }

    Clause* reason = conflict;
    const bool lrat = lrat_chains();
    // `open` counts seen literals of the current level not yet passed on the trail, and
    // `resolvent_size` the literals of the resolvent above the root. `resolved` stays 1 while the
    // clause in `conflict` is the only one resolved so far.
    int open = 0, resolvent_size = 0, conflict_size = 0, resolved = 0, uip = 0;
    size_t i = trail.size();
    const int current = level();
    std::vector<int>& buffer = clause_buffer.literals;
    for (;;) {
        const uint8_t used_before = reason->used;
        reason->used = 1;
        if (reason->redundant && !reason->keep && !reason->hyper) {
            const unsigned g = recompute_glue(*reason);
            if (g < reason->glue) promote_clause(*reason, g);
            else if (used_before && reason->glue <= static_cast<unsigned>(opts.reduce_tier2_glue)) reason->used = 2;
        }
        if (lrat) lrat_chain.push_back(reason->id);
        // Starts at 1 for `uip`, which the loop skips. The conflict itself has no such literal,
        // hence the `- 1` when its size is stored.
        int antecedent_size = 1;
        for (const int other : *reason) {
            if (other == uip) continue;
            const int v = std::abs(other);
            const Var& x = vtab[v];
            if (x.level == 0) {
                // Root-false literals drop out of the learned clause, but an LRAT chain must still
                // cite their units. They are listed apart from `analyzed`, so they are not bumped.
                if (lrat && !ftab[v].seen) {
                    ftab[v].seen = true;
                    unit_analyzed.push_back(other);
                    unit_chain.push_back(unit_ids[vlit(-other)]);
                }
                continue;
            }
            ++antecedent_size;
            Flags& f = ftab[v];
            if (f.seen) continue;
            f.seen = true;
            analyzed.push_back(other);
            if (x.level < current) buffer.push_back(other);
            Level& L = levels[static_cast<size_t>(x.level)];
            if (L.seen_count++ == 0) analyzed_levels.push_back(x.level);
            if (x.trail < L.seen_trail) L.seen_trail = x.trail;
            ++resolvent_size;
            if (x.level == current) ++open;
        }
        if (resolved == 0) {
            conflict_size = antecedent_size - 1;
            resolved = 1;
        } else if (opts.otfs_use && std::max(2, resolvent_size) < antecedent_size) {
            // The resolvent contains the whole antecedent except `uip`, so being smaller means it
            // is exactly that. With reason {u, a, b, c} and resolvent {a, b, c}, 3 < 4 holds and u
            // can be dropped from the reason.
            Clause* strengthened = on_the_fly_strengthen(reason, uip);
            if (resolved == 1 && strengthened != nullptr && conflict_size > resolvent_size && conflict != nullptr) {
                // The resolvent is also the conflict minus one literal: conflict {-u, a, b} and
                // reason {u, a, b} leave {a, b}, which subsumes the conflict and takes its place.
                otfs_subsume_clause(*strengthened, *conflict);
                ++stats.otfs_subsumed;
                --conflict_size;
                conflict = strengthened;
                if (open == 1) {
                    int forced = 0;
                    const int conflict_level = find_conflict_level(forced);
                    const int jump = determine_actual_backtrack_level(conflict_level - 1);
                    averages.current.level.update(jump, "averages.current.level");
                    backtrack(jump);
                    // The strengthened clause has one literal on the conflict level: it is the
                    // reason of that literal after the jump.
                    assert(forced != 0);
                    search_assign_driving(forced, conflict);
                    conflict = nullptr;
                    clear_analyzed_literals();
                    clear_analyzed_levels();
                    clear_unit_analyzed();
                    unit_chain.clear();
                    lrat_chain.clear();
                    buffer.clear();
                    stop(profile_module::analyze);
                    return;
                }
            } else {
                resolved = 2;
            }
        } else {
            ++resolved;
        }
        int lit;
        // Under chronological backtracking, literals of lower levels can lie between those of the
        // current one, so `seen` alone is not enough to pick the next literal.
        do {
            assert(i > 0);
            lit = trail[--i];
        } while (!ftab[std::abs(lit)].seen || vtab[std::abs(lit)].level != current);
        uip = lit;
        if (--open == 0) break;
        // `uip` is about to be resolved away and no longer counts; its reason's other literals are
        // added in the next round.
        --resolvent_size;
        reason = vtab[std::abs(uip)].reason;
        assert(is_real_reason(reason));
    }
    // Appended last, but it is the only literal of the current level in the buffer, so the sort in
    // new_driving_clause brings it to the front.
    buffer.push_back(-uip);
    // The current level is not counted: literals on three levels give glue 2.
    const unsigned glue = static_cast<unsigned>(analyzed_levels.size()) - 1;
    averages.current.glue.fast.update(glue, "averages.current.glue.fast");
    averages.current.glue.slow.update(glue, "averages.current.glue.slow");
    ++stats.learned;
    stats.learned_lits += static_cast<int64_t>(buffer.size());
    if (buffer.size() > 1) {
        if (opts.shrink_count > 0) shrink_and_minimize_clause();
        else if (opts.minimize) minimize_clause();
        if (opts.bump_use) bump_variables();
        if (external != nullptr && external->learner != nullptr) external->export_learned_large_clause(buffer);
    } else if (external != nullptr && external->learner != nullptr) {
        external->export_learned_unit_clause(-uip);
    }
    if (buffer.size() == 1) ++stats.learned_units;
    if (buffer.size() == 2) ++stats.learned_binaries;
    averages.current.size.update(static_cast<double>(buffer.size()), "averages.current.size");
    if (lrat) {
        // The chain was collected from the conflict outwards, while a checker needs each clause
        // after those that make it unit. Conflict, r1, r2 with unit u becomes u, r2, r1, conflict.
        lrat_chain.insert(lrat_chain.end(), unit_chain.begin(), unit_chain.end());
        unit_chain.clear();
        std::reverse(lrat_chain.begin(), lrat_chain.end());
    }

    int jump = 0;
    Clause* driving = new_driving_clause(glue, jump);
    averages.current.jump.update(jump, "averages.current.jump");
    const int new_level = determine_actual_backtrack_level(jump);
    averages.current.level.update(new_level, "averages.current.level");
    backtrack(new_level);
    // A null `driving` with a single literal is a learned unit, which takes the other branch.
    if (buffer.size() > 1 && driving == nullptr) {
        // Out of memory: the search stops with the error state.
        backtrack(0);
    } else {
        search_assign_driving(-uip, driving);
    }
    if (stable) tick_reluctant();
    clear_analyzed_literals();
    clear_analyzed_levels();
    clear_unit_analyzed();
    buffer.clear();
    lrat_chain.clear();
    conflict = nullptr;
    if (driving != nullptr && opts.eager_subsume) eagerly_subsume_recently_learned_clauses(*driving);
    stop(profile_module::analyze);
}

} // namespace vaza
