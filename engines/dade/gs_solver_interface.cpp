// Construction, variables, clause intake, result accessors and propagation probes of gs_solver.
#include "core/static_string.h"
#include "engines/dade/dade_env.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/dade_param.h"
#include "engines/dade/gs_solver.h"

#include <algorithm>

namespace dade {

namespace {
constexpr uint64_t default_seed = 91648253;
}

// Both watch tables get a predicate that points to this object's own arena_, and the decision heap
// compares through this object's activity_, so these members must stay at a fixed address for the
// solver's lifetime.
gs_solver::gs_solver(const std::string& name)
    : name_(name),
      arena_(arena_start_words),
      watches_(WatcherDeleted{&arena_}),
      binary_watches_(WatcherDeleted{&arena_}),
      decision_heap_(VarOrderLt{&activity_}),
      stats_(stats_count, 0) {
    reduce_interval_ = opt_.first_reduce_db;
    random_.seed(default_seed);
    witness_ = new_witness();
    // A failed first allocation is recorded instead of thrown; addClause_g then refuses every
    // clause.
    if (arena_.failed()) set_arena_error();
}

// The watch predicates and the heap order are rebuilt around this object's arena_ and activity_.
// Taking them over from the source would leave pointers into another solver, which may be
// destroyed first.
gs_solver::gs_solver(const gs_solver& o)
    : i_solver(),
      name_(o.name_),
      opt_(o.opt_),
      watches_(o.watches_, WatcherDeleted{&arena_}),
      binary_watches_(o.binary_watches_, WatcherDeleted{&arena_}),
      clauses_(o.clauses_),
      learnt_clauses_(o.learnt_clauses_),
      permanent_learnt_clauses_(o.permanent_learnt_clauses_),
      assignment_(o.assignment_),
      var_data_(o.var_data_),
      propagation_head_(o.propagation_head_),
      activity_(o.activity_),
      var_activity_step_(o.var_activity_step_),
      clause_activity_step_(o.clause_activity_step_),
      decision_heap_(o.decision_heap_, VarOrderLt{&activity_}),
      polarity_(o.polarity_),
      fixed_polarity_(o.fixed_polarity_),
      decision_(o.decision_),
      conflict_phase_(o.conflict_phase_),
      solution_based_phase_saving_(o.solution_based_phase_saving_),
      seen_(o.seen_),
      level_stamp_(o.level_stamp_),
      unit_count_(o.unit_count_),
      degenerate_count_(o.degenerate_count_),
      stats_(o.stats_),
      lbd_queue_(o.lbd_queue_),
      trail_queue_(o.trail_queue_),
      progress_estimate_(o.progress_estimate_),
      reduce_interval_(o.reduce_interval_),
      reduce_index_(o.reduce_index_),
      trail_size_at_simplify_(o.trail_size_at_simplify_),
      simplify_credit_(o.simplify_credit_),
      search_time_limit_(o.search_time_limit_),
      conflict_budget_(o.conflict_budget_),
      propagation_budget_(o.propagation_budget_),
      time_budget_(o.time_budget_),
      // The copy keeps a proven inconsistency and an abort: neither may turn into a new answer.
      ok_(o.ok_),
      aborted_(o.aborted_),
      arena_error_(o.arena_error_),
      incremental_(o.incremental_),
      nb_initial_vars_(o.nb_initial_vars_) {
    // Clause references are word offsets, so the copied clause lists, watchers and reasons stay
    // valid once the arena contents are here.
    o.arena_.copyTo(arena_);
    if (arena_.failed()) set_arena_error();
    // The copy starts at decision level 0: only the level-0 part of the trail is kept.
    const size_t keep = o.level_starts_.empty() ? o.trail_.size() : static_cast<size_t>(o.level_starts_[0]);
    // If the source has 10 trail entries and its first decision level starts at index 4, entries 0
    // to 3 are kept and the other 6 variables are unassigned again.
    trail_.assign(o.trail_.begin(), o.trail_.begin() + static_cast<long>(keep));
    for (size_t i = keep; i < o.trail_.size(); ++i) assignment_[var(o.trail_[i])] = l_Undef;
    // Variables that were assigned in the source may have left its heap, so each one just
    // unassigned is offered for decisions again.
    for (size_t i = keep; i < o.trail_.size(); ++i) insertVarOrder(var(o.trail_[i]));
    // The head may lie beyond the shortened trail: with 4 entries kept, a head of 10 becomes 4,
    // while a head of 2 stays so that pending propagation still happens.
    propagation_head_ = std::min<int>(propagation_head_, static_cast<int>(keep));
    // The copy restarts from the fixed seed and does not continue the source's random sequence.
    random_.seed(default_seed);
    witness_ = new_witness();
}

gs_solver::~gs_solver() = default;

// The clone goes through the copy constructor, so it starts at level 0 even when this solver is in
// the middle of a search.
std::shared_ptr<i_solver> gs_solver::clone() const { return std::make_shared<gs_solver>(*this); }

// Every per-variable array grows by one entry here, so all of them stay indexable by the same
// variable number. A new per-variable array needs its own push_back here and a place in the copy
// constructor.
int gs_solver::newVar(bool sign_pol, bool dvar) {
    const int v = nVars();
    // Each variable owns two literals and so two watch lists: creating variable 3 asks for 8
    // slots.
    watches_.resize_slots(2 * static_cast<size_t>(v) + 2);
    binary_watches_.resize_slots(2 * static_cast<size_t>(v) + 2);
    assignment_.push_back(l_Undef);
    var_data_.push_back(VarData{cref_undef, 0});
    // Tiny random starting values break ties between variables that have not yet been active,
    // without outweighing real activity.
    activity_.push_back(opt_.rnd_init_act ? random_.fraction() * 0.00001 : 0.0);
    seen_.push_back(0);
    level_stamp_.push_back(0);
    polarity_.push_back(sign_pol ? 1 : 0);
    fixed_polarity_.push_back(0);
    conflict_phase_.push_back(0);
    decision_.push_back(0);
    // A variable is on the trail at most once, so room for v + 1 entries is enough. Doubling
    // avoids a reallocation per variable: at capacity 64, creating variable 64 needs 65 entries
    // and reserves 128.
    if (trail_.capacity() < static_cast<size_t>(v) + 1) trail_.reserve(std::max<size_t>({2 * trail_.capacity(), 64, static_cast<size_t>(v) + 1}));
    if (dvar) {
        decision_[v] = 1;
        ++stats_[18];
    }
    insertVarOrder(v);
    return v;
}

// Only room is made: no variable is created, and newVar must still be called for each one. The
// watch tables are actually resized, not merely reserved, which is why a smaller n is turned away.
void gs_solver::reserve_vars(size_t n) {
    if (n < static_cast<size_t>(nVars())) return;   // would drop existing watch lists
    watches_.resize_slots(2 * n + 2);
    binary_watches_.resize_slots(2 * n + 2);
    assignment_.reserve(n + 1);
    var_data_.reserve(n + 1);
    activity_.reserve(n + 1);
    seen_.reserve(n + 1);
    level_stamp_.reserve(n + 1);
    polarity_.reserve(n + 1);
    fixed_polarity_.reserve(n + 1);
    decision_.reserve(n + 1);
    conflict_phase_.reserve(n + 1);
    trail_.reserve(n + 1);
    decision_heap_.reserve(n + 1);
}

// addClause_g sorts and shrinks its argument in place, so the caller's literals are first copied
// to scratch_clause_. The fixed-size variants share that buffer, and its contents last only until
// the next call.
bool gs_solver::addClause(const zt::zt_vector<Lit>& ps) {
    scratch_clause_.assign(ps.begin(), ps.end());
    return addClause_g(scratch_clause_);
}
// An empty clause cannot be satisfied, so this makes the solver permanently inconsistent and
// returns false.
bool gs_solver::addEmptyClause() {
    scratch_clause_.clear();
    return addClause_g(scratch_clause_);
}
bool gs_solver::addClause1(Lit p) {
    scratch_clause_.clear();
    scratch_clause_.push_back(p);
    return addClause_g(scratch_clause_);
}
bool gs_solver::addClause2(Lit p, Lit q) {
    scratch_clause_.clear();
    scratch_clause_.push_back(p);
    scratch_clause_.push_back(q);
    return addClause_g(scratch_clause_);
}
bool gs_solver::addClause3(Lit p, Lit q, Lit r) {
    scratch_clause_.clear();
    scratch_clause_.push_back(p);
    scratch_clause_.push_back(q);
    scratch_clause_.push_back(r);
    return addClause_g(scratch_clause_);
}

// Call this at decision level 0: literals that are false now are dropped for good, and a unit is
// assigned for good. A false result has several causes. Inconsistency clears ok_, a failed arena
// sets arena_error_, and an invalid literal changes neither.
bool gs_solver::addClause_g(zt::zt_vector<Lit>& ps) {
    if (arena_error_ || arena_.failed()) {
        arena_error_ = true;
        return false;
    }
    if (!ok_ || ps.empty()) {
        ok_ = false;
        return false;
    }
    if (!valid_lits(ps, "addClause_g")) return false;
    // Sorting brings equal and complementary literals next to each other, so comparing with the
    // last kept literal p is enough to find both.
    std::sort(ps.begin(), ps.end());
    bool had_value = false;
    if (drat_output_) {
        drat_original_.assign(ps.begin(), ps.end());
        // Values are noted before the loop shrinks ps. A true literal makes the loop return early,
        // so at the proof step had_value means that false literals were dropped.
        for (const Lit l : ps) had_value = had_value || !is_undef(value(l));
    }
    Lit p = lit_undef;
    size_t j = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        const Lit l = ps[i];
        const lbool v = value(l);
        // A clause that is already true or holds both l and its negation adds no constraint. It is
        // counted and accepted without being stored.
        if (v == l_True || l == neg(p)) {
            ++degenerate_count_;
            return true;
        }
        // Kept literals are packed to the front: sorted input 4, 6, 6, 9 with 4 false leaves 6, 9.
        if (v != l_False && l != p) ps[j++] = p = l;
    }
    ps.resize(j);
    if (drat_output_ && had_value) {
        // The shortened clause goes into the proof before the original is deleted, since a checker
        // needs the original to derive it.
        addToDrat(ps, true);
        addToDrat(drat_original_, false);
    }
    // Every literal was false, so the clause contradicts the assignments already made.
    if (ps.empty()) {
        ok_ = false;
        return false;
    }
    if (ps.size() == 1) {
        // Units never enter the arena or clauses_; they live on as trail entries. Propagating at
        // once reveals a contradiction here instead of in the next search.
        uncheckedEnqueue(ps[0]);
        ++unit_count_;
        ok_ = propagate() == cref_undef;
        return ok_;
    }
    const CRef cr = arena_.alloc(ps.data(), static_cast<uint32_t>(ps.size()), false);
    if (cr == cref_undef) {
        // ok_ stays untouched, because running out of room says nothing about satisfiability.
        set_arena_error();
        return false;
    }
    clauses_.push_back(cr);
    attachClause(cr);
    // A passed global time limit marks the solver aborted; the clause is stored all the same and
    // only a real inconsistency is reported as false.
    check_global_timer("Adding clauses");
    return ok_;
}

