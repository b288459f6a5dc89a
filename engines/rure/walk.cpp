// Local search walk: probability-distribution flips over the irredundant clauses, starting from the
// decision phases; the best assignment found is left in the saved phases. Runs in dense mode, so the
// watch blocks of the literals hold the walk's occurrence lists (counter indices).
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// A zero base gives 0 rather than a division by zero, so the log lines also work for an empty
// formula or no connected clauses.
double percent(double a, double b) { return b == 0 ? 0.0 : 100.0 * a / b; }

// Reference of the last clause the walk connects, or the arena end without one.
uint32_t walk_end_reference(uint32_t last_irredundant, uint64_t arena_words) {
    return last_irredundant == INVALID_LIT ? static_cast<uint32_t>(arena_words) : last_irredundant;
}

} // namespace

// Answers the same two range questions that zevodo_walk asks, without logging. The signed cast
// turns negative as soon as bit 31 of the reference is set, and that bit is the one `tagged` uses
// to mark a binary clause, so larger references could not be stored.
bool rure_solver::zevodo_walking() const {
    const uint32_t r = walk_end_reference(last_irredundant, arena.size());
    return static_cast<int32_t>(r) >= 0 && stats.get(stat_id::clauses_irredundant) <= 2147483647u;
}

// Both range checks come before any state changes, so a refused walk leaves phases, watches and
// profiling mode as they were. The bounds must stay in step with zevodo_walking.
void rure_solver::zevodo_walk() {
    const uint32_t r = walk_end_reference(last_irredundant, arena.size());
    if (static_cast<int32_t>(r) < 0) {
        if (walk_phase_lines()) rure_phase("walk", stat_id::walks, zt::ssb("last irredundant clause refer %u too large", r).c_str());
        return;
    }
    const uint64_t irredundant = stats.get(stat_id::clauses_irredundant);
    if (irredundant > 2147483647u) {
        if (walk_phase_lines())
            rure_phase("walk", stat_id::walks, zt::ssb("way too many irredundant clauses %zu", static_cast<size_t>(irredundant)).c_str());
        return;
    }
    // The warm-up has to come first: it writes its assignment into the saved phases, and
    // import_decision_phases then reads those, ignoring the target phases while this option is on.
    if (params && pbool(rure_param::warm_up_use)) zevodo_warmup();
    stop_search_and_start_simplifier(kis_profile_module::walking);
    walking_phase();
    stop_simplifier_and_resume_search(kis_profile_module::walking);
}

// The order of calls matters. Dense mode must be entered before init_walker pushes counter indices
// into the watch blocks, and release_walker must put the earlier values back before sparse mode
// resumes. The walk count goes up first because the random seed and the choice of score base
// depend on it.
void rure_solver::walking_phase() {
    stats.inc(stat_id::walks);
    std::vector<litpair> pairs;
    std::vector<litwatch> redundant;
    zevodo_enter_dense_mode(&pairs, &redundant);
    walker w;
    // The walker keeps a pointer to `pairs` and stores indices into it, so the list must neither
    // change nor go out of scope until the walker is released.
    init_walker(w, &pairs);
    init_walker_limit(w);
    local_search_round(w);
    save_final_minimum(w);
    release_walker(w);
    zevodo_resume_sparse_mode(false, &pairs, &redundant);
}

void rure_solver::init_walker(walker& w, std::vector<litpair>* binaries) {
    w.solver = this;
    w.binaries = binaries;
    w.clauses = static_cast<uint32_t>(stats.get(stat_id::clauses_irredundant));
    // Seeding with the walk number makes a walk repeatable while still giving successive walks
    // different random sequences.
    random.set_seed(static_cast<uint32_t>(stats.get(stat_id::walks)));
    // This copy serves two purposes: connect_large_counters tests it to find clauses true without
    // the imported phases, and release_walker restores it at the end.
    w.saved.assign(values.begin(), values.end());
    values.resize(2 * static_cast<size_t>(vars), 0);
    // Phases must be in `values` before any clause is connected, since the true-literal counts are
    // computed from them.
    import_decision_phases(w);
    w.counters.assign(w.clauses, counter_t());
    w.refs.assign(w.clauses, tagged());
    const uint32_t next = connect_binary_counters(w);
    connect_large_counters(w, next);
    w.current = w.initial = currently_unsatified(w);
    const uint64_t irredundant = stats.get(stat_id::clauses_irredundant);
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks,
                   zt::ssb("initially %u unsatisfied irredundant clauses %.0f%% out of %zu", w.current,
                           percent(w.current, static_cast<double>(irredundant)), static_cast<size_t>(irredundant))
                       .c_str());
    }
    // Until here `size` is the sum of connected literals over all clauses; it becomes the average
    // now, which init_score_table needs for its base.
    w.size = w.clauses == 0 ? 0.0 : w.size / w.clauses;
    if (walk_phase_lines()) rure_phase("walk", stat_id::walks, zt::ssb("average clause size %.2f", w.size).c_str());
    w.minimum = w.current;
    init_score_table(w);
}

