/*
 * Tests the sparse matrix against dense references kept beside it, for float and double. Cells
 * live in one block per column, sorted by row, and a mesh built from them gives row counts and row
 * products. Loading fills the blocks alone, so a rebuild must follow before the mesh is used,
 * while set_cell keeps both in step. Random edits are mirrored in a map and the whole state is
 * compared after each step. Refusals are checked by return value and by the exact log text, so the
 * fixture sets up a service root that logs to the console.
 */
#include "math/sparse_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "core/log_manager.h"
#include "core/root.h"
#include "math/value_text.h"

using zt::math::matrix_cell_t;
using zt::math::sparse_matrix_t;
using zt::math::sparse_vector_t;
using zt::math::vec_t;

namespace {

// A service root whose error lines go to the console, where a test can capture them.
class sparse_matrix_log : public ::testing::Test {
protected:
    // Each test gets its own root. Console output has to be on, at a level that lets the expected
    // lines through, because messages() reads them from stdout.
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::info);
    }
    void TearDown() override { root_.reset(); }

    // The message texts of the lines fn logs, one per line, without the line prefixes.
    template <typename F>
    static std::string messages(F fn) {
        ::testing::internal::CaptureStdout();
        fn();
        // Pushes buffered text out before the capture is read back.
        std::fflush(stdout);
        std::istringstream in(::testing::internal::GetCapturedStdout());
        std::string line, out;
        while (std::getline(in, line)) {
            // Cuts at the first "] " alone, so a message may contain brackets of its own, as "Cell
            // [2, 0] is outside" does. A line without that mark is kept whole.
            const size_t at = line.find("] ");
            out += (at == std::string::npos ? line : line.substr(at + 2)) + "\n";
        }
        return out;
    }

    std::unique_ptr<zt::global_root> root_;
};

using dense_t = std::map<std::pair<uint64_t, uint64_t>, double>;

// Checks every invariant against a dense reference: values by cell, by column and through the
// mesh, per-row counts, block order and the counters.
template <typename T>
void expect_matches(const sparse_matrix_t<T>& m, const dense_t& ref, uint64_t rows, uint64_t cols) {
    // A fatal assertion leaves just this function, so a caller that must stop as well wraps the
    // call in ASSERT_NO_FATAL_FAILURE. The shape comes first because the loops below index by it.
    ASSERT_EQ(m.get_rows(), rows);
    ASSERT_EQ(m.get_cols(), cols);
    // The reference lists the cells that are held, not those that differ from zero: a held zero
    // needs an entry of value 0. The counter, the count by rows and the count by columns must all
    // agree with it.
    EXPECT_EQ(m.get_cell_count(), ref.size());
    EXPECT_EQ(m.calc_cell_count_by_rows(), ref.size());
    EXPECT_EQ(m.calc_cell_count_by_columns(), ref.size());
    for (uint64_t c = 0; c < cols; ++c) {
        const auto& b = m.get_block(c);
        // Strictly ascending rows also rule out two cells for the same place.
        for (size_t i = 1; i < b.size(); ++i) EXPECT_LT(b[i - 1].idx, b[i].idx);
        vec_t<T> col;
        ASSERT_TRUE(m.get_column_data(c, col));
        for (uint64_t r = 0; r < rows; ++r) {
            const auto it = ref.find({r, c});
            EXPECT_EQ(double(col.get(r)), it == ref.end() ? 0.0 : it->second);
        }
    }
    for (uint64_t r = 0; r < rows; ++r) {
        vec_t<T> row;
        ASSERT_TRUE(m.get_row_data(r, row));
        uint64_t n = 0;
        for (uint64_t c = 0; c < cols; ++c) {
            const auto it = ref.find({r, c});
            n += it != ref.end();
            const double want = it == ref.end() ? 0.0 : it->second;
            EXPECT_EQ(double(row.get(c)), want) << r << "," << c;
            EXPECT_EQ(double(m.get(r, c)), want);
        }
        // This count comes from the mesh, so it exposes a mesh that lags behind the blocks.
        EXPECT_EQ(m.get_nonzero_cell_count_in_row(r), n);
    }
}

template <typename T>
class sparse_matrix_typed : public sparse_matrix_log {};
using value_types = ::testing::Types<float, double>;
TYPED_TEST_SUITE(sparse_matrix_typed, value_types);

}  // namespace

