#pragma once
// Per-constraint metrics: stage durations, intermediate texts, the clause histogram and the
// literal counts of its iterations, and one record per compiled comparison. Filled by the
// compiler stages of the constraint; written as one JSON object and one tab-separated row.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "encoder/base_expression.h"
#include "encoder/business_bx_pb_var.h"
#include "encoder/clauses_metric.h"

namespace zt::enc {

class metrics_store;

class inequality_metric {
public:
    std::string expr;      // short syntax-tree dump of the comparison
    std::string pb_const;  // text of the encoded constraint
    int32_t added_pb = 0;  // minus the auxiliary numbers the encoding took
};

class constraint_iteration_metric {
public:
    int32_t id = 0;
    std::vector<std::string> iteration;
    std::unordered_map<static_string_t<155>, int> known_indexes;
    clauses_metric clauses;
    constraint_variables_metric variables;
};

class constraint_metric {
public:
    constraint_metric(const std::string& constraint, const std::string& foralls, metrics_store* store);

    uint64_t total_duration() const;
    void append_iteration_metric(const std::shared_ptr<constraint_iteration_metric>& metric);
    void fill_tree(bst_ptree& tree) const;
    void fill_csv(std::string& text, const zt_vector<int>& clause_lengths) const;

    std::string constraint;
    std::string foralls;
    std::string lexical_ast;
    std::string logical_ast;
    std::string logical_ast_short;
    std::string template_non_simply;
    std::string template_simplified;
    constraint_variables_metric variables;
    std::vector<std::shared_ptr<inequality_metric>> inequalities;
    clauses_metric clauses;
    std::vector<std::shared_ptr<constraint_iteration_metric>> iterations;
    uint64_t generate_ast_us = 0;
    uint64_t check_ast_us = 0;
    uint64_t generate_forall_us = 0;
    uint64_t generate_template_us = 0;
    uint64_t generate_offset_us = 0;
    uint64_t generate_constraint_us = 0;
    uint64_t id = 0;
    metrics_store* store = nullptr;
};

} // namespace zt::enc
