#pragma once
// Log lines of the numeric containers: module core, verbosity 0, the operation's name as function.
// The text callback runs only when the line passes the log filters; nothing happens without a
// service root.
#include <functional>

#include "core/log_manager.h"

namespace zt::math {

void log_line(logs::level_type level, const char* function, int line, const std::function<const char*()>& text);

inline void log_error(const char* function, int line, const std::function<const char*()>& text) {
    log_line(logs::level_type::error, function, line, text);
}

}  // namespace zt::math
