// Shaping, cell operations, mesh upkeep and row/column edits of the column-block sparse matrix.
#include <algorithm>
#include <numeric>

#include "core/static_string.h"
#include "math/math_log.h"
#include "math/sparse_matrix.h"
#include "math/value_text.h"

namespace zt::math {

namespace {
inline int64_t zd(uint64_t v) { return static_cast<int64_t>(v); }
}  // namespace

// The limit itself is allowed: rows equal to max_extent pass. Mesh items hold column and position
// as uint32_t, so larger extents could not be represented there.
template <typename T>
bool sparse_matrix_t<T>::check_extent(const char* function, int line, uint64_t rows, uint64_t cols) {
    if (rows <= max_extent && cols <= max_extent) return true;
    log_error(function, line, [rows, cols] {
        return zt::ssb("Amount of rows (%zd) or columns (%zd) does not fit into 32 bits.", zd(rows), zd(cols)).c_str();
    });
    return false;
}

// Bounds test that also writes the log entry, under the function name and line handed in by the
// caller. Callers that get false can return at once without logging again.
template <typename T>
bool sparse_matrix_t<T>::check_position(const char* function, int line, uint64_t row, uint64_t col) const {
    if (row < get_rows() && col < get_cols()) return true;
    const uint64_t rows = get_rows(), cols = get_cols();
    log_error(function, line, [row, col, rows, cols] {
        return zt::ssb("Cell [%zd, %zd] is outside the matrix of %zd rows and %zd columns.", zd(row), zd(col), zd(rows),
                       zd(cols))
            .c_str();
    });
    return false;
}

// Gives the matrix a new shape without cells. Both checks come before anything is changed, so a
// refused shape leaves the old content in place.
template <typename T>
bool sparse_matrix_t<T>::init(uint64_t count, uint64_t rows, uint64_t cols) {
    if (rows == 0 || cols == 0) {
        log_error("init", __LINE__, [rows, cols] {
            return zt::ssb("Amount of rows (%zd) or columns (%zd) is zero.", zd(rows), zd(cols)).c_str();
        });
        return false;
    }
    if (!check_extent("init", __LINE__, rows, cols)) return false;
    clear();
    // This has to follow clear(), which resets the same field to zero. The count is only recorded
    // here and reserves no storage.
    initial_cell_count = count;
    columns.clear();
    mesh.clear();
    columns.resize(cols);
    mesh.resize(rows);
    return true;
}

// Loads ones on the diagonal, where each column gets one cell, and then builds the mesh that
// load_cell leaves alone. For n = 0 init logs an error and the matrix stays as it was.
template <typename T>
void sparse_matrix_t<T>::create_identity(uint64_t n) {
    if (!init(n, n, n)) return;
    for (uint64_t i = 0; i < n; ++i) load_cell(i, i, T(1));
    rebuild_mesh_from_column_data();
}

// Drops the cells but keeps the outer vectors at their size, so the matrix has the same rows and
// columns and can be loaded again without init.
template <typename T>
void sparse_matrix_t<T>::clear() {
    cell_count = 0;
    initial_cell_count = 0;
    for (block_type& b : columns) b.clear();
    for (row_list& r : mesh) r.clear();
}

// Swapping with temporaries releases the storage of the outer vectors, which a plain clear() on
// them would keep. Afterwards the matrix has no rows or columns.
template <typename T>
void sparse_matrix_t<T>::destroy() {
    std::vector<block_type>().swap(columns);
    std::vector<row_list>().swap(mesh);
    cell_count = 0;
}

// Only grows the matrix: a smaller n is ignored without an error, so no cells can be cut off. The
// added rows are empty, and the 0 passed for the other extent always passes the check.
template <typename T>
void sparse_matrix_t<T>::update_row_count(uint64_t n) {
    if (!check_extent("update_row_count", __LINE__, n, 0)) return;
    if (n > mesh.size()) mesh.resize(n);
}

template <typename T>
void sparse_matrix_t<T>::update_column_count(uint64_t n) {
    if (!check_extent("update_column_count", __LINE__, 0, n)) return;
    if (n > columns.size()) columns.resize(n);
}

// Appends to the row list without sorting, so the order inside a list is the order of the calls.
// The cell must already be in its block, because pos is checked against the block size. The row
// and column are not checked and must be valid at the call.
template <typename T>
void sparse_matrix_t<T>::add_mesh_item(uint64_t row, uint64_t col, uint64_t pos) {
    if (pos >= columns[col].size()) {
        log_error("add_mesh_item", __LINE__, [pos, col] {
            return zt::ssb("Invalid index k <%zd> for column-block <%zd>", zd(pos), zd(col)).c_str();
        });
        return;
    }
    mesh[row].push_back(mesh_item{static_cast<uint32_t>(col), static_cast<uint32_t>(pos)});
}

// Derives the row lists anew from the columns, which are the primary data. Bulk changes such as
// load_cell, load_cells and add_with's merge touch only the columns and rely on this afterwards.
// Cells whose row lies outside the matrix are logged and left out of the mesh, and the result is
// then false; it is also false for a matrix without rows.
template <typename T>
bool sparse_matrix_t<T>::rebuild_mesh_from_column_data() {
    const uint64_t rows = get_rows();
    // Size every row list first so that the fill never reallocates.
    std::vector<uint32_t> lengths(rows, 0);
    bool inside = true;
    for (uint64_t c = 0; c < columns.size(); ++c)
        for (const sparse_cell_t<T>& cell : columns[c])
            if (cell.idx < rows) ++lengths[cell.idx];
    for (uint64_t r = 0; r < rows; ++r) {
        mesh[r].clear();
        mesh[r].reserve(lengths[r]);
    }
    // Columns are visited in ascending order, so each row list comes out ascending by column. With
    // rows {0, 2} in column 0 and {2} in column 1, row 0 gets {0, 0} and row 2 gets {0, 1} and {1,
    // 0}, each pair being column and position.
    for (uint64_t c = 0; c < columns.size(); ++c) {
        const block_type& block = columns[c];
        for (size_t i = 0; i < block.size(); ++i) {
            if (block[i].idx >= rows) {
                check_position("rebuild_mesh_from_column_data", __LINE__, block[i].idx, c);
                inside = false;
                continue;
            }
            add_mesh_item(block[i].idx, c, i);
        }
    }
    return rows > 0 && inside;
}

// Counts mesh items, while calc_cell_count_by_columns counts stored cells. The two agree when the
// mesh matches the columns, so a difference shows that a rebuild is due, for instance after
// load_cell.
template <typename T>
uint64_t sparse_matrix_t<T>::calc_cell_count_by_rows() const {
    uint64_t n = 0;
    for (const row_list& r : mesh) n += r.size();
    return n;
}

template <typename T>
uint64_t sparse_matrix_t<T>::calc_cell_count_by_columns() const {
    uint64_t n = 0;
    for (const block_type& b : columns) n += b.size();
    return n;
}

// An outside column yields a shared empty block, so the returned reference always has an object
// behind it. A reference to a real column ends with the next change that moves or resizes the
// column vector.
template <typename T>
const sparse_block_t<T>& sparse_matrix_t<T>::get_block(uint64_t col) const {
    static const block_type empty;
    return col < get_cols() ? columns[col] : empty;
}

// Binary search by row; the block must be ascending and col must be valid. The block size stands
// for "not found". In a block with rows {1, 4, 7}, row 4 gives 1, while row 5 lands on the cell of
// row 7, fails the comparison and gives 3.
template <typename T>
size_t sparse_matrix_t<T>::find_in_block(uint64_t col, uint64_t row) const {
    const block_type& b = columns[col];
    const auto it = std::lower_bound(b.begin(), b.end(), row,
                                     [](const sparse_cell_t<T>& c, uint64_t r) { return c.idx < r; });
    return it != b.end() && it->idx == row ? size_t(it - b.begin()) : b.size();
}

// Follows a mesh item to its value. An item that points past the column data gives false and
// leaves value unchanged.
template <typename T>
bool sparse_matrix_t<T>::item_value(const mesh_item& it, T& value) const {
    if (it.col >= columns.size() || it.pos >= columns[it.col].size()) return false;
    value = columns[it.col][it.pos].value;
    return true;
}

// An absent cell and a position outside the matrix both read as zero. Use get_cell when the
// difference between a stored and an absent cell matters.
template <typename T>
T sparse_matrix_t<T>::get(uint64_t row, uint64_t col) const {
    if (row >= get_rows() || col >= get_cols()) return T(0);
    const size_t p = find_in_block(col, row);
    return p < columns[col].size() ? columns[col][p].value : T(0);
}

template <typename T>
bool sparse_matrix_t<T>::get_cell(T& out, uint64_t row, uint64_t col) const {
    if (row >= get_rows() || col >= get_cols()) return false;
    const size_t p = find_in_block(col, row);
    if (p == columns[col].size()) return false;
    out = columns[col][p].value;
    return true;
}

// Expands a row into a dense vector, with zero where no cell is stored. It goes through the mesh,
// so cells loaded since the last rebuild are missing from the result. A mesh item without a cell
// ends the call with false after out has already been partly filled.
template <typename T>
bool sparse_matrix_t<T>::get_row_data(uint64_t row, vec_t<T>& out) const {
    if (row >= get_rows()) return false;
    out.data.assign(get_cols(), vec_t<T>::zero);
    for (const mesh_item& it : mesh[row]) {
        T v;
        if (!item_value(it, v)) return false;
        out.data[it.col] = v;
    }
    return true;
}

template <typename T>
bool sparse_matrix_t<T>::get_column_data(uint64_t col, vec_t<T>& out) const {
    if (col >= get_cols()) return false;
    out.data.assign(get_rows(), vec_t<T>::zero);
    for (const sparse_cell_t<T>& c : columns[col])
        if (c.idx < out.data.size()) out.data[c.idx] = c.value;
    return true;
}

// Stores one cell while loading and keeps the block ascending by row. The mesh is not updated, so
// rebuild_mesh_from_column_data must run before row access. Zero values are refused without a log
// entry. A position that is already taken keeps its first value, and the later one is logged and
// refused.
template <typename T>
bool sparse_matrix_t<T>::load_cell(uint64_t row, uint64_t col, T value) {
    if (is_zero(value)) return false;
    if (!check_position("load_cell", __LINE__, row, col)) return false;
    block_type& b = columns[col];
    // Rows arriving in ascending order append; anything else is placed by binary search.
    if (b.empty() || b.back().idx < row) {
        b.emplace_back(row, value);
        ++cell_count;
        return true;
    }
    // The block is not empty here and its last row is at least the wanted one, so the search
    // cannot return end() and the dereference below is valid.
    const auto it = std::lower_bound(b.begin(), b.end(), row,
                                     [](const sparse_cell_t<T>& c, uint64_t r) { return c.idx < r; });
    if (it->idx == row) {
        const double held = double(it->value);
        log_error("load_cell", __LINE__, [row, col, held] {
            return zt::ssb("Loading: duplicated index in block for cell[%zd, %zd, %s]", zd(row), zd(col),
                           value_to_string(held))
                .c_str();
        });
        return false;
    }
    b.insert(it, sparse_cell_t<T>(row, value));
    ++cell_count;
    return true;
}

// Bulk form of load_cell: it groups the input by column, sorts each group by row and merges it
// with the block in one pass, which avoids an insertion in the middle of a block for each cell.
// Returns the number of cells stored. As with load_cell, the mesh must be rebuilt afterwards.
template <typename T>
uint64_t sparse_matrix_t<T>::load_cells(const std::vector<matrix_cell_t<T>>& cells) {
    const uint64_t rows = get_rows(), cols = get_cols();
    // Refusals are collected and logged afterwards in input order, as one load_cell per cell would.
    struct refusal {
        uint64_t input;
        bool outside;
        double held;
    };
    std::vector<refusal> refusals;
    // Bucket the accepted cells by column, keeping input order inside a column.
    std::vector<uint64_t> start(cols + 1, 0);
    // The counts are kept one slot to the right so that the partial sum turns them into start
    // offsets. With three columns and accepted cells in columns 0, 2 and 2, start goes from {0, 1,
    // 0, 2} to {0, 1, 1, 3}: column 1 is empty and column 2 owns entries 1 and 2.
    for (const matrix_cell_t<T>& c : cells)
        if (!is_zero(c.value) && c.row < rows && c.col < cols) ++start[c.col + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    // The entries carry row and value, so sorting never reaches back into the input.
    struct entry {
        uint32_t row;
        T value;
        uint64_t input;
    };
    std::vector<entry> order(start[cols]);
    {
        // The write cursors are a copy, because start must still hold the group bounds for the
        // merge below.
        std::vector<uint64_t> next(start.begin(), start.end() - 1);
        for (uint64_t i = 0; i < cells.size(); ++i) {
            const matrix_cell_t<T>& c = cells[i];
            // Zero values are passed over without a refusal, matching the silent return of
            // load_cell. The test is the same as in the counting pass; if the two differed, the
            // entries would no longer fit their groups.
            if (is_zero(c.value)) continue;
            if (c.row < rows && c.col < cols) order[next[c.col]++] = entry{c.row, c.value, i};
            else refusals.push_back({i, true, 0.0});
        }
    }
    uint64_t stored = 0;
    block_type merged;
    for (uint64_t col = 0; col < cols; ++col) {
        const auto first = order.begin() + start[col], last = order.begin() + start[col + 1];
        if (first == last) continue;
        // Stable: among cells of one position the earliest input comes first and is the one kept.
        std::stable_sort(first, last, [](const entry& a, const entry& b) { return a.row < b.row; });
        block_type& b = columns[col];
        merged.clear();
        merged.reserve(b.size() + size_t(last - first));
        size_t i = 0;
        for (auto it = first; it != last; ++it) {
            while (i < b.size() && b[i].idx < it->row) merged.push_back(b[i++]);
            // The stored cell is not consumed here, so several inputs for the same row all meet it
            // and are all refused with its value. The cell itself is copied later, by the loop
            // above or by the final insert.
            if (i < b.size() && b[i].idx == it->row) {
                refusals.push_back({it->input, false, double(b[i].value)});
            } else if (!merged.empty() && merged.back().idx == it->row) {
                refusals.push_back({it->input, false, double(merged.back().value)});
            } else {
                merged.emplace_back(it->row, it->value);
                ++stored;
            }
        }
        merged.insert(merged.end(), b.begin() + i, b.end());
        b.swap(merged);
    }
    cell_count += stored;
    // Refusals were gathered first by input and then by column. An input is refused at most once,
    // so the index is a unique key and the sort has one possible outcome.
    std::sort(refusals.begin(), refusals.end(), [](const refusal& a, const refusal& b) { return a.input < b.input; });
    for (const refusal& r : refusals) {
        const uint64_t row = cells[r.input].row, col = cells[r.input].col;
        if (r.outside) {
            // Called for its log entry alone; the position is already known to be outside.
            check_position("load_cell", __LINE__, row, col);
            continue;
        }
        const double held = r.held;
        log_error("load_cell", __LINE__, [row, col, held] {
            return zt::ssb("Loading: duplicated index in block for cell[%zd, %zd, %s]", zd(row), zd(col),
                           value_to_string(held))
                .c_str();
        });
    }
    return stored;
}

// Removes the item for a column from a row list and keeps the order of the others. The scan stops
// at the first match, since a row has at most one cell per column. Positions in other rows are not
// adjusted here.
template <typename T>
bool sparse_matrix_t<T>::remove_mesh_item(uint64_t row, uint32_t col) {
    if (row >= mesh.size()) return false;
    row_list& list = mesh[row];
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].col == col) {
            list.erase(list.begin() + k);
            return true;
        }
    return false;
}

