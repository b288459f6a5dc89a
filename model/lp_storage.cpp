/*
 * Collects a linear or quadratic model: rows, columns, blocks of columns, matrix cells and the
 * objective. Columns come first, because cells, objective items and expressions are checked
 * against the column count; a row must likewise exist before its cells. Values accepted into the
 * matrix or the objective also widen a shared minimum and maximum, which the texts and statistics
 * report. Once the model is filled, validate_data repairs contradictory bounds and check_counters
 * compares the number of stored values with the number read. Bad indexes are answered with false,
 * no_index or a default record, without exceptions of the storage's own.
 */
#include "model/lp_storage.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <utility>

#include "core/profiler.h"
#include "core/root.h"
#include "core/static_string.h"
#include "model/model_log.h"

namespace zt::lp {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

// The out-of-range getters return references to these four records, so the reference stays valid
// without a stored element behind it. They carry recognisable defaults: an unknown row type, an
// invalid column name and an unknown block index.
const row_info s_default_row;
const column_info s_default_column;
const variable_block_info s_default_block;
const lp_storage::cell_t s_default_cell;

constexpr size_t c_index_text_capacity = 155;

// "[i0,i1,...]" of a block item, the indexes cut at the capacity of an index list.
void item_index_text(const zt::math::mdn_shape& shape, uint64_t position, std::string& text) {
    // Peels the indexes off from the slowest dimension to the fastest. For a 2 by 3 shape with
    // strides 3 and 1, position 5 gives 5 / 3 = 1 with rest 2, then 2 / 1 = 2, hence "[1,2]".
    text.assign("[");
    const zt::math::strides_t& strides = shape.get_strides();
    uint64_t rest = position;
    char number[16];
    std::string inner;
    for (uint64_t k = 0; k < shape.get_dimension(); ++k) {
        const uint64_t index = rest / strides[k];
        rest -= index * strides[k];
        if (k > 0) inner.push_back(',');
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(index));
        inner += number;
    }
    // Cut before the bracket is added, so that the text is closed whatever its length.
    if (inner.size() > c_index_text_capacity) inner.resize(c_index_text_capacity);
    text += inner;
    text.push_back(']');
}

// The share of the matrix's places that hold a cell; 0 for a matrix without places (no rows or no
// columns), where the quotient would be NaN.
double cell_share(size_t cells, size_t places) {
    return places == 0 ? 0.0 : static_cast<double>(cells) / static_cast<double>(places);
}

// The least and the greatest value noted, as the storage's text shows them: 0 and 0 where no value
// was noted (the range then stands at +inf and -inf).
std::pair<double, double> noted_range(double least, double greatest) {
    return least <= greatest ? std::pair{least, greatest} : std::pair{0.0, 0.0};
}

} // namespace

// Two separate tests and no else: the range starts at +inf and -inf, so the first value must
// become both minimum and maximum. The range never shrinks here; a value later overwritten or
// cleared still counts in it until reset_data.
void lp_storage::note_value(double v) noexcept {
    if (v < variable_min_) variable_min_ = v;
    if (v > variable_max_) variable_max_ = v;
}

const row_info& lp_storage::get_row_info(size_t i) const noexcept {
    return i < rows_.size() ? rows_[i] : s_default_row;
}

// The border setters leave the relation type alone and answer false for a row that does not exist.
bool lp_storage::set_row_left_border(size_t i, double v) {
    if (i >= rows_.size()) return false;
    rows_[i].set_left_border(v);
    return true;
}

bool lp_storage::set_row_right_border(size_t i, double v) {
    if (i >= rows_.size()) return false;
    rows_[i].set_right_border(v);
    return true;
}

bool lp_storage::set_row_borders(size_t i, double left, double right) {
    if (i >= rows_.size()) return false;
    rows_[i].set_borders(left, right);
    return true;
}

// The row's type must be set beforehand, since it decides which border takes the value: 10 gives
// (-inf, 10] for less_equal, [10, +inf) for greater_equal and [10, 10] for equality. An unknown
// type answers false and changes nothing.
bool lp_storage::set_row_rhs(size_t i, double v) {
    if (i >= rows_.size()) return false;
    row_info& row = rows_[i];
    switch (row.get_ineq_type()) {
    case ineq_type::equality: row.set_borders(v, v); return true;
    case ineq_type::less_equal: row.set_borders(-c_infinity, v); return true;
    case ineq_type::greater_equal: row.set_borders(v, c_infinity); return true;
    case ineq_type::objective:
        row.set_borders(-c_infinity, c_infinity);
        // As in MPS files, the right-hand side of the objective row is the negated constant: a
        // value of 5 means an offset of -5.
        objective_offset_ = -v;
        return true;
    default: return false;
    }
}

