#pragma once
// The number text of the model files HiGHS writes, made by the standard library for the changed
// HiGHS sources (built as C++11, without std::to_chars). Safe from any thread; allocates nothing.
#include <cstddef>

namespace linhg {

// The shortest text that reads back as the value, in the layout of "%g" with as many digits as it
// needs; a whole number of fewer than 18 digits is written in full where that is no longer (10,
// 1500, 10000; 100000 stays 1e+05). "inf", "-inf", "nan" or "-nan" for a value that is not finite.
// Writes at most 31 characters and a terminating zero to `text`; returns the length.
size_t exact_double_text(double value, char* text);

} // namespace linhg
