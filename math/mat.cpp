#include "math/mat.h"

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

template class mat_t<float>;
template class mat_t<double>;

}  // namespace zt::math
