#pragma once
// One RURE solver instance: the engine-side record (thread, status, parameter snapshot, cached
// options), then the whole CDCL search state (clause arena of 16-byte words addressed by 32-bit
// references, one watch store of 6-byte units, assignment and trail with chronological
// backtracking, decision queue and score heap, phases, averages, analysis buffers, import tables,
// statistics and profiler).
//
// Threading: every member is touched only by the instance's own thread, except `status`,
// `abort_flag` and `terminate_flag`, which other threads read or write (atomics: relaxed loads on the
// search path, sequentially consistent stores). The search reads options from the instance's own
// parameter snapshot; options used per decision or conflict are cached in `opt_*` members when the
// snapshot is taken and never change afterwards.
//
// Internal consistency checks log their line and set `internal_error`; the search stops with 101 at
// its next pass, so no inconsistency ever ends in 10 or 20.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/one_plus_one_generator.h"
#include "app/result_status.h"
#include "core/base_random.h"
#include "core/zt_vector.h"
#include "engines/rure/checker.h"
#include "engines/rure/heap.h"
#include "engines/rure/profile.h"
#include "engines/rure/proof.h"
#include "engines/rure/rure_param.h"
#include "engines/rure/statistics.h"
#include "engines/rure/subsolver.h"
#include "engines/rure/types.h"
#include "engines/rure/walk.h"

namespace zt {
template <uint32_t N> class static_string_t;
}
namespace zt::sat {
class cnf_parser;
}
namespace zt::wit {
class witness_data;
}
namespace zt::store {
class param_store;
}

namespace rure {

class race_bell;
class rure_solver;
class sweeper_t;

// Start values copied into every instance; the engine's copy keeps its defaults (no proof path).
struct start_param {
    std::string proof_path;
    int32_t binary_proof = 0;
    int32_t reserved[4] = {0, 0, 0, 0};
};

enum class configuration_mode : uint8_t { none = 0, def = 1, basic = 2, plain = 3, sat = 4, unsat = 5, user = 6 };

// "none", "default", "basic", "plain", "sat", "unsat", "user"; "wrong_mode" otherwise.
const char* configuration_mode_name(configuration_mode mode);
// Case-insensitive name to preset; empty or unknown names warn and give none.
configuration_mode parse_configuration_mode(const std::string& text);
// "UNKNOWN", "SAT", "UNSAT", "UNSAT_CORE", "OPTIMUM", "ERROR", "TIMEOUT", "ABORT", "wrong_status".
const char* status_word(int status);

struct smooth_data {
    double value = 0;
    double biased = 0;
    double alpha = 0;
    double beta = 0;
    double exp = 0;
    const char* name = "";
    uint64_t count = 0;
};

enum class smooth_id : uint8_t { fast_glue = 0, slow_glue = 1, level = 2, size = 3, trail = 4, decision_rate = 5 };
constexpr uint32_t smooth_id_count = 6;

// Reluctant doubling: a countdown in conflicts whose periods follow the Luby sequence times `period`.
struct reluctant_t {
    bool limited = false;
    bool trigger = false;
    uint64_t period = 0;
    uint64_t wait = 0;
    uint64_t u = 0;
    uint64_t v = 0;
    uint64_t limit = 0;

    void enable(uint64_t p, uint64_t l) {
        trigger = false;
        period = wait = p;
        limit = l;
        limited = l != 0;
        u = v = 1;
    }
    void disable() { period = 0; }
    void tick() {
        if (period == 0 || trigger) return;
        if (--wait != 0) return;
        if ((u & (~u + 1)) == v) {
            ++u;
            v = 1;
        } else {
            v *= 2;
        }
        wait = v * period;
        if (limited && wait > limit) {
            u = v = 1;
            wait = period;
        }
        trigger = true;
    }
};

// A reduction candidate: ascending keys put the highest glue, then the largest size first.
struct reducible {
    uint64_t key = 0;
    uint32_t ref = 0;
};

struct averages_data {
    bool initialized = false;
    uint64_t decisions_at_last_conflict = 0;
    smooth_data smooth[smooth_id_count];
};

class rure_solver {
public:
    rure_solver();
    ~rure_solver();
    rure_solver(const rure_solver&) = delete;
    rure_solver& operator=(const rure_solver&) = delete;

    // ---- engine side: thread, run sequence, input ----------------------------------------------
    void set_start_param(const start_param& p) { start = p; }
    void set_cnf_parser(const std::shared_ptr<zt::sat::cnf_parser>& parser) { cnf_parser = parser; }
    // Names and starts the instance's thread; false when the thread manager gives no thread (the
    // instance then counts as ended with status 101).
    bool application_start();
    // The thread's work: init, proof, input, solve, verification, statistics, status.
    bool run_application();
    // The end of a run on a search result: a model is checked against the input first (101 when a
    // clause is violated), then the exit line, statistics and the status are written.
    void publish_result(int result);
    bool init();
    // Search-state set-up of init (after the snapshot): statistics overflow mode, profiler, score
    // heap, queue, root frame, watching mode, reference marks.
    void init_search_state();
    void destroy();
    // Frees the variable tables, the arena, the phases and the checker (the thread is not joined).
    void release_memory();
    // Snapshot of ids 2001..2114, preset, cached options; false only for an invalid preset.
    bool apply_params();
    bool set_params_from_configuration();
    void set_plain_options();
    void set_configuration_from_params();
    // Installs a snapshot directly and caches its options (used by apply_params and by tests).
    void use_params(const std::shared_ptr<zt::store::param_store>& store);
    bool init_input();
    bool write_proof();
    bool zevodo_add(int elit);
    int zevodo_solve();
    bool search_tick();
    void zevodo_defrag_watches_if_needed();
    int get_initial_phase() const;
    int get_rure_value(int elit);
    // Extends the model and checks every clause of the shared storage (one pass); logs the first
    // violated clause and returns false.
    bool zevodo_check_satisfying_assignment();
    bool print_witness(int status, int variable_count);
    int wait_for_result();
    void print_section(const char* name) const;
    void zevodo_print_statistics();
    void zevodo_print_resources() const;
    void set_search_time_limit(double seconds) { time_limit = seconds; }
    void zevodo_set_conflict_limit(uint32_t n);
    void zevodo_set_decision_limit(uint32_t n);
    bool zevodo_reserve(uint32_t max_var);
    // Bytes the variable tables, the score heap, the import maps and the witness take per variable.
    static uint64_t table_bytes_per_variable();
    static const char* get_algorithm_name() { return "RURE"; }

