/*
 * Builds and grows the central solver state, takes in original clauses and writes the clause set
 * back out. Both option snapshots are read in the constructor, before tables are sized, because
 * growing them consults the initial phase setting. New variables enter through init_vars, which
 * enlarges the tables if needed and only then raises max_var and fills queue and heap. Clauses
 * arrive literal by literal and get their id at the closing zero. The text dumps use internal
 * variable numbers, whereas traverse_clauses translates to external ones.
 */
#include "engines/vaza/internal.h"

#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vaza {

using P = vaza_param;

// Copies the parameters into plain fields, so a parameter changed later has no effect until this
// runs again.
void cached_options::read() {
    log_sort = param_bool(P::log_sort);
    log1 = param_bool(P::log1);
    quiet_mode = param_bool(P::quiet_mode);
    verbose_level = param_int(P::verbose_level);
    report = param_bool(P::report);
    report_all = param_bool(P::report_all);
    restart = param_bool(P::restart);
    restart_reuse_trail = param_bool(P::restart_reuse_trail);
    rephasing = param_bool(P::rephasing);
    force_phase = param_bool(P::force_phase);
    phase_use = param_bool(P::phase_use);
    stabilize = param_bool(P::stabilize);
    stabilize_only = param_bool(P::stabilize_only);
    stabilize_factor = param_int(P::stabilize_factor);
    stabilize_interval = param_int(P::stabilize_interval);
    stabilize_max_int = param_int(P::stabilize_max_int);
    target_mode = param_int(P::target_mode);
    reducing = param_bool(P::reducing);
    flush_use = param_bool(P::flush_use);
    reduce_tier1_glue = param_int(P::reduce_tier1_glue);
    reduce_tier2_glue = param_int(P::reduce_tier2_glue);
    radix_sort_limit = param_int(P::radix_sort_limit);
    bump_use = param_bool(P::bump_use);
    bump_reason = param_bool(P::bump_reason);
    bump_reason_depth = param_int(P::bump_reason_depth);
    score = param_bool(P::score);
    score_factor = param_int(P::score_factor);
    chrono_use = param_bool(P::chrono_use);
    chrono_always = param_bool(P::chrono_always);
    chrono_reuse_trail = param_bool(P::chrono_reuse_trail);
    chrono_level_limit = param_int(P::chrono_level_limit);
    minimize = param_bool(P::minimize);
    minimize_depth = param_int(P::minimize_depth);
    shrink_count = param_int(P::shrink_count);
    shrink_reap = param_bool(P::shrink_reap);
    otfs_use = param_bool(P::otfs_use);
    eager_subsume = param_bool(P::eager_subsume);
    eager_subsume_limit = param_int(P::eager_subsume_limit);
    inprocessing = param_bool(P::inprocessing);
    probe_use = param_bool(P::probe_use);
    probe_hbr = param_bool(P::probe_hbr);
    elim_use = param_bool(P::elim_use);
    elim_limited = param_bool(P::elim_limited);
    elim_prod = param_int(P::elim_prod);
    elim_sum = param_int(P::elim_sum);
    elim_clause_limit = param_int(P::elim_clause_limit);
    elim_occur_limit = param_int(P::elim_occur_limit);
    elim_min_eff = param_int(P::elim_min_eff);
    elim_max_eff = param_int(P::elim_max_eff);
    elim_rel_eff = param_int(P::elim_rel_eff);
    elim_bound_min = param_int(P::elim_bound_min);
    elim_bound_max = param_int(P::elim_bound_max);
    elim_rounds = param_int(P::elim_rounds);
    elim_interval = param_int(P::elim_interval);
    condition_use = param_bool(P::condition_use);
    compact_use = param_bool(P::compact_use);
    subsume = param_bool(P::subsume);
    subsume_interval = param_int(P::subsume_interval);
    vivify = param_bool(P::vivify);
    vivify_instant = param_bool(P::vivify_instant);
    vivify_min_eff = param_int(P::vivify_min_eff);
    vivify_max_eff = param_int(P::vivify_max_eff);
    vivify_rel_eff = param_int(P::vivify_rel_eff);
    vivify_redundant_eff = param_int(P::vivify_redundant_eff);
    block_use = param_bool(P::block_use);
    block_min_clause_limit = param_int(P::block_min_clause_limit);
    block_max_clause_limit = param_int(P::block_max_clause_limit);
    block_occur_limit = param_int(P::block_occur_limit);
    instantiate = param_bool(P::instantiate);
    walk_use = param_bool(P::walk_use);
    walk_min_eff = param_int(P::walk_min_eff);
    walk_max_eff = param_int(P::walk_max_eff);
    walk_rel_eff = param_int(P::walk_rel_eff);
    lrat_use = param_bool(P::lrat_use);
    lrat_external_use = param_bool(P::lrat_external_use);
    check_proof_lrat = param_bool(P::check_proof_lrat);
    // Without a parameter manager (unit use) fall back to the table's defaults where 0 would break.
    if (params() == nullptr) {
        *this = cached_options{};
        // The reset just above discards everything read so far; fields not listed from here on
        // keep the value they have in a fresh cached_options.
        log1 = restart = restart_reuse_trail = rephasing = phase_use = stabilize = true;
        reducing = bump_use = bump_reason = score = chrono_use = chrono_reuse_trail = minimize = true;
        shrink_reap = otfs_use = eager_subsume = inprocessing = true;
        stabilize_factor = 200;
        stabilize_interval = 1000;
        stabilize_max_int = 2000000000;
        target_mode = 1;
        reduce_tier1_glue = 2;
        reduce_tier2_glue = 6;
        radix_sort_limit = 800;
        bump_reason_depth = 1;
        score_factor = 950;
        chrono_level_limit = 100;
        minimize_depth = 1000;
        shrink_count = 3;
        eager_subsume_limit = 20;
        subsume_interval = 10000;
        elim_interval = 2000;
        walk_min_eff = 100000;
    }
}