// Corrects the mesh after a cell was inserted into or erased from a block, which moves all cells
// behind it by one place. The block must already have its new content, and from is its first moved
// cell. If rows {1, 4, 7} lose row 4, the call with from = 1 and delta = -1 changes the item of
// row 7 from position 2 to 1. The cost grows with the length of the row lists it has to search.
template <typename T>
void sparse_matrix_t<T>::shift_positions(uint64_t col, size_t from, int delta) {
    const block_type& b = columns[col];
    for (size_t p = from; p < b.size(); ++p) {
        if (b[p].idx >= mesh.size()) continue;
        for (mesh_item& it : mesh[b[p].idx])
            if (it.col == col) {
                it.pos = static_cast<uint32_t>(int64_t(it.pos) + delta);
                break;
            }
    }
}

// Removes the cell at position p, which must exist, from block, count and mesh together. The row
// is read first because b[p] is another cell, or none, after the erase.
template <typename T>
void sparse_matrix_t<T>::erase_cell(uint64_t col, size_t p) {
    block_type& b = columns[col];
    const uint64_t row = b[p].idx;
    b.erase(b.begin() + p);
    --cell_count;
    remove_mesh_item(row, static_cast<uint32_t>(col));
    shift_positions(col, p, -1);
}

// Writes one cell and keeps the mesh current, so no rebuild is needed, unlike load_cell. A zero
// value removes the cell and returns false if there was none. An existing cell is overwritten in
// place. A new one goes to its sorted place in the block, but its mesh item goes to the end of the
// row list, which may therefore stop being ascending by column.
template <typename T>
bool sparse_matrix_t<T>::set_cell(uint64_t row, uint64_t col, T value, bool grow) {
    if (grow) {
        // Index max_extent is already too large, because storing it would take max_extent + 1 rows
        // or columns.
        if (row >= max_extent || col >= max_extent) {
            log_error("set_cell", __LINE__, [row, col] {
                return zt::ssb("Cell [%zd, %zd] needs more rows or columns than fit into 32 bits.", zd(row), zd(col)).c_str();
            });
            return false;
        }
        if (col + 1 > get_cols()) columns.resize(col + 1);
        if (row + 1 > get_rows()) mesh.resize(row + 1);
    } else if (!check_position("set_cell", __LINE__, row, col)) {
        return false;
    }
    block_type& b = columns[col];
    const auto it = std::lower_bound(b.begin(), b.end(), row,
                                     [](const sparse_cell_t<T>& c, uint64_t r) { return c.idx < r; });
    // The position is taken before the insert or erase below, which invalidates the iterator.
    const size_t p = size_t(it - b.begin());
    const bool present = it != b.end() && it->idx == row;
    if (is_zero(value)) {
        if (!present) return false;
        erase_cell(col, p);
        return true;
    }
    if (present) {
        it->value = value;
        return true;
    }
    b.insert(it, sparse_cell_t<T>(row, value));
    ++cell_count;
    // The new cell sits at p, so the cells it pushed back begin at p + 1. They belong to other
    // rows, and the new cell gets its own item next.
    shift_positions(col, p + 1, +1);
    add_mesh_item(row, col, p);
    return true;
}

