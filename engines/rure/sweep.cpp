// SAT sweeping: per scheduled variable a small environment of nearby clauses (breadth first over the
// full occurrence lists of dense mode, bounded in depth, clauses and variables) goes to the
// sub-solver; its first model proposes backbone literals and classes of equal literals, cheap model
// flips and later models thin them out, and sub-solver calls under assumptions prove the survivors.
#include <algorithm>
#include <new>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"
#include "engines/rure/sweep.h"

namespace rure {

namespace {

double percent(double a, double b) { return b == 0 ? 0.0 : 100.0 * a / b; }

// min(cap, base << shift) with the base a signed 32-bit number widened to 64 bits and the cap an
// unsigned 32-bit number.
uint32_t shifted_limit(int32_t base, int32_t cap, uint32_t shift) {
    // A negative base sign-extends to a huge unsigned number, so for the shifts used here, at most
    // 32, the cap wins.
    const uint64_t b = static_cast<uint64_t>(static_cast<int64_t>(base));
    // Shifting a 64-bit number by 64 or more is undefined in C++, hence the explicit zero. With
    // base 256 and cap 8192, shift 3 gives 2048 and shift 6 gives 8192.
    const uint64_t v = shift >= 64 ? 0 : b << shift;
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint32_t>(cap), v));
}

// Stable least-significant-digit radix sort by count (8-bit digits); a digit that is equal in all
// keys or already ascending costs no pass. False when the scratch buffer cannot be allocated.
bool radix_sort_candidates(std::vector<sweep_candidate>& items) {
    const size_t n = items.size();
    if (n < 2) return true;
    std::vector<sweep_candidate> tmp;
    try {
        tmp.resize(n);
    } catch (const std::bad_alloc&) {
        rlog(l_critical, "zevodo_malloc", __LINE__,
             [n] { return zt::ssb("out-of-memory allocating %zu bytes", n * sizeof(sweep_candidate)).c_str(); });
        // The items are still in their old order here; the caller gives up on them.
        return false;
    }
    uint32_t lower = ~0u, upper = 0;
    for (const sweep_candidate& c : items) {
        // lower collects the bits set in all keys and upper those set in at least one, so their
        // difference shows the bits that vary. Counts 5 and 6 give 4 and 7, which differ only in
        // the lowest digit.
        lower &= c.count;
        upper |= c.count;
    }
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        if ((((lower ^ upper) >> shift) & 255u) == 0) continue;
        bool ascending = true;
        for (size_t i = 1; i < n && ascending; ++i)
            ascending = ((items[i - 1].count >> shift) & 255u) <= ((items[i].count >> shift) & 255u);
        // A stable pass over a digit that is already ascending would leave the order as it is.
        if (ascending) continue;
        size_t pos[256] = {};
        for (const sweep_candidate& c : items) ++pos[(c.count >> shift) & 255u];
        size_t sum = 0;
        // Turns the digit counts into start positions: counts 2, 0, 3 become 0, 2, 2.
        for (size_t& p : pos) {
            const size_t k = p;
            p = sum;
            sum += k;
        }
        // Reading the items in order keeps equal digits in their previous order, and the result of
        // the lower digits survives only through that.
        for (const sweep_candidate& c : items) tmp[pos[(c.count >> shift) & 255u]++] = c;
        items.swap(tmp);
    }
    return true;
}

} // namespace

// ---- the pass ---------------------------------------------------------------------------------------

void rure_solver::zevodo_sweep() {
    if (!params || !pbool(rure_param::sweep_use) || inconsistent) return;
    profiles.start_module(kis_profile_module::sweep);
    stats.inc(stat_id::sweep);
    // Counter values from before the pass; the differences at the end are what this pass found.
    const uint64_t equivalences = stats.get(stat_id::sweep_equivalences);
    const uint64_t units = stats.get(stat_id::sweep_units);
    sweeper_t sweeper;
    init_sweeper(sweeper);
    bool failed = false;
    const uint32_t scheduled = sweeper.schedule_sweeping(failed);
    uint32_t swept = 0;
    if (failed) {
        // Without the sorted fresh variables this pass is skipped; the schedule waits for the next.
        sweeper.save_schedule();
    } else {
        // Takes variables from the tail of the schedule. Those left over from the previous pass
        // stand there, so they come before the fresh ones.
        while (sweeper.last != INVALID_LIT) {
            if (inconsistent || check_terminate(15)) break;
            if (stats.get(stat_id::subsolver_ticks) > sweeper.limit.ticks) break;
            const uint32_t idx = sweeper.last;
            // Unlinked before it is swept, so that sweeping may put the same variable back in the
            // schedule.
            sweeper.dequeue_variable(idx);
            var_flags[idx].clear(flags::sweep_candidate);
            sweeper.sweep_variable(idx);
            ++swept;
        }
        const uint64_t found_equivalences = stats.get(stat_id::sweep_equivalences) - equivalences;
        const uint64_t found_units = stats.get(stat_id::sweep_units) - units;
        if (!quiet_mode)
            rure_phase("sweep", stat_id::sweep,
                       zt::ssb("found %zu equivalences and %zu units", static_cast<size_t>(found_equivalences),
                               static_cast<size_t>(found_units)).c_str());
        // Must come before release_sweeper, which frees the schedule links.
        sweeper.unschedule_sweeping(swept, scheduled);
    }
    const uint32_t substituted = release_sweeper(sweeper);
    if (!inconsistent) {
        // Sweeping changed clauses and added units in dense mode, so the whole trail is propagated
        // again over the restored watches.
        propagate = 0;
        zevodo_probing_propagate(nullptr, true);
    }
    if (!quiet_mode) {
        const bool nothing = stats.get(stat_id::sweep_equivalences) == equivalences && stats.get(stat_id::sweep_units) == units;
        // Replaced variables are still counted as active at this point. The count is lowered for
        // the report only and restored right after it.
        active -= substituted;
        zevodo_report(nothing, '=', "active");
        active += substituted;
    }
    profiles.stop_module(kis_profile_module::sweep);
}

