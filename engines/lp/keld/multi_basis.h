#pragma once
// Product-form basis history of the KELD dual simplex: one eta record per basis change since the
// last init, the starting basis being the identity. The basis inverse is E_(count-1) * ... * E_0,
// where E_k is the identity with column `index` replaced by record k's eta column.
// Records keep up to 64 nonzeros inline (no allocation) and longer columns in one C-allocated
// block of exactly their size. ftran/btran read a flat copy of the same cells (pivots, start
// offsets, indexes and values in separate arrays) and allocate nothing; ftran skips a record whose
// pivot entry is zero, btran one whose indexes cannot meet the vector's nonzeros (by a 512-bit
// signature of the indexes), and runs the sums of two neighbouring records side by side where
// the earlier does not read the later's pivot. Both give the same numbers as the plain products. Their cost grows
// with the number of records; the dual simplex rebuilds the history from its basis at intervals
// (clear, then one record per basic column), so the records are those since that rebuild.
// One thread at a time; no lock.
// Instantiated for double only.
#include <cstdint>
#include <functional>
#include <vector>

#include "math/mat.h"
#include "math/sparse_vector.h"
#include "math/vec.h"

namespace zt::lp {

template <typename T>
class basis_iteration_t {
public:
    using cell_t = zt::math::sparse_cell_t<T>;
    static constexpr uint32_t inline_capacity = 64;
    static T zero;

    basis_iteration_t() : storage() {}
    basis_iteration_t(const basis_iteration_t& o);
    basis_iteration_t& operator=(const basis_iteration_t& o);
    ~basis_iteration_t() { release(); }

    const cell_t* get_cells() const { return fixed ? storage.cells : storage.heap.heap_cells; }
    // Stores the entries of column with magnitude above 2^-51, in position order; false when a
    // heap block cannot be obtained (the record then holds no cells).
    bool store(uint32_t pivot, const zt::math::vec_t<T>& column);
    // The same from the cells index[0..n) / value[0..n) (indexes ascending, no zero values).
    bool store_cells(uint32_t pivot, const uint32_t* index, const T* value, uint32_t n);
    // Frees a heap block and returns to the default record.
    void release();
    uint64_t get_heap_count() const { return fixed ? 0 : storage.heap.heap_count; }

private:
    // Room for k cells (inline or one heap block of exactly k); nullptr when no block is obtained.
    cell_t* reserve(uint32_t pivot, uint32_t k);

public:

    union cells_t {
        cell_t cells[inline_capacity];
        struct {
            cell_t* heap_cells;
            uint64_t heap_count;
        } heap;
        cells_t() : cells() {}
    } storage;
    uint32_t index = 0;
    uint32_t count = 0;
    bool fixed = true;
};

template <typename T>
class multi_basis_t {
public:
    multi_basis_t() = default;
    multi_basis_t(const multi_basis_t&) = default;
    multi_basis_t& operator=(const multi_basis_t&) = default;

    // Empties the history for eta columns of n entries (the identity basis).
    void init(unsigned long n);
    // Appends one record pivoting on position index; false (nothing changed) when the column is
    // empty or not of dimension entries.
    bool add_iteration(unsigned long index, const zt::math::vec_t<T>& column);
    // The same from the eta column's cells (indexes ascending, values not within 2^-51 of zero);
    // false when index is outside the dimension.
    bool add_iteration(uint32_t index, const uint32_t* cell_index, const T* cell_value, uint32_t n);
    // Back to the identity basis; the records keep their storage for the next ones.
    void clear();
    // x := B^-1 x in place (x has dimension entries).
    void ftran(zt::math::vec_t<T>& x) const;
    // The same on a raw vector of dimension entries whose possibly nonzero positions are listed
    // in nz[0..nnz) and flagged in flag; positions a record fills in are appended and flagged.
    // nz and flag have room for dimension entries. Cost: the records plus the cells applied.
    void ftran_sparse(T* x, uint32_t* nz, uint32_t& nnz, uint8_t* flag) const;
    // r := r B^-1 in place (r has dimension entries).
    void btran(zt::math::vec_t<T>& r) const;
    // m := the product of all eta matrices; false when records are missing (count 0, dimension > 0).
    bool build_complete_basis_matrix(zt::math::mat_t<T>& m) const;
    // One line per record in use: dense column (full) or its nonzero cells.
    void data_to_log(const std::function<void(const char*)>& sink, bool full) const;

    uint64_t get_count() const { return count; }
    uint64_t get_dimension() const { return dimension; }
    uint64_t get_capacity() const { return iterations.size(); }
    const basis_iteration_t<T>& get_iteration(uint64_t k) const { return iterations[k]; }
    // Records in use in inline form with their cells, and in heap form with their heap cells.
    void count_cells(uint64_t& fixed_records, uint64_t& fixed_cells, uint64_t& heap_records,
                     uint64_t& heap_cells) const;

private:
    static constexpr uint32_t signature_words = 8;
    static void mark(uint64_t* signature, uint32_t i) { signature[(i >> 6) % signature_words] |= uint64_t(1) << (i & 63); }
    // ftran's loop; with track, the positions records fill in are listed and flagged.
    template <bool track>
    void forward(T* v, uint32_t* nz, uint32_t* nnz, uint8_t* flag) const;
    // Makes room for one more record.
    void grow_records();
    // Appends record k's cells to the flat eta file.
    void append_flat(const basis_iteration_t<T>& record);

    std::vector<basis_iteration_t<T>> iterations;
    uint64_t count = 0;
    uint64_t dimension = 0;
    // Flat eta file: record k's cells are eta_index/eta_value[eta_start[k] .. eta_start[k+1]).
    std::vector<uint64_t> eta_start;
    std::vector<uint32_t> eta_pivot;
    std::vector<T> eta_pivot_value;
    std::vector<uint32_t> eta_index;
    std::vector<T> eta_value;
    std::vector<uint64_t> eta_signature;
    // By record k: 1 when record k-1 has a cell at record k's pivot (btran must finish k first).
    std::vector<uint8_t> eta_reads_next;
};

extern template class basis_iteration_t<double>;
extern template class multi_basis_t<double>;

} // namespace zt::lp
