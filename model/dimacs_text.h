#pragma once
// Byte classes and log-safe copies shared by the DIMACS readers.
#include <string>
#include <string_view>

#include "core/text_forms.h"

namespace zt::sat {

// Bytes a DIMACS text may hold outside comments: printable ASCII, blanks (space, tab, vertical
// tab, form feed) and line ends.
inline bool is_dimacs_text_byte(unsigned char c) noexcept {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

using zt::text::byte_code;
using zt::text::visible_text;

} // namespace zt::sat
