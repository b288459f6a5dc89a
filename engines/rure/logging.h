#pragma once
// Log lines of the RURE engine and its instances: module rure, verbosity 0, the text built lazily by
// the callback (only for lines that pass the filters). Safe from any thread and without a root.
#include <cstdint>
#include <functional>

namespace rure {

enum log_level : int { l_critical = 2, l_error = 3, l_warning = 4, l_notice = 5, l_info = 6, l_debug = 7 };

void rlog(int level, const char* function, int line, const std::function<const char*()>& text);
bool rlog_enabled(int level);
void flush_log_file();

// Byte counts as "%zu bytes", "... (%zu KB)", "(MB)", "(GB)" or "(TB)" rounded to nearest.
const char* bytes_text(uint64_t bytes);

} // namespace rure
