/*
 * Holds what the matrix keeps out of its header: the error line for a shape with too many items,
 * the row-by-row text output, and the instantiations for float and double.
 */
#include "math/mat.h"

#include <cstdio>
#include <string>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "math/math_log.h"

namespace zt::math {

void log_size_overflow(const char* function, uint64_t rows, uint64_t cols) {
    log_error(function, __LINE__, [rows, cols] {
        return zt::ssb("Matrix of %zu rows and %zu columns has more items than a 64-bit count holds.",
                       static_cast<size_t>(rows), static_cast<size_t>(cols))
            .c_str();
    });
}

template <typename T>
void mat_t<T>::data_to_log(const std::function<void(const char*)>& out, const char* separator, int precision) const {
    if (rows == 0 || cols == 0) return;
    char last[32];
    // Precision 6 gives the format %10.6g.
    std::snprintf(last, sizeof(last), "%%%d.%dg", precision + 4, precision);
    std::string text;
    for (uint64_t r = 0; r < rows; ++r) {
        text.clear();
        for (uint64_t c = 0; c < cols; ++c) {
            char piece[28];
            cform::snprintf(piece, sizeof(piece), last, double(data[r * cols + c]));
            if (c + 1 < cols) append_cut(piece, separator);
            text += piece;
        }
        text += ";";
        // The text is reused for the next row, so out has to copy what it wants to keep.
        out(text.c_str());
    }
}

// data_to_log is defined only in this file, so another item type would not link with it.
template class mat_t<float>;
template class mat_t<double>;

}  // namespace zt::math
