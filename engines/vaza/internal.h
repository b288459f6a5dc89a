#pragma once
// The VAZA search core: one object holds the internal formula over variables 1..max_var, the
// assignment, the heuristic tables, the schedules and the statistics. Single-threaded, except
// that terminate_requested may be set from another thread. Clauses are owned by the core (heap
// blocks or the arena); the external layer is a plain back pointer, owned by the solver.
//
// Literals are signed ints; per-literal tables are indexed 2*|lit| + (lit < 0); `values` is
// indexed by the signed literal directly.
#include "engines/vaza/arena.h"
#include "engines/vaza/clause.h"
#include "engines/vaza/ema.h"
#include "engines/vaza/flags.h"
#include "engines/vaza/heap.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/limit.h"
#include "engines/vaza/profile.h"
#include "engines/vaza/proof.h"
#include "engines/vaza/reap.h"
#include "engines/vaza/stats.h"
#include "engines/vaza/watch.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zt::events {
struct timer;
}

namespace vaza {

class External;
class cd_solver;
class ClauseIterator;
class Checker;
class Tracer;
class LratBuilder;
class LratChecker;
struct Walker;
class Coveror;
class Instantiator;
class Blocker;
class Eliminator;

enum InternalMode : unsigned {
    mode_block = 1, mode_condition = 2, mode_cover = 4, mode_decompose = 8, mode_deduplicate = 16, mode_elim = 32,
    mode_lucky = 64, mode_probe = 128, mode_search = 256, mode_simplify = 512, mode_subsume = 1024,
    mode_ternary = 2048, mode_transred = 4096, mode_vivify = 8192, mode_walk = 16384,
};

// Options read once when the core is made; later changes do not reach an existing core.
struct cached_options {
    bool log_sort, log1, quiet_mode, report, report_all;
    int verbose_level;
    bool restart, restart_reuse_trail, rephasing, force_phase, phase_use, stabilize, stabilize_only;
    int64_t stabilize_factor, stabilize_interval, stabilize_max_int;
    int target_mode;
    bool reducing, flush_use;
    int reduce_tier1_glue, reduce_tier2_glue, radix_sort_limit;
    bool bump_use, bump_reason;
    int bump_reason_depth;
    bool score;
    int score_factor;
    bool chrono_use, chrono_always, chrono_reuse_trail;
    int chrono_level_limit;
    bool minimize;
    int minimize_depth, shrink_count;
    bool shrink_reap, otfs_use, eager_subsume;
    int eager_subsume_limit;
    bool inprocessing, probe_use, probe_hbr, elim_use, elim_limited;
    int elim_prod, elim_sum, elim_clause_limit, elim_occur_limit, elim_min_eff, elim_max_eff, elim_rel_eff,
        elim_bound_min, elim_bound_max, elim_rounds, elim_interval;
    bool condition_use, compact_use, subsume, vivify, vivify_instant;
    int subsume_interval, vivify_min_eff, vivify_max_eff, vivify_rel_eff, vivify_redundant_eff;
    bool block_use;
    int block_min_clause_limit, block_max_clause_limit, block_occur_limit;
    bool instantiate, walk_use;
    int walk_min_eff, walk_max_eff, walk_rel_eff;
    bool lrat_use, lrat_external_use, check_proof_lrat;
    void read();
};

// Per-solve snapshot of options that the loop reads per conflict or per round.
struct search_options {
    int restart_margin = 10, restart_interval = 2, reduce_interval = 300, reduce_target = 75, rephase_interval = 1000;
    int flush_factor = 3;
    bool walk_non_stable = true, arena_use = true, arena_compact = true, arena_sort = true;
    int arena_type = 3;
    void read();
};

struct Phases {
    std::vector<signed char> saved, forced, target, best, prev;
};

struct Averages {
    struct set {
        EMA jump, level, size;
        struct { EMA fast, slow; } glue, trail;
    };
    int64_t swapped = 0;
    set current, saved;
};

struct Queue {
    int first = 0, last = 0, unassigned = 0;
    int64_t bumped = 0;
};

struct Reluctant {
    uint64_t u = 1, v = 1, limit = 0, period = 0, countdown = 0;
    bool trigger = false, limited = false;
};

// Other literal and clause id of a binary clause, kept per literal in `bins`.
struct bin_t {
    int lit;
    unsigned id;
};
using Occs = zt::zt_vector<Clause*>;
using Bins = zt::zt_vector<bin_t>;

class InternalState {
public:
    InternalState();
    ~InternalState();
    InternalState(const InternalState&) = delete;
    InternalState& operator=(const InternalState&) = delete;

