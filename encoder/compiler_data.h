#pragma once
// The compiled data a constraint's compiler fills and its per-point generation reads: the
// template, the weighted literals, the "for all" range data, auxiliary counts and offsets.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/zt_vector.h"
#include "encoder/base_expression.h"
#include "pbl/pb_constraint.h"

namespace bxpr {
class BaseExpr;
}

namespace zt::enc {

// The compiled data of one constraint.
struct indexes_of_range {
    // Names of a range's keys, for a caller that keys its points by name; the encoder leaves it empty.
    std::vector<std::string> key_names;
    int32_t pb_aux_count = 0;   // pseudo-Boolean auxiliaries per point
    int32_t bx_aux_count = 0;   // Tseytin auxiliaries per point
    int64_t aux_base = 0;       // auxiliaries of all constraints before this one
    int64_t aux_total = 0;      // auxiliaries of this constraint over all its points
    std::shared_ptr<const bxpr::BaseExpr> template_expression;
    range_data_store forall_ranges;
    std::map<int, std::string> remain_vars;  // variable number -> variable text of the template
    std::vector<PBL::WeightedLit> weighted_literals;
    // Index tuples of points, entry p for the point numbered point_numbers[p]; the encoder
    // leaves both empty.
    std::vector<zt_vector<int>> index_tuples;
    std::vector<int> point_numbers;

    void reset();
    // out becomes the index tuple of point n, or empty when n is not listed; always false (the
    // outcome is seen in out).
    bool get_index_n_from_index(int n, zt_vector<int>& out) const;
};

} // namespace zt::enc
