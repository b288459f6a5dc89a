// Forward subsumption and self-subsuming strengthening of one elimination round: duplicated
// binaries first, then the recently changed irredundant large clauses, shortest first, against the
// binaries and the clauses checked before them (each connected to its shortest list only).
#include <cmath>

#include "core/static_string.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// An empty total yields 0 instead of a division by zero, for instance when nothing was scheduled.
double percent(uint64_t a, uint64_t b) {
    return b == 0 ? 0.0 : 100.0 * static_cast<double>(a) / static_cast<double>(b);
}

} // namespace

// Returns true when elimination has nothing more to wait for here: either the formula became
// inconsistent or no variable was flagged again for another subsumption round.
bool rure_solver::zevodo_forward_subsume_during_elimination() {
    profile_scope subsume(profiles, kis_profile_module::subsume);
    profile_scope forward(profiles, kis_profile_module::forward);
    stats.inc(stat_id::forward_subsumptions);
    remove_all_duplicated_binary_clauses();
    if (inconsistent) return true;
    return forward_subsume_all_clauses();
}

// Compacts the list of lit in place, keeping the first copy of each binary. Units are read as
// binaries without testing their kind, so the list must hold no large clauses at this point.
// Entries are examined only if the other variable is flagged too; the caller requires the same of
// lit, so the list on the other side drops its copies under the same condition.
uint64_t rure_solver::remove_duplicated_binaries_with_literal(uint32_t lit) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    watch_block& block = watches[lit];
    uint64_t j = block.begin_index;
    const uint64_t end = block.begin_index + block.size;
    for (uint64_t i = block.begin_index; i < end; ++i) {
        const watch_unit w = data[i];
        const uint32_t other = w.value();
        const flags& f = var_flags[lit_var(other)];
        if (!f.has(flags::active) || !f.has(flags::subsume_candidate)) {
            data[j++] = w;
            continue;
        }
        if (marks[other] == 0) {
            // Both (lit or other) and (lit or -other) exist, so lit must be true. With lit 4, the
            // binaries to 6 and then 7 queue 4 as a unit. It is only queued, because assigning it
            // now would interfere with the lists being compacted.
            if (marks[lit_not(other)] != 0) delayed.push_back(watch_unit(lit, 0));
            marks[other] = 1;
            data[j++] = w;
            continue;
        }
        // Each duplicate shows up in the lists of both its literals. Reporting it just from the
        // smaller one deletes and counts it once, while both lists drop their entry.
        if (lit < other) {
            zevodo_delete_binary(false, lit, other);
            stats.inc(stat_id::duplicated);
            stats.inc(stat_id::subsumed);
        }
    }
    // Clearing the kept entries is enough, since a dropped entry has the same literal as one that
    // was kept.
    for (uint64_t i = block.begin_index; i < j; ++i) marks[data[i].value()] = 0;
    const uint64_t removed = end - j;
    zevodo_resize_vector(block, j - block.begin_index);
    return removed;
}

void rure_solver::remove_all_duplicated_binary_clauses() {
    uint64_t removed = 0;
    for (uint32_t idx = 0; idx < vars; ++idx) {
        const flags& f = var_flags[idx];
        if (!f.has(flags::active) || !f.has(flags::subsume_candidate)) continue;
        removed += remove_duplicated_binaries_with_literal(2 * idx);
        removed += remove_duplicated_binaries_with_literal(2 * idx + 1);
    }
    const bool units = !delayed.empty();
    if (units) {
        bool all = true;
        for (const watch_unit& u : delayed) {
            const uint32_t unit = u.value();
            // The same literal can be queued several times, once per complementary pair, so one
            // that is already true is skipped. One that is already false contradicts an earlier
            // unit and gives the empty clause.
            if (values[unit] > 0) continue;
            if (values[unit] < 0) {
                zevodo_check_and_add_empty();
                zevodo_add_empty_to_proof();
                inconsistent = true;
                all = false;
                break;
            }
            zevodo_learned_unit(unit);
        }
        delayed.clear();
        // Flushing waits until the whole queue has been assigned, so one pass handles all the new
        // units, and it is left out after a contradiction.
        if (all && !inconsistent) zevodo_flush_units_while_connected();
    }
    zevodo_report(!units && removed == 0, '2', "remove_duplicates");
}

