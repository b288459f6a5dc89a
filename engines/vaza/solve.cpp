// One solve call: clock and global-timer checks, root propagation, the limits, the conflict-driven
// loop and the end-of-call bookkeeping.
#include "engines/vaza/internal.h"

#include "core/dispatcher.h"
#include "core/static_string.h"
#include "engines/vaza/vaza_log.h"

namespace vaza {

// Runs a solve call as a chain of stages, each entered only while the result is still 0. The
// results are 10 for satisfiable, 20 for unsatisfiable, 101 for out of memory or a refused
// external model, 102 for termination and 0 for undecided. Root checks and clause restoring come
// first, then preprocessing, local search, lucky phases and the conflict-driven loop. The
// simplifier and walk helpers keep the nested profiles and mode_flags matched, which depends on
// the preprocessing and lookahead flags being the same at start and stop.
void InternalState::section(const char* title) {
    log_line(log_info, "section", __LINE__, [title] {
        return zt::ssb("----- -------------------- [SECTION = %s] ------------------------------", title).c_str();
    });
    ++section_count;
}

bool InternalState::start_simplifier(profile_module m, InternalMode mode) {
    // The search and phase profiles are open only outside preprocessing and lookahead. They are
    // closed innermost first, and stop_simplifier reopens them in the opposite order.
    if (!preprocessing && !lookingahead) {
        stop(stable ? profile_module::stable : profile_module::unstable);
        stop(profile_module::search);
        mode_flags &= ~static_cast<unsigned>(mode_search);
    }
    start(profile_module::simplify);
    start(m);
    mode_flags |= mode | mode_simplify;
    return true;
}

bool InternalState::stop_simplifier(profile_module m, InternalMode mode) {
    stop(m);
    stop(profile_module::simplify);
    mode_flags &= ~(static_cast<unsigned>(mode) | mode_simplify);
    if (!preprocessing && !lookingahead) {
        start(profile_module::search);
        start(stable ? profile_module::stable : profile_module::unstable);
        mode_flags |= mode_search;
    }
    return true;
}

// Pauses the phase profile but leaves the search profile running, so it belongs inside the search
// loop. During preprocessing it changes nothing and returns false.
bool InternalState::start_inner_walk() {
    if (preprocessing) return false;
    stop(stable ? profile_module::stable : profile_module::unstable);
    start(profile_module::walk);
    mode_flags |= mode_walk;
    return true;
}

bool InternalState::stop_inner_walk() {
    if (preprocessing) return false;
    mode_flags &= ~static_cast<unsigned>(mode_walk);
    stop(profile_module::walk);
    start(stable ? profile_module::stable : profile_module::unstable);
    return true;
}

// For a walk outside the search loop, where no phase profile is open to be paused.
bool InternalState::start_outer_walk() {
    if (preprocessing) return false;
    start(profile_module::walk);
    mode_flags |= mode_walk;
    return true;
}

bool InternalState::stop_outer_walk() {
    if (preprocessing) return false;
    mode_flags &= ~static_cast<unsigned>(mode_walk);
    stop(profile_module::walk);
    return true;
}

int InternalState::already_solved() {
    if (unsat || unsat_constraint) {
        log_line(log_info, "already_solved", __LINE__, [] { return "already inconsistent"; });
        return 20;
    }
    // Only a conflict at level 0 proves unsatisfiability, so earlier decisions are undone before
    // propagating.
    if (level() > 0) backtrack(0);
    if (!propagate()) {
        log_line(log_info, "already_solved", __LINE__, [] { return "root level propagation produces conflict"; });
        learn_empty_clause();
        return 20;
    }
    // Without variables and without a conflict nothing is left to satisfy.
    return max_var == 0 ? 10 : 0;
}

bool InternalState::preprocess_round(int) {
    if (unsat || max_var == 0) return false;
    start(profile_module::preprocess);
    ++stats.preprocessings;
    // Set around the three techniques so that start_simplifier and stop_simplifier leave the
    // search profiles alone, which are not open yet.
    preprocessing = true;
    const int64_t before = stats.active, bound = lim.elim_bound;
    if (opts.probe_use) probe(false);
    if (opts.elim_use) elim(false);
    if (opts.condition_use) condition(false);
    preprocessing = false;
    report('P');
    stop(profile_module::preprocess);
    if (unsat) return false;
    // Another round pays off only if variables disappeared or the elimination bound rose;
    // preprocess stops at the first round that returns false.
    return stats.active < before || lim.elim_bound > bound;
}

int InternalState::preprocess() {
    for (int round = 0; round < lim.preprocessing; ++round)
        if (!preprocess_round(round)) break;
    return unsat ? 20 : 0;
}

int InternalState::try_to_satisfy_formula_by_saved_phases() {
    force_saved_phase = true;
    int res = 0;
    while (!satisfied()) {
        if (decide() == 20) {
            res = 20;
            break;
        }
        if (!propagate()) {
            // A conflict only means that the saved phases do not fit. It is dropped instead of
            // analyzed, nothing is learned, and 0 leaves the question open.
            backtrack(0);
            conflict = nullptr;
            res = 0;
            break;
        }
    }
    if (res == 0 && satisfied()) res = 10;
    force_saved_phase = false;
    return res;
}

void InternalState::produce_failed_assumptions() {
    log_line(log_warning, "produce_failed_assumptions", __LINE__, [] { return "producing failing assumptions"; });
    while (!unsat) {
        // decide returning 20 without unsat means that an assumption failed. Until then conflicts
        // are analyzed as in normal search, which may instead prove the formula unsatisfiable by
        // itself.
        if (decide() == 20 && !unsat) {
            log_line(log_warning, "produce_failed_assumptions", __LINE__, [] { return "assumptions indeed failing"; });
            return;
        }
        if (unsat) break;
        while (!propagate() && !unsat) analyze();
    }
    log_line(log_warning, "produce_failed_assumptions", __LINE__,
             [] { return "formula is actually unsatisfiable unconditionally"; });
}

int InternalState::cdcl_loop_with_inprocessing() {
    start(profile_module::search);
    start(stable ? profile_module::stable : profile_module::unstable);
    report(stable ? '[' : '{');
    int res = 0;
    external_model_refused = false;
    // Each pass takes the first step that applies and then returns to propagate, so the later
    // steps run only on a fully propagated, conflict-free assignment. decide comes last, when
    // nothing else is due.
    while (!res) {
        if (out_of_memory) res = 101;
        else if (unsat || unsat_constraint) res = 20;
        else if (!propagate()) analyze();
        else if (iterating) iterate();
        else if (!external_propagate()) {
            if (unsat) res = 20;
            else analyze();
        } else if (unsat) res = 20;
        else if (satisfied()) {
            // An accepted check still needs satisfied() to hold afterwards; if it no longer does,
            // 0 keeps the loop going. A refused model ends it with 101.
            if (external_check_solution()) res = unsat ? 20 : (external_model_refused ? 101 : (satisfied() ? 10 : 0));
            else if (unsat) res = 20;
            else analyze();
        } else if (search_limits_hit()) break;
        else if (terminated_asynchronously(1)) res = 102;
        else if (restarting()) restart();
        else if (rephasing()) rephase();
        else if (reducing()) reduce();
        else if (probing()) probe(true);
        else if (subsuming()) subsume(true);
        else if (eliminating()) elim(true);
        else if (compacting()) compact();
        else if (conditioning()) condition(true);
        else res = decide();
    }
    // Memory may have run out during the very step that set res, so this overrides any other
    // result.
    if (out_of_memory) res = 101;
    report(stable ? ']' : '}');
    // stable may have flipped since the start; stabilizing exchanged the profiles at that moment,
    // so the current value names the open one.
    stop(stable ? profile_module::stable : profile_module::unstable);
    stop(profile_module::search);
    return res;
}

// Clears a pending termination request so that it does not end the next call, and tells whether
// there was one.
bool InternalState::reset_solving() {
    const bool was = terminate_requested.load(std::memory_order_seq_cst);
    if (was) {
        terminate_requested.store(false, std::memory_order_seq_cst);
#ifndef __SANITIZE_THREAD__  // the thread sanitizer models no fences; the store above is seq_cst
        std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
    }
    return was;
}

void InternalState::report_solving(int res) { report(res == 10 ? '1' : res == 20 ? '0' : '?'); }

int InternalState::solve(bool preprocess_only) {
    start(profile_module::solve);
    const size_t count = clauses.size() + static_cast<size_t>(absorbed_units);
    if (preprocess_only) {
        const int mv = max_var;
        log_line(log_info, "solve", __LINE__, [mv, count] {
            return zt::ssb("internal solving in preprocessing only mode: vars = %d,  clauses = %zd", mv, count).c_str();
        });
    }
    ++solve_calls;
    start_search_clock();
    global_timer = find_global_timer();
    // A global timer that has already stopped ends the call before any work. This return and the
    // next close the solve profile themselves.
    if (global_timer && !global_timer->running) {
        const std::string text = duration_text(now_us() - global_timer->start_time);
        log_line(log_warning, "solve", __LINE__, [&text] {
            return zt::ssb("%s solution aborted after global timeout: %s", "VAZA", text.c_str()).c_str();
        });
        stop(profile_module::solve);
        return 102;
    }
    if (out_of_memory) {
        log_line(log_error, "solve", __LINE__, [] { return "Solving refused: the solver ran out of memory earlier."; });
        stop(profile_module::solve);
        return 101;
    }
    init_report_limits();
    int res = already_solved();
    if (res == 0) res = restore_clauses();
    if (res == 0) {
        init_preprocessing_limits();
        // In preprocessing only mode the search stages are skipped, so their limits are not set,
        // and 0 is a normal outcome.
        if (!preprocess_only) init_search_limits();
        res = preprocess();
        if (!preprocess_only) {
            if (res == 0) res = local_search();
            if (res == 0) res = lucky_phases();
            if (res == 0) res = cdcl_loop_with_inprocessing();
        }
    }
    // The external check of a model takes place in the search loop. Running it from the root puts
    // a model found by an earlier stage through that check before 10 is returned.
    if (res == 10 && !preprocess_only && external_prop) {
        if (level() > 0) backtrack(0);
        res = cdcl_loop_with_inprocessing();
    }
    finalize();
    reset_solving();
    report_solving(res);
    stop(profile_module::solve);
    return res;
}

} // namespace vaza
