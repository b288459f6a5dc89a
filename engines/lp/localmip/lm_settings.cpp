// The settings' log dump.
#include "engines/lp/localmip/lm_settings.h"

#include "core/static_string.h"
#include "engines/lp/localmip/lm_log.h"

namespace zt::lmip {

// Doubles and counts sit in separate tables because each format string must match its value's
// type: %f for double, %zu for size_t. A new setting goes into the table of its type; nothing here
// picks up fields by itself.
void common_settings::print() const {
    using zt::logs::level_type;
    lm_log(level_type::info, "print", 29, [] { return "LocalMIP settings:"; });
    const struct {
        const char* format;
        double value;
    } reals[] = {{"feasibility_tol = %f", feasibility_tol}, {"optimal_tol = %f", optimal_tol},
                 {"verify_tol = %f", verify_tol},           {"relative_cutoff = %f", relative_cutoff},
                 {"absolute_cutoff = %f", absolute_cutoff}, {"speed_lb = %f", speed_lb}};
    // The heading is logged with 29, so the six doubles take 30 to 35 and the eleven counts
    // continue with 36 to 46. These numbers follow table order, not the real source position, so
    // inserting an entry shifts the ones after it.
    int line = 30;
    for (const auto& r : reals) {
        lm_log(level_type::info, "print", line++, [&r] { return zt::ssb(r.format, r.value).c_str(); });
    }
    const struct {
        const char* format;
        size_t value;
    } counts[] = {{"break_step = %zu", break_step},
                  {"smooth_probability = %zu", smooth_probability},
                  {"tabu_base = %zu", tabu_base},
                  {"tabu_variation = %zu", tabu_variation},
                  {"sample_unsat = %zu", sample_unsat},
                  {"bms_unsat_infeas = %zu", bms_unsat_infeas},
                  {"bms_unsat_feas = %zu", bms_unsat_feas},
                  {"sample_sat = %zu", sample_sat},
                  {"bms_sat = %zu", bms_sat},
                  {"bms_flip = %zu", bms_flip},
                  {"bms_random = %zu", bms_random}};
    for (const auto& c : counts) {
        lm_log(level_type::info, "print", line++, [&c] { return zt::ssb(c.format, c.value).c_str(); });
    }
}

} // namespace zt::lmip
