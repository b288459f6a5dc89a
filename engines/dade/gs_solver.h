#pragma once
// gs_solver: the DADE CDCL SAT solver (two-watched-literal propagation with blockers and a
// separate binary table, first-UIP learning with recursive and binary minimisation, LBD/Luby
// restarts with blocking, two-tier learnt database with reduction and learnt-clause
// vivification, VSIDS with phase saving, assumptions with final conflicts).
// Owns its arena, watch tables and per-variable arrays. One thread at a time; nothing is locked.
// Randomness comes from the solver's own generator, so solvers never disturb each other.
// Propagation and analysis allocate nothing once the per-variable arrays are sized.
#include "engines/dade/bounded_queue.h"
#include "engines/dade/clause_arena.h"
#include "engines/dade/heap.h"
#include "engines/dade/i_solver.h"
#include "engines/dade/occ_lists.h"
#include "engines/dade/stop_watch.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zt::sat {
class cnf_parser;
}
namespace zt::wit {
class witness_data;
}

namespace dade {

// Option fields, named after their parameter keys; the values are the solver's own defaults
// before init() copies the parameter table into them.
struct gs_options {
    double k_restart = 0.8;
    double r_restart = 1.4;
    double size_lbd_queue = 50.0;
    double size_trail_queue = 5000.0;
    int32_t first_reduce_db = 2000;
    int32_t inc_reduce_db = 300;
    int32_t spec_inc_reduce_db = 1000;
    int32_t lbd_frozen_clause = 30;
    bool chanseok_use = false;
    int32_t chanseok_limit = 5;
    int64_t size_minim_clause = 30;
    int32_t lbd_minim_clause = 6;
    bool lcm = false;
    bool lcm_update_lbd = false;
    double var_decay = 0.8;
    double max_var_decay = 0.95;
    double clause_decay = 0.999;
    double rand_var_freq = 0.0;
    int32_t ccmin_mode = 2;
    int32_t phase_saving = 2;
    bool rnd_init_act = false;
    double garbage_frac = 0.2;
    bool glu_reduction = true;
    int32_t restart_inc = 2;
    bool luby_restart = false;
    bool adapt = true;
    int32_t luby_restart_factor = 100;
    bool rand_phase_restart = false;
    bool fix_rand_phase_restart = false;
    bool force_unsat = true;
    bool witness_output = false;
    int64_t max_memory = 20000;   // megabytes for variables and clauses, 0 for no limit
};

// Small generator with the range of the C library's rand() (0 .. 2147483647), per solver.
class solver_random {
public:
    void seed(uint64_t s) { state_ = s * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull; }
    int32_t next() {   // splitmix64, top 31 bits
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<int32_t>(z >> 33);
    }
    double fraction() { return static_cast<double>(next()) / 2147483647.0; }

private:
    uint64_t state_ = 0;
};

// Number of variable v in a renumbering map (-1 = not numbered yet); new variables take max++.
int mapVar(int v, zt::zt_vector<int>& map, int& max);

class gs_solver final : public i_solver {
public:
    struct Watcher {
        CRef cref;
        Lit blocker;
        bool operator==(const Watcher& w) const { return cref == w.cref; }
    };
    struct WatcherDeleted {
        const ClauseAllocator* ca;
        bool operator()(const Watcher& w) const { return (*ca)[w.cref].mark() == 1; }
    };
    struct VarData {
        CRef reason;
        int level;
    };
    struct VarOrderLt {
        const zt::zt_vector<double>* activity;
        bool operator()(int x, int y) const { return (*activity)[x] > (*activity)[y]; }
    };

    static constexpr size_t stats_count = 27;
    // Memory of one variable: the watch lists of its two literals in both tables, its value,
    // reason, level, activity, phases, marks, trail and heap slots.
    static constexpr uint64_t variable_bytes = 144;
    static constexpr uint32_t arena_start_words = 0x100000;

    explicit gs_solver(const std::string& name);
    gs_solver(const gs_solver& other);
    gs_solver& operator=(const gs_solver&) = delete;
    ~gs_solver() override;

    static const char* get_algorithm_name() { return "DADE"; }

