/*
 * Declares the store together with the ids and entry descriptions its table is written in. The
 * inline counting methods change a slot's value in place and go to an out-of-line reporter only
 * when checking is on and the change is refused. The owner constructs the store, calls
 * init_statistics and then sets the show switches, after which counting and printing can follow.
 * Ids are not range checked, so one cast from a number must be below stat_id_count.
 */
#pragma once
// The statistics store of one RURE instance: 152 named unsigned 64-bit counters addressed by
// `stat_id` (id 66 has no entry), kept in a flat array indexed by id so that `inc` on the hot paths
// is one indexed addition. Overflow and underflow checks run only in debug mode. Printing selects
// entries by kind (counter, statistic, metric) and level. Used only by the owning instance's thread.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace rure {

class rure_solver;

enum class stat_type : uint8_t { counter = 0, statistic = 1, metric = 2 };

// "counter", "statistic", "metric"; "" for any other value.
const char* stat_type_name(stat_type type);

enum class stat_id : uint32_t {
    common = 0,
    allocated_collected = 1,
    ands_eliminated = 2,
    ands_extracted = 3,
    arena_enlarged = 4,
    arena_garbage = 5,
    arena_resized = 6,
    arena_shrunken = 7,
    backbone_computations = 8,
    backbone_implied = 9,
    backbone_probes = 10,
    backbone_propagations = 11,
    backbone_rounds = 12,
    backbone_ticks = 13,
    backbone_units = 14,
    best_saved = 15,
    chronological = 16,
    clauses_added = 17,
    clauses_deleted = 18,
    clauses_improved = 19,
    clauses_irredundant = 20,
    clauses_kept2 = 21,
    clauses_kept3 = 22,
    clauses_learned = 23,
    clauses_original = 24,
    clauses_promoted1 = 25,
    clauses_promoted2 = 26,
    clauses_reduced = 27,
    clauses_redundant = 28,
    compacted = 29,
    conflicts = 30,
    decisions = 31,
    definitions_checked = 32,
    definits_eliminated = 33,
    definits_extracted = 34,
    definition_units = 35,
    defragmentations = 36,
    dense_garbage_colls = 37,
    dense_propagations = 38,
    dense_ticks = 39,
    duplicated = 40,
    eliminated = 41,
    eliminations = 42,
    eliminate_attempted = 43,
    eliminate_resolutions = 44,
    eliminate_units = 45,
    equivals_eliminated = 46,
    equivals_extracted = 47,
    extensions = 48,
    flipped = 49,
    flushed = 50,
    focused_decisions = 51,
    focused_modes = 52,
    focused_propagations = 53,
    focused_restarts = 54,
    focused_ticks = 55,
    forward_checks = 56,
    forward_steps = 57,
    forward_strengthened = 58,
    forward_subsumed = 59,
    forward_subsumptions = 60,
    garbage_collections = 61,
    gates_checked = 62,
    gates_eliminated = 63,
    gates_extracted = 64,
    if_else_eliminated = 65,
    // The numbering goes from 65 to 67. Slot 66 still exists in the array, but it stays
    // unregistered.
    initial_decisions = 67,
    subsolver_conflicts = 68,
    subsolver_decisions = 69,
    subsolver_flip = 70,
    subsolver_flipped = 71,
    subsolver_propagations = 72,
    subsolver_sat = 73,
    subsolver_solved = 74,
    subsolver_ticks = 75,
    subsolver_unknown = 76,
    subsolver_unsat = 77,
    learned_units = 78,
    literals_bumped = 79,
    literals_deduced = 80,
    literals_learned = 81,
    literals_minimized = 82,
    literals_min_shrunken = 83,
    literals_shrunken = 84,
    moved = 85,
    on_fly_strengthened = 86,
    on_fly_subsumed = 87,
    probing_propagations = 88,
    probings = 89,
    probing_ticks = 90,
    propagations = 91,
    reductions = 92,
    rephased = 93,
    rephased_best = 94,
    rephased_inverted = 95,
    rephased_original = 96,
    rephased_walking = 97,
    rescaled = 98,
    restarts = 99,
    saved_decisions = 100,
    searches = 101,
    search_propagations = 102,
    search_ticks = 103,
    sparse_garbage_colls = 104,
    stable_decisions = 105,
    stable_modes = 106,
    stable_propagations = 107,
    stable_restarts = 108,
    stable_ticks = 109,
    strengthened = 110,
    substituted = 111,
    substitute_ticks = 112,
    subsumption_checks = 113,
    substitute_units = 114,
    substitutions = 115,
    subsumed = 116,
    sweep = 117,
    sweep_completed = 118,
    sweep_equivalences = 119,
    sweep_sat = 120,
    sweep_solved = 121,
    sweep_units = 122,
    sweep_unsat = 123,
    sweep_variables = 124,
    switched_modes = 125,
    target_decisions = 126,
    target_saved = 127,
    ticks = 128,
    units = 129,
    variables_activated = 130,
    variables_added = 131,
    variables_removed = 132,
    vectors_defrags_needed = 133,
    vectors_enlarged = 134,
    vivifications = 135,
    vivified = 136,
    vivify_checks = 137,
    vivify_implied = 138,
    vivify_probes = 139,
    vivify_propagations = 140,
    vivify_reused = 141,
    vivify_strengthened = 142,
    vivify_subsumed = 143,
    vivify_ticks = 144,
    vivify_units = 145,
    walk_decisions = 146,
    walk_improved = 147,
    walk_previous = 148,
    walks = 149,
    walk_steps = 150,
    warmups = 151,
    weakened = 152,
};

