/*
 * Runs one CNF problem through a race of solver instances and turns the first answer into the
 * engine's result. The init step sizes the portfolio and fills the shared solver list; app_main
 * then takes a ready storage or reads the input file, starts the instances on one bell and passes
 * control to the waiting loop, which reads their status bytes until the race is decided, then has
 * the losers aborted and all of them joined. Statuses 10, 20 and 21 count as answers, while 101,
 * 102 and 103 are ends without one. The list must be filled again before another race, since
 * app_main empties it at its end.
 */
#include "engines/rure/engine/rure_algorithm.h"

#include <chrono>
#include <new>

#include "app/core_param.h"
#include "core/base_time.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/rure/engine/dimacs_reader.h"
#include "engines/rure/engine/race_bell.h"
#include "engines/rure/logging.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace rure {

namespace {

// Null when there is no global root, so the two readers below fall back to false and 0. Without a
// manager the engine therefore runs one instance with configuration none and reads its input
// through parse_dimacs.
zt::store::i_param_manager* manager() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

bool mbool(zt::store::param id) {
    const zt::store::i_param_manager* pm = manager();
    return pm != nullptr && pm->get_bool(id);
}

int mint(zt::store::param id) {
    const zt::store::i_param_manager* pm = manager();
    return pm != nullptr ? pm->get_int(id) : 0;
}

// Elapsed microseconds as "%.3f (unit)".
std::string duration_text(uint64_t us) {
    // Each unit has its own threshold and the tests are strict. Minutes start only above three:
    // 150000000 gives "150.000 (sec)", 240000000 gives "4.000 (min)", and exactly 1000 stays
    // "1000.000 (mks)".
    const double d = static_cast<double>(us);
    if (d / 60000000.0 > 3.0) return zt::ssb("%.3f (%s)", d / 60000000.0, "min").c_str();
    if (d / 1000000.0 > 1.0) return zt::ssb("%.3f (%s)", d / 1000000.0, "sec").c_str();
    if (d / 1000.0 > 1.0) return zt::ssb("%.3f (%s)", d / 1000.0, "ms").c_str();
    return zt::ssb("%.3f (%s)", d, "mks").c_str();
}

// The longest wait of the race between two looks at its instances.
constexpr std::chrono::milliseconds c_longest_look_wait{100};

} // namespace

rure_algorithm_impl::rure_algorithm_impl() : zt::algorithm_general(get_name()) {}

rure_algorithm_impl::~rure_algorithm_impl() {
    // Inside a destructor the virtual call resolves to this class's own destroy, whatever class
    // derives from it.
    destroy();
}

bool rure_algorithm_impl::init_memory() {
    return zt::algorithm_general::init_memory();
}

// The portfolio is sized first because init_solvers needs the count and the vectors. The result of
// init_multi_instance is deliberately not tested: when it returns false, count still holds a
// usable number, 1 or the one asked for. The initialised flag is set last, so an early return
// leaves it untouched.
bool rure_algorithm_impl::init() {
    show_info();
    uint32_t count = 1;
    zt::zt_vector<zt::result_configuration> vectors;
    init_multi_instance(count, vectors);
    if (!init_solvers(count, vectors)) return false;
    if (!cnf_parser) return false;
    // Drops the witness of an earlier run, because a race that ends without status 10 does not
    // assign a new one.
    witness.reset();
    print_options();
    initialised_.store(true);
    return true;
}

// Gives up the list's references only; a solver that a caller still holds through a shared pointer
// lives on. A second call finds an empty list and changes nothing.
void rure_algorithm_impl::destroy() {
    for (auto& s : solvers) s.reset();
    solvers.clear();
    initialised_.store(false);
}

// Returns true only when preset vectors were generated, so false is no error by itself. Up to the
// instance test, a false leaves count as the caller set it; after that count already holds the
// number asked for, even if the generator then fails.
bool rure_algorithm_impl::init_multi_instance(uint32_t& count, zt::zt_vector<zt::result_configuration>& vectors) {
    if (!mbool(rure_param::one_plus_one_use) || !cnf_parser) return false;
    rlog(l_notice, "init_multi_instance", __LINE__, [] { return zt::ssb("%s", "Will use <1+1> method").c_str(); });
    const zt::store::i_param_manager* pm = manager();
    const std::string path = pm != nullptr ? pm->get_string(zt::core_param::input_pcs_file) : std::string();
    zt::input_data& input = cnf_parser->get_input_data();
    if (!input.read_region_from_file(path)) return false;
    if (!input.parse_pcs_data("rure.")) return false;
    const int n = mint(rure_param::instance);
    if (n <= 1) return false;
    count = static_cast<uint32_t>(n);
    // Two or three instances are covered by the fixed configurations of init_solvers and need no
    // vectors.
    if (n <= 3) return false;
    if (!generator.init(input.region)) return false;
    // The first three instances take fixed configurations, so 8 instances need 5 vectors, used by
    // ids 4 to 8.
    return generator.generate(vectors, static_cast<uint64_t>(n - 3));
}