    // Parameter reads from the snapshot (neutral values without one).
    bool pbool(rure_param::id id) const;
    int32_t pint(rure_param::id id) const;
    int64_t pint64(rure_param::id id) const;
    double pdouble(rure_param::id id) const;
    std::string pstring(rure_param::id id) const;

    // ---- clause arena -----------------------------------------------------------------------------
    uint32_t zevodo_new_original_clause();
    uint32_t zevodo_new_irredundant_clause();
    uint32_t zevodo_new_redundant_clause(uint32_t glue);
    uint32_t zevodo_new_binary_clause(bool redundant, uint32_t a, uint32_t b);
    uint32_t new_clause(bool original, bool redundant, uint32_t glue, uint32_t size, const uint32_t* lits);
    uint32_t new_binary_clause(bool original, bool redundant, uint32_t a, uint32_t b);
    uint32_t new_large_clause(bool original, bool redundant, uint32_t glue, uint32_t size, const uint32_t* lits);
    void zevodo_mark_clause_as_garbage(clause* c);
    void mark_clause_as_garbage2(clause* c);
    clause* zevodo_delete_clause(clause* c);
    void zevodo_delete_binary(bool redundant, uint32_t a, uint32_t b);
    void inc_clause(bool original, bool redundant);
    void dec_clause(bool redundant);
    uint32_t zevodo_allocate_clause(uint32_t size);
    void zevodo_shrink_arena();
    // Cuts the arena to `new_end` words; an end beyond the used words is refused with an error line
    // (the arena unchanged, the internal-error mark set).
    bool set_arena_end(uint64_t new_end);
    bool zevodo_clause_in_arena(const clause* c) const;
    void report_resized(const char* name, const dsize_t* old_begin, uint64_t old_capacity);
    void zevodo_connect_clause(clause* c);
    uint32_t reference_of(const clause* c) const {
        return static_cast<uint32_t>(reinterpret_cast<const dsize_t*>(c) - arena.data());
    }
    // The clause at ref, or null after an error line (and the internal-error mark) for a reference
    // beyond the used words; the checked form also refuses INVALID_REF and, in debug mode, a clause
    // that does not lie in the arena. The forms for a constant instance differ only in their lines.
    clause* zevodo_unchecked_dereference_clause(uint32_t ref);
    clause* zevodo_dereference_clause(uint32_t ref);
    const clause* zevodo_unchecked_dereference_clause(uint32_t ref) const;
    const clause* zevodo_dereference_clause(uint32_t ref) const;
    const clause* unchecked_clause_at(uint32_t ref, bool const_form) const;
    const clause* checked_clause_at(uint32_t ref, bool const_form) const;
    // Bytes from the clause's start to the end of its allocation (shrunken: up to the marker),
    // rounded up to whole words.
    uint64_t footprint_bytes(const clause* c) const;
    clause* clause_at(uint32_t ref) { return reinterpret_cast<clause*>(arena.data() + ref); }

    // ---- watch vectors ----------------------------------------------------------------------------
    bool zevodo_push_vectors(watch_block& block, const watch_unit& unit);
    // zevodo_push_vectors with its in-place case inlined (watch_inline.h).
    inline bool push_watch_unit(watch_block& block, const watch_unit& unit);
    // The two units of a large watch, pushed as by two push_watch_unit calls.
    inline void push_watch_pair(watch_block& block, const watch_unit& head, const watch_unit& tail);
    // The result of zevodo_check_vectors where that check runs (debug mode with the vector checks on), else true.
    inline bool vectors_checked() const;
    bool zevodo_enlarge_vector(watch_block& block);
    bool zevodo_remove_from_vector(watch_block& block, const watch_unit& unit);
    bool zevodo_resize_vector(watch_block& block, uint64_t new_size);
    void zevodo_defrag_vectors(uint64_t count);
    bool zevodo_check_vector(const watch_block& block) const;
    bool zevodo_check_vectors() const;
    bool push_vectors_full_stack(watch_block& block, const watch_unit& unit);
    void zevodo_watch_blocking(uint32_t lit, uint32_t blocking, uint32_t ref);
    bool zevodo_remove_blocking_watch(watch_block& block, uint32_t ref);
    bool zevodo_substitute_large_watch(watch_block& block, const watch_unit& src, const watch_unit& dst);
    void zevodo_flush_large_watches();
    void zevodo_flush_large_connected();
    void zevodo_watch_large_clauses();
    void zevodo_connect_irredundant_large_clauses();
    // Calls f(clause*) for each clause of the arena in order.
    template <class F> void walk_arena(F&& f);

