/*
 * Keeps one table of engine names, prefixes and switch ids, and builds from it handles that can be
 * switched on but do not solve. Constructing a handle finds its row, creates the implementation
 * under the row's name and adds the switch to the parameter manager; is_enabled later reads the
 * same id back.
 */
#include "app/engine_placeholders.h"

#include <map>

#include "app/frame_log.h"
#include "core/static_string.h"

namespace zt {

namespace {

// A row's position must equal the numeric value of its type, because the lookup indexes by that
// value and does not compare the type field.
const engine_placeholder_info c_infos[] = {
    {algorithm_type::vaza, "VAZA", "vaza", 1001, "Enable/disable VAZA algorithm"},
    {algorithm_type::dade, "DADE", "dade", 3001, "Enable/disable Dade algorithm"},
    {algorithm_type::rure, "RURE", "rure", 2001, "Enable/disable Rure algorithm"},
    {algorithm_type::zavi, "ZAVI", "zavi", 4001, "Enable/disable Zavi algorithm"},
    {algorithm_type::keld, "KELD", "keld", 301, "Enable/disable KELD algorithm"},
    {algorithm_type::vevo, "VEVO", "vevo", 5001, "Enable/disable Vevo algorithm"},
    {algorithm_type::scip, "SCIP", "scip", 10001, "Enable/disable SCIP solver"},
};

} // namespace

const engine_placeholder_info& get_engine_placeholder_info(algorithm_type type) {
    const auto index = static_cast<uint8_t>(type);
    // A value of 7 or more falls back to row 0, so the reference is always valid. The 7 must
    // follow the table's length.
    return c_infos[index < 7 ? index : 0];
}

bool engine_placeholder_enabled(algorithm_type type) {
    return frame_detail::param_bool(get_engine_placeholder_info(type).enable_id);
}

engine_placeholder_impl::engine_placeholder_impl(const engine_placeholder_info& info) : algorithm_general(info.name) {}

int engine_placeholder_impl::app_main() {
    status = result_status::error;
    frame_detail::log_line(logs::level_type::error, logs::module_type::core, "app_main", __LINE__, [&] {
        return ssb("%s algorithm is not available in this build.", get_name()).c_str();
    });
    return static_cast<int>(status);
}

const char* engine_placeholder_impl::get_full_name() const {
    return get_name().c_str();
}

const char* engine_placeholder_impl::get_lib_version() const {
    return "";
}

const char* engine_placeholder_impl::get_copyright() const {
    return "";
}

engine_placeholder::engine_placeholder(algorithm_type type) : info_(get_engine_placeholder_info(type)) {
    impl_ = std::make_shared<engine_placeholder_impl>(info_);
    // Without a parameter manager nothing is registered, and the switch reads as false. For vevo
    // the entry is "vevo.algorithm_enable" under id 5001.
    if (store::i_param_manager* params = frame_detail::params()) {
        const std::string name = std::string(info_.prefix) + ".algorithm_enable";
        params->merge_map({{info_.enable_id, store::param_desc(name, "false", "false", "true", store::value_type::vt_bool,
                                                              info_.enable_description, false)}});
    }
}

bool engine_placeholder::is_enabled() const {
    return engine_placeholder_enabled(info_.type);
}

} // namespace zt