    // ---- lifecycle and input (internal.cpp) ----
    void init_vars(int new_max_var);
    void add_original_lit(int lit);
    void reserve_ids(unsigned n);
    bool traverse_clauses(ClauseIterator& it);
    void dump() const;
    void all_clauses_to_string(std::string& out) const;
    int restore_clauses();
    void reset_vals() {}
    void print_statistics(cd_solver& solver);
    void print_resource_usage();
    // Section banner of the engine's log, counted.
    void section(const char* title);
    // Error state: a clause or arena block could not be allocated; every later solve gives 101.
    bool failed_state() const { return out_of_memory; }
    // The core builds the LRAT chain of every clause it derives (vaza.lrat_use without
    // vaza.lrat_external_use); the chains reach the proof when one exists.
    bool lrat_chains() const { return opts.lrat_use && !opts.lrat_external_use; }
    // The external layer holds a reference solution that derived clauses are checked against.
    bool checking_solution() const;
    // With a solution loaded: the clause buffer, as the clause of the given id (0: none yet), must
    // hold a literal true in it; otherwise an error line.
    void check_learned_clause_against_solution(unsigned id);

    // ---- literal helpers ----
    int vidx(int lit) const {
        const int v = std::abs(lit);
        return v <= max_var ? v : 0;
    }
    static unsigned vlit(int lit) { return lit < 0 ? 2u * static_cast<unsigned>(-lit) + 1u : 2u * static_cast<unsigned>(lit); }
    signed char val(int lit) const { return values[lit]; }
    int sign(int lit) const { return lit < 0 ? -1 : 1; }
    Var& var(int lit) { return vtab[vidx(lit)]; }
    const Var& var(int lit) const { return vtab[vidx(lit)]; }
    Flags& flags(int lit) { return ftab[vidx(lit)]; }
    const Flags& flags(int lit) const { return ftab[vidx(lit)]; }
    Watches& watches(int lit) { return wtab[vlit(lit)]; }
    // Per-literal index that maps a variable above max_var to variable 0.
    unsigned tlit(int lit) const { return 2u * static_cast<unsigned>(vidx(lit)) + (lit < 0 ? 1u : 0u); }
    Occs& occs(int lit) { return otab[tlit(lit)]; }
    int64_t& noccs(int lit) { return ntab[tlit(lit)]; }
    Bins& bins(int lit) { return big[tlit(lit)]; }
    int level() const { return static_cast<int>(levels.size()) - 1; }
    bool active(int lit) const { return flags(lit).is_active(); }
    int fixed(int lit) const { // value at level 0, else 0
        const int v = vidx(lit);
        const signed char r = values[lit];
        return r != 0 && vtab[v].level == 0 ? r : 0;
    }
    bool frozen(int lit) const { return frozentab[vidx(lit)] > 0; }
    void freeze(int lit);
    void melt(int lit);
    int64_t active_variables() const { return stats.active; }
    int64_t redundant_clauses() const { return stats.current.redundant; }
    int64_t irredundant_clauses() const { return stats.current.irredundant; }

    // ---- clauses (clause.cpp, collect.cpp) ----
    Clause* new_clause(bool redundant, unsigned glue);
    Clause* new_learned_redundant_clause(int glue);
    void add_new_original_clause(unsigned id);
    void assign_original_unit(unsigned id, int lit);
    void promote_clause(Clause& c, unsigned new_glue);
    size_t shrink_clause(Clause& c, int new_size);
    void mark_garbage(Clause& c);
    // The variable of a literal leaving an irredundant clause is due for elimination, and the
    // negated literal for blocking (each mark counted when newly set).
    void mark_removed(int lit);
    void delete_clause(Clause* c);
    void deallocate_clause(Clause* c);
    bool likely_to_be_kept_clause(const Clause& c) const;
    void mark_added(const Clause& c);
    void watch_clause(Clause* c);
    void garbage_collection();
    void mark_satisfied_clauses_as_garbage();
    int clause_contains_fixed_literal(const Clause& c) const;
    void remove_falsified_literals(Clause& c);
    void protect_reasons();
    void unprotect_reasons();
    void update_reason_references();
    void copy_clause(Clause* c);
    bool arenaing() const;
    size_t flush_occs(int lit);
    void flush_all_occs_and_watches();
    void delete_garbage_clauses();
    void copy_non_garbage_clauses();
    int likely_phase(int idx) const { return decide_phase(idx, false); }

