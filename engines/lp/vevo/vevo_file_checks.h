#pragma once
// The VEVO engine's files: what HiGHS's own MPS reader (vevo.use_zt_reader=false) makes of columns
// whose file gives them no bounds, or no lower bound, told in warnings; the names of the model and
// solution files that HiGHS writes for the engine, and the model file's write. Stateless.
#include <cstddef>
#include <string>

class Highs;

namespace linhg {

// What an MPS file leaves to the reader: integer columns (between INTORG and INTEND markers) with
// no entry in BOUNDS, and columns whose only bounds are upper bounds below zero.
struct mps_bound_readings {
    size_t integer_without_bounds = 0;
    size_t negative_upper_without_lower = 0;
};
// Reads the file's COLUMNS markers and BOUNDS entries (free format); `text`, where given, is the
// file's text as read already (a pipe's, which cannot be read again). A file that cannot be opened
// or is no regular file (a pipe without its text) counts nothing.
mps_bound_readings scan_mps_bound_readings(const std::string& file, const std::string* text = nullptr);

// For a file named *.mps: one warning per kind of column found, naming their count and what HiGHS's
// reader makes of them (binary columns; crossing bounds, which it refuses).
void warn_about_highs_bound_readings(const std::string& file, const std::string* text = nullptr);

// The solution file that vevo.write_solution_file = `value` names for a model: the model name
// (reduced to a safe file name), "_" and the value's own file name, in the folder the value gives
// ("out/sol.txt" for model m: "out/m_sol.txt"). Empty when the value names no file (ends in '/').
// A value that leads to a device, a FIFO or a descriptor (/dev/stdout, /proc/self/fd/1, links to
// them) is the path itself.
std::string solution_file_path(const std::string& model_name, const std::string& value);

// Writes the solver's model to `path` with HiGHS's writers; false when it is not written. A row or
// column name used more than once (readers keep both rows; HiGHS's writers refuse such a model,
// whose file would read back as another) is written with a suffix on its second and later uses
// ("c1~2", "c1~3", each one no other name takes), after a warning; the solver keeps its names.
bool write_model_file(Highs& solver, const std::string& path);

// The extensions of the model files HiGHS writes (any case), as the message names them.
constexpr const char* c_model_file_extensions = ".mps, .lp and .ems";
bool highs_writes_model_file(const std::string& name);
// True when both names reach one existing file (the same path, a link, another spelling).
bool is_same_file(const std::string& a, const std::string& b);

} // namespace linhg