TEST_F(sparse_matrix_log, shaping_and_refusals) {
    sparse_matrix_t<double> m;
    // The first argument is the expected number of cells. It is recorded for check_cell_counters
    // and creates no cells.
    EXPECT_TRUE(m.init(7, 2, 3));
    EXPECT_EQ(m.get_rows(), 2u);
    EXPECT_EQ(m.get_cols(), 3u);
    EXPECT_EQ(m.get_cell_count(), 0u);
    EXPECT_EQ(m.get_initial_cell_count(), 7u);
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.init(5, 0, 3)); }), "Amount of rows (0) or columns (3) is zero.\n");
    // 2^32 is the smallest count that does not fit into 32 bits.
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.init(5, uint64_t(1) << 32, 3)); }),
              "Amount of rows (4294967296) or columns (3) does not fit into 32 bits.\n");
    // Refused calls leave the earlier 2 by 3 shape and the recorded 7 as they were.
    EXPECT_EQ(m.get_rows(), 2u);
    EXPECT_EQ(m.get_initial_cell_count(), 7u);
    EXPECT_EQ(messages([&] { m.create_identity(0); }), "Amount of rows (0) or columns (0) is zero.\n");
    EXPECT_EQ(m.get_cols(), 3u);

    m.create_identity(3);
    EXPECT_EQ(m.get_cell_count(), 3u);
    EXPECT_EQ(m.get_initial_cell_count(), 3u);
    expect_matches(m, {{{0, 0}, 1}, {{1, 1}, 1}, {{2, 2}, 1}}, 3, 3);
    EXPECT_TRUE(m.check_cell_counters());
    // clear drops the cells and the recorded count but keeps the shape, while destroy below drops
    // the shape and keeps the recorded count.
    m.clear();
    EXPECT_EQ(m.get_rows(), 3u);
    // Both counts are unsigned, so their sum is 0 only if each of them is.
    EXPECT_EQ(m.get_cell_count() + m.get_initial_cell_count(), 0u);
    EXPECT_TRUE(m.check_cell_counters());
    m.set_initial_cell_count(4);
    m.destroy();
    EXPECT_EQ(m.get_rows() + m.get_cols() + m.get_cell_count(), 0u);
    EXPECT_EQ(m.get_initial_cell_count(), 4u);
    // After destroy there are no rows or columns to build a mesh for.
    EXPECT_FALSE(m.rebuild_mesh_from_column_data());
    m.update_row_count(2);
    m.update_column_count(4);
    // The update calls only ever grow the matrix, so asking for 1 row after 2 changes nothing.
    m.update_row_count(1);
    EXPECT_EQ(m.get_rows(), 2u);
    EXPECT_EQ(m.get_cols(), 4u);
    // Queries past the edge answer as for an empty row or column and are not errors.
    EXPECT_EQ(m.get_nonzero_cell_count_in_row(2), 0u);
    EXPECT_EQ(m.get_nonzero_cell_count_in_column(4), 0u);
    EXPECT_TRUE(m.is_row_empty(9));
    EXPECT_TRUE(m.get_block(9).empty());
    double out = 3;
    EXPECT_FALSE(m.get_cell(out, 5, 0));
    // A failed get_cell leaves the caller's value alone, whereas get returns 0.
    EXPECT_EQ(out, 3);
    EXPECT_EQ(m.get(5, 0), 0);
}

TEST_F(sparse_matrix_log, load_cell_keeps_the_first_value) {
    sparse_matrix_t<double> m;
    m.init(3, 2, 3);
    // A zero is not stored, and the false it returns comes without a log line.
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.load_cell(1, 0, 0.0)); }), "");
    EXPECT_TRUE(m.load_cell(1, 0, 2.5));
    // The line shows the value that is kept, 2.5, and not the refused 4.
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.load_cell(1, 0, 4)); }),
              "Loading: duplicated index in block for cell[1, 0, 2.5]\n");
    EXPECT_EQ(messages([&] {
                  EXPECT_FALSE(m.load_cell(2, 0, 1));
                  EXPECT_FALSE(m.load_cell(0, 3, 1));
              }),
              "Cell [2, 0] is outside the matrix of 2 rows and 3 columns.\n"
              "Cell [0, 3] is outside the matrix of 2 rows and 3 columns.\n");
    EXPECT_EQ(m.get_cell_count(), 1u);
    EXPECT_EQ(m.get(1, 0), 2.5);
    EXPECT_EQ(m.get_nonzero_cell_count_in_row(1), 0u);  // the mesh waits for the rebuild
    EXPECT_TRUE(m.load_cell(0, 2, -1));
    EXPECT_TRUE(m.load_cell(1, 1, 7));
    // The recorded count of 3 already matches the 3 loaded cells, so the check fails on the mesh,
    // which is still empty.
    EXPECT_FALSE(m.check_cell_counters());
    EXPECT_TRUE(m.rebuild_mesh_from_column_data());
    EXPECT_TRUE(m.check_cell_counters());
    expect_matches(m, {{{1, 0}, 2.5}, {{0, 2}, -1}, {{1, 1}, 7}}, 2, 3);

    sparse_matrix_t<double> col;
    col.init(2, 4, 1);
    // Row 3 is loaded before row 1 to show that the block is sorted by row and not by arrival.
    col.load_cell(3, 0, 1);
    col.load_cell(1, 0, 1);
    ASSERT_EQ(col.get_block(0).size(), 2u);
    EXPECT_EQ(col.get_block(0)[0].idx, 1u);
    EXPECT_EQ(col.get_block(0)[1].idx, 3u);
}

