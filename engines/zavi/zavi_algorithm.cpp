#include "engines/zavi/zavi_algorithm.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <new>

#include "core/base_time.h"
#include "core/dispatcher.h"
#include "core/file_open.h"
#include "core/file_system.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/alg_cblin.h"
#include "engines/zavi/encodings.h"
#include "engines/zavi/pb_parser.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace omsat {

namespace {
constexpr const char* c_section_preprocess =
    "----- ------------------------------ [SECTION = preprocess] ----------------------------------------";
constexpr const char* c_section_result =
    "----- ------------------------------ [SECTION = result] --------------------------------------------";
constexpr const char* c_section_pb =
    "----- ------------------------------ [SECTION = PBFormula parsing] --------------------------------------------";
} // namespace

zavi_algorithm_impl::zavi_algorithm_impl() : zt::algorithm_general(get_name()) {}

zavi_algorithm_impl::~zavi_algorithm_impl() {
    maxsat_formula.reset();
    maxsat_algorithm.reset();
}

bool zavi_algorithm_impl::init_memory() {
    return zt::algorithm_general::init_memory();
}

bool zavi_algorithm_impl::init() {
    show_info();
    if (create_maxsat_algorithm()) {
        initialised_.store(true);
        return true;
    }
    log_line(log_error, "init", __LINE__, [] { return zt::ssb("%s algorithm is not initialized", get_name()).c_str(); });
    status = zt::result_status::error;
    // The engine does not run: this is the run's one answer line.
    error_answer_line();
    return false;
}

bool zavi_algorithm_impl::create_maxsat_algorithm() {
    const int64_t type = param_int(zavi_param::zavi_algorithm_type, 1);
    std::shared_ptr<MaxSAT> a;
    switch (type) {
    case 0: a = std::make_shared<WBO>(); break;
    case 1: a = std::make_shared<CBLIN>(); break;
    case 2: a = std::make_shared<LinearSU>(); break;
    case 3: a = std::make_shared<MSU3>(); break;
    case 4: a = std::make_shared<PartMSU3>(); break;
    case 5: a = std::make_shared<OLL>(); break;
    case 6: a = std::make_shared<OLL_ITER>(); break;
    default: {
        const int value = static_cast<int>(type);
        log_line(log_error, "create_maxsat_algorithm", __LINE__,
                 [value] { return zt::ssb("Error: Invalid algorithm type (%d)", value).c_str(); });
        return false;
    }
    }
    // A timer of an earlier algorithm that never ran leaves with it.
    release_global_timer();
    maxsat_algorithm = a;
    maxsat_algorithm->init();
    return true;
}

