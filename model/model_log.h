#pragma once
// Private helpers of the model folder: core-module log lines and core parameter reads through the
// process-wide service root. Both are safe while no root exists (lines dropped, flags false), and
// the flags also before the root's init.
#include <cstdint>
#include <functional>

#include "core/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"

namespace zt::model_detail {

inline void log_core(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::core, 0, function, line, text);
}

// A flag whose table is not merged yet (a storage made between a manager's construction and its
// init) reads as its default, false, without a line.
inline bool core_bool_param(zt::store::param id) {
    zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr) return false;
    zt::store::i_param_manager* params = root->param_manager();
    return params != nullptr && params->is_value_exist(id, zt::store::value_type::vt_bool) && params->get_bool(id);
}

} // namespace zt::model_detail
