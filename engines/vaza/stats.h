#pragma once
// Statistics of one search core: 64-bit counters, all 0 at construction, counted by the search and
// its procedures; printing (banners only) through the solver interface.
#include <cstdint>

namespace vaza {

class InternalState;
class cd_solver;

struct Stats {
    // variables
    int64_t vars = 0, unused = 0, active = 0, inactive = 0;
    struct { int64_t all = 0, now = 0; } fixed, eliminated, substituted, pure;
    int64_t reactivated = 0;
    // search
    int64_t conflicts = 0, stable_conflicts = 0, decisions = 0, propagations = 0, mem_conflicts = 0;
    int64_t preprocessings = 0, queue_steps = 0;
    int64_t learned = 0, learned_lits = 0, learned_units = 0, learned_binaries = 0;
    int64_t backtracks = 0, chrono_backtracks = 0;
    int64_t restarts = 0, restart_levels = 0, stable_restarts = 0, reused_trails = 0, reused_levels = 0,
            stable_reused = 0, stable_phases = 0;
    struct { int64_t total = 0, original = 0, inverted = 0, flipping = 0, random = 0, best = 0, walk = 0; } rephased;
    int64_t reductions = 0, flushes = 0, reduced = 0, flushed_learned = 0, flushed_hyper = 0;
    // clauses
    struct { int64_t all = 0, redundant = 0, irredundant = 0; } current, added;
    int64_t irr_lits = 0;
    struct { int64_t clauses = 0, bytes = 0, literals = 0; } garbage;
    int64_t collected = 0, collections = 0;
    struct { int64_t block = 0, elim = 0, subsume = 0, ternary = 0; } mark;
    int64_t improved_glue = 0, promoted1 = 0, promoted2 = 0;
    struct { int64_t total = 0, irredundant = 0, redundant = 0; } subsumed;
    int64_t eager_subsumed = 0, eager_tried = 0, strengthened = 0, otfs_strengthened = 0, otfs_subsumed = 0;
    int64_t minimized = 0, shrunken = 0;
    int64_t glue_stamp = 0, bumped = 0, rescored = 0, shuffled = 0, root_units = 0;
    // extension stack and restore
    int64_t extension_clauses = 0, extension_literals = 0, extend_calls = 0, extend_flips = 0, restore_calls = 0,
            restored_clauses = 0, restored_literals = 0;
    // equivalent-literal substitution and duplicate binary clauses
    int64_t decompositions = 0, substitutions = 0, deduplications = 0, duplicated = 0, dedup_units = 0;
    // failed-literal probing
    int64_t probings = 0, probe_rounds = 0, probe_propagations = 0, failed_literals = 0, hbrs = 0;
    // hyper ternary resolution and transitive reduction
    int64_t ternary_calls = 0, htr_attempts = 0, htrs = 0, htrs2 = 0, htrs3 = 0, transreds = 0, transitive = 0,
            transred_units = 0, transred_propagations = 0;
    // lucky phases
    int64_t lucky_tried = 0, lucky_succeeded = 0;
    struct {
        int64_t trivially_false = 0, trivially_true = 0, forward_false = 0, forward_true = 0, backward_false = 0,
                backward_true = 0, positive_horn = 0, negative_horn = 0;
    } lucky;
    // vivification
    int64_t vivifications = 0, vivify_propagations = 0, vivify_checked = 0, vivify_subsumed = 0,
            vivify_strengthened = 0, vivify_units = 0;
    int64_t lookahead_probes = 0;
    // bounded variable elimination, its gates and backward subsumption; compaction
    int64_t elim_phases = 0, elim_rounds = 0, elim_completed = 0, elim_resolutions = 0, elim_bound_tests = 0,
            elim_test_resolutions = 0, elim_substituted = 0, elim_otfs_strengthened = 0, elim_otfs_subsumed = 0;
    int64_t gates_found = 0, equivalence_gates = 0, and_gates = 0, ite_gates = 0, xor_gates = 0;
    int64_t backward_subsumed = 0, backward_strengthened = 0;
    int64_t compacts = 0;
    // subsumption
    int64_t subsume_phases = 0, subsume_rounds = 0, subsume_checks = 0, subsume_strengthened = 0;
    // variable instantiation; propagations count trail literals
    struct { int64_t rounds = 0, tried = 0, successes = 0, propagations = 0; } inst;
    // blocked clause elimination; pure counts each clause a pure literal removed and each pure literal
    struct { int64_t rounds = 0, blocked = 0, resolutions = 0, tried = 0, pure = 0, pure_attempts = 0; } block;
    // covered clause elimination: removed as asymmetric tautologies, removed blocked after covered
    // literal addition, all removed; propagations count the effort
    struct { int64_t rounds = 0, asymmetric = 0, blocked = 0, total = 0, propagations = 0; } cover;
    // globally blocked clause elimination: per round the sums of assigned, conditional, autarky and
    // active variables; per eliminated clause the sums of its conditional, autarky and assigned counts
    struct {
        int64_t calls = 0, steps = 0, tested = 0, eliminated = 0, assigned = 0, conditional = 0, autarky = 0,
                active = 0, assigned_clause = 0, conditional_clause = 0, autarky_clause = 0;
    } condition;
    // external propagation: propagated literals, falsified ones, reason requests, decision asks,
    // external clauses read, model checks
    struct { int64_t propagated = 0, conflicts = 0, reasons = 0, decisions = 0, clauses = 0, checks = 0; } ext_prop;
    // local-search walk: rounds, flips, broken clauses summed before each flip, effort
    int64_t walks = 0, walk_flips = 0, walk_broken = 0, walk_propagations = 0;
    int64_t walk_minimum = INT64_MAX; // fewest broken clauses of any round
    double start_time = 0.0;

    Stats();
    // With vaza.verbose_level above 0: the profile banner (profile level above 0) and the
    // statistics banner.
    static void print_stat(InternalState& core, cd_solver& solver);
};

} // namespace vaza
