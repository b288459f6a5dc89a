#pragma once
// Base of every MaxSAT search: the working formula, the two SAT oracles (solver units), the main
// encoder, the answer record, the run timer and the cost bookkeeping; the formula set-up
// (standardisation), the BMO test and the answer output. The searches read and write the fields
// directly. One search object per run, used by the engine's thread only.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/result_status.h"
#include "core/dispatcher.h"
#include "core/run_stop.h"
#include "core/zt_vector.h"
#include "engines/dade/i_solver.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/solver_unit.h"

namespace vaza {
class cd_solver;
}
namespace mxpr {
class PreprocessorInterface;
}
namespace zt::wit {
class witness_data;
}

namespace omsat {

class Encoder;

// Status words of the answer lines and the short ones of the search log lines.
const char* status_word(zt::result_status status);
const char* short_status_word(zt::result_status status);

class MaxSAT {
public:
    MaxSAT();
    virtual ~MaxSAT();
    MaxSAT(const MaxSAT&) = delete;
    MaxSAT& operator=(const MaxSAT&) = delete;

    // Base initialisation: answer record, parameters, encoder, run timer and the global timer.
    // Always true.
    virtual bool init();
    virtual void printConfiguration() {}
    // Every search overrides it; the base logs that none is implemented and answers 101.
    virtual zt::result_status search();
    virtual void printAnswer(zt::result_status status);

    static const char* get_algorithm_name() { return "ZAVI"; }
    void logPrint(const std::string&) {}

    // Solver units.
    std::shared_ptr<dade::i_solver> new_dade_solver();
    std::shared_ptr<vaza::cd_solver> new_vaza_solver();
    void create_new_sat_solver(solver_unit_type unit);
    // A refused count or literal (an error line) sets solver_refused and answers false.
    bool reserve_sat_variables(uint64_t variables, uint64_t clauses, solver_unit_type unit);
    void add_new_solver_variables(uint64_t count, solver_unit_type unit);
    static void new_sat_variables(const std::shared_ptr<dade::i_solver>& solver, uint64_t count);
    // False for a refused clause or literal (then solver_refused, with an error line) and when the
    // solver becomes inconsistent.
    bool add_new_solver_clause(const zt::zt_vector<dade::Lit>& clause, solver_unit_type unit);
    void set_solution_based_phase_saving(bool enable, solver_unit_type unit);
    double set_solver_time_budget(solver_unit_type unit, bool use_budget, double seconds);
    uint64_t get_solver_variable_count(solver_unit_type unit) const;
    uint64_t get_solver_clause_count(solver_unit_type unit) const;
    uint64_t get_solver_unit_clause_count(solver_unit_type unit) const;
    uint64_t get_solver_degenerate_clause_count(solver_unit_type unit) const;

    // Search calls; after the run's time is up each answers 102 without asking its oracle.
    zt::result_status search_dade_sat_solver(const std::shared_ptr<dade::i_solver>& solver,
                                             const zt::zt_vector<dade::Lit>& assumptions);
    zt::result_status search_vaza_sat_solver(const std::shared_ptr<vaza::cd_solver>& solver,
                                             const zt::zt_vector<dade::Lit>& assumptions);
    zt::result_status search_sat_solver(solver_unit_type unit, const zt::zt_vector<dade::Lit>& assumptions);
    zt::result_status searchSATSolverE(const std::shared_ptr<dade::i_solver>& solver);
    zt::zt_vector<dade::lbool>& get_solver_model(solver_unit_type unit);
    bool get_core_list(solver_unit_type unit, const zt::zt_vector<dade::Lit>& assumptions,
                       zt::zt_vector<dade::Lit>& core);

    // Costs.
    bool literalTrueInModel(dade::Lit lit, const zt::zt_vector<dade::lbool>& model) const;
    weight_t computeCostModel(const zt::zt_vector<dade::lbool>& model, weight_t weight) const;
    weight_t computeCostOriginalClauses(const zt::zt_vector<dade::lbool>& model) const;
    weight_t computeCostObjective(const zt::zt_vector<dade::lbool>& model) const;
    // Weight every model of the working formula pays beyond its soft clauses: the complementary
    // unit softs the standardisation netted and the soft weight preprocessing removed.
    weight_t fixed_cost() const;
    // What the model pays, every weight included: on the input's soft clauses when the working
    // formula is the standardized one (there a non-unit soft clause's relaxation variable may be
    // true although the clause holds, so the working cost can exceed the model's); after
    // preprocessing the working cost plus the fixed cost (the answer is repriced on the input
    // when it is reconstructed).
    weight_t model_cost(const zt::zt_vector<dade::lbool>& model) const;

