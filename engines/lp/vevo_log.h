#pragma once
// Log lines of the HiGHS integration: module vevo, verbosity 0, through the service root.
#include <functional>

#include "core/log_manager.h"

namespace linhg {

// A line goes to the system log while a manager (the service root) is alive. Without one an error
// line goes to the console all the same, so that a refused call of a LinearSolver never passes
// unseen; lines of other levels are dropped then.
void log_vevo(zt::logs::level_type level, const char* function, int line, const std::function<const char*()>& text);

// Installs the hooks HiGHS calls: the sink through which its log lines reach the system log and
// the local MIP runner of its MIP solver (idempotent).
void route_highs_log();

} // namespace linhg