    // i_solver. init() copies the dade. parameters into the option fields; without a service
    // root the option fields are kept as they are.
    bool init() override;
    std::shared_ptr<i_solver> clone() const override;
    const std::string& get_sat_name() const override { return name_; }
    int newVar(bool polarity = true, bool decision = true) override;
    uint32_t clauses() const override {
        return static_cast<uint32_t>(degenerate_count_ + unit_count_ + clauses_.size());
    }
    uint64_t unit_clauses() const override { return unit_count_; }
    uint64_t degenerate_clauses() const override { return degenerate_count_; }
    int nVars() const override { return static_cast<int>(assignment_.size()); }
    lbool get_value_v(Lit p) const override { return static_cast<lbool>(assignment_[var(p)] ^ sign(p)); }
    bool addClause(const zt::zt_vector<Lit>& ps) override;
    bool addEmptyClause() override;
    bool addClause1(Lit p) override;
    bool addClause2(Lit p, Lit q) override;
    bool addClause3(Lit p, Lit q, Lit r) override;
    bool addClause_g(zt::zt_vector<Lit>& ps) override;
    bool check_global_timer(const char* where) override;
    const zt::zt_vector<lbool>& get_model() const override { return model_; }
    zt::zt_vector<lbool>& get_model() override { return model_; }
    lbool get_model_item(size_t v) const override;
    const zt::zt_vector<Lit>& get_conflict_list() const override { return conflict_; }
    zt::result_status solveLimited(const zt::zt_vector<Lit>& assumps, bool do_simp, bool turn_off_simp) override;
    void set_build_error(bool value) override { build_error_ = value; }
    void reserve_vars(size_t n) override;
    void reserve_clauses(size_t n) override { clauses_.reserve(n); }
    void setPolarity(int v, bool b) override {
        if (v < 0 || v >= nVars()) return;
        polarity_[v] = b;
        fixed_polarity_[v] = 1;
    }
    void resetActivity(size_t v) override {
        if (v < activity_.size()) activity_[v] = 0.0;
    }
    // False once the clause set is known unsatisfiable or after a time-out.
    bool okay() const override { return ok_ && !aborted_; }
    bool is_aborted() const override { return aborted_; }
    void setTimeBudget(int64_t seconds) override { time_budget_ = seconds; }
    void budgetOff() override { conflict_budget_ = propagation_budget_ = time_budget_ = -1; }
    void set_search_time_limit(double seconds) override { search_time_limit_ = seconds; }
    double get_search_time_limit() const override { return search_time_limit_; }
    void set_verbosity(int v) override { verbosity_ = v; }
    void resetFixes() override { fixed_polarity_.fill(0); }
    void setSolutionBasedPhaseSaving(bool b) override { solution_based_phase_saving_ = b; }
    void user_phase_clear() override { user_phase_saving_.clear(); }
    zt::zt_vector<lbool>& get_user_phase_saving() override { return user_phase_saving_; }
    uint64_t get_solves() const override { return solves_; }
    uint32_t unassignedLiterals(const zt::zt_vector<Lit>& c) const override;
    bool isUnsatisfied(const zt::zt_vector<Lit>& c) const override;
    zt::result_status solve_(bool do_simp, bool turn_off_simp) override;

    // Internal virtual slots (only the solver itself calls them).
    virtual void garbageCollect();
    virtual void parallelImportClauseDuringConflictAnalysis(Clause&, CRef) {}
    virtual bool parallelImportClauses() { return false; }
    virtual void parallelImportUnaryClauses() {}
    virtual void parallelExportUnaryClause(Lit) {}
    virtual void parallelExportClauseDuringSearch(Clause&) {}
    virtual bool parallelJobIsFinished() { return false; }
    virtual bool panicModeIsEnabled() { return false; }
    virtual void reduceDB();
    virtual void relocAll(ClauseAllocator& to);
    virtual void printIncrementalStats() {}

    // Propagation probes: assume lits one by one (one level each) and propagate.
    bool prop_check(const zt::zt_vector<Lit>& lits, zt::zt_vector<Lit>& implied, int phase_level);
    bool prop_confl_check(const zt::zt_vector<Lit>& lits, int phase_level);