// The sub-solver has to exist before init takes its handle, and the limits have to be stored
// before the sub-solver's tick limit is derived from them.
void rure_solver::init_sweeper(sweeper_t& sweeper) {
    subsolver = subsolver_create(this);
    subsolver->subsolver_track_antecedents();
    sweeper.init(this);
    zevodo_enter_dense_mode(nullptr, nullptr);
    // The environment is collected from the blocks of both signs of a variable, so the large
    // irredundant clauses must be connected there too.
    zevodo_connect_irredundant_large_clauses();
    const uint64_t completed = stats.get(stat_id::sweep_completed);
    // Every completed schedule doubles the variable and clause limits and adds one to the depth,
    // each up to its cap. With a base depth of 2 and 3 completed schedules the depth is 5.
    const uint32_t shift = std::min<uint32_t>(static_cast<uint32_t>(completed), 32);
    const uint32_t vars_limit = shifted_limit(pint(rure_param::sweep_vars), pint(rure_param::sweep_max_vars), shift);
    const uint64_t depth = completed + static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::sweep_depth)));
    const uint32_t depth_limit =
        static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint32_t>(pint(rure_param::sweep_max_depth)), depth));
    const uint32_t clauses_limit = shifted_limit(pint(rure_param::sweep_clauses), pint(rure_param::sweep_max_clauses), shift);
    const uint32_t extra = 10u * active + 10u;
    const uint64_t ticks = set_effort_limit(rure_param::sweep_effort, stat_id::subsolver_ticks, extra);
    sweeper.set_limit_values(ticks, clauses_limit, depth_limit, vars_limit);
    sweeper.set_subsolver_ticks_limit();
}

uint32_t rure_solver::release_sweeper(sweeper_t& sweeper) {
    // Counts the replaced variables while reprs still exists, and so has to precede everything
    // else here.
    const uint32_t n = sweeper.destroy();
    subsolver.reset();
    zevodo_resume_sparse_mode(false, nullptr, nullptr);
    return n;
}

// ---- set-up, limits, teardown -----------------------------------------------------------------------

void sweeper_t::init(rure_solver* s) {
    solver = s;
    subsolver = s->subsolver;
    // Decides whether derived clauses also go to the internal checker; the proof calls do not
    // depend on it.
    checking = s->params && s->pint(rure_param::check_level) > 1;
    depths.assign(s->vars, 0);
    reprs.resize(2ull * s->vars);
    // At first every literal represents itself. An entry changes only when an equivalence is
    // proved or a path is shortened.
    for (uint32_t l = 0; l < reprs.size(); ++l) reprs[l] = l;
    // INVALID_LIT stands for no neighbour; the queue functions rely on it for unlinked variables.
    prev.assign(s->vars, INVALID_LIT);
    next.assign(s->vars, INVALID_LIT);
    first = last = INVALID_LIT;
    encoded = 0;
    save = 0;
    vars.clear();
    refs.clear();
    clause.clear();
    backbone.clear();
    partition.clear();
    core[0].clear();
    core[1].clear();
}

// Returns the number of active variables that have another representative. A second call finds no
// solver and returns 0.
uint32_t sweeper_t::destroy() {
    if (solver == nullptr) return 0;
    uint32_t n = 0;
    for (uint32_t v = 0; v < solver->vars && 2ull * v < reprs.size(); ++v)
        if (solver->var_flags[v].has(flags::active) && reprs[2 * v] != 2 * v) ++n;
    // Swapping with an empty vector gives the memory back, which clear would not do.
    for (std::vector<uint32_t>* list : {&depths, &reprs, &prev, &next, &vars, &refs, &clause, &backbone, &partition,
                                        &core[0], &core[1], &old_partition})
        std::vector<uint32_t>().swap(*list);
    subsolver.reset();
    solver = nullptr;
    return n;
}

void sweeper_t::set_limit_values(uint64_t ticks, uint32_t clauses, uint32_t depth, uint32_t vars_limit) {
    limit.ticks = ticks;
    limit.clauses = clauses;
    limit.depth = depth;
    limit.vars = vars_limit;
}

// The stored limit is an absolute counter value while the sub-solver is given what is left: limit
// 1000 at counter 700 gives 300. Past the limit it is 0 rather than a wrapped difference.
void sweeper_t::set_subsolver_ticks_limit() {
    const uint64_t now = solver->stats.get(stat_id::subsolver_ticks);
    subsolver->subsolver_set_ticks_limit(now >= limit.ticks ? 0 : limit.ticks - now);
}

bool sweeper_t::subsolver_ticks_limit_hit(const char*) const {
    return solver->stats.get(stat_id::subsolver_ticks) >= limit.ticks;
}

// ---- schedule ---------------------------------------------------------------------------------------

void sweeper_t::enqueue_variable_first(uint32_t idx) {
    // The variable must be unlinked: its prev entry is not written here and has to be INVALID_LIT
    // already.
    next[idx] = first;
    if (first == INVALID_LIT) last = idx;
    else prev[first] = idx;
    first = idx;
}

void sweeper_t::enqueue_variable_last(uint32_t idx) {
    // The same precondition holds for next, which is left as it is.
    prev[idx] = last;
    if (last == INVALID_LIT) first = idx;
    else next[last] = idx;
    last = idx;
}