    // ---- assignment and trail ---------------------------------------------------------------------
    // The common steps of every assignment (values, root bookkeeping, trail, saved phase, record).
    inline void assign_literal(uint32_t lit, uint32_t lvl, uint32_t reason);
    void zevodo_assign_decision(uint32_t lit);
    void zevodo_assign_unit(uint32_t lit, const char* reason_text);
    void zevodo_learned_unit(uint32_t lit);
    void zevodo_original_unit(uint32_t lit);
    void zevodo_assign_binary(bool redundant, uint32_t lit, uint32_t other);
    void zevodo_assign_reference(uint32_t lit, uint32_t ref, const clause* c);
    uint32_t zevodo_assignment_level(uint32_t lit, const clause* c);
    bool backtrack_unassign(uint32_t lit);
    void add_unassigned_variable_back_to_queue(uint32_t lit);
    void add_unassigned_variable_back_to_heap(uint32_t lit);
    void zevodo_update_target_and_best_phases();
    void zevodo_backtrack_without_updating_phases(uint32_t new_level);
    void zevodo_backtrack_in_consistent_state(uint32_t new_level);
    void zevodo_backtrack_after_conflict(uint32_t new_level);
    clause* zevodo_backtrack_propagate_and_flush_trail();
    void zevodo_flush_trail();
    void zevodo_mark_reason_clauses(uint32_t start_ref);
    void zevodo_unmark_reason_clauses(uint32_t start_ref);
    bool zevodo_flush_and_mark_reason_clauses(uint32_t start_ref);
    bool is_valid_index(uint32_t lit) const;
    int8_t value(uint32_t lit) const { return values[lit]; }
    uint32_t var_level(uint32_t lit) const { return assigned[lit >> 1].level(); }

    // ---- propagation ------------------------------------------------------------------------------
    clause* zevodo_search_propagate();
    clause* search_propagate();
    clause* propagate_literal_full(const clause* ignore, uint32_t lit, propagation_type type);
    void zevodo_watch_large_delayed();
    void update_search_propagation_statistics(uint64_t saved_propagate);

    // ---- conflict analysis and deduction ----------------------------------------------------------
    int zevodo_analyze(clause* conflict);
    bool one_literal_on_conflict_level(clause* conflict, uint32_t& conflict_level);
    void analyze_failed_literal(clause* conflict);
    void sort_levels();
    void sort_deduced_clause();
    void analyze_reason_side_literals();
    void analyze_reason_side_literal(uint64_t limit, uint32_t lit);
    void mark_reason_side_literal(uint32_t lit);
    void update_trail_average();
    void update_decision_rate_average();
    void reset_levels();
    void reset_removable();
    void reset_analysis_but_not_analyzed_literals();
    void zevodo_reset_only_analyzed_literals();
    clause* zevodo_deduce_first_uip_clause(clause* conflict, int& error);
    bool analyze_literal(uint32_t lit);
    void mark_clause_as_used(clause* c);
    bool remove_resolvent_stack(std::vector<uint32_t>& stack, uint32_t lit);

    // ---- learning, promotion ----------------------------------------------------------------------
    void zevodo_learn_clause();
    void zevodo_update_learned(uint32_t glue, uint32_t size);
    uint32_t determine_new_level(uint32_t jump);
    void learn_unit(uint32_t not_uip);
    void learn_binary(uint32_t not_uip);
    void learn_reference(uint32_t not_uip, uint32_t glue);
    bool zevodo_promote_clause(clause* c, uint32_t new_glue);

    // ---- decisions and scores ---------------------------------------------------------------------
    void zevodo_init_averages(averages_data& a);
    averages_data& current_averages() { return averages[stable ? 1 : 0]; }
    double get_average_value(smooth_id id) { return current_averages().smooth[uint32_t(id)].value; }
    smooth_data& get_stable_smooth_data(smooth_id id) { return current_averages().smooth[uint32_t(id)]; }
    void zevodo_init_smooth(smooth_data& s, int window, const char* name);
    void zevodo_update_smooth(smooth_data& s, double sample);
    void zevodo_bump_analyzed();
    void bump_analyzed_variable_scores();
    void bump_analyzed_variable_score(uint32_t idx);
    void bump_score_increment();
    void rescale_scores();
    void move_analyzed_variables_to_front_of_queue();
    void sort_bump();
    void zevodo_update_scores();
    uint32_t zevodo_next_decision_variable();
    uint32_t largest_score_unassigned_variable();
    uint32_t last_enqueued_unassigned_variable();
    int decide_phase(uint32_t idx);
    void zevodo_decide();
    void zevodo_internal_assume(uint32_t lit);

    // ---- queue, phases, search loop ---------------------------------------------------------------
    void zevodo_init_queue();
    void zevodo_reset_search_of_queue();
    void zevodo_reassign_queue_stamps();
    void zevodo_check_queue() const {}
    void save_phases(zt::zt_vector<signed char>& phases);
    void zevodo_save_best_phases() { save_phases(best_phases); }
    void zevodo_save_target_phases() { save_phases(target_phases); }
    void zevodo_save_saved_phases() { save_phases(saved_phases); }
    void zevodo_increase_phases(uint32_t n);
    void zevodo_decrease_phases(uint32_t n);
    void zevodo_release_phases();
    int zevodo_search();
    void start_search();
    void stop_search(int res);
    void iterate();
    void rure_phase(const char* name, stat_id id, const char* text) const;
    bool conflict_limit_hit() const;
    bool decision_limit_hit() const;
    // True when a stop is requested: the terminate flag (logged with the mode) or aborted().
    bool check_terminate(int mode);
    // True once the instance is to end: its abort, or a stop request of the run its thread works
    // for, which it takes as its abort (the search then ends with 103), so that the race's wait
    // ends with the instance instead of at its next look.
    bool aborted();
    void zevodo_report(bool verbose, char type, const char* name) const;

    // ---- limits -----------------------------------------------------------------------------------
    uint64_t zevodo_scale_delta(const std::string& name, uint64_t delta) const;
    void init_enabled();
    void zevodo_init_limits();
    uint64_t set_effort_limit(rure_param::id effort, stat_id ticks_stat, uint64_t extra) const;