// Scales a cell only if it is stored; an absent one gives false and is not created. Since get_cell
// has found the position inside the matrix, the grow flag enlarges nothing. A product of zero
// removes the cell through set_cell.
template <typename T>
bool sparse_matrix_t<T>::mul_cell_value(uint64_t row, uint64_t col, T factor) {
    T v;
    if (!get_cell(v, row, col)) return false;
    return set_cell(row, col, factor * v, true);
}

// The whole block goes, so no remaining cell changes its position and shift_positions is not
// needed. The column itself stays as an empty one. The mesh items are removed first, while the
// block still tells which rows to visit.
template <typename T>
bool sparse_matrix_t<T>::clear_column(uint64_t col) {
    if (col >= get_cols()) {
        const uint64_t cols = get_cols();
        log_error("clear_column", __LINE__, [col, cols] {
            return zt::ssb("Unable to clear column <%zd> because number of columns = %zd", zd(col), zd(cols)).c_str();
        });
        return false;
    }
    block_type& b = columns[col];
    cell_count -= b.size();
    for (const sparse_cell_t<T>& c : b) remove_mesh_item(c.idx, static_cast<uint32_t>(col));
    b.clear();
    return true;
}

template <typename T>
bool sparse_matrix_t<T>::clear_row(uint64_t row) {
    if (row >= get_rows()) {
        const uint64_t rows = get_rows();
        log_error("clear_row", __LINE__, [row, rows] {
            return zt::ssb("Unable to clear row <%zd> because number of rows = %zd", zd(row), zd(rows)).c_str();
        });
        return false;
    }
    // Each item names a column holding one cell of this row; the cells behind it in that column
    // move up one place, which their own row lists must follow.
    row_list items;
    items.swap(mesh[row]);
    for (const mesh_item& it : items) {
        if (it.col >= get_cols()) continue;
        block_type& b = columns[it.col];
        // The cell is found by its row number, so the erase does not depend on the position held
        // in the item.
        const size_t p = find_in_block(it.col, row);
        if (p == b.size()) continue;
        b.erase(b.begin() + p);
        --cell_count;
        shift_positions(it.col, p, -1);
    }
    // Hands the emptied list back to the row, so its storage can be used again.
    items.clear();
    if (mesh[row].empty()) mesh[row].swap(items);
    return true;
}

