/*
 * Names the kinds and operators of syntax tree nodes and evaluates range nodes. A function node
 * collects its range nodes through convert_to_ranges; range::get_data then reduces each to a
 * range_data of plain integers, which prints itself as text. The name lookups index tables by
 * enumerator value and check the code first.
 */
#include "encoder/base_expression.h"

#include "encoder/mathematics.h"
#include "encoder/stmt.h"

namespace zt::enc {

namespace {

// Indexed by the value of bformula_type, so the order must match the enum; a new kind needs an
// entry here and a higher bound in type_to_string.
const char* const c_bformula_type_name[] = {
    "none", "test_empty_atom", "const_in_arg", "var_in_arg", "next_child", "inequality", "pb_inequality",
    "bx_expression", "foralls_stmt", "var_stmt", "logic", "function", "range", "element_array",
    "element_array_with_parent", "if_op", "for_formula", "for_args", "next_expr", "mathem_var", "mathem_number",
    "mathem_expr", "constant", "extract", "parent_expr"};

} // namespace

const char* base_expression::type_to_string() const {
    const auto code = static_cast<uint32_t>(formula_type);
    return code <= 24 ? c_bformula_type_name[code] : "none";
}

void range_data::to_string(std::string& out) const {
    out += name.c_str();
    out += "=range";
    if (name.size() == 0) return;
    // Bounds with any other number of values print only the name and "=range", for instance when
    // get_data could reduce just one of the two.
    if (kind == range_type::bounds && values.size() == 2) {
        out += "(" + std::to_string(values[0]) + ", " + std::to_string(values[1]) + ")";
    } else if (kind == range_type::list && !values.empty()) {
        out += '[';
        for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
        out += ']';
    }
}

bool range::get_data(range_data& out) const {
    // Clears what a reused out still holds, since values are appended below.
    out = range_data{};
    out.name = name;
    out.kind = kind;
    for (const std::shared_ptr<base_expression>& item : items) {
        if (item == nullptr) continue;
        const math_number* n = item->cast_math_number();
        // An arithmetic node counts through its first child: if that is a number its value is
        // used, otherwise n becomes null and the item is skipped.
        if (item->get_formula_type() == bformula_type::mathem_expr && item->size() > 0)
            n = item->get_expression(0)->cast_math_number();
        if (n == nullptr) continue;
        // A value beyond the 32-bit range cannot be a counter's: the range has no data.
        if (!fits_int32(n->value)) return false;
        out.values.push_back(static_cast<int>(n->value));
    }
    return out.kind != range_type::none && out.name.size() != 0 && !out.values.empty();
}

std::string logic_expr::get_type_operation_str() const {
    static const char* const names[] = {"none", "neg", "and", "or", "minus", "plus", "multi", "div", "power"};
    const auto code = static_cast<unsigned>(op);
    // An unlisted code stays visible in the text: 9 gives "unknow[9]".
    return code <= 8 ? names[code] : std::string("unknow[") + std::to_string(code) + "]";
}

void operation_expr::set_func_name(const std::string& name) {
    func_name = name;
    op = name == "Sum" ? expr_op_type::sum : name == "AndIt" ? expr_op_type::and_it : expr_op_type::op_no_set;
}

std::string operation_expr::str_operation(expr_op_type code) const {
    static const char* const names[] = {"", "ranged", "sum", "and", "or", "and_it", "op_no_set"};
    const auto c = static_cast<unsigned>(code);
    return c <= 6 ? names[c] : "";
}

bool operation_expr::convert_to_ranges(const list& items) {
    for (const std::shared_ptr<base_expression>& item : items) {
        // The type tag can be changed by set_formula_type, so cast_range must also confirm the
        // class before the static cast below. The node is then shared with items, not copied.
        if (item != nullptr && item->get_formula_type() == bformula_type::range && item->cast_range() != nullptr) {
            ranges.push_back(std::static_pointer_cast<range>(item));
        }
    }
    // Ranges from earlier calls count as well, so true doesn't prove that this call found one.
    return !ranges.empty();
}

std::string bx_expr::get_bx_op_name(bxpr_op_type code) const {
    static const char* const names[] = {"none", "impl_s", "or_s", "xor_s", "and_s", "eq_s", "ite_s", "ONE", "ZERO"};
    const auto c = static_cast<unsigned>(code);
    return c <= 8 ? names[c] : "unknown";
}

std::string inequality::get_type_ineq() const {
    static const char* const names[] = {"none", "equal", "great", "less", "leq", "geq"};
    const auto c = static_cast<unsigned>(op);
    return c <= 5 ? names[c] : std::string("unknown[") + std::to_string(c) + "]";
}

static_string_t<27> var_stmt::get_int_as_str() const { return static_string_t<27>(std::to_string(value)); }

} // namespace zt::enc