    void setIncrementalMode();
    void initNbInitialVars(int n) { nb_initial_vars_ = n; }
    bool isIncremental() const { return incremental_ != 0; }

    uint64_t get_stat(size_t index) const;
    // Reads the DIMACS file named by the CNF reader with DADE's own reader into the reader's
    // storage; the solver itself stays empty. False without a reader or on a reading failure.
    bool parse_dimacs();
    // Variables the input declares; the witness has this length even when the clauses use fewer
    // (the solver then holds only the used ones; the others are false in the answer).
    void set_declared_variables(uint64_t n) { declared_variables_ = n; }
    // Seconds of the last solve that ran its search to the end (0 before any).
    double last_solve_seconds() const { return last_solve_seconds_; }
    // Empties the assumptions that solve_ would use (those of the last solveLimited).
    void clear_assumptions() { assumptions_.clear(); }
    // The framework's CNF reader of the engine (may be empty); its storage names the input file.
    void set_cnf_parser(const std::shared_ptr<zt::sat::cnf_parser>& parser) { cnf_parser_ = parser; }
    const std::shared_ptr<zt::sat::cnf_parser>& get_cnf_parser() const { return cnf_parser_; }
    // The answer record shared with the engine frame (a new one per solver and per copy).
    const std::shared_ptr<zt::wit::witness_data>& get_witness_data() const { return witness_; }
    // Fills the witness from the model and prints it as the witness parameters ask; false when
    // nothing was printed.
    bool print_model(zt::result_status status);
    void printStats() const;
    // DIMACS dump of the problem clauses not satisfied at level 0 (false literals left out),
    // the given assumptions as unit clauses first; variables renumbered from 1 in order of
    // appearance. False when a file cannot be opened or a satisfied clause was left out.
    bool toDimacs(const char* path, const zt::zt_vector<Lit>& assumps);
    bool toDimacs(std::FILE* f, const zt::zt_vector<Lit>& assumps);
    bool toDimacs(std::FILE* f, Clause& c, zt::zt_vector<int>& map, int& max);
    // DRAT lines (text or binary form) to the proof stream; nothing opens one in this system.
    void addToDrat(const zt::zt_vector<Lit>& lits, bool add);
    static bool write_string_to_file(const std::string& text, std::FILE* f);
    bool write_string_to_file(const std::string& text);
    static void write_lit_to_string(int value, std::string& out);

    // Options (filled by init() from the parameters; tests may set them directly before solving).
    gs_options& options() { return opt_; }
    const gs_options& options() const { return opt_; }
    void set_random_seed(uint64_t s) { random_.seed(s); }
    // True after the arena could not grow; every solve then returns the error status.
    bool has_error() const { return arena_error_; }

    uint64_t conflicts() const { return conflicts_; }
    uint64_t decisions() const { return decisions_; }
    uint64_t propagations() const { return propagations_; }
    uint64_t search_passes() const { return search_passes_; }
    int64_t conflict_budget() const { return conflict_budget_; }
    int64_t propagation_budget() const { return propagation_budget_; }
    void setConfBudget(int64_t x) { conflict_budget_ = x; }
    void setPropBudget(int64_t x) { propagation_budget_ = x; }
    size_t learnts_size() const { return learnt_clauses_.size(); }
    size_t permanent_learnts_size() const { return permanent_learnt_clauses_.size(); }
    const ClauseAllocator& arena() const { return arena_; }
    int decisionLevel() const { return static_cast<int>(level_starts_.size()); }

private:
    friend struct gs_solver_test_access;

    // --- assignment helpers (hot) ---
    lbool value(Lit p) const { return static_cast<lbool>(assignment_[var(p)] ^ sign(p)); }
    bool is_true(Lit p) const { return value(p) == l_True; }
    bool is_false(Lit p) const { return value(p) == l_False; }
    CRef reason(int v) const { return var_data_[v].reason; }
    int level(int v) const { return var_data_[v].level; }
    void uncheckedEnqueue(Lit p, CRef from = cref_undef) {
        const int v = var(p);
        assignment_[v] = static_cast<lbool>(sign(p));
        var_data_[v] = VarData{from, decisionLevel()};
        trail_.push_back(p);
    }
    void newDecisionLevel() { level_starts_.push_back(static_cast<int>(trail_.size())); }
    bool locked(const Clause& c) const;

