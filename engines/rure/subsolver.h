#pragma once
// Embedded small CDCL sub-solver of the inprocessing passes (definition extraction, SAT sweeping):
// its own clause store of 32-bit words, watches, trail and decision queue over densely renumbered
// variables, with its work counted in the owner's statistic `subsolver_ticks`.
//
// Owned by the solver instance for the length of one pass (shared pointer) and used only on that
// instance's thread. No restarts, no clause deletion: the store only grows until it is cleared or
// cut down to a clausal core. Misuse of the interface is logged and the operation carries on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/result_status.h"
#include "engines/rure/types.h"

namespace rure {

class rure_solver;
class definition_extractor;

// Interface through which the sub-solver hands out the clauses of a clausal core, in the
// sub-solver's caller numbering.
class i_lemma_extractor {
public:
    virtual ~i_lemma_extractor() = default;
    virtual void traverse(bool learned, size_t size, const unsigned* lits) = 0;
};

// Assignment record of one internal variable: level and reason clause (INVALID_IDX for a decision).
struct kar {
    uint32_t level = 0;
    uint32_t reason = INVALID_IDX;
};

// Queue links of one internal variable.
struct kink {
    uint32_t next = INVALID_IDX;
    uint32_t prev = INVALID_IDX;
    uint64_t stamp = 0;
};

struct subsolver_queue {
    uint32_t first = INVALID_IDX;
    uint32_t last = INVALID_IDX;
    uint64_t stamp = 0;
    uint32_t search = INVALID_IDX;
};

class subsolver {
public:
    explicit subsolver(rure_solver* owner) : solver(owner) {}

    // Formula, assumptions and limits (external literals: the owner's literal codes).
    void subsolver_clear();
    void subsolver_track_antecedents();
    void subsolver_clause_with_id_and_exception(uint32_t id, size_t size, const uint32_t* lits, uint32_t except);
    void subsolver_clause(size_t size, const uint32_t* lits) {
        subsolver_clause_with_id_and_exception(INVALID_IDX, size, lits, INVALID_LIT);
    }
    void subsolver_unit(uint32_t lit) { subsolver_clause(1, &lit); }
    void subsolver_binary(uint32_t a, uint32_t b) {
        const uint32_t pair[2] = {a, b};
        subsolver_clause(2, pair);
    }
    void subsolver_assume(uint32_t lit);
    void subsolver_set_ticks_limit(uint64_t delta);
    void subsolver_no_ticks_limit() { ticks_limit = ~uint64_t(0); }
    void subsolver_randomize_phases();
    void subsolver_flip_phases();
    void subsolver_shuffle_clauses();

    // Solving: 10, 20 or 101 (tick limit, termination, store exhausted); then the model or the
    // failed assumptions.
    zt::result_status subsolver_solve();
    signed char subsolver_value(uint32_t lit);
    bool subsolver_failed(uint32_t lit);
    bool subsolver_flip_literal(uint32_t lit);
    uint64_t get_subsolver_ticks() const;

    // Clausal cores of an unsatisfiable answer (antecedents tracked).
    uint64_t subsolver_compute_clausal_core(uint64_t* learned_count);
    void subsolver_traverse_core_ids(definition_extractor& extractor);
    void subsolver_traverse_core_clauses(i_lemma_extractor& extractor);
    void subsolver_shrink_to_clausal_core();

    void subsolver_release();

    rure_solver* solver;
    zt::result_status status = zt::result_status::unknown;
    bool tracking = false;
    bool learned = false;
    uint32_t level = 0;
    uint32_t propagated = 0;
    uint32_t unassigned = 0;
    uint32_t inconsistent_ref = INVALID_IDX;
    uint32_t failed_reason = INVALID_IDX;
    uint64_t lits = 0;
    uint64_t evars = 0;
    uint64_t end_original = 0;
    subsolver_queue queue;
    uint64_t capacity = 0;
    std::vector<kar> vars;
    std::vector<kink> links;
    std::vector<uint8_t> marks;
    std::vector<signed char> values;
    std::vector<bool> failed;
    std::vector<uint8_t> phases;
    std::vector<uint32_t> import;
    std::vector<std::vector<uint32_t>> watches;
    std::vector<uint32_t> analyzed;
    std::vector<uint32_t> assumptions;
    std::vector<uint32_t> core;
    std::vector<uint32_t> eclause;
    std::vector<uint32_t> export_vars;
    std::vector<uint32_t> klause;
    std::vector<uint32_t> klauses;
    std::vector<uint32_t> resolved;
    std::vector<uint32_t> trail;
    std::vector<uint32_t> units;
    uint64_t ticks_limit = ~uint64_t(0);
    // Set when the store could not hand out another reference; the next solve answers 101.
    bool exhausted = false;

private:
    static constexpr uint32_t core_flag = 1;
    static constexpr uint32_t learned_flag = 2;
    uint32_t k_size(uint32_t ref) const { return klauses[ref + 1]; }
    bool k_learned(uint32_t ref) const { return (klauses[ref + 2] & learned_flag) != 0; }
    bool k_core(uint32_t ref) const { return (klauses[ref + 2] & core_flag) != 0; }
    uint32_t* k_lits(uint32_t ref) { return klauses.data() + ref + 3; }
    uint32_t k_next(uint32_t ref) const;
    uint32_t var_of(uint32_t ilit) const { return ilit >> 1; }
    void invalid_api_usage(const char* text) const;
    bool require_status(zt::result_status expected) const;
    uint32_t import_literal(uint32_t elit);
    uint32_t find_literal(uint32_t elit) const;
    void grow(uint64_t needed);
    void enqueue(uint32_t var);
    void dequeue(uint32_t var);
    void move_to_front(uint32_t var);
    uint32_t new_reference();
    void connect(uint32_t ref);
    uint32_t new_learned_klause();
    void assign(uint32_t ilit, uint32_t reason);
    void unassign(uint32_t ilit);
    // Moves the watch of `lit` in the clause to the first literal from position 2 on whose value is
    // at least `min_value` (the other watched literal goes to position 0); false when there is none.
    bool replace_watch(uint32_t ref, uint32_t other, uint32_t lit, int8_t min_value);
    uint32_t propagate_literal(uint32_t ilit);
    uint32_t propagate();
    void analyze(uint32_t conflict);
    void backtrack(uint32_t target);
    void completely_backtrack_to_root_level();
    int decide();
    void failing();
    void inconsistent(uint32_t conflict);
    int propagate_units();
    void reset_incremental();
    void reset_core();
    void add_ticks(uint64_t t);
};

std::shared_ptr<subsolver> subsolver_create(rure_solver* owner);

} // namespace rure
