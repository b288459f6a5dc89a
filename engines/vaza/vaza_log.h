#pragma once
// Log lines of the VAZA engine (module vaza, verbosity 0); the text is built only when the line
// passes the filters. Also the process services the core reads: parameters, clock, memory, timer.
#include <cstdint>
#include <functional>
#include <memory>

namespace zt::store {
class i_param_manager;
}
namespace zt::events {
struct timer;
}

namespace vaza {

enum log_level : int { log_error = 3, log_warning = 4, log_notice = 5, log_info = 6, log_debug = 7 };

void log_line(int level, const char* function, int line, const std::function<const char*()>& message);
void flush_log();
void set_log_verbosity(int verbose);
// The process-wide parameter manager, or null before the services exist.
zt::store::i_param_manager* params();
// Typed reads by id with neutral values when no manager exists.
bool param_bool(unsigned id);
int param_int(unsigned id);
double param_double(unsigned id);
// The integer value, or `fallback` when no manager exists.
int param_or(unsigned id, int fallback);
std::shared_ptr<zt::events::timer> find_global_timer();
uint64_t app_memory_bytes(bool peak);
uint64_t now_us();
double now_sec();
// "%.3f (unit)" of a duration in microseconds (the frame's text).
const char* duration_text(uint64_t microseconds);

} // namespace vaza