    // ---- watches and propagation (propagate.cpp) ----
    bool propagate();
    void search_assume_decision(int lit);
    void assign_unit(int lit);
    void search_assign_driving(int lit, Clause* reason);
    void search_assign_external(int lit);
    // LRAT chains of root-level units implied by `reason` and of the empty clause from `conflict`.
    void build_chain_for_units(int lit, Clause* reason, bool force);
    void build_chain_for_empty();
    void init_watches() { init_watches_ex(2 * static_cast<size_t>(vsize)); }
    void init_watches_ex(size_t n);
    void clear_watches();
    void reset_watches();
    void sort_watches();
    void connect_watches(bool irredundant_only);

    // ---- occurrence lists, occurrence counters and binary lists (occs.cpp, bins.cpp) ----
    // They exist only while an inprocessing procedure needs them; each reset frees the storage.
    void init_occs();
    void reset_occs();
    void init_noccs();
    void reset_noccs();
    void init_bins();
    void reset_bins();

    // ---- analysis and backtracking (analyze.cpp, backtrack.cpp, minimize.cpp) ----
    void analyze();
    void backtrack(int new_level = 0);
    void learn_empty_clause();
    void learn_unit_clause(int lit);
    Clause* new_driving_clause(unsigned glue, int& jump);
    int determine_actual_backtrack_level(int jump);
    int find_conflict_level(int& forced);
    Clause* on_the_fly_strengthen(Clause* reason, int uip);
    void otfs_subsume_clause(Clause& subsuming, Clause& subsumed);
    void eagerly_subsume_recently_learned_clauses(Clause& c);
    void bump_variables();
    void bump_variable(int lit);
    void bump_also_reason_literals(int lit, int limit);
    unsigned recompute_glue(const Clause& c);
    void clear_analyzed_literals();
    void clear_analyzed_levels();
    void update_target_and_best();
    void iterate();
    void minimize_clause();
    bool minimize_literal(int lit, int depth);
    // Appends, after their own antecedents, the reason ids that show the true `lit` removable
    // (explicit stack: the walk is bounded only by the trail).
    void calculate_minimize_chain(int lit);
    void clear_minimized_literals();
    void clear_unit_analyzed();
    void shrink_and_minimize_clause();
    int shrink_block(size_t first, size_t last, int blevel, int max_trail, int uip0, int64_t& minimized_count);
    int shrink_literal(int lit, int blevel, int max_trail);
    void keep_literal(int lit);

    // ---- queue, scores, flags (queue.cpp) ----
    void init_queue(int old_max_var, int new_max_var);
    void bump_queue(int lit);
    void bump_variable_score(int lit);
    void bump_variable_score_inc();
    void rescale_variable_scores();
    void shuffle_queue();
    void shuffle_scores();
    void mark_fixed(int lit);
    void mark_eliminated(int lit);
    void mark_substituted(int lit);
    void mark_pure(int lit);
    void mark_active(int lit);
    void reactivate(int lit);
    void reset_subsume_bits();
    double score(int lit) const { return stab[vidx(lit)]; }
    int64_t bumped(int lit) const { return btab[vidx(lit)]; }

    // ---- decisions, phases, constraint (decide.cpp) ----
    int decide();
    bool better_decision(int a, int b) const;
    int next_decision_variable();
    int decide_phase(int idx, bool target) const;
    bool satisfied() const;
    void constrain(int lit);
    void reset_constraint();
    bool failed_constraint() const { return unsat_constraint; }
    void do_phase(int lit);
    void do_unphase(int lit);

    // ---- restarts, modes, rephasing (restart.cpp) ----
    bool stabilizing();
    bool restarting();
    void restart();
    int reuse_trail();
    bool rephasing();
    void rephase();
    char rephase_original();
    char rephase_inverted();
    char rephase_flipping();
    char rephase_random();
    char rephase_best();
    char rephase_walk();
    void copy_phases(std::vector<signed char>& dst);
    void clear_phases(std::vector<signed char>& dst);
    void init_averages();
    void swap_averages();
    void tick_reluctant();