// Follows the RANGES rules of MPS and builds on borders already set, so call it after set_row_rhs,
// which would overwrite the range. With a right-hand side of 10 and r = -4, less_equal becomes [6,
// 10], greater_equal [10, 14] and equality [6, 10]; for equality alone the sign of r picks the
// side. The type is not changed, and a range within 2^-51 of zero is refused.
bool lp_storage::set_row_range(size_t i, double r) {
    if (i >= rows_.size() || is_zero_value(r)) return false;
    row_info& row = rows_[i];
    const double magnitude = std::abs(r);
    switch (row.get_ineq_type()) {
    case ineq_type::less_equal: row.set_left_border(row.get_right_border() - magnitude); return true;
    case ineq_type::greater_equal: row.set_right_border(row.get_left_border() + magnitude); return true;
    case ineq_type::equality:
        if (r > 0) {
            // Widens the current interval, so a second range on the same equality row adds to the
            // first; for the inequalities it replaces the first.
            row.set_right_border(row.get_right_border() + r);
        } else {
            row.set_left_border(row.get_left_border() + r);
        }
        return true;
    default:
        log_core(level_type::warning, "set_row_range", __LINE__, [&] {
            return zt::ssb("Row info has invalid equality type: <%s> (%d)!", row.get_ineq_char(),
                           static_cast<int>(row.get_ineq_type()))
                .c_str();
        });
        return false;
    }
}

size_t lp_storage::calc_non_zero_inf_left_border_count() const noexcept {
    size_t count = 0;
    for (const row_info& row : rows_) {
        const double v = row.get_left_border();
        // Zero is compared exactly here, without the 2^-51 tolerance, and an open border (-inf) is
        // not counted.
        if (!(v < -DBL_MAX) && v != 0.0) ++count;
    }
    return count;
}

size_t lp_storage::calc_non_zero_inf_right_border_count() const noexcept {
    size_t count = 0;
    for (const row_info& row : rows_) {
        const double v = row.get_right_border();
        if (!(v > DBL_MAX) && v != 0.0) ++count;
    }
    return count;
}

// Answers false when a row is still unknown afterwards, which happens to a free row that had no
// type. The remaining rows are typed even then.
bool lp_storage::create_ineq_type_by_borders() {
    constexpr double eps = 4.440892098500626e-16;
    bool all_known = true;
    for (row_info& row : rows_) {
        const double l = row.get_left_border();
        const double u = row.get_right_border();
        // The two finiteness tests keep equal infinities out of the equality case, since the
        // tolerance comparison alone would accept them.
        if (l - eps <= u && u <= l + eps && !(l < -DBL_MAX) && !(u > DBL_MAX)) {
            row.set_ineq_type(ineq_type::equality);
        } else if (l == -c_infinity) {
            // With both borders open the type is left as it was, so a free row marked as objective
            // keeps its mark.
            if (u != c_infinity) row.set_ineq_type(ineq_type::less_equal);
        } else {
            // A row with two different finite borders, such as [2, 8], is marked less_equal; its
            // left border still holds the other side of the range.
            row.set_ineq_type(u == c_infinity ? ineq_type::greater_equal : ineq_type::less_equal);
        }
        if (row.get_ineq_type() == ineq_type::unknown) all_known = false;
    }
    return all_known;
}

