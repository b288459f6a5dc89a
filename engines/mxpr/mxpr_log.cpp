#include "engines/mxpr/mxpr_log.h"

#include "core/log_manager.h"
#include "core/root.h"

namespace mxpr {

// Through the log's entry, which holds the root for the line (another thread may delete it).
void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::mxpr, 0, function, line, message);
}

} // namespace mxpr