    // ---- variables: resizing, flags, import -------------------------------------------------------
    void zevodo_enlarge_variables(uint32_t new_vars);
    bool zevodo_increase_size(uint32_t new_size);
    void reallocate_trail(uint32_t old_size, uint32_t new_size);
    void zevodo_decrease_size();
    bool activate_literal(uint32_t lit);
    bool zevodo_activate_literals(uint32_t count, const uint32_t* lits);
    void deactivate_variable(uint32_t idx);
    void zevodo_mark_added_literals(uint32_t count, const uint32_t* lits);
    void zevodo_mark_removed_literals(const clause* c);
    void zevodo_mark_fixed_literal(uint32_t lit);
    void zevodo_mark_eliminated_variable(uint32_t idx);
    uint32_t zevodo_import_literal(int elit);
    uint32_t import_literal(int elit);
    void adjust_imports_for_external_literal(uint32_t eidx);
    void adjust_exports_for_external_literal(uint32_t eidx);
    int export_literal(uint32_t lit) const;

    // ---- literal order for watching ---------------------------------------------------------------
    bool zevodo_sort_literals(uint32_t size, uint32_t* lits);
    int move_smallest_literal_to_front(bool satisfied_is_enough, uint32_t start, uint32_t size, uint32_t* lits);

    // ---- passes built later: safe answers ---------------------------------------------------------
    // ---- modes, restarts, reduction and collection ------------------------------------------------
    bool zevodo_reducing();
    int zevodo_reduce();
    bool compacting_due() const;
    bool collect_reducibles(std::vector<reducible>& candidates, uint32_t start_ref);
    void sort_reducibles(std::vector<reducible>& candidates);
    void mark_less_useful_clauses_as_garbage(std::vector<reducible>& candidates);
    void zevodo_sparse_collect(bool compact, uint32_t start_ref);
    void flush_all_watched_clauses(bool compact, uint32_t start_ref);
    void flush_watched_clauses_by_literal(uint32_t lit, bool compact, uint32_t start_ref);
    uint32_t sparse_sweep_garbage_clauses(bool compact, uint32_t start_ref);
    // Dense collection (during elimination, no large watches): garbage clauses leave the arena.
    void zevodo_dense_collect();
    void dense_sweep_garbage_clauses();
    void update_first_reducible(uint64_t end, const clause* c);
    void update_last_irredundant(uint64_t end, const clause* c);

    // ---- variable compaction (a mode of sparse collection) ----------------------------------------
    // The new literal of an old one while compacting (INVALID_LIT without one), and of a variable.
    uint32_t map_literal(uint32_t lit) const;
    uint32_t map_idx(uint32_t idx) const;
    void reimport_literal(uint32_t eidx, uint32_t lit);
    uint32_t zevodo_compact_literals(uint32_t& fixed_lit);
    void zevodo_finalize_compacting(uint32_t n, uint32_t fixed_lit);
    void compact_literal(uint32_t new_lit, uint32_t old_lit);
    void compact_trail();
    void compact_units(uint32_t fixed_lit);
    void compact_queue(uint32_t n);
    void compact_sweep();
    void compact_scores(uint32_t n);
    void compact_frames();
    void compact_export(uint32_t n);
    void compact_best_and_target_values(uint32_t n);
    void move_redundant_clauses_to_end(uint32_t start_ref);
    void rewatch_clauses(uint32_t start_ref);
    // Sorts the literals for watching and watches the clause by its first two; false when sorting fails.
    bool rewatch_large_clause(clause* c);
    void update_large_reason(uint32_t forced, clause* c);
    uint32_t get_forced(const clause* c) const;
    bool zevodo_switching_search_mode();
    void zevodo_switch_search_mode();
    void switch_to_stable_mode();
    void switch_to_focused_mode();
    void update_mode_limit();
    // Profiler brackets of a simplification pass in the current mode (stable or focused). The
    // resume adds the pass's simplifier seconds, in whole microseconds, to mode_accumulated_time
    // and is true when that time is above 0 (never with profiling off).
    bool stop_search_and_start_simplifier(kis_profile_module m);
    bool stop_simplifier_and_resume_search(kis_profile_module m);
    // Seconds of the module "total" after every running timer is brought up to date.
    double get_total_time();
    bool zevodo_restarting();
    void zevodo_restart();
    void update_conflict_limit(rure_param::id interval, stat_id count, double (*f)(uint64_t), bool scale,
                               uint64_t& limit);
    bool zevodo_rephasing();
    void zevodo_rephase();
    char reset_phases();
    char rephase_best();
    char rephase_walking();
    char rephase_inverted();
    char rephase_original();

