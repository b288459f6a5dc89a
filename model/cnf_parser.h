#pragma once
// Universal DIMACS reader: loads a whole CNF or WCNF file (old "p wcnf" with top weight, new-style
// "h"/weighted lines, header-less ".wcnf") into a clause storage in one pass over the text, without
// per-token allocation. One parser per engine, used from that engine's thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/input_data.h"
#include "core/zt_vector.h"
#include "model/cnf_storage.h"

namespace zt::sat {

// True when the file name's extension is "wcnf" in any case: a header-less text of that name is
// weighted; any other header-less text holding a clause line has no header and is refused.
bool is_wcnf_file_name(const std::string& file_name);

// The line that follows a refusal for want of a header of the input `path`, by the refused line's
// first character `first`: for clauses or weights, how to name a header-less WCNF text (fit for a
// pipe or a regular file); for an OPB text ('*' or an objective's "min:"), that ZAVI reads it with
// zavi.wbo_formula_type=1. Empty for any other line.
std::string headerless_wcnf_hint(char first, const std::string& path);

class cnf_parser {
public:
    cnf_parser() = default;

    // Loads the CNF file and parses it into a new storage. True when the text parsed without
    // error and holds a formula (an empty one counts: a header alone, or a header-less text without
    // clause lines). Linear in the text: of the warnings about single lines the first 20 are
    // shown, the rest summed up in one line.
    bool parse_cnf_data();
    // Reads the CNF text unless already loaded and creates a fresh storage.
    bool load_cnf_data();
    // Reads the solution text unless already loaded.
    bool load_slt_data();
    std::shared_ptr<cnf_storage> create_cnf_storage();
    std::shared_ptr<wcnf_storage> create_wcnf_storage();

    // The three token routines return false on an integer parsing error (or a literal beyond the
    // header's variable count), true at the end of the line or at a token starting with '#'.
    bool parse_separated_integers(std::string_view line, size_t start);
    // One clause: the literals up to the terminating 0 (not kept).
    bool parse_separated_integers_soft(zt::zt_vector<int>& lits, std::string_view line, size_t start);
    bool parse_prefatory_integers(std::string_view line, size_t start);

    bool check_input_data_format(input_sat_format format, const std::string& solver_name);
    bool final_check();

    zt::input_data& get_input_data() noexcept { return input_; }
    const zt::input_data& get_input_data() const noexcept { return input_; }
    const std::shared_ptr<cnf_storage>& get_storage() const noexcept { return storage_; }
    void set_storage(const std::shared_ptr<cnf_storage>& storage) { storage_ = storage; }
    bool get_wcnf_flag() const noexcept { return wcnf_flag_; }
    // Whether the last parse ended early on the run's stop request (it then returned false).
    bool stopped() const noexcept { return stopped_; }
    void set_wcnf_flag(bool value) noexcept { wcnf_flag_ = value; }
    int get_weight_scale_level() const noexcept { return weight_scale_level_; }
    void set_weight_scale_level(int level) noexcept { weight_scale_level_ = level; }
    // A soft weight from 2^63 on (below the top weight) is read as hard by default; when refused,
    // such a line is a parse error (for a MaxSAT cost, which cannot hold it).
    void set_refuse_unheld_weights(bool value) noexcept { refuse_unheld_weights_ = value; }

    uint64_t get_line_start_offset() const noexcept { return line_start_offset_; }
    uint64_t get_position_in_line() const noexcept { return position_in_line_; }
    int32_t get_line_number() const noexcept { return line_number_; }
    const std::string& get_current_line() const noexcept { return current_line_; }
    const std::string& get_error_description() const noexcept { return error_description_; }
    // "{Line number <..>; pos in line <..>; file global pos <..>; line data "..."; err desc <..> }"
    std::string get_error_context() const;

private:
    enum class header_state : uint8_t { none, cnf, wcnf, headerless_wcnf };

    bool read_header(std::string_view line, size_t pos, bool weighted);
    bool parse_weighted_line(std::string_view line);
    // The error line of a weight token that cannot be read as the file means it; false.
    bool weight_error(std::string_view token, const char* what, const char* fault);
    bool parse_hard_line_one_clause(std::string_view line, size_t start);
    bool parse_cnf_text();
    // Counts one warning about a line; true while it is among the first ones of the file, which are shown.
    bool take_warning() noexcept;
    std::string shown_line() const;
    void set_shown_line(std::string_view line);
    bool literal_error(int64_t value);
    void set_current_line(std::string_view line);
    void warn_at(const char* function, int source_line, const char* format);
    void finish_counts();

    zt::input_data input_;
    uint64_t line_start_offset_ = 0;
    uint64_t position_in_line_ = 0;
    int32_t line_number_ = 0;
    std::string current_line_;
    std::string error_description_;
    bool wcnf_flag_ = false;
    bool refuse_unheld_weights_ = false;
    int weight_scale_level_ = 0;
    std::shared_ptr<cnf_storage> storage_;

    // Per-parse state.
    std::string_view line_view_;
    header_state state_ = header_state::none;
    uint64_t header_vars_ = 0;              // literal bound after a header; 0 with no header
    bool header_read_ = false;
    bool clause_terminated_ = false;        // set by parse_separated_integers_soft
    uint64_t warning_count_ = 0;            // warnings about lines in this parse
    bool stopped_ = false;                  // the last parse ended on a stop request
    static constexpr int32_t c_stop_check_lines = 0xFFF;  // the stop request is read every 4096 lines
    zt::zt_vector<int> lits_;               // reused literal buffer of weighted and "h" lines
    std::string number_buffer_;             // reused copy of a floating-point weight token
};

} // namespace zt::sat