// Removes a row and moves the rows behind it up by one. clear_row has to come first, since it
// finds row lists by the old row numbers. Deleting row 2 with a block of rows {1, 2, 5} leaves {1,
// 5} after the clearing and {1, 4} after the renumbering.
template <typename T>
bool sparse_matrix_t<T>::delete_row(uint64_t row) {
    if (row >= get_rows()) {
        const uint64_t rows = get_rows();
        log_error("delete_row", __LINE__, [row, rows] {
            return zt::ssb("Unable to delete row <%zd> because number of rows = %zd", zd(row), zd(rows)).c_str();
        });
        return false;
    }
    clear_row(row);
    mesh.erase(mesh.begin() + row);
    // Only the columns named by the rows behind the deleted one hold cells to renumber.
    std::vector<bool> touched(get_cols(), false);
    for (size_t r = row; r < mesh.size(); ++r)
        for (const mesh_item& it : mesh[r])
            if (it.col < touched.size()) touched[it.col] = true;
    for (uint64_t c = 0; c < touched.size(); ++c) {
        if (!touched[c]) continue;
        block_type& b = columns[c];
        // No cell of the deleted row is left, so the search ends at the first cell with a larger
        // row. Lowering all of these by one keeps the block ascending and changes no position, so
        // the mesh items remain valid.
        auto it = std::lower_bound(b.begin(), b.end(), row,
                                   [](const sparse_cell_t<T>& x, uint64_t r) { return x.idx < r; });
        for (; it != b.end(); ++it) --it->idx;
    }
    return true;
}