    // ---- reduction (reduce.cpp) ----
    bool reducing() const;
    bool flushing() const;
    void reduce();
    bool propagate_out_of_order_units();
    void mark_useless_redundant_clauses_as_garbage();
    void mark_clauses_to_be_flushed();

    // ---- limits and termination (limit.cpp) ----
    void init_preprocessing_limits();
    void init_search_limits();
    bool search_limits_hit();
    bool terminated_asynchronously(unsigned factor = 1);
    void set_search_time_limit(double seconds) { search_time_limit = seconds; }
    void restore_time_limit();
    bool limit(const char* name, int value);
    static bool is_valid_limit(const char* name);
    void reset_limits();
    void limit_terminate(int v);
    void limit_conflicts(int v);
    void limit_decisions(int v);
    void limit_preprocessing(int v);
    void limit_local_search(int v);
    double scale(double v) const;
    int64_t scale1(double v) const { return static_cast<int64_t>(scale(v)); }
    void request_terminate() {
        terminate_requested.store(true, std::memory_order_seq_cst);
#ifndef __SANITIZE_THREAD__  // the thread sanitizer models no fences (GCC warns of each); the store above is seq_cst
        std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
    }
    void start_search_clock();
    void stop_search_clock();

    // ---- reports (report.cpp) ----
    void report(char type, int verbosity = 0);
    void init_report_limits() {
        reported = false;
        lim.report = 0;
    }