bool zavi_algorithm_impl::create_maxsat_formula() {
    const bool storage_input = cnf_storage != nullptr;
    if (storage_input) {
        if (cnf_storage->is_empty() && cnf_storage->get_input_lits().empty()) {
            log_text(log_error, "create_maxsat_formula", __LINE__, "CNF storage is empty.");
            return false;
        }
        cnf_file_name = cnf_storage->get_model_name();
        cnf_parser->set_storage(cnf_storage);
    } else if (cnf_file_name.empty()) {
        log_text(log_error, "create_maxsat_formula", __LINE__, "WCNF file name is empty");
        return false;
    }
    cnf_parser->get_input_data().cnf_file_name = cnf_file_name;
    maxsat_formula = MaxSATFormula::create_new_formula(maxsat_formula_type::standard);
    if (!maxsat_formula) {
        log_text(log_error, "create_maxsat_formula", __LINE__, "Max SAT formula creation error");
        return false;
    }
    maxsat_formula->file_name = cnf_file_name;
    const int64_t type = param_int(zavi_param::wbo_formula_type, 0);
    if (storage_input && type != 0) {
        log_text(log_error, "create_maxsat_formula", __LINE__,
                 "OPB input needs a file: a clause storage cannot be read as OPB.");
        return false;
    }
    if (!storage_input) {
        if (type == 0) {
            if (!parse_input()) {
                if (cnf_parser->stopped()) return false;  // the reader logged the stop
                log_line(log_error, "create_maxsat_formula", __LINE__, [this] {
                    return zt::ssb("%s formula cannot get data from file: <%s>", get_name(), cnf_file_name).c_str();
                });
                return false;
            }
        } else {
            log_text(log_notice, "create_maxsat_formula", __LINE__, c_section_pb);
            auto parser = std::make_shared<ParserPB>();
            parser->formula = maxsat_formula;
            zt::events::timer watch;
            watch.start();
            const bool read = parser->parse(cnf_file_name);
            watch.stop();
            parser.reset();
            const std::string took = zt::events::timer::get_flex(watch.stop_time - watch.start_time);
            log_line(log_info, "create_maxsat_formula", __LINE__,
                     [&took] { return zt::ssb("File reading and PBFormula parsing time = %s", took).c_str(); });
            if (!read) {
                log_line(log_error, "create_maxsat_formula", __LINE__,
                         [this] { return zt::ssb("ParserPB cannot read file: <%s>", cnf_file_name).c_str(); });
                return false;
            }
            maxsat_formula->problem_format = 1;
            return true;
        }
    }
    if (!cnf_parser->get_storage()) {
        log_text(log_error, "create_maxsat_formula", __LINE__, "CNF storage is empty.");
        return false;
    }
    if (!fill_maxsat_formula(maxsat_formula)) return false;
    maxsat_formula->problem_format = 0;
    return true;
}

void zavi_algorithm_impl::set_maxsat_algorithm(const std::shared_ptr<MaxSAT>& algorithm) {
    release_global_timer();
    maxsat_algorithm = algorithm;
}

void zavi_algorithm_impl::release_global_timer() {
    if (maxsat_algorithm) maxsat_algorithm->release_global_timer();
}

int zavi_algorithm_impl::finish(int value) {
    release_global_timer();
    status = static_cast<zt::result_status>(value);
    return value;
}

void zavi_algorithm_impl::error_answer_line() {
    log_line(log_info, "app_main", __LINE__, [] { return zt::ssb("s %s", "ERROR").c_str(); });
}

int zavi_algorithm_impl::app_main() {
    answering_ = false;
    // An allocation that fails anywhere on the run ends it as VAZA's do: one line and 101.
    try {
        const int result = run_main();
        // A run refused before its search has no answer output: its one answer line is the error's.
        if (!answering_) error_answer_line();
        return result;
    } catch (const std::bad_alloc&) {
        log_text(log_error, "app_main", __LINE__, "Memory allocation error: the solver stops.");
        // The answer output may fail after the search's result was logged: the last result line
        // is the one that holds. An answer output that had begun may have given its answer line.
        log_line(log_info, "app_main", __LINE__,
                 [] { return zt::ssb("%s algorithm result = %d (%s)", get_name(), 101, "ERROR").c_str(); });
        if (!answering_) error_answer_line();
        return finish(101);
    }
}

void zavi_algorithm_impl::log_result_line(zt::result_status s) {
    const int value = static_cast<int>(s);
    const char* word = short_status_word(s);
    log_line(log_info, "app_main", __LINE__,
             [value, word] { return zt::ssb("%s algorithm result = %d (%s)", get_name(), value, word).c_str(); });
}

bool zavi_algorithm_impl::variables_fit_memory() const {
    return fits_memory("app_main", __LINE__, maxsat_formula->var_count, variable_table_bytes(),
                       "the tables of %zu variables");
}