// Bulk loading gives the blocks, counts and messages of one load_cell per cell in input order.
TYPED_TEST(sparse_matrix_typed, load_cells_matches_single_loads) {
    using T = TypeParam;
    std::mt19937 rng(5);
    for (int trial = 0; trial < 20; ++trial) {
        const uint64_t rows = 1 + rng() % 6, cols = 1 + rng() % 6;
        std::vector<matrix_cell_t<T>> cells;
        // Up to 39 cells with values from -4 to 4 and indexes that may lie one past the edge mix
        // duplicates, zeros and outside cells in a single input.
        const size_t n = rng() % 40;
        for (size_t i = 0; i < n; ++i)
            cells.emplace_back(rng() % (rows + 1), rng() % (cols + 1), T(int(rng() % 9) - 4));
        sparse_matrix_t<T> one, bulk;
        one.init(n, rows, cols);
        bulk.init(n, rows, cols);
        one.load_cell(0, 0, T(9));  // an earlier cell that later duplicates must keep
        bulk.load_cell(0, 0, T(9));
        uint64_t stored = 0;
        // In a typed test the base class depends on TypeParam, so its members have to be reached
        // through this.
        const std::string single = this->messages([&] {
            for (const auto& c : cells) stored += one.load_cell(c.row, c.col, c.value);
        });
        uint64_t bulk_stored = 0;
        const std::string many = this->messages([&] { bulk_stored = bulk.load_cells(cells); });
        EXPECT_EQ(bulk_stored, stored);
        // Whole texts are compared, so the bulk load must report refused cells in input order
        // however it groups its work.
        EXPECT_EQ(many, single);
        EXPECT_EQ(bulk.get_cell_count(), one.get_cell_count());
        for (uint64_t c = 0; c < cols; ++c) {
            const auto &a = one.get_block(c), &b = bulk.get_block(c);
            // Fatal, because the loop below indexes both blocks by the size of the first.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].idx, b[i].idx);
                EXPECT_EQ(a[i].value, b[i].value);
            }
        }
    }
}

