#pragma once
// Where a text of bytes may be cut without splitting a character. A text is bytes that need not be
// UTF-8 (a Latin-1 name from an older tool): a run of bytes that forms one UTF-8 character is a
// letter, every other byte stands alone (Python shows it as one lone surrogate, as os.fsdecode
// does), so a cut before such a byte is between letters. No allocation, no locks.
#include <cstddef>
#include <cstdint>

namespace zt {

// The length of the UTF-8 character at `text` (2 to 4 bytes, all within `size`), or 1 when the
// byte is ASCII or forms no character there: an overlong form, a surrogate, a code point above
// U+10FFFF or a sequence missing a byte, as Python's decoder takes them.
inline size_t utf8_letter_size(const char* text, size_t size) noexcept {
    const auto at = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto tail = [&](size_t i) { return i < size && (at(i) & 0xC0) == 0x80; };
    const unsigned char b = at(0);
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 1;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!tail(1) || !tail(2)) return 1;
        const unsigned char c = at(1);
        if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F)) return 1;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 1;
        const unsigned char c = at(1);
        if ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F)) return 1;
        return 4;
    }
    return 1;
}

// The longest head of the `size` bytes at `text` that holds at most `limit` bytes and ends between
// two letters: a cut that would split a UTF-8 character moves back to the character's first byte.
// Kept out of line: it runs only where a text is cut, and inlined into a copy of a short literal the
// compiler would take its look past the cut for a read beyond the literal.
[[gnu::noinline]] inline size_t utf8_cut(const char* text, size_t size, size_t limit) noexcept {
    if (size <= limit) return size;
    // Only a character that starts at most 3 bytes before the cut can reach over it.
    for (size_t back = 1; back <= 3 && back <= limit; ++back) {
        const size_t start = limit - back;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
        return start + utf8_letter_size(text + start, size - start) > limit ? start : limit;
    }
    return limit;
}

} // namespace zt
