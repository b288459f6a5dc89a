#pragma once
// Log line of the parameter and JSON units: module core, verbosity 0, through the service root.
#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"

#include <functional>

namespace zt::store {

// Does nothing while no service root exists; the text callback runs only when the line passes.
inline void log_param(logs::level_type level, const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(level, logs::module_type::core, 0, function, line, text);
}

} // namespace zt::store
