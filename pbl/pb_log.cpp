/*
 * Sends the encoder's messages to the log manager under one module tag, at error, info or debug
 * level. Failures also pass through here, so that each is logged and the first is kept for the
 * caller, and the statistic counters are written as totals or percentages.
 */
#include <cstdio>

#include "core/c_locale.h"
#include "core/log_manager.h"
#include "core/static_string.h"
#include "pbl/encoder.h"
#include "pbl/pb_config.h"

namespace PBL {

void log_e(const std::string& message) {
    zt::logs::print_log(zt::logs::error, zt::logs::pbct, 0, "log_e", 79,
                        [&]() { return zt::ssb("%s", message).c_str(); });
}

// Logs each failure but stores only the first, with kind none marking an empty record; later calls
// leave kind and reason untouched, so the caller sees the failure that came first.
void failure_record::set(encode_failure k, const std::string& who, const std::string& why) {
    const std::string line = "c [PBL] error: " + who + " cannot encode the constraint: " + why;
    log_e(line);
    if (kind != encode_failure::none) return;
    kind = k;
    reason = line;
}

void log_i(const std::string& message) {
    zt::logs::print_log(zt::logs::info, zt::logs::pbct, 0, "log_i", 85,
                        [&]() { return zt::ssb("%s", message).c_str(); });
}

void vlog(const std::string& message, bool is_error) {
    if (is_error)
        log_e(message);
    else
        log_i(message);
}

void log_d_gate(int32_t counter, uint32_t flags) {
    zt::logs::print_log(zt::logs::debug, zt::logs::pbct, 0, "log_d_gate", __LINE__,
                        [=]() { return zt::ssb("id %d  flags: %u", counter, flags).c_str(); });
}

}  // namespace PBL

void statistic::printStatistic() const {
    PBL::log_i("c PBL statistic: ");
    PBL::log_i("c amo: " + std::to_string(amo) + " amk: " + std::to_string(amk) + " pb: " + std::to_string(pb) +
               " clause: " + std::to_string(clause) + " trivial: " + std::to_string(trivial));
}

void statistic::printStatisticRelative() const {
    // Dividing the sum by 100 here makes v / total a percentage: 1 of 4 constraints gives 1 / 0.04
    // = 25.
    const double total = static_cast<double>(amk + amo + pb + clause + trivial) / 100.0;
    auto pct = [total](int32_t v) {
        char buf[64];
        zt::cform::snprintf(buf, sizeof buf, "%f", static_cast<double>(v) / total);
        return std::string(buf);
    };
    PBL::log_i("c PBL statistic");
    PBL::log_i("c amo: " + pct(amo) + " amk: " + pct(amk) + " pb: " + pct(pb) + " clause: " + pct(clause) +
               " trivial: " + pct(trivial));
}
