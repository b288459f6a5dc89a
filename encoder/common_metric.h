#pragma once
// Totals and start and finish times of one encoder run, filled by the metrics store; written as
// the "common_info" JSON object and as the summary cells of the first row of the metrics text.
#include <cstdint>
#include <string>

#include "core/zt_vector.h"
#include "encoder/base_expression.h"

namespace zt::enc {

class common_metric {
public:
    common_metric();
    void create_tree(bst_ptree& tree);
    void create_csv(std::string& text) const;
    // Records the finish moment (done by create_tree, and by a text save that finds none yet).
    void take_finish();
    // (finish - start) in whole milliseconds; 0 while no finish has been taken.
    int32_t duration_ms() const;

    int32_t number_of_constraints = 0;
    int32_t number_of_iterations = 0;
    int32_t number_of_clauses = 0;
    int32_t business_vars = 0;
    int32_t used_business_vars = 0;
    int32_t extra_vars = 0;
    int32_t pb_vars = 0;
    int32_t bx_vars = 0;
    uint64_t start_us = 0;
    uint64_t finish_us = 0;
    std::string start_time;
    std::string finish_time;
    zt_vector<int> clauses_sizes;
};

} // namespace zt::enc
