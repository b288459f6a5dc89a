#pragma once
// Byte classes and log-safe copies shared by the DIMACS readers.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_forms.h"

namespace zt::sat {

// Bytes a DIMACS text may hold outside comments: printable ASCII, blanks (space, tab, vertical
// tab, form feed) and line ends.
inline bool is_dimacs_text_byte(unsigned char c) noexcept {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The SATLIB trailer: a line holding '%' alone (blanks around it aside) ends the formula on every
// DIMACS reader, and a line "0" right after it is part of the trailer. `at` is an offset in the
// line (its first byte, or the '%').
inline bool is_trailer_line(std::string_view text, size_t at) noexcept {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    // Only blanks stand before it on its line: a '%' after a clause's literals is no trailer.
    for (size_t b = at; b > 0 && text[b - 1] != '\n' && text[b - 1] != '\r'; --b)
        if (!blank(text[b - 1])) return false;
    while (at < text.size() && blank(text[at])) ++at;
    if (at >= text.size() || text[at] != '%') return false;
    for (++at; at < text.size() && text[at] != '\n' && text[at] != '\r'; ++at)
        if (!blank(text[at])) return false;
    return true;
}

// What follows a trailer line at `at`: its line number, and the lines after it that hold text
// other than comments and the trailer's "0" (none are read), with the number of the first. Lines
// end at LF, CR LF or a CR alone, and every line is counted.
struct trailer_rest {
    uint64_t trailer_line = 0;
    uint64_t unread_lines = 0;
    uint64_t first_unread_line = 0;
};

inline trailer_rest rest_after_trailer(std::string_view text, size_t at) noexcept {
    trailer_rest r;
    uint64_t line = 1;
    size_t p = 0;
    const auto next_line = [&] {
        while (p < text.size() && text[p] != '\n' && text[p] != '\r') ++p;
        if (p < text.size()) p += (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
        ++line;
    };
    // To the line that holds `at`.
    for (;;) {
        size_t e = p;
        while (e < text.size() && text[e] != '\n' && text[e] != '\r') ++e;
        if (at <= e || e >= text.size()) break;
        next_line();
    }
    r.trailer_line = line;
    next_line();
    bool trailer_zero = true; // the first line with text may be the trailer's "0"
    while (p < text.size()) {
        size_t b = p;
        const uint64_t this_line = line;
        next_line();
        size_t e = p;
        while (e > b && (text[e - 1] == '\n' || text[e - 1] == '\r' || text[e - 1] == ' ' || text[e - 1] == '\t' ||
                         text[e - 1] == '\v' || text[e - 1] == '\f'))
            --e;
        while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\v' || text[b] == '\f')) ++b;
        if (b == e || text[b] == 'c') continue;
        if (trailer_zero && e - b == 1 && text[b] == '0') {
            trailer_zero = false;
            continue;
        }
        trailer_zero = false;
        if (r.unread_lines++ == 0) r.first_unread_line = this_line;
    }
    return r;
}

// The warning line for the lines a trailer leaves unread, the same on every reader.
inline std::string trailer_warning(const trailer_rest& r) {
    return "DIMACS format parsing warning: the text after the '%' line " + std::to_string(r.trailer_line) +
           " is not read: lines with text " + std::to_string(r.unread_lines) + ", the first in line " +
           std::to_string(r.first_unread_line) + ".";
}

using zt::text::byte_code;
using zt::text::visible_text;

} // namespace zt::sat
