#pragma once
// Log lines of the parallel MIP: module keld, verbosity 0.
#include <functional>

#include "core/log_manager.h"

namespace zt::keld::pmip {

inline void log_pmip(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::keld, 0, function, line, text);
}

} // namespace zt::keld::pmip