void rure_solver::find_forward_subsumption_candidates(std::vector<uint32_t>& candidates) {
    // The value is sign-extended before it becomes unsigned, so a negative setting acts as no
    // limit: -1 turns into the largest 64-bit number.
    const uint64_t clause_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::subsume_clause_limit)));
    const uint32_t last = last_irredundant;
    walk_arena([&](clause* c) {
        const uint32_t ref = reference_of(c);
        // Clauses behind the last irredundant one need no look. INVALID_REF means there is no such
        // bound, and the whole arena is examined.
        if (last != INVALID_REF && ref > last) return;
        if (c->garbage()) return;
        // Removes the mark of an earlier round. Later in this round the flag means "strengthened
        // just now" and decides which variables are flagged again, so a stale one would reschedule
        // unchanged clauses.
        c->set_flag(clause::f_subsume, false);
        if (c->redundant() || c->size() > clause_limit) return;
        uint32_t flagged = 0;
        for (uint32_t k = 0; k < c->size(); ++k) {
            const uint32_t l = c->lit(k);
            if (values[l] > 0) {
                zevodo_mark_clause_as_garbage(c);
                return;
            }
            if (var_flags[lit_var(l)].has(flags::subsume_candidate)) ++flagged;
        }
        if (c->size() == 1) return;
        // A large clause is connected only if its active variables are all flagged, so a clause
        // with fewer than two flagged variables has next to nothing to match among them and is not
        // scheduled.
        if (flagged >= 2) candidates.push_back(ref);
    });
}

void rure_solver::sort_forward_subsumption_candidates(std::vector<uint32_t>& candidates) {
    const size_t n = candidates.size();
    if (n < 2) return;
    // Stable least-significant-digit radix sort on the clause size.
    std::vector<uint32_t> tmp(n);
    uint32_t* src = candidates.data();
    uint32_t* dst = tmp.data();
    // A byte whose AND and OR over all sizes agree is the same in every size and needs no pass.
    // Sizes 3, 5 and 9 give AND 1 and OR 15, so the lowest byte is sorted and the three upper
    // ones, all 0, are skipped.
    uint32_t all_and = ~0u, all_or = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = clause_at(src[i])->size();
        all_and &= s;
        all_or |= s;
    }
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        if (((all_and >> shift) & 0xFFu) == ((all_or >> shift) & 0xFFu)) continue;
        size_t count[256] = {};
        bool sorted = true;
        uint32_t prev = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t key = (clause_at(src[i])->size() >> shift) & 0xFFu;
            ++count[key];
            if (key < prev) sorted = false;
            prev = key;
        }
        // The order is already right for this byte, so copying would change nothing.
        if (sorted) continue;
        size_t pos = 0;
        // Turns the counts into start positions: 2, 0, 3 becomes 0, 2, 2. The copy below then
        // fills each bucket from front to back, which keeps the order reached by the lower bytes.
        for (size_t& c : count) {
            const size_t k = c;
            c = pos;
            pos += k;
        }
        for (size_t i = 0; i < n; ++i) dst[count[(clause_at(src[i])->size() >> shift) & 0xFFu]++] = src[i];
        std::swap(src, dst);
    }
    // After an odd number of copying passes the result sits in tmp and has to be brought back.
    if (src != candidates.data()) std::copy(src, src + n, candidates.data());
}

