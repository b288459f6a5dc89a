#include "engines/mxpr/mxpr_log.h"

#include "core/log_manager.h"
#include "core/root.h"

namespace mxpr {

void log_line(int level, const char* function, int line, const std::function<const char*()>& message) {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->log_manager() == nullptr) return;
    root->log_manager()->print_log(static_cast<zt::logs::level_type>(level), zt::logs::mxpr, 0, function, line,
                                   message);
}

} // namespace mxpr
