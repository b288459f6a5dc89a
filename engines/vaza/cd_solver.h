#pragma once
// The VAZA solver interface in DIMACS literals: a state machine over the search core and its
// external literal layer. Every operation checks the state first and refuses with a logged error
// (false, 0 or nothing) when the call does not fit; nothing throws. One thread at a time, except
// mark_terminate, which may be called from another thread while a solve runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/result_status.h"
#include "core/zt_vector.h"
#include "engines/vaza/clause.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/vaza_config.h"

namespace zt::sat {
class cnf_parser;
}
namespace zt::wit {
class witness_data;
}

namespace vaza {

class InternalState;
class External;
class Learner;
class ClauseIterator;
class WitnessIterator;

enum main_state : uint32_t {
    INITIALIZING = 1,
    CONFIGURING = 2,
    UNKNOWN = 4,
    ADDING = 8,
    SOLVING = 16,
    SATISFIED = 32,
    UNSATISFIED = 64,
    DELETING = 128,
    READY = CONFIGURING | UNKNOWN | SATISFIED | UNSATISFIED,
    VALID = READY | ADDING,
    INVALID = INITIALIZING | DELETING,
};

// Upper-case name of a state or mask; "wrong_main_state" for anything else.
const char* main_state_text(uint32_t state);

class cd_solver {
public:
    cd_solver();
    ~cd_solver();
    cd_solver(const cd_solver&) = delete;
    cd_solver& operator=(const cd_solver&) = delete;

    bool init_memory();
    // Resets the witness, reads the tracing and checking options; keeps the clauses of an earlier use.
    bool init();

    // Input. A literal of 0 ends a clause or the constraint.
    bool add(int lit);
    bool add_clause(int a);
    bool add_clause(int a, int b);
    bool add_clause(int a, int b, int c);
    bool add_clause(int a, int b, int c, int d);
    bool add_clause(const int* lits, size_t n);
    bool add_clause(const zt::zt_vector<int>& lits);
    bool constrain(int lit);
    bool assume(int lit);
    void reset_assumptions();
    void reset_constraint();
    // Variables 1..n exist; false (with an error line) when their tables cannot fit in memory.
    // True once an allocation below the interface failed: the solver stops for good.
    bool out_of_memory() const;
    bool reserve_vars(int n);
    bool reserve_clauses(size_t n);

    // Solving: 10, 20, 0 (budget or stop), 101 (error state), 102 (time-out); 0 when refused.
    int solve();
    int simplify(int rounds);
    // The lookahead literal, 0 when none; cubes from the core's cube generation.
    int lookahead();
    bool generate_cubes(CubesWithStatus& out, int depth, int min_depth);
    void mark_terminate();
    bool inconsistent() const;

    // Answers of the last solve.
    int val(int lit);
    bool failed(int lit);
    bool constraint_failed();
    int fixed(int lit);
    // Only in SATISFIED and without a propagator: change (or test changing) one value of the model
    // with every clause still satisfied.
    bool flip(int lit);
    bool flippable(int lit);

    bool do_phase(int lit);
    bool do_unphase(int lit);
    bool freeze(int lit);
    bool melt(int lit);
    bool frozen(int lit);

    bool connect_learner(Learner* learner);
    bool disconnect_learner();
    // A second propagator replaces the first, whose observed variables are reset.
    bool connect_external_propagator(std::shared_ptr<ExternalPropagator> propagator);
    bool disconnect_external_propagator();
    std::shared_ptr<ExternalPropagator> get_propagator() const;
    void add_observed_var(int lit);
    bool remove_observed_var(int lit);
    bool reset_observed_vars();
    bool observed(int lit);
    bool is_witness(int lit);
    bool is_decision(int lit);

    int vars();
    int64_t clauses() const;
    int64_t unit_clauses() const;
    int64_t active();
    int64_t redundant();
    int64_t irredundant();
    int64_t get_solving_calls() const;