// Builds the list in a fixed order: the default or plain instance, then sat, then unsat, then one
// instance per generated vector. Returns false for a zero count or when memory runs out; a list
// shorter than count is still a success.
bool rure_algorithm_impl::init_solvers(uint32_t count, const zt::zt_vector<zt::result_configuration>& vectors) {
    if (count == 0) {
        rlog(l_warning, "init_solvers", __LINE__,
             [this] { return zt::ssb("Number of concurrent instances of <%s> solver is zero!", get_name()).c_str(); });
        return false;
    }
    rlog(l_notice, "init_solvers", __LINE__, [&] {
        return zt::ssb("Number of concurrent instances of <%s> solver = %d", get_name(), int(count)).c_str();
    });
    const bool opo = mbool(rure_param::one_plus_one_use);
    solvers.clear();
    // A solver's tables are reserved as it is made: without memory for them the run ends here.
    try {
        for (uint32_t i = 0; i < count; ++i) {
            auto s = std::make_shared<rure_solver>();
            // Ids start at 1 because the race uses 0 for "no winner".
            s->instance_id = i + 1;
            if (i == 0) {
                s->configuration = opo ? configuration_mode::def : configuration_mode::none;
            } else if (i == 1) {
                s->configuration = configuration_mode::sat;
            } else if (i == 2) {
                s->configuration = configuration_mode::unsat;
            } else {
                // With fewer vectors than asked for, the race runs with the instances made so far.
                // For a count of 8 and 2 vectors, i = 5 stops here with five solvers; with no
                // vectors at all, i = 3 stops with three.
                if (i - 3 >= vectors.size()) return true;
                s->user_params = vectors[i - 3];
                s->configuration = configuration_mode::user;
            }
            solvers.push_back(std::move(s));
        }
    } catch (const std::bad_alloc&) {
        // A partly built portfolio is not raced: the solvers already made are released, which also
        // gives back their memory before the messages are built.
        solvers.clear();
        status = zt::result_status::error;
        rlog(l_error, "init_solvers", __LINE__,
             [] { return zt::ssb("%s", "Memory allocation error: the solver stops.").c_str(); });
        rlog(l_info, "init_solvers", __LINE__, [this] {
            const int s = static_cast<int>(status);
            return zt::ssb("%s algorithm result = %d (%s)", get_name(), s, status_word(s)).c_str();
        });
        return false;
    }
    return true;
}

// Returns true only when the text was read and final_check accepts the result. The caller tells a
// stop from a failure by asking the parser, since both come back as false.
bool rure_algorithm_impl::parse_input() {
    if (!cnf_parser || cnf_file_name.empty()) {
        rlog(l_error, "parse_input", __LINE__, [] { return zt::ssb("%s", "Input CNF file name is empty").c_str(); });
        return false;
    }
    cnf_parser->get_input_data().cnf_file_name = cnf_file_name;
    rlog(l_notice, "parse_input", __LINE__, [] {
        return zt::ssb("%s", "------------------------------ [SECTION = parsing] ------------------------------").c_str();
    });
    const uint64_t start_us = zt::get_system_time();
    // The file's text and the storage it fills may outgrow the memory left.
    bool read = false;
    try {
        // An allocation failure in either reader leaves read false, so it goes on through the
        // ordinary failure path below, and the duration is still logged unless quiet mode is on.
        read = mbool(rure_param::univ_cnf_parser_use) ? cnf_parser->parse_cnf_data() : parse_dimacs();
    } catch (const std::bad_alloc&) {
        rlog(l_error, "parse_input", __LINE__, [] { return zt::ssb("%s", "Memory allocation error: the solver stops.").c_str(); });
    }
    if (!quiet_mode_use) {
        const uint64_t elapsed = zt::get_system_time() - start_us;
        rlog(l_info, "parse_input", __LINE__, [elapsed] {
            return zt::ssb("Parsing is finished. Parsing duration = %s", duration_text(elapsed)).c_str();
        });
    }
    if (read) {
        cnf_parser->check_input_data_format(zt::sat::input_sat_format::cnf, get_name());
        return cnf_parser->final_check();
    }
    if (cnf_parser->stopped()) return false;  // the reader logged the stop
    rlog(l_error, "parse_input", __LINE__,
         [this] { return zt::ssb("Parsing DIMACS file failed: <%s>", cnf_file_name).c_str(); });
    return false;
}

