#pragma once
// Log lines of the HiGHS integration: module vevo, verbosity 0, through the service root.
#include <functional>

#include "core/log_manager.h"

namespace linhg {

inline void log_vevo(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::vevo, 0, function, line, text);
}

// Installs the hooks HiGHS calls: the sink through which its log lines reach the system log and
// the local MIP runner of its MIP solver (idempotent).
void route_highs_log();

} // namespace linhg