    // The run's time limit, zavi.global_time_limit, for every algorithm: the dispatcher timer
    // "global_timer" with that cut-off, which every DADE and VAZA solve reads at its limit checks
    // and every encoding between clauses. init creates and starts it; the engine starts it again
    // when its run begins (the limit counts reading, preprocessing and the search); nothing else
    // restarts it. Stopping it makes every later solve answer 102.
    void create_global_timer();
    // Deletes the dispatcher's "global_timer" when it is this search's, and drops the handle;
    // also done by the destructor.
    void release_global_timer();
    // Seconds of the limit still left; 0 once it has passed, the timer was stopped or the run was
    // asked to stop (which ends the search as the limit does).
    double global_time_left() const;
    // True once the limit has passed, the timer was stopped or the run was asked to stop.
    bool global_time_up() const { return zt::run_stop_requested() || (global_timer && global_time_left() <= 0.0); }

    // Set-up before the search, reconstruction and the BMO test.
    bool setup_formula();
    void set_preprocessing_parameters(bool gate_extraction, bool label_matching_, int skip);
    std::shared_ptr<MaxSATFormula> standardized_formula();
    std::shared_ptr<MaxSATFormula> preprocessed_formula();
    static void solClause2ppClause(const zt::zt_vector<dade::Lit>& clause, zt::zt_vector<int>& out);
    static void ppClause2SolClause(zt::zt_vector<dade::Lit>& out, const zt::zt_vector<int>& clause);
    void reconstruct_model_prepro(const zt::zt_vector<dade::lbool>& model, zt::zt_vector<dade::lbool>& out, bool clear);
    void reconstruct_original_model();
    // End of a search that costs its models on the working formula: after preprocessing, an
    // answer with a model gets the model and the cost of the input variables. Returns r.
    zt::result_status reconstruct_answer(zt::result_status r);
    double compare_prefatory_and_witness();
    bool isBMO(bool keep_levels);

    // Answer output.
    void printBound(weight_t bound);
    bool print_model(zt::result_status status, bool hard_unsat);
    void printSoftClause(const Soft& soft, std::string& text) const;
    void printUnsatisfiedSoftClauses();
    void printStats();
    static void print_Card_configuration(int id);
    static void print_PB_configuration(int id);
    static void print_AMO_configuration(int id);

    zt::result_status search_status = zt::result_status::unknown;
    // A solver unit refused a variable count, a literal or a clause: every later SAT call
    // answers 101 and the run ends with 101.
    bool solver_refused = false;
    // A stop request cut the loading of the solver's clauses: its SAT calls answer as at a time
    // limit, never for the part of the formula it holds. A new solver clears it.
    bool solver_loading_cut = false;
    int32_t unsat_calls = 0;
    int32_t symmetry_clauses = 0;
    uint64_t core_size_sum = 0;
    int32_t sat_calls = 0;
    weight_t ubCost = 0;
    weight_t lbCost = 0;
    weight_t removed_weight = 0;
    // The OPB objective's constant (minus the magnitudes of its negative coefficients), as a
    // two's-complement weight; the bound lines are costs, the answer adds it back once.
    weight_t objective_offset = 0;
    bool opb_objective = false;
    // An OPB input without an objective line: any model answers it (10). Working formulas made
    // by the set-up or the preprocessor hold no objective, so the input's flag decides too.
    bool pb_input_without_objective() const {
        return maxsat_formula && maxsat_formula->problem_format == 1 && !maxsat_formula->objective && !opb_objective;
    }
    std::shared_ptr<MaxSATFormula> maxsat_formula;
    std::shared_ptr<MaxSATFormula> objective_softs;
    std::shared_ptr<MaxSATFormula> original_softs;
    // Variables of the input formula (the answer's length), taken by the set-up; 0 before it.
    uint64_t input_var_count = 0;
    zt::events::timer run_timer;
    std::shared_ptr<zt::events::timer> global_timer;
    double global_time_limit = 18005.0;
    int32_t verbosity = 0;
    bool prefatory_use = false;
    bool preprocess_use = true;
    std::string input_name;
    std::shared_ptr<Encoder> encoder;
    int32_t incremental_strategy = 3;
    int32_t cardinality_encoding = 1;
    std::map<dade::Lit, uint64_t> assumption_soft_map;
    zt::zt_vector<uint64_t> bmo_weights;
    std::shared_ptr<mxpr::PreprocessorInterface> preprocessor;
    std::string preprocess_techniques;
    int32_t preprocess_option = 0;
    double preprocess_time_limit = 1.0;
    bool timeout_as_unknown = false;
    bool preprocessing_active = false;
    bool bve_gate_extraction = false;
    bool label_matching = false;
    int32_t skip_technique = 0;
    uint64_t preprocess_ub = 0;
    weight_t standardize_offset = 0;
    std::shared_ptr<zt::wit::witness_data> witness;
    // The search works with solver unit 1; only the core-boosted search sets it (from
    // zavi.use_c_solver), every other search builds DADE solvers.
    bool use_vaza_solver = false;
    std::shared_ptr<dade::i_solver> dade_solver;
    std::shared_ptr<vaza::cd_solver> vaza_solver;
    zt::zt_vector<dade::lbool> vaza_model;

    // Process-wide naming counters of the DADE ("ZAVI_n") and VAZA ("C_n") solvers.
    static std::atomic<uint32_t> s_solver_index;
    static std::atomic<uint32_t> s_solver_index2;
};

} // namespace omsat
