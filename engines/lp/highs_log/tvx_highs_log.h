#pragma once
/* Routing of the HiGHS library's log lines into the system log.
 *
 * The changed HiGHS sources call these functions; they hand the finished text to a sink that the
 * LP engines install at run time (linhg::route_highs_log), so this small library depends on
 * nothing of the system and the link has no cycle. Without a sink every line is dropped.
 * log_e/log_w/log_i log at error/warning/info level under module vevo; log_d drops its line.
 * All functions are thread-safe. */

#ifdef __cplusplus
extern "C++" {
#include <cstdio>
#include <string>
}
extern "C" {
#endif

/* The routing with C linkage, for the PDLP solver's C code. */
void log_e(const char* text);
void log_w(const char* text);
void log_i(const char* text);
void log_d(const char* text);

/* Formats one PDLP print line (at most 249 characters, cut safely), drops one trailing newline
 * and routes it by level: 3 log_e, 4 log_w, 6 log_i, anything else log_d. */
void tvx_pdlp_log(int level, const char* format, ...);

#ifdef __cplusplus
}

/* The routing for HiGHS's C++ code (C++ linkage also where this header is read inside an
 * extern "C" block). */
extern "C++" {
void log_e(const std::string& text);
void log_w(const std::string& text);
void log_i(const std::string& text);
void log_d(const std::string& text);

namespace linhg {

/* Receives one line: the system log level (3 error, 4 warning, 6 info), the function name and
 * line the routing function reports, and the text (valid for the call only). */
using highs_log_sink = void (*)(int level, const char* function, int line, const char* text);

/* Installs (or with nullptr removes) the sink; cheap, and safe to call from any thread. */
void set_highs_log_sink(highs_log_sink sink);

/* Hands one line to the installed sink, if any. */
void forward_highs_log(int level, const char* function, int line, const char* text);

/* For a read whose reader logs through log_i and log_w itself (HiGHS's LP file reader, which has no
 * log options): for the scope's life the calling thread's info and warning lines pass only where
 * `shown` says (output_flag and log_to_console of the read's options, as highsLogUser judges
 * them); errors always pass. Scopes nest; one thread. */
class read_log_gate {
public:
    explicit read_log_gate(bool shown);
    ~read_log_gate();
    read_log_gate(const read_log_gate&) = delete;
    read_log_gate& operator=(const read_log_gate&) = delete;

private:
    int previous_;
};

/* Where a line of HiGHS goes when no manager takes it, as the options of the call that logs it say:
 * to the console where log_to_console says, and to the log file's stream (log_file) when one is
 * open. */
struct highs_log_places {
    bool console = true;
    std::FILE* file = nullptr;
};

/* For the scope's life the calling thread's lines go to `places`. Scopes nest; one thread. */
class log_places_scope {
public:
    log_places_scope(bool console, std::FILE* file);
    ~log_places_scope();
    log_places_scope(const log_places_scope&) = delete;
    log_places_scope& operator=(const log_places_scope&) = delete;

private:
    highs_log_places previous_;
};

/* The calling thread's places: its innermost scope's, else the console alone. */
highs_log_places current_log_places();

} /* namespace linhg */
}
#endif