    // ---- solve (solve.cpp) ----
    int solve(bool preprocess_only = false);
    int cdcl_loop_with_inprocessing();
    int already_solved();
    int preprocess();
    bool preprocess_round(int round);
    int local_search();
    int local_search_round(int round);
    // ---- local-search walk (walk.cpp) ----
    // One round as the walk rephase, with the effort limit relative to search propagations.
    void walk();
    // 10: every walked clause satisfied at some point; 20: the assumptions are inconsistent or the
    // formula is unsatisfiable at the root; 0 otherwise. Starts from the previous walk's phases
    // when `prev`; leaves level 0 with the regular watches.
    int walk_round(int64_t limit, bool prev);
    bool walked_clause(const Clause& c, bool redundant) const;
    void walk_save_phases();
    Clause* walk_pick_clause(Walker& w);
    int walk_pick_lit(Walker& w, Clause* c);
    // Walked clauses that the true `lit` alone satisfies (it turning false would break them).
    unsigned walk_break_value(int lit);
    void walk_flip_lit(Walker& w, int lit);
    // ---- lucky phases (lucky.cpp) ----
    int lucky_phases();
    int unlucky(int status);
    bool lucky_assign(int lit);
    int lucky_sweep(bool ascending, bool positive, unsigned factor, int64_t& counter);
    int lucky_precheck(bool positive);
    int horn_satisfiable(bool positive, int64_t& counter);
    int trivially_false_satisfiable();
    int trivially_true_satisfiable();
    int forward_false_satisfiable();
    int forward_true_satisfiable();
    int backward_false_satisfiable();
    int backward_true_satisfiable();
    int positive_horn_satisfiable();
    int negative_horn_satisfiable();
    int try_to_satisfy_formula_by_saved_phases();
    void produce_failed_assumptions();
    // Sends the finalize events of the root units and live clauses, then ends the proof.
    void finalize();
    bool reset_solving();
    void report_solving(int res);
    // ---- probing, substitution and duplicate binaries (probe.cpp, decompose.cpp) ----
    bool probing() const;
    void probe(bool update_limits);
    bool probe_round();
    bool is_binary_clause(Clause* c, int& a, int& b) const;
    void count_probe_noccs();
    void sort_probes();
    void generate_probes();
    void flush_probes();
    // Next probe from the back of the schedule; lookahead skips assumed variables.
    int next_probe(bool lookahead = false);
    void probe_assign(int lit, int parent);
    void probe_assign_decision(int lit);
    void probe_assign_unit(int lit);
    int parent_of(int lit) const;
    int probe_dominator(int a, int b) const;
    bool probe_propagate();
    int replace_long_watch(Clause* c, int lit, int other, int& blit);
    void probe_propagate_binaries();
    int hyper_binary_resolve(Clause* reason);
    void failed_literal(int probe);
    void probe_lrat_for_units(int lit);
    void probe_dominator_lrat(int dom, Clause* reason);
    // Chains of the resolvents not added (internal LRAT chains with vaza.probe_hbr off), keyed by
    // (dominator, literal) codes.
    bool probehbr_lrat() const;
    void set_probehbr_lrat(int dom, int lit);
    void get_probehbr_lrat(int dom, int lit);
    void decompose();
    bool decompose_round();
    // ---- hyper ternary resolution and transitive reduction (ternary.cpp, transred.cpp) ----
    bool ternary();
    bool ternary_round(int64_t& steps, int64_t& htrs);
    void ternary_idx(int idx, int64_t& steps, int64_t& htrs);
    void ternary_lit(int pivot, int64_t& steps, int64_t& htrs);
    bool hyper_ternary_resolve(Clause* c, int pivot, Clause* d);
    bool ternary_find_binary_clause(int a, int b);
    bool ternary_find_ternary_clause(int a, int b, int c);
    void transred();
    // ---- vivification (vivify.cpp) ----
    void vivify();
    void vivify_round(bool redundant_mode, int64_t propagation_limit);
    bool consider_to_vivify_clause(const Clause& c, bool redundant_mode) const;
    bool vivify_more_noccs(int a, int b);
    void flush_vivification_schedule(std::vector<Clause*>& schedule);
    void vivify_clause(Clause* c, bool redundant_mode);
    void vivify_assume(int lit);
    void vivify_assign(int lit, Clause* reason);
    bool vivify_propagate();
    void vivify_analyze_redundant(Clause* start, bool& only_binary);
    bool vivify_all_decisions(const Clause* c, int subsume) const;
    void vivify_post_process_analysis(const Clause* c, int subsume);
    void vivify_build_lrat(int lit, Clause* reason);
    void vivify_strengthen(Clause* c);
    // ---- subsumption and strengthening (subsume.cpp) ----
    bool subsuming() const;
    void subsume(bool update_limits);
    bool subsume_round();
    int try_to_subsume_clause(Clause& c, std::vector<Clause*>& shrunken);
    int subsume_check(Clause* subsuming, Clause* subsumed);
    void subsume_clause(Clause* subsuming, Clause* subsumed);
    void strengthen_clause(Clause& c, int lit);
    void mark_duplicated_binary_clauses_as_garbage();
    // ---- bounded variable elimination (elim.cpp), its gates (gates.cpp) and backward
    // subsumption (backward.cpp); the rounds work on occurrence lists of the irredundant clauses ----
    bool eliminating() const;
    void elim(bool update_limits);
    int elim_round(bool& completed);
    void increase_elimination_bound();
    void try_to_eliminate_variable(Eliminator& e, int pivot);
    bool elim_resolvents_are_bounded(Eliminator& e, int pivot);
    bool resolve_clauses(Eliminator& e, Clause* c, int pivot, Clause* d, bool in_bound_test);
    void elim_on_the_fly_self_subsumption(Eliminator& e, Clause* c, int pivot);
    void elim_propagate(Eliminator& e, int unit);
    void mark_eliminated_clauses_as_garbage(Eliminator& e, int pivot);
    // Keep occurrence lists, counts and the schedule in step with added and removed clauses.
    void elim_update_added_clause(Eliminator& e, Clause* c);
    void elim_update_removed_clause(Eliminator& e, Clause* c, int except = 0);
    void elim_update_removed_lit(Eliminator& e, int lit);
    // An irredundant clause from the clause buffer, reported to the proof with `lrat_chain`.
    Clause* new_resolved_irredundant_clause();
    void find_gate_clauses(Eliminator& e, int pivot);
    void find_equivalence(Eliminator& e, int pivot);
    void find_and_gate(Eliminator& e, int lit);
    void find_if_then_else(Eliminator& e, int pivot);
    void find_xor_gate(Eliminator& e, int pivot);
    void unmark_gate_clauses(Eliminator& e);
    void mark_binary_literals(Eliminator& e, int first);
    void unmark_binary_literals(Eliminator& e);
    int second_literal_in_binary_clause(Eliminator& e, Clause* c, int first);
    int second_literal_in_binary_clause_lrat(Clause* c, int first) const;
    Clause* find_binary_clause(int a, int b);
    bool get_ternary_clause(Clause* c, int& a, int& b, int& cc) const;
    bool match_ternary_clause(Clause* c, int a, int b, int cc) const;
    Clause* find_ternary_clause(int a, int b, int cc);
    bool get_clause(const Clause& c, raw_clause& r) const;
    bool is_clause(const Clause& c, const raw_clause& r) const;
    Clause* find_clause(const raw_clause& r);
    void elim_backward_clauses(Eliminator& e);
    void elim_backward_clause(Eliminator& e, Clause* c);
    // marked(l): 1 when l is marked, -1 when its negation is (the byte times the sign of l).
    int marked(int lit) const { return marks[vidx(lit)] * (lit < 0 ? -1 : 1); }
    void mark_lit(int lit) { marks[vidx(lit)] = lit < 0 ? -1 : 1; }
    void unmark_lit(int lit) { marks[vidx(lit)] = 0; }
    // ---- compaction of the variable range (compact.cpp) ----
    bool compacting() const;
    void compact();
    // ---- variable instantiation (instantiate.cpp) ----
    // Collected from the elimination round's occurrence lists and counts; tried afterwards with the
    // round's watches reset. A tried clause is flagged instantiated.
    void collect_instantiation_candidates(Instantiator& instantiator);
    void instantiate(Instantiator& instantiator);
    bool instantiate_candidate(int lit, Clause* c);
    bool inst_propagate();
    void inst_assign(int lit);
    // ---- blocked clause elimination (block.cpp) ----
    // One round over full occurrence lists, with the watches of the caller reset; true when a
    // clause was blocked (pure literals alone answer false).
    bool block();
    void block_schedule(Blocker& blocker);
    void block_literal(Blocker& blocker, int lit);
    void block_pure_literal(Blocker& blocker, int lit);
    void block_literal_with_one_negative_occ(Blocker& blocker, int lit);
    void block_literal_with_at_least_two_negative_occs(Blocker& blocker, int lit);
    size_t block_candidates(Blocker& blocker, int lit);
    Clause* block_impossible(Blocker& blocker, int lit);
    bool is_blocked_clause(Clause* c, int lit);
    void block_reschedule(Blocker& blocker, int lit);
    void block_reschedule_clause(Blocker& blocker, int lit, Clause* c);
    // Redundant clauses over eliminated or pure variables become garbage.
    void mark_redundant_clauses_with_eliminated_variables_as_garbage();
    // ---- covered clause elimination (cover.cpp) ----
    // One round over the irredundant clauses with the watches of the caller reset; true when a
    // clause went. Options are read at each call.
    bool cover();
    int64_t cover_round();
    bool cover_clause(Clause* c, Coveror& cov);
    bool cover_propagate_asymmetric(int lit, Clause* c, Coveror& cov);
    bool cover_propagate_covered(int lit, Coveror& cov);
    void cover_assign_false(int lit);
    // ---- globally blocked clause elimination (condition.cpp) ----
    // Runs in the search at a decision level above the jump average, and in preprocessing rounds.
    // A round leaves trail, levels and values as it found them.
    bool conditioning() const;
    void condition(bool update_limits);
    int64_t condition_round(int64_t effort);
    // Values only: no trail, reason or level change.
    void condition_assign(int lit);
    void condition_unassign(int lit);
    // ---- lookahead and cubes (lookahead.cpp) ----
    int lookahead();
    // Cubes (internal literals) splitting the assumptions up to `depth` levels, status 0; false
    // (status 0, no cube) without active variables or for depth 0. A formula found unsatisfiable
    // before splitting, or a refutation met while splitting, gives status 20 and no cube.
    bool generate_cubes(CubesWithStatus& result, int depth, int min_depth);
    bool lookahead_usable(int idx) const;
    int lookahead_probing();
    int most_occurring_literal();
    void lookahead_generate_probes();
    void lookahead_flush_probes();
    int lookahead_next_probe();
    void lookahead_populate_locc(std::vector<int>& order);
    int lookahead_locc(const std::vector<int>& order) const;
    // Proof objects on demand (proof.cpp). trace connects a tracer even when its file cannot be
    // opened and then returns false; check connects the LRAT checker (vaza.check_proof_lrat) and
    // the online checker. flush_trace and close_trace need a tracer.
    void new_proof_on_demand();
    void build_full_lrat();
    bool trace(const std::string& path);
    void check();
    void flush_trace();
    void close_trace();
    bool start_simplifier(profile_module m, InternalMode mode);
    bool stop_simplifier(profile_module m, InternalMode mode);
    bool start_inner_walk();
    bool stop_inner_walk();
    bool start_outer_walk();
    bool stop_outer_walk();

