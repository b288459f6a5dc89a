#pragma once
// Free-format MPS reader and writer over the LP storage: fields are words separated by blanks,
// names hold no blanks. Name lookups go through two hash maps; the whole file is held in memory.
// A text without ENDATA is cut off and refused, and so is a text with a value that is no number or
// lies beyond the double range, with an entry naming an undefined row (entries of the objective
// and of further N rows, which are free rows, are skipped), with an entry or a bound that lacks its
// value (FR, MI, PL and BV take none), with a bound on a column no entry defined or of a type the
// format does not have, with a section this reader does not take (a quadratic section among
// them) or a data line that is not indented, with an SOS section holding sets (the storage has no
// special ordered sets), with an objective sense other than MAX, MAXIMIZE, MIN and MINIMIZE (any
// letter case, on the OBJSENSE line or the next) or without any column; after ENDATA, the first
// data line or unknown section ends the reading. An RHS entry of the objective row is the negated
// objective constant, as the writer writes it. Only a '*' in a line's first column starts a
// comment line: names may begin with '*'; a second pair's last word beginning with '$' or '*' that
// names no row is a trailing comment. The writer names an unnamed objective row "obj", made unique
// against the row names, and writes OBJSENSE for a maximisation only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engines/lp/readers/lp_parser_base.h"

namespace zt::keld {

// A blank between the words of an MPS line: a space, a tab, and a vertical tab or a form feed,
// which HiGHS's MPS readers take for blanks too.
inline bool is_mps_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

enum class mps_data_section : uint8_t {
    none = 0, objname = 1, objsense = 2, rows = 3, columns = 4, rhs = 5, ranges = 6, bounds = 7, sos = 8,
    endata = 9
};

enum class mps_bound_type : uint8_t { lo = 0, up, fx, fr, mi, pl, bv, li, ui, sc, si };

// The bound type of a text (any letter case); false, with PL, for a text that names none.
bool find_mps_bound_type(const char* text, mps_bound_type& type);
mps_bound_type get_mps_bound_type(const char* text);
// True for the bound types whose line carries the bound's value (LO, UP, FX, LI, UI, SC, SI); FR,
// MI, PL and BV take none.
bool mps_bound_takes_value(mps_bound_type type);
const char* get_bound_str(mps_bound_type type);
// Whether a COLUMNS line whose row word is `row` is an integer marker line: the word begins with
// a quote and reads MARKER, quotes, brackets and braces around it and letter case aside.
bool reads_as_marker(const zt::lp::name_t& row);

class mps_parser : public lp_parser_base {
public:
    using name_t = zt::lp::name_t;

    mps_parser();
    ~mps_parser() override;

    bool parse_file_data(const std::string& file_name) override;
    bool save_data_to_file(const std::string& file_name) override;

    // The next word at or after pos, cut to a name in `word` and whole in `whole` (a view into the
    // line) when given; false when the line holds no further word. A name's length is checked
    // where it is kept (name_fits): set names, marker names and the objective's take any length.
    bool get_word(name_t& word, const std::string& line, uint64_t& pos, std::string_view* whole = nullptr) const;
    bool add_row(const name_t& name, zt::lp::ineq_type type);
    bool add_new_cell(const name_t& row_name, const name_t& column_name, double value, bool is_integer);
    // False when no COLUMNS entry defined the column. A bound line that gives a side its line's
    // type sets (LO, MI, LI: the lower; UP, PL, UI, SC, SI: the upper; FX, FR, BV: both) a second
    // time refuses the line, naming it: the file says two things of one bound. MI makes the
    // upper bound 0 unless a bound line gives it. A value of 1e20 or more in magnitude is
    // infinite, counted for a warning.
    bool add_bound_info(const name_t& bound_type, const name_t& column_name, double value);
    // An RHS or RANGES entry of the set `set_name`: only the first set of each section is read,
    // the lines of later sets are skipped with one warning; a row's side (or the objective's
    // constant) given a second time in the set refuses the line; a value of 1e20 or more in
    // magnitude is infinite, counted for a warning.
    void apply_side(bool ranges, const std::string& set_name, const name_t& row, double value);
    // Whether a line of the set `set_name` (whole: a set's name is kept nowhere, so any length) of
    // section `set` (RHS, RANGES, BOUNDS) is read: the section's first set is; a later set is
    // another vector, which this reader does not choose between: its lines are skipped, with one
    // warning per section.
    enum set_section : int { rhs_set = 0, ranges_set = 1, bounds_set = 2 };
    bool in_first_set(set_section set, const std::string& set_name);

protected:
    // Empties the name maps and the per-read row and bound bookkeeping.
    void clear_maps();
    // Row of an RHS or RANGES entry of the given value: false when the name is no constraint row.
    // An RHS entry of the objective sets the objective constant to its negation; a RANGES entry of
    // the objective and entries of free rows are reported and skipped; any other name is an
    // undefined row.
    bool find_side_row(const name_t& name, const char* section, double value, uint64_t& index);
    // Whether a word naming a row in an entry may be read: a row's name fits (name_fits), and the
    // objective's and the free rows' names, which no row of the storage keeps, take any length.
    bool row_word_fits(std::string_view whole) const;
    // One error line for an entry naming an undefined row, counted.
    void note_undefined_row() { if (undefined_row_count++ == 0) first_undefined_row_line = line_number_; }
    // True when no entry named an undefined row; otherwise false with one error line.
    bool check_undefined_rows() const;
    // Warnings on the readings users must know: integer columns without bounds are integers on
    // [0, +inf), and columns whose bounds cross have their lower bound lowered by the validation.
    // Called before the storage is validated.
    void report_bound_readings() const;
    // A bound or side of 1e20 or more in magnitude: the infinity of its sign, counted.
    double infinite_beyond_limit(double value);
    // A bound line whose column no COLUMNS entry defined: refused, naming the column.
    void refuse_undefined_column(const name_t& bound_type, const name_t& column);
    // Whether every column's and row's name is a word of the free format (no blank, no control
    // character); false with an error line naming the first that is not.
    bool free_format_holds_names(const std::string& path) const;
    void reserve_rows(size_t from);
    void reserve_columns(size_t from);