// Picks a start value per active variable: the target phase in stable mode without warm-up, else
// the saved phase, else the initial phase. A phase of 0 means unset and falls through to the next
// source.
void rure_solver::import_decision_phases(walker& w) {
    stats.inc(stat_id::walk_decisions);
    const bool use_target = stable && !(params && pbool(rure_param::warm_up_use));
    const signed char initial_phase = static_cast<signed char>(get_initial_phase());
    uint32_t imported = 0, changed = 0;
    for (uint32_t idx = 0; idx < vars; ++idx) {
        if (!var_flags[idx].has(flags::active)) continue;
        signed char value;
        if (use_target && idx < target_phases.size() && target_phases[idx] != 0) value = target_phases[idx];
        else if (saved_phases[idx] != 0) value = saved_phases[idx];
        else value = initial_phase;
        if (value != saved_phases[idx]) ++changed;
        // The saved phases must equal the starting assignment, because save_walker_trail later
        // writes just the flipped variables on top of them.
        saved_phases[idx] = value;
        values[2 * idx] = value;
        values[2 * idx + 1] = static_cast<int8_t>(-value);
        ++imported;
    }
    (void)w;
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks,
                   zt::ssb("imported %u decision phases %.0f%% (saved %u phases %.0f%%)", imported,
                           percent(imported, active), changed, percent(changed, active))
                       .c_str());
    }
}

// Numbers the connected pairs from 0 and returns the next free counter, where
// connect_large_counters carries on. The units pushed into the watch blocks are counter indices,
// not clause references, so break and make steps reach the counter directly.
uint32_t rure_solver::connect_binary_counters(walker& w) {
    uint32_t c = 0, unsatisfied = 0;
    const std::vector<litpair>& pairs = *w.binaries;
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        const uint32_t first = pairs[i].lits[0], second = pairs[i].lits[1];
        if (values[first] == 0 || values[second] == 0) continue;
        // The counter and reference arrays were sized to the irredundant clause count, so
        // numbering must stop there.
        if (c >= w.clauses) break;
        w.refs[c] = tagged(i, true);
        zevodo_push_vectors(watches[first], watch_unit(c, 0));
        zevodo_push_vectors(watches[second], watch_unit(c, 0));
        w.counters[c].count = static_cast<uint32_t>(values[first] > 0) + static_cast<uint32_t>(values[second] > 0);
        if (w.counters[c].count == 0) {
            push_unsat(w, w.counters, c);
            ++unsatisfied;
        }
        ++c;
    }
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks,
                   zt::ssb("initially %u unsatisfied binary clauses %.0f%% out of %u", unsatisfied,
                           percent(unsatisfied, c), c)
                       .c_str());
    }
    w.size += 2.0 * c;
    return c;
}