// Leaves both links of the variable at INVALID_LIT, so it can be enqueued again and
// scheduled_variable reports false. A link that was already INVALID_LIT needs no reset.
void sweeper_t::dequeue_variable(uint32_t idx) {
    const uint32_t p = prev[idx], n = next[idx];
    if (p == INVALID_LIT) {
        first = n;
    } else {
        next[p] = n;
        prev[idx] = INVALID_LIT;
    }
    if (n == INVALID_LIT) {
        last = p;
    } else {
        prev[n] = p;
        next[idx] = INVALID_LIT;
    }
}

// The tail has no successor just like an unlinked variable, so it is tested by itself.
bool sweeper_t::scheduled_variable(uint32_t idx) const { return idx == last || next[idx] != INVALID_LIT; }

// Moves an active variable to the tail, which makes it the next one to be swept.
void sweeper_t::schedule_variable(uint32_t idx) {
    if (!solver->var_flags[idx].has(flags::active) || idx == last) return;
    if (next[idx] != INVALID_LIT) dequeue_variable(idx);
    enqueue_variable_last(idx);
}

// Counts the scheduled variables that still carry the candidate flag, meaning that they have not
// been swept since the flag was set.
uint32_t sweeper_t::incomplete_variables() const {
    uint32_t n = 0;
    for (uint32_t idx = first; idx != INVALID_LIT; idx = next[idx])
        if (solver->var_flags[idx].has(flags::sweep_candidate)) ++n;
    return n;
}

void sweeper_t::mark_all_scheduled_variables_as_incomplete() {
    for (uint32_t idx = first; idx != INVALID_LIT; idx = next[idx]) solver->var_flags[idx].set(flags::sweep_candidate);
}

// Takes over the list saved by the previous pass in its old order. Variables that became inactive,
// are linked already or have too many occurrences for the current limit are left out.
uint32_t sweeper_t::reschedule_previously_remaining() {
    uint32_t n = 0;
    for (const uint32_t idx : solver->sweep_schedule) {
        if (idx >= solver->vars || !solver->var_flags[idx].has(flags::active) || scheduled_variable(idx)) continue;
        if (solver->occurrences_variables(idx) > limit.clauses) continue;
        enqueue_variable_last(idx);
        ++n;
    }
    // Emptied because save_schedule appends to it at the end of this pass.
    solver->sweep_schedule.clear();
    return n;
}

bool sweeper_t::schedule_fresh(uint32_t& fresh) {
    std::vector<sweep_candidate> candidates;
    for (uint32_t idx = 0; idx < solver->vars; ++idx) {
        const flags f = solver->var_flags[idx];
        // Flagged variables belong to an unfinished schedule and are not fresh.
        if (!f.has(flags::active) || f.has(flags::sweep_candidate) || scheduled_variable(idx)) continue;
        const uint64_t count = solver->occurrences_variables(idx);
        // This bound also makes the narrowing of count to 32 bits lossless.
        if (count > limit.clauses) continue;
        candidates.push_back({static_cast<uint32_t>(count), idx});
    }
    fresh = 0;
    if (!radix_sort_candidates(candidates)) return false;
    // Pushing in ascending order to the front leaves the smallest count nearest the tail: counts
    // 2, 5, 9 are swept in that order, after the rescheduled variables.
    for (const sweep_candidate& c : candidates) enqueue_variable_first(c.idx);
    fresh = static_cast<uint32_t>(candidates.size());
    return true;
}

uint32_t sweeper_t::schedule_sweeping(bool& failed) {
    // Runs first so that schedule_fresh sees these variables as linked and does not add them
    // twice.
    const uint32_t rescheduled = reschedule_previously_remaining();
    uint32_t fresh = 0;
    failed = !schedule_fresh(fresh);
    if (failed) return rescheduled;
    const uint32_t scheduled = rescheduled + fresh;
    const uint32_t incomplete = incomplete_variables();
    if (!solver->quiet_mode)
        solver->rure_phase("sweep", stat_id::sweep,
                           zt::ssb("scheduled %u variables (%u rescheduled %.0f%%, %u incomplete %.0f%%)", scheduled,
                                   rescheduled, percent(rescheduled, scheduled), incomplete,
                                   percent(incomplete, scheduled)).c_str());
    // No flagged variable is left, so a new cycle over the whole schedule starts. Otherwise the
    // flags stay as they are and show what the old cycle still lacks.
    if (incomplete == 0) mark_all_scheduled_variables_as_incomplete();
    return scheduled;
}

// Appends the active variables from front to tail, the order in which
// reschedule_previously_remaining links them again. The links themselves are not changed.
uint32_t sweeper_t::save_schedule() {
    uint32_t n = 0;
    for (uint32_t idx = first; idx != INVALID_LIT; idx = next[idx]) {
        if (!solver->var_flags[idx].has(flags::active)) continue;
        solver->sweep_schedule.push_back(idx);
        ++n;
    }
    return n;
}

void sweeper_t::unschedule_sweeping(uint32_t swept, uint32_t scheduled) {
    const uint32_t remain = save_schedule();
    bool flagged = false;
    for (uint32_t idx = first; idx != INVALID_LIT && !flagged; idx = next[idx])
        flagged = solver->var_flags[idx].has(flags::sweep_candidate);
    // The cycle is complete when nothing remains or no remaining variable is flagged. This counter
    // is what raises the limits in init_sweeper.
    if (remain == 0 || !flagged) solver->stats.inc(stat_id::sweep_completed);
    if (!solver->quiet_mode)
        solver->rure_phase("sweep", stat_id::sweep,
                           zt::ssb("swept %u variables (%u remain %.0f%%)", swept, remain, percent(remain, scheduled)).c_str());
}

// ---- environment ------------------------------------------------------------------------------------

