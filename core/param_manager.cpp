#include "core/param_manager.h"

#include <cmath>

#include "core/c_locale.h"
#include "core/param_text.h"
#include "core/param_log.h"
#include "core/text_forms.h"

namespace zt::store {

namespace {

const std::string s_empty_string;

bool same_desc(const param_desc& a, const param_desc& b) {
    return a.name == b.name && a.default_value == b.default_value && a.min_value == b.min_value &&
           a.max_value == b.max_value && a.type == b.type && a.read_only == b.read_only &&
           a.description == b.description;
}

void warn(const char* function, int line, const std::function<const char*()>& text) {
    log_param(logs::level_type::warning, function, line, text);
}

} // namespace

const char* value_type_name(value_type type) {
    switch (type) {
    case value_type::vt_string: return "string";
    case value_type::vt_bool: return "boolean";
    case value_type::vt_int: return "integer";
    case value_type::vt_double: return "double";
    }
    return "unknown_type";
}

bool param_manager::init() {
    init_default_param_map();
    // A new init reads its own configuration, or none: a reading of an earlier init that was not
    // whole no longer refuses the runs.
    config_read_failed_ = false;
    return true;
}

void param_manager::init_default_param_map() {
    const param_desc fallback(fallback_name, "", "min", "max", value_type::vt_string, "description", true);
    params_.insert_or_assign(param(0), fallback);
    store_.string_values.insert_or_assign(param(0), fallback.default_value);
    if (inverse_params_.count(fallback.name) == 0) set_inverse_value_for(0, fallback);
}

bool param_manager::merge_map(const std::map<param, param_desc>& table) {
    bool added = false;
    bool result = false;
    for (const auto& [id, desc] : table) {
        const auto present = params_.find(id);
        // The same table registered again (a second initialisation) is no conflict: the entry and
        // its current value stay as they are, without a word.
        if (present != params_.end() && same_desc(present->second, desc)) continue;
        if (present != params_.end()) {
            warn("merge_map", __LINE__, [&k = id, &d = desc] {
                return ssb("Such key(%d) already exists in map. Value<%s> will not be added.", k, d.name).c_str();
            });
            continue;
        }
        params_.emplace(id, desc);
        const bool value_set = set_default_value_for(id, desc);
        const bool name_set = set_inverse_value_for(id, desc);
        added = true;
        result = value_set && name_set;
    }
    return added && result;
}

bool param_manager::set_inverse_value_for(param id, const param_desc& desc) {
    if (inverse_params_.count(desc.name) != 0) {
        warn("set_inverse_value_for", __LINE__, [&] {
            return ssb("Such key(%s) already exists in inverse map. Value<%d> will not be added.", desc.name, id).c_str();
        });
        return false;
    }
    inverse_params_.emplace(desc.name, id);
    return true;
}

bool param_manager::set_default_value_for(param id, const param_desc& desc) {
    switch (desc.type) {
    case value_type::vt_int: return set_int64_internal(id, read_int_text(desc.default_value), false);
    case value_type::vt_double: return set_double_internal(id, read_double_text(desc.default_value), false);
    case value_type::vt_string: return set_string_internal(id, desc.default_value, false);
    case value_type::vt_bool: return set_bool_internal(id, read_bool_text(desc.default_value), false);
    }
    warn("set_default_value_for", __LINE__, [&] {
        return ssb("Unable to set default value for unregistered parameter: id: <%d>, name: <%s>", id, desc.name).c_str();
    });
    return false;
}

const param_desc& param_manager::get_param_desc(param id) const {
    if (id == 0) {
        warn("get_param_desc", __LINE__, [&] { return ssb("Unknown parameter: <%d>", id).c_str(); });
    } else {
        const auto found = params_.find(id);
        if (found != params_.end()) return found->second;
        warn("get_param_desc", __LINE__, [&] { return ssb("Unregistered parameter: <%d>", id).c_str(); });
    }
    // Before init there is no fallback entry yet; answer with a constant one so lookups stay total.
    static const param_desc s_fallback(fallback_name, "", "min", "max", value_type::vt_string, "description", true);
    const auto fallback = params_.find(param(0));
    return fallback != params_.end() ? fallback->second : s_fallback;
}

const std::string& param_manager::get_param_name(param id) const {
    const param_desc& desc = get_param_desc(id);
    if (desc.name == fallback_name) {
        warn("get_param_name", __LINE__,
             [&] { return ssb("Unable to get name for unknown parameter: <%d>", id).c_str(); });
        return s_empty_string;
    }
    return desc.name;
}

param param_manager::get_inverse_param(const std::string& name) const {
    const auto found = inverse_params_.find(name);
    if (found != inverse_params_.end()) return found->second;
    warn("get_inverse_param", __LINE__, [&] { return ssb("Unregistered parameter: %s", name).c_str(); });
    return 0;
}

bool param_manager::check_param(param id, value_type type, bool quiet) const {
    if (quiet) {
        // No line: a parameter of a table not merged yet (a storage made before init) is one that is
        // not there.
        const auto found = params_.find(id);
        return id != 0 && found != params_.end() && found->second.type == type && found->second.name != fallback_name;
    }
    const param_desc& desc = get_param_desc(id);
    if (desc.type == type && desc.name != fallback_name) return true;
    if (!quiet) {
        warn("check_param", __LINE__, [&] {
            return ssb("This parameter <%s>(%d) is missing in map of <%s>.", desc.name, id, value_type_name(type)).c_str();
        });
    }
    return false;
}

const std::string& param_manager::get_string(param id) const {
    return check_param(id, value_type::vt_string, false) ? store_.get_string(id) : s_empty_string;
}

bool param_manager::get_bool(param id) const {
    return check_param(id, value_type::vt_bool, false) && store_.get_bool(id);
}

std::int64_t param_manager::get_int64(param id) const {
    return check_param(id, value_type::vt_int, false) ? store_.get_int64(id) : 0;
}

int param_manager::get_int(param id) const { return int(std::uint32_t(std::uint64_t(get_int64(id)))); }

unsigned int param_manager::get_uint(param id) const { return static_cast<unsigned int>(get_int(id)); }

double param_manager::get_double(param id) const {
    return check_param(id, value_type::vt_double, false) ? store_.get_double(id) : 0.0;
}

bool param_manager::is_value_exist(param id, value_type type) const {
    return check_param(id, type, true) && store_.is_value_exist(id, type);
}

bool param_manager::check_setting_param(param id, value_type type, param_desc& out, bool check_read_only) const {
    out = get_param_desc(id);
    if (out.type != type || out.name == fallback_name) {
        warn("check_setting_param", __LINE__, [&] {
            return ssb("This setting parameter <%s>(%d) is missing in map of <%s>.", out.name, id,
                       value_type_name(type)).c_str();
        });
        return false;
    }
    if (check_read_only && out.read_only) {
        warn("check_setting_param", __LINE__,
             [&] { return ssb("Parameter <%s>(%d) has <read_only> mode.", out.name, id).c_str(); });
        return false;
    }
    return true;
}

bool param_manager::set_string_internal(param id, const std::string& value, bool check_read_only) {
    param_desc desc;
    if (!check_setting_param(id, value_type::vt_string, desc, check_read_only)) return false;
    if (value < desc.min_value) {
        warn("set_string_internal", __LINE__, [&] {
            return ssb("Setting <string> parameter <%s>: value <%s> is less than minimum <%s>. Value will not be set.",
                       desc.name, value, desc.min_value).c_str();
        });
        return false;
    }
    store_.string_values.insert_or_assign(id, value);
    return true;
}

bool param_manager::set_bool_internal(param id, bool value, bool check_read_only) {
    param_desc desc;
    if (!check_setting_param(id, value_type::vt_bool, desc, check_read_only)) return false;
    store_.bool_values.insert_or_assign(id, value);
    return true;
}

namespace {

// Raises the value to the minimum, then lowers it to the maximum, each with its warning.
template <class T>
T clamp_with_warnings(const char* function, const param_desc& desc, T value, T minimum, T maximum,
                      const char* less_format, const char* greater_format) {
    if (value < minimum) {
        warn(function, __LINE__, [&] { return ssb(less_format, desc.name, value, minimum).c_str(); });
        value = minimum;
    }
    if (maximum < value) {
        warn(function, __LINE__, [&] { return ssb(greater_format, desc.name, value, maximum).c_str(); });
        value = maximum;
    }
    return value;
}

} // namespace

bool param_manager::set_int64_internal(param id, std::int64_t value, bool check_read_only) {
    param_desc desc;
    if (!check_setting_param(id, value_type::vt_int, desc, check_read_only)) return false;
    value = clamp_with_warnings(
        "set_int64_internal", desc, value, read_int_text(desc.min_value), read_int_text(desc.max_value),
        "Setting <int> parameter <%s>: value <%zd> is less than minimum <%zd>. Value will be equal to minimum.",
        "Setting <int> parameter <%s>: value <%zd> is greater than maximum <%zd>. Value will be equal to maximum.");
    store_.int64_values.insert_or_assign(id, value);
    return true;
}

bool param_manager::set_double_internal(param id, double value, bool check_read_only) {
    param_desc desc;
    if (!check_setting_param(id, value_type::vt_double, desc, check_read_only)) return false;
    // NaN fails both bound comparisons, so it would pass the clamp and reach the engines.
    if (std::isnan(value)) {
        warn("set_double_internal", __LINE__, [&] {
            return ssb("Setting <double> parameter <%s>: value <%f> is not within minimum <%s> and maximum <%s>. Value will not be set.",
                       desc.name, value, desc.min_value, desc.max_value).c_str();
        });
        return false;
    }
    value = clamp_with_warnings(
        "set_double_internal", desc, value, read_double_text(desc.min_value), read_double_text(desc.max_value),
        "Setting <double> parameter <%s>: value <%f> is less than minimum <%f>. Value will be equal to minimum.",
        "Setting <double> parameter <%s>: value <%f> is greater than maximum <%f>. Value will be equal to maximum.");
    store_.double_values.insert_or_assign(id, value);
    return true;
}

bool param_manager::set_string(param id, const std::string& value) { return set_string_internal(id, value, true); }
bool param_manager::set_bool(param id, bool value) { return set_bool_internal(id, value, true); }
bool param_manager::set_int64(param id, std::int64_t value) { return set_int64_internal(id, value, true); }
bool param_manager::set_double(param id, double value) { return set_double_internal(id, value, true); }

bool param_manager::set_value_from_string(param id, const std::string& text) {
    const param_desc& desc = get_param_desc(id);
    if (desc.read_only) {
        warn("set_value_from_string", __LINE__,
             [&] { return ssb("Parameter <%s>(%d) has read_only mode.", desc.name, id).c_str(); });
        return false;
    }
    // Every road hands its value text over as it stands (a configuration file's quoted value with
    // its quotes): one reading for all of them.
    bool quoted = false;
    const std::string unquoted = unquote_param_text(text, quoted);
    // A text that does not convert whole keeps the old value instead of becoming 0 or false.
    bool converted = true;
    bool result = false;
    switch (desc.type) {
    case value_type::vt_string: return set_string_internal(id, unquoted, false);
    case value_type::vt_bool: {
        bool value = false;
        converted = parse_bool_text(unquoted, value);
        if (converted) result = set_bool_internal(id, value, false);
        break;
    }
    case value_type::vt_int: {
        std::int64_t value = 0;
        converted = parse_int_text(unquoted, value);
        if (converted) result = set_int64_internal(id, value, false);
        break;
    }
    case value_type::vt_double: {
        double value = 0.0;
        converted = parse_double_text(unquoted, value);
        if (converted) result = set_double_internal(id, value, false);
        break;
    }
    default: return false;
    }
    if (!converted) {
        warn("set_value_from_string", __LINE__, [&] {
            return ssb("Parameter <%s>(%d): value <%s> is not a valid %s. Value will not be set.", desc.name, id,
                       text::visible_text(text),
                       value_type_name(desc.type)).c_str();
        });
    }
    return result;
}

bool param_manager::reset_to_default_value(param id) { return set_default_value_for(id, get_param_desc(id)); }

void param_manager::reset_all_to_default() {
    for (const auto& [id, desc] : params_) set_default_value_for(id, desc);
}

bool param_manager::get_value_as_string(param id, std::string& out) {
    const param_desc& desc = get_param_desc(id);
    out.clear();
    switch (desc.type) {
    case value_type::vt_string: out = get_string(id); return true;
    case value_type::vt_bool: out = get_bool(id) ? zt::value::c_true : zt::value::c_false; return true;
    case value_type::vt_int: out = std::to_string(get_int64(id)); return true;
    case value_type::vt_double: out = cform::to_string(get_double(id)); return true;
    }
    return false;
}

} // namespace zt::store