// Steps through the arena clause by clause up to the last irredundant one. Garbage and redundant
// clauses take no counter, so counter numbers stay dense.
void rure_solver::connect_large_counters(walker& w, uint32_t first_counter) {
    uint32_t c = first_counter, connected = 0, unsatisfied = 0;
    const uint64_t end = arena.size();
    uint64_t at = 0;
    while (at < end) {
        clause* cl = clause_at(static_cast<uint32_t>(at));
        const uint64_t words = footprint_bytes(cl) / 16;
        // Has to be computed before `at` moves on, as it compares the position of the clause being
        // handled.
        const bool last = last_irredundant != INVALID_LIT && at == last_irredundant;
        // Positions count 16-byte words, so a 48-byte clause advances by 3. A footprint of zero
        // still moves one word, which keeps the loop finite.
        at += words == 0 ? 1 : words;
        if (!cl->garbage() && !cl->redundant()) {
            const uint32_t n = cl->size();
            bool root_true = false;
            // Looks at the saved values, not the current ones: a literal true merely through an
            // imported phase must not get its clause thrown away.
            for (uint32_t i = 0; i < n && !root_true; ++i) root_true = w.saved[cl->lit(i)] > 0;
            if (root_true) {
                zevodo_mark_clause_as_garbage(cl);
            } else if (c < w.clauses) {
                w.refs[c] = tagged(static_cast<uint32_t>(reinterpret_cast<dsize_t*>(cl) - arena.data()), false);
                uint32_t count = 0;
                for (uint32_t i = 0; i < n; ++i) {
                    const uint32_t l = cl->lit(i);
                    if (values[l] == 0) continue;
                    zevodo_push_vectors(watches[l], watch_unit(c, 0));
                    // Counts connected literals alone, so literals without a value do not raise
                    // the average clause size.
                    w.size += 1.0;
                    if (values[l] > 0) ++count;
                }
                w.counters[c].count = count;
                if (count == 0) {
                    push_unsat(w, w.counters, c);
                    ++unsatisfied;
                }
                ++c;
                ++connected;
            }
        }
        if (last) break;
    }
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks,
                   zt::ssb("initially %u unsatisfied large clauses %.0f%% out of %u", unsatisfied,
                           percent(unsatisfied, connected), connected)
                       .c_str());
    }
}

// Linear interpolation between the table points. Size 3.5 falls in segment 1 and gives 2.5 + 0.5 *
// 0.35 = 2.675. Sizes above 6 extend the last segment: size 8 gives 5.1 + 2 * 2.3 = 9.7.
double rure_solver::fit_cbval(double size) {
    static const double xs[] = {0, 3, 4, 5, 6, 7};
    static const double ys[] = {2.0, 2.5, 2.85, 3.7, 5.1, 7.4};
    int i;
    if (size >= 0 && size <= 3) i = 0;
    else if (size >= 3 && size <= 4) i = 1;
    else if (size >= 4 && size <= 5) i = 2;
    else if (size < 0 || size > 6) i = 4;
    else i = 3;
    const double dy = ys[i + 1] - ys[i];
    return ys[i] + (size - xs[i]) * dy / (xs[i + 1] - xs[i]);
}

void rure_solver::init_score_table(walker& w) {
    // Odd-numbered walks use the base fitted to the average clause size, even-numbered ones the
    // fixed 2.0.
    const double cb = (stats.get(stat_id::walks) & 1u) ? fit_cbval(w.size) : 2.0;
    const double base = 1.0 / cb;
    w.table.clear();
    // Entry b holds cb to the power of -b, so with 2.0 the table starts 1, 0.5, 0.25. The loop
    // ends when the product underflows to zero, which relies on a base of at most 0.5; a larger
    // one could round back to the smallest denormal for ever.
    for (double p = 1.0; p != 0.0; p *= base) w.table.push_back(p);
    w.exponents = static_cast<uint32_t>(w.table.size());
    w.epsilon = w.table.back();
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks, zt::ssb("CB %.2f with inverse %.2f as base", cb, base).c_str());
        rure_phase("walk", stat_id::walks, zt::ssb("table size %u and epsilon %g", w.exponents, w.epsilon).c_str());
    }
}

// Break counts past the table get the smallest positive entry, so even a very damaging literal
// keeps a nonzero chance.
double rure_solver::scale_score(const walker& w, uint32_t breaks) {
    return breaks < w.exponents ? w.table[breaks] : w.epsilon;
}

void rure_solver::init_walker_limit(walker& w) {
    const uint64_t extra = 2 * (stats.get(stat_id::clauses_irredundant) + stats.get(stat_id::clauses_redundant));
    w.limit = set_effort_limit(rure_param::walk_effort, stat_id::walk_steps, extra);
    w.flips = 0;
}

// Runs until all connected clauses are satisfied, the step budget is used up or termination is
// requested. `walk_steps` is a running total, so the limit is an absolute value of that statistic
// and not a per-walk amount.
void rure_solver::local_search_round(walker& w) {
    const uint32_t start = w.minimum;
    while (w.minimum > 0) {
        if (stats.get(stat_id::walk_steps) >= w.limit) break;
        if (check_terminate(18)) break;
        const uint64_t steps = stats.get(stat_id::walk_steps);
        local_search_step(w);
        // A step that did not advance the work count made no flip; stop rather than loop on it.
        if (stats.get(stat_id::walk_steps) == steps) break;
    }
    if (walk_phase_lines()) {
        rure_phase("walk", stat_id::walks,
                   zt::ssb("%s minimum %u after %zu flips", w.minimum < start ? "new" : "unchanged", w.minimum,
                           static_cast<size_t>(w.flips))
                       .c_str());
    }
}

