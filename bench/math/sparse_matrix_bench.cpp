// Loading and products of the column-block sparse matrix at growing sizes. Times per non-zero stay
// flat (linear) or grow slowly (n log n) when the implementation scales.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "math/sparse_matrix.h"

namespace {

using zt::math::matrix_cell_t;
using zt::math::sparse_matrix_t;
using zt::math::vec_t;
using clock_type = std::chrono::steady_clock;

// Times a single call on the steady clock, so a change of the system time cannot distort it. Input
// that f captures must be built before the call to stay out of the figure.
template <typename F>
double seconds(F f) {
    const auto start = clock_type::now();
    f();
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

void report(const char* what, uint64_t nnz, double s) {
    std::printf("  %-34s %9.3f ms  %7.1f ns/nnz\n", what, s * 1e3, s * 1e9 / double(nnz));
}

void run(uint64_t nnz, uint64_t rows, uint64_t cols, std::mt19937_64& rng) {
    std::vector<matrix_cell_t<double>> cells;
    cells.reserve(nnz);
    // Positions are drawn independently, so the same cell can come up more than once.
    for (uint64_t k = 0; k < nnz; ++k) cells.emplace_back(rng() % rows, rng() % cols, 1.0 + double(rng() % 1000) / 7.0);
    std::printf("nnz=%zu rows=%zu cols=%zu (unsorted cells)\n", size_t(nnz), size_t(rows), size_t(cols));

    sparse_matrix_t<double> single, bulk;
    report("load_cell each + rebuild", nnz, seconds([&] {
               single.init(nnz, rows, cols);
               for (const auto& c : cells) single.load_cell(c.row, c.col, c.value);
               single.rebuild_mesh_from_column_data();
           }));
    report("load_cells + rebuild", nnz, seconds([&] {
               bulk.init(nnz, rows, cols);
               bulk.load_cells(cells);
               bulk.rebuild_mesh_from_column_data();
           }));

    vec_t<double> x(cols, 1.0), y(rows, 1.0), res;
    const int reps = 10;
    // The ten calls are timed together and the total divided by reps, which evens out clock noise.
    report("mult (per call)", nnz, seconds([&] {
               for (int r = 0; r < reps; ++r) bulk.mult(res, x);
           }) / reps);
    report("ftran (per call)", nnz, seconds([&] {
               for (int r = 0; r < reps; ++r) bulk.ftran(res, x);
           }) / reps);
    report("btran (per call)", nnz, seconds([&] {
               for (int r = 0; r < reps; ++r) bulk.btran(res, y);
           }) / reps);

    // Rows arriving in descending order into few columns: the worst order for one-by-one loading.
    std::vector<matrix_cell_t<double>> descending;
    descending.reserve(nnz);
    const uint64_t few = 10, tall = nnz / few;
    // With nnz = 10000, tall is 1000: k = 0 to 9 fill row 999, k = 10 starts row 998 and k = 9999
    // ends in row 0. nnz must be a multiple of few, or the unsigned row wraps below zero.
    for (uint64_t k = 0; k < nnz; ++k) descending.emplace_back(tall - 1 - k / few, k % few, 1.0);
    sparse_matrix_t<double> dense_cols;
    report("load_cells, 10 columns descending", nnz, seconds([&] {
               dense_cols.init(nnz, tall, few);
               dense_cols.load_cells(descending);
               dense_cols.rebuild_mesh_from_column_data();
           }));
}

}  // namespace

int main() {
    std::mt19937_64 rng(42);
    // A tenth of nnz as rows and columns keeps an average of 10 cells per column at each size, so
    // the ns/nnz figures compare.
    for (uint64_t nnz : {10000ull, 100000ull, 1000000ull}) run(nnz, nnz / 10, nnz / 10, rng);
    return 0;
}
