/*
 * Hands the text on as an uncalled callback, leaving its evaluation to the log manager.
 */
#include "math/math_log.h"

#include "core/log_manager.h"
#include "core/root.h"

namespace zt::math {

void log_line(logs::level_type level, const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(level, logs::module_type::core, 0, function, line, text);
}

}  // namespace zt::math