// Takes the candidates from short to long and checks each against the large clauses connected
// before it and the binaries, then connects it for the longer ones. Of two equal clauses the later
// one is therefore the one removed. The second half rebuilds the subsume_candidate flags, which
// steer the next round.
bool rure_solver::forward_subsume_all_clauses() {
    std::vector<uint32_t> candidates;
    find_forward_subsumption_candidates(candidates);
    const uint64_t scheduled = candidates.size();
    auto phase = [&](const std::string& text) {
        if (!quiet_mode) rure_phase("forward", stat_id::forward_subsumptions, text.c_str());
    };
    phase(zt::ssb("scheduled %zu irredundant clauses %.0f%%", scheduled,
                  percent(scheduled, stats.get(stat_id::clauses_irredundant))).c_str());
    sort_forward_subsumption_candidates(candidates);
    // Grows slightly faster than the number of candidates: 90 scheduled clauses give 91 *
    // log10(100) = 182 extra steps.
    const uint64_t adjustment = static_cast<uint64_t>(static_cast<double>(scheduled + 1) *
                                                      std::log10(static_cast<double>(scheduled) + 10.0));
    const uint64_t limit = set_effort_limit(rure_param::forward_effort, stat_id::forward_steps, adjustment);
    const uint64_t occur_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::subsume_occur_limit)));
    std::vector<uint32_t> new_binaries;
    uint64_t checked = 0, subsumed = 0, strengthened = 0;
    // Everything below stop_at has been checked. If a limit or termination ends the loop early,
    // the rest still counts as unchecked when the flags are rebuilt.
    size_t stop_at = 0;
    for (; stop_at < candidates.size(); ++stop_at) {
        if (stats.get(stat_id::forward_steps) > limit) break;
        if (check_terminate(5)) break;
        ++checked;
        clause* c = clause_at(candidates[stop_at]);
        bool was_strengthened = false;
        if (forward_subsumed_clause(c, was_strengthened, new_binaries)) ++subsumed;
        else if (was_strengthened) ++strengthened;
        if (inconsistent) {
            // The break skips the loop's own increment, but this clause was checked and must not
            // count as remaining.
            ++stop_at;
            break;
        }
        // Connecting after the check keeps a clause from finding itself in a list. Garbage clauses
        // stay out, as they may no longer subsume others.
        if (!c->garbage()) connect_subsuming(occur_limit, c);
    }
    if (!quiet_mode) {
        if (subsumed > 0)
            phase(zt::ssb("subsumed %zu clauses %.2f%% of %zu checked %.0f%%", subsumed, percent(subsumed, checked),
                          checked, percent(checked, scheduled)).c_str());
        if (strengthened > 0)
            phase(zt::ssb("strengthened %zu clauses %.2f%% of %zu checked %.0f%%", strengthened,
                          percent(strengthened, checked), checked, percent(checked, scheduled)).c_str());
        if (subsumed == 0 && strengthened == 0)
            phase(zt::ssb("no clause subsumed nor strengthened out of %zu checked %.0f%%", checked,
                          percent(checked, scheduled)).c_str());
    }
    // The flags start over from zero. Variables get them back from candidates that were not
    // reached, from clauses strengthened in this round and from newly made binaries, so the next
    // round looks only at what is still open or has changed.
    for (uint32_t idx = 0; idx < vars; ++idx) var_flags[idx].clear(flags::subsume_candidate);
    uint64_t remaining = 0, newly_set = 0;
    auto flag = [&](uint32_t lit) {
        flags& f = var_flags[lit_var(lit)];
        if (f.has(flags::subsume_candidate)) return;
        f.set(flags::subsume_candidate);
        ++newly_set;
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        clause* c = clause_at(candidates[i]);
        if (c->garbage()) continue;
        if (i < stop_at && !c->flag(clause::f_subsume)) continue;
        ++remaining;
        for (uint32_t k = 0; k < c->size(); ++k) flag(c->lit(k));
    }
    for (const uint32_t l : new_binaries) flag(l);
    if (remaining == 0) phase(zt::ssb("all %zu scheduled clauses checked", scheduled).c_str());
    else phase(zt::ssb("%zu unchecked clauses remain %.0f%%", remaining, percent(remaining, scheduled)).c_str());
    zevodo_report(subsumed == 0, 's', "forward_subsume");
    return newly_set == 0 || inconsistent;
}

