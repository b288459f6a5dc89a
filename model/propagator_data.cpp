/*
 * Appends a constraint to the list only after two checks, emptiness first and then the name, so a
 * refusal logs one warning and leaves the list unchanged.
 */
#include "model/propagator_data.h"

#include "model/model_log.h"

namespace zt::sat {

bool propagator_data::add_linear_expression(const zt::lp::linear_expression& expression) {
    if (expression.is_empty()) {
        model_detail::log_core(zt::logs::level_type::warning, "add_linear_expression", __LINE__, [] {
            return zt::ssb("Unable to add linear expression to propagator data: linear expression is empty.", "").c_str();
        });
        return false;
    }
    if (expression.get_name().empty()) {
        model_detail::log_core(zt::logs::level_type::warning, "add_linear_expression", __LINE__, [] {
            return zt::ssb("Unable to add linear expression to propagator data: linear expression name is empty.", "").c_str();
        });
        return false;
    }
    // Names are not compared, so duplicates stay separate entries; growth may invalidate
    // references to earlier elements.
    expressions_.push_back(expression);
    return true;
}

} // namespace zt::sat