// One more than the highest id, not the number of names, because it sizes an array indexed by id.
// Adding an id 153 means raising this to 154, or its accesses would run past the end.
constexpr uint32_t stat_id_count = 153;

// How an entry's derived figure is computed (see statistics.cpp).
enum class figure : uint8_t { A, B, C, D, E, F, G, H, I };

// The defaults describe an unregistered entry, which is what init_statistics leaves where the
// table has no row.
struct stat_desc {
    // The one member that counting changes; the others keep what init_statistics gave them.
    uint64_t value = 0;
    std::string name;
    stat_id id = stat_id::common;
    stat_type type = stat_type::counter;
    uint32_t level = 0;
    std::string unit;
    std::string formula;
    stat_id base = stat_id::common;
    figure derive = figure::C;
    bool registered = false;
};

class statistic_store {
public:
    explicit statistic_store(rure_solver* owner);

    // Show switches off, then the whole table registered in id order with all values 0.
    void init_statistics();
    bool set_show_type_flag(stat_type type, bool show);
    bool get_show_type_flag(stat_type type) const;
    // With checking off, counting is plain arithmetic modulo 2^64, so dec on 0 gives
    // 18446744073709551615. The setting survives init_statistics.
    void set_check_overflow(bool on) { check_overflow_ = on; }

    // With checking on, the last accepted step goes from 18446744073709551605 to
    // 18446744073709551606; the next one is reported and v stays as it is.
    void inc(stat_id id) {
        uint64_t& v = descs_[static_cast<uint32_t>(id)].value;
        if (check_overflow_ && v + 1 > c_max_value) return overflow_inc(id);
        ++v;
    }
    void dec(stat_id id) {
        uint64_t& v = descs_[static_cast<uint32_t>(id)].value;
        if (check_overflow_ && v == 0) return underflow_dec(id);
        --v;
    }
    void add(stat_id id, uint64_t amount) {
        uint64_t& v = descs_[static_cast<uint32_t>(id)].value;
        if (check_overflow_ && v + amount > c_max_value) return overflow_add(id, amount);
        v += amount;
    }
    // The comparison has to come before the subtraction, because an unsigned difference is never
    // negative and would not reveal the underflow.
    void sub(stat_id id, uint64_t amount) {
        uint64_t& v = descs_[static_cast<uint32_t>(id)].value;
        if (check_overflow_ && amount > v) return underflow_sub(id, amount);
        v -= amount;
    }
    uint64_t get(stat_id id) const { return descs_[static_cast<uint32_t>(id)].value; }
    // Stores v as given, without a limit check even when checking is on.
    void set(stat_id id, uint64_t v) { descs_[static_cast<uint32_t>(id)].value = v; }
    // The reference points into the store, so it shows later counts, and init_statistics resets
    // what it refers to.
    const stat_desc& desc(stat_id id) const { return descs_[static_cast<uint32_t>(id)]; }

    // Derived figure of an entry (the table's formula letters); may read process-wide services.
    double derived(const stat_desc& d) const;

    // Logs the selected entries in descending id order.
    void print_statistics(bool complete) const;
    void print_stat_param(const stat_desc& d) const;
    void print_stat_param(const std::string& name, uint64_t value, uint64_t total, const char* unit,
                          const char* formula) const;
    // One line's text as logged (without the log prefix).
    std::string stat_line(const stat_desc& d, double figure_value) const;
    bool check_statistics() const;

    // Nine below the largest uint64_t, so v + 1 can still be computed without wrapping when v is
    // at the limit.
    static constexpr uint64_t c_max_value = 18446744073709551606ull;

private:
    void overflow_inc(stat_id id);
    void underflow_dec(stat_id id);
    void overflow_add(stat_id id, uint64_t amount);
    void underflow_sub(stat_id id, uint64_t amount);

    // Not deleted here. It may be null, in which case print_statistics works with verbosity 0 and
    // shows no metrics.
    rure_solver* solver_;
    std::array<stat_desc, stat_id_count> descs_;
    bool enabled_ = true;
    bool check_overflow_ = false;
    // Empty until init_statistics fills it; a kind missing from it reads as hidden.
    std::map<stat_type, bool> show_types_;
};

} // namespace rure
