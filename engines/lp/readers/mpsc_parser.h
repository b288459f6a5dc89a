#pragma once
// Compressed MPS reader (the netlib collection's own compressed form, read only). Row and column
// references are index codes, numbers are number codes over a 92-character alphabet; data lines
// come in blocks of at most 71, each followed by a check line of one character per data line.
// Rows, cells and bounds go into the storage through the MPS reader's insertion operations. With
// keld.mpsc_out_mps_file_saving the same model is also written out as plain MPS text, names whole.
//
// Every problem of the file is a log line (module keld) and the read goes on; a failed load, a bad
// statistics line or counts the file cannot hold end it at once. A bad code (index or number
// code, a byte outside the alphabet inside one, index outside the name table, rows or entries
// running into the end of the text), a failed check line, an entry naming an undefined row, a
// bound on a column no entry defined or a column left without a name makes the read's result
// false. Nothing is thrown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/static_string.h"
#include "engines/lp/readers/mps_parser.h"

namespace zt::keld {

// Bound types of the BOUNDS section by code - 1 (codes 1 to 6); the first three carry a number.
extern const char* const c_bt[6];

class mpsc_parser : public mps_parser {
public:
    using number_text_t = zt::static_string_t<27>;

    mpsc_parser();
    ~mpsc_parser() override;

    bool parse_file_data(const std::string& file_name) override;
    // The compressed form cannot be written: always false with an error line.
    bool save_data_to_file(const std::string& file_name) override;

    // Name table: entry i (1..R) names row i, entry R + j (1..C) names column j.
    void set_row_col_name(uint64_t index, const name_t& name);
    const name_t& get_row_col_name(uint64_t index) const;

    // Codes, read from the front of text and removed from it (see mpsc_codes.cpp).
    // Index code; 0xFFFFFFFF (reported) for a bad code, one running past the line or one beyond
    // 32 bits.
    uint32_t expand_index(std::string_view& text);
    // Number code: the number's decimal text, value set to it. A reference names the numbers table.
    number_text_t expand_form(std::string_view& text, double& value);
    // Digit value of a byte: 0..91 for the alphabet, 92 for every other byte.
    uint32_t digit_value(char c) const { return static_cast<uint8_t>(inverse_table[static_cast<uint8_t>(c)]); }
    static char alphabet_char(uint32_t position);

    // The expanded MPS text of the last file read with keld.mpsc_out_mps_file_saving.
    const std::string& get_mps_text() const noexcept { return mps_text; }

    static void blank_fix(name_t& name);

private:
    void init();
    // Next data line into the base's current line (empty at the end of the text); short lines and
    // ':' lines are skipped, a complete block has its check line verified.
    std::string& read_line();
    bool check_char(const std::string& line);
    bool check_line();
    void bad_check(const std::string& got);
    void scream(const std::string& message);
    void reset_check_state();
    // Takes the next data line and makes it the working copy from which codes are read.
    void take_line();
    // Number code of an entry, from the next line when the working copy is used up.
    number_text_t read_number(double& value);

    bool read_statistics();
    void parse_rows();
    void parse_column(const char* section_name, uint32_t count, mps_data_section section);
    void apply_entry(mps_data_section section, const name_t& set_name, const name_t& name, uint32_t bound_code,
                     double value);

    // Expanded MPS output (mpsc_mps_output.cpp).
    void add_mps_line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void add_entry_line(mps_data_section section, const name_t& set_name, const name_t& name, uint32_t bound_code,
                        const number_text_t& number);
    bool save_result_mps_file() const;

    std::string check_text;
    std::string inverse_table;
    std::vector<int32_t> check_line_numbers;
    std::vector<number_text_t> number_texts;
    std::vector<double> number_values;
    // Grown as names are stored (entries past its end are empty); name_table_size is R + C + 1.
    std::vector<name_t> row_col_names;
    uint64_t name_table_size = 0;
    int32_t kmax = 0;
    uint32_t check_count = 0;
    uint32_t row_count = 0;
    uint32_t column_count = 0;
    uint32_t column_counter = 0;
    bool save_mps = false;
    // Set by a code that was reported and whose entry is skipped.
    bool code_failed = false;
    // Codes reported in this read (through scream or a bad name table index) and the line of the
    // first one.
    mutable uint64_t code_errors = 0;
    mutable int32_t first_bad_line = 0;
    // Check lines that differ from their block's check characters, and the line of the first.
    uint64_t check_failures = 0;
    int32_t first_failed_check_line = 0;
    void note_code_error() const {
        if (code_errors++ == 0) first_bad_line = line_number_;
    }
    std::string line_buffer;
    std::string mps_text;

    // Statistics: N_col, N_rhs, N_rng, N_bnd, K, M.
    uint32_t column_entries = 0;
    uint32_t rhs_entries = 0;
    uint32_t range_entries = 0;
    uint32_t bound_entries = 0;
    uint32_t number_count = 0;
    uint32_t objective_hint = 0;

    // The last data line taken, whole (the base's current line keeps what messages can show),
    // the codes still to read of it, and the data line kept while a check line is read.
    std::string code_line;
    std::string_view work;
    std::string data_line;
    static constexpr size_t c_shown_size = 2042;
    static std::string shown(std::string_view text) { return std::string(text.substr(0, c_shown_size)); }
};

} // namespace zt::keld