// Returns true while work may go on, which includes having no timer, a limit of 0 or a timer that
// is not running. Once the limit is reached, aborted_ is set and this function never clears it.
bool gs_solver::check_global_timer(const char* where) {
    if (!global_timer_ || global_timer_->limit == 0 || !global_timer_->running) return true;
    if (measured(*global_timer_) < static_cast<int64_t>(global_timer_->limit)) return true;
    aborted_ = true;
    const uint64_t limit = global_timer_->limit;
    const int64_t shown = since_start(*global_timer_);
    log_line(log_warning, "check_global_timer", __LINE__, [where, limit, shown] {
        return zt::ssb("%s aborted after <%s> timeout: %s {limit = %s}", where, "global",
                       flex_time(static_cast<uint64_t>(shown)), flex_time(limit)).c_str();
    });
    return false;
}

// Literals of variables that were never created are refused with an error line.
bool gs_solver::valid_lits(const zt::zt_vector<Lit>& lits, const char* function) const {
    const int n = nVars();
    for (const Lit l : lits) {
        // The sign test comes first, so var() is not applied to a negative literal. The first bad
        // literal ends the scan, giving one error line per call.
        if (l >= 0 && var(l) < n) continue;
        log_line(log_error, function, __LINE__,
                 [l, n] { return zt::ssb("Invalid literal (%d) for %d variables.", l, n).c_str(); });
        return false;
    }
    return true;
}