void sweeper_t::add_literal_to_environment(uint32_t depth, uint32_t lit) {
    // Replaced literals stay out of the environment; their representative stands for them.
    if (sweep_repr(lit) != lit) return;
    const uint32_t idx = lit_var(lit);
    if (depths[idx] != 0) return;
    // Stored plus one, so that 0 can mean that the variable is not in the environment. The
    // starting variable gets 1.
    depths[idx] = depth + 1;
    vars.push_back(idx);
}

// Sends the clause lit ∨ other to the sub-solver unless it is satisfied, mentions a replaced
// literal or was reached from the other side before.
void sweeper_t::sweep_binary(uint32_t depth, uint32_t lit, uint32_t other) {
    if (sweep_repr(lit) != lit || sweep_repr(other) != other) return;
    if (solver->values[other] > 0) return;
    const uint32_t d = depths[lit_var(other)];
    // A variable at a smaller depth has been expanded already, and its block gave this clause to
    // the sub-solver. Equal depths are let through.
    if (d != 0 && d < depths[lit_var(lit)]) return;
    clause.push_back(lit);
    clause.push_back(other);
    sweep_clause(depth);
}

void sweeper_t::sweep_reference(uint32_t depth, uint32_t ref) {
    rure::clause* c = solver->zevodo_dereference_clause(ref);
    // A large clause hangs in the lists of several literals; the flag lets it into the environment
    // once.
    if (c == nullptr || c->garbage() || c->flag(rure::clause::f_swept)) return;
    const uint32_t n = c->size();
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t l = c->lit(k);
        const int8_t v = solver->values[l];
        if (v > 0) {
            // The buffer is shared with the following clauses, so the literals collected so far
            // must not stay in it.
            clause.clear();
            solver->zevodo_mark_clause_as_garbage(c);
            return;
        }
        // Literals false at the root are left out, so the sub-solver gets the shortened clause.
        if (v == 0) clause.push_back(l);
    }
    // Remembered so that clear_sweeper can take the flag off again.
    refs.push_back(ref);
    c->set_flag(rure::clause::f_swept, true);
    sweep_clause(depth);
}

// Brings the variables of the buffered clause into the environment, hands the clause over and
// leaves the buffer empty for the next one.
void sweeper_t::sweep_clause(uint32_t depth) {
    for (const uint32_t l : clause) add_literal_to_environment(depth, l);
    subsolver->subsolver_clause(clause.size(), clause.data());
    clause.clear();
    ++encoded;
}

zt::result_status sweeper_t::sweep_solve() {
    // Other phases favour a model that differs from the previous one, and each difference can
    // remove candidates without a proof.
    subsolver->subsolver_randomize_phases();
    solver->stats.inc(stat_id::sweep_solved);
    const zt::result_status res = subsolver->subsolver_solve();
    if (res == zt::result_status::sat) solver->stats.inc(stat_id::sweep_sat);
    else if (res == zt::result_status::unsat) solver->stats.inc(stat_id::sweep_unsat);
    else undecided = true;
    return res;
}

// Builds the environment of one variable, then settles its candidates. Returns false if a limit,
// termination, an inconsistency or an undecided call cut the work short; a variable that is
// inactive or replaced counts as done.
bool sweeper_t::sweep_variable(uint32_t idx) {
    if (!solver->var_flags[idx].has(flags::active) || reprs[2 * idx] != 2 * idx) return true;
    solver->stats.inc(stat_id::sweep_variables);
    add_literal_to_environment(0, 2 * idx);
    // vars doubles as the breadth-first queue: expand is the next variable to open and boundary
    // the end of the current depth.
    size_t expand = 0, boundary = 1;
    uint32_t depth = 1;
    const std::vector<watch_unit>& data = solver->watch_stack.stack_data;
    for (;;) {
        // Tested between variables, so one with many occurrences can push the number of clauses
        // past the limit.
        if (encoded >= limit.clauses) break;
        if (expand == boundary) {
            // With a depth limit of 1 only the starting variable is opened; with 2 its neighbours
            // are opened as well.
            if (depth >= limit.depth) break;
            boundary = vars.size();
            // The last depth brought no new variable, so the environment is closed.
            if (boundary == expand) break;
            ++depth;
        }
        const uint32_t v = vars[expand];
        for (const uint32_t lit : {2 * v, 2 * v + 1}) {
            const watch_block& block = solver->watches[lit];
            for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
                const watch_unit w = data[i];
                if (w.binary()) sweep_binary(depth, lit, w.value());
                else sweep_reference(depth, w.value());
                // Leaves only the loop over this block; the test after both signs ends the
                // collection.
                if (vars.size() >= limit.vars) break;
            }
        }
        if (vars.size() >= limit.vars) break;
        ++expand;
    }
    bool complete = true;
    const zt::result_status res = sweep_solve();
    if (res == zt::result_status::unsat) {
        // Nothing was assumed, so the environment clauses contradict each other and the formula is
        // inconsistent.
        sweep_empty_clause();
    } else if (res == zt::result_status::sat) {
        init_backbone_and_partition();
        // Backbone candidates, each proved or refuted by one more call.
        while (complete && !backbone.empty()) {
            if (solver->check_terminate(11) || solver->inconsistent || subsolver_ticks_limit_hit("backbone")) {
                complete = false;
                break;
            }
            flip_backbone_literals();
            // Flipping costs ticks too, so the limits are checked again before the more expensive
            // solver call.
            if (solver->check_terminate(12) || subsolver_ticks_limit_hit("backbone")) {
                complete = false;
                break;
            }
            if (backbone.empty()) break;
            const uint32_t lit = backbone.back();
            backbone.pop_back();
            // A candidate fixed in the meantime is dropped without a call.
            if (solver->var_flags[lit_var(lit)].has(flags::active)) sweep_backbone_candidate(lit);
        }
        // Pairs of the last class, each split or proved equivalent.
        while (complete && !partition.empty()) {
            if (solver->check_terminate(13) || solver->inconsistent || subsolver_ticks_limit_hit("partition") ||
                undecided) {
                complete = false;
                break;
            }
            flip_partition_literals();
            if (solver->check_terminate(14) || subsolver_ticks_limit_hit("partition")) {
                complete = false;
                break;
            }
            const size_t n = partition.size();
            if (n == 0) break;
            // The smallest useful class is two literals and their terminator.
            if (n < 3) {
                partition.clear();
                break;
            }
            // The last entry is the terminator, so these are the last two literals of the last
            // class. Working at the end keeps removals cheap.
            sweep_equivalence_candidates(partition[n - 3], partition[n - 2]);
        }
    }
    sweep_variable_end();
    return complete;
}