// Empties the column, removes its block and lowers the column number in the mesh items behind it.
// Blocks move as a whole, so the positions in the items stay right.
template <typename T>
bool sparse_matrix_t<T>::delete_column(uint64_t col) {
    if (!clear_column(col)) return false;
    columns.erase(columns.begin() + col);
    const uint32_t c = static_cast<uint32_t>(col);
    for (row_list& list : mesh) {
        // Items of the deleted column have to be gone before the renumbering, because the items of
        // column c + 1 take over the number c.
        list.erase(std::remove_if(list.begin(), list.end(), [c](const mesh_item& it) { return it.col == c; }), list.end());
        for (mesh_item& it : list)
            if (it.col > c) --it.col;
    }
    return true;
}

// Exchanges two rows by lifting out their cells and writing them back under the other row number,
// which keeps blocks sorted and the mesh current through clear_row and set_cell. Equal or outside
// row numbers are logged and give false.
template <typename T>
bool sparse_matrix_t<T>::swap_rows(uint64_t a, uint64_t b) {
    if (a >= get_rows() || b >= get_rows() || a == b) {
        log_error("swap_rows", __LINE__, [a, b] {
            return zt::ssb("Unable to swap rows: <%zd> and <%zd>", zd(a), zd(b)).c_str();
        });
        return false;
    }
    const uint64_t before = cell_count;
    auto take_row = [this](uint64_t r) {
        std::vector<matrix_cell_t<T>> cells;
        cells.reserve(mesh[r].size());
        for (const mesh_item& it : mesh[r]) {
            T v;
            if (item_value(it, v)) cells.emplace_back(r, it.col, v);
        }
        clear_row(r);
        return cells;
    };
    // Both rows are taken out before either is written. Writing row a into b first would mix its
    // cells with those still in b.
    const std::vector<matrix_cell_t<T>> row_a = take_row(a);
    const std::vector<matrix_cell_t<T>> row_b = take_row(b);
    for (const matrix_cell_t<T>& c : row_a) set_cell(b, c.col, c.value, true);
    for (const matrix_cell_t<T>& c : row_b) set_cell(a, c.col, c.value, true);
    // Each cell taken out should be back by now. If the counts differ the call returns false, but
    // the rows have been rewritten by then and are not restored.
    if (cell_count != before) {
        const uint64_t after = cell_count;
        log_error("swap_rows", __LINE__, [before, after] {
            return zt::ssb("Start number of cells (%zd) != finish number of cells (%zd)", zd(before), zd(after)).c_str();
        });
        return false;
    }
    return true;
}

