/*
 * Drives one solver run from input to final status. init_memory has to create the solver before
 * app_main, which takes its clauses from a ready storage or from a DIMACS file, copies them into
 * the solver, and then checks a given solution, solves once, or works through a list of cubes. The
 * solver, the parser and the storage are shared by these steps, and the status left in the object
 * matches the code that app_main returns. Messages go through log_line, which receives the text as
 * a callable.
 */
#include "engines/vaza/engine/vaza_algorithm.h"

#include "core/core_param.h"
#include "core/file_system.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/propagator_one.h"
#include "engines/vaza/text_utils.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

#include <atomic>
#include <new>

namespace vaza {

using P = vaza_param;

namespace {

const char* short_status(zt::result_status s) { return zt::result_status_to_short_string(s); }

// Without a root object or a file system the answer is false, so app_main then reports a named
// file as missing.
bool readable(const std::string& path) {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->file_system() == nullptr) return false;
    return root->file_system()->access_to_file_or_dir(path, zt::fs::readable);
}

} // namespace

vaza_algorithm_impl::vaza_algorithm_impl() : zt::algorithm_general(get_name()) {}

// The body runs before the members are destroyed, so this object's hold on the solver ends first,
// whatever the order of declaration.
vaza_algorithm_impl::~vaza_algorithm_impl() { m_cd_solver.reset(); }

bool vaza_algorithm_impl::init_memory() {
    if (!zt::algorithm_general::init_memory()) return false;
    if (m_cd_solver)
        log_line(log_notice, "init_memory", __LINE__, [] { return "Previous <cd_solver> will be destroyed."; });
    try {
        m_cd_solver = std::make_shared<cd_solver>();
    } catch (const std::bad_alloc&) {
        // When make_shared throws, the assignment has not happened and an earlier solver would
        // still be held. Dropping it lets the test below report the failure.
        m_cd_solver.reset();
    }
    if (!m_cd_solver) {
        log_line(log_error, "init_memory", __LINE__, [] { return "Memory allocation error for cd_solver!"; });
        return false;
    }
    m_cd_solver->name = std::string(get_name()) + "_algorithm";
    // The solver gets the parser as it is set at this moment; assigning another one to this object
    // later does not reach the solver.
    m_cd_solver->cnf_parser = cnf_parser;
    return true;
}

bool vaza_algorithm_impl::init() {
    show_info();
    // Takes effect in parse_input, which copies it to the solver; a run from a ready storage does
    // not pass through there.
    m_strictness = 1;
    const bool ok = m_cd_solver ? m_cd_solver->init() : false;
    initialised_.store(true);
#ifndef __SANITIZE_THREAD__  // the thread sanitizer models no fences; the store above is seq_cst
    std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
    return ok;
}

void vaza_algorithm_impl::destroy() {
    // From here on app_main returns error and print_witness returns 0, until init_memory builds a
    // new solver.
    m_cd_solver.reset();
    initialised_.store(false);
#ifndef __SANITIZE_THREAD__  // the thread sanitizer models no fences; the store above is seq_cst
    std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

const char* vaza_algorithm_impl::get_full_name() const { return "VAZA Radically Simplified CDCL SAT Solver"; }
const char* vaza_algorithm_impl::get_lib_version() const { return "1.8.0"; }
const char* vaza_algorithm_impl::get_copyright() const { return "Copyright (c) talvex developers"; }

bool vaza_algorithm_impl::most_likely_existing_cnf_file(const std::string& name) {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->file_system() == nullptr) return false;
    if (!root->file_system()->access_to_file_or_dir(name, zt::fs::exist)) return false;
    // The suffix has to close the name, so an existing "a.cnf.gz" is turned down.
    return has_suffix(name, ".dimacs") || has_suffix(name, ".cnf");
}

