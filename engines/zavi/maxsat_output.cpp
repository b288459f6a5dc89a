// Answer output of the MaxSAT searches: statistics, bound lines, the answer record and its lines,
// the file of unsatisfied soft clauses and the encoding configuration checks.
#include <string>

#include "core/base_time.h"
#include "core/dispatcher.h"
#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/stdio_file.h"
#include "core/user_and_system_info.h"
#include "engines/zavi/maxsat.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace omsat {

namespace {
// The error line alone: the run's one answer line comes with the search's answer.
void config_error(const char* fn, int line, const char* text) { log_text(log_error, fn, line, text); }
} // namespace

// Ends a run: statistics, bound, objective value, model and answer line go out in that order. The
// status may be raised on the way, so the later steps use the local value and not what the caller
// passed.
void MaxSAT::printAnswer(zt::result_status status) {
    // printStats computes the total time from stop_time, so the timer has to be stopped before it
    // is called.
    run_timer.stop();
    printStats();
    using zt::result_status;
    const bool has_model = maxsat_formula && !maxsat_formula->model.empty();
    // A search that ended without a verdict but left a model still has a valid assignment to
    // report, so the answer becomes sat. Unknown in the switch below therefore means that there is
    // no model.
    if (status == result_status::unknown && has_model) {
        status = result_status::sat;
        printBound(ubCost);
    } else if (status == result_status::sat || status == result_status::optimum) {
        printBound(ubCost);
    } else {
        const int value = static_cast<int>(status);
        const weight_t ub = ubCost;
        log_line(log_info, "printAnswer", __LINE__, [value, ub] {
            return zt::ssb("%s answer: result code = %d; bound = %s", get_algorithm_name(), value,
                           zt::sat::weight_to_str(ub))
                .c_str();
        });
    }
    if ((status == result_status::sat || status == result_status::optimum) && opb_objective) {
        // The objective as the OPB file writes it: the cost plus its (non-positive) constant.
        const int64_t constant = static_cast<int64_t>(objective_offset);
        const weight_t cost = ubCost;
        log_line(log_info, "printAnswer", __LINE__, [constant, cost] {
            // A cost above 2^63 - 1 does not fit a signed number, so it is printed without the
            // constant. Otherwise cost 7 with constant -3 prints 4.
            if (cost > c_hard_marker) return zt::ssb("OPB objective value = %s", zt::sat::weight_to_str(cost)).c_str();
            return zt::ssb("OPB objective value = %zd", static_cast<int64_t>(cost) + constant).c_str();
        });
    }
    switch (status) {
    case result_status::sat:
    case result_status::optimum: {
        // Must run before the condition below, which reads the log flag and the variable count
        // that print_model writes into the witness.
        print_model(status, false);
        // The witness output logs the answer line before its "v" lines (the empty model's one
        // without variables); without it the answer line stands alone.
        if (!witness || !witness->get_log_output() || (witness->variable_count == 0 && !witness->empty_model())) {
            const char* word = status_word(status);
            log_line(log_info, "printAnswer", __LINE__, [word] { return zt::ssb("s %s", word).c_str(); });
        }
        // Confined to answers with a model, since the clauses are judged by its values.
        printUnsatisfiedSoftClauses();
        break;
    }
    case result_status::unknown:
    case result_status::unsat:
    case result_status::error:
    case result_status::timeout: {
        // There are no values to show here, but the call still enters status and input name in the
        // witness record. The answer line follows whatever the witness settings are.
        print_model(status, false);
        const char* word = status_word(status);
        log_line(log_info, "printAnswer", __LINE__, [word] { return zt::ssb("s %s", word).c_str(); });
        break;
    }
    default: {
        const int value = static_cast<int>(status);
        log_line(log_error, "printAnswer", __LINE__,
                 [value] { return zt::ssb("Error: Invalid answer result = %d", value).c_str(); });
        break;
    }
    }
}

