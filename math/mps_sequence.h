#pragma once
// Card sequence numbers of an MPS line (columns 73-80 of a card), which the readers leave unread
// where the line holds no place for them.
#include <cstddef>
#include <string>

namespace zt::math {

// Where the card sequence number of a line begins: its last word, alone in columns 73-80
// (right-aligned or not: `00000030`, `      30`, ` 0000030`), after blank columns 62-72, in a
// line of at most 80 columns that holds no tab, vertical tab or form feed (whose columns no
// reader can count). Line-end characters and blanks at the end do not count. std::string::npos
// for a line that ends in none.
inline size_t mps_card_number_at(const std::string& line) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\r' || line[n - 1] == '\n')) --n;
    if (n <= 72 || n > 80 || line.find_first_of("\t\v\f") < n) return std::string::npos;
    for (size_t k = 61; k < 72; ++k)
        if (line[k] != ' ') return std::string::npos;
    size_t b = 72;
    while (line[b] == ' ') ++b;
    for (size_t k = b; k < n; ++k)
        if (line[k] == ' ') return std::string::npos;
    return b;
}

// The length of a fixed-layout line the fixed-format reader reads: its fields end at column 61,
// so a card number is never a field's and is cut; the whole line otherwise.
inline size_t mps_data_length(const std::string& line) {
    return mps_card_number_at(line) == std::string::npos ? line.size() : 61;
}

// A reader that reads a line by its words cuts the card number only where the line holds a word
// too many for its section: `whole(n)` says whether the section reads a line of n words whole, and
// a line of `words` words holds one too many when it is not whole and its first `words - 1` are.
// A value or name that a line needs is read wherever it stands (a free line's value at column 73).
template <class Whole> bool mps_word_too_many(size_t words, const Whole& whole) {
    return words != 0 && !whole(words) && whole(words - 1);
}

// Cuts a line's card number where the line, of `words` words, holds a word too many; true when it
// was cut.
template <class Whole> bool mps_cut_card_number(std::string& line, size_t words, const Whole& whole) {
    if (!mps_word_too_many(words, whole)) return false;
    const size_t at = mps_card_number_at(line);
    if (at == std::string::npos) return false;
    line.resize(at);
    return true;
}

} // namespace zt::math