// An index past the model gives l_Undef, the same value an undecided entry would have, so only the
// log line tells them apart.
lbool gs_solver::get_model_item(size_t v) const {
    if (v < model_.size()) return model_[v];
    log_line(log_error, "get_model_item", __LINE__,
             [v] { return zt::ssb("Invalid solver model index (%d).", static_cast<int>(v)).c_str(); });
    return l_Undef;
}

// Zero is ambiguous: it comes back for a satisfied clause and also when all literals are false.
// True, open, open gives 0; false, open, open gives 2; false, false gives 0. isUnsatisfied
// separates the cases.
uint32_t gs_solver::unassignedLiterals(const zt::zt_vector<Lit>& c) const {
    uint32_t n = 0;
    for (const Lit l : c) {
        const lbool v = value(l);
        if (v == l_True) return 0;
        if (is_undef(v)) ++n;
    }
    return n;
}

// An empty clause counts as unsatisfied, as no literal stops the loop.
bool gs_solver::isUnsatisfied(const zt::zt_vector<Lit>& c) const {
    for (const Lit l : c)
        if (value(l) != l_False) return false;
    return true;
}

// The result says whether the literals can be assumed without a conflict. implied is emptied
// first, so a refused call leaves no old entries behind.
bool gs_solver::prop_check(const zt::zt_vector<Lit>& lits, zt::zt_vector<Lit>& implied, int phase_level) {
    implied.clear();
    return probe(lits, &implied, phase_level);
}