    // ---- external propagation (external_propagate.cpp) ----
    // Notifications, decisions and propagations reach only a connected propagator that is not
    // lazy; literals exchanged with it are external. Clauses read from it enter the formula as
    // irredundant clauses (original clauses of the proof).
    void notify_assignments();
    void notify_decision();
    void notify_backtrack(int new_level);
    int ask_decision();
    // Reads one clause (the reason of external literal `elit` when non-zero); null when it is
    // satisfied, tautological, a unit (left in clause_buffer) or empty (the formula is then unsat).
    Clause* add_external_clause(bool redundant, int elit);
    // True when the clause read last changed the trail (a propagation, or a unit at level 0).
    bool handle_external_clause(Clause* c);
    Clause* learn_external_reason_clause(int ilit, int elit);
    void learn_external_propagated_unit_clause(int lit);
    void explain_reason(int ilit, Clause* reason, int& open);
    // Replaces the lazy reasons behind `conflict` by clauses and lowers their levels to the real ones.
    void explain_external_propagations();
    bool external_propagate();
    bool external_check_solution();
    void move_literal_to_watch(bool second);
    void check_watched_literal_invariants() {}
    bool external_prop_active() const { return external_prop && !external_prop_is_lazy; }

    // ---- observed variables and flipping (flip.cpp) ----
    void add_observed_var(int lit);
    void remove_observed_var(int lit);
    bool is_decision(int lit);
    // Whether the variable of `lit` can change its value in the current model with every clause
    // still satisfied; `flip` does it.
    bool flippable(int lit);
    bool flip(int lit);
    // Every clause watched by a false trail literal gets a true other watch.
    void proper_gate();

