/*
 * Keeps a basis inverse as a sequence of pivot records, each holding the nonzero cells of one
 * transformed column and its pivot position. Every added record is stored twice: as an object in
 * iterations, read by the matrix builder, the log and the cell count, and in flat eta arrays, read
 * by ftran and btran. Both copies share the record number and count, so they must grow together.
 * ftran applies the records from oldest to newest, btran from newest to oldest. init sets the
 * dimension and must come before records are added.
 */
#include "engines/lp/keld/multi_basis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/c_locale.h"
#include "math/num_limits.h"

namespace zt::lp {

using zt::math::is_zero;

template <typename T>
T basis_iteration_t<T>::zero = T(0);

// Deep copy: a heap record gets a block of its own, so releasing one object never frees the cells
// of the other. The member fixed tells whether the inline cells or the heap block are valid.
template <typename T>
basis_iteration_t<T>::basis_iteration_t(const basis_iteration_t& o) : storage(), index(o.index), count(o.count), fixed(o.fixed) {
    if (o.fixed) {
        std::memcpy(storage.cells, o.storage.cells, sizeof(storage.cells));
        return;
    }
    storage.heap.heap_cells = nullptr;
    storage.heap.heap_count = 0;
    const uint64_t n = o.storage.heap.heap_count;
    if (n == 0) return;
    auto* block = static_cast<cell_t*>(std::malloc(n * sizeof(cell_t)));
    if (block == nullptr) {
        // Out of memory: the copy keeps the pivot but no cells.
        fixed = true;
        count = 0;
        storage.cells[0] = cell_t();
        return;
    }
    std::memcpy(block, o.storage.heap.heap_cells, n * sizeof(cell_t));
    storage.heap.heap_cells = block;
    storage.heap.heap_count = n;
}

// Reuses the target's block when the sizes match. If no memory is left, the target ends as an
// inline record with the pivot of the source and no cells.
template <typename T>
basis_iteration_t<T>& basis_iteration_t<T>::operator=(const basis_iteration_t& o) {
    if (this == &o) return *this;
    if (o.fixed) {
        release();
        std::memcpy(storage.cells, o.storage.cells, sizeof(storage.cells));
    } else {
        const uint64_t n = o.storage.heap.heap_count;
        cell_t* block = fixed ? nullptr : storage.heap.heap_cells;
        if (fixed || storage.heap.heap_count != n) {
            void* grown = n == 0 ? nullptr : std::realloc(block, n * sizeof(cell_t));
            if (n != 0 && grown == nullptr) {
                // A failed realloc leaves the old block allocated, and release can still free it
                // because fixed and the pointer have not changed yet. It also zeroes index, hence
                // the assignment after it.
                release();
                index = o.index;
                return *this;
            }
            if (n == 0) std::free(block);
            block = static_cast<cell_t*>(grown);
        }
        if (n != 0) std::memcpy(block, o.storage.heap.heap_cells, n * sizeof(cell_t));
        storage.heap.heap_cells = block;
        storage.heap.heap_count = n;
    }
    index = o.index;
    count = o.count;
    fixed = o.fixed;
    return *this;
}

// Leaves an empty inline record that can be filled again. The heap pointer is freed before the
// inline cells are written, and fixed changes last because it decides about the free.
template <typename T>
void basis_iteration_t<T>::release() {
    if (!fixed) std::free(storage.heap.heap_cells);
    for (cell_t& c : storage.cells) c = cell_t();
    index = 0;
    count = 0;
    fixed = true;
}

// Returns room for exactly k cells, inline up to inline_capacity and on the heap above it. Old
// contents are not cleared, so the caller must write all k. Null means out of memory only: k = 0
// still yields the inline array.
template <typename T>
typename basis_iteration_t<T>::cell_t* basis_iteration_t<T>::reserve(uint32_t pivot, uint32_t k) {
    index = pivot;
    count = k;
    if (k > inline_capacity) {
        if (fixed || storage.heap.heap_count != k) {
            void* block = std::realloc(fixed ? nullptr : storage.heap.heap_cells, uint64_t(k) * sizeof(cell_t));
            if (block == nullptr) {
                release();
                index = pivot;
                return nullptr;
            }
            fixed = false;
            storage.heap.heap_cells = static_cast<cell_t*>(block);
            storage.heap.heap_count = k;
        }
        return storage.heap.heap_cells;
    }
    if (!fixed) std::free(storage.heap.heap_cells);
    fixed = true;
    return storage.cells;
}

// Takes two passes, since reserve needs the exact number of nonzeros. The column (0, 2, 0, -0.5)
// gives k = 2 and the cells (1, 2) and (3, -0.5), in ascending index order.
template <typename T>
bool basis_iteration_t<T>::store(uint32_t pivot, const zt::math::vec_t<T>& column) {
    const T* v = column.get_data();
    const uint64_t n = column.get_item_count();
    uint32_t k = 0;
    for (uint64_t i = 0; i < n; ++i) k += is_zero(v[i]) ? 0 : 1;
    cell_t* out = reserve(pivot, k);
    if (out == nullptr) return false;
    uint32_t at = 0;
    for (uint64_t i = 0; i < n && at < k; ++i) {
        if (is_zero(v[i])) continue;
        out[at].idx = static_cast<uint32_t>(i);
        out[at].value = v[i];
        ++at;
    }
    return true;
}

// Keeps the caller's cells as given, in their order and including zeros.
template <typename T>
bool basis_iteration_t<T>::store_cells(uint32_t pivot, const uint32_t* cell_index, const T* value, uint32_t n) {
    cell_t* out = reserve(pivot, n);
    if (out == nullptr) return false;
    for (uint32_t c = 0; c < n; ++c) {
        out[c].idx = cell_index[c];
        out[c].value = value[c];
    }
    return true;
}

// Leaves room for a quarter more records than rows: n = 100 gives 125.
template <typename T>
void multi_basis_t<T>::init(unsigned long n) {
    iterations.clear();
    dimension = n;
    count = 0;
    iterations.resize(static_cast<uint64_t>(1.25f * static_cast<float>(n)));
    clear();
}

// Must run once per record, before count goes up. Afterwards the cells of record k lie from
// eta_start[k] up to eta_start[k + 1], so eta_start has one entry more than there are records.
template <typename T>
void multi_basis_t<T>::append_flat(const basis_iteration_t<T>& record) {
    if (eta_start.empty()) eta_start.push_back(0);
    const typename basis_iteration_t<T>::cell_t* cells = record.get_cells();
    // A record without a pivot cell leaves the pivot entry as it is in ftran: factor 1.
    T pivot_value = T(1);
    const uint64_t at = eta_signature.size();
    eta_signature.resize(at + signature_words, 0);
    for (uint32_t c = 0; c < record.count; ++c) {
        eta_index.push_back(cells[c].idx);
        eta_value.push_back(cells[c].value);
        if (cells[c].idx == record.index) pivot_value = cells[c].value;
        mark(eta_signature.data() + at, cells[c].idx);
    }
    // Whether the record before this one has a cell at this one's pivot (btran order).
    uint8_t reads = 0;
    // The new end is not pushed yet, so the last two entries of eta_start still enclose the
    // previous record. With previous cells at 0 and 2, a new pivot 2 gives 1 and a new pivot 1
    // gives 0.
    if (!eta_pivot.empty()) {
        const uint64_t from = eta_start[eta_start.size() - 2], to = eta_start.back();
        for (uint64_t c = from; c < to && reads == 0; ++c) reads = eta_index[c] == record.index ? 1 : 0;
    }
    eta_reads_next.push_back(reads);
    eta_start.push_back(eta_index.size());
    eta_pivot.push_back(record.index);
    eta_pivot_value.push_back(pivot_value);
}

template <typename T>
void multi_basis_t<T>::grow_records() {
    if (count < iterations.size()) return;
    const uint64_t size = iterations.size();
    // A history of 0 or 1 records would not grow by the factor: it gains one record then.
    uint64_t grown = static_cast<uint64_t>(1.6f * static_cast<float>(size));
    if (grown <= size) grown = size + 1;
    iterations.resize(grown);
}

// The index must lie below the dimension, as ftran and btran address the vector with it.
template <typename T>
bool multi_basis_t<T>::add_iteration(unsigned long index, const zt::math::vec_t<T>& column) {
    if (column.is_empty() || column.get_item_count() != dimension) return false;
    grow_records();
    // A heap block that cannot be obtained leaves a record without cells; the pivot stays recorded.
    iterations[count].store(static_cast<uint32_t>(index), column);
    append_flat(iterations[count]);
    ++count;
    return true;
}

template <typename T>
bool multi_basis_t<T>::add_iteration(uint32_t index, const uint32_t* cell_index, const T* cell_value, uint32_t n) {
    if (index >= dimension) return false;
    grow_records();
    iterations[count].store_cells(index, cell_index, cell_value, n);
    append_flat(iterations[count]);
    ++count;
    return true;
}

// Drops the history but not the record objects: those in iterations keep their heap blocks, which
// reserve reuses when a new record has the same size.
template <typename T>
void multi_basis_t<T>::clear() {
    count = 0;
    eta_start.assign(1, 0);
    eta_pivot.clear();
    eta_reads_next.clear();
    eta_pivot_value.clear();
    eta_index.clear();
    eta_value.clear();
    eta_signature.clear();
}

// Applies each record in place. With pivot 1, cells (1, 0.5) and (3, -2) and v = (0, 4, 0, 1), vp
// is 4, v[3] becomes 1 - 8 = -7 and v[1] becomes 0.5 * 4 = 2. When tracking, flag must already be
// set for the positions listed in nz, and nz needs room for every index.
template <typename T>
template <bool track>
void multi_basis_t<T>::forward(T* v, uint32_t* nz, uint32_t* nnz, uint8_t* flag) const {
    const uint64_t* start = eta_start.data();
    const uint32_t* pivot = eta_pivot.data();
    const T* pivot_value = eta_pivot_value.data();
    const uint32_t* index = eta_index.data();
    const T* value = eta_value.data();
    uint32_t filled = track ? *nnz : 0;
    for (uint64_t k = 0; k < count; ++k) {
        const uint32_t p = pivot[k];
        const T vp = v[p];
        // All changes of a record are multiples of vp, so a zero pivot entry skips it whole; the
        // entry is set to exact zero.
        if (is_zero(vp)) {
            v[p] = T(0);
            continue;
        }
        // Each entry changes once per record, so the pivot entry can be set after the loop.
        for (uint64_t c = start[k], end = start[k + 1]; c < end; ++c) {
            const uint32_t i = index[c];
            v[i] += value[c] * vp;
            // The flag keeps a position from being listed twice. A listed entry may later cancel
            // to zero and stays in the list.
            if (track && flag[i] == 0) {
                flag[i] = 1;
                nz[filled++] = i;
            }
        }
        v[p] = pivot_value[k] * vp;
    }
    if (track) *nnz = filled;
}

template <typename T>
void multi_basis_t<T>::ftran(zt::math::vec_t<T>& x) const {
    forward<false>(x.data.data(), nullptr, nullptr, nullptr);
}

template <typename T>
void multi_basis_t<T>::ftran_sparse(T* v, uint32_t* nz, uint32_t& nnz, uint8_t* flag) const {
    forward<true>(v, nz, &nnz, flag);
}

// Each record replaces only the pivot entry, by the dot product of its cells with the vector. With
// pivot 1, cells (1, 0.5) and (3, -2) and r = (0, 4, 0, 3), v[1] becomes 2 - 6 = -4.
template <typename T>
void multi_basis_t<T>::btran(zt::math::vec_t<T>& r) const {
    T* v = r.data.data();
    const uint64_t* start = eta_start.data();
    const uint32_t* pivot = eta_pivot.data();
    const uint32_t* index = eta_index.data();
    const T* value = eta_value.data();
    const uint64_t* signature = eta_signature.data();
    // Signature of the positions where v may be nonzero; a record whose indexes miss it has a
    // dot product of exactly +0.
    uint64_t present[signature_words] = {};
    for (uint64_t i = 0, n = r.get_item_count(); i < n; ++i)
        if (v[i] != T(0)) mark(present, static_cast<uint32_t>(i));
    const auto meets = [&](uint64_t k) {
        const uint64_t* own = signature + k * signature_words;
        uint64_t meet = 0;
        for (uint32_t w = 0; w < signature_words; ++w) meet |= own[w] & present[w];
        return meet != 0;
    };
    const uint8_t* reads_next = eta_reads_next.data();
    for (uint64_t k = count; k-- > 0;) {
        const uint32_t p = pivot[k];
        if (!meets(k)) {
            v[p] = T(0);
            continue;
        }
        if (k > 0 && reads_next[k] == 0 && meets(k - 1)) {
            // Record k-1 does not read the entry record k writes: both sums run side by side,
            // each in its own cell order, on the vector before either write.
            uint64_t a = start[k], b = start[k - 1];
            const uint64_t a_end = start[k + 1], b_end = start[k];
            T s = T(0), t = T(0);
            for (; a < a_end && b < b_end; ++a, ++b) {
                s += v[index[a]] * value[a];
                t += v[index[b]] * value[b];
            }
            for (; a < a_end; ++a) s += v[index[a]] * value[a];
            for (; b < b_end; ++b) t += v[index[b]] * value[b];
            v[p] = s;
            // Compared exactly instead of with is_zero: a tiny value left unmarked would let later
            // records be skipped wrongly. Marks are not withdrawn when an entry turns zero, which
            // costs at most a needless sum.
            if (s != T(0)) mark(present, p);
            const uint32_t q = pivot[k - 1];
            v[q] = t;
            if (t != T(0)) mark(present, q);
            // Record k-1 is done as well; the loop head then steps to k-2.
            --k;
            continue;
        }
        T s = T(0);
        for (uint64_t c = start[k], end = start[k + 1]; c < end; ++c) s += v[index[c]] * value[c];
        v[p] = s;
        if (s != T(0)) mark(present, p);
    }
}

// Multiplies one full matrix per record, from newest to oldest. An empty history is refused unless
// the dimension is 0, and m is written only at the end, so a failure leaves it unchanged.
template <typename T>
bool multi_basis_t<T>::build_complete_basis_matrix(zt::math::mat_t<T>& m) const {
    if (count == 0 && dimension != 0) return false;
    zt::math::mat_t<T> result;
    result.create_identity(dimension);
    zt::math::mat_t<T> eta, product;
    for (uint64_t k = count; k-- > 0;) {
        const basis_iteration_t<T>& e = iterations[k];
        eta.create_identity(dimension);
        if (e.index < dimension) {
            // The identity's 1 in the pivot column has to go first, because the cells need not
            // cover every row.
            for (uint64_t i = 0; i < dimension; ++i) eta.set(i, e.index, T(0));
            const typename basis_iteration_t<T>::cell_t* cells = e.get_cells();
            for (uint32_t c = 0; c < e.count; ++c) eta.set(cells[c].idx, e.index, cells[c].value);
        }
        if (!result.mult(product, eta)) return false;
        result.assign_from(product);
    }
    m.assign_from(result);
    return true;
}

template <typename T>
void multi_basis_t<T>::data_to_log(const std::function<void(const char*)>& sink, bool full) const {
    std::string line;
    char piece[156];
    for (uint64_t k = 0; k < count; ++k) {
        const basis_iteration_t<T>& e = iterations[k];
        std::snprintf(piece, sizeof(piece), "[%zd] {var = %d}, column: {", static_cast<ssize_t>(k),
                      static_cast<int>(e.index));
        line = piece;
        const typename basis_iteration_t<T>::cell_t* cells = e.get_cells();
        if (full) {
            uint32_t c = 0;
            for (uint64_t i = 0; i < dimension; ++i) {
                T value = basis_iteration_t<T>::zero;
                // Walks the cells in step with the rows, so the full form relies on ascending cell
                // indexes.
                if (c < e.count && cells[c].idx == i) value = cells[c++].value;
                char number[28];
                cform::snprintf(number, sizeof(number), "%.3g", static_cast<double>(value));
                if (i != 0) line += ' ';
                line += number;
            }
        } else {
            for (uint32_t c = 0; c < e.count; ++c) {
                if (is_zero(cells[c].value)) continue;
                cform::snprintf(piece, sizeof(piece), "[%zd] %8.3f, ", static_cast<ssize_t>(cells[c].idx),
                              static_cast<double>(cells[c].value));
                line += piece;
            }
        }
        line += '}';
        sink(line.c_str());
    }
}

// Counts the first count records only; spare ones behind them may still hold heap blocks.
template <typename T>
void multi_basis_t<T>::count_cells(uint64_t& fixed_records, uint64_t& fixed_cells, uint64_t& heap_records,
                                   uint64_t& heap_cells) const {
    fixed_records = fixed_cells = heap_records = heap_cells = 0;
    for (uint64_t k = 0; k < count; ++k) {
        const basis_iteration_t<T>& e = iterations[k];
        if (e.fixed) {
            ++fixed_records;
            fixed_cells += e.count;
        } else {
            ++heap_records;
            heap_cells += e.storage.heap.heap_count;
        }
    }
}

// The template bodies are in this source file, so another element type needs its own instantiation
// here to link.
template class basis_iteration_t<double>;
template class multi_basis_t<double>;

} // namespace zt::lp