int zavi_algorithm_impl::run_main() {
    using zt::result_status;
    status = result_status::unknown;
    if (!maxsat_algorithm) {
        log_line(log_error, "app_main", __LINE__, [] { return zt::ssb("%s algorithm running error", get_name()).c_str(); });
        status = result_status::error;
        return 101;
    }
    if (!cnf_parser) {
        log_line(log_error, "app_main", __LINE__, [] { return zt::ssb("WCNF parser is invalid. (%d)", 101).c_str(); });
        return finish(101);
    }
    // The run's time limit counts from here: reading, preprocessing and the search. A wait for an
    // input that does not come (a FIFO without a writer) ends at it too.
    if (maxsat_algorithm->global_timer) maxsat_algorithm->global_timer->start();
    formula_stopped_ = false;
    bool formula_made = false;
    bool input_late = false;
    {
        const zt::fs::input_time_limit input_limit("zavi.global_time_limit",
                                                   param_double(zavi_param::global_time_limit, 18005.0));
        formula_made = create_maxsat_formula() && maxsat_formula;
        input_late = !formula_made && input_limit.reached();
    }
    if (!formula_made) {
        // The input did not come within the limit: the run ends as a stopped one.
        if (input_late) {
            log_text(log_notice, "app_main", __LINE__,
                     "The input did not come within zavi.global_time_limit: the run ends as stopped.");
            return unanswered(result_status::abort);
        }
        if (!cnf_parser->stopped() && !formula_stopped_) return finish(101);
        // Stopped while reading: the answer of a run at its time limit that holds no model yet.
        log_text(log_notice, "app_main", __LINE__, zt::c_loading_stopped_text);
        return unanswered(result_status::timeout);
    }
    if (!variables_fit_memory()) return finish(101);
    MaxSAT& a = *maxsat_algorithm;
    if (!a.maxsat_formula) {
        a.maxsat_formula = maxsat_formula;
        maxsat_formula->initial_var_count = maxsat_formula->var_count;
        if (maxsat_formula->objective) {
            a.objective_offset = static_cast<weight_t>(maxsat_formula->objective->constant);
            a.opb_objective = true;
            maxsat_formula->convertPBtoMaxSAT();
        }
        a.ubCost = maxsat_formula->sum_weights;
        std::string name;
        zt::str_util::get_file_name_without_ext(maxsat_formula->file_name, name);
        a.input_name = name;
    }
    log_text(log_notice, "app_main", __LINE__, c_section_preprocess);
    log_line(log_info, "app_main", __LINE__, [] { return zt::ssb("   Before Preprocessing <mxpr> %s", "(start)").c_str(); });
    a.maxsat_formula->print_statistics();
    zt::events::timer watch;
    watch.start();
    const bool ready = a.setup_formula();
    watch.stop();
    const std::string took = zt::events::timer::get_flex(watch.stop_time - watch.start_time);
    if (!ready) {
        log_line(log_error, "app_main", __LINE__,
                 [&took] { return zt::ssb("Preprocessing failed! Setup phase duration = %s", took).c_str(); });
        return finish(101);
    }
    log_line(log_info, "app_main", __LINE__, [] { return zt::ssb("    After Preprocessing <mxpr> %s", "(finished)").c_str(); });
    a.maxsat_formula->print_statistics();
    log_line(log_info, "app_main", __LINE__, [&took] { return zt::ssb("Preprocessing duration = %s", took).c_str(); });
    status = a.search();
    if (a.solver_refused) status = result_status::error;
    log_text(log_notice, "app_main", __LINE__, c_section_result);
    const int value = static_cast<int>(status);
    log_result_line(status);
    witness = a.witness;
    answering_ = true;
    a.printAnswer(status);
    // A witness file asked for (also the hard clauses' one, during the search) and not written.
    const bool witness_unwritten = witness && witness->take_file_unwritten();
    // A run stopped on request writes what a run at its time limit writes: its best model, under
    // the status of an answer that is not proved optimal.
    if (param_bool(zavi_param::witness_in_result_file, false)) {
        // Without a witness no result file is left; a witness whose file is not written is an error.
        const bool saved = save_witness_result("zavi_result.w");
        if (!saved && witness) return unwritten_result_file(status);
    }
    if (witness_unwritten) return unwritten_result_file(status);
    return finish(value);
}

