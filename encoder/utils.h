#pragma once
// Small helpers of the formula encoder.
#include <cstdint>
#include <string>

namespace zt::enc::util {

// Appends text to the file at path through the file system service. False without effect for an
// empty path or text; a file that cannot be opened gives a warning, a short write an error.
bool append_text_to_file(const std::string& path, const std::string& text);

// Duration text of the encoder's stage lines: "%.3f (%s)" with the unit min, sec, ms or mks.
std::string duration_text(uint64_t microseconds);

// The current local date and time as year-month-day, `middle`, then hour, minute and second
// separated by `between` (e.g. 'T' and ':'); empty when the C library cannot break the time down.
std::string local_date_time_text(char middle, char between);

// Appends one cell of a tab-separated text and its tab; a tab, line end or backslash in the
// value is written as the two-character escape so that the row keeps its shape.
void append_tsv_text_cell(std::string& text, const std::string& value);

} // namespace zt::enc::util