bool rure_algorithm_impl::parse_dimacs() {
    if (!cnf_parser) return false;
    dimacs_state state;
    // The storage is looked up only after a successful load, and the text is parsed only when both
    // are there.
    bool ok = cnf_parser->load_cnf_data() && cnf_parser->get_storage() != nullptr;
    if (ok) ok = parse_dimacs_text(cnf_parser->get_input_data().cnf_data, *cnf_parser->get_storage(), state);
    const std::shared_ptr<zt::sat::cnf_storage>& storage = cnf_parser->get_storage();
    if (ok && storage) {
        const auto warn = [](const std::string& text) {
            rlog(l_warning, "parse_dimacs", __LINE__, [&text] { return zt::ssb("DIMACS format parsing warning: %s", text).c_str(); });
        };
        // A header that disagrees with the contents is reported but does not fail the read: a
        // header of 5 variables over clauses whose largest variable is 4 gives a warning and ok
        // stays true.
        if (storage->get_variable_count() != storage->get_received_variable_max_value()) {
            warn(zt::ssb("wrong number of variables: vars from header(%d) != received variable count(%d).",
                         int(storage->get_variable_count()), int(storage->get_received_variable_max_value())).c_str());
        }
        // The clause count is warned about whatever the variable count, as on every DIMACS reader here.
        if (storage->get_clause_count() != storage->get_received_clauses_count()) {
            warn(zt::ssb("wrong number of clauses: clauses from header(%d) != received clause count(%zd).",
                         int(storage->get_clause_count()), storage->get_received_clauses_count()).c_str());
        }
    } else if (!cnf_parser->stopped()) {  // a stopped read logged the stop
        rlog(l_error, "parse_dimacs", __LINE__, [&] {
            const std::string info =
                zt::ssb("{Line number <%d>; pos in line <%zd>; file global pos <%zd>; line data \"%s\"; err desc <%s> }",
                        state.line, size_t(0), state.position, "", state.error).c_str();
            return zt::ssb("Parsing error in file: <%s> __ Info: %s", cnf_file_name, info).c_str();
        });
        ok = false;
    }
    // Reached after success and after a reported error alike, so the input text is not kept beside
    // the storage during the race.
    cnf_parser->get_input_data().release_texts();
    return ok;
}