// Appends an expression as a row and returns the row's index, or no_index when the type is not a
// real relation or the expression was built for another number of columns.
size_t lp_storage::add_row_from_expression(const linear_expression& e, const name_t& name) {
    if (static_cast<uint8_t>(e.get_ineq_type()) > static_cast<uint8_t>(ineq_type::greater_equal)) return no_index;
    // The variable count is checked before anything is appended, so a mismatch leaves no row behind.
    if (e.get_var_count() != columns_.size()) return no_index;
    const size_t r = rows_.size();
    const double c = e.get_constant();
    // The expression's constant moves to the borders: 2x + 3 <= 10 is stored as 2x <= 7. An
    // infinite border stays infinite. A name passed in takes precedence over the expression's own.
    rows_.emplace_back(name.empty() ? e.get_name() : name, e.get_ineq_type(), e.get_left_border() - c,
                       e.get_right_border() - c);
    for (const auto& cell : e.get_linear_coefficients().get_cells()) {
        // Coefficients within 2^-51 of zero are dropped, so the row may end up with fewer cells
        // than the expression has, or none.
        if (cell.idx < columns_.size() && !is_zero_value(cell.value)) {
            cells_.emplace_back(r, cell.idx, cell.value);
            note_value(cell.value);
        }
    }
    return r;
}

const column_info& lp_storage::get_col_info(size_t i) const noexcept {
    return i < columns_.size() ? columns_[i] : s_default_column;
}

// The bounds are stored as given, even when crossed; validate_data deals with that later. The
// free, positive, negative and fixed setters below go through here and leave the type alone.
bool lp_storage::set_var_bound_info(size_t i, double lower, double upper) {
    if (i >= columns_.size()) return false;
    columns_[i].set_var_bound(lower, upper);
    return true;
}

bool lp_storage::set_lower_var_bound(size_t i, double v) {
    if (i >= columns_.size()) return false;
    columns_[i].set_lower_var_bound(v);
    return true;
}

bool lp_storage::set_upper_var_bound(size_t i, double v) {
    if (i >= columns_.size()) return false;
    columns_[i].set_upper_var_bound(v);
    return true;
}

bool lp_storage::set_var_as_free(size_t i) {
    return set_var_bound_info(i, -c_infinity, c_infinity);
}

bool lp_storage::set_var_as_positive(size_t i) {
    return set_var_bound_info(i, 0.0, c_infinity);
}

bool lp_storage::set_var_as_negative(size_t i) {
    return set_var_bound_info(i, -c_infinity, 0.0);
}

bool lp_storage::set_var_as_fixed(size_t i, double v) {
    return set_var_bound_info(i, v, v);
}

// Making a column binary this way also resets its bounds to [0, 1], unlike set_var_as_binary.
bool lp_storage::set_spec_var_type(size_t i, var_type type) {
    if (i >= columns_.size()) return false;
    columns_[i].set_var_type(type);
    if (type == var_type::binary) columns_[i].set_var_bound(0.0, 1.0);
    return true;
}

bool lp_storage::set_var_as_double(size_t i) {
    if (i >= columns_.size()) return false;
    columns_[i].set_double();
    return true;
}

// The bounds are kept until validate_data. A column with the default bounds [0, +inf) then gets
// [0, 1] without a complaint, whereas [0, 5] is corrected and reported.
bool lp_storage::set_var_as_binary(size_t i) {
    if (i >= columns_.size()) return false;
    columns_[i].set_binary();
    return true;
}

bool lp_storage::set_var_as_integer(size_t i) {
    if (i >= columns_.size()) return false;
    columns_[i].set_integer();
    return true;
}

bool lp_storage::set_var_as_semi(size_t i) {
    if (i >= columns_.size()) return false;
    columns_[i].set_semi();
    return true;
}

size_t lp_storage::calc_vars_by_type_count(var_type type) const noexcept {
    return static_cast<size_t>(std::count_if(columns_.begin(), columns_.end(),
                                             [type](const column_info& c) { return c.get_var_type() == type; }));
}

uint64_t lp_storage::find_first_var_of_type(var_type type) const noexcept {
    for (size_t j = 0; j < columns_.size(); ++j)
        if (columns_[j].get_var_type() == type) return j;
    return no_index;
}

// Counts columns whose bounds differ from [0, +inf); a binary column with [0, 1] is therefore
// included.
size_t lp_storage::calc_var_bound_count() const noexcept {
    return static_cast<size_t>(
        std::count_if(columns_.begin(), columns_.end(), [](const column_info& c) { return !c.is_default_bound(); }));
}

bool lp_storage::check_column_infos() const noexcept {
    return std::all_of(columns_.begin(), columns_.end(), [](const column_info& c) { return c.is_valid(); });
}