// Marks the unassigned literals of c, lets forward_marked_clause search for a match and applies
// the result. It returns true only for subsumption; a clause that lost a literal is reported
// through strengthened. Satisfied clauses and those down to one literal or none are settled before
// any search.
bool rure_solver::forward_subsumed_clause(clause* c, bool& strengthened, std::vector<uint32_t>& new_binaries) {
    const uint32_t size = c->size();
    uint32_t n = 0, xored = 0;
    bool satisfied = false;
    for (uint32_t k = 0; k < size; ++k) {
        const uint32_t l = c->lit(k);
        const int8_t v = values[l];
        if (v < 0) continue;
        if (v > 0) {
            satisfied = true;
            break;
        }
        marks[l] = 1;
        ++n;
        // The XOR names the last literal without another scan. With one literal it is that
        // literal; with two, XORing out the removed one leaves the other: 6 ^ 9 = 15 and 15 ^ 9 =
        // 6.
        xored ^= l;
    }
    auto unmark = [&] {
        // Covers false literals and those behind an early break as well; their marks are 0 anyway.
        // It has to run before c is shrunk, while the old literals can still be read.
        for (uint32_t k = 0; k < size; ++k) marks[c->lit(k)] = 0;
    };
    if (satisfied) {
        unmark();
        zevodo_mark_clause_as_garbage(c);
        return false;
    }
    if (n < 2) {
        unmark();
        if (n == 0) {
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
            inconsistent = true;
        } else {
            zevodo_learned_unit(xored);
            zevodo_mark_clause_as_garbage(c);
            zevodo_flush_units_while_connected();
        }
        return false;
    }
    uint32_t remove = INVALID_LIT;
    const bool subsumed = forward_marked_clause(c, remove);
    unmark();
    if (subsumed) {
        zevodo_mark_clause_as_garbage(c);
        stats.inc(stat_id::subsumed);
        stats.inc(stat_id::forward_subsumed);
        return true;
    }
    if (remove == INVALID_LIT) return false;
    stats.inc(stat_id::strengthened);
    stats.inc(stat_id::forward_strengthened);
    // Losing one of two unassigned literals leaves a unit, so the clause is replaced by an
    // assignment and the lists are flushed at once.
    if (n == 2) {
        zevodo_learned_unit(xored ^ remove);
        zevodo_mark_clause_as_garbage(c);
        strengthened = true;
        zevodo_flush_units_while_connected();
        return false;
    }
    // Proof and checker get the clause while it still holds its old literals, so these calls have
    // to precede the rewriting below.
    zevodo_shrink_clause_in_proof(*c, remove, INVALID_LIT);
    if (!zevodo_check_shrink_clause(c, remove, INVALID_LIT)) return false;
    // The variable now occurs in one clause fewer, which may make its elimination worthwhile, so
    // it becomes a candidate again unless it is fixed.
    flags& rf = var_flags[lit_var(remove)];
    if (!rf.has(flags::eliminate_candidate) && !rf.has(flags::fixed)) {
        rf.set(flags::eliminate_candidate);
        stats.inc(stat_id::variables_removed);
    }
    auto added = [&](uint32_t l) {
        flags& f = var_flags[lit_var(l)];
        if (f.has(flags::subsume_candidate)) return;
        f.set(flags::subsume_candidate);
        stats.inc(stat_id::variables_added);
    };
    if (n == 3) {
        uint32_t pair[2];
        uint32_t kept = 0;
        for (uint32_t k = 0; k < size && kept < 2; ++k) {
            const uint32_t l = c->lit(k);
            if (l != remove && values[l] >= 0) pair[kept++] = l;
        }
        // Two literals remain, and the clause lives on as a binary in two watch lists. Its arena
        // copy is therefore counted and flagged as garbage right here.
        stats.add(stat_id::arena_garbage, footprint_bytes(c));
        c->set_flag(clause::f_garbage, true);
        for (const uint32_t l : pair) added(l);
        zevodo_push_vectors(watches[pair[0]], watch_unit(pair[1], watch_unit::w_binary));
        zevodo_push_vectors(watches[pair[1]], watch_unit(pair[0], watch_unit::w_binary));
        // The caller clears all subsume_candidate flags at the end and skips garbage clauses, so
        // without this record the variables of the new binary would lose their flag.
        new_binaries.push_back(pair[0]);
        new_binaries.push_back(pair[1]);
        strengthened = true;
        return false;
    }
    // Moves the surviving literals to the front and drops false ones on the way. From 2, 4, 6, 8,
    // 10 with 10 false and 4 removed, 2, 6, 8 stay and kept is 3.
    uint32_t kept = 0;
    for (uint32_t k = 0; k < size; ++k) {
        const uint32_t l = c->lit(k);
        if (l == remove || values[l] < 0) continue;
        added(l);
        c->set_lit(kept++, l);
    }
    // The slot at size - 1 is free because at least one literal was dropped. It is written on the
    // first shrink only, when size still is the full original length, and before set_size
    // overwrites that length.
    if (!c->shrunken()) {
        c->set_flag(clause::f_shrunken, true);
        c->set_lit(size - 1, INVALID_LIT);
    }
    // Tells the caller to flag this clause's variables again although it has been checked.
    c->set_flag(clause::f_subsume, true);
    c->set_size(kept);
    c->set_searched(2);
    strengthened = true;
    return false;
}

// Tries the list of each literal and of its negation, because a large clause is connected in one
// list only, and the literal it was filed under may be the one with opposite sign. Subsumption
// ends the search; a removable literal does not, so a later list can still subsume c or replace
// remove.
bool rure_solver::forward_marked_clause(clause* c, uint32_t& remove) {
    stats.inc(stat_id::forward_steps);
    const uint64_t limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::subsume_occur_limit)));
    for (uint32_t k = 0; k < c->size(); ++k) {
        const uint32_t x = c->lit(k);
        if (!var_flags[lit_var(x)].has(flags::active)) continue;
        if (forward_literal(x, true, remove, limit)) return true;
        // Binaries are skipped here: a clause (-x or o) that could remove x is also reached
        // through the list of o, where x is found marked.
        if (forward_literal(lit_not(x), false, remove, limit)) return true;
    }
    return false;
}

