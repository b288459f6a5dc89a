#pragma once
// What HiGHS's own MPS reader (the VEVO engine with vevo.use_zt_reader=false) makes of columns
// whose file gives them no bounds, or no lower bound, told in warnings. Stateless.
#include <cstddef>
#include <string>

namespace linhg {

// What an MPS file leaves to the reader: integer columns (between INTORG and INTEND markers) with
// no entry in BOUNDS, and columns whose only bounds are upper bounds below zero.
struct mps_bound_readings {
    size_t integer_without_bounds = 0;
    size_t negative_upper_without_lower = 0;
};
// Reads the file's COLUMNS markers and BOUNDS entries (free format); a file that cannot be opened
// counts nothing.
mps_bound_readings scan_mps_bound_readings(const std::string& file);

// For a file named *.mps: one warning per kind of column found, naming their count and what HiGHS's
// reader makes of them (binary columns; crossing bounds, which it refuses).
void warn_about_highs_bound_readings(const std::string& file);

} // namespace linhg