// Uses m_cd_solver without a test, so it may run only after init_memory has succeeded. A false
// result covers a stop as well as a failure; app_main asks the parser which of the two it was.
bool vaza_algorithm_impl::parse_input() {
    if (!cnf_parser || cnf_file_name.empty()) {
        log_line(log_error, "parse_input", __LINE__, [] { return "Input CNF file is empty."; });
        return false;
    }
    m_cd_solver->section("parsing input");
    m_cd_solver->strictness = m_strictness;
    cnf_parser->get_input_data().cnf_file_name = cnf_file_name;
    if (!m_cd_solver->read_dimacs()) {
        if (cnf_parser->stopped()) return false;  // the reader logged the stop
        const std::string name = cnf_file_name;
        log_line(log_error, "parse_input", __LINE__,
                 [&name] { return zt::ssb("Reading DIMACS file failed: <%s>", name.c_str()).c_str(); });
        return false;
    }
    cnf_parser->check_input_data_format(zt::sat::input_sat_format::cnf, get_name());
    return cnf_parser->final_check();
}

int vaza_algorithm_impl::print_witness(zt::result_status s) {
    if (!m_cd_solver) return 0;
    return m_cd_solver->print_witness(s) ? 1 : 0;
}

// The exits of app_main pass through here, which keeps the stored status equal to the returned
// code.
zt::result_status vaza_algorithm_impl::finish(zt::result_status s) {
    status = s;
    return s;
}

// A stop during loading is answered with timeout, not error, because the input itself was not
// found to be bad.
int vaza_algorithm_impl::stopped_while_loading() {
    log_line(log_notice, "app_main", __LINE__, [] { return zt::c_loading_stopped_text; });
    return static_cast<int>(finish(zt::result_status::timeout));
}

