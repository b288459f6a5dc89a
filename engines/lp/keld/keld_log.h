#pragma once
// Log lines of the KELD engine, its front and its dual simplex (module keld, verbosity 0), and the
// short number text of their messages.
#include <functional>

#include "core/log_manager.h"
#include "core/static_string.h"

namespace zt::keld {

inline void log_keld(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::keld, 0, function, line, text);
}

// "+inf", "-inf"; a value without fractional part as a whole number ("%zd"); otherwise "%g".
// At most 27 characters.
zt::static_string_t<27> keld_number_text(double value);

} // namespace zt::keld