// Exchanges the two blocks whole and renames the columns in the mesh, so cells keep their
// positions and no cell is copied one by one. Equal or outside column numbers are logged and give
// false.
template <typename T>
bool sparse_matrix_t<T>::swap_cols(uint64_t a, uint64_t b) {
    if (a >= get_cols() || a == b || b >= get_cols()) {
        log_error("swap_cols", __LINE__, [a, b] {
            return zt::ssb("Unable to swap columns: <%zd> and <%zd>", zd(a), zd(b)).c_str();
        });
        return false;
    }
    std::vector<uint32_t> rows;
    rows.reserve(columns[a].size() + columns[b].size());
    for (const sparse_cell_t<T>& c : columns[a]) rows.push_back(c.idx);
    for (const sparse_cell_t<T>& c : columns[b]) rows.push_back(c.idx);
    std::sort(rows.begin(), rows.end());
    // A row with cells in both columns is listed twice. It must be visited once, as a second visit
    // would swap the names back.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const uint32_t ca = static_cast<uint32_t>(a), cb = static_cast<uint32_t>(b);
    for (uint32_t r : rows) {
        if (r >= mesh.size()) continue;
        row_list& list = mesh[r];
        for (mesh_item& it : list) {
            // The else matters: an item just renamed from ca to cb must not be tested again, or it
            // would return to ca.
            if (it.col == ca) it.col = cb;
            else if (it.col == cb) it.col = ca;
        }
        // Renaming can leave an item out of place. With a = 0 and b = 5, a list of columns {0, 3}
        // becomes {5, 3}, so the list is sorted again by the order that mesh_item defines.
        std::stable_sort(list.begin(), list.end());
    }
    columns[a].swap(columns[b]);
    return true;
}