// Units found while sweeping are propagated after the environment is cleared, in dense mode
// because the occurrence lists are still connected.
void sweeper_t::sweep_variable_end() {
    clear_sweeper();
    if (!solver->inconsistent && solver->propagate < solver->trail.size()) solver->zevodo_dense_propagate();
}

// Resets just the entries of the visited variables and clauses, so the cost follows the size of
// the environment and not that of the formula.
void sweeper_t::clear_sweeper() {
    subsolver->subsolver_clear();
    // Requested again after the clear, because the next environment needs antecedents to compute
    // its cores.
    subsolver->subsolver_track_antecedents();
    for (const uint32_t v : vars) depths[v] = 0;
    vars.clear();
    for (const uint32_t ref : refs) solver->clause_at(ref)->set_flag(rure::clause::f_swept, false);
    refs.clear();
    backbone.clear();
    partition.clear();
    encoded = 0;
    undecided = false;
    set_subsolver_ticks_limit();
}

// ---- representatives and candidates ----------------------------------------------------------------

int8_t sweeper_t::root_value(uint32_t lit) const { return solver->values[lit]; }

bool sweeper_t::root_unassigned(uint32_t lit) const { return solver->values[lit] == 0; }

// Finds the end of the chain, then points each literal on the way straight at it, and its negation
// at the negated end. With 10 → 6 → 2, entry 10 becomes 2 and entry 11 becomes 3. Chains end
// because a replaced literal points at a smaller one.
uint32_t sweeper_t::sweep_repr(uint32_t lit) {
    uint32_t r = lit;
    while (reprs[r] != r) r = reprs[r];
    for (uint32_t l = lit; reprs[l] != r;) {
        const uint32_t n = reprs[l];
        reprs[l] = r;
        reprs[lit_not(l)] = lit_not(r);
        l = n;
    }
    return r;
}

void sweeper_t::init_backbone_and_partition() {
    for (const uint32_t v : vars) {
        if (!solver->var_flags[v].has(flags::active)) continue;
        // Takes the sign that is true in the model. With variable 3 true and variable 5 false the
        // candidates are 6 and 11. All of them start in one class, since they agree in this model.
        const uint32_t lit = subsolver->subsolver_value(2 * v) < 0 ? 2 * v + 1 : 2 * v;
        backbone.push_back(lit);
        partition.push_back(lit);
    }
    // Classes lie one after another, each closed by INVALID_LIT.
    partition.push_back(INVALID_LIT);
}

template <class Round> void sweeper_t::flip_rounds(int mode, Round&& round) {
    const int32_t rounds = solver->params ? solver->pint(rure_param::sweep_flip_rounds) : 0;
    // Flipping changes the current model, so it needs the last call to have been satisfiable.
    if (rounds <= 0 || !sat_status()) return;
    for (int32_t r = 1;; ++r) {
        // The conditions are tested after a round, so one round runs even if the ticks are nearly
        // spent. A round without a flip ends the loop, as repeating it would try the same literals
        // on the same model.
        const uint32_t flipped = round();
        if (solver->check_terminate(mode) || solver->stats.get(stat_id::subsolver_ticks) > limit.ticks || flipped == 0)
            break;
        if (r >= rounds) break;
    }
}

void sweeper_t::flip_backbone_literals() {
    flip_rounds(9, [this] {
        uint32_t flipped = 0;
        size_t j = 0;
        for (const uint32_t lit : backbone) {
            // A successful flip gives a model in which the literal is false, which refutes it as a
            // backbone literal without a solver call.
            if (subsolver->subsolver_flip_literal(lit)) ++flipped;
            else backbone[j++] = lit;
        }
        backbone.resize(j);
        return flipped;
    });
}

void sweeper_t::flip_partition_literals() {
    flip_rounds(10, [this] {
        uint32_t flipped = 0;
        size_t i = 0, j = 0;
        const size_t n = partition.size();
        while (i < n) {
            size_t end = i;
            while (partition[end] != INVALID_LIT) ++end;
            size_t size = end - i;
            const size_t start = j;
            bool dropped = false;
            for (size_t k = i; k < end; ++k) {
                const uint32_t lit = partition[k];
                // If the literal can change alone, it differs from the rest of its class in a
                // model and leaves the class. The write index never passes the read index, so
                // compaction in place is sound.
                if (!subsolver->subsolver_flip_literal(lit)) {
                    partition[j++] = lit;
                    continue;
                }
                ++flipped;
                // A class left with one literal is gone; its other literals are not offered.
                if (--size <= 1) {
                    dropped = true;
                    break;
                }
            }
            // Going back to start also removes literals of this class that were already written.
            if (dropped || j - start <= 1) j = start;
            else partition[j++] = INVALID_LIT;
            i = end + 1;
        }
        partition.resize(j);
        return flipped;
    });
}

