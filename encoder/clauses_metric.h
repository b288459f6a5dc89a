#pragma once
// Clause-length histogram of one iteration or one constraint (length -> number of clauses, in
// ascending length), with its JSON member and its tab-separated cells.
#include <cstdint>
#include <map>
#include <string>

#include "core/zt_vector.h"
#include "encoder/base_expression.h"

namespace zt::enc {

class clauses_metric {
public:
    void append_len_clause(int length, int count);
    void append_clauses_iteration(const std::map<int, int>& histogram);
    int64_t calc_all_clauses_sum() const;
    void fill_tree(bst_ptree& tree) const;
    void create_csv_header1(std::string& text, const zt_vector<int>& lengths) const;
    void fill_csv(std::string& text, const zt_vector<int>& lengths) const;

    std::map<int, int> lengths;
};

} // namespace zt::enc