bool gs_solver::prop_confl_check(const zt::zt_vector<Lit>& lits, int phase_level) {
    return probe(lits, nullptr, phase_level);
}

// Assumes the literals one level each, propagating after each, and undoes everything; the phase
// saving of the undo follows phase_level.
bool gs_solver::probe(const zt::zt_vector<Lit>& lits, zt::zt_vector<Lit>* implied, int phase_level) {
    // False also comes back for an inconsistent solver or an invalid literal, before any state is
    // changed.
    if (!ok_ || !valid_lits(lits, "prop_check")) return false;
    const int saved_phase = opt_.phase_saving;
    opt_.phase_saving = phase_level;
    // The probe may start above level 0; it returns to exactly this level, keeping the caller's
    // decisions.
    const int base = decisionLevel();
    bool result = true;
    CRef confl = cref_undef;
    for (const Lit l : lits) {
        const lbool v = value(l);
        // An earlier assumption, or the state before the probe, already refutes this literal. No
        // clause is in conflict then, so confl stays undefined.
        if (v == l_False) {
            result = false;
            break;
        }
        // Literals that already hold open no level, so the number of new levels can be smaller
        // than the number of literals.
        if (v == l_True) continue;
        newDecisionLevel();
        uncheckedEnqueue(l);
        confl = propagate();
        if (confl != cref_undef) {
            result = false;
            break;
        }
    }
    if (decisionLevel() > base) {
        if (implied != nullptr) {
            // The first new level marks where the probe's assignments begin. If the trail had 5
            // entries before it, copying starts at index 5, so the list holds the assumed literals
            // as well as their consequences. This must happen before the undo shortens the trail.
            for (size_t i = static_cast<size_t>(level_starts_[static_cast<size_t>(base)]); i < trail_.size(); ++i)
                implied->push_back(trail_[i]);
            // On a conflict, the first literal of the conflicting clause is added too, although it
            // is false under the trail just copied.
            if (confl != cref_undef) implied->push_back(arena_[confl][0]);
        }
        cancelUntil(base);
    }
    // The setting is restored only after cancelUntil, because the undo has to run with the probe's
    // phase level.
    opt_.phase_saving = saved_phase;
    return result;
}

// The request is only logged as an error; incremental_ keeps its value.
void gs_solver::setIncrementalMode() {
    log_line(log_error, "setIncrementalMode", __LINE__, [] {
        return zt::ssb("%s", "Trying to set incremental mode, but not compiled properly for this.").c_str();
    });
}

// An unknown index gives 0 and an error line, so a caller cannot tell it from a real count of zero
// by the result alone.
uint64_t gs_solver::get_stat(size_t index) const {
    if (index < stats_.size()) return stats_[index];
    log_line(log_error, "get_stat", __LINE__,
             [index] { return zt::ssb("Invalid solver statistics index (%d).", static_cast<int>(index)).c_str(); });
    return 0;
}

