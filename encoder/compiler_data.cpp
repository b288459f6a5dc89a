#include "encoder/compiler_data.h"

#include "bxpr/expr.h"

namespace zt::enc {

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
