/*
 * Runs the solver as one algorithm of the program: gets a formula, loads it into gs_solver, solves
 * it and logs the result. init_memory builds the solver and init prepares it; app_main then takes
 * a ready storage or parses cnf_file_name, and add_clauses_to_solver turns the literal stream into
 * solver clauses. Parsing and loading return false for a stop as well as for an error, and
 * app_main tells the two apart to end as timeout or error. The outcome is kept in status and
 * witness. dade_algorithm is the outer object that holds the implementation and registers the
 * parameters.
 */
#include "engines/dade/engine/dade_algorithm.h"

#include <algorithm>
#include <new>

#include "core/base_time.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/dade_param.h"
#include "engines/dade/engine/dimacs_reader.h"
#include "engines/dade/gs_solver.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace dade {

namespace {

constexpr const char* c_section_parsing =
    "----- ------------------------------ [SECTION = parsing] -------------------------------------------";
constexpr const char* c_section_result =
    "----- ------------------------------ [SECTION = result] --------------------------------------------";
// The largest signed 32-bit value, 2^31 - 1, so that a variable number that passes the check still
// fits the int literals of the storage.
constexpr uint64_t c_max_variables = 2147483647;

// Null without a root or manager; the two readers below then return the caller's fallback, which
// need not equal the default in dade_param::init_map.
zt::store::i_param_manager* params() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

bool param_bool(zt::store::param id, bool fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_bool(id) : fallback;
}

int64_t param_int64(zt::store::param id, int64_t fallback) {
    const zt::store::i_param_manager* pm = params();
    return pm != nullptr ? pm->get_int64(id) : fallback;
}

// Storage literal l (variable |l| from 1) as a solver literal (variable |l| - 1).
Lit to_solver_lit(int l) {
    // Storage 3 becomes variable 2 and -3 the negation of variable 2. Zero must not come here, as
    // it would give variable -1; the caller treats it as the end of a clause.
    return l < 0 ? mkLit(-l - 1, true) : mkLit(l - 1, false);
}

} // namespace

// Picks the largest unit whose strict threshold is passed, minutes starting above 3: 240000000
// gives 4.000 (min), 90000000 gives 90.000 (sec), and exactly 1000 stays 1000.000 (mks).
std::string duration_text(int64_t microseconds) {
    const double d = static_cast<double>(microseconds);
    const double ms = d / 1000.0;
    const double s = ms / 1000.0;
    const double m = s / 60.0;
    if (m > 3.0) return zt::ssb("%.3f (%s)", m, "min").c_str();
    if (s > 1.0) return zt::ssb("%.3f (%s)", s, "sec").c_str();
    if (ms > 1.0) return zt::ssb("%.3f (%s)", ms, "ms").c_str();
    return zt::ssb("%.3f (%s)", d, "mks").c_str();
}

dade_algorithm_impl::dade_algorithm_impl() : zt::algorithm_general(get_name()) {}

dade_algorithm_impl::~dade_algorithm_impl() {
    solver_.reset();
}

bool dade_algorithm_impl::init_memory() {
    if (!zt::algorithm_general::init_memory()) return false;
    if (solver_) {
        log_line(log_notice, "init_memory", __LINE__,
                 [] { return zt::ssb("%s", "Previous <gs_solver> will be destroyed.").c_str(); });
    }
    // The old solver is let go before the new one is built, so the two do not occupy memory
    // together unless someone else still holds the old one. Clauses of an earlier run do not carry
    // over.
    solver_.reset();
    solver_ = std::make_shared<gs_solver>(std::string(get_name()) + "_algorithm");
    solver_->set_cnf_parser(cnf_parser);
    return true;
}

bool dade_algorithm_impl::init() {
    show_info();
    if (!solver_) {
        log_line(log_error, "init", __LINE__, [] { return zt::ssb("%s", "gs_solver is not initialized").c_str(); });
        return false;
    }
    const bool ok = solver_->init();
    initialised_.store(true);
    return ok;
}

// After this, init and app_main report an error until init_memory has built a solver again.
void dade_algorithm_impl::destroy() {
    solver_.reset();
    initialised_.store(false);
}

const char* dade_algorithm_impl::get_full_name() const {
    return "Dade - simple CDCL SAT Solver";
}

const char* dade_algorithm_impl::get_lib_version() const {
    return "4.2.1";
}

