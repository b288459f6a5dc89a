// CDCL search of gs_solver: solve calls, search passes, restarts, reduction of the learnt
// clauses, level-0 simplification, the one-time strategy switch and the time limits.
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/dade/dade_env.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/gs_solver.h"

#include <algorithm>
#include <cmath>

namespace dade {

namespace {

// Worst clauses first; binary clauses last.
struct reduceDB_lt {
    // The comparator reads clauses through the arena, so sizes, LBDs and activities must not
    // change during a sort.
    const ClauseAllocator& ca;
    // LBD 8 sorts before LBD 5; at equal LBD the lower activity comes first. Two binary clauses
    // compare as equal, which keeps the order strict as std::sort requires.
    bool operator()(CRef x, CRef y) const {
        const Clause& a = ca[x];
        const Clause& b = ca[y];
        if (a.size() > 2 && b.size() == 2) return true;
        if (a.size() == 2) return false;
        if (a.lbd() > b.lbd()) return true;
        if (a.lbd() < b.lbd()) return false;
        return a.activity() < b.activity();
    }
};

// Same rule for binary clauses, but the others are ordered by activity alone.
struct reduceDBAct_lt {
    const ClauseAllocator& ca;
    bool operator()(CRef x, CRef y) const {
        const Clause& a = ca[x];
        const Clause& b = ca[y];
        if (a.size() > 2 && b.size() == 2) return true;
        if (a.size() == 2) return false;
        return a.activity() < b.activity();
    }
};

// Gives y to the power of the Luby exponent: for y = 2 and x = 0 to 6 the values are 1, 1, 2, 1,
// 1, 2, 4. The first loop finds the block of size 2^k - 1 that holds x, the second descends into
// the sub-block that ends at x.
double luby(double y, int x) {
    int size = 1, seq = 0;
    while (size < x + 1) {
        ++seq;
        size = 2 * size + 1;
    }
    while (size - 1 != x) {
        size = (size - 1) >> 1;
        --seq;
        x = x % size;
    }
    return std::pow(y, seq);
}

// The format must take four strings in this order: algorithm name, kind, elapsed time and limit.
void log_timeout(const char* function, const char* format, const char* kind, int64_t elapsed, uint64_t limit) {
    log_line(log_warning, function, __LINE__, [format, kind, elapsed, limit] {
        return zt::ssb(format, gs_solver::get_algorithm_name(), kind, flex_time(static_cast<uint64_t>(elapsed)),
                       flex_time(limit)).c_str();
    });
}

} // namespace

void gs_solver::sortLearnts() {
    // Promoted clauses leave their entry behind in learnt_clauses_, so those entries are removed
    // before sorting.
    compactPromoted();
    std::sort(learnt_clauses_.begin(), learnt_clauses_.end(), reduceDB_lt{arena_});
}

zt::result_status gs_solver::solveLimited(const zt::zt_vector<Lit>& assumps, bool do_simp, bool turn_off_simp) {
    if (!valid_lits(assumps, "solveLimited")) return zt::result_status::error;
    assumptions_.assign(assumps.begin(), assumps.end());
    return solve_(do_simp, turn_off_simp);
}

// Runs search passes until one gives an answer, a budget is used up or a time limit passes. An
// unknown status from a pass means a restart, and the loop goes on.
zt::result_status gs_solver::solve_(bool, bool) {
    using zt::result_status;
    if (arena_error_ || arena_.failed()) {
        arena_error_ = true;
        return result_status::error;
    }
    // An aborted solver keeps answering time-out: its clause set was never proven unsatisfiable.
    if (aborted_) return result_status::timeout;

    global_timer_ = find_global_timer();
    // A global timer that exists but no longer runs counts as expired, so the solve ends before
    // any search.
    if (global_timer_ && !global_timer_->running) {
        const int64_t elapsed = since_start(*global_timer_);
        log_line(log_warning, "solve_", __LINE__, [elapsed] {
            return zt::ssb("%s solution aborted after global timeout: %s", get_algorithm_name(),
                           flex_time(static_cast<uint64_t>(elapsed))).c_str();
        });
        return result_status::timeout;
    }

    if (!apply_memory_limit()) return result_status::error;

    // The limit is given in seconds and kept in microseconds, so 2.5 becomes 2500000; 0 stands for
    // no limit.
    solve_watch_.limit = static_cast<uint64_t>(search_time_limit_ * 1000000.0);
    watch_start(solve_watch_);
    // Old results are cleared before the ok_ test, so a solver already unsatisfiable answers with
    // an empty conflict_, meaning that no assumption is to blame.
    model_.clear();
    conflict_.clear();
    if (!ok_) {
        watch_stop(solve_watch_);
        return result_status::unsat;
    }
    // Assumptions that are already true open empty levels, so levels can exceed the variables.
    const size_t stamp_size = assignment_.size() + assumptions_.size() + 1;
    if (level_stamp_.size() < stamp_size) level_stamp_.resize(stamp_size, 0);

    ++solves_;
    int curr_restarts = 0;
    result_status status = result_status::unknown;
    for (;;) {
        int allowance = 0;
        // With restart_inc 2 and a factor of 100 the passes may take 100, 100, 200, 100 conflicts
        // and so on. Without Luby restarts the allowance stays 0 and is not read.
        if (opt_.luby_restart)
            allowance = static_cast<int>(opt_.luby_restart_factor * luby(opt_.restart_inc, curr_restarts));
        status = search(allowance);
        if (status != result_status::unknown || !withinBudget()) break;
        ++curr_restarts;

        bool local = false, global = false;
        if (solve_watch_.limit != 0 && solve_watch_.running) local = watch_cutoff_check(solve_watch_, true);
        if (global_timer_ && global_timer_->limit != 0 && global_timer_->running)
            global = watch_cutoff_check(*global_timer_, false);
        if (global || local) {
            // The trail goes back to level 0 before returning, and aborted_ makes later calls
            // answer time-out as well.
            cancelUntil(0);
            aborted_ = true;
            log_timeout("solve_", "%s solution aborted after <%s> timeout: %s {limit = %s}", global ? "global" : "local",
                        global ? since_start(*global_timer_) : span(solve_watch_),
                        global ? global_timer_->limit : solve_watch_.limit);
            watch_stop(solve_watch_);
            return result_status::timeout;
        }
    }
    watch_stop(solve_watch_);

    if (status == result_status::sat) {
        // The model has to be copied before cancelUntil(0) below wipes the assignment.
        model_.assign(assignment_.begin(), assignment_.end());
    } else if (status == result_status::unsat && conflict_.empty()) {
        // An empty conflict_ means the contradiction needs no assumption, so it holds for every
        // later call too. A failed assumption leaves at least one literal there and keeps ok_ set.
        ok_ = false;
    }
    cancelUntil(0);

    last_solve_seconds_ = static_cast<double>(span(solve_watch_)) / 1000000.0;
    if (status == result_status::sat) {
        ++sat_solves_;
        sat_seconds_ += last_solve_seconds_;
    } else if (status == result_status::unsat) {
        ++unsat_solves_;
        unsat_seconds_ += last_solve_seconds_;
    }
    return status;
}

// Takes the variables' share off the budget and gives the rest to the clause arena in 4-byte
// words. With 100 MiB and 4 MiB for variables, 96 MiB or 25165824 words remain.
bool gs_solver::apply_memory_limit() {
    if (opt_.max_memory <= 0) {
        arena_.region.set_limit_words(0);
        return true;
    }
    const uint64_t budget = static_cast<uint64_t>(opt_.max_memory) << 20;
    const uint64_t vars = static_cast<uint64_t>(nVars()) * variable_bytes;
    // The first test must come first: with vars above budget the unsigned subtraction would wrap
    // to a huge number.
    if (vars >= budget || (budget - vars) / sizeof(uint32_t) < arena_.size()) {
        log_out_of_memory();
        arena_error_ = true;
        return false;
    }
    arena_.region.set_limit_words((budget - vars) / sizeof(uint32_t));
    return true;
}

// A negative budget is switched off. Conflicts and propagations are compared with the running
// totals, and time in whole seconds, so 1.9 seconds counts as 1.
bool gs_solver::withinBudget() const {
    if (conflict_budget_ >= 0 && conflicts_ >= static_cast<uint64_t>(conflict_budget_)) return false;
    if (propagation_budget_ >= 0 && propagations_ >= static_cast<uint64_t>(propagation_budget_)) return false;
    if (time_budget_ >= 0 && since_start(solve_watch_) / 1000000 >= time_budget_) return false;
    return true;
}

namespace {
// A watch without a limit, or one that is stopped, never counts as expired.
bool reached(const stop_watch& w) { return w.limit != 0 && w.running && measured(w) >= static_cast<int64_t>(w.limit); }
} // namespace

// Only asks whether to stop and changes nothing, so simplifyAll can call it in the middle of its
// list. The backtracking and the log line belong to search_timed_out.
bool gs_solver::search_must_end() const {
    return zt::run_stop_requested() || (global_timer_ && reached(*global_timer_)) || reached(solve_watch_) ||
           reached(search_watch_);
}

// The pass's own limit, the solve's deadline and the global timer; the line states the time really
// spent since the solve (or the global timer) started.
bool gs_solver::search_timed_out() {
    if (zt::run_stop_requested()) {
        cancelUntil(0);
        aborted_ = true;
        log_line(log_warning, "search", __LINE__,
                 [] { return zt::ssb("%s search stopped on request", get_algorithm_name()).c_str(); });
        return true;
    }
    // One cause is chosen, the global timer before the solve and the solve before the pass, so
    // that the kind, elapsed time and limit in the message belong together.
    const bool global = global_timer_ && reached(*global_timer_);
    const bool solve = !global && reached(solve_watch_);
    const bool local = !global && !solve && reached(search_watch_);
    if (!local && !global && !solve) return false;

    if (local) watch_stop(search_watch_);
    cancelUntil(0);
    aborted_ = true;
    log_timeout("search", "%s search aborted after <%s> timeout: %s {limit = %s}",
                global ? "global" : solve ? "local" : "local search",
                global ? since_start(*global_timer_) : since_start(solve_watch_),
                global ? global_timer_->limit : solve ? solve_watch_.limit : search_watch_.limit);
    return true;
}

// Runs one pass up to a restart or an answer. Each round propagates; a conflict is analysed and
// learnt from, otherwise the pass may restart, simplify or reduce before it takes the next
// assumption or decision. nof_conflicts matters only for Luby restarts.
zt::result_status gs_solver::search(int nof_conflicts) {
    using zt::result_status;
    search_watch_.limit = static_cast<uint64_t>(search_time_limit_ * 1000000.0);
    watch_start(search_watch_);
    ++search_passes_;
    // Stops the pass's watch on each of the many ways out of this function.
    struct stop_on_exit {
        stop_watch& w;
        ~stop_on_exit() { watch_stop(w); }
    } guard{search_watch_};

    // Shortening needs level 0, so it waits for the start of the pass after a reduction.
    if (opt_.lcm && lcm_pending_) {
        sortLearnts();
        if (!simplifyAll()) return result_status::unsat;
        lcm_pending_ = 0;
    }

    bool blocked = false;
    int conflict_c = 0;
    bool decision_made = false;
    for (;;) {
        const CRef confl = propagate();
        // Comparing two counters is cheap, so the clock is read only after time_check_ticks of
        // propagation work.
        if (ticks_ >= next_time_check_) {
            next_time_check_ = ticks_ + time_check_ticks;
            if (search_timed_out()) return result_status::timeout;
        }

        if (confl != cref_undef) {
            fresh_descent_ = false;
            // Counts conflicts that follow another conflict with no decision in between;
            // adaptSolver uses this number to choose a strategy.
            if (!decision_made) ++stats_[23];
            stats_[5] += static_cast<uint64_t>(decisionLevel());
            stats_[2] += trail_.size();
            ++conflicts_;
            ++restart_conflicts_;
            if (conflicts_ % 5000 == 0 && opt_.var_decay < opt_.max_var_decay) opt_.var_decay += 0.01;
            if (conflicts_ % (10 * static_cast<uint64_t>(progress_step_)) == 0) {
                const uint64_t n = conflicts_;
                const double mb = static_cast<double>(peak_memory_bytes()) / 1048576.0;
                log_line(log_info, "search", __LINE__, [n, mb] {
                    return zt::ssb("     %s search: current number of conflicts = %zd   [mem %.0f MB]",
                                   get_algorithm_name(), static_cast<size_t>(n), mb).c_str();
                });
            }
            // A conflict with no open level involves no assumption. conflict_ stays empty, and
            // solve_ therefore marks the whole clause set unsatisfiable.
            if (decisionLevel() == 0) return result_status::unsat;
            if (opt_.adapt && conflicts_ == adapt_conflicts_) {
                // The strategy switch may delete learnt clauses, so the assignments they gave
                // reasons for above level 0 are undone first. The current conflict is dropped
                // unanalysed.
                cancelUntil(0);
                adaptSolver();
                opt_.adapt = false;
                return result_status::unknown;
            }

            trail_queue_.push(static_cast<uint32_t>(trail_.size()));
            // A trail much longer than usual suggests that a model is near, so clearing the LBD
            // queue postpones the restart. With a factor of 1.4 and an average of 1000, a trail of
            // 1500 does this.
            if (restart_conflicts_ > 10000 && lbd_queue_.isvalid() &&
                static_cast<double>(trail_.size()) > opt_.r_restart * trail_queue_.getavg()) {
                lbd_queue_.fastclear();
                ++stats_[15];
                if (!blocked) {
                    blocked = true;
                    ++stats_[16];
                    stats_[17] = search_passes_;
                }
            }

            int backtrack_level = 0;
            uint32_t lbd = 0, size = 0;
            // The analysis reads levels and reasons that the cancelUntil below erases.
            analyze(confl, learnt_clause_, aux_clause_, backtrack_level, lbd, size);
            stats_[26] += size;
            lbd_queue_.push(lbd);
            lbd_sum_ += lbd;
            cancelUntil(backtrack_level);

            if (drat_output_) addToDrat(learnt_clause_, true);
            if (learnt_clause_.size() == 1) {
                // The backtrack level of a unit clause is 0, so the literal becomes a fact and
                // needs no stored reason.
                uncheckedEnqueue(learnt_clause_[0]);
                ++stats_[12];
            } else {
                // A permanent clause never enters learnt_clauses_, so reduceDB does not consider
                // it for deletion.
                const bool permanent = opt_.chanseok_use && lbd <= static_cast<uint32_t>(opt_.chanseok_limit);
                const CRef cr =
                    arena_.alloc(learnt_clause_.data(), static_cast<uint32_t>(learnt_clause_.size()), !permanent);
                if (cr == cref_undef) {
                    set_arena_error();
                    cancelUntil(0);
                    return result_status::error;
                }
                Clause& c = arena_[cr];
                if (permanent) {
                    c.set_tier(true);
                    permanent_learnt_clauses_.push_back(cr);
                    ++stats_[6];
                } else {
                    c.set_lbd(lbd);
                    // The clause joins the list before its bump, so that a rescale started by this
                    // bump covers it too.
                    learnt_clauses_.push_back(cr);
                    claBumpActivity(c);
                }
                if (lbd <= 2) ++stats_[10];
                if (c.size() == 2) ++stats_[11];
                attachClause(cr);
                // After the backjump every literal but the first is false, so the clause is unit
                // at once. It serves as the reason, with the implied literal at position 0.
                uncheckedEnqueue(learnt_clause_[0], cr);
            }
            varDecayActivity();
            claDecayActivity();
            decision_made = false;
            ++conflict_c;
        } else {
            bool restart;
            // Luby passes end on their conflict count. Otherwise a restart comes when recent LBDs
            // are worse than the overall mean: a recent 10 times 0.8 is 8, which exceeds a mean of
            // 7.
            if (opt_.luby_restart)
                restart = conflict_c >= nof_conflicts;
            else
                restart = lbd_queue_.isvalid() &&
                          static_cast<double>(lbd_queue_.getavg()) * opt_.k_restart >
                              lbd_sum_ / static_cast<double>(restart_conflicts_);
            if (restart) {
                lbd_queue_.fastclear();
                // The estimate reads the trail and the level starts, so it comes before the
                // backtrack.
                progress_estimate_ = progressEstimate();
                fresh_descent_ = true;
                if (opt_.rand_phase_restart || opt_.fix_rand_phase_restart)
                    descent_phase_bits_ = static_cast<uint32_t>(random_.next()) ^
                                          (static_cast<uint32_t>(random_.next()) << 16);
                cancelUntil(0);
                return result_status::unknown;
            }

            if (decisionLevel() == 0 && !simplify()) return result_status::unsat;
            if (arena_error_) return result_status::error;

            bool due = false;
            if (opt_.glu_reduction)
                due = conflicts_ >= static_cast<uint64_t>(static_cast<uint32_t>(reduce_index_) *
                                                      static_cast<uint32_t>(reduce_interval_));
            else if (opt_.chanseok_use)
                due = learnt_clauses_.size() > static_cast<size_t>(opt_.first_reduce_db);
            if (due && !learnt_clauses_.empty()) {
                // With an interval of 2000 and 6100 conflicts the index becomes 4, so the next
                // reduction is due at 8000; if the interval then grows to 2300, it is due at 9200.
                reduce_index_ = static_cast<int32_t>(conflicts_ / static_cast<uint64_t>(reduce_interval_)) + 1;
                reduceDB();
                if (arena_error_) return result_status::error;
                lcm_pending_ = 1;
                if (!panicModeIsEnabled()) reduce_interval_ += opt_.inc_reduce_db;
            }

            Lit next = lit_undef;
            // Assumption i is decided when i levels are open. One that is already true still opens
            // an empty level, so that the level number keeps matching the index.
            while (decisionLevel() < static_cast<int>(assumptions_.size())) {
                const Lit p = assumptions_[static_cast<size_t>(decisionLevel())];
                const lbool v = value(p);
                if (v == l_True) {
                    newDecisionLevel();
                } else if (v == l_False) {
                    // The remaining assumptions cannot all hold. conflict_ receives the ones
                    // responsible, which tells solve_ that the clause set itself is not refuted.
                    analyzeFinal(neg(p), conflict_);
                    return result_status::unsat;
                } else {
                    next = p;
                    break;
                }
            }
            if (next == lit_undef) {
                ++decisions_;
                next = pickBranchLit();
                if (next == lit_undef) return result_status::sat;
            }
            // The level is opened first so that the literal is recorded as its first entry;
            // cancelUntil relies on these boundaries.
            newDecisionLevel();
            uncheckedEnqueue(next);
            decision_made = true;
        }
    }
}

// Deletes up to about half of the learnt clauses, worst first. Clauses of LBD or size 2 and below,
// protected clauses and current reasons are kept.
void gs_solver::reduceDB() {
    ++stats_[13];
    compactPromoted();
    const size_t n = learnt_clauses_.size();
    if (opt_.lcm && !opt_.chanseok_use) {
        std::sort(learnt_clauses_.begin(), learnt_clauses_.end(), reduceDBAct_lt{arena_});
        // The most active tenth is protected: with n = 1000 these are entries 900 to 999. It must
        // happen before the second sort, which changes the order.
        for (size_t i = n * 45 / 50; i < n; ++i) arena_[learnt_clauses_[i]].set_deletable(false);
    }
    size_t limit;
    if (opt_.chanseok_use) {
        std::sort(learnt_clauses_.begin(), learnt_clauses_.end(), reduceDBAct_lt{arena_});
        limit = n / 2;
    } else {
        std::sort(learnt_clauses_.begin(), learnt_clauses_.end(), reduceDB_lt{arena_});
        limit = n / 2;
        // If even the middle clause has a low LBD, the set is good and the next reduction is put
        // off; a low LBD at the last entry extends the interval again. The n > 0 test guards the
        // index n - 1.
        if (n > 0 && arena_[learnt_clauses_[n / 2]].lbd() <= 3) reduce_interval_ += opt_.spec_inc_reduce_db;
        if (n > 0 && arena_[learnt_clauses_[n - 1]].lbd() <= 5) reduce_interval_ += opt_.spec_inc_reduce_db;
    }
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
        const CRef cr = learnt_clauses_[i];
        Clause& c = arena_[cr];
        // A clause that is the reason for a current assignment must stay, or the analysis would
        // follow a reference to a removed clause.
        const bool is_locked = is_true(c[0]) && reason(var(c[0])) == cr;
        if (c.lbd() > 2 && c.size() > 2 && c.deletable() && !is_locked && i < limit) {
            removeClause(cr);
            ++stats_[7];
        } else {
            // Each protected clause moves the limit one entry further, so that protection does not
            // lower the number of candidates. Setting the flag again limits the protection to this
            // reduction.
            if (!c.deletable()) ++limit;
            c.set_deletable(true);
            learnt_clauses_[j++] = cr;
        }
    }
    learnt_clauses_.resize(j);
    checkGarbage();
}

