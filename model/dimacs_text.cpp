/*
 * Turns raw bytes into printable ASCII through one hex digit table, escaping line ends and other
 * unprintable bytes.
 */
#include "model/dimacs_text.h"

namespace zt::sat {

namespace {

constexpr char c_hex[] = "0123456789ABCDEF";

} // namespace

std::string byte_code(unsigned char c) { return {'0', 'x', c_hex[c >> 4], c_hex[c & 15]}; }

std::string visible_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would otherwise index c_hex negatively.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 0x20 && c < 0x7f && c != '\\') || c == '\t') {
            out.push_back(ch);
        } else if (c == '\\') {
            // Doubled, so a backslash typed before 'n' stays distinct from an escaped line feed.
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            out.push_back(c_hex[c >> 4]);
            out.push_back(c_hex[c & 15]);
        }
    }
    return out;
}

} // namespace zt::sat