int rure_algorithm_impl::app_main() {
    status = zt::result_status::unknown;
    last_statuses.clear();
    // Keeps the status member and the returned code equal on the early exits.
    const auto fail = [this](int code) {
        status = static_cast<zt::result_status>(code);
        return code;
    };
    if (cnf_storage) {
        // Only a storage that holds nothing at all is refused; counts come from the contents.
        if (cnf_storage->get_variable_count() == 0 && cnf_storage->get_received_variable_max_value() == 0 &&
            cnf_storage->get_input_lits().empty()) {
            rlog(l_error, "app_main", __LINE__, [] { return zt::ssb("CNF storage is empty. (%d)", 101).c_str(); });
            return fail(101);
        }
        cnf_file_name = cnf_storage->get_model_name();
        if (!cnf_parser) return fail(101);
        // The instances get their input from the parser, so a storage handed in from outside is
        // put there and takes the same path as a parsed one.
        cnf_parser->set_storage(cnf_storage);
    } else {
        const bool parsed = parse_input();
        // Tested before the general failures: a stopped read also returns false and would
        // otherwise be reported as 101 instead of 102.
        if (!parsed && cnf_parser && cnf_parser->stopped()) {
            rlog(l_notice, "app_main", __LINE__, [] { return zt::c_loading_stopped_text; });
            return fail(102);
        }
        if (!cnf_parser || !cnf_parser->get_storage()) {
            rlog(l_error, "app_main", __LINE__, [this] {
                return zt::ssb("Failed to parse input CNF file <%s>. (%d)", cnf_file_name, 101).c_str();
            });
            return fail(101);
        }
        if (!parsed) {
            rlog(l_error, "app_main", __LINE__, [] { return zt::ssb("CNF storage is empty. (%d)", 101).c_str(); });
            return fail(101);
        }
    }
    // A bell of this race's own: one that an earlier race's instance held in a forked parent is
    // never waited on.
    const auto bell = std::make_shared<race_bell>();
    for (size_t i = 0; i < solvers.size(); ++i) {
        if (!solvers[i]) {
            rlog(l_error, "app_main", __LINE__, [this] { return zt::ssb("%s solver is null!", get_name()).c_str(); });
            // Stop and join the instances already started before leaving.
            for (size_t k = 0; k < i; ++k) {
                solvers[k]->abort_flag.store(1);
                solvers[k]->wait_for_result();
            }
            return fail(0);
        }
        // The parser, the start parameters and the bell must all be in place before
        // application_start, since the instance may run from that call on. The bell is shared, so
        // it outlives this function's use of it for as long as an instance holds it.
        solvers[i]->set_cnf_parser(cnf_parser);
        solvers[i]->set_start_param(start);
        solvers[i]->bell = bell;
        solvers[i]->application_start();
    }
    const uint8_t r = waiting_for_result(bell.get());
    status = static_cast<zt::result_status>(r);
    std::shared_ptr<zt::sat::cnf_storage> storage = cnf_parser->get_storage();
    // Every instance has been joined: the storage's clauses may be released now.
    if (storage && storage->is_cleaning_clauses()) storage->clear_clauses();
    // Every instance is released; the engine keeps only the winner's witness.
    for (const auto& s : solvers) last_statuses.push_back(s ? s->status.load() : 0);
    // The statuses were copied just above because they go away with the instances. A further
    // app_main on the empty list would end with 101.
    solvers.clear();
    rlog(l_info, "app_main", __LINE__, [&storage] {
        return zt::ssb("Number of variables = %d", storage ? int(storage->get_variable_count()) : 0).c_str();
    });
    // Reads the status when called, not when defined, so the two calls below can log different
    // results.
    const auto log_result = [this] {
        rlog(l_info, "app_main", __LINE__, [this] {
            const int s = static_cast<int>(status);
            return zt::ssb("%s algorithm result = %d (%s)", get_name(), s, status_word(s)).c_str();
        });
    };
    log_result();
    // The winner's witness file asked for and not written: the answer lines stand, the last result
    // line is the one that holds.
    if (witness && witness->take_file_unwritten()) {
        // The real answer is kept apart before the status is overwritten; the value returned is
        // then the error, not the answer.
        answer_before_unwritten_file = status;
        status = zt::result_status::error;
        log_result();
    }
    return static_cast<int>(status);
}

// Returns 10, 20 or 21 from the winning instance, 102 when all timed out or a stop ended the
// search, and 101 otherwise, an empty list included. Whatever the outcome, the instances are
// joined before it returns.
uint8_t rure_algorithm_impl::waiting_for_result(const race_bell* bell) {
    uint8_t r = 0;
    uint32_t best = 0;
    bool all_timed_out = false;
    // Lets the request be logged and the abort flags be set once, although the loop may look
    // several more times before the last instance ends.
    bool stopping = false;
    // Without the race's bell (instances started by others) every wait is the longest one.
    const race_bell unrung;
    const race_bell& rings = bell != nullptr ? *bell : unrung;
    uint64_t mark = 0;
    for (bool first = true;; first = false) {
        // The first look comes at once; each next one when an instance's status is final (its
        // ring), or after the longest wait, at which a stop request no instance took yet is seen.
        if (!first) rings.wait_past(mark, c_longest_look_wait);
        // Must come before the statuses are read. An instance that finishes during the look then
        // rings past this mark, and the next wait returns at once instead of sleeping the full 100
        // ms.
        mark = rings.mark();
        if (solvers.empty()) {
            r = 101;
            break;
        }
        // A stop request ends every instance as its abort does; their answers are then collected.
        if (zt::run_stop_requested() && !stopping) {
            stopping = true;
            rlog(l_warning, "waiting_for_result", __LINE__,
                 [] { return zt::ssb("%s search stopped on request", get_name()).c_str(); });
            for (const auto& s : solvers)
                if (s) s->abort_flag.store(1);
        }
        size_t ended = 0;
        size_t timed_out = 0;
        for (const auto& s : solvers) {
            if (!s) {
                ++ended;
                continue;
            }
            // Loaded once per look, so both tests below judge the same value even if the instance
            // changes it meanwhile.
            const uint8_t st = s->status.load();
            if (st == 101 || st == 102 || st == 103) {
                ++ended;
                if (st == 102) ++timed_out;
            } else if (st == 10 || st == 20 || st == 21) {
                // The first answer in list order wins, not the earliest in time: if ids 2 and 4
                // are both done at this look, id 2 is taken. An answer found here also takes
                // precedence over a stop request seen in the same look.
                r = st;
                best = s->instance_id;
                rlog(l_info, "waiting_for_result", __LINE__, [&] {
                    return zt::ssb("Solver (id = %d) finished first with result = %d", int(best), int(st)).c_str();
                });
                break;
            }
        }
        if (r != 0) break;
        // Null entries count as ended but not as timed out. Statuses 102, 102, 102 and 101 give
        // ended = 4 and timed_out = 3, so the result is 101, or 102 if a stop was requested.
        if (ended >= solvers.size()) {
            all_timed_out = timed_out == solvers.size();
            // A time-out of every instance is no error: the engine reports the time-out. A stop ends
            // the search as its time limit does (the frame then reports the run as stopped).
            r = all_timed_out || stopping ? 102 : 101;
            break;
        }
    }
    // With no winner best is still 0, which matches no id, so every instance is told to abort.
    abort_all_solvers_except_best(best);
    print_finish_stat();
    return r;
}