void rure_solver::local_search_step(walker& w) {
    stats.inc(stat_id::flipped);
    const uint32_t lit = pick_literal(w);
    if (lit == INVALID_LIT) return;
    flip_literal(w, lit);
    // The flip must be on the trail before update_best runs, since that records the trail length
    // as the best prefix.
    push_flipped(w, lit);
    if (w.current < w.minimum) update_best(w);
}

// For a binary clause the result points into the pair list; a large clause is copied to the shared
// `walk_literals` buffer, so that pointer is good only until the next call. An unresolvable
// reference yields size 0.
const uint32_t* rure_solver::dereference_literals(walker& w, uint32_t counter, uint32_t* size) {
    const tagged t = w.refs[counter];
    if (t.binary()) {
        *size = 2;
        return (*w.binaries)[t.ref()].lits;
    }
    clause* c = zevodo_dereference_clause(t.ref());
    if (c == nullptr) {
        *size = 0;
        return nullptr;
    }
    const uint32_t n = c->size();
    walk_literals.resize(n);
    for (uint32_t i = 0; i < n; ++i) walk_literals[i] = c->lit(i);
    *size = n;
    return walk_literals.data();
}

uint32_t rure_solver::pick_literal(walker& w) {
    // Cycles through the unsatisfied clauses: flip 7 with 3 of them takes index 1. `current`
    // cannot be zero here, because it never drops below `minimum` between steps and the round
    // stops when `minimum` reaches 0.
    const uint32_t counter = w.unsat[w.flips % w.current];
    ++w.flips;
    uint32_t n = 0;
    const uint32_t* lits = dereference_literals(w, counter, &n);
    uint32_t fallback = INVALID_LIT;
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = lits[i];
        if (values[l] == 0) continue;
        fallback = l;
        const double score = scale_score(w, break_value(w, l));
        w.scores.push_back(score);
        sum += score;
    }
    // Draws a point in the score sum and takes the literal whose interval contains it. With scores
    // 0.5 and 0.25 and r = 0.6, the running sum 0.5 is not enough, 0.75 is, so the second literal
    // wins. The last valued literal stays as fallback if rounding keeps the sum from exceeding r.
    const double r = random.generate_double() * sum;
    uint32_t picked = fallback;
    double running = 0;
    size_t j = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = lits[i];
        if (values[l] == 0) continue;
        // `scores` has entries just for literals with a value, so this loop must skip exactly the
        // same literals as the one above or `j` would run out of step.
        running += w.scores[j++];
        if (running > r) {
            picked = l;
            break;
        }
    }
    w.scores.clear();
    if (picked == INVALID_LIT) {
        rlog(l_warning, "pick_literal", __LINE__, [] { return zt::ssb("pick_literal: picked_lit == INVALID_LIT(%d)", -1).c_str(); });
        // No literal of the clause has a value: the connection rules were broken, the round ends.
        set_internal_error();
    }
    return picked;
}

// Counts the clauses that flipping `lit` would make false. `lit` is false now, so its negation is
// true, and a count of 1 in a clause holding the negation means that it is the sole true literal
// there.
uint32_t rure_solver::break_value(walker& w, uint32_t lit) {
    const watch_block& block = watches[lit ^ 1u];
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    uint32_t breaks = 0;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i)
        if (w.counters[data[i].value()].count == 1) ++breaks;
    // Charged even for an empty block, which is how local_search_round recognises that a step did
    // something.
    stats.add(stat_id::walk_steps, 1 + block.size);
    return breaks;
}

void rure_solver::flip_literal(walker& w, uint32_t lit) {
    values[lit] = 1;
    values[lit ^ 1u] = -1;
    make_clauses(w, lit);
    break_clauses(w, lit);
    w.current = currently_unsatified(w);
}

void rure_solver::make_clauses(walker& w, uint32_t lit) {
    const watch_block& block = watches[lit];
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    uint64_t moved = 0;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const uint32_t c = data[i].value();
        // Only the change from 0 to 1 takes a clause off the unsatisfied list. `moved` counts
        // removals that had to relocate another entry, as extra work.
        if (w.counters[c].count++ == 0 && pop_unsat(w, w.counters, c, w.counters[c].pos)) ++moved;
    }
    stats.add(stat_id::walk_steps, 1 + block.size + moved);
}

