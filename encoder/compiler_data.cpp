#include "encoder/compiler_data.h"

#include "bxpr/expr.h"

namespace zt::enc {

void range_data::to_string(std::string& text) const {
    text += name.c_str();
    text += "=range";
    if (kind == bounds && values.size() == 2) {
        text += "(" + std::to_string(values[0]) + ", " + std::to_string(values[1]) + ")";
    } else if (kind == list && !values.empty()) {
        text += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i != 0) text += ", ";
            text += std::to_string(values[i]);
        }
        text += ']';
    }
}

void indexes_of_range::reset() {
    pb_aux_count = 0;
    bx_aux_count = 0;
    aux_base = 0;
    aux_total = 0;
    template_expression.reset();
    forall_ranges.clear();
    remain_vars.clear();
    weighted_literals.clear();
}

} // namespace zt::enc