// Random edits keep blocks, mesh and counters in step with a dense reference.
TYPED_TEST(sparse_matrix_typed, edits_against_dense_reference) {
    using T = TypeParam;
    std::mt19937 rng(17);
    for (int trial = 0; trial < 12; ++trial) {
        uint64_t rows = 2 + rng() % 5, cols = 2 + rng() % 5;
        sparse_matrix_t<T> m;
        m.init(0, rows, cols);
        dense_t ref;
        for (int step = 0; step < 60; ++step) {
            const uint64_t r = rng() % rows, c = rng() % cols, r2 = rng() % rows, c2 = rng() % cols;
            // Never 0, so cases 0 to 2 always store a cell. Later factors are at most 2, and whole
            // numbers below 1000 times powers of two stay exact in float.
            const double v = double(1 + rng() % 999);
            switch (rng() % 10) {
                case 0:
                case 1:
                case 2:
                    EXPECT_TRUE(m.set_cell(r, c, T(v), false));
                    ref[{r, c}] = v;
                    break;
                case 3:
                    // Setting zero erases the cell and returns true only if there was one, just as
                    // erase on the map returns 1.
                    EXPECT_EQ(m.set_cell(r, c, T(0), false), ref.erase({r, c}) == 1);
                    break;
                case 4: {
                    const bool present = ref.count({r, c}) == 1;
                    const int factor = int(rng() % 3);  // 0 erases the cell
                    // Scaling does not create a missing cell; it returns false.
                    EXPECT_EQ(m.mul_cell_value(r, c, T(factor)), present);
                    if (present && factor == 0) ref.erase({r, c});
                    else if (present) ref[{r, c}] *= factor;
                    break;
                }
                case 5:
                    // The parity of r picks between row and column, and the loop below has to use
                    // the same test. Clearing a line that is already empty succeeds too.
                    EXPECT_TRUE(r % 2 ? m.clear_row(r) : m.clear_column(c));
                    // erase returns the next iterator, so the loop header has no increment.
                    for (auto it = ref.begin(); it != ref.end();)
                        it = (r % 2 ? it->first.first == r : it->first.second == c) ? ref.erase(it) : std::next(it);
                    break;
                case 6:
                case 7: {
                    // Swapping a line with itself is refused and logged, so the step is skipped if
                    // either pair is equal.
                    if (r == r2 || c == c2) break;
                    const bool by_row = rng() % 2;
                    EXPECT_TRUE(by_row ? m.swap_rows(r, r2) : m.swap_cols(c, c2));
                    // Map keys cannot be changed in place, so the swapped cells are collected in a
                    // second map.
                    dense_t next;
                    for (const auto& [k, x] : ref) {
                        // Copies the key, so i and j can be changed freely.
                        auto [i, j] = k;
                        if (by_row) i = i == r ? r2 : i == r2 ? r : i;
                        else j = j == c ? c2 : j == c2 ? c : j;
                        next[{i, j}] = x;
                    }
                    ref.swap(next);
                    break;
                }
                case 8:
                    // At least one row stays, as rng() % rows at the next step needs a divisor
                    // above 0. The column case does the same.
                    if (rows < 2) break;
                    EXPECT_TRUE(m.delete_row(r));
                    {
                        // Rows after the deleted one move up by one: with row 1 deleted, row 3
                        // becomes row 2 and row 0 stays.
                        dense_t next;
                        for (const auto& [k, x] : ref)
                            if (k.first != r) next[{k.first > r ? k.first - 1 : k.first, k.second}] = x;
                        ref.swap(next);
                    }
                    --rows;
                    break;
                case 9:
                    if (cols < 2) break;
                    EXPECT_TRUE(m.delete_column(c));
                    {
                        dense_t next;
                        for (const auto& [k, x] : ref)
                            if (k.second != c) next[{k.first, k.second > c ? k.second - 1 : k.second}] = x;
                        ref.swap(next);
                    }
                    --cols;
                    break;
            }
            ASSERT_NO_FATAL_FAILURE(expect_matches(m, ref, rows, cols));
            // The counter check also compares the cell count with the recorded one, which is set
            // here so that the check turns on whether the counts agree among themselves.
            m.set_initial_cell_count(m.get_cell_count());
            ASSERT_TRUE(m.check_cell_counters());
        }
    }
}

TEST_F(sparse_matrix_log, cell_and_row_edit_refusals) {
    sparse_matrix_t<double> m;
    m.init(0, 2, 3);
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.set_cell(2, 0, 1, false)); }),
              "Cell [2, 0] is outside the matrix of 2 rows and 3 columns.\n");
    // The last argument allows growth: column 5 needs 6 columns, and the 2 rows stay.
    EXPECT_TRUE(m.set_cell(0, 5, 1, true));
    EXPECT_EQ(m.get_cols(), 6u);
    m.set(4, 0, 2);
    EXPECT_EQ(m.get_rows(), 5u);
    EXPECT_FALSE(m.set_cell(6, 7, 0, true));  // grows first, then finds nothing to erase
    EXPECT_EQ(m.get_rows(), 7u);
    // This row index fits into 32 bits, but the matrix would need 2^32 rows to hold it.
    EXPECT_EQ(messages([&] { EXPECT_FALSE(m.set_cell(0xFFFFFFFFull, 0, 1, true)); }),
              "Cell [4294967295, 0] needs more rows or columns than fit into 32 bits.\n");
    EXPECT_FALSE(m.mul_cell_value(1, 1, 2));
    // Scaling a single cell by 0 erases it, which leaves only the cell at (0, 5).
    EXPECT_TRUE(m.mul_cell_value(4, 0, 0));
    EXPECT_EQ(m.get_cell_count(), 1u);
    // The shape is now 7 by 8, grown by the call that had nothing to erase. The refusals below use
    // the first indexes past it.
    const uint64_t rows = m.get_rows(), cols = m.get_cols();
    EXPECT_EQ(messages([&] {
                  EXPECT_FALSE(m.swap_rows(2, 2));
                  EXPECT_FALSE(m.swap_cols(0, 8));
                  EXPECT_FALSE(m.clear_row(rows));
                  EXPECT_FALSE(m.delete_row(rows));
                  EXPECT_FALSE(m.clear_column(cols));
                  EXPECT_FALSE(m.delete_column(cols));
              }),
              "Unable to swap rows: <2> and <2>\n"
              "Unable to swap columns: <0> and <8>\n"
              "Unable to clear row <7> because number of rows = 7\n"
              "Unable to delete row <7> because number of rows = 7\n"
              "Unable to clear column <8> because number of columns = 8\n"
              "Unable to clear column <8> because number of columns = 8\n");
    EXPECT_EQ(m.get_cols(), 8u);

    // A held zero is not written back by a row swap, which then reports the lost cell.
    sparse_matrix_t<double> z;
    z.init(0, 2, 2);
    z.set(0, 0, 1);
    z.set(0, 1, 2);
    z.set(1, 1, 3);
    // Scaling a whole row by 0 keeps its two cells as held zeros, unlike mul_cell_value. The swap
    // then loses both, and the 3 moves from (1, 1) to (0, 1) as the one cell left.
    z.mul_row_by_value(0, 0);
    EXPECT_EQ(z.get_cell_count(), 3u);
    EXPECT_EQ(messages([&] { EXPECT_FALSE(z.swap_rows(0, 1)); }),
              "Start number of cells (3) != finish number of cells (1)\n");
    expect_matches(z, {{{0, 1}, 3}}, 2, 2);

    sparse_matrix_t<double> one;
    one.init(0, 1, 2);
    one.set(0, 1, 5);
    // Deleting the last row is allowed and takes its cells along.
    EXPECT_TRUE(one.delete_row(0));
    EXPECT_EQ(one.get_rows(), 0u);
    EXPECT_EQ(one.get_cell_count(), 0u);
}

