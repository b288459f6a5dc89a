#pragma once
#include <array>
// CPLEX LP text reader and writer over the LP storage. Line oriented: a line it cannot use is
// reported with a warning and skipped, but a number that is none or lies beyond the double range
// (right sides, bounds, coefficients), a sense other than <, <=, =<, >, >=, => and =, a ranged
// row whose sides cross, a constraint cut short or with a number for a term, a term of more than
// one word (names hold no blank) or whose name begins with a digit, a bound line holding more than
// one name, its senses and numbers, a quadratic part and a sos section holding sets (the storage
// holds neither) refuse the model, and so does a text without any column; one without constraints
// is a model. A constraint may run over several lines and may be ranged ("l <= terms <= u"); one
// without a label that begins with its sense is refused (a sense after the row before). A label's
// colon may begin the next line. A bound line that ends in a sign or a sense goes on in the next
// line. A row name used twice names two rows. A column that only type sections name is warned
// about. The writer puts a ranged row as two rows, name and name_r, leaves out a row without a
// finite side, gives an objective or row without terms the zero term of a column, and refuses
// names holding a blank or ':' and names the format cannot hold (a row's label as a column's name).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engines/lp/readers/lp_parser_base.h"

namespace zt::keld {

class ibm_lp_parser : public lp_parser_base {
public:
    using name_t = zt::lp::name_t;
    enum class lp_data_section : uint8_t {
        none = 0, objective = 1, constraints = 2, bounds = 3, integers = 4, generals = 5, binaries = 6, semis = 7,
        sos = 8, end = 9
    };

    ibm_lp_parser();
    ~ibm_lp_parser() override;

    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;
    bool keeps_crossed_bounds() const noexcept override { return true; }

    // The next word at or after pos (up to a blank or ':'), cut to a name in `word` and whole in
    // `whole` (a view into the line) when given; false when the line holds no further word.
    bool get_word(name_t& word, const std::string& line, uint64_t& pos, std::string_view* whole = nullptr) const;
    bool string_to_value(const name_t& word, double& value) const;
    zt::lp::ineq_type get_inequality_sign_type(const name_t& sign) const;
    const char* get_inequality_str(zt::lp::ineq_type type) const;
    const char* get_section_name(lp_data_section section) const;

private:
    void set_new_data_section(const std::string& keyword, lp_data_section section);
    bool parse_row(const std::string& line, uint64_t pos);
    // A constraint still gathering its lines when the next one starts (or the section or file
    // ends): warned about and dropped. Outside the constraints section nothing is pending.
    void drop_pending_row();
    // text stands at offset base of the pending text (for the line of a term's message). A term
    // is an optional sign, an optional number and one name: a name followed by another word
    // without an operator refuses the model. A term repeated in the text adds to the coefficient;
    // a constant term of a row adds to constant (null only for the objective, whose constant is
    // its offset). Cells go to the row of index row_index.
    bool parse_function(const std::string& text, const name_t& row, size_t row_index = 0, size_t base = 0,
                        double* constant = nullptr);
    // The column of the name; a name not met before becomes a column [0, +inf), cost 0. Outside
    // type sections it marks the column as named by an objective, row or bound.
    size_t column_of(const name_t& name);
    // Whether a name (of `kind`: column, row, objective) is one the format holds: none begins with
    // '/', holds '*' or '^', or a bracket that encloses no part; else the line is refused.
    bool check_name(const char* kind, const std::string& text) const;
    // Whether the text from offset on (after blank and comment lines) begins with ':': the word
    // of the line before is then a label, not a section keyword.
    bool colon_opens_next_line(size_t offset) const;
    // A warning for each column that only type sections name (the first few by name, then the
    // count): a misspelt keyword before a line of a type section makes such a column.
    void report_type_only_columns() const;
    // Runs note with the line number of the line that offset at of the pending text came from.
    void at_pending_line(size_t at, const std::function<void()>& note);
    // Notes a bad number token found at offset at of the pending text, naming the line it came from.
    void note_pending_number(size_t at, const std::string& token, number_token kind);
    // Starts a line's text in the pending text: where it begins and its line number.
    void add_pending_line(const std::string& line, size_t from);
    void parse_quad_function(const std::string& text, const name_t& row);
    bool add_new_objective_item(const name_t& name, double value);
    bool add_new_cell(size_t row, const name_t& name, double value);
    // A bound may run over lines: a line that ends in a sign or a sense, or holds no sense and is
    // no `name free`, goes on in the next line, and a whole bound with its number first
    // (`-3 <= y`) takes a second sense from a next line that begins with one. Such text is held.
    void bound_line(const std::string& line, uint64_t pos);
    // A held bound that the section or the text ends: a whole one is read, another refused,
    // naming its line.
    void drop_pending_bound();
    // Reads the held bound, naming its first line in its messages.
    void parse_held_bound();
    // Logs a sense the format does not have, or senses that make no ranged row, and refuses the
    // model.
    void refuse_sign(const char* function, const name_t& sign);
    bool parse_bound(const std::string& line, uint64_t pos);
    bool set_bound(zt::lp::ineq_type type, const name_t& left, const name_t& right);
    // Whether a bound's name holds an operator (+ - * ^ :): then the line is refused, naming it.
    bool refuse_operator_in_name(const std::string& name);
    // Text after the End keyword: the line is refused, naming the End line.
    void refuse_text_after_end();
    bool add_bound_info(zt::lp::ineq_type type, const name_t& name, double value);
    bool parse_var_type(lp_data_section section, const std::string& line, uint64_t pos);
    // Warnings for columns whose bounds the file gives and the reading does not keep (a binary
    // column outside [0, 1]) or that make the model infeasible (an upper bound below the lower).
    void report_bound_readings() const;
    // The objective's label is kept whole (no row's or column's name holds it).
    void objective_line(const std::string& line, bool labelled, const std::string& label);
    void constraint_line(const std::string& line, bool labelled, const name_t& label);