// In the plain MaxSAT format a bound above the hard weight is not the cost of a solution and is
// left out; a bound equal to it is still printed. With hard_weight at its default of 2^64 - 1
// nothing is held back.
void MaxSAT::printBound(weight_t bound) {
    if (maxsat_formula && maxsat_formula->problem_format == 0 && bound > maxsat_formula->hard_weight) return;
    log_line(log_info, "printBound", __LINE__,
             [bound] { return zt::ssb("bound = %s", zt::sat::weight_to_str(bound)).c_str(); });
}

// Fills the witness record and prints it if an output is switched on. The record is filled even
// when nothing is printed, so false can mean that there was nothing to print as well as that the
// witness or the formula is absent.
bool MaxSAT::print_model(zt::result_status status, bool hard_unsat) {
    if (!witness) {
        log_text(log_error, "print_model", __LINE__, "Zavi witness data was not created.");
        return false;
    }
    zt::wit::witness_data& w = *witness;
    // The reset comes first so that it cannot undo the settings and values entered below.
    w.reset_data();
    // The hard-unsat record is kept out of the log, has a file switch of its own and takes a
    // suffix on the input name, which keeps it apart from the record of the final answer.
    if (hard_unsat) {
        w.set_log_output(false);
        w.set_file_output(param_bool(zavi_param::witness_hard_in_file, false));
    } else {
        w.set_log_output(param_bool(zavi_param::witness_output, false));
        w.set_file_output(param_bool(zavi_param::witness_in_file, false));
    }
    w.set_binary_format(param_bool(zavi_param::witness_binary_format, true));
    if (!maxsat_formula) return false;
    // OPB input fills the record as well: the values of its variables in first-appearance order.
    const zt::zt_vector<dade::lbool>& model = maxsat_formula->model;
    if (status == zt::result_status::optimum || status == zt::result_status::sat) {
        // One value per variable of the input: auxiliary variables of the set-up and the search
        // never reach the answer, and input variables the model does not hold (unused ones the
        // preprocessor dropped) are false.
        const uint64_t input_vars = input_var_count != 0 ? input_var_count : maxsat_formula->initial_var_count;
        w.variable_count = input_vars != 0 ? input_vars : model.size();
        w.optimum_value = static_cast<int64_t>(ubCost);
    }
    w.input_file_name = hard_unsat ? input_name + "_hard_unsat" : input_name;
    w.set_res_status(status);
    w.algorithm_name = "zavi";
    w.witness.reserve(w.variable_count);
    // Turns positions into signed numbers counted from 1. With the model true, false and three
    // input variables the record is 1 -2 -3: a missing or undefined value is written as negative.
    for (uint64_t k = 0; k < w.variable_count; ++k) {
        const int v = static_cast<int>(k + 1);
        w.witness.push_back(k < model.size() && model[k] == dade::l_True ? v : -v);
    }
    // Without an output, or without variables when the record is not marked as an empty model,
    // both the comparison and the printing are skipped.
    if ((!w.get_log_output() && !w.get_file_output()) || (w.variable_count == 0 && !w.empty_model())) return false;
    compare_prefatory_and_witness();
    return w.print([](const char* line) { log_line(log_info, "print_model", __LINE__, [line] { return line; }); });
}

// Appends one line to text and leaves text untouched when the formula is absent or not in the
// MaxSAT format. For the literal codes 0 and 3 the weight is followed by 1 and -2, then the
// closing 0.
void MaxSAT::printSoftClause(const Soft& soft, std::string& text) const {
    if (!maxsat_formula || maxsat_formula->problem_format != 0) {
        const int format = maxsat_formula ? maxsat_formula->problem_format : -1;
        log_line(log_error, "printSoftClause", __LINE__, [format] {
            return zt::ssb("Unable to print soft clauses cause Max-SAT formula format (%d) is not FORMAT_MAXSAT.", format)
                .c_str();
        });
        return;
    }
    text += zt::sat::weight_to_str(soft.weight).c_str();
    text += ' ';
    for (const dade::Lit l : soft.clause) {
        if (dade::sign(l)) text += '-';
        text += std::to_string(dade::var(l) + 1);
        text += ' ';
    }
    text += " 0\n";
}

