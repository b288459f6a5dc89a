#pragma once
// Log lines of the local MIP heuristic: module vevo, verbosity 0, with the function name and
// source line the heuristic's texts are tied to.
#include <functional>

#include "core/log_manager.h"

namespace zt::lmip {

inline void lm_log(zt::logs::level_type level, const char* function, int line,
                   const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::vevo, 0, function, line, text);
}

} // namespace zt::lmip