    // ---- inprocessing ---------------------------------------------------------------------------
    // Bounded variable elimination (level 0, dense mode); 20 from zevodo_eliminate when the empty
    // clause was derived.
    bool zevodo_eliminating();
    int zevodo_eliminate();
    void do_eliminate();
    void eliminate_variables();
    bool eliminate_variable(uint32_t idx);
    bool can_eliminate_variable(uint32_t idx) const {
        return var_flags[idx].has(flags::active) && var_flags[idx].has(flags::eliminate_candidate);
    }
    uint64_t eliminate_adjustment() const;
    void set_next_elimination_bound(bool complete);
    void try_to_eliminate_all_variables_again();
    void init_map_and_subsolver();
    void reset_map_and_subsolver() { subsolver.reset(); }
    void connect_resolvents();
    void weaken_clauses(uint32_t pivot);
    // Removes the irredundant binary (lit, other) from other's list and deletes it; lit's own list is
    // left to the caller.
    void zevodo_eliminate_binary(uint32_t lit, uint32_t other);
    // Propagates new root units over the occurrence lists and drops the large clauses they satisfy.
    void zevodo_flush_units_while_connected();
    // Resolvents of one variable (marks and the two scratch clauses, no allocation per pair).
    bool zevodo_generate_resolvents(uint32_t idx, uint32_t& pivot);
    uint32_t occurrences_literal(uint32_t lit);
    bool generate_resolvents(uint32_t pivot, const std::vector<watch_unit>& a, const std::vector<watch_unit>& b,
                             uint64_t& count, uint64_t limit);
    clause* watch_to_clause(conflict_storage& scratch, uint32_t lit, const watch_unit& w);
    // Weakening onto the extension stack (external literals) and the lazy model extension.
    void zevodo_weaken_unit(uint32_t lit);
    void zevodo_weaken_binary(uint32_t lit, uint32_t other);
    void zevodo_weaken_clause(uint32_t lit, const clause* c);
    void push_witness_literal(uint32_t lit);
    void push_clause_literal(uint32_t lit);
    void zevodo_extend();
    void undo_eliminated_assignment();
    void extend_assign(std::vector<int8_t>& slots, int elit);
    void inc_gate_eliminated() { stats.inc(stat_id::gates_eliminated); }
    // Forward subsumption and strengthening of one elimination round; true when nothing is left.
    bool zevodo_forward_subsume_during_elimination();
    void remove_all_duplicated_binary_clauses();
    uint64_t remove_duplicated_binaries_with_literal(uint32_t lit);
    bool forward_subsume_all_clauses();
    void find_forward_subsumption_candidates(std::vector<uint32_t>& candidates);
    void sort_forward_subsumption_candidates(std::vector<uint32_t>& candidates);
    bool forward_subsumed_clause(clause* c, bool& strengthened, std::vector<uint32_t>& new_binaries);
    bool forward_marked_clause(clause* c, uint32_t& remove);
    bool forward_literal(uint32_t lit, bool binaries, uint32_t& remove, uint64_t limit);
    void connect_subsuming(uint64_t limit, clause* c);
    // Dense mode: large clauses unwatched, binaries optionally moved into the given vectors.
    void zevodo_enter_dense_mode(std::vector<litpair>* pairs, std::vector<litwatch>* binaries);
    void flush_large_watches(std::vector<litpair>* pairs, std::vector<litwatch>* binaries);
    void zevodo_resume_sparse_mode(bool after_elimination, std::vector<litpair>* pairs, std::vector<litwatch>* binaries);
    void resume_watching_irredundant_binaries(const std::vector<litpair>& pairs);
    void completely_resume_watching_binaries(const std::vector<litwatch>& binaries);
    void resume_watching_binaries_after_elimination(const std::vector<litwatch>& binaries);
    void resume_watching_large_clauses_after_elimination();
    // Gates of a pivot literal in the occurrence lists; their clauses go to `gates`.
    bool zevodo_find_gates(uint32_t lit);
    void zevodo_get_antecedents(uint32_t lit);
    bool zevodo_find_equivalence_gate(uint32_t lit);
    bool zevodo_find_and_gate(uint32_t lit, uint32_t negative);
    bool zevodo_find_if_then_else_gate(uint32_t lit, uint32_t negative);
    bool zevodo_find_definition(uint32_t lit);
    uint32_t zevodo_mark_binaries(uint32_t lit);
    void zevodo_unmark_binaries(uint32_t lit);
    static constexpr uint64_t INVALID_POS = ~uint64_t(0);
    bool get_ternary_clause(uint32_t ref, uint32_t& a, uint32_t& b, uint32_t& c);
    uint64_t find_ternary_clause(uint64_t& steps, uint32_t a, uint32_t b, uint32_t c);
    bool match_ternary_watch(const watch_unit& w, uint32_t a, uint32_t b, uint32_t c);
    bool match_ternary_ref(uint32_t ref, uint32_t a, uint32_t b, uint32_t c);
    // Root propagation over full occurrence lists (dense mode); false on a conflict, which derives
    // the empty clause.
    bool zevodo_dense_propagate();
    bool non_watching_propagate_literal(uint32_t lit);
    // Probing and the passes it runs (level 0, large clauses watched).
    bool zevodo_probing();
    int zevodo_probe();
    void probe1();
    // Propagation with two watched literals at any level, skipping `ignore`; with `flush` a
    // conflict-free root propagation flushes the trail. A root conflict derives the empty clause.
    clause* zevodo_probing_propagate(const clause* ignore, bool flush);
    // Propagates the whole pending trail past conflicting clauses (booked as search propagation).
    void zevodo_propagate_beyond_conflicts();
    void propagate_literals_beyond_conflicts();
    // Equivalent-literal substitution over the strongly connected components of the binary
    // implication graph; replaced variables go to the extension stack.
    void zevodo_substitute();
    void substitute_rounds();
    bool substitute_round(uint32_t round);
    void determine_representatives(std::vector<uint32_t>& reprs);
    void assign_and_propagate_units(std::vector<uint32_t>& units);
    bool add_representative_equivalences(const std::vector<uint32_t>& reprs, std::vector<bool>& replaced);
    void substitute_binaries(const std::vector<uint32_t>& reprs);
    void substitute_clauses(const std::vector<uint32_t>& reprs);
    void remove_representative_equivalences(const std::vector<uint32_t>& reprs, std::vector<bool>& replaced);
    // Binary-clause backbone: failed literals over binary clauses on a private trail above level 0.
    void zevodo_binary_clauses_backbone();
    uint64_t compute_backbone();
    void schedule_backbone_candidates(std::vector<uint32_t>& candidates);
    void keep_backbone_candidates(const std::vector<uint32_t>& candidates);
    void backbone_assign(uint32_t lit, bool redundant, uint32_t reason);
    clause* backbone_propagate();
    clause* backbone_propagate_literal(bool stop_at_large, uint32_t lit);
    uint32_t backbone_analyze(clause* conflict);
    void backbone_backtrack(uint64_t trail_size, uint32_t new_level);
    void check_large_clauses_watched_after_binary_clauses();
    // Vivification of redundant clauses of tiers 2 and 1.
    void zevodo_vivify();
    void vivify_round(bool tier2, uint64_t delta, double share);
    uint64_t vivify_adjustment() const;
    void schedule_vivification_candidates(const char* name, std::vector<uint32_t>& schedule,
                                          std::vector<uint32_t>& counts, bool tier2);
    bool simplify_vivification_candidate(clause* c);
    void count_clause(const clause* c, std::vector<uint32_t>& counts);
    void sort_vivification_candidates(std::vector<uint32_t>& schedule, const std::vector<uint32_t>& counts);
    void vivify_sort_clause_by_counts(clause* c, const std::vector<uint32_t>& counts);
    void vivify_sort_stack_by_counts(std::vector<uint32_t>& stack, const std::vector<uint32_t>& counts);
    void vivify_sort_lits_by_counts(size_t n, uint32_t* lits, const std::vector<uint32_t>& counts);
    bool worse_candidate(const std::vector<uint32_t>& counts, uint32_t a, uint32_t b);
    // One candidate: true when it was removed, replaced or shortened.
    bool vivify_clause(clause* c, std::vector<uint32_t>& sorted, std::vector<uint32_t>& counts);
    void vivify_binary_or_large_conflict(clause* conflict);
    bool vivify_analyze(clause* c, clause* conflict);
    bool vivify_learn(clause* c, uint32_t nonfalse);
    void reset_vivify_analyzed();
    void vivify_inc_subsume();
    void vivify_inc_strengthened();
    // SAT sweeping (level 0, dense mode for its length): proven backbone literals become root
    // units, proven equivalences binary clauses substituted into the replaced literal's clauses.
    void zevodo_sweep();
    void init_sweeper(sweeper_t& sweeper);
    // Active variables the pass gave another representative; leaves dense mode.
    uint32_t release_sweeper(sweeper_t& sweeper);
    uint64_t occurrences_variables(uint32_t idx) const;
    // Local search and warm-up.
    bool zevodo_walking() const;
    void zevodo_walk();
    void walking_phase();
    void zevodo_warmup();
    void init_walker(walker& w, std::vector<litpair>* binaries);
    void import_decision_phases(walker& w);
    uint32_t connect_binary_counters(walker& w);
    void connect_large_counters(walker& w, uint32_t first_counter);
    void init_score_table(walker& w);
    static double fit_cbval(double size);
    void init_walker_limit(walker& w);
    void local_search_round(walker& w);
    void local_search_step(walker& w);
    uint32_t pick_literal(walker& w);
    uint32_t break_value(walker& w, uint32_t lit);
    static double scale_score(const walker& w, uint32_t breaks);
    void flip_literal(walker& w, uint32_t lit);
    void make_clauses(walker& w, uint32_t lit);
    void break_clauses(walker& w, uint32_t lit);
    static void push_unsat(walker& w, std::vector<counter_t>& counters, uint32_t counter);
    static bool pop_unsat(walker& w, std::vector<counter_t>& counters, uint32_t counter, uint32_t pos);
    static uint32_t currently_unsatified(const walker& w) { return static_cast<uint32_t>(w.unsat.size()); }
    // The literals of a connected clause (copied into `walk_literals` for a large clause).
    const uint32_t* dereference_literals(walker& w, uint32_t counter, uint32_t* size);
    void push_flipped(walker& w, uint32_t lit);
    void save_walker_trail(walker& w, bool keep);
    void save_all_values(walker& w);
    void update_best(walker& w);
    void save_final_minimum(walker& w);
    void release_walker(walker& w);
    bool walk_phase_lines() const { return !quiet_mode && (opt_log_level > 0 || opt_verbose_level > 0); }
    void zevodo_init_reluctant();
    void zevodo_tick_reluctant() { reluctant.tick(); }
    void zevodo_update_focused_restart_limit();
    void zevodo_init_mode_limit();
    void zevodo_minimize_clause();
    bool zevodo_minimize_literal(uint32_t lit, bool lit_in_clause);
    void zevodo_reset_poisoned();
    int minimized_index(bool minimizing, uint32_t lit, uint32_t depth) const;
    bool minimize_literal(bool minimizing, uint32_t lit, uint32_t depth);
    bool minimize_reference(bool minimizing, uint32_t ref, uint32_t lit, uint32_t depth);
    bool minimize_binary(bool minimizing, uint32_t lit, uint32_t depth);
    void mark_minimized(uint32_t idx, bool implied);
    void zevodo_shrink_clause();
    void reset_shrinkable();
    void mark_shrinkable_as_removable();
    int shrink_literal(uint32_t lvl, uint32_t lit);
    uint32_t shrink_along_reason(uint32_t lvl, uint32_t uip, bool resolve_large, bool& failed);
    uint64_t shrink_block(size_t begin, size_t end, uint32_t lvl, uint64_t max_trail);
    uint64_t minimize_block(size_t begin, size_t end);
    clause* zevodo_on_the_fly_strengthen(clause* c, uint32_t lit);
    clause* binary_on_the_fly_strengthen(clause* c, uint32_t lit);
    clause* large_on_the_fly_strengthen(clause* c, uint32_t lit);
    void zevodo_on_the_fly_subsume(clause* c, clause* d);

