#pragma once
// Log lines of the MaxSAT engine: module zavi, verbosity 0, the message built lazily by the
// callback (only when the line passes the filters).
#include <cstdint>
#include <functional>
#include <string>

namespace omsat {

enum log_level : int { log_error = 3, log_warning = 4, log_notice = 5, log_info = 6 };

void log_line(int level, const char* function, int line, const std::function<const char*()>& message);
// The same for a fixed text.
void log_text(int level, const char* function, int line, const char* text);

// Parameter reads through the root's parameter manager; the fallback when there is none.
bool param_bool(uint32_t id, bool fallback);
int64_t param_int(uint32_t id, int64_t fallback);
double param_double(uint32_t id, double fallback);
std::string param_string(uint32_t id, const std::string& fallback);
// A double parameter of another engine; the fallback when that engine has not registered it.
double param_double_if_registered(uint32_t id, double fallback);

// Seconds on the process clock.
double now_seconds();

} // namespace omsat
