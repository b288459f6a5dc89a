#pragma once
// Column-block sparse matrix (float, double) with a per-row mesh.
//
// Storage: one block per column holding (value, row) cells in strictly ascending row order, and one
// list per row of (column, position in that column's block) items, the mesh, so the matrix can be
// walked by column and by row without a second copy of the values. Between operations:
//   1. blocks are strictly ascending by row; 2. every cell has exactly one mesh item in its row's
//   list and the mesh holds nothing else; 3. cell_count = sum of block lengths = sum of list
//   lengths; 4. every cell's row is below the row count.
// load_cell/load_cells write the blocks only: the mesh is stale until rebuild_mesh_from_column_data.
// Rows and columns are counted in 32 bits: counts above 2^32 - 1 and positions outside the matrix
// are refused with an error line. Bulk loading and the products are O(nnz log nnz) / O(nnz).
// Errors are logged under module core with the operation's name. One thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "core/zt_vector.h"
#include "math/sparse_vector.h"
#include "math/vec.h"

namespace zt::math {

template <typename T>
using sparse_block_t = zt::zt_vector<sparse_cell_t<T>>;

struct mesh_item {
    uint32_t col = 0;
    uint32_t pos = 0;
    bool operator<(const mesh_item& o) const { return col < o.col; }
};

template <typename T>
class sparse_matrix_t {
public:
    using block_type = sparse_block_t<T>;
    using row_list = std::vector<mesh_item>;
    // Largest number of rows or columns a matrix may have.
    static constexpr uint64_t max_extent = 0xFFFFFFFFull;

    // Shape and whole-matrix operations.
    bool init(uint64_t cell_count, uint64_t rows, uint64_t cols);
    void create_identity(uint64_t n);
    void clear();
    void destroy();
    void assign_from(const sparse_matrix_t& other) { *this = other; }
    void update_row_count(uint64_t n);
    void update_column_count(uint64_t n);
    bool rebuild_mesh_from_column_data();
    void set_initial_cell_count(uint64_t n) { initial_cell_count = n; }

    // Queries.
    uint64_t get_cell_count() const { return cell_count; }
    uint64_t get_initial_cell_count() const { return initial_cell_count; }
    uint64_t get_rows() const { return mesh.size(); }
    uint64_t get_cols() const { return columns.size(); }
    uint64_t get_common_cell_count() const { return get_rows() * get_cols(); }
    uint64_t calc_cell_count_by_rows() const;
    uint64_t calc_cell_count_by_columns() const;
    uint64_t get_nonzero_cell_count_in_column(uint64_t col) const { return col < get_cols() ? columns[col].size() : 0; }
    uint64_t get_nonzero_cell_count_in_row(uint64_t row) const { return row < get_rows() ? mesh[row].size() : 0; }
    // Outside the matrix a column or row counts as empty.
    bool is_column_empty(uint64_t col) const { return col >= get_cols() || columns[col].empty(); }
    bool is_row_empty(uint64_t row) const { return row >= get_rows() || mesh[row].empty(); }
    // An empty block for a column outside the matrix.
    const block_type& get_block(uint64_t col) const;
    T get(uint64_t row, uint64_t col) const;
    bool get_cell(T& out, uint64_t row, uint64_t col) const;
    bool get_row_data(uint64_t row, vec_t<T>& out) const;
    // Calls f(col, value) for the cells of the row in its list's order (ascending columns after a
    // rebuild of the mesh) while f returns true; a stale item ends the walk. O(cells of the row).
    template <class F>
    void for_each_in_row(uint64_t row, F&& f) const {
        if (row >= get_rows()) return;
        for (const mesh_item& it : mesh[row]) {
            T value;
            if (!item_value(it, value) || !f(static_cast<uint64_t>(it.col), value)) return;
        }
    }
    bool get_column_data(uint64_t col, vec_t<T>& out) const;

    // Cell operations.
    bool load_cell(uint64_t row, uint64_t col, T value);
    // Loads many cells at once, as load_cell on each in order would (zeros skipped, the first value
    // of a repeated position stays, each repeat logged): buckets by column, then sorts stably by row.
    // Returns the number of cells stored. The mesh is left stale.
    uint64_t load_cells(const std::vector<matrix_cell_t<T>>& cells);
    bool set_cell(uint64_t row, uint64_t col, T value, bool grow);
    void set(uint64_t row, uint64_t col, T value) { set_cell(row, col, value, true); }
    bool mul_cell_value(uint64_t row, uint64_t col, T factor);

    // Row and column edits.
    bool clear_row(uint64_t row);
    bool clear_column(uint64_t col);
    bool delete_row(uint64_t row);
    bool delete_column(uint64_t col);
    bool swap_rows(uint64_t a, uint64_t b);
    bool swap_cols(uint64_t a, uint64_t b);

    // Arithmetic, products and transforms.
    void mul_num(T k);
    sparse_matrix_t mul_num_new(T k) const;
    void mul_row_by_value(uint64_t row, T k);
    void mul_col_by_value(uint64_t col, T k);
    bool add_with(const sparse_matrix_t& other);
    sparse_matrix_t add_new(const sparse_matrix_t& other) const;
    sparse_matrix_t sub_new(const sparse_matrix_t& other) const;
    sparse_matrix_t& rectangular_product(const sparse_vector_t<T>& u, const sparse_vector_t<T>& v);
    // res = A * b, summed per row in mesh order; res must be another vector than b.
    bool mult(vec_t<T>& res, const vec_t<T>& b) const;
    bool ftran(vec_t<T>& res, const vec_t<T>& b) const { return mult(res, b); }
    // res = b^T * A, summed per column in block order.
    bool btran(vec_t<T>& res, const vec_t<T>& b) const;
    // x needs an entry per column (row product) or per row (column product).
    T dot_by_row(uint64_t row, const vec_t<T>& x) const;
    T dot_by_column(uint64_t col, const vec_t<T>& x) const;
    T sum_items() const;
    T sum_items_sq() const;

    // Text forms and checks; the str forms append to str.
    const char* to_string() const;
    void row_to_string(std::string& str, uint64_t row, bool from_columns) const;
    void data_to_string(std::string& str, bool from_columns) const;
    void storage_column_to_string(std::string& str) const;
    bool check_cell_counters() const;

private:
    uint64_t cell_count = 0;
    uint64_t initial_cell_count = 0;
    std::vector<block_type> columns;
    std::vector<row_list> mesh;

    // Position of the cell of row in block col, or the block length when there is none.
    size_t find_in_block(uint64_t col, uint64_t row) const;
    // The value a mesh item references; false when the item points outside its block (stale mesh).
    bool item_value(const mesh_item& it, T& value) const;
    void add_mesh_item(uint64_t row, uint64_t col, uint64_t pos);
    // Removes the first item of the row's list that names col; false when there is none.
    bool remove_mesh_item(uint64_t row, uint32_t col);
    // Adds delta to the pos of the items naming col for the cells at positions from.. of block col.
    void shift_positions(uint64_t col, size_t from, int delta);
    // Erases the cell at position p of block col with its mesh item.
    void erase_cell(uint64_t col, size_t p);
    bool check_position(const char* function, int line, uint64_t row, uint64_t col) const;
    static bool check_extent(const char* function, int line, uint64_t rows, uint64_t cols);
};

// The members defined out of line are instantiated for float and double in the matrix's sources.

}  // namespace zt::math