const char* dade_algorithm_impl::get_copyright() const {
    return "Copyright (c) talvex developers";
}

// False covers a missing parser or name, a stop, a read error and a failed final_check; the caller
// asks the parser's stopped() to pick out the stop.
bool dade_algorithm_impl::parse_input() {
    if (!cnf_parser || cnf_file_name.empty()) {
        log_line(log_error, "parse_input", __LINE__, [] { return zt::ssb("%s", "CNF file name is empty").c_str(); });
        return false;
    }
    cnf_parser->get_input_data().cnf_file_name = cnf_file_name;
    log_line(log_notice, "parse_input", __LINE__, [] { return zt::ssb("%s", c_section_parsing).c_str(); });
    const int64_t start = static_cast<int64_t>(zt::get_system_time());
    // With the common parser switched off, the solver's own DIMACS reader is preferred, and the
    // free function serves when no solver exists.
    const bool read = param_bool(dade_param::univ_cnf_parser_use, true) ? cnf_parser->parse_cnf_data()
                      : solver_                                         ? solver_->parse_dimacs()
                                                                        : parse_dimacs(cnf_parser);
    const int64_t elapsed = static_cast<int64_t>(zt::get_system_time()) - start;
    log_line(log_info, "parse_input", __LINE__, [elapsed] {
        return zt::ssb("Parsing is finished. Parsing duration = %s", duration_text(elapsed)).c_str();
    });
    if (!read) {
        if (cnf_parser->stopped()) return false;  // the reader logged the stop
        log_line(log_error, "parse_input", __LINE__,
                 [this] { return zt::ssb("Parsing DIMACS file failed: <%s>", cnf_file_name).c_str(); });
        return false;
    }
    // A WCNF input draws the reader's warning; its hard clauses are solved and the soft ones ignored.
    cnf_parser->check_input_data_format(zt::sat::input_sat_format::cnf, get_name());
    return cnf_parser->final_check();
}