TYPED_TEST(sparse_matrix_typed, products_against_dense_reference) {
    using T = TypeParam;
    std::mt19937 rng(23);
    for (int trial = 0; trial < 30; ++trial) {
        const uint64_t rows = 1 + rng() % 6, cols = 1 + rng() % 6;
        sparse_matrix_t<T> m;
        m.init(0, rows, cols);
        std::vector<std::vector<double>> d(rows, std::vector<double>(cols, 0.0));
        // A place is loaded only while the reference is still zero there, so no duplicate is tried
        // and d holds what the matrix holds.
        for (int k = 0; k < 12; ++k) {
            const uint64_t r = rng() % rows, c = rng() % cols;
            const double v = double(int(rng() % 11) - 5);
            if (v != 0 && d[r][c] == 0 && m.load_cell(r, c, T(v))) d[r][c] = v;
        }
        m.rebuild_mesh_from_column_data();
        // Products of a matrix without cells return false, which would fail the assertions below.
        if (m.get_cell_count() == 0) continue;
        vec_t<T> x(cols, T(0)), y(rows, T(0)), ax, ya, ft;
        // Entries within -5 to 5 times values within -3 to 3, at most 6 terms each, stay within
        // 90, so float sums are exact in whatever order they are taken.
        for (uint64_t j = 0; j < cols; ++j) x.set(j, T(int(rng() % 7) - 3));
        for (uint64_t i = 0; i < rows; ++i) y.set(i, T(int(rng() % 7) - 3));
        ASSERT_TRUE(m.mult(ax, x));
        ASSERT_TRUE(m.ftran(ft, x));
        ASSERT_TRUE(m.btran(ya, y));
        // ftran is expected to give the same vector as mult.
        EXPECT_EQ(ft.data, ax.data);
        double yax = 0, yax2 = 0;
        for (uint64_t i = 0; i < rows; ++i) {
            double s = 0;
            for (uint64_t j = 0; j < cols; ++j) s += d[i][j] * double(x.get(j));
            EXPECT_EQ(double(ax.get(i)), s);
            // A single row product must equal the matching entry of the full product.
            EXPECT_EQ(double(m.dot_by_row(i, x)), s);
            yax += double(y.get(i)) * s;
        }
        for (uint64_t j = 0; j < cols; ++j) {
            double s = 0;
            for (uint64_t i = 0; i < rows; ++i) s += double(y.get(i)) * d[i][j];
            EXPECT_EQ(double(ya.get(j)), s);
            EXPECT_EQ(double(m.dot_by_column(j, y)), s);
            yax2 += s * double(x.get(j));
        }
        EXPECT_EQ(yax, yax2);  // y^T (A x) == (y^T A) x

        double sum = 0, sq = 0;
        for (const auto& row : d)
            for (double v : row) {
                sum += v;
                sq += v * v;
            }
        EXPECT_EQ(double(m.sum_items()), sum);
        EXPECT_EQ(double(m.sum_items_sq()), sq);

        // Sum with a random matrix of another shape, and the difference back.
        const uint64_t rows2 = 1 + rng() % 6, cols2 = 1 + rng() % 6;
        sparse_matrix_t<T> o;
        o.init(0, rows2, cols2);
        dense_t want;
        for (uint64_t i = 0; i < rows; ++i)
            for (uint64_t j = 0; j < cols; ++j)
                if (d[i][j] != 0) want[{i, j}] = d[i][j];
        for (int k = 0; k < 8; ++k) {
            const uint64_t r = rng() % rows2, c = rng() % cols2;
            const double v = double(1 + rng() % 5);
            // Each place of o is set at most once, so the reference adds one value for it.
            if (o.get(r, c) == T(0)) {
                o.set(r, c, T(v));
                // The sum may be 0, such as -3 + 3, and the entry then stays in the map. The count
                // check in expect_matches therefore requires add_new to keep such a cell as a held
                // zero.
                want[{r, c}] += v;
            }
        }
        const sparse_matrix_t<T> s = m.add_new(o);
        // The sum takes the larger row count and the larger column count of the two.
        ASSERT_NO_FATAL_FAILURE(expect_matches(s, want, std::max(rows, rows2), std::max(cols, cols2)));
        // The difference keeps that larger shape and may hold zeros where only o had a cell, so it
        // is compared by value and not by count.
        const sparse_matrix_t<T> back = s.sub_new(o);
        for (uint64_t i = 0; i < back.get_rows(); ++i)
            for (uint64_t j = 0; j < back.get_cols(); ++j)
                EXPECT_EQ(double(back.get(i, j)), i < rows && j < cols ? d[i][j] : 0.0);
    }
}