// Must run at level 0, since it removes clauses for good on the strength of the current values.
// Returns false only when the clause set is contradictory.
bool gs_solver::simplify() {
    if (!ok_) return false;
    if (propagate() != cref_undef) {
        ok_ = false;
        return false;
    }
    // Without new level-0 facts there is nothing to remove, and while credit is left another pass
    // over all clauses would cost too much.
    if (static_cast<int>(trail_.size()) == trail_size_at_simplify_ || simplify_credit_ > 0) return true;

    removeSatisfied(learnt_clauses_);
    removeSatisfied(permanent_learnt_clauses_);
    removeSatisfied(clauses_);
    checkGarbage();

    zt::zt_vector<int>& vs = heap_rebuild_;
    // Variables assigned at level 0 keep their value for good, so the rebuilt heap leaves them out
    // and pickBranchLit need not pop them.
    vs.clear();
    for (int v = 0; v < nVars(); ++v)
        if (decision_[v] && is_undef(assignment_[v])) vs.push_back(v);
    decision_heap_.build(vs);

    trail_size_at_simplify_ = static_cast<int>(trail_.size());
    // The two counters hold literal totals, so a larger clause set earns more propagations before
    // the next pass.
    simplify_credit_ = static_cast<int64_t>(stats_[19] + stats_[20]);
    return true;
}

