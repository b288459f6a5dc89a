/*
 * Keeps a float or double table in one vector and runs arithmetic, row and column edits, searches
 * and products on it. The arithmetic methods are thin: whole-matrix ones pass a small lambda to
 * each, apply_same or apply_common, row and column ones to apply_row, apply_col, along_row or
 * along_col, and those helpers hold the loops and shape checks. Refused arithmetic changes
 * nothing, and only the methods that return bool report it. Products and the transpose write to a
 * separate out.
 */
#pragma once
// Dense row-major matrix (float, double): item (r, c) is data[r * cols + c], and the item count is
// always rows * cols. A plain value type; sums accumulate in T in increasing index order from 0.
// get/set and the row/column sums do not check positions. Not synchronised.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "math/num_limits.h"
#include "math/vec.h"

namespace zt::math {

// Logs a refused matrix shape whose item count does not fit into 64 bits.
void log_size_overflow(const char* function, uint64_t rows, uint64_t cols);

// A member that changes the shape has to change data with it, since positions are computed as r *
// cols + c without looking at the vector's size. Copies are deep because the vector owns the
// items.
template <typename T>
class mat_t {
public:
    static constexpr T zero = T(0);

    mat_t() = default;
    // A shape whose item count does not fit into 64 bits is refused (logged) and leaves 0 x 0.
    mat_t(uint64_t r, uint64_t c, T value) {
        uint64_t n;
        if (!fits("mat_t", r, c, n)) return;
        data.assign(n, value);
        rows = r;
        cols = c;
    }

    uint64_t get_item_count() const { return data.size(); }
    uint64_t get_rows() const { return rows; }
    uint64_t get_cols() const { return cols; }
    const T* get_data() const { return data.data(); }
    uint64_t get_index(uint64_t r, uint64_t c) const { return r * cols + c; }
    bool get_row_col_from_index(uint64_t index, uint64_t& r, uint64_t& c) const {
        // Also keeps the division below from meeting cols == 0, as a matrix without columns has no
        // items. With 3 columns, index 7 is row 2, column 1.
        if (index >= data.size()) return false;
        r = index / cols;
        c = index % cols;
        return true;
    }
    // Only 0 x 0 counts as empty; a 0 x 5 shape holds no items but gives false here, and loops
    // over it do nothing.
    bool is_empty() const { return data.empty() && rows == 0 && cols == 0; }
    bool is_square() const { return !data.empty() && rows == cols; }
    bool is_same_size(const mat_t& o) const {
        return data.size() == o.data.size() && rows == o.rows && cols == o.cols;
    }
    const T& get(uint64_t r, uint64_t c) const { return data[r * cols + c]; }
    const T& get_idx(uint64_t i) const { return data[i]; }
    void set(uint64_t r, uint64_t c, T v) { data[r * cols + c] = v; }
    void set_idx(uint64_t i, T v) { data[i] = v; }
    void mul_item_value(uint64_t r, uint64_t c, T v) { data[r * cols + c] *= v; }

    void init(uint64_t r, uint64_t c) {
        uint64_t n;
        if (!fits("init", r, c, n)) {
            // Unlike resize, which keeps the old matrix when refused, this drops the content and
            // leaves 0 x 0, with the vector's memory kept.
            reset(false);
            return;
        }
        rows = r;
        cols = c;
        data.assign(n, zero);
    }
    void create_identity(uint64_t n) {
        init(n, n);
        // init may have refused n x n and left 0 rows; writing the diagonal would then run outside
        // data.
        if (rows != n) return;
        for (uint64_t i = 0; i < n; ++i) data[i * n + i] = T(1);
    }
    // Keeps the top-left block; new items are 0. Works in place when the column count stays.
    void resize(uint64_t new_rows, uint64_t new_cols) {
        uint64_t n;
        if (!fits("resize", new_rows, new_cols, n)) return;
        // With the same column count every item keeps its flat index, so the vector only grows or
        // shrinks at its end: 2 x 3 to 4 x 3 appends 6 zeros.
        if (new_cols == cols) {
            if (new_rows == rows) return;
            const bool shrank = new_rows < rows;
            data.resize(n, zero);
            if (shrank && data.capacity() > data.size()) data.shrink_to_fit();
            rows = new_rows;
            return;
        }
        // A new column count moves items: (1, 0) is index 3 with 3 columns and index 4 with 4. A
        // second vector avoids overwriting items that are not copied yet.
        std::vector<T> d(n, zero);
        const uint64_t nr = std::min(rows, new_rows), nc = std::min(cols, new_cols);
        for (uint64_t r = 0; r < nr; ++r)
            for (uint64_t c = 0; c < nc; ++c) d[r * new_cols + c] = data[r * cols + c];
        data.swap(d);
        rows = new_rows;
        cols = new_cols;
    }
    void reset(bool release) {
        rows = cols = 0;
        data.clear();
        if (release) data.shrink_to_fit();
    }
    void assign_from(const mat_t& o) {
        data = o.data;
        rows = o.rows;
        cols = o.cols;
    }
    void fill_all_zeros() { set_value_to_all(T(0)); }
    void fill_all_ones() { set_value_to_all(T(1)); }
    void set_value_to_all(T v) { each([v](T& x) { x = v; }); }
    // out must be another matrix than the receiver.
    bool get_transposed(mat_t& out) const {
        // out.init overwrites its target before the copy, so writing into the receiver itself
        // would lose the source. In a 2 x 3 matrix, item (0, 2) moves from index 2 to 2 * 2 + 0 =
        // 4.
        if (is_empty() || &out == this) return false;
        out.init(cols, rows);
        for (uint64_t r = 0; r < rows; ++r)
            for (uint64_t c = 0; c < cols; ++c) out.data[c * rows + r] = data[r * cols + c];
        return true;
    }

