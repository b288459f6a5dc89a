#pragma once
// Counts of resolved literals by kind (business, Tseytin bx, pseudo-Boolean pb) and sign.
// Raised by the variable resolution of each iteration and summed per constraint.
#include <cstdint>
#include <string>
#include <vector>

#include "encoder/base_expression.h"

namespace zt::enc {

class constraint_variables_metric {
public:
    enum counter : size_t { positive_business = 0, negative_business = 1, positive_bx = 2, negative_bx = 3,
                            positive_pb = 4, negative_pb = 5 };

    void add(const constraint_variables_metric& other);
    void fill_tree(bst_ptree& tree) const;
    void create_csv_header2(std::string& text) const;
    void fill_csv(std::string& text) const;

    std::vector<int> counters = std::vector<int>(6, 0);
};

} // namespace zt::enc