// Each member template defined in this file is listed here so that other translation units can
// link to it; one that is left out gives an undefined symbol where it is used from outside.
#define TVX_SPARSE_MATRIX_STORAGE(T)                                                                   \
    template bool sparse_matrix_t<T>::check_extent(const char*, int, uint64_t, uint64_t);              \
    template bool sparse_matrix_t<T>::check_position(const char*, int, uint64_t, uint64_t) const;      \
    template bool sparse_matrix_t<T>::init(uint64_t, uint64_t, uint64_t);                              \
    template void sparse_matrix_t<T>::create_identity(uint64_t);                                       \
    template void sparse_matrix_t<T>::clear();                                                         \
    template void sparse_matrix_t<T>::destroy();                                                       \
    template void sparse_matrix_t<T>::update_row_count(uint64_t);                                      \
    template void sparse_matrix_t<T>::update_column_count(uint64_t);                                   \
    template void sparse_matrix_t<T>::add_mesh_item(uint64_t, uint64_t, uint64_t);                     \
    template bool sparse_matrix_t<T>::rebuild_mesh_from_column_data();                                 \
    template uint64_t sparse_matrix_t<T>::calc_cell_count_by_rows() const;                             \
    template uint64_t sparse_matrix_t<T>::calc_cell_count_by_columns() const;                          \
    template const sparse_block_t<T>& sparse_matrix_t<T>::get_block(uint64_t) const;                   \
    template size_t sparse_matrix_t<T>::find_in_block(uint64_t, uint64_t) const;                       \
    template bool sparse_matrix_t<T>::item_value(const mesh_item&, T&) const;                          \
    template T sparse_matrix_t<T>::get(uint64_t, uint64_t) const;                                      \
    template bool sparse_matrix_t<T>::get_cell(T&, uint64_t, uint64_t) const;                          \
    template bool sparse_matrix_t<T>::get_row_data(uint64_t, vec_t<T>&) const;                         \
    template bool sparse_matrix_t<T>::get_column_data(uint64_t, vec_t<T>&) const;                      \
    template bool sparse_matrix_t<T>::load_cell(uint64_t, uint64_t, T);                                \
    template uint64_t sparse_matrix_t<T>::load_cells(const std::vector<matrix_cell_t<T>>&);            \
    template bool sparse_matrix_t<T>::remove_mesh_item(uint64_t, uint32_t);                            \
    template void sparse_matrix_t<T>::shift_positions(uint64_t, size_t, int);                          \
    template void sparse_matrix_t<T>::erase_cell(uint64_t, size_t);                                    \
    template bool sparse_matrix_t<T>::set_cell(uint64_t, uint64_t, T, bool);                           \
    template bool sparse_matrix_t<T>::mul_cell_value(uint64_t, uint64_t, T);                           \
    template bool sparse_matrix_t<T>::clear_column(uint64_t);                                          \
    template bool sparse_matrix_t<T>::clear_row(uint64_t);                                             \
    template bool sparse_matrix_t<T>::delete_row(uint64_t);                                            \
    template bool sparse_matrix_t<T>::delete_column(uint64_t);                                         \
    template bool sparse_matrix_t<T>::swap_rows(uint64_t, uint64_t);                                   \
    template bool sparse_matrix_t<T>::swap_cols(uint64_t, uint64_t);

TVX_SPARSE_MATRIX_STORAGE(float)
TVX_SPARSE_MATRIX_STORAGE(double)

}  // namespace zt::math