    // Two matrices without items are not equal by this test. Items are compared with is_near, not
    // with ==.
    bool is_equal(const mat_t& o) const {
        if (data.empty() || o.data.empty() || !is_same_size(o)) return false;
        for (size_t i = 0; i < data.size(); ++i)
            if (!is_near(data[i], o.data[i])) return false;
        return true;
    }
    // True for a matrix without items, since the loop finds nothing against it.
    bool is_all_zero() const {
        for (T x : data)
            if (!is_zero(x)) return false;
        return true;
    }
    // Ones on the main diagonal, zeros elsewhere; the shape need not be square.
    bool is_identity() const {
        if (is_empty()) return false;
        for (uint64_t r = 0; r < rows; ++r)
            for (uint64_t c = 0; c < cols; ++c) {
                const T x = data[r * cols + c];
                if (r == c ? !is_one(x) : !is_zero(x)) return false;
            }
        return true;
    }
    bool ability_multiplicated(const mat_t& o) const {
        return !is_empty() && !o.is_empty() && o.rows == cols;
    }
    T sum_items() const {
        T s = T(0);
        for (T x : data) s += x;
        return s;
    }
    T sum_items_sq() const {
        T s = T(0);
        for (T x : data) s += x * x;
        return s;
    }
    T calc_sum_of_row(uint64_t r) const {
        T s = T(0);
        for (uint64_t c = 0; c < cols; ++c) s += data[r * cols + c];
        return s;
    }
    T calc_sum_of_column(uint64_t c) const {
        T s = T(0);
        for (uint64_t r = 0; r < rows; ++r) s += data[r * cols + c];
        return s;
    }
    // A row outside the matrix also gives 0, so the result alone does not show that the row
    // exists; the sums above make no such check.
    uint64_t get_nonzero_cell_count_in_row(uint64_t r) const {
        if (r >= rows) return 0;
        uint64_t n = 0;
        for (uint64_t c = 0; c < cols; ++c) n += is_zero(data[r * cols + c]) ? 0 : 1;
        return n;
    }
    uint64_t get_nonzero_cell_count_in_column(uint64_t c) const {
        if (c >= cols) return 0;
        uint64_t n = 0;
        for (uint64_t r = 0; r < rows; ++r) n += is_zero(data[r * cols + c]) ? 0 : 1;
        return n;
    }
    // First smallest item in flat order; r and c are written only when one was found.
    T find_min(uint64_t& r, uint64_t& c) const { return find_best(r, c, true); }
    T find_max(uint64_t& r, uint64_t& c) const { return find_best(r, c, false); }

    mat_t& add_num(T v) { return each([v](T& x) { x += v; }); }
    mat_t& sub_num(T v) { return each([v](T& x) { x -= v; }); }
    mat_t& mul_num(T v) { return each([v](T& x) { x *= v; }); }
    // Divides every item (no reciprocal); a zero value changes nothing.
    mat_t& div_num(T v) {
        if (is_zero(v)) return *this;
        return each([v](T& x) { x /= v; });
    }
    // Differing shapes leave the receiver unchanged and still return it, so a caller who needs to
    // know has to ask is_same_size first.
    mat_t& add(const mat_t& o) { return apply_same(o, [](T& a, T b) { a += b; }); }
    mat_t& sub(const mat_t& o) { return apply_same(o, [](T& a, T b) { a -= b; }); }
    mat_t& mul_by_item(const mat_t& o) { return apply_same(o, [](T& a, T b) { a *= b; }); }
    // The divisors are not tested as in div_num: a zero item in o yields an infinity or NaN.
    mat_t& div_by_item(const mat_t& o) { return apply_same(o, [](T& a, T b) { a /= b; }); }
    // The _ex forms work on the top-left block that both matrices have: 3 x 3 with 2 x 5 changes 2
    // rows of 3 items and leaves the third row alone.
    mat_t& add_ex(const mat_t& o) { return apply_common(o, [](T& a, T b) { a += b; }); }
    mat_t& sub_ex(const mat_t& o) { return apply_common(o, [](T& a, T b) { a -= b; }); }
    mat_t& mul_by_item_ex(const mat_t& o) { return apply_common(o, [](T& a, T b) { a *= b; }); }
    mat_t& div_by_item_ex(const mat_t& o) { return apply_common(o, [](T& a, T b) { a /= b; }); }

