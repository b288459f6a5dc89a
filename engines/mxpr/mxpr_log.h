#pragma once
// Log lines of the MaxSAT preprocessor: module mxpr, verbosity 0, the message built lazily by the
// callback (only when the line passes the filters). Without a service root nothing is logged.
#include <functional>

namespace mxpr {

enum log_level : int { log_error = 3, log_warning = 4, log_notice = 5, log_info = 6 };

void log_line(int level, const char* function, int line, const std::function<const char*()>& message);

} // namespace mxpr