    // Options and limits.
    int get(const char* name);
    bool set(const char* name, int value);
    bool limit(const char* name, int value);
    bool is_valid_limit(const char* name);
    void set_search_time_limit(double seconds);
    double get_search_time_limit() const;
    void restore_time_limit();
    bool set_check_internal(bool value);
    void set_api_tracing(bool flag);
    bool configure(const char* name);
    bool is_valid_configuration(const char* name) const;
    void configurations() const;
    // Switches off the twelve inprocessing options of "plain" in the parameter store.
    void disable_preprocessing();
    void prefix(const char* text);
    void dump_cnf();
    // Proof trace control: opening is allowed only right after initialization, before the first
    // clause. The format comes from vaza.binary_mode, vaza.lrat_frat and vaza.lrat_veri_pb when the
    // file is opened, LRAT chains from the core's vaza.lrat_use; VeriPB is refused without them.
    // A file holds one solve without a connected propagator and without restored clauses (such
    // clauses are original events that DRAT and LRAT files do not show). LRAT deletions after the
    // last addition are not written. False, with a warning, when the file cannot be created.
    bool trace_proof(const std::string& path);
    bool flush_proof_trace();
    bool close_proof_trace();

    // Export (cd_solver_export.cpp). Clauses: the root units of frozen variables, then every
    // irredundant clause without its root-false literals (root-satisfied ones are skipped).
    // Extension entries: the root units of non-frozen variables (clause and witness the unit) and
    // the extension stack; backward gives the units first and the stack newest first, forward the
    // stack oldest first and the units last. Nothing but the empty clause once unsatisfiable.
    bool traverse_clauses(ClauseIterator& it) const;
    bool traverse_witnesses_backward(WitnessIterator& it) const;
    bool traverse_witnesses_forward(WitnessIterator& it) const;
    // The formula as "p cnf" text: header with the larger of the largest variable and
    // min_max_var, one line per clause. Removed clauses that must come back are restored first.
    // The written formula together with the extension file is equivalent to the solver's.
    bool write_dimacs(const std::string& path, int min_max_var);
    // One line per entry, newest first: clause literals, 0, witness literals, 0.
    bool write_extension(const std::string& path);
    // Makes `other`, which must still be in CONFIGURING, equivalent to this solver: clauses,
    // extension stack (oldest first) and the scheduling marks of variables both know.
    bool copy(cd_solver& other) const;

    // Reporting.
    void section(const char* title);
    void statistics();
    void resources();

    // Input and output through the framework.
    // Into the framework reader's storage; with the own reader (vaza.univ_cnf_parser_use off) also
    // "p inccnf" input, whose cubes go to `cubes` (`incremental` then tells that cubes followed).
    bool read_dimacs();
    zt::result_status read_solution(const std::string& path);
    bool print_witness(zt::result_status status);

    bool set_state(uint32_t s);
    uint32_t get_state() const { return state; }
    const std::shared_ptr<InternalState>& get_internal() const { return internal; }
    const std::shared_ptr<External>& get_external() const { return external; }
    // Bytes per variable of the core's tables (one entry per variable or two per literal, the
    // occurrence tables of inprocessing included), the external maps and the witness entry.
    static uint64_t table_bytes_per_variable();

    std::string name;
    uint32_t state = 0;
    std::shared_ptr<zt::sat::cnf_parser> cnf_parser;
    std::shared_ptr<zt::wit::witness_data> witness;
    bool api_tracing = false;
    bool check_internal = false;
    bool check_proof = false;
    uint8_t api_trace_level = 11; // above every log level while API tracing is off
    uint8_t api_trace_module = 6;
    vaza_config config;
    bool incremental = false;
    std::vector<int> cubes;
    int strictness = 1; // mode of the own DIMACS reader

private:
    bool require_valid_state(const char* function) const;
    bool require_ready_state(const char* function) const;
    bool require_valid_or_solving_state(const char* function);
    // Also refuses a variable whose tables (table_bytes_per_variable each) would not fit in the
    // memory the process can still take; the system is asked again only past 5/4 of the last
    // approved size, so variables added one by one cost a comparison each.
    bool require_valid_lit(const char* function, int lit);
    bool require_flip_state(const char* function, const char* propagator_message);
    void transition_to_unknown_state();
    int call_external_solve_and_check_results(bool preprocess_only);

    std::shared_ptr<InternalState> internal;
    std::shared_ptr<External> external;
    uint64_t approved_table_bytes = uint64_t(64) << 20;  // tables below this size are never checked
};

} // namespace vaza