    // Works on a temporary copy and returns by value, because the reference that add_num gives
    // back dies with that temporary.
    mat_t add_num_new(T v) const { return mat_t(*this).add_num(v); }
    mat_t sub_num_new(T v) const { return mat_t(*this).sub_num(v); }
    mat_t mul_num_new(T v) const { return mat_t(*this).mul_num(v); }
    mat_t div_num_new(T v) const { return mat_t(*this).div_num(v); }
    // An empty matrix when the shapes differ.
    mat_t add_new(const mat_t& o) const { return is_same_size(o) ? mat_t(*this).add(o) : mat_t(); }
    mat_t sub_new(const mat_t& o) const { return is_same_size(o) ? mat_t(*this).sub(o) : mat_t(); }
    mat_t mul_by_item_new(const mat_t& o) const { return is_same_size(o) ? mat_t(*this).mul_by_item(o) : mat_t(); }
    mat_t div_by_item_new(const mat_t& o) const { return is_same_size(o) ? mat_t(*this).div_by_item(o) : mat_t(); }

    bool add_value_row(uint64_t r, T v) { return apply_row(r, v, [](T& a, T b) { a += b; }); }
    bool sub_value_row(uint64_t r, T v) { return apply_row(r, v, [](T& a, T b) { a -= b; }); }
    bool mul_value_row(uint64_t r, T v) { return apply_row(r, v, [](T& a, T b) { a *= b; }); }
    bool div_value_row(uint64_t r, T v) { return apply_row(r, v, [](T& a, T b) { a /= b; }); }
    bool add_value_col(uint64_t c, T v) { return apply_col(c, v, [](T& a, T b) { a += b; }); }
    bool sub_value_col(uint64_t c, T v) { return apply_col(c, v, [](T& a, T b) { a -= b; }); }
    bool mul_value_col(uint64_t c, T v) { return apply_col(c, v, [](T& a, T b) { a *= b; }); }
    bool div_value_col(uint64_t c, T v) { return apply_col(c, v, [](T& a, T b) { a /= b; }); }

    // Along the row from (r, c): as many items as fit and as v holds.
    bool set_values_row(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_row(r, c, v, [](T& a, T b) { a = b; }); }
    bool add_values_row(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_row(r, c, v, [](T& a, T b) { a += b; }); }
    bool sub_values_row(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_row(r, c, v, [](T& a, T b) { a -= b; }); }
    bool mul_values_row(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_row(r, c, v, [](T& a, T b) { a *= b; }); }
    bool div_values_row(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_row(r, c, v, [](T& a, T b) { a /= b; }); }
    // Down the column from (r, c).
    bool set_values_col(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_col(r, c, v, [](T& a, T b) { a = b; }); }
    bool add_values_col(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_col(r, c, v, [](T& a, T b) { a += b; }); }
    bool sub_values_col(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_col(r, c, v, [](T& a, T b) { a -= b; }); }
    bool mul_values_col(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_col(r, c, v, [](T& a, T b) { a *= b; }); }
    bool div_values_col(uint64_t r, uint64_t c, const vec_t<T>& v) { return along_col(r, c, v, [](T& a, T b) { a /= b; }); }

