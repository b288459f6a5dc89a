/*
 * Holds the bounds, type and name of a row or a column, and for a block of columns also its shape
 * and the index of its first column. The setters store what they are given without checking it
 * against the other fields, so a record can pass through contradictory states while a model is
 * being read. The validate methods bring the fields back in step afterwards. A block is itself a
 * column record, whose bounds and type serve as the template for the columns created from it.
 */
#pragma once
// Value records of linear and mixed-integer models: a constraint row, a variable column and a
// shaped block of columns. Plain values, copied freely; no locks, no logging.
#include <array>
#include <cstdint>
#include <limits>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "math/mdn_shape.h"

namespace zt::lp {

// semi_integer: 0 or an integer in [lower, upper].
enum class var_type : std::uint8_t { floating = 0, integer = 1, binary = 2, semi = 3, semi_integer = 4 };
// The order of the values matters: lp_storage::add_row_from_expression accepts a type by comparing
// its number with greater_equal, so the three real relations must stay below objective and
// unknown.
enum class ineq_type : std::uint8_t { equality = 0, less_equal = 1, greater_equal = 2, objective = 3, unknown = 4 };
// Derived from a column's bounds on request and not stored, so it cannot fall out of step with
// them.
enum class var_scope_type : std::uint8_t { positive = 0, negative = 1, free = 2, fixed = 3, boxed = 4 };

// A true IEEE infinity, greater than DBL_MAX; tests such as v > DBL_MAX rely on this. Adding or
// subtracting a finite constant leaves it unchanged, so open borders survive a shift.
inline constexpr double c_infinity = std::numeric_limits<double>::infinity();
// The largest 32-bit value, used both for a column outside any block and as the answer of a
// refused block creation.
inline constexpr uint32_t c_unknown_var_block = 4294967295u;
// The answer of index lookups that find nothing; test for it before using the result as an index.
inline constexpr uint64_t no_index = std::numeric_limits<uint64_t>::max();

// The characters a row's, column's or block's name holds.
inline constexpr uint32_t c_name_capacity = 122;
using name_t = zt::static_string_t<c_name_capacity>;
using num_text_t = zt::static_string_t<27>;

// Zero and equality within 2^-51.
bool is_zero_value(double v) noexcept;
bool is_equal_value(double v, double c) noexcept;
// "+inf", "-inf", integral values below 2^63 as integers, everything else with "%g".
num_text_t number_to_string(double v);

// A constraint's two borders and its relation. They are stored independently: changing a border
// does not change the type, nor the reverse. In lp_storage, set_row_rhs derives the borders from
// the type and create_ineq_type_by_borders the type from the borders.
class row_info {
public:
    row_info() = default;
    row_info(const name_t& name, ineq_type type, double left, double right)
        : name_(name), left_border_(left), right_border_(right), ineq_type_(type) {}

    const name_t& get_name() const noexcept { return name_; }
    void set_name(const name_t& name) noexcept { name_ = name; }
    void set_left_border(double v) noexcept { left_border_ = v; }
    double get_left_border() const noexcept { return left_border_; }
    void set_right_border(double v) noexcept { right_border_ = v; }
    double get_right_border() const noexcept { return right_border_; }
    void set_borders(double left, double right) noexcept { left_border_ = left; right_border_ = right; }
    // The relation type is kept, so a row can be free and still be marked, for instance, as
    // less_equal.
    void reset_borders() noexcept { set_borders(-c_infinity, c_infinity); }
    // Infinite when one border is open and the other finite; negative when the borders cross.
    double get_range() const noexcept { return right_border_ - left_border_; }
    bool is_border_free() const noexcept { return left_border_ == -c_infinity && right_border_ == c_infinity; }
    // left > right: becomes an equality at the right border and answers false.
    bool validate_border() noexcept;
    ineq_type get_ineq_type() const noexcept { return ineq_type_; }
    void set_ineq_type(ineq_type type) noexcept { ineq_type_ = type; }
    const char* get_ineq_char() const noexcept;
    num_text_t left_border_to_string() const { return number_to_string(left_border_); }
    num_text_t right_border_to_string() const { return number_to_string(right_border_); }
    // Text from this source file's message ring.
    const char* to_string() const;

protected:
    name_t name_;
    double left_border_ = -c_infinity;
    double right_border_ = c_infinity;
    ineq_type ineq_type_ = ineq_type::unknown;
};

// A variable's bounds, type and owning block. A column made by default has the bounds [0, +inf),
// the type floating and the placeholder name by which is_valid recognises it.
class column_info {
public:
    column_info() = default;
    // A binary column gets the bounds [0, 1].
    column_info(const name_t& name, double lower, double upper, uint32_t block_index, var_type type);

