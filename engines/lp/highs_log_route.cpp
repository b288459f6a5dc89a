// The sink of the HiGHS log routing: lines reach the log manager under module vevo, with the
// function name and line the routing function reports.
#include "core/log_manager.h"
#include "core/static_string.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/highs_log/tvx_highs_log.h"

namespace linhg {

namespace {

void sink_to_log_manager(int level, const char* function, int line, const char* text) {
    zt::logs::print_log(static_cast<zt::logs::level_type>(level), zt::logs::module_type::vevo, 0, function, line,
                        [&text] { return zt::ssb("%s", text).c_str(); });
}

} // namespace

void route_highs_log() { set_highs_log_sink(&sink_to_log_manager); }

} // namespace linhg
