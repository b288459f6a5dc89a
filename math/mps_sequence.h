#pragma once
// Card sequence numbers of a fixed-layout MPS line, which every MPS reader leaves unread.
#include <cstddef>
#include <string>

namespace zt::math {

// The fixed layout's fields hold columns 2-3, 5-12, 15-22, 25-36, 40-47 and 50-61 of a line;
// columns 73-80 of a card held its sequence number, which is no data. A line holds one when it
// runs past column 72 and at most to column 80, its columns 62-72 are blank, columns 73 on hold one
// word, and every word before column 62 begins in the first column (a section line) or within a
// field. The length of the line the readers read: up to column 61 for such a line (so the number
// is not read), the whole line otherwise. Line-end characters and blanks at the end do not count;
// a line that holds a tab is no fixed-layout line.
inline size_t mps_data_length(const std::string& line) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\r' || line[n - 1] == '\n')) --n;
    if (n <= 72 || n > 80 || line.find('\t') < n) return line.size();
    for (size_t k = 61; k < 72; ++k)
        if (line[k] != ' ') return line.size();
    for (size_t k = 72; k < n; ++k)
        if (line[k] == ' ') return line.size();
    // Where a word may begin (0-based columns): field starts through their ends.
    static const size_t c_fields[][2] = {{1, 3}, {4, 12}, {14, 22}, {24, 36}, {39, 47}, {49, 61}};
    for (size_t k = 0; k < 61; ++k) {
        if (line[k] == ' ' || (k > 0 && line[k - 1] != ' ')) continue;
        bool in_field = k == 0;
        for (const auto& f : c_fields) in_field = in_field || (k >= f[0] && k < f[1]);
        if (!in_field) return line.size();
    }
    return 61;
}

} // namespace zt::math
