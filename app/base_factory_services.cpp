// The manager's services beside init, run and stop: the engines' answers, the witness application
// that ends a run, formula encoders by name, log lines for Python code and parameter changes.
#include <set>

#include "app/base_factory.h"
#include "app/model_bridge.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "model/lp_solution.h"

namespace zt {

using logs::level_type;
using logs::module_type;

namespace {

// Fixes the module to fctr for the log lines of this class. The text comes as a callable, so
// building it is left to print_log instead of being done at each call site.
void log_fctr(level_type level, const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(level, module_type::fctr, 0, function, line, text);
}

// The log formats below print the type with %d, which needs an int; going through uint8_t first
// keeps the printed number within 0 to 255.
int type_number(algorithm_type type) {
    return static_cast<int>(static_cast<uint8_t>(type));
}

} // namespace

// Looks up with find because operator[] would insert an entry and cannot be used in a const
// method. A null result can mean that no engine is registered under the type, or that the engine
// itself returned none; callers treat both the same way.
std::shared_ptr<wit::witness_data> base_factory::get_witness_data(algorithm_type type) const {
    const auto it = algorithms_.find(type);
    return it != algorithms_.end() ? it->second->get_witness_data() : nullptr;
}

std::shared_ptr<lp::lp_solution> base_factory::get_lp_solution(algorithm_type type) const {
    const auto it = algorithms_.find(type);
    return it != algorithms_.end() ? it->second->get_lp_solution() : nullptr;
}

// Hands one engine's witness to the shared interpreter. The checks run from interpreter to witness
// to status, and the first that fails logs its own line and returns false, so the interpreter is
// not touched unless all three pass. The status is not passed on: it serves only to refuse unknown
// and to fill the log line.
bool base_factory::apply_sat_witness_data(result_status status, algorithm_type type) {
    if (interpreter_ == nullptr) {
        log_fctr(level_type::warning, "apply_sat_witness_data", __LINE__,
                 [] { return "Witness interpreter not specified (apply SAT)."; });
        return false;
    }
    const std::shared_ptr<wit::witness_data> witness = get_witness_data(type);
    // The null test has to come first, because witness_is_empty takes a reference and the pointer
    // is dereferenced for it.
    if (witness == nullptr || frame_detail::witness_is_empty(*witness)) {
        log_fctr(level_type::warning, "apply_sat_witness_data", __LINE__, [&] {
            return ssb("Witness data of algorithm <%s>(%d) is empty.", algorithm_type_tag(type), type_number(type))
                .c_str();
        });
        return false;
    }
    if (status == result_status::unknown) {
        log_fctr(level_type::error, "apply_sat_witness_data", __LINE__,
                 [&] { return ssb("Result code SAT solver is unknown (%d).", static_cast<int>(status)).c_str(); });
        return false;
    }
    // The interpreter is called before the line is logged, since the line reports the outcome as
    // OK or fail. A refusal by the interpreter is therefore still logged at info level, and the
    // caller learns of it from the return value.
    const bool applied = frame_detail::interpreter_apply_sat(*interpreter_, witness);
    log_fctr(level_type::info, "apply_sat_witness_data", __LINE__, [&] {
        return ssb("Global witness interpreter uses SAT witness data (vars = %d; result = %d) from <%s>(%d) "
                   "algorithm (%s).",
                   static_cast<int>(frame_detail::witness_variable_count(*witness)), static_cast<int>(status),
                   algorithm_type_tag(type), type_number(type), applied ? "OK" : "fail")
            .c_str();
    });
    return applied;
}

// The LP counterpart of apply_sat_witness_data, with one more requirement: the interpreter needs
// the input storage beside the solution to map values back, so the storage is checked before the
// engine is asked for its solution.
bool base_factory::apply_lp_solution_data(result_status status, algorithm_type type) {
    if (interpreter_ == nullptr) {
        log_fctr(level_type::warning, "apply_lp_solution_data", __LINE__,
                 [] { return "Witness interpreter not specified (apply LP)."; });
        return false;
    }
    const std::shared_ptr<lp::lp_storage> storage = get_input_lp_storage();
    // Tests for columns and not with lp_storage_is_empty, which would also turn away a model
    // without an objective or without rows.
    if (storage == nullptr || frame_detail::lp_storage_has_no_columns(*storage)) {
        log_fctr(level_type::warning, "apply_lp_solution_data", __LINE__, [] { return "Input LP storage is empty."; });
        return false;
    }
    const std::shared_ptr<lp::lp_solution> solution = get_lp_solution(type);
    // A solution object with no x values counts as no solution, so an engine that made the object
    // but never filled it ends here.
    if (solution == nullptr || solution->get_x_size() == 0) {
        log_fctr(level_type::warning, "apply_lp_solution_data", __LINE__, [&] {
            return ssb("LP solution of algorithm <%s>(%d) is empty.", algorithm_type_tag(type), type_number(type))
                .c_str();
        });
        return false;
    }
    if (status == result_status::unknown) {
        log_fctr(level_type::error, "apply_lp_solution_data", __LINE__,
                 [&] { return ssb("Result code from LP solver is unknown (%d).", static_cast<int>(status)).c_str(); });
        return false;
    }
    const bool applied = frame_detail::interpreter_apply_lp(*interpreter_, storage, solution);
    log_fctr(level_type::info, "apply_lp_solution_data", __LINE__, [&] {
        return ssb("Global witness interpreter uses LP solution data (vars = %zd; obj_value = %f; result = %d) from "
                   "algorithm <%s>(%d) ---> %s",
                   solution->get_x_size(), solution->get_objective_value(), static_cast<int>(status),
                   algorithm_type_tag(type), type_number(type), applied ? "OK" : "Fail")
            .c_str();
    });
    return applied;
}

// The flag describes the interpreter held until now, so it is cleared together with the
// replacement. Passing null is allowed and makes both apply methods warn and return false.
void base_factory::set_witness_interpreter(const std::shared_ptr<wit::witness_interpreter>& interpreter) {
    interpreter_ = interpreter;
    interpreter_from_before_stop_ = false;
}

// Builds an encoder and keeps it under its name for get_formula_encoder. On failure the map is
// left alone, so an encoder made earlier under the same name can still be fetched.
std::shared_ptr<enc::formula_encoder> base_factory::create_formula_encoder(const std::string& name) {
    std::shared_ptr<enc::formula_encoder> encoder = frame_detail::new_formula_encoder(name);
    if (encoder == nullptr) {
        log_fctr(level_type::error, "create_formula_encoder", __LINE__,
                 [&] { return ssb("Unable to initialize formula encoder <%s>!", name).c_str(); });
        return nullptr;
    }
    // A second creation under the same name replaces the entry. The earlier encoder lives on for
    // as long as a caller still holds its pointer.
    encoders_[name] = encoder;
    return encoder;
}

// Returns null for a name that create_formula_encoder has not stored; it does not build one on
// demand.
std::shared_ptr<enc::formula_encoder> base_factory::get_formula_encoder(const std::string& name) const {
    const auto it = encoders_.find(name);
    return it != encoders_.end() ? it->second : nullptr;
}

// The text is an argument to "%s" and never the format itself, so percent signs coming from
// Python, as in "50%d", are printed as they stand.
void base_factory::log(const std::string& text) {
    logs::print_log(level_type::info, module_type::pyth, 0, "log", __LINE__, [&] { return ssb("%s", text).c_str(); });
}

void base_factory::logl(const std::string& text, level_type level) {
    logs::print_log(level, module_type::pyth, 0, "logl", __LINE__, [&] { return ssb("%s", text).c_str(); });
}

// Differs from logl only in the module, penc in place of pyth, which keeps encoder lines apart
// from general Python lines.
void base_factory::log_py_encoder(const std::string& text, level_type level) {
    logs::print_log(level, module_type::penc, 0, "log_py_encoder", __LINE__,
                    [&] { return ssb("%s", text).c_str(); });
}

// True means that a root existed and the values were handed to fill_params; it does not tell
// whether each one was accepted.
bool base_factory::set_params(const string_map& values) {
    if (root() == nullptr) return false;
    fill_params(values);
    return true;
}

// Has no root check of its own, unlike set_params; the result is whatever change_configuration
// reports.
bool base_factory::set_params_from_json(const std::string& text) {
    return change_configuration(text);
}

bool base_factory::save_config_file(const std::string& path, bool with_descriptions) {
    // The parameter manager is reached through the root, so without a root the call fails before
    // anything is written.
    if (root() == nullptr) return false;
    return root()->param_manager()->save_config_file(path, with_descriptions, std::set<store::param>(), true);
}

// The queue name is asked for on each call and not stored here; the result is that of the send.
bool base_factory::send_common_message(const std::string& text) {
    return send_message_to_queue(get_common_ims_queue_name(), text);
}

} // namespace zt
