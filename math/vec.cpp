#include "math/vec.h"

#include <algorithm>
#include <cstring>

#include "core/c_locale.h"

namespace zt::math {

void format_number(char (&buf)[28], int precision, double value) {
    if (cform::snprintf(buf, sizeof buf, "%.*g", std::min(precision, 1100), value) < 0) buf[0] = '\0';
}

void append_cut(char (&buf)[28], const char* text) {
    if (text == nullptr) return;
    size_t n = std::strlen(buf);
    for (; n < sizeof buf - 1 && *text != '\0'; ++n, ++text) buf[n] = *text;
    buf[n] = '\0';
}

template class vec_t<float>;
template class vec_t<double>;

}  // namespace zt::math