void rure_algorithm_impl::abort_all_solvers_except_best(uint32_t best) {
    std::shared_ptr<zt::sat::cnf_storage> storage = cnf_parser ? cnf_parser->get_storage() : nullptr;
    // Every loser is asked to stop first, then all are joined in list order: the stop takes as long
    // as the slowest loser, not the sum of them.
    for (const auto& s : solvers)
        if (s && s->instance_id != best) s->abort_flag.store(1);
    for (const auto& s : solvers) {
        if (!s) continue;
        // The winner is joined too, without an abort flag, so its status and witness are read only
        // after it has finished.
        s->wait_for_result();
        if (s->instance_id == best && s->status.load() == 10 && storage) {
            // Only status 10 has an assignment to print; 20 and 21 leave the witness empty. When
            // the header gave no variable count, the largest variable received sets the size.
            s->print_witness(10, static_cast<int>(storage->get_variable_count() > 0
                                                      ? storage->get_variable_count()
                                                      : storage->get_received_variable_max_value()));
            witness = s->witness;
        }
    }
    for (const auto& s : solvers) {
        if (!s) continue;
        rlog(l_info, "abort_all_solvers_except_best", __LINE__, [&] {
            return zt::ssb("Solver (id = %d)%s finished (after abort) with result = %d", int(s->instance_id),
                           s->instance_id == best ? "{best}" : "", int(s->status.load())).c_str();
        });
    }
}

void rure_algorithm_impl::print_finish_stat() const {
    const uint64_t n = zt::user_and_system_info().get_app_ram_size(true);
    rlog(l_info, "print_finish_stat", __LINE__, [n] {
        return zt::ssb("Maximum resident memory size = %s", std::string(bytes_text(n))).c_str();
    });
}

void rure_algorithm_impl::print_options() const {
    const int level = mint(rure_param::profile_level);
    // A missing manager reads as level 0 and so reports profiling as disabled.
    if (level < 1) {
        rlog(l_notice, "print_options", __LINE__, [] { return zt::ssb("%s", "Profiling system disabled.").c_str(); });
    } else {
        rlog(l_notice, "print_options", __LINE__,
             [level] { return zt::ssb("Profiling system enabled. Profile level = %d", level).c_str(); });
    }
}

rure_algorithm::rure_algorithm() {
    impl_ = std::make_shared<rure_algorithm_impl>();
    // Registers the parameters as soon as the entry object exists, so they are known before
    // is_enable or the engine's init reads them; without a manager this step is skipped.
    if (zt::store::i_param_manager* pm = manager()) rure_param::init_map(*pm);
}

bool rure_algorithm::is_enable() {
    return mbool(rure_param::algorithm_enable);
}

// Null when the base pointer is empty or holds another implementation type, so callers must test
// the result.
std::shared_ptr<rure_algorithm_impl> rure_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<rure_algorithm_impl>(impl_);
}

} // namespace rure