// For a repeated name the first column keeps the entry and a warning is logged, yet the answer
// stays true; false means there are no columns. The map is not cleared first, so names already in
// it keep their index too.
bool lp_storage::build_var_map() {
    if (columns_.empty()) return false;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const name_t& name = columns_[i].get_name();
        const auto [it, added] = var_map_.emplace(name, i);
        if (!added) {
            log_core(level_type::warning, "build_var_map", __LINE__, [&, first = it->second] {
                return zt::ssb("Column info has duplicate variable names (%s): first column index = %zd; second index = "
                               "%zd",
                               name, static_cast<int64_t>(first), static_cast<int64_t>(i))
                    .c_str();
            });
        }
    }
    return true;
}

size_t lp_storage::get_var_index_by_full_name(const name_t& name) const {
    const auto it = var_map_.find(name);
    return it != var_map_.end() ? it->second : no_index;
}

// Appends one column per item in position order, so that the column index equals the block's
// initial shift plus the position, the sum on which the block's lookups depend. A block x of 2 by
// 3 yields x[0,0], x[0,1], up to x[1,2].
bool lp_storage::create_block_columns(const variable_block_info& block) {
    const zt::math::mdn_shape& shape = block.get_shape();
    const uint64_t items = shape.get_item_count();
    if (items == 0) return false;
    columns_.reserve(columns_.size() + items);
    std::string text;
    std::string column_name;
    for (uint64_t p = 0; p < items; ++p) {
        item_index_text(shape, p, text);
        column_name.assign(block.get_name().c_str());
        column_name += text;
        const size_t index = columns_.size();
        columns_.emplace_back(name_t(column_name), block.get_lower_var_bound(), block.get_upper_var_bound(),
                              block.get_var_block_index(), block.get_var_type());
        // Assignment, so a name already in the map now leads to the newer column, the opposite of
        // build_var_map.
        var_map_[columns_.back().get_name()] = index;
    }
    return true;
}

// Returns the index of the new block. If the name is taken, it returns the existing block's index,
// without comparing shape, type or bounds; a caller that needs them to match has to check.
uint32_t lp_storage::create_variable_block(const name_t& name, const zt::zt_vector<int>& shape, var_type type,
                                           double lower, double upper) {
    if (name.empty() || shape.empty()) {
        log_core(level_type::warning, "create_variable_block", __LINE__, [] {
            return zt::ssb("Variable block name or dimension is empty! No new variable will be added.", "").c_str();
        });
        return c_unknown_var_block;
    }
    if (std::find(shape.begin(), shape.end(), 0) != shape.end()) {
        log_core(level_type::error, "create_variable_block", __LINE__, [&] {
            std::string dims;
            for (int d : shape) dims += " " + std::to_string(d);
            return zt::ssb("Variable block dimension has zero! No new variable will be added. Block dimension: {%s}",
                           dims)
                .c_str();
        });
        return c_unknown_var_block;
    }
    for (const variable_block_info& b : blocks_) {
        if (b.get_name().compare(name) == 0 && b.get_var_block_index() != c_unknown_var_block) {
            log_core(level_type::warning, "create_variable_block", __LINE__, [&] {
                return zt::ssb("Variable block with name <%s> already exists! No new variable will be added. Will be "
                               "returned old block.",
                               name)
                    .c_str();
            });
            return b.get_var_block_index();
        }
    }
    // Negative entries count as 1, a list of more than nine entries leaves every extent at 1.
    zt::math::ushape_t extents;
    extents.fill(1);
    if (shape.size() <= extents.size()) {
        for (size_t k = 0; k < shape.size(); ++k) {
            if (shape[k] > 0) extents[k] = static_cast<uint32_t>(shape[k]);
        }
    }
    // The index is the block's position in blocks_, so the block has to be appended there before
    // another one is created.
    const uint32_t index = static_cast<uint32_t>(blocks_.size());
    variable_block_info block(name, zt::math::mdn_shape(extents), lower, upper, index, type);
    // Taken before the columns are appended; afterwards the column count would already include the
    // block's own items.
    block.set_initial_shift(columns_.size());
    if (!create_block_columns(block)) {
        log_core(level_type::error, "create_variable_block", __LINE__, [&] {
            return zt::ssb("Variable block with name <%s> is empty! No new variable will be added. (Function returns "
                           "block index = -1)",
                           name)
                .c_str();
        });
        return c_unknown_var_block;
    }
    // Stored after its columns exist, so a block without items is not kept and its index stays
    // available.
    blocks_.push_back(block);
    return index;
}

