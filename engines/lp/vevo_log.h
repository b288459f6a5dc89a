#pragma once
// Log lines of the HiGHS integration: module vevo, verbosity 0, through the service root.
#include <cstdio>
#include <functional>
#include <string>

#include "core/log_manager.h"
#include "core/root.h"
#include "core/text_forms.h"

namespace linhg {

// Where a line of HiGHS goes without a manager: the console where log_to_console says, and the
// log file's stream (log_file) when one is open.
struct highs_line_places {
    bool console = true;
    std::FILE* file = nullptr;
};

// A line goes to the system log while a manager (the service root) is alive, held for the line:
// another thread may delete the manager meanwhile. Without one an error line goes to the console
// all the same, so that a refused call of a LinearSolver never passes unseen; lines of other
// levels are dropped then, but for HiGHS's own lines (`highs`: its errors, warnings and infos,
// which HiGHS hands over only where output_flag, log_to_console and log_file say), which go where
// `highs` says: the console, the log file, both, in the same form.
inline void log_vevo(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text, const highs_line_places* highs = nullptr) {
    const zt::global_root::hold held;
    if (zt::global_root* root = held.get()) {
        if (zt::logs::i_log_manager* lm = root->log_manager())
            lm->print_log(level, zt::logs::module_type::vevo, 0, function, line, text);
        return;
    }
    if (level > zt::logs::level_type::error && highs == nullptr) return;
    const char* t = text();
    if (t == nullptr) return;
    std::string safe;
    if (!zt::text::log_safe_text(t, safe)) safe = t;
    // One write per line, so that lines of several threads do not mix.
    const std::string out = std::string("{") + zt::logs::level_tag(level) + "}|[" +
                            zt::logs::module_tag(zt::logs::module_type::vevo) + "] " + safe + "\n";
    if (highs == nullptr || highs->console) {
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
    }
    if (highs != nullptr && highs->file != nullptr && highs->file != stdout) {
        std::fputs(out.c_str(), highs->file);
        std::fflush(highs->file);
    }
}

// Installs the hooks HiGHS calls: the sink through which its log lines reach the system log and
// the local MIP runner of its MIP solver (idempotent).
void route_highs_log();

} // namespace linhg
