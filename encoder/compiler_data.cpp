/*
 * Returns a constraint's compiled data to its empty state and finds a point's index tuple by
 * linear search over two parallel vectors.
 */
#include "encoder/compiler_data.h"

#include "bxpr/expr.h"

namespace zt::enc {

void indexes_of_range::reset() {
    key_names.clear();
    pb_aux_count = 0;
    bx_aux_count = 0;
    aux_base = 0;
    aux_total = 0;
    // Drops only this reference; other holders keep the expression alive.
    template_expression.reset();
    forall_ranges.clear();
    remain_vars.clear();
    weighted_literals.clear();
    index_tuples.clear();
    point_numbers.clear();
}

bool indexes_of_range::get_index_n_from_index(int n, zt_vector<int>& out) const {
    out.clear();
    // Stops at the shorter vector; with numbers {4, 7}, n = 7 copies entry 1, and the first
    // duplicate wins.
    for (size_t p = 0; p < point_numbers.size() && p < index_tuples.size(); ++p) {
        if (point_numbers[p] == n) {
            out = index_tuples[p];
            break;
        }
    }
    return false;
}

} // namespace zt::enc