int zavi_algorithm_impl::unanswered(zt::result_status s) {
    log_result_line(s);
    const char* answer = status_word(s);
    log_line(log_info, "app_main", __LINE__, [answer] { return zt::ssb("s %s", answer).c_str(); });
    answering_ = true;
    if (param_bool(zavi_param::witness_in_result_file, false)) {
        const std::string text = std::string("s ") + answer + "\n";
        if (!write_result_file("zavi_result.w", &text)) return unwritten_result_file(s);
    }
    return finish(static_cast<int>(s));
}

void zavi_algorithm_impl::end_unstarted() {
    unanswered(zt::result_status::timeout);
    status = zt::result_status::abort;
}

int zavi_algorithm_impl::unwritten_result_file(zt::result_status answered) {
    // The answer lines stand; the last result line is the one that holds.
    answer_before_unwritten_file = answered;
    log_result_line(zt::result_status::error);
    return finish(101);
}

bool zavi_algorithm_impl::write_result_file(const std::string& file_name, const std::string* text) {
    const zt::global_root* root = zt::global_root::s_instance;
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    if (fs == nullptr) return false;
    // A run without an answer leaves no result file of an earlier run: a regular file of that name
    // is removed, anything else (a link, a FIFO, a folder) is the user's and stays. A text is written
    // as every whole file is: a link keeps pointing where it did, the old file stays until the new
    // is whole.
    if (text == nullptr) {
        std::error_code ec;
        if (std::filesystem::symlink_status(file_name, ec).type() == std::filesystem::file_type::regular) {
            try {
                fs->remove_item(file_name);
            } catch (const std::filesystem::filesystem_error&) {
                // A file that cannot be removed (a read-only folder) stays; the run's answer stands.
            }
        }
        return false;
    }
    if (fs->write_str_to_file(file_name, *text)) return true;
    log_line(log_error, "write_result_file", __LINE__, [&file_name] {
        return zt::ssb("Result file <%s> was not written: the run ends with %d.", file_name,
                       static_cast<int>(zt::unwritten_file_status()))
            .c_str();
    });
    return false;
}

bool zavi_algorithm_impl::save_witness_result(const std::string& file_name) {
    if (file_name.empty()) {
        log_text(log_warning, "save_witness_result", __LINE__, "File name for witness result is empty.");
        return false;
    }
    if (!witness) {
        write_result_file(file_name, nullptr);
        log_line(log_error, "save_witness_result", __LINE__,
                 [&file_name] { return zt::ssb("Zavi witness data for <%s> was not created.", file_name).c_str(); });
        return false;
    }
    std::string text = "s ";
    text += zt::result_status_to_string(witness->get_res_status());
    text += "\n";
    if (witness->witness_to_string(text, [](const char*) {}, "v ", false)) text += "\n";
    else log_text(log_warning, "save_witness_result", __LINE__, "Witness is empty.");
    const bool ok = write_result_file(file_name, &text);
    if (ok) {
        const bool binary = witness->get_binary_format();
        log_line(log_info, "save_witness_result", __LINE__, [binary, &file_name] {
            return zt::ssb("Witness result file successfully saved %s: <%s>",
                           binary ? "in binary format[0101]" : "as indices(-1 -2 -3)", file_name)
                .c_str();
        });
    }
    return ok;
}

void zavi_algorithm_impl::destroy() {
    release_global_timer();
    maxsat_formula.reset();
    maxsat_algorithm.reset();
    initialised_.store(false);
}

zavi_algorithm::zavi_algorithm() {
    impl_ = std::make_shared<zavi_algorithm_impl>();
    const zt::global_root* root = zt::global_root::s_instance;
    if (root != nullptr && root->param_manager() != nullptr) zavi_param::init_map(*root->param_manager());
}

bool zavi_algorithm::is_enable() {
    return param_bool(zavi_param::algorithm_enable, false);
}

std::shared_ptr<zavi_algorithm_impl> zavi_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<zavi_algorithm_impl>(impl_);
}

} // namespace omsat