// Without a parameter manager the member defaults apply unchanged, and no parameter is looked up.
void search_options::read() {
    if (params() == nullptr) {
        *this = search_options{};
        return;
    }
    restart_margin = param_int(P::restart_margin);
    restart_interval = param_int(P::restart_interval);
    reduce_interval = param_int(P::reduce_interval);
    reduce_target = param_int(P::reduce_target);
    rephase_interval = param_int(P::rephase_interval);
    flush_factor = param_int(P::flush_factor);
    walk_non_stable = param_bool(P::walk_non_stable);
    arena_use = param_bool(P::arena_use);
    arena_compact = param_bool(P::arena_compact);
    arena_sort = param_bool(P::arena_sort);
    arena_type = param_int(P::arena_type);
}

// The first entry of `levels` stands for the root level. Options come before the log verbosity,
// which is taken from them, and start_time is the base for the total process time printed later.
InternalState::InternalState() {
    levels.emplace_back(0, 0);
    opts.read();
    sopts.read();
    set_log_verbosity(opts.verbose_level);
    restore_time_limit();
    stats.start_time = now_sec();
    profiler.init_profiling();
    init_averages();
}

// The state owns its clauses. The value table is freed through values_block because `values`
// points into the middle of that allocation.
InternalState::~InternalState() {
    for (Clause* c : clauses) delete_clause(c);
    std::free(values_block);
}

// A reference count that sticks at its maximum: once there, neither freeze nor melt changes it, so
// the variable stays frozen.
void InternalState::freeze(int lit) {
    unsigned& f = frozentab[vidx(lit)];
    if (f != ~0u) ++f;
}

// Undoes one freeze; a count of 0 is left alone. An observed variable never drops to 0 here: with
// a count of 1 the decrement gives 0, and it is set back to 1.
void InternalState::melt(int lit) {
    const int v = vidx(lit);
    unsigned& f = frozentab[v];
    if (f == ~0u || f == 0) return;
    if (--f == 0 && observed[v] > 0) f = 1;
}

