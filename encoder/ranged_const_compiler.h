#pragma once
// A bare Sum over elements, Sum(x[i] for i in range(0, 3)), asserts every element: it compiles to
// the conjunction of the elements' variables in the compiler's context, x(0) & x(1) & x(2). Range
// keys are written as numbers, other indexes through the element index renderer, so the names
// are resolved per point like every other template variable.
#include <memory>
#include <string>

#include "encoder/base_expression.h"
#include "encoder/mathematics.h"

namespace bxpr {
class BaseExpr;
class Context;
} // namespace bxpr

namespace zt::enc {

class ranged_const_compiler {
public:
    // check refuses an element as it is compiled: the first one refused fails the Sum at once.
    ranged_const_compiler(bxpr::Context& context, element_check check)
        : context_(context), element_check_(std::move(check)) {}

    // Compiles a Sum node; afterwards result() is the conjunction, or empty with get_error set.
    void compile(const base_expression* e);
    std::shared_ptr<const bxpr::BaseExpr> result() const { return result_; }
    const std::string& get_error() const { return error_; }
    // The conjunction of the elements of a ranged expression (its ranges walked, first outermost).
    std::shared_ptr<const bxpr::BaseExpr> compile_ranged_consts(const operation_expr* e);

private:
    bool collect(const base_expression* e, std::vector<std::shared_ptr<const bxpr::BaseExpr>>& out);
    bool fail(const std::string& why);

    std::shared_ptr<const bxpr::BaseExpr> result_;
    known_values cur_values;
    bxpr::Context& context_;
    std::string error_;
    element_check element_check_;
};

} // namespace zt::enc
