#pragma once
// Index arithmetic: small integer expressions of subscripts, range bounds and list values
// (x[i, j+1], range(1, N-1)) as a tree of names, numbers and the operators + - * / (unary minus
// included), built from the parse tree with the grammar's precedence and parentheses. Evaluation
// is exact: 64-bit intermediate values, no result (and an error line) for a value outside the
// 32-bit range (a lone literal included) or a division by zero; division truncates towards zero.
// Literals are read as 64-bit numbers, so that a bound or coefficient may be one (number_literal).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "encoder/base_expression.h"
#include "encoder/parser/TParser2.h"

namespace zt::enc {

class mission;

// Names with known values during an evaluation (counters of a point, named constants).
using known_values = std::map<std::string, int64_t>;

class base_math_arg : public base_expression, public std::enable_shared_from_this<base_math_arg> {
public:
    base_math_arg(const mission* m, bformula_type type) : base_expression(type), mission_(m) {}
    // The value when every name is known; nullopt otherwise (error set for overflow, a zero
    // divisor or an operator index arithmetic does not have; empty for an unknown name).
    virtual std::optional<int64_t> evaluate(const known_values& known, std::string& error) const = 0;
    // Canonical text: names, numbers, operators, parentheses only where precedence needs them;
    // names with a value in known are written as that value.
    virtual std::string to_text(const known_values* known = nullptr) const = 0;
    // Folds the node with the mission's named constants: a number, the node itself when a name
    // stays unknown, or empty (with an error line) when the arithmetic has no value.
    std::shared_ptr<base_expression> solve() override;
    void fill_tree(bst_ptree& tree) const override;
    const mission* get_mission() const { return mission_; }

protected:
    const mission* mission_;
};

class math_var : public base_math_arg {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    math_var(const mission* m, const static_string_t<155>& n) : base_math_arg(m, bformula_type::mathem_var), name(n) {}
    std::string get_class_name() const override { return "math_var"; }
    const math_var* cast_math_var() const override { return this; }
    std::optional<int64_t> evaluate(const known_values& known, std::string& error) const override;
    std::string to_text(const known_values* known = nullptr) const override;
    static_string_t<155> name;
};

class math_number : public base_math_arg {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    math_number(const mission* m, int64_t v) : base_math_arg(m, bformula_type::mathem_number), value(v) {}
    std::string get_class_name() const override { return "math_number"; }
    const math_number* cast_math_number() const override { return this; }
    std::optional<int64_t> evaluate(const known_values&, std::string&) const override { return value; }
    std::string to_text(const known_values* = nullptr) const override { return std::to_string(value); }
    int64_t value;
};

class math_expr : public base_math_arg {
public:
    void fill_tree(bst_ptree& tree) const override;
    void fill_short_tree(bst_ptree& tree) const override;
    enum op_type : uint8_t { none = 0, plus = 1, minus = 2, multiply = 3, div = 4, unsupported = 5 };

    explicit math_expr(const mission* m) : base_math_arg(m, bformula_type::mathem_expr) {}
    std::string get_class_name() const override { return "math_expr"; }
    const math_expr* cast_math_expr() const override { return this; }
    std::string get_str_op_math_expr() const;
    std::optional<int64_t> evaluate(const known_values& known, std::string& error) const override;
    std::string to_text(const known_values* known = nullptr) const override;

    // Fills this empty node from the first expr on the first-child path below tree.
    bool parse(antlr4::tree::ParseTree* tree);
    // Fills this node from e: a name, an integer literal (with its sign), a parenthesised
    // expression (no extra level), a unary minus or a two-operand operator.
    bool parse_from_expr(antlr_pp::TParser2::ExprContext* e);

    op_type op = none;
    std::string source_text;  // the parsed text, for messages
};

// The text of one element index: the decimal value when every name in it is known, else its
// canonical text with the known names written as their values (never empty). False, with error
// set, for a node that is no index or arithmetic that has no value (a division by zero, overflow).
bool index_text(const base_expression* node, const known_values& known, std::string& out, std::string& error);
// The variable text of an element, "x(i+1,2)": the array name and its index texts in brackets.
bool element_text(const elem_array_expr& element, const known_values& known, std::string& out, std::string& error);
// Why an element text (element_text's form) names no element, or empty when it names one: the
// compiler of a constraint hands its own check to the parts that compile its elements.
using element_check = std::function<std::string(const std::string& text)>;

// Whether an index value or range value fits the 32-bit range indexes and ranges are held in.
inline bool fits_int32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Reads a decimal literal; nullopt when it does not fit into 64 bits.
std::optional<int64_t> read_int64(const std::string& text);

// A lone integer literal with its sign, as a bound or coefficient stands: `value` when the first
// expr below tree is one, `out_of_range` (with its text) when its digits pass the 64-bit range.
enum class literal_kind : uint8_t { none, value, out_of_range };
literal_kind number_literal(antlr4::tree::ParseTree* tree, int64_t& value, std::string& text);
// "the <what> <text> is refused: the largest one taken is 9223372036854775807" (the smallest,
// -9223372036854775808, for a negative text).
std::string out_of_range_text(const char* what, const std::string& text);

} // namespace zt::enc