// Compares whole names although a block keeps at most c_name_capacity bytes. A kept name that
// matches is just a candidate: if the block's whole name was recorded, that one must match;
// otherwise the kept name is the whole one and the name sought must fit in 122 bytes. So a
// 130-byte name does not find a block named by exactly its first 122 bytes. The pointer refers to
// the storage's own block and ends with reset_data.
const variable_block_info* lp_storage::find_var_block(const std::string& name) const {
    const name_t kept(name);
    for (const variable_block_info& b : blocks_) {
        if (b.get_name().compare(kept) != 0 || b.get_var_block_index() == c_unknown_var_block) continue;
        const auto whole = long_block_names_.find(b.get_var_block_index());
        if (whole != long_block_names_.end() ? whole->second == name : name.size() <= c_name_capacity) return &b;
    }
    return nullptr;
}

// Creates a block under a name of any length. The clash test has to come first, because
// create_variable_block compares kept names and would hand back the other block as if it were this
// one. The refusal text is filled for a clash alone; other failures show by c_unknown_var_block
// with an empty text.
uint32_t lp_storage::create_named_variable_block(const std::string& name, const zt::zt_vector<int>& shape,
                                                 var_type type, double lower, double upper, std::string& refusal) {
    refusal.clear();
    const name_t kept(name);
    // A block whose kept name is this one's, found by another name: one of the two was cut.
    if (find_var_block(name) == nullptr) {
        for (const variable_block_info& b : blocks_) {
            if (b.get_name().compare(kept) != 0 || b.get_var_block_index() == c_unknown_var_block) continue;
            const auto whole = long_block_names_.find(b.get_var_block_index());
            const std::string other = whole != long_block_names_.end() ? whole->second : b.get_name().c_str();
            refusal = zt::ssb("The variable block <%s> is refused: a block's name holds at most %d bytes, and in them "
                              "it is the name of block %d <%s>: the two blocks would be one.",
                              name, static_cast<int>(c_name_capacity), static_cast<int>(b.get_var_block_index()),
                              other)
                          .c_str();
            log_core(level_type::error, "create_variable_block", __LINE__, [&] { return refusal.c_str(); });
            return c_unknown_var_block;
        }
    }
    const uint32_t index = create_variable_block(kept, shape, type, lower, upper);
    // The whole name is recorded once the block exists, so that find_var_block can later tell it
    // from a name sharing the same first bytes.
    if (index != c_unknown_var_block && name.size() > c_name_capacity) long_block_names_[index] = name;
    return index;
}

const variable_block_info& lp_storage::get_var_block_info(size_t i) const noexcept {
    return i < blocks_.size() ? blocks_[i] : s_default_block;
}

const lp_storage::cell_t& lp_storage::get_cell(size_t i) const noexcept {
    return i < cells_.size() ? cells_[i] : s_default_cell;
}

// Appends without looking for an earlier cell at the same place, so duplicates are kept as
// separate cells. A value such as 1e-16, within 2^-51 of zero, is refused with false.
bool lp_storage::add_cell(size_t row, size_t column, double v) {
    const uint32_t r = static_cast<uint32_t>(row);
    const uint32_t c = static_cast<uint32_t>(column);
    if (r >= rows_.size() || c >= columns_.size() || is_zero_value(v)) return false;
    cells_.emplace_back(r, c, v);
    note_value(v);
    return true;
}

// Swapping with an empty vector releases the memory, which clear() would keep as capacity. The
// noted value range is left as it is.
void lp_storage::clear_cells() {
    std::vector<cell_t>().swap(cells_);
}

void lp_storage::check_cleaning_cells() {
    if (cells_cleaning_) clear_cells();
}

// Grows and never shrinks; the new places hold 0.
void lp_storage::update_objective_size(size_t n) {
    if (objective_.size() < n) objective_.resize(n, 0.0);
}

bool lp_storage::add_objective_item(size_t j, double v) {
    if (j >= columns_.size()) return false;
    // The vector is extended before the zero test, so a zero coefficient still makes the objective
    // non-empty for is_empty. The answer is false then, and a value set earlier for the column
    // stays.
    update_objective_size(j + 1);
    if (is_zero_value(v)) return false;
    objective_[j] = v;
    note_value(v);
    return true;
}