// Row products sum in mesh order, which column swaps keep ascending by column: with these values
// another order would cancel the 1.
TEST_F(sparse_matrix_log, row_sums_follow_column_order) {
    sparse_matrix_t<double> m;
    m.init(3, 1, 3);
    m.load_cell(0, 0, 1);
    m.load_cell(0, 1, 1e20);
    m.load_cell(0, 2, -1e20);
    m.rebuild_mesh_from_column_data();
    const vec_t<double> ones(3, 1.0);
    vec_t<double> res;
    ASSERT_TRUE(m.mult(res, ones));
    // 1 + 1e20 rounds to 1e20, and adding -1e20 leaves 0.
    EXPECT_EQ(res.get(0), 0);
    ASSERT_TRUE(m.swap_cols(0, 2));
    ASSERT_TRUE(m.mult(res, ones));
    // Now the row reads -1e20, 1e20, 1: the large values cancel first and the 1 survives. A mesh
    // that kept its old order after the swap would give 0 again.
    EXPECT_EQ(res.get(0), 1);
    EXPECT_EQ(m.dot_by_row(0, ones), 1);
}

// For a permutation matrix P, btran undoes ftran: (P x)^T P = x^T.
TYPED_TEST(sparse_matrix_typed, btran_inverts_ftran_of_a_permutation) {
    using T = TypeParam;
    std::mt19937 rng(29);
    for (uint64_t n = 1; n <= 8; ++n) {
        std::vector<uint64_t> perm(n);
        for (uint64_t i = 0; i < n; ++i) perm[i] = i;
        std::shuffle(perm.begin(), perm.end(), rng);
        sparse_matrix_t<T> p;
        p.init(n, n, n);
        // Row i has its single 1 in column perm[i], so ftran moves x[perm[i]] to place i and btran
        // puts it back.
        for (uint64_t i = 0; i < n; ++i) p.load_cell(i, perm[i], T(1));
        p.rebuild_mesh_from_column_data();
        vec_t<T> x(n, T(0)), px, back;
        // The values 0.5, 1.5, 2.5 and so on are distinct, so an entry in the wrong place shows.
        for (uint64_t i = 0; i < n; ++i) x.set(i, T(0.5) + T(i));
        ASSERT_TRUE(p.ftran(px, x));
        for (uint64_t i = 0; i < n; ++i) EXPECT_EQ(px.get(i), x.get(perm[i]));
        ASSERT_TRUE(p.btran(back, px));
        EXPECT_EQ(back.data, x.data);
    }
}

