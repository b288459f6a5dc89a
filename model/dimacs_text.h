#pragma once
// Byte classes and log-safe copies shared by the DIMACS readers.
#include <string>
#include <string_view>

namespace zt::sat {

// Bytes a DIMACS text may hold outside comments: printable ASCII, blanks (space, tab, vertical
// tab, form feed) and line ends.
inline bool is_dimacs_text_byte(unsigned char c) noexcept {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Copy of a text for a log line: line ends, backslashes and bytes outside printable ASCII (the tab
// aside) become escapes (\n, \r, \\, \xHH), so a message stays one line and shows what the file holds.
std::string visible_text(std::string_view text);

// "0xHH" of one byte.
std::string byte_code(unsigned char c);

} // namespace zt::sat