    // ---- assumptions (assume.cpp) ----
    void assume(int lit);
    void reset_assumptions();
    bool failed(int lit);
    void failing();
    // Collects the decided assumptions behind `reason` (which implies `lit`) and their LRAT chain.
    void assume_analyze_reason(int lit, Clause* reason);

    // ---- profiling helpers ----
    void start(profile_module m) { profiler.start_profiling_module(m); }
    void stop(profile_module m) { profiler.stop_profiling_module(m); }

    // ===== state =====
    cached_options opts{};
    search_options sopts{};
    int max_var = 0;
    int vsize = 0;
    External* external = nullptr;
    int external_max_var = 0; // number of external variables, kept by the external layer

    std::vector<Var> vtab;
    std::vector<Flags> ftab;
    std::vector<Link> links;
    std::vector<double> stab;
    std::vector<int64_t> btab;
    std::vector<int64_t> gtab; // glue stamps per level
    std::vector<int> parents;
    Phases phases;
    std::vector<signed char> marks;
    std::vector<unsigned> frozentab;
    std::vector<unsigned> observed;
    std::vector<int> i2e;
    std::vector<unsigned> unit_ids;
    std::vector<int> propfixed;
    signed char* values = nullptr; // middle of a block of 2*vsize bytes
    signed char* values_block = nullptr;
    std::vector<Watches> wtab;
    std::vector<Occs> otab;   // clauses per literal
    std::vector<int64_t> ntab; // occurrence counters per literal
    std::vector<Bins> big;     // binary clauses per literal

    score_heap scores{&stab};
    double score_inc = 1.0;
    Queue queue;

    std::vector<int> trail;
    std::vector<Level> levels;
    size_t propagated = 0, propagated2 = 0, conflict_free_trail = 0, flip_propagated = 0;
    std::vector<Clause*> clauses;
    Clause* conflict = nullptr;