// The table is indexed by signed literals, so the pointer is set to the middle of the block. With
// new_vsize 4 the block has 8 bytes and literals -3 to 3 fit. The fresh block is zeroed, which
// means unassigned. If the allocation fails, the old table is still intact.
void InternalState::enlarge_vals(size_t new_vsize) {
    signed char* block = static_cast<signed char*>(std::calloc(2 * new_vsize, 1));
    if (block == nullptr) throw std::bad_alloc();
    signed char* mid = block + new_vsize;
    // Copies the old entries from -max_var to max_var, zero included. max_var must still be the
    // old value at this point, so init_vars raises it only after enlarging.
    if (values != nullptr) std::memcpy(mid - max_var, values - max_var, 2 * static_cast<size_t>(max_var) + 1);
    std::free(values_block);
    values_block = block;
    values = mid;
}

// The capacity must exceed new_max_var because index 0 counts too. The first call allocates
// exactly new_max_var + 1. Later, with vsize 4 and new_max_var 6, the floor of 5.6 gives 5, which
// is too small, and the next step gives 7, enough for indices 0 to 6.
void InternalState::enlarge(int new_max_var) {
    // Growth factor 1.4; every step adds at least one entry so that small capacities still grow.
    int64_t c = vsize > 0 ? static_cast<int64_t>(std::floor(1.4 * vsize)) : static_cast<int64_t>(new_max_var) + 1;
    while (c <= new_max_var) c = std::max<int64_t>(static_cast<int64_t>(std::llround(1.4 * static_cast<double>(c))), c + 1);
    const size_t n = static_cast<size_t>(c);
    vtab.resize(n);
    ftab.resize(n);
    links.resize(n);
    stab.resize(n, 0.0);
    btab.resize(n, 0);
    gtab.resize(n + 1, 0);
    parents.resize(n, 0);
    phases.saved.resize(n, opts.phase_use ? 1 : -1);
    phases.forced.resize(n, 0);
    phases.target.resize(n, 0);
    phases.best.resize(n, 0);
    phases.prev.resize(n, 0);
    marks.resize(n, 0);
    frozentab.resize(n, 0);
    observed.resize(n, 0);
    i2e.resize(n, 0);
    // Tables with two entries per variable are indexed by literal through vlit, hence the doubled
    // size, as for the watches below.
    unit_ids.resize(2 * n, 0);
    propfixed.resize(2 * n, -1);
    scores.enlarge(n);
    enlarge_vals(n);
    init_watches_ex(2 * n);
    vsize = static_cast<int>(c);
}

// Only ever adds variables; a smaller or equal maximum is ignored. It returns to the root level
// first, unless an external propagator is attached.
void InternalState::init_vars(int new_max_var) {
    if (new_max_var <= max_var) return;
    if (level() > 0 && !external_prop) backtrack(0);
    if (new_max_var >= vsize) enlarge(new_max_var);
    const int old = max_var;
    max_var = new_max_var;
    init_queue(old, new_max_var);
    // The heap's position table must already cover the new variables, since push_back writes to it
    // without growing it. That is why enlarging comes first.
    for (int v = old + 1; v <= new_max_var; ++v) scores.push_back(v);
    const int64_t added = new_max_var - old;
    stats.vars += added;
    stats.unused += added;
    stats.inactive += added;
}

// Collects literals until a 0 ends the clause; a lone 0 therefore adds the empty clause.
void InternalState::add_original_lit(int lit) {
    if (lit != 0) {
        original.push_back(lit);
        return;
    }
    unsigned id;
    // Original clauses use up the reserved ids first and then share the general counter. With 100
    // reserved, they get 1 to 100 while derived clauses start at 101; the next original clause
    // takes whatever id is free then.
    if (original_id < reserved_ids) {
        id = ++original_id;
    } else {
        id = ++clause_id;
    }
    if (proof) {
        // Through the external layer the proof gets the clause as the caller gave it.
        if (external) {
            external->current_clause.id = id;
            proof->add_external_original_clause(external->current_clause);
        } else {
            proof->add_original_clause(raw_clause{id, original});
        }
    }
    add_new_original_clause(id);
    original.clear();
}

// Must run before any id is handed out: it overwrites the counter, so ids above n that are already
// in use would be given out again.
void InternalState::reserve_ids(unsigned n) {
    reserved_ids = n;
    clause_id = n;
    if (proof) proof->set_first_id(n);
}

