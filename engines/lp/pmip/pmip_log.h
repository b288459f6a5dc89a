#pragma once
// Log lines of the parallel MIP: verbosity 0, under the tag of the engine that runs it (keld_log.h).
#include <functional>

#include "core/log_manager.h"
#include "engines/lp/keld/keld_log.h"

namespace zt::keld::pmip {

inline void log_pmip(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, t_engine_module, 0, function, line, text);
}

} // namespace zt::keld::pmip