void rure_solver::break_clauses(walker& w, uint32_t lit) {
    const watch_block& block = watches[lit ^ 1u];
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const uint32_t c = data[i].value();
        // The negated literal was true until this flip, so the count includes it and is at least 1
        // before the decrement.
        if (--w.counters[c].count == 0) push_unsat(w, w.counters, c);
    }
    stats.add(stat_id::walk_steps, 1 + block.size);
}

void rure_solver::push_unsat(walker& w, std::vector<counter_t>& counters, uint32_t counter) {
    counters[counter].pos = static_cast<uint32_t>(w.unsat.size());
    w.unsat.push_back(counter);
}

// Constant-time removal: the last entry fills the gap and its stored position is updated. Removing
// 4 from {4, 9, 2} leaves {2, 9}. The result tells whether an entry moved, not whether the removal
// worked; it is false when the clause was itself last.
bool rure_solver::pop_unsat(walker& w, std::vector<counter_t>& counters, uint32_t counter, uint32_t pos) {
    const uint32_t last = w.unsat.back();
    w.unsat.pop_back();
    if (last == counter) return false;
    w.unsat[pos] = last;
    counters[last].pos = pos;
    return true;
}

// The trail holds the flips made since the saved phases were last brought up to date, and `best`
// is the length of its prefix that leads to the minimum. INVALID_LIT means that recording is off
// until a new minimum appears. For 100 variables the trail is capped at 26 flips.
void rure_solver::push_flipped(walker& w, uint32_t lit) {
    if (w.best == INVALID_LIT) return;
    const uint32_t limit = vars / 4 + 1;
    if (w.trail.size() < limit) {
        w.trail.push_back(lit);
    } else if (w.best == 0) {
        w.trail.clear();
        w.best = INVALID_LIT;
    } else {
        // Writing out the best prefix also removes it, which makes room for the new literal and
        // leaves the rest relative to the new saved phases.
        save_walker_trail(w, true);
        w.trail.push_back(lit);
    }
}

void rure_solver::save_walker_trail(walker& w, bool keep) {
    // Replayed in flip order, so when a variable was flipped several times its last flip within
    // the prefix decides.
    for (uint32_t i = 0; i < w.best; ++i) {
        const uint32_t lit = w.trail[i];
        saved_phases[lit_var(lit)] = (lit & 1u) ? -1 : 1;
    }
    if (!keep) return;
    w.trail.erase(w.trail.begin(), w.trail.begin() + w.best);
    w.best = 0;
}

void rure_solver::save_all_values(walker& w) {
    (void)w;
    for (uint32_t idx = 0; idx < vars; ++idx)
        if (values[2 * idx] != 0) saved_phases[idx] = values[2 * idx];
}

void rure_solver::update_best(walker& w) {
    w.minimum = w.current;
    // With recording off there is no list of flips to replay, so the whole assignment is written
    // and an empty trail starts again from it.
    if (w.best == INVALID_LIT) {
        save_all_values(w);
        w.best = 0;
    } else {
        w.best = static_cast<uint32_t>(w.trail.size());
    }
}

void rure_solver::save_final_minimum(walker& w) {
    if (w.minimum == w.initial) {
        if (walk_phase_lines()) rure_phase("walk", stat_id::walks, "no improvement thus keeping saved phases");
        return;
    }
    if (walk_phase_lines())
        rure_phase("walk", stat_id::walks, zt::ssb("saving improved assignment of %u unsatisfied clauses", w.minimum).c_str());
    // For a best of 0 or INVALID_LIT the saved phases already contain the minimum; otherwise the
    // flips up to it still have to be written.
    if (w.best != 0 && w.best != INVALID_LIT) save_walker_trail(w, false);
    stats.inc(stat_id::walk_improved);
}

// Must follow save_final_minimum, as destroying the walker also discards the trail and the
// minimum.
void rure_solver::release_walker(walker& w) {
    if (w.saved.empty())
        rlog(l_error, "release_walker", __LINE__, [] { return zt::ssb("%s", "Error: walker saved value is empty.").c_str(); });
    values = w.saved;
    w.destroy();
}

} // namespace rure