    raw_clause assumptions;
    std::vector<int> constraint;
    bool unsat_constraint = false;
    bool marked_failed = true;
    std::vector<int> original;
    raw_clause clause_buffer;
    raw_clause clause_buffer_old; // literals of a clause before on-the-fly strengthening
    std::vector<int> analyzed;
    std::vector<int> analyzed_levels;
    std::vector<int> minimized;
    std::vector<int> shrinkable;
    lrat_ids lrat_chain;     // chain of the clause being derived
    std::vector<Clause*> reason_list; // instantiation: reasons in trail order (core LRAT only)
    std::vector<int> unit_analyzed; // root-level literals met while chains are built
    lrat_ids unit_chain;     // unit ids of those literals
    lrat_ids otfs_chain;     // chain of an on-the-fly strengthened reason
    lrat_ids minimize_chain; // ids of one removed literal
    lrat_ids removal_chain;  // ids of all literals removed from one learned clause
    std::vector<std::pair<int, int>> chain_stack; // (literal, next reason position)
    struct assume_frame {
        Clause* reason;
        int skip, next;
    };
    std::vector<assume_frame> assume_stack;
    std::vector<Clause*> reduce_candidates;
    Watches watch_scratch;
    std::vector<int> elim_work; // units propagated through the occurrence lists
    raw_clause gate_scratch;    // literals of XOR gate lookups
    std::vector<uint64_t> sort_keys;

    unsigned clause_id = 0, original_id = 0, reserved_ids = 0, conflict_id = 0;
    int64_t absorbed_units = 0;
    std::vector<int> probes; // probe schedule, taken from the back
    Clause* probe_reason = nullptr;
    std::unordered_map<uint64_t, lrat_ids> probehbr_chains;
    Clause* ignore = nullptr; // the clause being vivified, skipped by its propagation
    std::vector<int> vivify_sorted;
    std::vector<Clause*> vivify_stack;
    int64_t vivify_mark_propagations = 0;
    int64_t transred_mark_propagations = 0; // search propagations at the end of the last transred
    int64_t probe_mark_propagations = 0, probe_mark_reductions = 0; // at the end of the last probing phase
    int64_t last_elim_fixed = 0, last_elim_subsume = 0; // fixed count and subsume phases at the last elimination
    int64_t target_assigned = 0, best_assigned = 0;
    bool unsat = false, iterating = false, localsearching = false, lookingahead = false, preprocessing = false,
         protected_reasons = false, force_saved_phase = false, lucky_searching = false, stable = false,
         reported = false, external_prop = false, out_of_memory = false;
    // Only model checks and external clauses are asked of the propagator (its models_only flag).
    bool external_prop_is_lazy = true;
    size_t notified = 0; // trail entries already reported to the propagator
    bool external_changed_trail = false; // external propagation grew the trail in this round
    // A model was rejected by the propagator without a clause: the solve ends with 101.
    bool external_model_refused = false;
    raw_clause external_copy;           // external literals of the clause read from the propagator
    std::vector<int> external_read;     // its internal literals
    std::vector<int> external_levels;   // distinct levels of its assigned literals
    std::vector<int> external_explained; // literals collected while explaining lazy reasons
    zt::zt_vector<int> external_model;  // observed literals of a model handed to the propagator
    char last_rephase = 0;
    unsigned mode_flags = mode_search;
    Reluctant reluctant;
    Averages averages;
    Limit lim;
    Last last_run;
    Inc inc;
    Stats stats;
    profile_system profiler;
    // Proof objects, made on demand; null while no proof exists.
    std::shared_ptr<Proof> proof;
    std::shared_ptr<Checker> checker;
    std::shared_ptr<Tracer> tracer;
    std::shared_ptr<LratChecker> lrat_checker;
    std::shared_ptr<LratBuilder> lrat_builder;
    Arena arena;
    Reap reap;

    std::atomic<bool> terminate_requested{false};
    double search_time_limit = 86400.0;
    std::shared_ptr<zt::events::timer> global_timer;
    uint64_t search_start = 0, search_stop = 0, search_accumulated = 0;
    bool search_clock_running = false;
    int64_t solve_calls = 0;
    int64_t section_count = 0;
    std::string prefix = "c ";

private:
    void enlarge(int new_max_var);
    void enlarge_vals(size_t new_vsize);
    // `external_unit`: a level-0 literal implied by the propagator whose unit id is already known.
    void assign(int lit, Clause* reason, int lvl, bool external_unit = false);
    int assignment_level(int lit, Clause* reason) const;
    Clause* allocate_clause(int size);
    void move_watch(Clause& c, int lit, int other, int r);
    bool rewatch_away_from(int lit);
    void set_reason_marks(bool protect);
};

} // namespace vaza