// Chooses new settings from the decisions per conflict and from the counters gathered so far. The
// caller runs it at level 0 and clears opt_.adapt, so it happens once.
void gs_solver::adaptSolver() {
    bool reinit = false;
    const double decpc = static_cast<double>(decisions_) / static_cast<double>(conflicts_);
    if (decpc <= static_cast<double>(1.2f)) {
        opt_.chanseok_use = true;
        opt_.chanseok_limit = 4;
        opt_.glu_reduction = true;
        reduce_interval_ = 2000;
        opt_.first_reduce_db = 2000;
        opt_.inc_reduce_db = 0;
        // Places the next reduction just ahead: at 100000 conflicts the index is 51, due at
        // 102000.
        reduce_index_ = static_cast<int32_t>(conflicts_ / 2000 + 1);
        reinit = true;
    }
    const uint64_t n = stats_[23];
    // A two-literal clause has an LBD of at most 2 and is counted in both, so the unsigned
    // difference cannot wrap. It gives the learnt clauses of low LBD that are not binary.
    const bool many = (stats_[10] - stats_[11]) > 20000;
    bool adjusted = false;
    if (n < 30000) {
        opt_.luby_restart = true;
        opt_.luby_restart_factor = 100;
        opt_.var_decay = opt_.max_var_decay = 0.999;
        if (many) opt_.var_decay = opt_.max_var_decay = 0.91;
        adjusted = true;
    } else if (n <= 54400) {
        if (many) {
            opt_.var_decay = opt_.max_var_decay = 0.91;
            adjusted = true;
        } else {
            adjusted = reinit;
        }
        // In the middle range with neither sign present, the settings and the learnt clauses stay
        // as they are.
        if (!adjusted) return;
    } else {
        opt_.chanseok_use = true;
        opt_.glu_reduction = true;
        opt_.chanseok_limit = 3;
        opt_.first_reduce_db = 30000;
        opt_.rand_phase_restart = true;
        opt_.var_decay = opt_.max_var_decay = 0.99;
        if (many) opt_.var_decay = opt_.max_var_decay = 0.91;
        adjusted = true;
    }
    if (adjusted) {
        // The LBD averages come from the old settings, so restarts begin with fresh figures.
        lbd_queue_.fastclear();
        lbd_sum_ = 0;
        restart_conflicts_ = 0;
    }
    compactPromoted();
    if (opt_.chanseok_use) {
        size_t j = 0;
        for (size_t i = 0; i < learnt_clauses_.size(); ++i) {
            const CRef cr = learnt_clauses_[i];
            Clause& c = arena_[cr];
            // Clauses within the new limit move to the permanent list, out of reach of later
            // reductions and of the clean-out below.
            if (c.lbd() <= static_cast<uint32_t>(opt_.chanseok_limit)) {
                c.set_tier(true);
                permanent_learnt_clauses_.push_back(cr);
            } else {
                learnt_clauses_[j++] = cr;
            }
        }
        learnt_clauses_.resize(j);
    }
    if (reinit) {
        // Whatever was not moved above is discarded, so the new strategy starts with the permanent
        // clauses alone.
        for (const CRef cr : learnt_clauses_) removeClause(cr);
        learnt_clauses_.clear();
        checkGarbage();
    }
}

// Weighs level i by (1 / nVars)^i, so early levels count most. With 10 variables, 4 set at level 0
// and 2 at level 1, the result is (4 + 0.1 * 2) / 10 = 0.42.
double gs_solver::progressEstimate() const {
    double progress = 0;
    const double F = 1.0 / nVars();
    for (int i = 0; i <= decisionLevel(); ++i) {
        // level_starts_ has no entry for level 0, so level i begins at entry i - 1, and the
        // current level ends with the trail.
        const int beg = i == 0 ? 0 : level_starts_[i - 1];
        const int end = i == decisionLevel() ? static_cast<int>(trail_.size()) : level_starts_[i];
        progress += std::pow(F, i) * (end - beg);
    }
    return progress / nVars();
}

} // namespace dade
