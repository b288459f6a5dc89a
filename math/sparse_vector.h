#pragma once
// Sparse cells and sparse vectors (float, double).
// sparse_vector_t invariant, kept by every operation: cells in strictly ascending index order and
// every index below full_size (indexes are below 2^32). Cells may hold values that pass the zero
// test (products can make them); set_cell never stores one. Single-cell access is a binary search,
// merges are single passes over both cell lists. Sums run in cell order from 0, in T.
// Plain value types; one thread at a time per vector.
#include <cstdint>
#include <string>
#include <vector>

#include "math/num_limits.h"
#include "math/vec.h"

namespace zt::math {

template <typename T>
struct sparse_cell_t {
    T value = T(0);
    uint32_t idx = 0;

    sparse_cell_t() = default;
    // Keeps the low 32 bits of the index.
    sparse_cell_t(uint64_t index, T v) : value(v), idx(static_cast<uint32_t>(index)) {}
    bool operator<(const sparse_cell_t& o) const { return idx < o.idx; }
};

template <typename T>
struct matrix_cell_t {
    uint32_t row = 0;
    uint32_t col = 0;
    T value = T(0);

    matrix_cell_t() = default;
    // Keeps the low 32 bits of row and column.
    matrix_cell_t(uint64_t r, uint64_t c, T v) : row(static_cast<uint32_t>(r)), col(static_cast<uint32_t>(c)), value(v) {}
};

template <typename T>
class sparse_vector_t {
public:
    using cell_type = sparse_cell_t<T>;

    sparse_vector_t() { cells.reserve(8); }
    // One cell per item that fails the zero test.
    explicit sparse_vector_t(const vec_t<T>& dense);

    uint64_t get_full_size() const { return full_size; }
    // Cells at or past the new length are dropped.
    void set_full_size(uint64_t length);
    uint64_t get_cell_count() const { return cells.size(); }
    uint64_t get_nonzero_cell_count() const;
    bool is_empty() const { return cells.empty() || full_size == 0; }
    void reserve_cells(uint64_t count) { cells.reserve(count); }
    void clear(bool reset_size) {
        cells.clear();
        if (reset_size) full_size = 0;
    }
    void assign_from(const sparse_vector_t& o) {
        cells = o.cells;
        full_size = o.full_size;
    }
    // Replaces the cells by the non-zero items of the dense vector; full_size = its length.
    void set_data(const vec_t<T>& dense);
    const std::vector<cell_type>& get_cells() const { return cells; }

    bool get_cell(uint64_t index, T& value) const;
    // grow lengthens full_size to index + 1 when needed; without grow an index at or past
    // full_size is refused. A zero value removes the cell (false when there is none).
    bool set_cell(uint64_t index, T value, bool grow);
    bool delete_cell(uint64_t index);
    // A product that passes the zero test removes the cell.
    bool mul_cell_value(uint64_t index, T factor);

    T sum_items() const;
    T length_sq() const;
    T length() const;
    T dot(const sparse_vector_t& o) const;
    T dot_dense(const vec_t<T>& dense) const;
    T find_min(uint64_t& index) const;
    T find_max(uint64_t& index) const;
    bool is_equal(const sparse_vector_t& o) const;
    bool get_full_vector(vec_t<T>& out) const;

    sparse_vector_t& add(const sparse_vector_t& o);
    sparse_vector_t& sub(const sparse_vector_t& o);
    sparse_vector_t& mul_num(T k);
    sparse_vector_t& div_num(T k);
    sparse_vector_t& minus();

    sparse_vector_t add_new(const sparse_vector_t& o) const;
    sparse_vector_t sub_new(const sparse_vector_t& o) const;
    sparse_vector_t mul_num_new(T k) const { return sparse_vector_t(*this).mul_num(k); }
    sparse_vector_t div_num_new(T k) const { return sparse_vector_t(*this).div_num(k); }
    sparse_vector_t minus_new() const { return sparse_vector_t(*this).minus(); }
    sparse_vector_t mul_by_item_new(const sparse_vector_t& o) const;
    sparse_vector_t mul_by_item_new_dense(const vec_t<T>& v) const;

    // out = v + this, out = this - v; false (out untouched) when v's length differs from full_size.
    bool add_new_dense(vec_t<T>& out, const vec_t<T>& v) const;
    bool sub_new_dense(vec_t<T>& out, const vec_t<T>& v) const;

    // Summary text from this file's message ring.
    const char* to_string() const;
    void data_with_index_to_string(std::string& text) const;
    void full_data_to_string(std::string& text) const;

private:
    std::vector<cell_type> cells;
    uint64_t full_size = 0;

    // First cell whose index is not below index.
    typename std::vector<cell_type>::const_iterator lower(uint64_t index) const;
    typename std::vector<cell_type>::iterator lower(uint64_t index);
    sparse_vector_t negated() const;
    // Merge of two ascending lists: single cells are copied, a sum is kept when it is not zero.
    static void merge_sum(std::vector<cell_type>& out, const std::vector<cell_type>& a, const std::vector<cell_type>& b);
};

extern template struct sparse_cell_t<float>;
extern template struct sparse_cell_t<double>;
extern template struct matrix_cell_t<float>;
extern template struct matrix_cell_t<double>;
extern template class sparse_vector_t<float>;
extern template class sparse_vector_t<double>;

}  // namespace zt::math
