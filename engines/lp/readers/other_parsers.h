#pragma once
// The matrix and ZTLP formats (the compressed MPS reader is in mpsc_parser.h).
#include <cstdint>
#include <string>

#include "core/static_string.h"
#include "engines/lp/readers/mps_parser.h"

namespace zt::keld {

// Sparse matrix files in coordinate form (read only): one row and one column per matrix row and
// column, one cell per entry. A matrix has no objective, so a read reports false. Size-line counts
// the file cannot hold (entries beyond its remaining bytes, rows or columns beyond its size) end
// the read before anything is made.
class mtx_parser : public lp_parser_base {
public:
    mtx_parser();
    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;

private:
    bool next_token(const std::string& line, size_t& begin, size_t& end);
    bool read_integer(const std::string& line, int64_t& value);
};

// Line tags of the ZTLP format.
enum class tag_type : uint8_t { unknown = 0, parameter = 1, objective = 2, row = 3, column = 4, cell = 5 };

tag_type get_tag(char c);
char get_tag_symbol(tag_type t);
zt::lp::var_type get_var_type(char c);

// The system's own tagged LP/MIP text: header parameters, objective coefficients, rows, columns
// and cells, one item per line; the header counts are checked against what was read, and a line
// whose index is negative or lies beyond the header's row or column count, or a line that stops
// before its value, its bracket part or its name, refuses the model.
class ztlp_parser : public lp_parser_base {
public:
    ztlp_parser();
    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;

    bool get_key_and_value(std::string& key, std::string& value, const std::string& line, uint64_t& pos);
    bool parse_param(const std::string& key, const std::string& value);
    bool check_counters() const;
    void reset_counters();
    zt::static_string_t<155> build_bound_str(uint64_t index) const;

private:
    uint64_t param_row_count = 0;
    uint64_t param_column_count = 0;
    uint64_t param_lhs_count = 0;
    uint64_t param_rhs_count = 0;
    uint64_t param_bound_count = 0;
    uint64_t param_objective_count = 0;
    uint64_t param_cell_count = 0;
    std::string value_delimiters;
};

} // namespace zt::keld