    const name_t& get_name() const noexcept { return name_; }
    void set_name(const name_t& name) noexcept { name_ = name; }
    void set_var_type(var_type type) noexcept;
    var_type get_var_type() const noexcept { return var_type_; }
    bool is_double() const noexcept { return var_type_ == var_type::floating; }
    bool is_integer() const noexcept { return var_type_ == var_type::integer; }
    bool is_binary() const noexcept { return var_type_ == var_type::binary; }
    bool is_semi() const noexcept { return var_type_ == var_type::semi; }
    bool is_semi_integer() const noexcept { return var_type_ == var_type::semi_integer; }
    void set_double() noexcept { var_type_ = var_type::floating; }
    void set_integer() noexcept { var_type_ = var_type::integer; }
    // Changes the type alone, like its neighbours. The bounds may then lie outside [0, 1] until
    // validate_binary runs; set_var_type(var_type::binary) sets them at once.
    void set_binary() noexcept { var_type_ = var_type::binary; }
    void set_semi() noexcept { var_type_ = var_type::semi; }
    void set_semi_integer() noexcept { var_type_ = var_type::semi_integer; }
    void set_var_block_index(uint32_t index) noexcept { var_block_index_ = index; }
    uint32_t get_var_block_index() const noexcept { return var_block_index_; }
    double get_lower_var_bound() const noexcept { return lower_; }
    double get_upper_var_bound() const noexcept { return upper_; }
    void set_lower_var_bound(double v) noexcept { lower_ = v; }
    void set_upper_var_bound(double v) noexcept { upper_ = v; }
    void set_var_bound(double lower, double upper) noexcept { lower_ = lower; upper_ = upper; }
    void set_var_as_free() noexcept { set_var_bound(-c_infinity, c_infinity); }
    void set_var_as_positive() noexcept { set_var_bound(0.0, c_infinity); }
    void set_var_as_negative() noexcept { set_var_bound(-c_infinity, 0.0); }
    void set_var_as_fixed(double v) noexcept { set_var_bound(v, v); }
    bool is_var_free() const noexcept { return lower_ == -c_infinity && upper_ == c_infinity; }
    // The lower bound is compared with the 2^-51 tolerance, the upper one exactly.
    bool is_var_positive() const noexcept { return is_zero_value(lower_) && upper_ == c_infinity; }
    bool is_default_bound() const noexcept { return is_var_positive(); }
    bool is_var_negative() const noexcept { return lower_ == -c_infinity && is_zero_value(upper_); }
    // Exact comparison: bounds that differ by rounding alone do not count as fixed.
    bool is_var_fixed() const noexcept { return lower_ == upper_; }
    bool is_var_boxed() const noexcept;
    // Bound classification of the column's own bounds (exact comparison for fixed).
    var_scope_type get_var_scope_type() const noexcept;
    // Equal bounds are valid; a NaN in either bound makes the answer false.
    bool is_valid_var_bound() const noexcept { return upper_ >= lower_; }
    // Lowers the lower bound to the upper one when they cross, [5, 3] becoming [3, 3], and answers
    // false; the type is untouched.
    bool validate_bound() noexcept;
    bool validate_binary() noexcept;
    void validate_integer() noexcept;
    // False exactly for a column never named ("invalid_column_name").
    bool is_valid() const noexcept;
    num_text_t lower_var_bound_to_str() const { return number_to_string(lower_); }
    num_text_t upper_var_bound_to_str() const { return number_to_string(upper_); }
    const char* to_string() const;

protected:
    name_t name_ = name_t("invalid_column_name");
    double lower_ = 0.0;
    double upper_ = c_infinity;
    uint32_t var_block_index_ = c_unknown_var_block;
    var_type var_type_ = var_type::floating;
};

// A named, shaped block of consecutive columns starting at the initial shift (row-major order).
class variable_block_info : public column_info {
public:
    // A default block carries c_unknown_var_block as its index, and the name searches of
    // lp_storage skip such a block.
    variable_block_info() = default;
    // The initial shift stays 0 here; it has to be set before the index lookups give column
    // indexes of the storage.
    variable_block_info(const name_t& name, const zt::math::mdn_shape& shape, double lower, double upper,
                        uint32_t block_index, var_type type)
        : column_info(name, lower, upper, block_index, type), shape_(shape) {}

    const zt::math::mdn_shape& get_shape() const noexcept { return shape_; }
    uint64_t get_item_count() const noexcept { return shape_.get_item_count(); }
    // Must be the number of columns present just before the block's own columns are appended,
    // since the lookups return shift plus offset: with shift 10, position 5 is column 15.
    void set_initial_shift(uint64_t shift) noexcept { initial_shift_ = shift; }
    uint64_t get_initial_shift() const noexcept { return initial_shift_; }
    // Column index of the storage, or no_index.
    uint64_t get_var_index_by_pos(uint64_t pos) const noexcept;
    uint64_t get_var_index_by_ushape(const std::array<uint32_t, 9>& indexes) const noexcept;
    uint64_t get_var_index_by_uinfo(const zt::zt_vector<int>& indexes) const noexcept;

private:
    zt::math::mdn_shape shape_;
    uint64_t initial_shift_ = 0;
};

} // namespace zt::lp
