#pragma once
// Private helpers of the application frame: log lines and core parameter reads through the
// process-wide service root. Both are safe while no root exists (lines dropped, neutral values).
#include <functional>

#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"

namespace zt::frame_detail {

inline void log_line(logs::level_type level, logs::module_type module, const char* function, int line,
                     const std::function<const char*()>& text) {
    logs::print_log(level, module, 0, function, line, text);
}

inline store::i_param_manager* params() {
    global_root* root = global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

inline bool param_bool(store::param id) {
    store::i_param_manager* pm = params();
    return pm != nullptr && pm->get_bool(id);
}

} // namespace zt::frame_detail
