#pragma once
// Statement nodes of the syntax tree: the constraint's formula and "for all" statement, and the
// counter or number leaf.
#include <cstdint>

#include "encoder/base_expression.h"

namespace zt::enc {

class stmt : public base_expression {
public:
    explicit stmt(bformula_type type) : base_expression(type) {}
    static_string_t<155> name;
};

class foralls_stmt : public stmt {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    foralls_stmt() : stmt(bformula_type::foralls_stmt) {}
    std::string get_class_name() const override { return "formula"; }
    const foralls_stmt* cast_foralls_stmt() const override { return this; }
    std::shared_ptr<base_expression> expression;
    std::vector<std::shared_ptr<range>> foralls;
};

class var_stmt : public stmt {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    var_stmt() : stmt(bformula_type::var_stmt) {}
    std::string get_class_name() const override { return "var_stmt"; }
    const var_stmt* cast_var_stmt() const override { return this; }
    // The number of a leaf without a name: a coefficient, a constant term or an index, any 64-bit
    // integer.
    int64_t get_int() const { return value; }
    void set_int(int64_t v) { value = v; }
    // Decimal text of the number.
    static_string_t<27> get_int_as_str() const;

    int64_t value = 0;
};

} // namespace zt::enc