void sweeper_t::sweep_refine() {
    if (!backbone.empty()) sweep_refine_backbone();
    if (!partition.empty()) sweep_refine_partition();
}

void sweeper_t::sweep_refine_backbone() {
    size_t j = 0;
    // Keeps candidates that are still open and true in the new model as well; a single model with
    // the literal false refutes it.
    for (const uint32_t lit : backbone)
        if (root_unassigned(lit) && subsolver->subsolver_value(lit) > 0) backbone[j++] = lit;
    backbone.resize(j);
}

void sweeper_t::sweep_refine_partition() {
    // The classes are rebuilt in partition itself, so the old ones are read from a copy.
    old_partition.assign(partition.begin(), partition.end());
    partition.clear();
    const size_t n = old_partition.size();
    for (size_t i = 0; i < n;) {
        size_t end = i;
        while (old_partition[end] != INVALID_LIT) ++end;
        // Splits the class by value in the new model: {4, 9, 12} with 4 and 12 true and 9 false
        // leaves {4, 12}, while 9 alone is dropped. A literal without a value joins neither part.
        for (const int8_t want : {int8_t(1), int8_t(-1)}) {
            const size_t start = partition.size();
            for (size_t k = i; k < end; ++k) {
                const uint32_t lit = old_partition[k];
                if (sweep_repr(lit) != lit || !root_unassigned(lit)) continue;
                if (subsolver->subsolver_value(lit) == want) partition.push_back(lit);
            }
            if (partition.size() - start >= 2) partition.push_back(INVALID_LIT);
            else partition.resize(start);
        }
        i = end + 1;
    }
}

// Tries the cheap flip first, then asks for a model with the literal false. If there is none, the
// core derives the literal as a unit; if the call stays undecided, the candidate is dropped, since
// the caller has already removed it.
void sweeper_t::sweep_backbone_candidate(uint32_t lit) {
    if (sat_status() && subsolver->subsolver_flip_literal(lit)) return;
    subsolver->subsolver_assume(lit_not(lit));
    const zt::result_status res = sweep_solve();
    if (res == zt::result_status::sat) sweep_refine();
    else if (res == zt::result_status::unsat) save_add_clear_core();
}

void sweeper_t::drop_from_last_class(uint32_t third, uint32_t keep) {
    const size_t n = partition.size();
    // The pair was the whole class, so both literals and the terminator go.
    if (third == INVALID_LIT) {
        partition.resize(n - 3);
        return;
    }
    // Example: a, b, c and the terminator with c kept becomes a, c and the terminator. The caller
    // passes the literal of the last pair that did not flip.
    partition[n - 3] = keep;
    partition[n - 2] = INVALID_LIT;
    partition.pop_back();
}

// Proves lit and other equal with two calls, one per implication, and then replaces the larger
// literal by the smaller one in its clauses. A model found in either call separates the pair
// instead.
void sweeper_t::sweep_equivalence_candidates(uint32_t lit, uint32_t other) {
    const size_t n = partition.size();
    // The entry before the pair is either a third literal of the class or the terminator of the
    // previous class; both INVALID_LIT cases mean a class of two.
    const uint32_t third = n >= 4 ? partition[n - 4] : INVALID_LIT;
    if (sat_status()) {
        if (subsolver->subsolver_flip_literal(lit)) {
            drop_from_last_class(third, other);
            return;
        }
        if (subsolver->subsolver_flip_literal(other)) {
            drop_from_last_class(third, lit);
            return;
        }
    }
    // No model with lit false and other true proves lit ∨ ¬other; the second call proves ¬lit ∨
    // other in the same way.
    subsolver->subsolver_assume(lit_not(lit));
    subsolver->subsolver_assume(other);
    zt::result_status res = sweep_solve();
    if (res == zt::result_status::sat) sweep_refine();
    if (res != zt::result_status::unsat) return;
    // The core belongs to the last call and has to be copied before the next one starts.
    save_core(0);
    subsolver->subsolver_assume(lit);
    subsolver->subsolver_assume(lit_not(other));
    res = sweep_solve();
    if (res != zt::result_status::unsat) {
        if (res == zt::result_status::sat) sweep_refine();
        // One implication alone is not used, so its saved core is thrown away.
        core[0].clear();
        return;
    }
    save_core(1);
    solver->stats.inc(stat_id::sweep_equivalences);
    // Each core is in the proof just long enough to derive its binary clause, then its helper
    // clauses are taken out.
    add_core(0);
    solver->zevodo_new_binary_clause(false, lit, lit_not(other));
    clear_core(0);
    add_core(1);
    solver->zevodo_new_binary_clause(false, lit_not(lit), other);
    clear_core(1);
    // Keeping the smaller literal makes the entries in reprs point downwards, which sweep_repr
    // needs to terminate.
    const uint32_t r = std::min(lit, other), s = std::max(lit, other);
    reprs[s] = r;
    reprs[lit_not(s)] = lit_not(r);
    // Both signs have to be rewritten, because clauses with s and clauses with ¬s are in separate
    // lists.
    substitute_connected_clauses(s, r);
    substitute_connected_clauses(lit_not(s), lit_not(r));
    // The representative stays in its class and can be compared with the remaining literals.
    sweep_remove(s);
    schedule_literal(r);
}

void sweeper_t::sweep_remove(uint32_t lit) {
    const auto at = std::find(partition.begin(), partition.end(), lit);
    if (at == partition.end()) return;
    auto begin = at;
    while (begin != partition.begin() && *(begin - 1) != INVALID_LIT) --begin;
    auto end = at;
    while (end != partition.end() && *end != INVALID_LIT) ++end;
    // Removing one of two literals would leave a class of one, so the class goes together with its
    // terminator.
    if (end - begin == 2) partition.erase(begin, end == partition.end() ? end : end + 1);
    else partition.erase(at);
}

