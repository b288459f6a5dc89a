/*
 * Answers typed reads from four maps keyed by parameter id, one for each value type, and copies
 * filtered entries from another store. A read that finds nothing in its own map logs a warning and
 * gives a neutral value. The warning fetches the parameter's name from the manager under the
 * global root, so even a private copy reaches back to shared state on a miss.
 */
#include "core/param_store.h"

#include "core/param_manager.h"
#include "core/param_log.h"

namespace zt::store {

namespace {

// get_string returns a reference, so its neutral answer needs an object that outlives the call.
const std::string s_empty_string;

// Missing values are reported with the parameter's registered name.
void report_missing(const char* function, int line, const char* format, param id) {
    global_root* root = global_root::instance();
    // Without a global root there is no name to look up, so the miss goes unreported and the
    // getter still returns its neutral value.
    if (root == nullptr) return;
    const std::string& name = root->param_manager()->get_param_desc(id).name;
    log_param(logs::level_type::warning, function, line, [&] { return ssb(format, name, id).c_str(); });
}

} // namespace

const std::string& param_store::get_string(param id) const {
    const auto found = string_values.find(id);
    if (found != string_values.end()) return found->second;
    report_missing("get_string", __LINE__, "String value with name <%s>(%d) does not exist!", id);
    return s_empty_string;
}

bool param_store::get_bool(param id) const {
    const auto found = bool_values.find(id);
    if (found != bool_values.end()) return found->second;
    report_missing("get_bool", __LINE__, "Boolean value with name <%s>(%d) does not exist!", id);
    return false;
}

std::int64_t param_store::get_int64(param id) const {
    const auto found = int64_values.find(id);
    if (found != int64_values.end()) return found->second;
    report_missing("get_int64", __LINE__, "Integer value with name <%s>(%d) does not exist!", id);
    return 0;
}

double param_store::get_double(param id) const {
    const auto found = double_values.find(id);
    // Maps are not searched across types: an id stored as an integer is missing here and reads as
    // 0.0.
    if (found != double_values.end()) return found->second;
    report_missing("get_double", __LINE__, "Double value with name <%s>(%d) does not exist!", id);
    return 0.0;
}

bool param_store::is_value_exist(param id, value_type type) const {
    switch (type) {
    case value_type::vt_string: return string_values.count(id) != 0;
    case value_type::vt_bool: return bool_values.count(id) != 0;
    case value_type::vt_int: return int64_values.count(id) != 0;
    case value_type::vt_double: return double_values.count(id) != 0;
    }
    return false;
}

bool param_store::is_empty() const {
    return string_values.empty() && bool_values.empty() && int64_values.empty() && double_values.empty();
}

bool param_store::copy_data_from(const param_store& source, std::function<bool(param)> filter) {
    bool copied = copy_map_from(source.string_values, string_values, filter);
    // The copy stands left of || so that it always runs; the other way round, one successful map
    // would short-circuit the rest. The filter is passed on without being moved, as all four calls
    // need it.
    copied = copy_map_from(source.bool_values, bool_values, filter) || copied;
    copied = copy_map_from(source.int64_values, int64_values, filter) || copied;
    copied = copy_map_from(source.double_values, double_values, filter) || copied;
    return copied;
}

} // namespace zt::store