int vaza_algorithm_impl::app_main() {
    using zt::result_status;
    // Clears the result of an earlier run, so that it cannot be taken for this one's while the
    // work goes on.
    status = result_status::unknown;
    if (!m_cd_solver || !cnf_parser) return static_cast<int>(finish(result_status::error));
    cd_solver& solver = *m_cd_solver;
    const auto fail = [this] { return static_cast<int>(finish(result_status::error)); };

    // Input: the manager's storage, or the file through the solver's read.
    std::shared_ptr<zt::sat::cnf_storage> storage = cnf_storage;
    if (storage) {
        // Only a storage holding nothing at all is refused; one with variables and no clauses is the
        // empty, satisfiable formula.
        if (storage->get_variable_count() == 0 && storage->get_received_variable_max_value() == 0 &&
            storage->get_input_lits().empty()) {
            const std::string name = cnf_file_name;
            log_line(log_error, "app_main", __LINE__, [&name] {
                return zt::ssb("Failed to parse input CNF file <%s>. (%d)", name.c_str(), 101).c_str();
            });
            return fail();
        }
        cnf_file_name = storage->get_model_name();
        cnf_parser->set_storage(storage);
    } else {
        // An empty name passes this test on purpose of order: parse_input refuses it with its own
        // message.
        if (!cnf_file_name.empty() && !readable(cnf_file_name)) {
            const std::string name = cnf_file_name;
            log_line(log_error, "app_main", __LINE__, [&name] {
                return zt::ssb("DIMACS input file <%s> does not exist. (%d)", name.c_str(), 101).c_str();
            });
            return fail();
        }
        const bool parsed = parse_input();
        // Asked before the storage is looked at, since a stopped read also returns false and would
        // otherwise be reported as a parse error.
        if (!parsed && cnf_parser->stopped()) return stopped_while_loading();
        storage = cnf_parser->get_storage();
        if (!storage) {
            log_line(log_error, "app_main", __LINE__, [] { return zt::ssb("CNF storage is empty. (%d)", 101).c_str(); });
            return fail();
        }
        if (!parsed) {
            const std::string name = cnf_file_name;
            log_line(log_error, "app_main", __LINE__, [&name] {
                return zt::ssb("Failed to parse input CNF file <%s>. (%d)", name.c_str(), 101).c_str();
            });
            return fail();
        }
    }

    zt::store::i_param_manager* pm = params();
    const std::string solution_file = pm != nullptr ? pm->get_string(zt::core_param::input_solut_file) : std::string();
    // The file must be readable even when check_internal is off, although it is then not read
    // further down.
    if (!solution_file.empty() && !readable(solution_file)) {
        log_line(log_error, "app_main", __LINE__,
                 [&solution_file] { return zt::ssb("Solution file <%s> does not exist.", solution_file.c_str()).c_str(); });
        return fail();
    }
    const bool check_solution = param_bool(P::check_internal);
    if (param_int(P::verbose_level) > 0 && !param_bool(P::quiet_mode)) solver.section("proof tracing");

    // External propagator over the storage's linear rows; the previous run's one is released.
    m_propagator.reset();
    if (param_bool(P::extern_propagator_use)) {
        const bool lazy = param_bool(P::propagat_lazy);
        const int frequency = param_int(P::propagat_freq);
        auto data = storage->get_propagator_data();
        m_propagator = std::make_shared<propagator_one>();
        // Without propagator data the new object stays unconnected and the run goes on as if there
        // were none. With data, init comes before the two are linked, so a propagator that failed
        // to initialise is not attached to the solver.
        if (data) {
            if (!m_propagator->init(*data, true, lazy, frequency)) {
                log_line(log_warning, "app_main", __LINE__, [] { return "Failed to initialize external propagator"; });
                return fail();
            }
            solver.connect_external_propagator(m_propagator);
            m_propagator->connect_solver(&solver);
        }
    }

    solver.section("creating clauses");
    // Counts come from the header or, for a storage filled without one, from its contents.
    const uint64_t vars = std::max(storage->get_variable_count(), storage->get_received_variable_max_value());
    // The bound is tested first, so the narrowing to int happens only for counts below
    // c_undefined_lit.
    if (vars >= static_cast<uint64_t>(c_undefined_lit) || !solver.reserve_vars(static_cast<int>(vars))) {
        if (solver.out_of_memory()) return fail(); // the memory line is logged
        log_line(log_error, "app_main", __LINE__, [vars] {
            return zt::ssb("Input CNF storage has too many variables: <%zu>.", static_cast<size_t>(vars)).c_str();
        });
        return fail();
    }
    solver.reserve_clauses(static_cast<size_t>(storage->get_clause_count()));
    const zt::zt_vector<int>& lits = storage->get_input_lits();
    zt::run_stop_poll stop_asked;
    // The storage is one flat list in which zero closes a clause: 1 -2 0 3 0 holds the clauses (1
    // -2) and (3). The stop request is polled per literal, so a long list can be left midway.
    for (const int lit : lits) {
        if (stop_asked()) return stopped_while_loading();
        // A false result ends the run only for a nonzero literal; for the closing zero it is
        // passed over.
        if (!solver.add(lit) && lit != 0) return fail();
    }
    // For 1 2 0 -1 the last literal is still open, and the extra zero turns it into the clause
    // (-1).
    if (!lits.empty() && lits.back() != 0) {
        log_line(log_warning, "app_main", __LINE__,
                 [] { return "Input CNF storage: the literals after the last zero form a clause."; });
        solver.add(0);
    }
    if (param_bool(P::prefatory_use) && storage->get_prefatory_size() > 0) {
        const zt::zt_vector<int> pre = storage->get_prefatory_values();
        // The values are handed over as phases and not as clauses, so they add no constraint to
        // the formula.
        for (const int lit : pre) solver.do_phase(lit);
        const size_t count = pre.size();
        log_line(log_info, "app_main", __LINE__, [count] {
            return zt::ssb("Prefatory values (count = %zd) were added to solver (as phases).", count).c_str();
        });
    }
    // lits is a reference into the storage, so clearing has to wait until the copy loop and the
    // look at its last element are done.
    if (storage->is_cleaning_clauses()) storage->clear_clauses();

    if (!solution_file.empty() && check_solution) {
        solver.section("parsing solution");
        const result_status r = solver.read_solution(solution_file);
        // A solution accepted as sat ends the run here, before any solving and without printing a
        // witness.
        if (r == result_status::sat) {
            solver.section("exit");
            return static_cast<int>(finish(r));
        }
        // A solution that violates a clause is an error of the given file, not an answer.
        log_line(log_error, "app_main", __LINE__, [] { return "Reading solution error."; });
        return fail();
    }

    const double limit = solver.get_search_time_limit();
    log_line(log_info, "app_main", __LINE__,
             [limit] { return zt::ssb("%s Solver search time limit = %.1f (sec)", "VAZA", limit).c_str(); });
    result_status res;
    if (solver.incremental) {
        res = incremental_cubes();
        if (res == result_status::unknown) {
            const int value = static_cast<int>(res);
            log_line(log_warning, "app_main", __LINE__, [value, res] {
                return zt::ssb("Failed to read incremental cubes. Result = %d (%s)", value, short_status(res)).c_str();
            });
        }
    } else {
        solver.section("solving");
        res = static_cast<result_status>(solver.solve());
    }
    solver.statistics();
    solver.resources();
    solver.section("result");
    // Taken over after the solve and before printing, because the test for an unwritten file below
    // works on this pointer.
    witness = solver.witness;
    const int n = static_cast<int>(vars);
    log_line(log_info, "app_main", __LINE__, [n] { return zt::ssb("Number of variables = %d", n).c_str(); });
    const int value = static_cast<int>(res);
    log_line(log_info, "app_main", __LINE__, [value, res] {
        return zt::ssb("%s algorithm result = %d (%s)", get_name(), value, short_status(res)).c_str();
    });
    if (res == result_status::sat) print_witness(res);
    // The caller then receives error, while answer_before_unwritten_file keeps the real answer,
    // for example sat.
    if (witness && witness->take_file_unwritten()) {
        // The answer lines stand; the last result line is the one that holds.
        answer_before_unwritten_file = res;
        res = result_status::error;
        log_line(log_info, "app_main", __LINE__, [res] {
            return zt::ssb("%s algorithm result = %d (%s)", get_name(), static_cast<int>(res), short_status(res))
                .c_str();
        });
    }
    solver.section("shutting down");
    return static_cast<int>(finish(res));
}