size_t lp_storage::calc_non_zero_objective_cell_count() const noexcept {
    return static_cast<size_t>(
        std::count_if(objective_.begin(), objective_.end(), [](double v) { return !is_zero_value(v); }));
}

// Coefficients replace those already stored for the same columns, and columns the expression does
// not name keep theirs. The name is taken over even when the variable count does not match and the
// answer is false.
bool lp_storage::add_objective_from_expression(const linear_expression& e, const name_t& name) {
    objective_name_ = name.empty() ? e.get_name().c_str() : name.c_str();
    if (e.get_var_count() != columns_.size()) return false;
    // Stored with its own sign, whereas set_row_rhs negates the right-hand side it receives.
    objective_offset_ = e.get_constant();
    for (const auto& cell : e.get_linear_coefficients().get_cells()) {
        if (cell.idx >= columns_.size()) continue;
        update_objective_size(size_t(cell.idx) + 1);
        if (!is_zero_value(cell.value)) {
            objective_[cell.idx] = cell.value;
            note_value(cell.value);
        }
    }
    return !objective_.empty();
}

bool lp_storage::add_objective_quad_item(size_t i, size_t j, double v) {
    // The larger of the two indexes decides, so one comparison covers both.
    if (std::max(i, j) >= columns_.size() || is_zero_value(v)) return false;
    if (!objective_quad_.set_cell(i, j, v, true)) return false;
    note_value(v);
    return true;
}

// The objective is judged by its length, not its values: a vector of zeros counts as present.
bool lp_storage::is_empty() const noexcept {
    return rows_.empty() || columns_.empty() || cells_.empty() || objective_.empty();
}

// Drops the model's contents. The model and objective names, the maximization flag and the cell
// cleaning flag are not touched.
void lp_storage::reset_data() {
    objective_offset_ = 0.0;
    // The inverted range makes the next noted value both minimum and maximum.
    variable_min_ = c_infinity;
    variable_max_ = -c_infinity;
    objective_.clear();
    objective_quad_.clear();
    rows_.clear();
    columns_.clear();
    blocks_.clear();
    long_block_names_.clear();
    var_map_.clear();
    clear_cells();
}

// Repairs columns and rows in place and answers false if a contradiction was corrected. With
// keep_crossed_bounds, crossed column bounds are neither changed nor counted as invalid; crossed
// row borders are repaired in either case.
bool lp_storage::validate_data(bool keep_crossed_bounds) {
    bool valid = true;
    for (column_info& c : columns_) {
        // An integer column whose bounds cross ([1, 0]) keeps them for the bound's own reading (kept
        // or the lower lowered): made a binary fixed at 1, an infeasible model would read as a
        // feasible one, apart from HiGHS's reading.
        if (c.get_lower_var_bound() <= c.get_upper_var_bound()) c.validate_integer();
        // Runs after validate_integer, so a column that has just become binary is checked as one.
        // Both results are computed before they are combined; inside the && chain, one failure
        // would stop the repair of the columns that follow.
        const bool binary_ok = c.validate_binary();
        const bool bound_ok = keep_crossed_bounds || c.validate_bound();
        valid = valid && binary_ok && bound_ok;
    }
    for (row_info& r : rows_) {
        if (!r.validate_border()) valid = false;
    }
    if (!valid) {
        log_core(level_type::warning, "validate_data", __LINE__,
                 [] { return zt::ssb("Validation of LP storage was completed and corrected.", "").c_str(); });
    }
    return valid;
}

// Compares the count read with matrix cells plus non-zero objective coefficients; quadratic items
// are not part of the sum. With 10 expected, 7 cells and 2 coefficients, the message reports a
// difference of 1. On a match the message is left untouched.
bool lp_storage::check_counters(uint64_t expected, std::string& message) const {
    const uint64_t objs = calc_non_zero_objective_cell_count();
    const uint64_t all = objs + cells_.size();
    if (expected == all) return true;
    message = zt::ssb("wrong number of non-zero cells: read cells from lines(%d) != common cell count{ all(%zd) = "
                      "mat(%zd) + objs(%zd) } _ Difference = %d.",
                      static_cast<int>(expected), static_cast<int64_t>(all), static_cast<int64_t>(cells_.size()),
                      static_cast<int64_t>(objs), static_cast<int>(expected - all))
                  .c_str();
    return false;
}

