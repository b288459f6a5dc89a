// The conjunction of the elements of a bare Sum.
#include "encoder/ranged_const_compiler.h"

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "encoder/range_walk.h"

namespace zt::enc {

bool ranged_const_compiler::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

void ranged_const_compiler::compile(const base_expression* e) {
    const operation_expr* op = e != nullptr ? e->cast_operation_expr() : nullptr;
    if (op == nullptr || op->op != expr_op_type::sum) {
        fail("only Sum over elements compiles without a comparison" +
             (op != nullptr && !op->func_name.empty() ? " (not " + op->func_name + ")" : std::string()));
        return;
    }
    if (op->size() == 0) {
        fail("Sum has no arguments");
        return;
    }
    result_ = compile_ranged_consts(op);
}

std::shared_ptr<const bxpr::BaseExpr> ranged_const_compiler::compile_ranged_consts(const operation_expr* e) {
    if (e == nullptr) return nullptr;
    std::vector<std::shared_ptr<const bxpr::BaseExpr>> vars;
    if (!collect(e, vars)) return nullptr;
    return bxpr::and_(vars);
}

bool ranged_const_compiler::collect(const base_expression* e, std::vector<std::shared_ptr<const bxpr::BaseExpr>>& out) {
    if (e == nullptr) return fail("a term of a Sum is missing");
    if (const elem_array_expr* element = e->cast_elem_array_expr()) {
        std::string text, error;
        if (!element_text(*element, cur_values, text, error)) {
            return fail("an index of " + element->name_arr + " cannot be read: " + error);
        }
        if (element_check_) {
            if (const std::string refusal = element_check_(text); !refusal.empty()) return fail(refusal);
        }
        out.push_back(context_.get_var(text));
        return true;
    }
    const operation_expr* op = e->cast_operation_expr();
    if (op != nullptr && (op->op == expr_op_type::ranged || op->op == expr_op_type::sum)) {
        range_data_store ranges;
        for (const std::shared_ptr<range>& r : op->ranges) {
            range_data data;
            if (r == nullptr || !r->get_data(data)) return fail("a range of a Sum does not evaluate");
            ranges.push_back(data);
        }
        return for_each_point(ranges, cur_values, [&] {
            for (const auto& child : op->get_expressions()) {
                if (!collect(child.get(), out)) return false;
            }
            return true;
        });
    }
    if (e->get_formula_type() == bformula_type::extract) {
        for (const auto& child : e->get_expressions()) {
            if (!collect(child.get(), out)) return false;
        }
        return true;
    }
    return fail("a Sum without a comparison holds only elements (weighted sums need a comparison)");
}

} // namespace zt::enc