TEST_F(sparse_matrix_log, product_refusals) {
    sparse_matrix_t<double> m;
    m.init(0, 2, 3);
    // res starts with a value of its own, so a refused product that touched it would be noticed.
    vec_t<double> res(1, 7.0), b3(3, 1.0), b2(2, 1.0);
    // The sizes fit here. With no cells stored the products return false and log nothing.
    EXPECT_EQ(messages([&] {
                  EXPECT_FALSE(m.mult(res, b3));
                  EXPECT_FALSE(m.btran(res, b2));
              }),
              "");
    m.set(0, 2, 5);
    EXPECT_EQ(messages([&] {
                  EXPECT_FALSE(m.mult(res, b2));
                  // b3 has the right size, so the refusal is due only to result and operand being
                  // the same vector. The same holds for b2 in btran below.
                  EXPECT_FALSE(m.ftran(b3, b3));
                  EXPECT_FALSE(m.btran(res, b3));
                  EXPECT_FALSE(m.btran(b2, b2));
                  // An empty operand is refused without a line, so five calls give four messages.
                  EXPECT_FALSE(m.mult(res, vec_t<double>()));
              }),
              "Matrix multiplication {res = A*b}: A.cols(3) != b.size(2)\n"
              "Matrix multiplication {res = A*b}:  res == b\n"
              "Matrix multiplication {res = b*A}: A.rows(2) != b.size(3)\n"
              "Matrix multiplication {res = b*A}:  res == b\n");
    EXPECT_EQ(res.data, std::vector<double>({7.0}));
    vec_t<double> b12;
    b12.data = {1, 2};
    // Only cell (0, 2) is held, so column 2 gets 1 * 5. The result is resized from 1 entry to one
    // per column.
    EXPECT_TRUE(m.btran(res, b12));
    EXPECT_EQ(res.data, std::vector<double>({0, 0, 5}));

    // Row products need an entry of x per column, column products one per row.
    sparse_matrix_t<double> tall;
    tall.init(0, 3, 2);
    tall.set(2, 1, 4);
    tall.set(0, 0, 1);
    EXPECT_EQ(tall.dot_by_row(2, b2), 4);
    EXPECT_EQ(tall.dot_by_row(1, b2), 0);
    // Row 3 does not exist and gives 0 like an empty row, without a message.
    EXPECT_EQ(tall.dot_by_row(3, b2), 0);
    // A size mismatch returns 0 as well, so the log line is all that sets it apart from a true 0.
    EXPECT_EQ(messages([&] {
                  EXPECT_EQ(tall.dot_by_row(2, vec_t<double>(1, 1.0)), 0);
                  EXPECT_EQ(tall.dot_by_column(1, b2), 0);
              }),
              "Dot {d = row*x}: A.rows(2) != x.size(1)\n"
              "Dot {d = col*x}: A.cols(3) != x.size(2)\n");
    EXPECT_EQ(tall.dot_by_column(1, b3), 4);
}

TEST_F(sparse_matrix_log, arithmetic_cases) {
    sparse_matrix_t<double> m;
    m.init(0, 2, 2);
    m.set(0, 0, 1);
    m.set(1, 0, 2);
    m.set(1, 1, 3);
    m.mul_num(2);
    expect_matches(m, {{{0, 0}, 2}, {{1, 0}, 4}, {{1, 1}, 6}}, 2, 2);
    // Row 1 keeps its cells as held zeros, which is why the count stays at 3.
    m.mul_row_by_value(1, 0);
    EXPECT_EQ(m.get_cell_count(), 3u);
    EXPECT_EQ(m.get(1, 1), 0);
    m.mul_col_by_value(0, -1);
    EXPECT_EQ(m.get(0, 0), -2);
    // These calls return nothing, so a bad index shows only in the log.
    EXPECT_EQ(messages([&] {
                  m.mul_row_by_value(2, 1);
                  m.mul_col_by_value(2, 1);
              }),
              "Row <2> is outside the matrix of 2 rows.\n"
              "Column <2> is outside the matrix of 2 columns.\n");
    // Scaling a copy by 0 gives the same shape without cells, unlike the row scaling above.
    const sparse_matrix_t<double> zero = m.mul_num_new(0);
    EXPECT_EQ(zero.get_rows(), 2u);
    EXPECT_EQ(zero.get_cell_count() + zero.get_initial_cell_count(), 0u);
    EXPECT_EQ(m.get_cell_count(), 3u);
    const sparse_matrix_t<double> diff = m.sub_new(m);
    // Subtracting a matrix from itself keeps the cells at value 0. The sum of squares proves this,
    // since positive and negative leftovers cannot cancel in it.
    EXPECT_EQ(diff.get_cell_count(), 3u);
    EXPECT_EQ(diff.sum_items_sq(), 0);
    // The operand is the matrix itself, so each cell must be doubled exactly once: -2 becomes -4.
    EXPECT_TRUE(m.add_with(m));
    EXPECT_EQ(m.get(0, 0), -4);

    sparse_matrix_t<double> a, b;
    a.init(0, 2, 2);
    a.set(0, 0, 1);
    b.init(0, 3, 3);
    b.set(2, 0, 5);
    // The matrix grows to 3 by 3, and the new cell in row 2 has to be placed after row 0 in the
    // shared column.
    EXPECT_TRUE(a.add_with(b));
    ASSERT_EQ(a.get_block(0).size(), 2u);
    EXPECT_EQ(a.get_block(0)[0].idx, 0u);
    EXPECT_EQ(a.get_block(0)[1].idx, 2u);
    expect_matches(a, {{{0, 0}, 1}, {{2, 0}, 5}}, 3, 3);

    sparse_vector_t<double> u, v, none;
    // u grows to 3 entries, {1, 0, 2}, through the last argument, while v has its size set first
    // and becomes {0, 3}.
    u.set_cell(0, 1, true);
    u.set_cell(2, 2, true);
    v.set_full_size(2);
    v.set_cell(1, 3, false);
    sparse_matrix_t<double> p;
    // Cell (i, j) is u[i] * v[j], so (0, 1) is 1 * 3 and (2, 1) is 2 * 3. The recorded count is 2
    // * 1 cells.
    p.rectangular_product(u, v);
    expect_matches(p, {{{0, 1}, 3}, {{2, 1}, 6}}, 3, 2);
    EXPECT_EQ(p.get_initial_cell_count(), 2u);
    EXPECT_EQ(messages([&] { p.rectangular_product(u, none); }), "Amount of rows (3) or columns (0) is zero.\n");
    // The refused product leaves the earlier result in place.
    EXPECT_EQ(p.get_cell_count(), 2u);
}