// Without a root or a profiler there is nothing to fill, and the answer is still true.
bool lp_storage::save_statistics(uint64_t unit_id) const {
    zt::global_root* root = zt::global_root::s_instance;
    zt::stat::i_profiler* profiler = root != nullptr ? root->profiler() : nullptr;
    if (profiler == nullptr) return true;
    zt::stat::statistical_unit& unit = profiler->stat(unit_id);
    using zt::stat::dst;
    using zt::stat::ist;
    using zt::stat::sst;
    const auto count = [](size_t n) { return static_cast<int64_t>(n); };
    unit.texts[sst{1}] = model_name_;
    unit.integers[ist{2}] = count(rows_.size());
    unit.integers[ist{3}] = count(columns_.size());
    unit.integers[ist{4}] = count(cells_.size());
    unit.integers[ist{5}] = count(calc_vars_by_type_count(var_type::integer));
    unit.integers[ist{6}] = count(calc_vars_by_type_count(var_type::binary));
    unit.integers[ist{7}] = maximization_ ? 1 : 0;
    unit.integers[ist{8}] = count(calc_non_zero_objective_cell_count());
    unit.integers[ist{9}] = count(get_objective_quad_count());
    unit.integers[ist{10}] = count(calc_non_zero_inf_left_border_count());
    unit.integers[ist{11}] = count(calc_non_zero_inf_right_border_count());
    unit.integers[ist{12}] = count(calc_var_bound_count());
    // The raw range is written: +inf and -inf when no value was noted, where the texts below show
    // 0 and 0.
    unit.reals[dst{2}] = variable_min_;
    unit.reals[dst{3}] = variable_max_;
    // A fraction, not the percentage that the texts show: 6 cells in 12 places give 0.5 here and
    // 50 % there.
    unit.reals[dst{4}] = cell_share(cells_.size(), get_common_cell_count());
    return true;
}

const char* lp_storage::to_string() const {
    const size_t common = get_common_cell_count();
    const double occupancy = cell_share(cells_.size(), common) * 100.0;
    const auto [least, greatest] = noted_range(variable_min_, variable_max_);
    return zt::ssb("<%s>[rows=%zd; cols=%zd]; cells=%zd; non-zero objs=%zd {obj_sense=%s}; (min_v=%.1f; max_v=%.1f); "
                   "{common=%zd; occupancy=%.6f %%}",
                   model_name_, static_cast<int64_t>(rows_.size()), static_cast<int64_t>(columns_.size()),
                   static_cast<int64_t>(cells_.size()), static_cast<int64_t>(calc_non_zero_objective_cell_count()),
                   get_objective_sense_str(), least, greatest, static_cast<int64_t>(common), occupancy)
        .c_str();
}

// The counts come from fresh passes over rows, columns and objective, so the cost grows with the
// model. Types are matched exactly: semi-integer columns are not among the integer variables.
const char* lp_storage::to_string_ex() const {
    const size_t common = get_common_cell_count();
    const double occupancy = cell_share(cells_.size(), common) * 100.0;
    const auto [least, greatest] = noted_range(variable_min_, variable_max_);
    const auto zd = [](size_t n) { return static_cast<int64_t>(n); };
    return zt::ssb("<%s>[rows=%zd; cols=%zd]; cells=%zd; non-zero objs=%zd (quad_obj=%zd) {obj_sense=%s}; "
                   "(min_v=%.1f; max_v=%.1f); {common=%zd; occupancy=%.6f %%; var bounds=%zd; non-zero LHS=%zd, "
                   "non-zero RHS=%zd} (int vars=%zd, bin vars=%zd)",
                   model_name_, zd(rows_.size()), zd(columns_.size()), zd(cells_.size()),
                   zd(calc_non_zero_objective_cell_count()), zd(get_objective_quad_count()), get_objective_sense_str(),
                   least, greatest, zd(common), occupancy, zd(calc_var_bound_count()),
                   zd(calc_non_zero_inf_left_border_count()), zd(calc_non_zero_inf_right_border_count()),
                   zd(calc_vars_by_type_count(var_type::integer)), zd(calc_vars_by_type_count(var_type::binary)))
        .c_str();
}

} // namespace zt::lp
