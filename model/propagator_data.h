#pragma once
// Linear (pseudo-Boolean) constraints handed to a SAT engine's external propagator, in the order
// added. Held by std::shared_ptr, shared with the clause storage; filled before a run, read during it.
#include <cstdint>
#include <vector>

#include "model/linear_expression.h"

namespace zt::sat {

class propagator_data {
public:
    propagator_data() = default;

    // Stores a copy; refuses (warning, false) an expression without cells or full size, or without name.
    bool add_linear_expression(const zt::lp::linear_expression& expression);
    const std::vector<zt::lp::linear_expression>& get_linear_expressions() const noexcept { return expressions_; }
    uint64_t get_linear_expression_count() const noexcept { return expressions_.size(); }
    void clear_linear_expressions() { expressions_.clear(); }

private:
    std::vector<zt::lp::linear_expression> expressions_;
};

} // namespace zt::sat