// ---- cores ------------------------------------------------------------------------------------------

void sweeper_t::save_core(uint32_t i) {
    // traverse is called back for the core clauses and learns from this field which list to fill.
    save = i;
    subsolver->subsolver_compute_clausal_core(nullptr);
    subsolver->subsolver_traverse_core_clauses(*this);
}

void sweeper_t::traverse(bool learned, size_t size, const unsigned* lits) {
    if (solver->inconsistent) return;
    std::vector<uint32_t>& c = core[save & 1u];
    uint32_t unassigned = 0;
    for (size_t k = 0; k < size; ++k) {
        const int8_t v = root_value(lits[k]);
        // A clause satisfied at the root cannot help to derive anything.
        if (v > 0) return;
        if (v == 0) ++unassigned;
    }
    // An original clause with two open literals is a clause of the formula already.
    if (!learned && unassigned >= 2) return;
    // False literals are copied as well; add_core removes them with the values valid at that time.
    c.insert(c.end(), lits, lits + size);
    c.push_back(INVALID_LIT);
}

// Enters the clauses of a core in their stored order, so that later ones can build on earlier
// ones, and compacts the list in place to those that clear_core has to delete again.
void sweeper_t::add_core(uint32_t i) {
    if (solver->inconsistent) return;
    if (i > 1) {
        rlog(l_error, "add_core", __LINE__, [i] { return zt::ssb("Invalid core index (%d)", static_cast<int>(i)).c_str(); });
        return;
    }
    rure_solver& s = *solver;
    std::vector<uint32_t>& c = core[i];
    size_t j = 0;
    for (size_t at = 0; at < c.size();) {
        size_t end = at;
        while (c[end] != INVALID_LIT) ++end;
        const size_t start = j;
        bool satisfied = false;
        for (size_t k = at; k < end; ++k) {
            const uint32_t l = c[k];
            const int8_t v = root_value(l);
            if (v > 0) {
                satisfied = true;
                break;
            }
            // Values are read afresh for each clause, so units assigned earlier in this loop
            // already shorten the later ones.
            if (v == 0) c[j++] = l;
        }
        at = end + 1;
        if (satisfied) {
            j = start;
            continue;
        }
        const size_t n = j - start;
        if (n == 0) {
            if (checking) s.zevodo_check_and_add_empty();
            s.zevodo_add_empty_to_proof();
            s.inconsistent = true;
            c.clear();
            return;
        }
        if (n == 1) {
            const uint32_t u = c[start];
            if (checking) s.zevodo_check_and_add_unit(u);
            s.zevodo_add_unit_to_proof(u);
            s.zevodo_assign_unit(u, "sweeping backbone reason");
            s.stats.inc(stat_id::sweep_units);
            // A unit is assigned for good and stays in the proof, so it is not kept for deletion.
            j = start;
            continue;
        }
        if (checking) s.zevodo_check_and_add_internal(static_cast<uint32_t>(n), c.data() + start);
        s.zevodo_add_lits_to_proof(static_cast<uint32_t>(n), c.data() + start);
        // Longer clauses are temporary and stay listed until clear_core.
        c[j++] = INVALID_LIT;
    }
    c.resize(j);
}

// Takes the helper clauses out again after their consequence has been added. The list is emptied
// even when there is no proof to update.
void sweeper_t::clear_core(uint32_t i) {
    if (solver->inconsistent || i > 1) return;
    rure_solver& s = *solver;
    std::vector<uint32_t>& c = core[i];
    if (s.debug_mode && s.proof_mode) {
        for (size_t at = 0; at < c.size();) {
            size_t end = at;
            while (c[end] != INVALID_LIT) ++end;
            const uint32_t n = static_cast<uint32_t>(end - at);
            if (checking) s.zevodo_remove_checker_internal(n, c.data() + at);
            s.zevodo_delete_internal_from_proof(n, c.data() + at);
            at = end + 1;
        }
    }
    c.clear();
}

void sweeper_t::save_add_clear_core() {
    save_core(0);
    add_core(0);
    clear_core(0);
}

// ---- substitution into the clauses of a replaced literal ---------------------------------------------

void sweeper_t::substitute_connected_clauses(uint32_t lit, uint32_t repr) {
    rure_solver& s = *solver;
    // With a value on either side the clauses are settled by propagation instead. This also covers
    // the second call when the first one produced a unit.
    if (s.inconsistent || s.values[lit] != 0 || s.values[repr] != 0) return;
    watch_block& block = s.watches[lit];
    std::vector<watch_unit>& data = s.watch_stack.stack_data;
    const uint64_t begin = block.begin_index, end = begin + block.size;
    uint64_t i = begin, j = begin;
    bool stop = false;
    for (; i < end; ++i) {
        const watch_unit w = data[i];
        bool keep = true;
        if (w.binary()) substitute_binary(lit, repr, w.value(), w, keep, stop);
        else substitute_large(lit, repr, w.value(), keep, stop);
        // Left before the current entry is copied, so the loop below starts with it and keeps it
        // along with the rest.
        if (stop) break;
        if (keep) data[j++] = w;
    }
    for (; i < end; ++i) data[j++] = data[i];
    s.zevodo_resize_vector(block, j - begin);
    // Entries for the representative are appended only after this block is compacted, so the walk
    // does not run into a changing list.
    for (const watch_unit& w : s.delayed) s.zevodo_push_vectors(s.watches[repr], w);
    s.delayed.clear();
    if (s.debug_mode && s.proof_mode && (s.opt_check_level > 0 || (s.proof && s.proof->is_open()))) {
        s.added_lits.clear();
        s.removed_lits.clear();
    }
}

