#pragma once
// The typed syntax tree of one constraint: nodes made with std::make_shared of their concrete
// class and held by shared pointers; a node owns its children and has no parent pointer. The tree
// is built once by the analysis of its constraint and afterwards only read (by several threads).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/json_box.h"
#include "core/static_string.h"
#include "core/zt_vector.h"

namespace zt::enc {

enum class bformula_type : uint32_t {
    none = 0, test_empty_atom = 1, const_in_arg = 2, var_in_arg = 3, next_child = 4, inequality = 5,
    pb_inequality = 6, bx_expression = 7, foralls_stmt = 8, var_stmt = 9, logic = 10, function = 11, range = 12,
    element_array = 13, element_array_with_parent = 14, if_op = 15, for_formula = 16, for_args = 17,
    next_expr = 18, mathem_var = 19, mathem_number = 20, mathem_expr = 21, constant = 22, extract = 23,
    parent_expr = 24,
};

enum class range_type : uint8_t { none = 0, bounds = 1, list = 2 };
enum class logic_op_type : uint8_t { none = 0, neg = 1, and_ = 2, or_ = 3, minus = 4, plus = 5, multi = 6, div = 7,
                                     power = 8 };
enum class expr_op_type : uint8_t { none = 0, ranged = 1, sum = 2, and_ = 3, or_ = 4, and_it = 5, op_no_set = 6 };
enum class bxpr_op_type : uint8_t { none = 0, impl_s = 1, or_s = 2, xor_s = 3, and_s = 4, eq_s = 5, ite_s = 6,
                                    one = 7, zero = 8 };
enum class ineq_op_type : uint8_t { none = 0, equal = 1, great = 2, less = 3, leq = 4, geq = 5 };

class range;
class elem_array_expr;
class logic_expr;
class operation_expr;
class bx_expr;
class inequality;
class var_stmt;
class foralls_stmt;
class math_var;
class math_number;
class math_expr;

// The document the dumps write into: members keep their order, text indented by four spaces.
using bst_ptree = json_box;

class base_expression {
public:
    using list = std::vector<std::shared_ptr<base_expression>>;

    explicit base_expression(bformula_type type) : formula_type(type) {}
    virtual ~base_expression() = default;

    // Full dump (class, operation and every part) and short dump (operations keyed by name,
    // ranges as their evaluated texts).
    virtual void fill_tree(bst_ptree& tree) const;
    virtual void fill_short_tree(bst_ptree& tree) const;
    // The full dump as JSON text.
    std::string to_string() const;
    virtual std::string get_class_name() const { return "base_expression"; }
    // Folds index arithmetic; empty for every node but the arithmetic ones.
    virtual std::shared_ptr<base_expression> solve() { return nullptr; }
    virtual const range* cast_range() const { return nullptr; }
    virtual const elem_array_expr* cast_elem_array_expr() const { return nullptr; }
    virtual const logic_expr* cast_logic_expr() const { return nullptr; }
    virtual const operation_expr* cast_operation_expr() const { return nullptr; }
    virtual const bx_expr* cast_bx_expr() const { return nullptr; }
    virtual const inequality* cast_inequality() const { return nullptr; }
    virtual const var_stmt* cast_var_stmt() const { return nullptr; }
    virtual const foralls_stmt* cast_foralls_stmt() const { return nullptr; }
    virtual const math_var* cast_math_var() const { return nullptr; }
    virtual const math_number* cast_math_number() const { return nullptr; }
    virtual const math_expr* cast_math_expr() const { return nullptr; }

    bformula_type get_formula_type() const { return formula_type; }
    // Printed name of the node's kind; "none" for a value above 24.
    const char* type_to_string() const;
    void set_formula_type(bformula_type type) { formula_type = type; }
    size_t size() const { return expressions.size(); }
    std::shared_ptr<base_expression> get_expression(size_t i) const { return expressions[i]; }
    const list& get_expressions() const { return expressions; }
    void add_expression(std::shared_ptr<base_expression> e) { expressions.push_back(std::move(e)); }
    void set_expressions(const list& items) { expressions = items; }
    void set_another_call(std::shared_ptr<base_expression> call) { another_call = std::move(call); }
    const std::shared_ptr<base_expression>& get_another_call() const { return another_call; }

protected:
    bformula_type formula_type;
    list expressions;
    std::shared_ptr<base_expression> another_call;
};

// Writes each dump of items into a fresh array box (null when nothing was appended).
void dump_array(bst_ptree& out, const std::vector<std::shared_ptr<base_expression>>& items, bool short_form);
// One member per range that evaluates: its name, holding its range_data text.
void dump_ranges_object(bst_ptree& out, const std::vector<std::shared_ptr<base_expression>>& ranges);

// The evaluated form of one range: the counter and its two bounds or its listed values.
struct range_data {
    range_type kind = range_type::none;
    static_string_t<155> name;
    zt_vector<int> values;

    // "i=range(0, 5)" for two bounds, "j=range[1, 3, 7]" for a list, else the name and "=range".
    void to_string(std::string& out) const;
};

using range_data_store = std::vector<range_data>;

class range : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    explicit range(range_type k) : base_expression(bformula_type::range), kind(k) {}
    std::string get_class_name() const override { return "range"; }
    const range* cast_range() const override { return this; }
    // Fills out from the items that reduce to numbers; true when the kind is set, the name is not
    // empty and at least one value was found, and no value lies beyond the 32-bit range.
    bool get_data(range_data& out) const;

    static_string_t<155> name;
    list items;
    range_type kind;
};

class elem_array_expr : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    elem_array_expr() : base_expression(bformula_type::element_array) {}
    std::string get_class_name() const override { return "elem_array_expr"; }
    const elem_array_expr* cast_elem_array_expr() const override { return this; }
    std::string name_arr;
};

class logic_expr : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    logic_expr() : base_expression(bformula_type::logic) {}
    std::string get_class_name() const override { return get_type_operation_str(); }
    const logic_expr* cast_logic_expr() const override { return this; }
    std::string get_type_operation_str() const;
    logic_op_type op = logic_op_type::none;
};

class operation_expr : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    operation_expr() : base_expression(bformula_type::function) {}
    std::string get_class_name() const override { return str_operation(op); }
    const operation_expr* cast_operation_expr() const override { return this; }
    // "Sum" gives sum, "AndIt" and_it, any other name op_no_set.
    void set_func_name(const std::string& name);
    std::string str_operation(expr_op_type code) const;
    // Appends the range nodes among items; true when ranges is not empty afterwards.
    bool convert_to_ranges(const list& items);

    expr_op_type op = expr_op_type::none;
    std::string func_name;
    std::vector<std::shared_ptr<range>> ranges;
};

class bx_expr : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    bx_expr() : base_expression(bformula_type::bx_expression) {}
    std::string get_class_name() const override { return get_bx_op_name(op); }
    const bx_expr* cast_bx_expr() const override { return this; }
    std::string get_bx_op_name(bxpr_op_type code) const;
    bxpr_op_type op = bxpr_op_type::none;
    list ranges;
};

class inequality : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    inequality() : base_expression(bformula_type::inequality) {}
    std::string get_class_name() const override { return "enquality_" + get_type_ineq(); }
    const inequality* cast_inequality() const override { return this; }
    std::string get_type_ineq() const;
    ineq_op_type op = ineq_op_type::none;
    std::shared_ptr<base_expression> value;
};

class extract_array : public base_expression {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    extract_array() : base_expression(bformula_type::extract) {}
    std::string get_class_name() const override { return "extract"; }
};

} // namespace zt::enc
