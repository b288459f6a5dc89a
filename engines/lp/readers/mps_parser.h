#pragma once
// Free-format MPS reader and writer over the LP storage: fields are words separated by blanks,
// names hold no blanks. Name lookups go through two hash maps; the whole file is held in memory.
// A text without ENDATA is cut off and refused. The writer names an unnamed objective row "obj",
// made unique against the row names.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engines/lp/readers/lp_parser_base.h"

namespace zt::keld {

enum class mps_data_section : uint8_t {
    none = 0, objname = 1, objsense = 2, rows = 3, columns = 4, rhs = 5, ranges = 6, bounds = 7, sos = 8,
    endata = 9
};

enum class mps_bound_type : uint8_t { lo = 0, up, fx, fr, mi, pl, bv, li, ui, sc, si };

mps_bound_type get_mps_bound_type(const char* text);
const char* get_bound_str(mps_bound_type type);

class mps_parser : public lp_parser_base {
public:
    using name_t = zt::lp::name_t;

    mps_parser();
    ~mps_parser() override;

    bool parse_file_data(const std::string& file_name) override;
    bool save_data_to_file(const std::string& file_name) override;

    bool get_word(name_t& word, const std::string& line, uint64_t& pos) const;
    bool add_row(const name_t& name, zt::lp::ineq_type type);
    bool add_new_cell(const name_t& row_name, const name_t& column_name, double value, bool is_integer);
    bool add_bound_info(const name_t& bound_type, const name_t& column_name, double value);

protected:
    void clear_maps();
    void reserve_rows(size_t from);
    void reserve_columns(size_t from);

    std::unordered_map<name_t, uint64_t> row_name_map;
    std::unordered_map<name_t, uint64_t> column_name_map;
    mps_data_section data_section = mps_data_section::none;
    uint64_t zero_cell_count = 0;

private:
    struct read_state {
        bool integer = false;
        bool objective_named = false;
        uint64_t accepted = 0;
        uint64_t int_markers = 0;
    };
    void read_data_line(read_state& state, const std::string& line, uint64_t pos);
    void read_rows_line(read_state& state, const std::string& line, uint64_t pos);
    void read_columns_line(read_state& state, const std::string& line, uint64_t pos);
    void read_rhs_line(bool ranges, const std::string& line, uint64_t pos);
    void read_bounds_line(const std::string& line, uint64_t pos);
};

} // namespace zt::keld