    // ---- proof writer: each entry does nothing unless a proof file is open ------------------------
    void zevodo_add_empty_to_proof();
    void zevodo_add_unit_to_proof(uint32_t lit);
    void zevodo_add_binary_to_proof(uint32_t a, uint32_t b);
    void zevodo_add_lits_to_proof(uint32_t n, const uint32_t* lits);
    void zevodo_add_clause_to_proof(const clause* c);
    void zevodo_delete_binary_from_proof(uint32_t a, uint32_t b);
    void zevodo_delete_clause_from_proof(const clause* c);
    void zevodo_delete_internal_from_proof(uint32_t n, const uint32_t* lits);
    void zevodo_delete_external_from_proof(uint32_t n, const int* elits);
    // The clause without `remove` (and without root-false literals other than `keep`) is added,
    // then the clause as it stands is deleted.
    void zevodo_shrink_clause_in_proof(const clause& c, uint32_t remove, uint32_t keep);
    void zevodo_release_proof();
    void zevodo_print_proof_statistics(bool verbose) const;

    // ---- internal checker: active in debug mode with rure.check_level above 0; otherwise every
    // entry returns true and touches nothing ---------------------------------------------------------
    bool zevodo_init_checker();
    bool zevodo_release_checker();
    bool zevodo_check_and_add_empty();
    bool zevodo_check_and_add_unit(uint32_t lit);
    bool zevodo_check_and_add_binary(uint32_t a, uint32_t b);
    bool zevodo_check_and_add_internal(uint32_t n, const uint32_t* lits);
    bool zevodo_check_and_add_clause(const clause* c);
    // An external clause of more than 2^32 - 1 literals is refused with a critical line (false).
    bool zevodo_add_unchecked_external(size_t n, const int* elits);
    bool zevodo_add_unchecked_internal(uint32_t n, const uint32_t* lits);
    bool zevodo_remove_checker_binary(uint32_t a, uint32_t b);
    bool zevodo_remove_checker_clause(const clause* c);
    bool zevodo_remove_checker_internal(uint32_t n, const uint32_t* lits);
    bool zevodo_remove_checker_external(size_t n, const int* elits);
    bool zevodo_check_shrink_clause(const clause* c, uint32_t remove, uint32_t keep);
    bool zevodo_checker_contains_clause(const clause* c);
    // Model check over the kept original clauses (checker active only): logs "Assignment satisfies
    // all original clauses = %zd", or the first violated clause and false.
    bool check_original_clauses();
    void zevodo_print_checker_statistics(bool verbose) const;
    std::string dump_checker() const;
    checker_t* active_checker();
    void import_checker_internal(checker_t& k, uint32_t n, const uint32_t* lits);
    // False, with the critical line and nothing imported, for more than 2^32 - 1 literals.
    bool import_checker_external(checker_t& k, size_t n, const int* elits);
    void import_checker_clause(checker_t& k, const clause& c);
    // "Error: unsatisfied clause (index = <%zd>): {%s }" with the clause's literals.
    void report_unsatisfied_clause(int64_t index, const int* lits, size_t n) const;
    // True when the external literals hold a literal and its negation (n log n, allocates a copy).
    static bool is_tautology(const int* lits, size_t n);
    bool check_and_store(checker_t& k);