    std::unordered_map<name_t, uint64_t> row_name_map;
    std::unordered_map<name_t, uint64_t> column_name_map;
    mps_data_section data_section = mps_data_section::none;
    uint64_t zero_cell_count = 0;
    // N rows besides the objective: free rows, whose entries are skipped.
    std::unordered_set<name_t> free_row_names;
    // Per column: a bound line named it (bit 0), it gave the lower (bit 1) or the upper bound
    // (bit 2).
    std::vector<uint8_t> bounded_columns;
    // Per row: an RHS (bit 0) or RANGES value (bit 1) was given; the same for the objective's
    // constant.
    std::vector<uint8_t> given_sides;
    bool objective_constant_given = false;
    // The objective row's name as the file gives it, and the free rows' names longer than a row's
    // name holds: the storage is given the objective's whole name once the text is read.
    std::string objective_word;
    std::unordered_set<std::string> long_free_row_names;
    // The first RHS, RANGES and BOUNDS set names (whole), whether each was met, and whether a later
    // set was reported.
    std::string first_sets[3];
    bool has_first_set[3] = {false, false, false};
    bool later_set_reported[3] = {false, false, false};
    // Per row, the last column with an entry in it: a column's entries stand together, so a second
    // entry of a column in a row is one whose row names the column already.
    std::vector<uint64_t> row_last_column;
    uint64_t infinite_count = 0;
    int32_t first_infinite_line = 0;
    // Data lines with a word count the free format has not (a ROWS line of other than 2 words, an
    // entry line of other than 3 or 5, a bound line of other than 3 or 4): the marks of a
    // fixed-format file (names with blanks, an empty set name), named when the file is refused.
    uint64_t odd_word_lines = 0;
    int32_t first_odd_word_line = 0;
    size_t first_odd_word_count = 0;
    uint64_t undefined_row_count = 0;
    int32_t first_undefined_row_line = 0;

private:
    struct read_state {
        bool integer = false;
        bool objective_named = false;
        // Whether an N row bears the name OBJNAME gave (in line objective_name_line), and whether
        // that was checked.
        bool objective_declared = false;
        bool objective_checked = false;
        int32_t objective_name_line = 0;
        // The sections met (bit per mps_data_section) and the rank of the last: sections stand
        // in order, each once.
        uint32_t sections_met = 0;
        int section_rank = -1;
        // The column of the last COLUMNS entry.
        name_t last_column;
        uint64_t accepted = 0;
        uint64_t int_markers = 0;
        // The line of the last SOS section, and whether its data refused the model.
        int32_t sos_line = 0;
        bool sos_refused = false;
    };
    void read_data_line(read_state& state, std::string& line, uint64_t pos);
    // A section line of tag `tag`: false (a refused line) when it stands out of the sections'
    // order or is given twice.
    bool section_in_order(read_state& state, mps_data_section section, const std::string& tag);
    // The lines after ENDATA, from offset: not read; a warning names the first that holds text.
    void report_text_after_end(size_t offset);
    // The objective sense word at or after pos: MAX, MAXIMIZE, MIN or MINIMIZE in any letter case;
    // any other word refuses the line.
    void read_objective_sense(const std::string& line, uint64_t pos);
    // The objective's name OBJNAME gives, on its line or the next, at or after pos.
    void read_objective_name(read_state& state, const std::string& line, uint64_t pos);
    // After the ROWS section: a name OBJNAME gave that no N row bears refuses the file, naming the
    // OBJNAME line.
    void check_objective_declared(read_state& state);
    void read_rows_line(read_state& state, const std::string& line, uint64_t pos);
    void read_columns_line(read_state& state, const std::string& line, uint64_t pos);
    // An RHS, RANGES or BOUNDS line from pos; `no_set` for a fixed-layout line whose set name is
    // blank (its fields give a row or column first, after a bound's type).
    void read_rhs_line(bool ranges, const std::string& line, uint64_t pos, bool no_set);
    void read_bounds_line(const std::string& line, uint64_t pos, bool no_set);
    // A COLUMNS, RHS or RANGES line of one word (`word`): refused, naming what a line gives.
    void refuse_one_word_line(const char* section, const name_t& word, const char* entry);
    // An entry of a COLUMNS, RHS or RANGES line without its value: the line is refused.
    void refuse_missing_value(const name_t& row, uint64_t pos);
    // The second pair's row word begins a comment, not an entry: it names no row of the file and
    // begins with '$' (the rest of the line is the comment, `0 $ empty column` as glpsol writes
    // it), or begins with '*' and ends the line (-1.0 *Comment).
    bool is_trailing_comment(const name_t& word, const std::string& line, uint64_t pos) const;
    // The value after a name: false when the line holds no further token. A token that is no
    // number (also one beginning with '*') reads as 0 and is noted.
    bool read_value(double& value, const std::string& line, uint64_t& pos) const;
};

} // namespace zt::keld
