/*
 * Forwards the engine's log lines to the process-wide log under one module and verbosity 0, and
 * formats byte counts for them. The flush does nothing when there is no root or no log manager.
 */
#include "engines/rure/logging.h"

#include <cstdint>

#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"

namespace rure {

void rlog(int level, const char* function, int line, const std::function<const char*()>& text) {
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::module_type::rure, 0, function, line, text);
}

bool rlog_enabled(int level) {
    return zt::logs::filter_log(static_cast<zt::logs::level_type>(level), zt::logs::module_type::rure, 0);
}

void flush_log_file() {
    const zt::global_root* root = zt::global_root::s_instance;
    if (root != nullptr && root->log_manager() != nullptr) root->log_manager()->flush_log_file();
}

const char* bytes_text(uint64_t n) {
    if (n < 1024) return zt::ssb("%zu bytes", n).c_str();
    // Adding half a unit before the shift rounds to nearest: 1535 bytes show as 1 KB and 1536 as 2
    // KB. The unit is chosen before rounding, so 1048575 bytes show as 1024 KB.
    if (n < (uint64_t(1) << 20)) return zt::ssb("%zu bytes (%zu KB)", n, (n + 512) >> 10).c_str();
    if (n < (uint64_t(1) << 30)) return zt::ssb("%zu bytes (%zu MB)", n, (n + (uint64_t(1) << 19)) >> 20).c_str();
    if (n < (uint64_t(1) << 40)) return zt::ssb("%zu bytes (%zu GB)", n, (n + (uint64_t(1) << 29)) >> 30).c_str();
    return zt::ssb("%zu bytes (%zu TB)", n, (n + (uint64_t(1) << 39)) >> 40).c_str();
}

} // namespace rure
