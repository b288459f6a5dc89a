#pragma once
// The external literal layer: maps the caller's DIMACS variables to the search core's internal
// variables (creating them on demand), forwards clauses, assumptions, the constraint, frozen
// variables and phases, builds the external model after a solve, and checks answers against the
// input when internal checking is on. Shares the search core with its cd_solver; one thread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engines/vaza/clause.h"

namespace vaza {

class InternalState;
class ExternalPropagator;
class WitnessIterator;
class ClauseIterator;
struct Clause;

// Receives the clauses the search core learns while connected (not owned).
class Learner {
public:
    virtual ~Learner() = default;
    virtual bool want_clause(int size) = 0;
    virtual void receive_literal(int lit) = 0;
};

class External {
public:
    explicit External(const std::shared_ptr<InternalState>& internal);
    ~External();

    // Variables 1..new_max_var exist afterwards, each with a fresh internal variable.
    void init(int new_max_var);
    // The internal literal of `lit` (0 for 0); creates the variable when it is new.
    int internalize(int lit);

    bool add(int lit);
    void assume(int lit);
    void constrain(int lit);
    void reset_assumptions();
    void reset_constraint();
    void reset_limits();
    void reset_extended() { extended = false; }

    // Observed variables of the connected propagator (frozen while observed).
    void add_observed_var(int lit);
    void remove_observed_var(int lit);
    void reset_observed_vars();
    bool observed(int lit) const;

    // Queries on the last model and trail; false without touching anything for unknown variables.
    bool flip(int lit);
    bool flippable(int lit);
    bool is_witness(int lit) const;
    bool is_decision(int lit);
    int lookahead();
    bool generate_cubes(CubesWithStatus& out, int depth, int min_depth);
    // With vaza.check_frozen: variables not frozen at a solve become molten for good.
    void update_molten_literals();

    // Copies the scheduling marks (elimination, subsumption, ternary, blocking) of every variable
    // both layers map to active internal variables into `other`'s core.
    void copy_flags(External& other) const;

    void freeze(int lit);
    void melt(int lit);
    bool frozen(int lit) const;

    // The internal variable of an external literal: 0 beyond max_var or when compacted away.
    int internal_var(int lit) const;
    int fixed(int lit) const;
    bool failed(int lit);
    bool failed_constraint() const;
    void do_phase(int lit);
    void do_unphase(int lit);

    int solve(bool preprocess_only);
    // Builds the external model from the current assignment, then repairs it with the extension
    // stack from the newest entry to the oldest (extension.cpp).
    void extend();

    // ---- extension stack (extension.cpp): entries 0, witness literals, 0, clause literals, all
    // external; pushes take internal literals and translate them at once ----
    void push_zero_on_extension_stack();
    void push_clause_literal_on_extension_stack(int ilit);
    void push_witness_literal_on_extension_stack(int ilit);
    void push_clause_on_extension_stack(Clause* c);
    void push_clause_on_extension_stack(Clause* c, int pivot);
    void push_binary_clause_on_extension_stack(int pivot, int other);
    void push_external_clause_and_witness_on_extension_stack(const raw_clause& clause, const raw_clause& witness);
    bool traverse_witnesses_backward(WitnessIterator& it);
    bool traverse_witnesses_forward(WitnessIterator& it);
    bool traverse_all_non_frozen_units_as_witnesses(WitnessIterator& it);
    bool traverse_all_frozen_units_as_clauses(ClauseIterator& it);
    // Puts the clauses of tainted entries (every entry with vaza.restore_all) back into the formula.
    void do_restore_clauses();
    void restore_clause(const int* first, const int* last);
    bool has_tainted_literals() const;
    // True when literal `lit` is true in the extended model (false beyond the known variables).
    bool model_value(int lit) const;

    // Answer checks (only with vaza.check_internal): log lines, results not used by the solve.
    bool check_solve_result(int status);
    bool check_satisfiable();
    bool check_unsatisfiable();
    bool check_failing();
    bool check_assumptions_satisfied();
    bool check_constraint_satisfied();
    // Every variable assigned consistently and every recorded input clause satisfied under f.
    bool check_assignment(const std::function<int(int)>& f, size_t& count);

    // Checks of derived clauses against a loaded reference solution (only while `solution` is not
    // empty): each logs an error line when the solution falsifies the clause; results only report.
    bool has_solution() const { return !solution.empty(); }
    bool check_solution_on_learned_clause();
    bool check_solution_on_shrunken_clause(const Clause* c);
    bool check_solution_on_learned_unit_clause(int ilit);
    void check_no_solution_after_learning_empty_clause();

    // Learned-clause export to the connected learner (internal literals in, external out).
    void export_learned_empty_clause();
    void export_learned_unit_clause(int ilit);
    void export_learned_large_clause(const std::vector<int>& ilits);
    int externalize(int ilit) const;
    // One literal of an input or restored clause: kept for the proof, and with chains the unit id
    // that falsifies it joins the clause's chain (each variable once).
    void note_clause_literal(int elit, bool chains);
    void end_clause_literals(bool chains);

    // Solution read from a solution file, indexed by external variable (+1, -1, 0 unknown).
    void create_solution_vector(size_t n) { solution.resize(n, 0); }
    int8_t get_solution_value(size_t v) const { return v < solution.size() ? solution[v] : 0; }
    bool set_solution_value(size_t v, int8_t value);

    int max_var = 0;
    std::vector<bool> model_values;
    std::vector<int> ext_to_int;
    std::vector<int> assumptions;
    std::vector<int> constraint;
    bool extended = false;
    std::vector<unsigned> frozen_counts; // saturate at 4294967295
    std::vector<bool> molten_bits;
    std::vector<bool> observed_bits;
    std::vector<bool> witness_bits; // by literal code 2*(|lit|-1) + (lit < 0)
    std::vector<bool> tainted_bits; // literals used again after their complement became a witness
    std::vector<int> extension_stack;
    // Per external literal (index 2*|L| + (L < 0), variable 0 included) the id of a unit clause of L,
    // 0 when none is known: it justifies dropping a literal whose variable the core no longer holds
    // under its own unit (compaction fills it).
    std::vector<unsigned> unit_ids;
    std::vector<bool> chain_marks; // variables whose unit id is already in the clause's chain
    raw_clause current_clause;     // the input clause being added, as given, for the proof
    unsigned unit_id(int elit) const {
        const size_t k = 2 * static_cast<size_t>(std::abs(elit)) + (elit < 0 ? 1 : 0);
        return k < unit_ids.size() ? unit_ids[k] : 0;
    }
    Learner* learner = nullptr;
    std::shared_ptr<ExternalPropagator> propagator; // shared with whoever connected it
    std::vector<int> original_literals;
    std::shared_ptr<InternalState> internal;
    std::vector<int8_t> solution;
    bool check_internal = false, check_witness = false, check_failed = false, check_frozen = false,
         check_assumptions = false, check_constraint = false, lrat = false, lrat_external = false;

private:
    // True when the internal literal is true in the reference solution.
    bool solution_true(int ilit) const;

public:
    // Re-reads the cached checking options (construction and cd_solver::init).
    void read_options();
};

} // namespace vaza