    lp_data_section current_section_ = lp_data_section::none;
    // Whether the current section holds text, and the kinds of section (section_kind) that held
    // text before it.
    bool section_has_text_ = false;
    std::array<bool, 16> sections_with_text_{};
    // The sections that held text, counted in their order: per kind the count of its last one,
    // and that of the last section holding text that is no type section (a type section may
    // come back after type sections only).
    std::array<uint32_t, 16> text_order_{};
    uint32_t texts_ = 0;
    uint32_t last_untyped_text_ = 0;
    static lp_data_section section_kind(lp_data_section code);
    std::string pending_;
    // Where each line of the pending text begins in it, its number and where its held part begins
    // in the file; and that text as held (it outlives the pending text while the row is parsed, for
    // the notes).
    struct held_line {
        size_t at;
        int32_t number;
        size_t file_pos;
    };
    std::vector<held_line> pending_lines_;
    std::string held_text_;
    name_t current_row_;
    // A bound line waiting for the rest of its bound, and its line.
    std::string pending_bound_;
    int32_t pending_bound_line_ = 0;
    // Whether the held bound is whole, waiting only for a second sense.
    bool pending_bound_whole_ = false;
    // Per row name, the line of the first row of that name: a name used again is told, and both
    // rows are kept.
    std::unordered_map<name_t, int32_t> row_map_;
    std::unordered_map<name_t, uint64_t> column_map_;
    // Per column, the row (index + 1) of its last cell and that cell's position: a term repeated
    // in a row adds to its cell.
    std::vector<uint64_t> cell_row_;
    std::vector<size_t> cell_at_;
    // Per column, 1 while only type sections name it; set while a type line is read.
    std::vector<uint8_t> type_only_;
    bool typing_ = false;
    // Whether the pending objective or constraint text has a label: a constraint without one
    // that begins with its sense is a stray sense, and one word without one may be the label
    // whose colon begins the next line.
    bool pending_labelled_ = false;
    // A constraint's label stood alone on its line, its terms still to come.
    bool label_waiting_ = false;
    // Whether the objective section read its label (a second one is refused).
    bool objective_labelled_ = false;
    // Set by a row or bound the model cannot hold as stated (a ranged row with its sides crossed,
    // an unknown sense).
    bool refused_ = false;
    // The line of the last section keyword, and whether its sos data refused the model.
    int32_t section_line_ = 0;
    bool sos_refused_ = false;
    // The first two sense runs [at, end) found in the pending constraint text, and how far it
    // was scanned; reset when a constraint starts.
    size_t sign_at_[2] = {0, 0};
    size_t sign_end_[2] = {0, 0};
    uint32_t sign_count_ = 0;
    size_t scanned_ = 0;
};

} // namespace zt::keld