void MaxSAT::printUnsatisfiedSoftClauses() {
    const std::string path = param_string(zavi_param::print_unsat_soft_file, "");
    // The file needs both a path and the print_soft switch; with either missing, the method does
    // nothing.
    if (path.empty() || !param_bool(zavi_param::print_soft, false) || !maxsat_formula) return;
    std::string body;
    uint64_t count = 0;
    // The input's soft clauses: the model holds the input variables only, so the working
    // formula's clauses over set-up variables cannot be judged on it.
    const MaxSATFormula& softs = original_softs ? *original_softs : *maxsat_formula;
    for (const Soft& s : softs.soft_clauses) {
        bool sat = false;
        for (const dade::Lit l : s.clause) {
            if (true_in_model(l, maxsat_formula->model)) {
                sat = true;
                break;
            }
        }
        // A clause stays in the list unless one of its literals is true in the model, so an empty
        // clause and one with only undefined or false literals both count as unsatisfied.
        if (sat) continue;
        ++count;
        printSoftClause(s, body);
    }
    const zt::global_root* root = zt::global_root::s_instance;
    // The pointer stays null when there is no root or no file system, so these cases share the
    // warning below with a failed open.
    std::shared_ptr<zt::fs::i_file> file;
    if (root != nullptr && root->file_system() != nullptr) file = root->file_system()->open_write_file(path);
    if (!file) {
        log_line(log_warning, "printUnsatisfiedSoftClauses", __LINE__,
                 [&path] { return zt::ssb("Cannot open for writing config file: <%s>", path).c_str(); });
        return;
    }
    // The header states the number of clauses, which is known only after the loop; this is why the
    // lines are collected in body before anything is written.
    const std::string header = "p cnf " + std::to_string(maxsat_formula->initial_var_count) + " " +
                               std::to_string(count) + "\n";
    // A short write is logged and does not end the method: the body is still tried and the file is
    // closed in either case.
    if (file->write_buf(header.data(), header.size()) < header.size()) {
        log_line(log_error, "printUnsatisfiedSoftClauses", __LINE__,
                 [&path] { return zt::ssb("Cannot write header in file: <%s>", path).c_str(); });
    }
    if (!body.empty() && file->write_buf(body.data(), body.size()) < body.size()) {
        log_line(log_error, "printUnsatisfiedSoftClauses", __LINE__, [&path] {
            return zt::ssb("Cannot write UnsatisfiedSoftClauses in config file: <%s>", path).c_str();
        });
    }
    file->close();
}

// Relies on the timer being stopped already. The numbers are copied into locals so that the
// lambdas capture plain values.
void MaxSAT::printStats() {
    const zt::user_and_system_info info;
    const double ram = static_cast<double>(info.get_app_ram_size(true)) / 1048576.0;
    log_line(log_info, "printStats", __LINE__, [ram] { return zt::ssb("   Maximum RAM        = %0.3f MB", ram).c_str(); });
    const std::string total = zt::events::timer::get_flex(run_timer.stop_time - run_timer.start_time);
    log_line(log_info, "printStats", __LINE__, [&total] { return zt::ssb("   Total time         = %s", total).c_str(); });
    const int sats = sat_calls;
    const int unsats = unsat_calls;
    log_line(log_info, "printStats", __LINE__, [sats] { return zt::ssb("   SAT calls          = %d", sats).c_str(); });
    log_line(log_info, "printStats", __LINE__, [unsats] { return zt::ssb("   UNSAT calls        = %d", unsats).c_str(); });
}

// Valid ids are 0 to 2. As in the two checks that follow, a wrong id is only logged; the caller
// gets no result and carries on.
void MaxSAT::print_Card_configuration(int id) {
    if (id < 0 || id > 2) config_error("print_Card_configuration", __LINE__, "Error: Invalid cardinality encoding.");
}

void MaxSAT::print_PB_configuration(int id) {
    if (id < 0 || id > 2) config_error("print_PB_configuration", __LINE__, "Error: Invalid PB encoding.");
}

// Only id 0 is accepted, unlike the three choices of the other two encodings.
void MaxSAT::print_AMO_configuration(int id) {
    if (id != 0) config_error("print_AMO_configuration", __LINE__, "Error: Invalid AMO encoding.");
}

} // namespace omsat
