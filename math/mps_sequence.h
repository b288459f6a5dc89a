#pragma once
// Card sequence numbers of an MPS line (columns 73-80 of a card), which the readers leave unread
// where the line holds no place for them.
#include <algorithm>
#include <array>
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

// The fields of a fixed-layout RHS, RANGES or BOUNDS line (`bounds`), where its words stand in
// them: field 1 in columns 2-3 (a bound's type; blank on an RHS or RANGES line), the set's name in
// 5-12, a row or column in 15-22, its value in 25-36, and on an RHS or RANGES line a second row in
// 40-47 and its value in 50-61; one word a field, blanks between the fields, no tab, vertical tab
// or form feed, and after column 61 nothing but a card number (mps_card_number_at). The set's
// name may be blank, and a bound's value where its type takes none (FR, MI, PL, BV) or may leave
// it out (SC); a row or column and a value stand in each pair. Such a line is read by its fields,
// as the fixed-format reader reads it: a blank set name is no word, and its card number is never
// a value (a value-less SC line whose card number is a number gives no value). A line whose
// needed value stands in columns 73-80 is no such line: it is read by its words.
inline bool mps_fixed_fields(const std::string& line, bool bounds, std::array<std::string, 6>& fields) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\r' || line[n - 1] == '\n')) --n;
    if (line.find_first_of("\t\v\f") < n) return false;
    const size_t card = mps_card_number_at(line);
    const size_t end = card == std::string::npos ? n : 61;
    if (end > 61) return false;
    static const size_t c_fields[6][2] = {{1, 3}, {4, 12}, {14, 22}, {24, 36}, {39, 47}, {49, 61}};
    const size_t count = bounds ? 4 : 6;
    size_t field = 0;
    for (size_t k = 0; k < end; ++k) {
        if (line[k] == ' ') continue;
        while (field < count && k >= c_fields[field][1]) ++field;
        if (field == count || k < c_fields[field][0]) return false;
    }
    for (size_t f = 0; f < 6; ++f) {
        fields[f].clear();
        if (f >= count || c_fields[f][0] >= end) continue;
        const std::string text = line.substr(c_fields[f][0], std::min(c_fields[f][1], end) - c_fields[f][0]);
        const size_t b = text.find_first_not_of(' ');
        if (b == std::string::npos) continue;
        const size_t e = text.find_last_not_of(' ') + 1;
        if (text.find(' ', b) < e) return false;
        fields[f] = text.substr(b, e - b);
    }
    if (bounds) {
        // A value is left out by a type that takes none, or by SC.
        std::string type = fields[0];
        for (char& c : type) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const bool valueless = type == "FR" || type == "MI" || type == "PL" || type == "BV" || type == "SC";
        return !fields[0].empty() && !fields[2].empty() && (valueless || !fields[3].empty());
    }
    return fields[0].empty() && !fields[2].empty() && !fields[3].empty() && fields[4].empty() == fields[5].empty();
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

// Cuts a line's card number where the line, of `words` words, holds a word too many, or where its
// last word is one the line may leave out (`last_optional`: an SC bound's value) and the line is
// whole without it: a card number in columns 73-80 after the words a line needs is the card's,
// whatever its characters (`00000030`, `SEQ00160`, `    A160`). True when it was cut.
template <class Whole>
bool mps_cut_card_number(std::string& line, size_t words, const Whole& whole, bool last_optional = false) {
    if (!mps_word_too_many(words, whole) && !(last_optional && words != 0 && whole(words - 1))) return false;
    const size_t at = mps_card_number_at(line);
    if (at == std::string::npos) return false;
    line.resize(at);
    return true;
}

} // namespace zt::math