// Without a parameter manager the options keep their present values, but the queues are still
// sized and proof output is still reset. Call it before search, since it resizes the restart
// queues and may reseed the generator.
bool gs_solver::init() {
    const zt::global_root* root = zt::global_root::s_instance;
    zt::store::i_param_manager* pm = root != nullptr ? root->param_manager() : nullptr;
    if (pm != nullptr) {
        using P = dade_param;
        verbosity_ = pm->get_int(P::verbose_level);
        if (root->log_manager() != nullptr) root->log_manager()->set_module_verbose(zt::logs::dade, verbosity_);
        opt_.k_restart = pm->get_double(P::k_restart);
        opt_.r_restart = pm->get_double(P::r_restart);
        opt_.var_decay = pm->get_double(P::var_decay);
        opt_.max_var_decay = pm->get_double(P::max_var_decay);
        opt_.clause_decay = pm->get_double(P::clause_decay);
        opt_.rand_var_freq = pm->get_double(P::rand_var_freq);
        opt_.garbage_frac = pm->get_double(P::garbage_frac);
        opt_.chanseok_use = pm->get_bool(P::chanseok_use);
        opt_.glu_reduction = pm->get_bool(P::glu_reduction);
        opt_.luby_restart = pm->get_bool(P::luby_restart);
        opt_.adapt = pm->get_bool(P::adapt);
        opt_.fix_rand_phase_restart = pm->get_bool(P::fix_rand_phase_restart);
        opt_.force_unsat = pm->get_bool(P::force_unsat);
        opt_.lcm = pm->get_bool(P::lcm);
        opt_.lcm_update_lbd = pm->get_bool(P::lcm_update_lbd);
        opt_.size_lbd_queue = pm->get_int(P::size_lbd_queue);
        opt_.size_trail_queue = pm->get_int(P::size_trail_queue);
    }
    // The queue lengths come from opt_, so both sizes must have been read by this point.
    lbd_queue_.init_size(static_cast<uint32_t>(opt_.size_lbd_queue));
    trail_queue_.init_size(static_cast<uint32_t>(opt_.size_trail_queue));
    if (pm != nullptr) {
        using P = dade_param;
        opt_.first_reduce_db = pm->get_int(P::first_reduce_db);
        opt_.lbd_frozen_clause = pm->get_int(P::lbd_frozen_clause);
        opt_.chanseok_limit = pm->get_int(P::chanseok_limit);
        opt_.size_minim_clause = pm->get_int(P::size_minim_clause);
        opt_.lbd_minim_clause = pm->get_int(P::lbd_minim_clause);
        opt_.ccmin_mode = pm->get_int(P::ccmin_mode);
        opt_.phase_saving = pm->get_int(P::phase_saving);
        opt_.restart_inc = pm->get_int(P::restart_inc);
        opt_.luby_restart_factor = pm->get_int(P::luby_restart_factor);
        opt_.rand_phase_restart = pm->get_int(P::rand_phase_restart) != 0;
        // With chanseok_use set, both increments are forced to zero and their configured values
        // are not read. The flag itself was loaded in the first block; the last branch applies the
        // same rule when there is no manager.
        if (opt_.chanseok_use) {
            opt_.inc_reduce_db = opt_.spec_inc_reduce_db = 0;
        } else {
            opt_.inc_reduce_db = pm->get_int(P::inc_reduce_db);
            opt_.spec_inc_reduce_db = pm->get_int(P::spec_inc_reduce_db);
        }
        opt_.rnd_init_act = pm->get_bool(P::rnd_init_act);
        // This replaces the constructor's default seed, so random activities drawn by newVar
        // before init do not depend on rand_seed.
        random_.seed(static_cast<uint64_t>(pm->get_int(P::rand_seed)));
        opt_.witness_output = pm->get_bool(P::witness_output);
        opt_.max_memory = pm->get_int64(P::max_memory);
    } else if (opt_.chanseok_use) {
        opt_.inc_reduce_db = opt_.spec_inc_reduce_db = 0;
    }
    progress_step_ = 10000;
    // Proof output is switched off here, so it has to be enabled after init, not before.
    drat_output_ = drat_binary_ = false;
    if (pm != nullptr) set_search_time_limit(pm->get_double(dade_param::search_time_limit));
    return true;
}

} // namespace dade
