// Scaling, sums, outer product and the products of the sparse matrix with dense vectors.
#include <algorithm>

#include "core/static_string.h"
#include "math/math_log.h"
#include "math/sparse_matrix.h"

namespace zt::math {

namespace {
// The log formats use the signed %zd, so unsigned 64-bit counts are cast before they are passed. A
// value above the int64_t maximum would print as negative.
inline int64_t zd(uint64_t v) { return static_cast<int64_t>(v); }
}  // namespace

// Scaling by zero empties the matrix through clear(), which keeps the row and column counts,
// rather than storing a zero in each cell. With another factor only the values change. The mesh
// holds column numbers and positions but no values, so it stays valid without a rebuild.
template <typename T>
void sparse_matrix_t<T>::mul_num(T k) {
    if (is_zero(k)) {
        clear();
        return;
    }
    for (block_type& b : columns)
        for (sparse_cell_t<T>& c : b) c.value *= k;
}

template <typename T>
sparse_matrix_t<T> sparse_matrix_t<T>::mul_num_new(T k) const {
    sparse_matrix_t r(*this);
    r.mul_num(k);
    return r;
}

// Reaches the cells of one row through its mesh list, so the mesh must match the columns when this
// is called. Items that point past a column or block are skipped. Cells are scaled in place and
// keep their positions.
template <typename T>
void sparse_matrix_t<T>::mul_row_by_value(uint64_t row, T k) {
    if (row >= get_rows()) {
        const uint64_t rows = get_rows();
        log_error("mul_row_by_value", __LINE__, [row, rows] {
            return zt::ssb("Row <%zd> is outside the matrix of %zd rows.", zd(row), zd(rows)).c_str();
        });
        return;
    }
    for (const mesh_item& it : mesh[row])
        if (it.col < columns.size() && it.pos < columns[it.col].size()) columns[it.col][it.pos].value *= k;
}

// Works on the column block directly and needs no mesh. The cells keep their order and number, so
// the mesh remains valid.
template <typename T>
void sparse_matrix_t<T>::mul_col_by_value(uint64_t col, T k) {
    if (col >= get_cols()) {
        const uint64_t cols = get_cols();
        log_error("mul_col_by_value", __LINE__, [col, cols] {
            return zt::ssb("Column <%zd> is outside the matrix of %zd columns.", zd(col), zd(cols)).c_str();
        });
        return;
    }
    for (sparse_cell_t<T>& c : columns[col]) c.value *= k;
}

// Adds other into this matrix, growing it first if other has more rows or columns. Columns that
// are empty in other are left as they are. The mesh is rebuilt once at the end, because merged
// cells may sit at new positions, and the result is that of the rebuild. Values that cancel, such
// as 3 and -3, stay as a stored cell of value 0 and still count in cell_count.
template <typename T>
bool sparse_matrix_t<T>::add_with(const sparse_matrix_t& other) {
    // When the matrix is added to itself the sum runs against a copy. The copy has another
    // address, so the recursion goes one level deep and each stored value is doubled.
    if (&other == this) {
        const sparse_matrix_t copy(other);
        return add_with(copy);
    }
    if (get_cols() < other.get_cols()) columns.resize(other.get_cols());
    if (get_rows() < other.get_rows()) mesh.resize(other.get_rows());
    // Both blocks are ascending by row, so one two-pointer pass sums the common rows and places the
    // new cells where appending and sorting would put them.
    block_type merged;
    for (uint64_t c = 0; c < other.get_cols(); ++c) {
        const block_type& ob = other.columns[c];
        if (ob.empty()) continue;
        block_type& b = columns[c];
        merged.clear();
        merged.reserve(b.size() + ob.size());
        size_t i = 0;
        // With rows {1, 4} in b and {2, 4} in ob, row 1 is copied, row 2 is inserted and counted,
        // and the two values of row 4 are summed into one cell. The result is {1, 2, 4} and
        // cell_count rises by one.
        for (const sparse_cell_t<T>& w : ob) {
            while (i < b.size() && b[i].idx < w.idx) merged.push_back(b[i++]);
            if (i < b.size() && b[i].idx == w.idx) {
                merged.push_back(b[i++]);
                merged.back().value += w.value;
            } else {
                merged.push_back(w);
                ++cell_count;
            }
        }
        // The cells of b behind the last row of ob have not been visited yet and would be lost
        // without this append. The swap then leaves the old block in merged, where the next column
        // clears and reuses it.
        merged.insert(merged.end(), b.begin() + i, b.end());
        b.swap(merged);
    }
    return rebuild_mesh_from_column_data();
}

template <typename T>
sparse_matrix_t<T> sparse_matrix_t<T>::add_new(const sparse_matrix_t& other) const {
    sparse_matrix_t r(*this);
    r.add_with(other);
    return r;
}

// Negates a copy of other and adds it, so a cell held only by other appears in the result with its
// sign flipped. Neither operand is changed.
template <typename T>
sparse_matrix_t<T> sparse_matrix_t<T>::sub_new(const sparse_matrix_t& other) const {
    sparse_matrix_t neg(other);
    for (block_type& b : neg.columns)
        for (sparse_cell_t<T>& c : b) c.value = -c.value;
    sparse_matrix_t r(*this);
    r.add_with(neg);
    return r;
}

// Builds the outer product in which cell [a.idx, b.idx] is the product of a cell of u and a cell
// of v. For example, u holding 2 at row 1 and v holding 5 at column 3 give 10 at [1, 3]. If a size
// is zero or init refuses the shape, the matrix keeps its former content and is still returned, so
// the return value does not reveal the failure.
template <typename T>
sparse_matrix_t<T>& sparse_matrix_t<T>::rectangular_product(const sparse_vector_t<T>& u, const sparse_vector_t<T>& v) {
    const uint64_t rows = u.get_full_size(), cols = v.get_full_size();
    if (rows == 0 || cols == 0) {
        log_error("init", __LINE__, [rows, cols] {
            return zt::ssb("Amount of rows (%zd) or columns (%zd) is zero.", zd(rows), zd(cols)).c_str();
        });
        return *this;
    }
    if (!init(u.get_cell_count() * v.get_cell_count(), rows, cols)) return *this;
    for (const sparse_cell_t<T>& a : u.get_cells())
        for (const sparse_cell_t<T>& b : v.get_cells()) {
            const T p = b.value * a.value;
            // A product of two non-zero values can still underflow to zero, and such a cell is not
            // stored.
            if (!is_zero(p)) load_cell(a.idx, b.idx, p);
        }
    // load_cell fills only the columns, so the row lists are empty until this call.
    rebuild_mesh_from_column_data();
    return *this;
}

// Computes A*b row by row through the mesh, which must match the columns. On failure res is left
// untouched. An empty matrix or an empty b returns false without a log entry, while a wrong size
// or a shared vector is logged.
template <typename T>
bool sparse_matrix_t<T>::mult(vec_t<T>& res, const vec_t<T>& b) const {
    if (get_common_cell_count() == 0 || cell_count == 0 || b.is_empty()) return false;
    if (b.get_item_count() != get_cols()) {
        const uint64_t cols = get_cols(), size = b.get_item_count();
        log_error("mult", __LINE__, [cols, size] {
            return zt::ssb("Matrix multiplication {res = A*b}: A.cols(%zd) != b.size(%zd)", zd(cols), zd(size)).c_str();
        });
        return false;
    }
    // res is overwritten with zeros before b is read, so sharing one vector would destroy the
    // input.
    if (&res == &b) {
        log_error("mult", __LINE__, [] { return "Matrix multiplication {res = A*b}:  res == b"; });
        return false;
    }
    res.data.assign(get_rows(), vec_t<T>::zero);
    const T* x = b.data.data();
    for (size_t i = 0; i < mesh.size(); ++i) {
        T s = T(0);
        // An item {col 3, pos 0} adds columns[3][0].value * x[3] to the sum of this row.
        for (const mesh_item& it : mesh[i]) {
            const block_type& blk = columns[it.col];
            if (it.pos < blk.size()) s += blk[it.pos].value * x[it.col];
        }
        res.data[i] = s;
    }
    return true;
}

// Computes b*A, one dot product of b with each column. It reads the column blocks alone, so unlike
// mult it does not depend on the mesh.
template <typename T>
bool sparse_matrix_t<T>::btran(vec_t<T>& res, const vec_t<T>& b) const {
    if (get_common_cell_count() == 0 || cell_count == 0 || b.is_empty()) return false;
    if (b.get_item_count() != get_rows()) {
        const uint64_t rows = get_rows(), size = b.get_item_count();
        log_error("btran", __LINE__, [rows, size] {
            return zt::ssb("Matrix multiplication {res = b*A}: A.rows(%zd) != b.size(%zd)", zd(rows), zd(size)).c_str();
        });
        return false;
    }
    if (&res == &b) {
        log_error("btran", __LINE__, [] { return "Matrix multiplication {res = b*A}:  res == b"; });
        return false;
    }
    res.data.assign(get_cols(), vec_t<T>::zero);
    const T* x = b.data.data();
    for (size_t j = 0; j < columns.size(); ++j) {
        T s = T(0);
        for (const sparse_cell_t<T>& c : columns[j]) s += x[c.idx] * c.value;
        res.data[j] = s;
    }
    return true;
}

// Returns the product of one row with x, using the mesh. A zero result can mean a true zero, an
// empty matrix or vector, a row outside the matrix, or an x that is too short; only the last is
// logged. An x longer than the column count is accepted and its tail is ignored.
template <typename T>
T sparse_matrix_t<T>::dot_by_row(uint64_t row, const vec_t<T>& x) const {
    if (get_common_cell_count() == 0 || cell_count == 0 || x.is_empty() || row >= get_rows()) return T(0);
    // The row's cells read x at their columns, so x needs an entry per column.
    if (x.get_item_count() < get_cols()) {
        const uint64_t cols = get_cols(), size = x.get_item_count();
        log_error("dot_by_row", __LINE__, [cols, size] {
            return zt::ssb("Dot {d = row*x}: A.rows(%zd) != x.size(%zd)", zd(cols), zd(size)).c_str();
        });
        return T(0);
    }
    T s = T(0);
    for (const mesh_item& it : mesh[row]) {
        const block_type& blk = columns[it.col];
        if (it.pos < blk.size()) s += blk[it.pos].value * x.data[it.col];
    }
    return s;
}

// Column counterpart of dot_by_row with the same zero results, but read straight from the block
// without the mesh.
template <typename T>
T sparse_matrix_t<T>::dot_by_column(uint64_t col, const vec_t<T>& x) const {
    if (get_common_cell_count() == 0 || cell_count == 0 || x.is_empty() || col >= get_cols()) return T(0);
    // The column's cells read x at their rows, so x needs an entry per row.
    if (x.get_item_count() < get_rows()) {
        const uint64_t rows = get_rows(), size = x.get_item_count();
        log_error("dot_by_column", __LINE__, [rows, size] {
            return zt::ssb("Dot {d = col*x}: A.cols(%zd) != x.size(%zd)", zd(rows), zd(size)).c_str();
        });
        return T(0);
    }
    T s = T(0);
    for (const sparse_cell_t<T>& c : columns[col]) s += x.data[c.idx] * c.value;
    return s;
}

template <typename T>
T sparse_matrix_t<T>::sum_items() const {
    T s = T(0);
    for (const block_type& b : columns)
        for (const sparse_cell_t<T>& c : b) s += c.value;
    return s;
}

// Adds the squares of the stored values, which is the square of the Frobenius norm; no root is
// taken.
template <typename T>
T sparse_matrix_t<T>::sum_items_sq() const {
    T s = T(0);
    for (const block_type& b : columns)
        for (const sparse_cell_t<T>& c : b) s += c.value * c.value;
    return s;
}

// The member templates are defined in a source file, so other translation units can link only to
// the instantiations made here. A new method in this file needs a line in this list, and a new
// value type needs its own use of the macro.
#define TVX_SPARSE_MATRIX_ARITH(T)                                                                          \
    template void sparse_matrix_t<T>::mul_num(T);                                                           \
    template sparse_matrix_t<T> sparse_matrix_t<T>::mul_num_new(T) const;                                   \
    template void sparse_matrix_t<T>::mul_row_by_value(uint64_t, T);                                        \
    template void sparse_matrix_t<T>::mul_col_by_value(uint64_t, T);                                        \
    template bool sparse_matrix_t<T>::add_with(const sparse_matrix_t<T>&);                                  \
    template sparse_matrix_t<T> sparse_matrix_t<T>::add_new(const sparse_matrix_t<T>&) const;               \
    template sparse_matrix_t<T> sparse_matrix_t<T>::sub_new(const sparse_matrix_t<T>&) const;               \
    template sparse_matrix_t<T>& sparse_matrix_t<T>::rectangular_product(const sparse_vector_t<T>&,         \
                                                                         const sparse_vector_t<T>&);        \
    template bool sparse_matrix_t<T>::mult(vec_t<T>&, const vec_t<T>&) const;                               \
    template bool sparse_matrix_t<T>::btran(vec_t<T>&, const vec_t<T>&) const;                              \
    template T sparse_matrix_t<T>::dot_by_row(uint64_t, const vec_t<T>&) const;                             \
    template T sparse_matrix_t<T>::dot_by_column(uint64_t, const vec_t<T>&) const;                          \
    template T sparse_matrix_t<T>::sum_items() const;                                                       \
    template T sparse_matrix_t<T>::sum_items_sq() const;

TVX_SPARSE_MATRIX_ARITH(float)
TVX_SPARSE_MATRIX_ARITH(double)

}  // namespace zt::math