TEST_F(sparse_matrix_log, text_forms) {
    sparse_matrix_t<double> m;
    m.init(3, 2, 4);
    m.load_cell(0, 0, 1);
    m.load_cell(1, 2, 2.5);
    m.load_cell(1, 3, -7);
    EXPECT_FALSE(m.check_cell_counters());
    m.rebuild_mesh_from_column_data();
    EXPECT_TRUE(m.check_cell_counters());
    // 3 of 2 * 4 = 8 places are held, which is 37.5 percent. The default matrix below has no
    // places, and its occupancy is printed as 0.
    EXPECT_STREQ(m.to_string(), "[rows=2; cols=4]; cells=3; {common=8; occupancy=37.500000 %}");
    EXPECT_STREQ(sparse_matrix_t<float>().to_string(), "[rows=0; cols=0]; cells=0; {common=0; occupancy=0.000000 %}");
    // The flag picks where the row is read from, and both sources must give the same text.
    for (bool from_columns : {true, false}) {
        // The starting x shows that the text is appended and not assigned.
        std::string s = "x";
        m.row_to_string(s, 1, from_columns);
        // Places without a cell are printed as 0, whole numbers without decimals and other values
        // with three.
        EXPECT_EQ(s, "x[ 1]        0         0     2.500        -7  ");
    }
    std::string beyond;
    // A row past the edge is printed as a row of zeros, one per column.
    m.row_to_string(beyond, 12, false);
    EXPECT_EQ(beyond, "[12]        0         0         0         0  ");
    std::string all;
    m.data_to_string(all, false);
    EXPECT_EQ(all, "[ 0]        1         0         0         0  \n[ 1]        0         0     2.500        -7  \n");
    std::string storage;
    // This form goes through the blocks, so an empty column appears with size 0 and without cells.
    m.storage_column_to_string(storage);
    EXPECT_EQ(storage,
              "\ncolumn 0:  (size=1) \n       [ 0,  0] = 1 \n"
              "column 1:  (size=0) \n"
              "column 2:  (size=1) \n       [ 1,  2] = 2.500 \n"
              "column 3:  (size=1) \n       [ 1,  3] = -7 \n"
              "----------> ok \n");
    std::string none;
    sparse_matrix_t<double>().storage_column_to_string(none);
    EXPECT_EQ(none, "\n----------> ok \n");

    sparse_matrix_t<double> fresh;
    fresh.init(3, 2, 2);
    // Three cells were announced and none loaded, so the two counts differ.
    EXPECT_EQ(messages([&] { EXPECT_FALSE(fresh.check_cell_counters()); }),
              "Values of cell counts are different: cell count (0) != initial cell count (3)\n");
}

TEST(value_text, short_texts) {
    struct row {
        double value;
        const char* want;
    };
    // A whole number within the signed 64-bit range is written out in full, such as
    // 9223372036854774784, the largest double below 2^63. The value 2^63 itself is past that range
    // and takes the exponent form. Negative zero loses its sign, and fractions get no more digits
    // than they need, so 0.1 stays 0.1.
    const row rows[] = {
        {INFINITY, "+inf"},       {-INFINITY, "-inf"},  {3, "3"},          {-2, "-2"},
        {-0.0, "0"},              {2.5, "2.5"},         {1e300, "1e+300"}, {9223372036854775808.0, "9.223372036854776e+18"},
        {9.2233720368547748e18, "9223372036854774784"},  {-1e-7, "-1e-07"}, {0.1234567, "0.1234567"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_STREQ(zt::math::value_to_string(r.value).c_str(), r.want);
    }
    const std::string nan = zt::math::value_to_string(std::nan("")).c_str();
    // Only the letters nan are required, so a sign or other text around them is accepted.
    EXPECT_NE(nan.find("nan"), std::string::npos);
}