    bool get_row_data(uint64_t r, vec_t<T>& out) const {
        if (r >= rows) return false;
        out.data.resize(cols, zero);
        for (uint64_t c = 0; c < cols; ++c) out.data[c] = data[r * cols + c];
        return true;
    }
    bool get_column_data(uint64_t c, vec_t<T>& out) const {
        if (c >= cols) return false;
        out.data.resize(rows, zero);
        for (uint64_t r = 0; r < rows; ++r) out.data[r] = data[r * cols + c];
        return true;
    }
    // out = this * o; out must differ from both operands (which may be one matrix).
    bool mult(mat_t& out, const mat_t& o) const {
        // out is cleared before the product is computed, so it may not be an operand; this and o
        // are only read and may be the same.
        if (is_empty() || o.is_empty() || o.rows != cols || &out == this || &out == &o) return false;
        out.reset(false);
        out.init(rows, o.cols);
        for (uint64_t i = 0; i < rows; ++i)
            for (uint64_t j = 0; j < o.cols; ++j) {
                T s = T(0);
                // Row i of this times column j of o, each side stepping by its own column count.
                // The row (1, 2) times the column (3, 4) gives 1 * 3 + 2 * 4 = 11.
                for (uint64_t k = 0; k < cols; ++k) s += data[i * cols + k] * o.data[k * o.cols + j];
                out.data[i * o.cols + j] = s;
            }
        return true;
    }
    // One call of out per row: each item with "%<precision + 4>.<precision>g", the separator after
    // every item but the last (each piece cut to 27 characters), then ";". No call without rows.
    void data_to_log(const std::function<void(const char*)>& out, const char* separator, int precision) const;
    // out = transpose(this) * v, one item per column; v must hold one item per row.
    bool mult_tr(vec_t<T>& out, const vec_t<T>& v) const {
        if (is_empty() || v.data.empty() || v.data.size() != rows || &out == &v) return false;
        out.data.resize(cols, zero);
        for (uint64_t i = 0; i < cols; ++i) {
            T s = T(0);
            // Walks down column i directly, so no transposed matrix is built: rows (1, 2) and (3,
            // 4) with v = (1, 1) give 4 and 6.
            for (uint64_t k = 0; k < rows; ++k) s += data[k * cols + i] * v.data[k];
            out.data[i] = s;
        }
        return true;
    }

private:
    std::vector<T> data;
    uint64_t rows = 0;
    uint64_t cols = 0;

    // Puts r * c into n and tells whether it fits: 2^32 by 2^32 is 2^64, one more than 64 bits
    // hold, so it is logged and refused. After false, n holds the wrapped value and must not be
    // used.
    static bool fits(const char* function, uint64_t r, uint64_t c, uint64_t& n) {
        if (!__builtin_mul_overflow(r, c, &n)) return true;
        log_size_overflow(function, r, c);
        return false;
    }
    template <typename F>
    mat_t& each(F f) {
        for_all(data, f);
        return *this;
    }
    T find_best(uint64_t& r, uint64_t& c, bool smallest) const {
        T best;
        const uint64_t at = find_extreme(data, smallest, best, [](T x) { return x; });
        // no_index means that nothing was found; r and c then stay as the caller had them. A found
        // item implies at least one column, so the division is defined.
        if (at != no_index) {
            r = at / cols;
            c = at % cols;
        }
        return best;
    }
    // The lambdas take the other item by value, so o may be the receiver itself: m.add(m) doubles
    // each item.
    template <typename F>
    mat_t& apply_same(const mat_t& o, F f) {
        if (!is_same_size(o)) return *this;
        for (size_t i = 0; i < data.size(); ++i) f(data[i], o.data[i]);
        return *this;
    }
    template <typename F>
    mat_t& apply_common(const mat_t& o, F f) {
        const uint64_t nr = std::min(rows, o.rows), nc = std::min(cols, o.cols);
        // Each side needs its own column count in the index, as one position lies at different
        // flat indexes when the widths differ.
        for (uint64_t r = 0; r < nr; ++r)
            for (uint64_t c = 0; c < nc; ++c) f(data[r * cols + c], o.data[r * o.cols + c]);
        return *this;
    }
    template <typename F>
    bool apply_row(uint64_t r, T v, F f) {
        if (r >= rows) return false;
        for (uint64_t c = 0; c < cols; ++c) f(data[r * cols + c], v);
        return true;
    }
    template <typename F>
    bool apply_col(uint64_t c, T v, F f) {
        if (c >= cols) return false;
        for (uint64_t r = 0; r < rows; ++r) f(data[r * cols + c], v);
        return true;
    }
    template <typename F>
    bool along_row(uint64_t r, uint64_t c, const vec_t<T>& v, F f) {
        if (r >= rows || c >= cols) return false;
        // c < cols was checked, so cols - c cannot wrap. From column 3 of 5, a v of 4 items
        // changes 2; the rest is ignored and the result is still true.
        const uint64_t n = std::min<uint64_t>(cols - c, v.data.size());
        for (uint64_t k = 0; k < n; ++k) f(data[r * cols + c + k], v.data[k]);
        return true;
    }
    template <typename F>
    bool along_col(uint64_t r, uint64_t c, const vec_t<T>& v, F f) {
        if (r >= rows || c >= cols) return false;
        const uint64_t n = std::min<uint64_t>(rows - r, v.data.size());
        // One row down is cols items further on, so (r + k) * cols + c stays in column c.
        for (uint64_t k = 0; k < n; ++k) f(data[(r + k) * cols + c], v.data[k]);
        return true;
    }
};

// Files that include this header use the instantiations in mat.cpp instead of making their own.
extern template class mat_t<float>;
extern template class mat_t<double>;

}  // namespace zt::math