    // --- clause database (gs_solver_clauses.cpp) ---
    void attachClause(CRef cr);
    void detachClause(CRef cr, bool strict = false);
    void removeClause(CRef cr, bool flag = false);
    bool satisfied(const Clause& c) const;
    void removeSatisfied(zt::zt_vector<CRef>& cs);
    void compactPromoted();
    void checkGarbage();
    void set_arena_error();

    // --- propagation, analysis, decisions (gs_solver_propagate.cpp) ---
    CRef propagate();
    template <bool full>
    CRef propagate_core();
    void cancelUntil(int level);
    Lit pickBranchLit();
    void analyze(CRef confl, zt::zt_vector<Lit>& out_learnt, zt::zt_vector<Lit>& aux_out, int& out_btlevel,
                 uint32_t& lbd, uint32_t& szWithoutSelectors);
    bool litRedundant(Lit p, uint32_t abstract_levels);
    void minimisationWithBinaryResolution(zt::zt_vector<Lit>& out_learnt);
    void analyzeFinal(Lit p, zt::zt_vector<Lit>& out_conflict);
    // Number of distinct decision levels among the first n literals (used from several files, so
    // defined here).
    template <typename Lits>
    uint32_t computeLBD(const Lits& lits, uint32_t n) {
        uint32_t nblevels = 0;
        ++stamp_counter_;
        for (uint32_t i = 0; i < n; ++i) {
            const int l = level(var(lits[i]));
            if (level_stamp_[l] != stamp_counter_) {
                level_stamp_[l] = stamp_counter_;
                ++nblevels;
            }
        }
        return nblevels;
    }
    void insertVarOrder(int x) {
        if (!decision_heap_.inHeap(x) && decision_[x]) decision_heap_.insert(x);
    }
    void varBumpActivity(int v);
    void claBumpActivity(Clause& c);
    void varDecayActivity() { var_activity_step_ *= 1.0 / opt_.var_decay; }
    void claDecayActivity() { clause_activity_step_ *= 1.0 / opt_.clause_decay; }
    uint32_t abstractLevel(int v) const { return 1u << (level(v) & 31); }

    // --- learnt-clause simplification (gs_solver_lcm.cpp) ---
    // False when the clauses are found unsatisfiable. A stop request or a reached time limit ends
    // the pass early, the clauses not yet visited kept as they are, and makes the search's next
    // step check its limits (a pass over many learnt clauses can take most of a second).
    bool simplifyAll();
    void sortLearnts();
    void simplifyLearnt(Clause& c);
    CRef simplePropagate();
    void simpleAnalyze(CRef confl, zt::zt_vector<Lit>& out_learnt, zt::zt_vector<CRef>& reason_clause, bool True_confl);
    void cancelUntilTrailRecord();

    bool probe(const zt::zt_vector<Lit>& lits, zt::zt_vector<Lit>* implied, int phase_level);
    static std::shared_ptr<zt::wit::witness_data> new_witness();
    bool valid_lits(const zt::zt_vector<Lit>& lits, const char* function) const;

    // --- search (gs_solver_search.cpp) ---
    zt::result_status search(int nof_conflicts);
    bool simplify();
    void adaptSolver();
    double progressEstimate() const;
    bool withinBudget() const;
    bool search_timed_out();
    // Whether a stop was requested or a time limit of the search is reached (no line, no state
    // changed: search_timed_out then ends the search with its line).
    bool search_must_end() const;
    // Bounds the arena by what max_memory leaves after the variables; false (with the memory
    // error line) when the variables alone exceed it.
    bool apply_memory_limit();

    std::string name_;
    gs_options opt_;
    solver_random random_;

    // Clause storage.
    ClauseAllocator arena_;
    OccLists<Lit, Watcher, WatcherDeleted> watches_;
    OccLists<Lit, Watcher, WatcherDeleted> binary_watches_;
    zt::zt_vector<CRef> clauses_;
    zt::zt_vector<CRef> learnt_clauses_;
    zt::zt_vector<CRef> permanent_learnt_clauses_;