// Checks the sizes first, then creates the variables, then feeds the clauses, since a clause may
// name only variables that exist. A false return can leave the solver partly filled, so it must
// not be solved afterwards.
bool dade_algorithm_impl::add_clauses_to_solver(std::shared_ptr<zt::sat::cnf_storage>& storage) {
    if (!storage) {
        log_line(log_error, "add_clauses_to_solver", __LINE__,
                 [] { return zt::ssb("%s", "CNF storage is missing!").c_str(); });
        return false;
    }
    // A storage without clauses is the empty formula: satisfiable, so the solve still runs. A
    // storage filled clause by clause without header counts counts as empty too, but holds a
    // literal stream: it is solved from its contents without the warning.
    if (storage->is_empty() && storage->get_input_lits().empty()) {
        log_line(log_warning, "add_clauses_to_solver", __LINE__,
                 [&storage] { return zt::ssb("Input CNF storage is empty: %s", storage->to_string()).c_str(); });
    }
    if (!solver_) {
        log_line(log_error, "add_clauses_to_solver", __LINE__, [] { return zt::ssb("%s", "gs_solver is missing!").c_str(); });
        return false;
    }
    // Every literal of the stream must name a solver variable: the count covers the largest
    // variable received as well as the declared one.
    const uint64_t vars = std::max(storage->get_variable_count(), storage->get_received_variable_max_value());
    if (vars > c_max_variables) {
        log_line(log_error, "add_clauses_to_solver", __LINE__, [vars] {
            return zt::ssb("Input CNF storage has too many variables: %zu.", vars).c_str();
        });
        return false;
    }
    const zt::zt_vector<int>& lits = storage->get_input_lits();
    // The solver holds only the variables the clauses use; the declared count keeps the witness
    // length, so a header declaring far more variables than the clauses mention costs nothing.
    uint64_t used = 0;
    for (const int l : lits) used = std::max<uint64_t>(used, zt::sat::cnf_storage::magnitude(l));
    used = std::min(used, vars);
    // The fallback 0 means no limit, so without a manager the check below is skipped, although the
    // registered default is 20000.
    const int64_t max_memory = param_int64(dade_param::max_memory, 0);
    // An estimate made before anything is reserved: variable_bytes per used variable plus 4 bytes
    // per stream entry, closing zeros included. 100 entries add 400 bytes; a max_memory of 1000
    // allows 1048576000.
    if (max_memory > 0 &&
        used * gs_solver::variable_bytes + lits.size() * sizeof(uint32_t) > static_cast<uint64_t>(max_memory) << 20) {
        log_line(log_error, "add_clauses_to_solver", __LINE__, [used, max_memory] {
            return zt::ssb("Memory allocation error while loading the CNF storage (variables = %zu): "
                           "more than dade.max_memory = %zd MB.", used, max_memory).c_str();
        });
        return false;
    }
    try {
        solver_->set_declared_variables(vars);
        solver_->reserve_vars(used);
        // A clause takes at least one stream entry, its zero or a literal, so the entry count caps
        // a header that declares too many clauses: 1000000 declared with 5 entries reserves 5.
        solver_->reserve_clauses(std::min<uint64_t>(storage->get_clause_count(), lits.size()));
        for (uint64_t v = 0; v < used; ++v) solver_->newVar(true, true);
        zt::zt_vector<Lit> clause;
        zt::run_stop_poll stop_asked;
        // The stream 1 -2 0 3 0 yields two clauses: variable 0 or not variable 1, then variable 2
        // alone. The buffer is emptied after each clause, so a zero that meets an empty buffer
        // stands for an empty clause.
        for (const int l : lits) {
            if (stop_asked()) return false;
            if (l == 0) {
                if (clause.empty()) {
                    log_line(log_warning, "add_clauses_to_solver", __LINE__,
                             [] { return zt::ssb("%s", "Input CNF storage contents two zeros!").c_str(); });
                    // An empty clause cannot be satisfied: the formula is unsatisfiable.
                    solver_->addEmptyClause();
                } else {
                    solver_->addClause_g(clause);
                    clause.clear();
                }
                continue;
            }
            if (zt::sat::cnf_storage::magnitude(l) > vars) {
                log_line(log_error, "add_clauses_to_solver", __LINE__, [l, vars] {
                    return zt::ssb("Input CNF storage literal <%d> is beyond the variable count <%zu>.", l, vars).c_str();
                });
                return false;
            }
            clause.push_back(to_solver_lit(l));
        }
        if (!clause.empty()) {
            log_line(log_warning, "add_clauses_to_solver", __LINE__, [] {
                return zt::ssb("%s", "Input CNF storage: the literals after the last zero form a clause.").c_str();
            });
            solver_->addClause_g(clause);
        }
    } catch (const std::bad_alloc&) {
        log_line(log_error, "add_clauses_to_solver", __LINE__, [vars] {
            return zt::ssb("Memory allocation error while loading the CNF storage (variables = %zu).", vars).c_str();
        });
        return false;
    }
    // Done only after a complete load: the failure paths above keep the clauses in the storage.
    // lits refers into the storage and is not to be read past this point.
    if (storage->is_cleaning_clauses()) storage->clear_clauses();
    return true;
}

// Common end for a stop during parsing and one during loading. The status is timeout, not error,
// and the solve and its result lines are left out.
int dade_algorithm_impl::stopped_while_loading() {
    log_line(log_notice, "app_main", __LINE__,
             [] { return zt::c_loading_stopped_text; });
    status = zt::result_status::timeout;
    return static_cast<int>(status);
}

