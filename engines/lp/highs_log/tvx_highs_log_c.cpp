// Log routing with C linkage, called by the PDLP solver's C code.
#include "core/c_locale.h"
#include "tvx_highs_log.h"

#include <cstdarg>
#include <cstdio>

extern "C" {

// A line that tvx_pdlp_log sends here also reports the name log_e, because name and number are
// fixed; null text becomes an empty line.
void log_e(const char* text) { linhg::forward_highs_log(3, "log_e", 12, text ? text : ""); }

void log_w(const char* text) { linhg::forward_highs_log(4, "log_w", 17, text ? text : ""); }

void log_i(const char* text) { linhg::forward_highs_log(6, "log_i", 22, text ? text : ""); }

void log_d(const char*) {}

void tvx_pdlp_log(int level, const char* format, ...) {
    if (level != 3 && level != 4 && level != 6) return; // debug lines are dropped unformatted
    char buffer[250];
    va_list args;
    va_start(args, format);
    const int len = zt::cform::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (len < 0) {
        buffer[0] = 0;
    } else if (len >= 1 && len < static_cast<int>(sizeof(buffer)) && buffer[len - 1] == '\n') {
        // One trailing newline goes: "abc\n" has length 4, so buffer[3] becomes the end. Without
        // the upper bound on len, a text longer than the buffer would put this index past its end.
        buffer[len - 1] = 0;
    }
    if (level == 3) log_e(static_cast<const char*>(buffer));
    else if (level == 4) log_w(static_cast<const char*>(buffer));
    else log_i(static_cast<const char*>(buffer));
}

} // extern "C"
