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

} // namespace zt::enc::util
