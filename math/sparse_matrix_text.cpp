// Text forms and the counter check of the sparse matrix.
#include <cstdio>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "math/math_log.h"
#include "math/sparse_matrix.h"
#include "math/value_text.h"

namespace zt::math {

namespace {

inline int64_t zd(uint64_t v) { return static_cast<int64_t>(v); }

// Formats one piece into at most 155 characters and appends it.
template <typename... A>
void append_piece(std::string& str, const char* format, A... args) {
    char piece[156];
    if (cform::snprintf(piece, sizeof piece, format, args...) >= 0) str += piece;
}

// A value in its integral form when it has one, else in the fractional form.
void append_value(std::string& str, double v, const char* integral, const char* fractional) {
    if (is_int64_value(v)) append_piece(str, integral, static_cast<int64_t>(v));
    else append_piece(str, fractional, v);
}

}  // namespace

template <typename T>
const char* sparse_matrix_t<T>::to_string() const {
    const uint64_t common = get_common_cell_count();
    const double occupancy = common == 0 ? 0.0 : double(cell_count) * 100.0 / double(common);
    return zt::ssb("[rows=%zd; cols=%zd]; cells=%zd; {common=%zd; occupancy=%.6f %%}", zd(get_rows()), zd(get_cols()),
                   zd(cell_count), zd(common), occupancy)
        .c_str();
}

template <typename T>
void sparse_matrix_t<T>::row_to_string(std::string& str, uint64_t row, bool from_columns) const {
    append_piece(str, "[%2zd] ", zd(row));
    std::vector<T> dense(get_cols(), T(0));
    if (row < get_rows()) {
        if (from_columns) {
            for (uint64_t j = 0; j < get_cols(); ++j) {
                const size_t p = find_in_block(j, row);
                if (p < columns[j].size()) dense[j] = columns[j][p].value;
            }
        } else {
            for (const mesh_item& it : mesh[row]) {
                T v;
                if (it.col >= get_cols() || !item_value(it, v)) break;
                dense[it.col] = v;
            }
        }
    }
    for (T v : dense) append_value(str, double(v), "%8zd  ", "%8.3f  ");
}

template <typename T>
void sparse_matrix_t<T>::data_to_string(std::string& str, bool from_columns) const {
    for (uint64_t i = 0; i < get_rows(); ++i) {
        row_to_string(str, i, from_columns);
        str += "\n";
    }
}

template <typename T>
void sparse_matrix_t<T>::storage_column_to_string(std::string& str) const {
    str += "\n";
    uint64_t printed = 0;
    for (uint64_t j = 0; j < get_cols(); ++j) {
        const block_type& b = columns[j];
        append_piece(str, "column %zd:  (size=%zd) \n", zd(j), zd(b.size()));
        for (const sparse_cell_t<T>& c : b) {
            append_piece(str, "       [%2d, %2zd] = ", static_cast<int32_t>(c.idx), zd(j));
            append_value(str, double(c.value), "%zd", "%.3f");
            str += " \n";
            ++printed;
        }
    }
    append_piece(str, "----------> %s \n", printed == cell_count ? "ok" : "invalid number of cells");
}

template <typename T>
bool sparse_matrix_t<T>::check_cell_counters() const {
    const uint64_t r = calc_cell_count_by_rows(), c = calc_cell_count_by_columns();
    struct pair {
        uint64_t a, b;
        const char* format;
    };
    const pair pairs[] = {
        {cell_count, initial_cell_count, "Values of cell counts are different: cell count (%zd) != initial cell count (%zd)"},
        {cell_count, r, "Values of cell counts are different: cell count (%zd) != row cell count (%zd)"},
        {cell_count, c, "Values of cell counts are different: cell count (%zd) != column cell count (%zd)"},
        {r, c, "Values of cell counts are different: row cell count (%zd) != column cell count (%zd)"},
    };
    bool ok = true;
    for (const pair& p : pairs) {
        if (p.a == p.b) continue;
        ok = false;
        log_line(logs::level_type::warning, "check_cell_counters", __LINE__,
                 [&p] { return zt::ssb(p.format, zd(p.a), zd(p.b)).c_str(); });
    }
    return ok;
}

#define TVX_SPARSE_MATRIX_TEXT(T)                                                                  \
    template const char* sparse_matrix_t<T>::to_string() const;                                    \
    template void sparse_matrix_t<T>::row_to_string(std::string&, uint64_t, bool) const;           \
    template void sparse_matrix_t<T>::data_to_string(std::string&, bool) const;                    \
    template void sparse_matrix_t<T>::storage_column_to_string(std::string&) const;                \
    template bool sparse_matrix_t<T>::check_cell_counters() const;

TVX_SPARSE_MATRIX_TEXT(float)
TVX_SPARSE_MATRIX_TEXT(double)

}  // namespace zt::math