// Solves the formula once per cube, with the cube's literals as assumptions, and merges the
// answers into one. The solver's list is flat and zero-terminated: 1 2 0 -1 0 means the cubes (1
// 2) and (-1). Literals only become a cube through their closing zero. An empty list gives
// unknown.
zt::result_status vaza_algorithm_impl::incremental_cubes() {
    using zt::result_status;
    cd_solver& solver = *m_cd_solver;
    // A copy, so solver calls inside the loop cannot change the sequence being walked.
    const std::vector<int> list = solver.cubes;
    if (list.empty()) return result_status::unknown;
    const bool loud = param_int(P::verbose_level) != 0 || param_bool(P::report);
    const bool quiet = param_bool(P::quiet_mode);
    if (!loud) solver.section("incremental solving");
    size_t total = 0;
    // Each zero closes one cube, so the zeros give the total used for the progress figures.
    for (const int lit : list)
        if (lit == 0) ++total;
    if (!loud) {
        if (total > 0)
            log_line(log_info, "incremental_cubes", __LINE__,
                     [total] { return zt::ssb("starting to solve <%zu> cubes", total).c_str(); });
        else
            log_line(log_info, "incremental_cubes", __LINE__, [] { return "no cube to solve"; });
    }
    std::vector<int> cube, failed_lits;
    size_t solved = 0, satisfiable = 0, unsatisfiable = 0, inconclusive = 0;
    uint64_t accumulated = 0;
    int last = 0;
    // An empty base yields 0 instead of a division by zero, as happens in the summary when no cube
    // was solved.
    auto pct = [](size_t a, size_t b) { return b ? 100.0 * static_cast<double>(a) / static_cast<double>(b) : 0.0; };
    for (const int lit : list) {
        if (lit != 0) {
            cube.push_back(lit);
            continue;
        }
        // The literals are assumed last to first: cube 1 2 3 is passed as 3, 2, 1. A lone zero is
        // an empty cube, which solves the formula without assumptions.
        std::reverse(cube.begin(), cube.end());
        for (const int a : cube) solver.assume(a);
        // Counted before the solve, so the progress figures include the current cube and the time
        // per cube has a nonzero divisor.
        ++solved;
        uint64_t started = 0;
        if (!quiet) {
            if (loud) solver.section(zt::ssb("solving cube %zu / %zu %.0f%%", solved, total, pct(solved, total)).c_str());
            started = now_us();
        }
        last = solver.solve();
        if (!quiet) {
            const uint64_t elapsed = now_us() - started;
            accumulated += elapsed;
            const double seconds = static_cast<double>(elapsed) / 1e6;
            // Microseconds become milliseconds: 3000000 after two cubes is 3000 ms, shown as 1500
            // ms/cube.
            const double acc_ms = static_cast<double>(accumulated) / 1000.0;
            const double per_cube = solved ? acc_ms / static_cast<double>(solved) : 0.0;
            const std::string time_text = duration_text(accumulated);
            const std::string timing = zt::ssb("in %.3f sec --> %.0f%% after {%s} at %.0f ms/cube)", seconds,
                                               pct(solved, total), time_text.c_str(), per_cube)
                                           .c_str();
            const char* first = last == 10 || last == 20 ? "CUBE" : "cube";
            const char* second = last == 10 ? "SATISFIABLE" : last == 20 ? "UNSATISFIABLE" : "inconclusive";
            log_line(log_info, "incremental_cubes", __LINE__, [loud, first, solved, second, &timing] {
                return (loud ? zt::ssb("%s %zu %s %s", first, solved, second, timing.c_str())
                             : zt::ssb("%s %zu %-13s %s", first, solved, second, timing.c_str()))
                    .c_str();
            });
        }
        // A model found under assumptions also satisfies the formula itself, so the remaining
        // cubes need no solving.
        if (last == 10) {
            ++satisfiable;
            cube.clear();
            break;
        }
        if (last == 20) {
            ++unsatisfiable;
            // Collected in full before the first add, so the answers of failed() all refer to the
            // solve just finished.
            for (const int a : cube)
                if (solver.failed(a)) failed_lits.push_back(a);
            // The negated failed literals form a clause that the formula implies: if 1 and 3
            // failed in cube 1 2 3, it is (-1 -3), which also rules out later cubes containing
            // both. With no failed literal this adds the empty clause, since the formula is then
            // unsatisfiable without any cube.
            for (const int a : failed_lits) solver.add(-a);
            solver.add(0);
            failed_lits.clear();
        } else {
            ++inconclusive;
        }
        cube.clear();
    }
    // The first percentage is measured against all cubes, the other three against the solved ones.
    // With 10 cubes and a model in the fourth, it reads 40% solved and 25% satisfiable.
    solver.section("incremental summary");
    log_line(log_info, "incremental_cubes", __LINE__,
             [&] { return zt::ssb("%zu cubes solved %.0f%%", solved, pct(solved, total)).c_str(); });
    log_line(log_info, "incremental_cubes", __LINE__,
             [&] { return zt::ssb("%zu cubes inconclusive %.0f%%", inconclusive, pct(inconclusive, solved)).c_str(); });
    log_line(log_info, "incremental_cubes", __LINE__,
             [&] { return zt::ssb("%zu cubes unsatisfiable %.0f%%", unsatisfiable, pct(unsatisfiable, solved)).c_str(); });
    log_line(log_info, "incremental_cubes", __LINE__,
             [&] { return zt::ssb("%zu cubes satisfiable %.0f%%", satisfiable, pct(satisfiable, solved)).c_str(); });
    // One undecided cube may still hide a model, so answers 0 and then 20 give 0 in the end, not
    // 20.
    if (last == 20 && inconclusive > 0) last = 0;
    // Cubes (1) and (2), both refuted, leave the assignments with 1 and 2 false untested. The
    // clauses added in the loop stay in the solver and help this last solve.
    if (last == 20) {
        // Unsatisfiable cubes prove the formula unsatisfiable only when they cover every assignment:
        // one solve without assumptions decides (cheap when they do cover).
        last = solver.solve();
    }
    return static_cast<result_status>(last);
}

vaza_algorithm::vaza_algorithm() {
    impl_ = std::make_shared<vaza_algorithm_impl>();
    // With no parameter manager the object is still built, and init_map is left out.
    if (zt::store::i_param_manager* pm = params()) vaza_param::init_map(*pm);
}

bool vaza_algorithm::is_enable() { return param_bool(P::algorithm_enable); }

// impl_ is converted by a checked cast, so the result is null if it holds nothing or an object of
// another type.
std::shared_ptr<vaza_algorithm_impl> vaza_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<vaza_algorithm_impl>(impl_);
}

} // namespace vaza