// Passes on the irredundant clauses without root-false literals and skips satisfied ones. Root
// units are not reported here. A false result means that the iterator asked to stop. The buffer is
// reused for the next clause, so an iterator has to copy what it wants to keep.
bool InternalState::traverse_clauses(ClauseIterator& it) {
    raw_clause buffer;
    // An inconsistent formula is represented by a single empty clause.
    if (unsat) return it.clause(buffer);
    for (const Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        bool satisfied_at_root = false;
        buffer.literals.clear();
        for (const int lit : *c) {
            const int f = fixed(lit);
            if (f > 0) {
                satisfied_at_root = true;
                break;
            }
            if (f < 0) continue;
            const int e = i2e[vidx(lit)];
            buffer.literals.push_back(lit < 0 ? -e : e);
        }
        if (satisfied_at_root) continue;
        if (!it.clause(buffer)) return false;
    }
    return true;
}

// Writes DIMACS text with root units and assumptions as unit clauses. The header needs the total
// in advance, so the counting passes must apply the same conditions as the writing loops.
void InternalState::dump() const {
    std::string text;
    int64_t count = static_cast<int64_t>(assumptions.literals.size());
    for (int v = 1; v <= max_var; ++v)
        if (fixed(v)) ++count;
    for (const Clause* c : clauses)
        if (!c->garbage) ++count;
    text += zt::ssb("p cnf %d %zd\n", max_var, static_cast<size_t>(count)).c_str();
    for (int v = 1; v <= max_var; ++v) {
        const int f = fixed(v);
        if (f) text += zt::ssb("%d 0\n", f < 0 ? -v : v).c_str();
    }
    for (const Clause* c : clauses) {
        if (c->garbage) continue;
        c->data_to_string(text, true);
        text += "0\n";
    }
    for (const int lit : assumptions.literals) text += zt::ssb("%d 0\n", lit).c_str();
    log_line(log_debug, "dump", __LINE__, [&text] { return text.c_str(); });
}

// Learned clauses are included as well, but root units are not, so the text alone need not be
// equivalent to the current state.
void InternalState::all_clauses_to_string(std::string& out) const {
    size_t count = 0;
    for (const Clause* c : clauses)
        if (!c->garbage) ++count;
    out += zt::ssb("p cnf %d %d \n", max_var, static_cast<int>(count)).c_str();
    for (const Clause* c : clauses) {
        if (c->garbage) continue;
        c->data_to_string(out, true);
        out += "0\n";
    }
}

int InternalState::restore_clauses() {
    // With restore_all above 1 the restore runs even if no literal is tainted; otherwise tainted
    // literals are required.
    if (param_int(vaza_param::restore_all) <= 1 && (external == nullptr || !external->has_tainted_literals())) {
        report('*');
        return 0;
    }
    report('+');
    if (external != nullptr) external->do_restore_clauses();
    report('r');
    if (unsat) return 0;
    // Restored clauses can bring new units, so these are propagated right away. A conflict here
    // settles the formula, and 20 is the customary solver code for unsatisfiable.
    if (!propagate()) {
        learn_empty_clause();
        return 20;
    }
    return 0;
}

void InternalState::print_statistics(cd_solver& solver) {
    Stats::print_stat(*this, solver);
    if (checker) checker->print_stats(solver);
}

void InternalState::print_resource_usage() {
    const double mb = static_cast<double>(app_memory_bytes(true)) / 1048576.0;
    // The times are unsigned, so a stop stamp before the start, as when a search has not ended
    // yet, would wrap to a huge duration; it counts as 0 instead.
    const uint64_t d = search_stop >= search_start ? search_stop - search_start : 0;
    const char* text = duration_text(d);
    log_line(log_info, "print_resource_usage", 344,
             [text] { return zt::ssb("solving time           : %s", text).c_str(); });
    const double total = now_sec() - stats.start_time;
    log_line(log_info, "print_resource_usage", 345,
             [total] { return zt::ssb("total process time     : %.3f  seconds", total).c_str(); });
    log_line(log_info, "print_resource_usage", 346,
             [mb] { return zt::ssb("maximum process memory : %.3f  MB", mb).c_str(); });
}

} // namespace vaza
