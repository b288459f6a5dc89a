#pragma once
// State of one SAT-sweeping pass: the schedule of variables (a doubly linked list swept from its
// back), the environment of the variable being swept (breadth-first over the full occurrence lists
// of dense mode, encoded into the pass's sub-solver), the backbone and equivalence candidates taken
// from the sub-solver's models, the representatives found in this pass and the two saved clausal
// cores whose lemmas justify what the pass adds.
//
// Built and destroyed inside one pass on the solver instance's thread; holds a plain pointer to its
// solver (not owned) and a second reference to the solver's sub-solver. Not thread-safe.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/result_status.h"
#include "engines/rure/subsolver.h"
#include "engines/rure/types.h"

namespace rure {

class rure_solver;

struct sweep_candidate {
    uint32_t count = 0;
    uint32_t idx = 0;
};

struct sweep_limit {
    uint64_t ticks = 0;
    uint32_t clauses = 0;
    uint32_t depth = 0;
    uint32_t vars = 0;
};

class sweeper_t : public i_lemma_extractor {
public:
    ~sweeper_t() override { destroy(); }

    // Receives one clause of a sub-solver core (solver literals) into core[save].
    void traverse(bool learned, size_t size, const unsigned* lits) override;

    // ---- set-up, limits, teardown ---------------------------------------------------------------
    void init(rure_solver* s);
    // Active variables given another representative; releases everything (0 when done already).
    uint32_t destroy();
    void set_limit_values(uint64_t ticks, uint32_t clauses, uint32_t depth, uint32_t vars_limit);
    void set_subsolver_ticks_limit();
    bool subsolver_ticks_limit_hit(const char* phase) const;

    // ---- schedule -------------------------------------------------------------------------------
    void enqueue_variable_first(uint32_t idx);
    void enqueue_variable_last(uint32_t idx);
    void dequeue_variable(uint32_t idx);
    bool scheduled_variable(uint32_t idx) const;
    void schedule_variable(uint32_t idx);
    void schedule_literal(uint32_t lit) { schedule_variable(lit_var(lit)); }
    uint32_t incomplete_variables() const;
    void mark_all_scheduled_variables_as_incomplete();
    uint32_t reschedule_previously_remaining();
    // Fresh candidates by ascending occurrence count; false when the sort buffer cannot be had.
    bool schedule_fresh(uint32_t& fresh);
    // R + F; `failed` is set when the fresh candidates could not be sorted.
    uint32_t schedule_sweeping(bool& failed);
    void unschedule_sweeping(uint32_t swept, uint32_t scheduled);
    // Puts the schedule back into the solver's `sweep_schedule`; the number saved.
    uint32_t save_schedule();

    // ---- environment ----------------------------------------------------------------------------
    void add_literal_to_environment(uint32_t depth, uint32_t lit);
    void sweep_binary(uint32_t depth, uint32_t lit, uint32_t other);
    void sweep_reference(uint32_t depth, uint32_t ref);
    void sweep_clause(uint32_t depth);
    zt::result_status sweep_solve();
    // False when the refinement was cut short (termination, tick budget).
    bool sweep_variable(uint32_t idx);
    void sweep_variable_end();
    void clear_sweeper();

    // ---- candidates, cores, substitution ----------------------------------------------------------
    uint32_t sweep_repr(uint32_t lit);
    void init_backbone_and_partition();
    void flip_backbone_literals();
    void flip_partition_literals();
    void sweep_refine();
    void sweep_refine_backbone();
    void sweep_refine_partition();
    void sweep_backbone_candidate(uint32_t lit);
    void sweep_equivalence_candidates(uint32_t lit, uint32_t other);
    void sweep_remove(uint32_t lit);
    void save_core(uint32_t i);
    void add_core(uint32_t i);
    void clear_core(uint32_t i);
    void save_add_clear_core();
    void sweep_empty_clause() { save_add_clear_core(); }
    void substitute_connected_clauses(uint32_t lit, uint32_t repr);

    rure_solver* solver = nullptr;
    std::shared_ptr<rure::subsolver> subsolver;
    bool checking = false;
    std::vector<uint32_t> depths;
    std::vector<uint32_t> reprs;
    std::vector<uint32_t> prev;
    std::vector<uint32_t> next;
    uint32_t first = INVALID_LIT;
    uint32_t last = INVALID_LIT;
    uint32_t encoded = 0;
    uint32_t save = 0;
    std::vector<uint32_t> vars;
    std::vector<uint32_t> refs;
    std::vector<uint32_t> clause;
    std::vector<uint32_t> backbone;
    std::vector<uint32_t> partition;
    std::vector<uint32_t> core[2];
    sweep_limit limit;
    // A sub-solver call of the current variable answered neither 10 nor 20.
    bool undecided = false;

private:
    bool sat_status() const { return subsolver->status == zt::result_status::sat; }
    bool root_unassigned(uint32_t lit) const;
    int8_t root_value(uint32_t lit) const;
    // Up to `rure.sweep_flip_rounds` rounds while the model is current; `round` returns its flips.
    template <class Round> void flip_rounds(int mode, Round&& round);
    // The last class [.., third, a, b, INVALID] loses a or b; `keep` is the one that stays.
    void drop_from_last_class(uint32_t third, uint32_t keep);
    void substitute_binary(uint32_t lit, uint32_t repr, uint32_t other, const watch_unit& w, bool& keep, bool& stop);
    void substitute_large(uint32_t lit, uint32_t repr, uint32_t ref, bool& keep, bool& stop);
    std::vector<uint32_t> old_partition;
};

} // namespace rure
