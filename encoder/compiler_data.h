#pragma once
// Records a constraint's compiler fills and its per-point generation reads: the data of its "for
// all" ranges and the compiled data (template, weighted literals, auxiliary counts and offsets).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/static_string.h"
#include "pbl/pb_constraint.h"

namespace bxpr {
class BaseExpr;
}

namespace zt::enc {

// One "for all" range: a counter name with two bounds (begin, end exclusive) or a list of values.
struct range_data {
    enum kind_type : uint8_t { none = 0, bounds = 1, list = 2 };
    kind_type kind = none;
    static_string_t<155> name;
    std::vector<int> values;

    // Appends "i=range(0, 3)" for two bounds, "i=range[1, 2]" for a list, the name and "=range"
    // for anything else.
    void to_string(std::string& text) const;
};

using range_data_store = std::vector<range_data>;

// The compiled data of one constraint.
struct indexes_of_range {
    int32_t pb_aux_count = 0;   // pseudo-Boolean auxiliaries per point
    int32_t bx_aux_count = 0;   // Tseytin auxiliaries per point
    int64_t aux_base = 0;       // auxiliaries of all constraints before this one
    int64_t aux_total = 0;      // auxiliaries of this constraint over all its points
    std::shared_ptr<const bxpr::BaseExpr> template_expression;
    range_data_store forall_ranges;
    std::map<int, std::string> remain_vars;  // variable number -> variable text of the template
    std::vector<PBL::WeightedLit> weighted_literals;

    void reset();
};

} // namespace zt::enc
