/*
 * Repairs contradictory bounds of rows and columns, classifies and prints them, and maps positions
 * or index lists of a block to column indexes. Comparisons with 0 and 1 go through the two
 * tolerance tests at the top, while infinities are compared exactly. The validate methods change
 * the record in place, and those with an answer report by false a contradiction they corrected.
 * The block lookups add the block's initial shift to an offset and answer no_index when the
 * position falls outside the shape.
 */
#include "model/lp_records.h"

#include <cfloat>
#include <cmath>

#include "math/value_text.h"

namespace zt::lp {

namespace {
constexpr double c_eps = 4.440892098500626e-16;    // 2^-51
}

bool is_zero_value(double v) noexcept { return v + c_eps >= 0.0 && v - c_eps <= 0.0; }

// From a magnitude of 8 up the tolerance is lost in rounding, so the test is exact there. Two
// infinities of the same sign compare equal; NaN equals nothing.
bool is_equal_value(double v, double c) noexcept { return v + c_eps >= c && v - c_eps <= c; }

num_text_t number_to_string(double v) { return zt::math::value_to_string(v); }

bool row_info::validate_border() noexcept {
    if (left_border_ > right_border_) {
        // The type has to follow the borders: [5, 3] becomes [3, 3], an equality whatever the row
        // was before.
        ineq_type_ = ineq_type::equality;
        left_border_ = right_border_;
        return false;
    }
    return true;
}

const char* row_info::get_ineq_char() const noexcept {
    switch (ineq_type_) {
    case ineq_type::equality: return "E";
    case ineq_type::less_equal: return "L";
    case ineq_type::greater_equal: return "G";
    case ineq_type::objective: return "N";
    default: return "";
    }
}

const char* row_info::to_string() const {
    const char* relation = "";
    switch (ineq_type_) {
    case ineq_type::equality: relation = "="; break;
    case ineq_type::less_equal: relation = "<="; break;
    case ineq_type::greater_equal: relation = ">="; break;
    case ineq_type::objective: relation = "[obj]"; break;
    default: break;
    }
    return zt::ssb("<%s> %7s %3s %7s", name_, left_border_to_string(), relation, right_border_to_string()).c_str();
}

column_info::column_info(const name_t& name, double lower, double upper, uint32_t block_index, var_type type)
    : name_(name), lower_(lower), upper_(upper), var_block_index_(block_index), var_type_(type) {
    if (type == var_type::binary) set_var_bound(0.0, 1.0);
}

// Unlike set_binary, this overwrites the bounds when the type becomes binary; for other types the
// bounds stay.
void column_info::set_var_type(var_type type) noexcept {
    var_type_ = type;
    if (type == var_type::binary) set_var_bound(0.0, 1.0);
}

bool column_info::is_var_boxed() const noexcept { return lower_ >= -DBL_MAX && upper_ <= DBL_MAX && upper_ > lower_; }

// Fixed is tested before boxed: [2, 2] is fixed, [2, 5] boxed and [2, +inf) positive.
var_scope_type column_info::get_var_scope_type() const noexcept {
    if (lower_ == -c_infinity) {
        if (is_zero_value(upper_)) return var_scope_type::negative;
        if (upper_ == c_infinity) return var_scope_type::free;
        if (upper_ == -c_infinity) return var_scope_type::fixed;
        return var_scope_type::positive;
    }
    if (lower_ > -c_infinity) {
        if (upper_ == lower_) return var_scope_type::fixed;
        if (upper_ == c_infinity) return var_scope_type::positive;
        if (is_var_boxed()) return var_scope_type::boxed;
    }
    return var_scope_type::positive;
}

bool column_info::validate_bound() noexcept {
    if (lower_ > upper_) {
        lower_ = upper_;
        return false;
    }
    return true;
}

// An infinite bound counts as not given and is replaced without complaint: [0, +inf) becomes [0,
// 1] and answers true, while [0, 5] becomes [0, 1] and answers false. Crossed bounds [1, 0] pass
// here, since both values are allowed; validate_bound handles them.
bool column_info::validate_binary() noexcept {
    if (var_type_ != var_type::binary) return true;
    bool result = true;
    if (!is_zero_value(lower_) && !is_equal_value(lower_, 1.0)) {
        result = lower_ < -DBL_MAX;
        lower_ = 0.0;
    }
    if (!is_zero_value(upper_) && !is_equal_value(upper_, 1.0)) {
        if (!(upper_ > DBL_MAX)) result = false;
        upper_ = 1.0;
    }
    return result;
}

// The integer bounds [0, 1], [0, 0] and [1, 1] make the column binary and stay as they are; (-inf,
// 1] stays integer.
void column_info::validate_integer() noexcept {
    if (var_type_ != var_type::integer) return;
    const bool upper_01 = is_zero_value(upper_) || is_equal_value(upper_, 1.0);
    if (!upper_01) return;
    if (is_zero_value(lower_)) {
        var_type_ = var_type::binary;
    } else if (is_equal_value(lower_, 1.0)) {
        if (is_zero_value(upper_)) upper_ = 1.0;
        var_type_ = var_type::binary;
    }
}

bool column_info::is_valid() const noexcept { return name_.compare("invalid_column_name") != 0; }

const char* column_info::to_string() const {
    const char* type = "float";
    switch (var_type_) {
    case var_type::integer: type = "integer"; break;
    case var_type::binary: type = "binary"; break;
    case var_type::semi: type = "semi"; break;
    case var_type::semi_integer: type = "semi-integer"; break;
    default: break;
    }
    // The block index is printed signed, so c_unknown_var_block shows as -1.
    return zt::ssb("<%s> (var_type=%s) [lower=%s, upper=%s] {block=%d}", name_, type, lower_var_bound_to_str(),
                   upper_var_bound_to_str(), static_cast<int32_t>(var_block_index_)).c_str();
}

uint64_t variable_block_info::get_var_index_by_pos(uint64_t pos) const noexcept {
    return pos < shape_.get_item_count() ? initial_shift_ + pos : no_index;
}

// In a 2 by 3 block with strides 3 and 1, the indexes (1, 2) give offset 1*3 + 2 = 5. Indexes of
// unused dimensions must be 0, because their extent is 1.
uint64_t variable_block_info::get_var_index_by_ushape(const std::array<uint32_t, 9>& indexes) const noexcept {
    const auto& extents = shape_.get_ushape();
    const auto& strides = shape_.get_strides();
    uint64_t offset = 0;
    for (size_t k = 0; k < 9; ++k) {
        if (!(indexes[k] < extents[k])) return no_index;
        offset += static_cast<uint32_t>(indexes[k] * static_cast<uint32_t>(strides[k]));
    }
    return offset < shape_.get_item_count() ? initial_shift_ + offset : no_index;
}

// Negative entries count as 0. An empty list, or one longer than nine, leaves the indexes at zero
// and so names the block's first column.
uint64_t variable_block_info::get_var_index_by_uinfo(const zt::zt_vector<int>& indexes) const noexcept {
    std::array<uint32_t, 9> u{};
    if (!indexes.empty() && indexes.size() <= 9)
        for (size_t k = 0; k < indexes.size(); ++k) u[k] = indexes[k] > 0 ? static_cast<uint32_t>(indexes[k]) : 0;
    return get_var_index_by_ushape(u);
}

} // namespace zt::lp