    // ---- state dumps (debug mode, debug lines of module rure only) --------------------------------
    void dump_all() const;
    void dump_import() const;
    void dump_export() const {}
    void dump_map() const;
    void dump_etrail() const {}
    void dump_extend() const;
    void dump_trail() const;
    void dump_queue() const;
    void dump_values() const;
    void dump_binaries() const;
    void dump_clauses() const;
    void dump_vectors() const;
    std::string dump_literal(uint32_t lit) const;
    std::string dump_binary(uint32_t lit, uint32_t other) const;
    std::string dump_clause(const clause* c) const;
    std::string dump_ref(uint32_t ref) const;

    // ---- texts ------------------------------------------------------------------------------------
    std::string lit_to_string(uint32_t lit) const;
    std::string clause_to_string(const clause* c) const;
    // Appends " a, b, c" with each literal as lit_to_string, preceded by "%u * " and its count
    // when `counts` (indexed by literal; a literal beyond it counts 0) is not empty; "(lits=empty)"
    // for no literals.
    void lits_to_string(zt::static_string_t<2042>& text, uint32_t count, const uint32_t* lits,
                        const std::vector<uint32_t>& counts) const;
    // Appends the watch of `lit` that starts at `watch` in its list: "binary clause { lit, other }"
    // for a binary unit, else clause_to_string and the literals of the clause that the unit after it
    // names, or "(clause=empty)" when that reference names no clause.
    void watch_to_string(zt::static_string_t<2042>& text, uint32_t lit, const watch_unit* watch) const;

    // Logs an internal inconsistency and marks the instance so that its search ends with 101.
    void set_internal_error() { internal_error = true; }

    // ======== engine-side record =================================================================
    uint32_t instance_id = 0;
    start_param start;
    configuration_mode configuration = configuration_mode::none;
    zt::result_configuration user_params;
    std::shared_ptr<zt::sat::cnf_parser> cnf_parser;
    std::shared_ptr<zt::wit::witness_data> witness;
    std::string thread_name;
    std::atomic<uint8_t> status{0};
    std::atomic<uint8_t> abort_flag{0};
    std::atomic<uint8_t> terminate_flag{0};
    // Rung by the instance's thread once `status` is final (null: nobody waits on it).
    std::shared_ptr<race_bell> bell;
    std::shared_ptr<zt::store::param_store> params;
    bool inconsistent = false;
    bool clause_satisfied = false;
    bool clause_shrink = false;
    bool clause_trivial = false;
    bool debug_mode = false;
    bool quiet_mode = false;
    bool metrics_mode = false;
    bool proof_mode = false;
    bool check_mode = false;
    bool minimize_mode = false;
    int32_t shrink_level = 0;
    int32_t input_lits_counter = 0;
    int32_t search_tick_counter = 0;
    std::shared_ptr<proof_t> proof;
    double time_limit = 0;
    uint32_t start_time = 0;
    mutable bool internal_error = false; // also marked by the checks of const operations
    bool thread_started = false;

    // Options read per decision or conflict, cached from the snapshot.
    bool opt_bump_use = false;
    bool opt_bump_reasons_use = false;
    int64_t opt_bump_reasons_limit = 0;
    int64_t opt_bump_reasons_rate = 0;
    bool opt_force_phase_use = false;
    int32_t opt_target_mode = 0;
    bool opt_phase_saving_use = false;
    bool opt_phase_use = false;
    uint32_t opt_tier1 = 0;
    uint32_t opt_tier2 = 0;
    bool opt_on_fly_strengthen_use = false;
    bool opt_chrono_use = false;
    uint32_t opt_chrono_levels = 0;
    double opt_decay = 0;
    bool opt_promote_use = false;
    int32_t opt_log_level = 0;
    int32_t opt_verbose_level = 0;
    bool opt_check_vectors_use = false;
    int32_t opt_defrag_size = 0;
    int32_t opt_defrag_lim = 0;
    int32_t opt_check_level = 0;
    bool opt_tumble_use = false;
    uint32_t opt_minimize_depth = 0;
    int32_t opt_minimize_ticks = 0;