// Returns the final status as a number and leaves it in status too. Errors before the solve return
// at once; an allocation failure inside the solve still runs through the result lines.
int dade_algorithm_impl::app_main() {
    using zt::result_status;
    status = result_status::unknown;
    if (!solver_) {
        log_line(log_error, "app_main", __LINE__, [] { return zt::ssb("%s", "gs_solver is missing!").c_str(); });
        status = result_status::error;
        return static_cast<int>(status);
    }
    const auto fail = [this] {
        status = result_status::error;
        return static_cast<int>(status);
    };
    std::shared_ptr<zt::sat::cnf_storage> storage = cnf_storage;
    if (storage) {
        // Storage road. Only a storage holding nothing at all (no variable, no literal) is refused;
        // one with variables and no clauses is the empty, satisfiable formula.
        if (storage->get_variable_count() == 0 && storage->get_received_variable_max_value() == 0 &&
            storage->get_input_lits().empty()) {
            log_line(log_error, "app_main", __LINE__, [this] {
                return zt::ssb("Failed to parse input CNF file <%s>. (%d)", cnf_file_name, 101).c_str();
            });
            return fail();
        }
        // The storage's model name replaces any file name set before, so later messages name the
        // formula being solved.
        cnf_file_name = storage->get_model_name();
        if (cnf_parser) {
            cnf_parser->set_storage(storage);
            cnf_parser->get_input_data().cnf_file_name = cnf_file_name;
        }
        const auto* weighted = dynamic_cast<const zt::sat::wcnf_storage*>(storage.get());
        if (weighted != nullptr && weighted->get_soft_clauses_count() > 0) {
            log_line(log_warning, "app_main", __LINE__, [this] {
                return zt::ssb("%s solver only solves CNF files! But input WCNF file: <%s>", get_name(), cnf_file_name).c_str();
            });
        }
    } else {
        bool parsed = false;
        try {
            parsed = parse_input();
        } catch (const std::bad_alloc&) {
            // The reader's tables cannot grow: the run ends like a failed solve, log kept.
            log_out_of_memory();
            return fail();
        }
        // Stopped while the input was read or parsed: no storage may stand yet.
        if (!parsed && cnf_parser && cnf_parser->stopped()) return stopped_while_loading();
        // The storage is tested before parsed, so a failure gives one of two messages: no storage
        // at all, or a storage left by a parse that failed.
        if (cnf_parser) storage = cnf_parser->get_storage();
        if (!storage) {
            log_line(log_error, "app_main", __LINE__, [] { return zt::ssb("CNF storage is empty. (%d)", 101).c_str(); });
            return fail();
        }
        if (!parsed) {
            log_line(log_error, "app_main", __LINE__, [this] {
                return zt::ssb("Failed to parse input CNF file <%s>. (%d)", cnf_file_name, 101).c_str();
            });
            return fail();
        }
    }
    // The stop request is asked only after a false return, so one that arrives when loading has
    // finished does not discard the load here.
    if (!add_clauses_to_solver(storage)) return zt::run_stop_requested() ? stopped_while_loading() : fail();

    solver_->budgetOff();
    solver_->clear_assumptions();
    try {
        status = solver_->solve_(true, false);
    } catch (const std::bad_alloc&) {
        // A table or clause list that cannot grow ends the solve; the result lines still follow.
        log_out_of_memory();
        status = result_status::error;
    }

    log_line(log_notice, "app_main", __LINE__, [] { return zt::ssb("%s", c_section_result).c_str(); });
    // Taken before status can change below: the first result line reports the solver's answer even
    // if the run ends as an error.
    const int value = static_cast<int>(status);
    const char* word = zt::result_status_to_short_string(status);
    log_line(log_info, "app_main", __LINE__,
             [value, word] { return zt::ssb("%s algorithm result = %d (%s)", get_name(), value, word).c_str(); });
    // A solve that stops early (time-out, error, clauses inconsistent while loading) keeps the
    // earlier duration.
    const double seconds = solver_->last_solve_seconds();
    log_line(log_info, "app_main", __LINE__,
             [seconds] { return zt::ssb("%s solving total time = %.3f (sec)", get_name(), seconds).c_str(); });
    witness = solver_->get_witness_data();
    solver_->printStats();
    if (status == result_status::sat) solver_->print_model(status);
    // Tested after print_model has run, so a sat answer is followed by its model even when an
    // unwritten witness file turns the run into an error. The solver's answer survives in
    // answer_before_unwritten_file.
    if (witness && witness->take_file_unwritten()) {
        // The answer lines stand; the last result line is the one that holds.
        answer_before_unwritten_file = status;
        status = result_status::error;
        log_line(log_info, "app_main", __LINE__, [] {
            return zt::ssb("%s algorithm result = %d (%s)", get_name(), 101,
                           zt::result_status_to_short_string(result_status::error))
                .c_str();
        });
        return static_cast<int>(status);
    }
    return value;
}

dade_algorithm::dade_algorithm() {
    impl_ = std::make_shared<dade_algorithm_impl>();
    // Happens once per object, and only if the root and its manager exist by now; a manager
    // created later does not get the table from this object.
    if (zt::store::i_param_manager* pm = params()) dade_param::init_map(*pm);
}

bool dade_algorithm::is_enable() {
    return param_bool(dade_param::algorithm_enable, false);
}

std::shared_ptr<dade_algorithm_impl> dade_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<dade_algorithm_impl>(impl_);
}

} // namespace dade