void sweeper_t::substitute_binary(uint32_t lit, uint32_t repr, uint32_t other, const watch_unit& w, bool& keep,
                                  bool& stop) {
    rure_solver& s = *solver;
    // This is lit ∨ ¬repr, one half of the equivalence itself. Rewriting it would give a tautology
    // and lose the link between the two literals.
    if (other == lit_not(repr)) return;
    const int8_t v = s.values[other];
    // With other false the clause forces lit, which is left to propagation, and the replacement
    // ends.
    if (v < 0) {
        stop = true;
        return;
    }
    if (v > 0) return;
    if (other == repr) {
        // lit ∨ repr with ¬lit ∨ repr: lit holds.
        if (checking) s.zevodo_check_and_add_unit(lit);
        s.zevodo_add_unit_to_proof(lit);
        s.zevodo_assign_unit(lit, "substituted binary clause");
        s.stats.inc(stat_id::sweep_units);
        stop = true;
        return;
    }
    // The new clause follows from the old one and the equivalence, so it is added before the old
    // one is deleted.
    if (checking) s.zevodo_check_and_add_binary(repr, other);
    s.zevodo_add_binary_to_proof(repr, other);
    if (checking) s.zevodo_remove_checker_binary(lit, other);
    s.zevodo_delete_binary_from_proof(lit, other);
    s.delayed.push_back(watch_unit(other, w.flags));
    // With lit 8, repr 2 and other 5, the entry 8 in block 5 becomes 2, block 2 receives 5, and
    // block 8 loses its entry because keep is false.
    s.zevodo_substitute_large_watch(s.watches[other], watch_unit(lit, w.flags), watch_unit(repr, w.flags));
    keep = false;
}

// Builds the rewritten clause in the shared buffer first and touches the stored one only when its
// final length is known. While keep stays true, the entry remains in the block of lit.
void sweeper_t::substitute_large(uint32_t lit, uint32_t repr, uint32_t ref, bool& keep, bool& stop) {
    rure_solver& s = *solver;
    rure::clause* c = s.zevodo_dereference_clause(ref);
    if (c == nullptr || c->garbage()) return;
    clause.clear();
    bool had_repr = false;
    const uint32_t old_size = c->size();
    for (uint32_t k = 0; k < old_size; ++k) {
        const uint32_t l = c->lit(k);
        if (l == lit) {
            clause.push_back(repr);
            continue;
        }
        if (l == repr) {
            // lit already contributes repr, so a second copy is skipped.
            had_repr = true;
            continue;
        }
        const int8_t v = s.values[l];
        // Together with repr this literal makes a tautology; a true literal satisfies the clause.
        // Either way it becomes garbage.
        if (l == lit_not(repr) || v > 0) {
            clause.clear();
            s.zevodo_mark_clause_as_garbage(c);
            return;
        }
        if (v == 0) clause.push_back(l);
    }
    const uint32_t n = static_cast<uint32_t>(clause.size());
    if (n == 0) {
        s.inconsistent = true;
        if (checking) s.zevodo_check_and_add_empty();
        s.zevodo_add_empty_to_proof();
        stop = true;
        return;
    }
    // All other literals were false or copies of repr, so the representative itself is the unit.
    if (n == 1) {
        const uint32_t u = clause[0];
        clause.clear();
        if (checking) s.zevodo_check_and_add_unit(u);
        s.zevodo_add_unit_to_proof(u);
        s.zevodo_assign_unit(u, "substituted large clause");
        s.stats.inc(stat_id::sweep_units);
        stop = true;
        return;
    }
    if (checking) s.zevodo_check_and_add_internal(n, clause.data());
    s.zevodo_add_lits_to_proof(n, clause.data());
    if (checking) s.zevodo_remove_checker_clause(c);
    s.zevodo_delete_clause_from_proof(c);
    if (!c->redundant()) s.zevodo_mark_added_literals(n, clause.data());
    if (n == 2) {
        const uint32_t o = clause[0] == repr ? clause[1] : clause[0];
        const uint16_t f = static_cast<uint16_t>(watch_unit::w_binary | (c->redundant() ? watch_unit::w_redundant : 0));
        // The block of the other literal still names the large clause; that entry is turned into
        // the binary one, and the matching entry for repr is queued.
        s.zevodo_substitute_large_watch(s.watches[o], watch_unit(ref, 0), watch_unit(repr, f));
        s.delayed.push_back(watch_unit(o, f));
        // The binary clause takes the large clause's place one for one.
        s.stats.add(stat_id::arena_garbage, s.footprint_bytes(c));
        // The flag is set directly because the clause has already left the checker and the proof
        // above; its bytes are therefore counted by hand.
        c->set_flag(rure::clause::f_garbage, true);
    } else {
        for (uint32_t k = 0; k < n; ++k) c->set_lit(k, clause[k]);
        if (n < old_size) {
            // The old search position may lie beyond the shortened clause.
            c->set_searched(2);
            c->set_size(n);
            // A redundant clause with no more literals than its glue gets the glue lowered to one
            // less than its size: 4 literals with glue 6 give 3.
            if (c->redundant() && !c->keep() && n <= c->glue()) s.zevodo_promote_clause(c, n - 1);
            if (!c->shrunken()) {
                c->set_flag(rure::clause::f_shrunken, true);
                // The mark goes into the last slot of the full clause once, and later shrinking
                // leaves it there.
                c->set_lit(old_size - 1, INVALID_LIT);
            }
        }
        // If repr was in the clause before, its block already names the clause, and another entry
        // would be a duplicate.
        if (!had_repr) s.delayed.push_back(watch_unit(ref, 0));
    }
    clause.clear();
    keep = false;
}

} // namespace rure
