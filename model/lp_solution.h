#pragma once
// A solution of an LP or MIP model: one value per column and the objective value. Shared by
// std::shared_ptr between the engines, the application and Python; element access is unchecked.
#include <cstdint>

#include "math/vec.h"

namespace zt::lp {

class lp_solution {
public:
    lp_solution() = default;

    void init(uint64_t n) {
        x_.assign(n, 0.0);
        objective_value_ = 0.0;
    }
    void resize_x(uint64_t n) { x_.resize(n, 0.0); }
    // Only when 0 < size(v) <= size(x): the first size(v) values are replaced.
    void fill_from(const zt::math::vec_t<double>& v) {
        if (v.get_item_count() > 0 && v.get_item_count() <= x_.get_item_count()) x_.fill_from(v);
    }
    uint64_t get_x_size() const noexcept { return x_.get_item_count(); }
    const zt::math::vec_t<double>& get_full_x() const noexcept { return x_; }
    void set_full_x(const zt::math::vec_t<double>& v) { x_.assign_from(v); }
    zt::math::vec_t<double>& full_x() noexcept { return x_; }
    void set(const lp_solution& other) {
        x_.assign_from(other.x_);
        objective_value_ = other.objective_value_;
    }
    // i < get_x_size(): the caller guarantees it.
    double get_x(uint64_t i) const { return x_.get(i); }
    void set_x(uint64_t i, double v) { x_.set(i, v); }
    void add_x(uint64_t i, double v) { x_.add_one(i, v); }
    double get_objective_value() const noexcept { return objective_value_; }
    void set_objective_value(double v) noexcept { objective_value_ = v; }

private:
    zt::math::vec_t<double> x_;
    double objective_value_ = 0.0;
};

} // namespace zt::lp