    // ======== search state =======================================================================
    std::vector<dsize_t> arena;
    uint64_t arena_max_words = uint64_t(1) << 31;
    uint64_t arena_garbage = 0;
    std::vector<uint32_t> learned_lits;
    bool watching = false;
    std::vector<watch_block> watches;
    watch_store watch_stack;
    uint32_t first_reducible = INVALID_REF;
    uint32_t last_irredundant = INVALID_REF;
    uint32_t vars = 0;
    uint32_t size = 0;
    std::vector<flags> var_flags;
    std::vector<int8_t> values;
    std::vector<int8_t> marks;
    std::vector<assigned_t> assigned;
    std::vector<uint32_t> trail;
    uint64_t propagate = 0;
    uint32_t unflushed = 0;
    uint32_t unassigned = 0;
    uint32_t active = 0;
    uint32_t level = 0;
    std::vector<frame> frames;
    uint32_t max_target_assigned = 0;
    uint32_t max_best_assigned = 0;
    bool probing = false;
    bool stable = false;
    bool iterating = false;
    bool compacting = false;
    bool extended = false;

    uint64_t ticks = 0;
    std::vector<watch_unit> delayed;
    conflict_storage conflict_record;
    clause* conflict = reinterpret_cast<clause*>(&conflict_record);

    std::vector<uint32_t> analyzed_vars;
    std::vector<uint32_t> levels;
    uint32_t resolvent_size = 0;
    uint32_t antecedent_size = 0;
    std::vector<uint32_t> marked_levels;
    std::vector<uint32_t> resolvent_stack;
    std::vector<uint32_t> removable_vars;
    std::vector<uint32_t> poisoned_vars;
    std::vector<uint32_t> shrinkable_vars;
    std::vector<uint32_t> minimize_stack;
    std::vector<uint32_t> sort_buffer;
    std::vector<uint32_t> walk_literals;
    uint32_t bump_reasons_skip = 0;
    uint32_t bump_reasons_interval = 0;

    std::vector<index_links> links;
    queue_t queue;
    std::shared_ptr<heap_t> scores;
    double scinc = 1.0;
    std::vector<data_rank> bump_ranks;
    std::vector<size_t> sort_stack;
    averages_data averages[2];

    zt::zt_vector<signed char> saved_phases;
    zt::zt_vector<signed char> target_phases;
    zt::zt_vector<signed char> best_phases;

    bool limited_conflicts = false;
    bool limited_decisions = false;
    uint64_t conflict_limit = 0;
    uint64_t decision_limit = 0;
    uint64_t reduce_limit = 0;
    uint64_t rephase_limit = 0;
    uint64_t eliminate_limit = 0;
    uint64_t probe_limit = 0;
    bool eliminate_enabled = false;
    bool probe_enabled = false;
    uint64_t last_eliminate_ticks = 0;
    uint64_t last_probe_ticks = 0;
    uint64_t eliminate_added_mark = 0;
    uint64_t eliminate_removed_mark = 0;
    uint64_t restart_limit = 0;
    reluctant_t reluctant;
    uint64_t mode_conflicts_limit = 0;
    uint64_t mode_ticks_limit = 0;
    uint64_t mode_ticks_base = 0;
    uint64_t mode_start_ticks = 0;
    std::vector<uint32_t> added_lits;
    std::vector<uint32_t> removed_lits;
    std::vector<uint32_t> mapped_lits;
    uint64_t mode_start_time = 0;
    uint64_t mode_stop_time = 0;
    uint64_t mode_accumulated_time = 0;
    bool mode_running = false;

    std::vector<import_t> imports;
    std::vector<int> export_lits;
    std::vector<int8_t> eliminated_values;
    std::vector<extension_t> extension_stack;
    std::vector<int> fixed_units;
    // Original clauses as given (0 after each), kept while the checker is active.
    std::vector<int> original;
    uint64_t input_clauses = 0;
    std::vector<int> external_lits;
    uint64_t last_input_offset = 0;

    // Inprocessing state (elimination, gates, extension, dense mode, probing, sweeping).
    uint64_t eliminate_reductions_limit = 0;
    uint32_t eliminate_bound = 0;
    uint64_t max_bound_completed = 0;
    std::vector<uint32_t> resolvents;
    std::vector<watch_unit> gates[2];
    std::vector<watch_unit> antecedents[2];
    bool resolve_gate = false;
    // If-then-else gates found (kept apart from the printed statistics) and the gate kind of the
    // last successful search (0 none, 1 equivalence, 2 AND, 3 if-then-else, 4 definition).
    uint64_t if_then_else_extracted = 0;
    uint8_t gate_kind = 0;
    // Temporary proof lemmas of definition extraction: each its length, then its literals.
    std::vector<uint32_t> added_lemmas;
    std::vector<uint32_t> eliminated_assigned;
    std::vector<litpair> dense_binaries;
    std::vector<litwatch> dense_watches;
    uint64_t probe_reductions_limit = 0;
    uint64_t propagation_ticks = 0;
    bool backbone_computing = false;
    bool vivifying = false;
    bool large_clauses_watched_after_binary_clauses = false;
    std::vector<uint32_t> sweep_schedule;
    // Literals analysed by vivification (their variables carry the analysed flag).
    std::vector<uint32_t> vivify_analyzed;
    std::shared_ptr<rure::subsolver> subsolver;
    std::shared_ptr<checker_t> checker;

    statistic_store stats;
    profile_system profiles;
    zt::random_generator random;
};

template <class F> void rure_solver::walk_arena(F&& f) {
    uint64_t at = 0;
    const uint64_t end = arena.size();
    while (at < end) {
        clause* c = clause_at(static_cast<uint32_t>(at));
        const uint64_t words = footprint_bytes(c) / 16;
        f(c);
        at += words == 0 ? 1 : words;
    }
}

} // namespace rure