// Scans one list against the marked clause and removes garbage entries as it goes. The limit
// bounds both the length of the list and the steps spent in it. Returns true on subsumption;
// otherwise remove may have been set.
bool rure_solver::forward_literal(uint32_t lit, bool binaries, uint32_t& remove, uint64_t limit) {
    watch_block& block = watches[lit];
    if (block.size == 0 || block.size > limit) return false;
    std::vector<watch_unit>& data = watch_stack.stack_data;
    // The base cost is one step plus one per started group of 32 entries, so 40 entries cost 1 + 2
    // = 3. Each large clause adds another.
    uint64_t steps = 1 + (block.size + 31) / 32;
    uint64_t checks = 0;
    bool subsumed = false;
    const uint64_t end = block.begin_index + block.size;
    // i reads and j writes. An entry that is not copied to j disappears from the list.
    uint64_t i = block.begin_index, j = block.begin_index;
    if (steps <= limit) {
        while (i < end) {
            const watch_unit w = data[i++];
            if (w.binary()) {
                data[j++] = w;
                if (binaries) {
                    const uint32_t o = w.value();
                    // The binary (lit or o) lies wholly inside the marked clause if o is marked.
                    // If the negation of o is marked instead, resolving on o removes that literal.
                    if (marks[o] != 0) {
                        subsumed = true;
                        break;
                    }
                    if (marks[lit_not(o)] != 0) {
                        remove = lit_not(o);
                        break;
                    }
                }
            } else {
                ++steps;
                clause* d = zevodo_dereference_clause(w.value());
                if (d == nullptr || d->garbage()) {
                    if (steps > limit) break;
                    continue;
                }
                ++checks;
                uint32_t candidate = INVALID_LIT;
                bool differs = false, useless = false, satisfied = false;
                // Marked and false literals of d cost nothing, and one literal may occur negated.
                // A second negated one or a literal foreign to the marked clause makes d useless.
                // For marked 2, 4, 6, 8 and d = 2, 5, 6, the 5 clashes with 4, so 4 can go.
                for (uint32_t k = 0; k < d->size(); ++k) {
                    const uint32_t y = d->lit(k);
                    if (marks[y] != 0) continue;
                    const int8_t v = values[y];
                    if (v < 0) continue;
                    if (v > 0) {
                        satisfied = true;
                        break;
                    }
                    if (marks[lit_not(y)] != 0 && !differs) {
                        differs = true;
                        candidate = lit_not(y);
                        continue;
                    }
                    useless = true;
                    break;
                }
                if (satisfied) {
                    zevodo_mark_clause_as_garbage(d);
                    break;
                }
                data[j++] = w;
                if (!useless) {
                    if (!differs) {
                        subsumed = true;
                        break;
                    }
                    // The scan continues, as a later clause may subsume outright; a later match of
                    // this kind overwrites the literal.
                    remove = candidate;
                }
            }
            if (steps > limit) break;
        }
    }
    // After an early break the unread entries still belong to the list and are moved down behind
    // the kept ones.
    for (; i < end; ++i) data[j++] = data[i];
    if (j != end) zevodo_resize_vector(block, j - block.begin_index);
    stats.add(stat_id::subsumption_checks, checks);
    stats.add(stat_id::forward_checks, checks);
    stats.add(stat_id::forward_steps, steps);
    return subsumed;
}

// Files the clause under its literal with the shortest list, the last one on a tie. One list is
// enough, since a clause it subsumes contains this literal too and will visit its list.
void rure_solver::connect_subsuming(uint64_t limit, clause* c) {
    uint32_t best = INVALID_LIT;
    uint64_t best_size = 0;
    for (uint32_t k = 0; k < c->size(); ++k) {
        const uint32_t l = c->lit(k);
        const flags& f = var_flags[lit_var(l)];
        if (!f.has(flags::active)) continue;
        // A single active variable without the flag keeps the clause out of all lists, so it
        // cannot subsume others in this round.
        if (!f.has(flags::subsume_candidate)) return;
        const uint64_t s = watches[l].size;
        if (best == INVALID_LIT || s <= best_size) {
            best = l;
            best_size = s;
        }
    }
    // forward_literal passes over lists above the same limit, so an entry there would never be
    // read.
    if (best == INVALID_LIT || best_size > limit) return;
    zevodo_push_vectors(watches[best], watch_unit(reference_of(c), 0));
}

} // namespace rure
