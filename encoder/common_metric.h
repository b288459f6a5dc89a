#pragma once
// Totals and start and finish times of one encoder run. Declared so that the metrics hooks have
// their types; no encoder attaches a metrics store, so nothing fills or writes it.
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