    // Assignment.
    zt::zt_vector<lbool> assignment_;
    zt::zt_vector<VarData> var_data_;
    zt::zt_vector<Lit> trail_;
    zt::zt_vector<int> level_starts_;
    int propagation_head_ = 0;
    zt::zt_vector<Lit> assumptions_;

    // Decisions.
    zt::zt_vector<double> activity_;
    double var_activity_step_ = 1.0;
    double clause_activity_step_ = 1.0;
    Heap<VarOrderLt> decision_heap_;
    zt::zt_vector<uint8_t> polarity_;
    zt::zt_vector<uint8_t> fixed_polarity_;
    zt::zt_vector<uint8_t> decision_;
    zt::zt_vector<int8_t> conflict_phase_;
    zt::zt_vector<lbool> user_phase_saving_;
    bool solution_based_phase_saving_ = false;
    bool fresh_descent_ = false;
    uint32_t descent_phase_bits_ = 0;

    // Analysis work areas.
    zt::zt_vector<uint8_t> seen_;
    zt::zt_vector<Lit> redundancy_stack_;
    zt::zt_vector<Lit> seen_to_clear_;
    zt::zt_vector<Lit> last_level_lits_;
    zt::zt_vector<uint32_t> level_stamp_;
    uint32_t stamp_counter_ = 0;
    zt::zt_vector<Lit> learnt_clause_;
    zt::zt_vector<Lit> aux_clause_;
    zt::zt_vector<int> heap_rebuild_;

    // Learnt-clause simplification.
    int trail_record_ = 0;
    zt::zt_vector<Lit> lcm_clause_;
    zt::zt_vector<CRef> lcm_reasons_;
    int lcm_pending_ = 1;

    // Counters.
    uint64_t solves_ = 0, search_passes_ = 0, decisions_ = 0, propagations_ = 0, conflicts_ = 0;
    uint64_t restart_conflicts_ = 0;
    uint64_t unit_count_ = 0, degenerate_count_ = 0;
    zt::zt_vector<uint64_t> stats_;

    // Restarts and reduction.
    bounded_queue lbd_queue_;
    bounded_queue trail_queue_;
    double lbd_sum_ = 0.0;
    double progress_estimate_ = 0.0;
    int32_t reduce_interval_ = 2000;
    int32_t reduce_index_ = 1;
    int trail_size_at_simplify_ = -1;
    int64_t simplify_credit_ = 0;
    uint64_t adapt_conflicts_ = 1000000;
    int32_t progress_step_ = 10000;

    // Time and budgets.
    double search_time_limit_ = 0.0;
    stop_watch solve_watch_;
    stop_watch search_watch_;
    std::shared_ptr<global_timer_t> global_timer_;
    int64_t conflict_budget_ = -1, propagation_budget_ = -1, time_budget_ = -1;
    uint64_t declared_variables_ = 0;
    // Propagation work (literals and watchers visited); the search reads the clock only when it
    // has passed next_time_check_, so limits cost no clock read per step.
    uint64_t ticks_ = 0;
    uint64_t next_time_check_ = 0;
    static constexpr uint64_t time_check_ticks = 1u << 16;

    // Results and state.
    zt::zt_vector<lbool> model_;
    zt::zt_vector<Lit> conflict_;
    zt::zt_vector<Lit> scratch_clause_;
    bool ok_ = true;
    bool aborted_ = false;
    bool arena_error_ = false;
    bool build_error_ = false;
    int verbosity_ = 0;
    double last_solve_seconds_ = 0.0;
    uint64_t sat_solves_ = 0, unsat_solves_ = 0;
    double sat_seconds_ = 0.0, unsat_seconds_ = 0.0;
    int incremental_ = 0;
    std::shared_ptr<zt::sat::cnf_parser> cnf_parser_;
    std::shared_ptr<zt::wit::witness_data> witness_;
    bool drat_output_ = false;
    bool drat_binary_ = false;
    std::FILE* drat_file_ = nullptr;
    zt::zt_vector<Lit> drat_original_;
    int nb_initial_vars_ = 2147483647;
};

} // namespace dade
