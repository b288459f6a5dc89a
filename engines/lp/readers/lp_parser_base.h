#pragma once
// Common frame of the model file readers and writers: the storage being filled or written, the
// whole text of the file being read, the position bookkeeping printed in parse messages, the
// format's name and comment character. One object per format, owned by the reader registry and
// used by one thread at a time. Failures are false results with a log line (module keld).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/dispatcher.h"
#include "core/log_manager.h"
#include "engines/lp/keld/keld_log.h"
#include "model/lp_storage.h"

namespace zt::keld {

// What a number token holds: a number, no number, or a number beyond the double range.
enum class number_token : uint8_t { number, not_a_number, out_of_range };

// A whole token as a number: optional sign, digits with an optional '.' and exponent, or inf and
// infinity with an optional sign (any letter case). Hex forms, nan and trailing text are no number;
// a magnitude beyond the largest double is out of range. value is 0 unless a number was read.
number_token read_number_token(const char* text, size_t length, double& value);

// A model name made safe to become part of an output file name: only its last path component
// ('/' and '\\' separate), no control characters; empty, "." and ".." become "model".
std::string model_name_for_path(const std::string& model_name);

class lp_parser_base {
public:
    lp_parser_base() = default;
    lp_parser_base(const lp_parser_base&) = delete;
    lp_parser_base& operator=(const lp_parser_base&) = delete;
    virtual ~lp_parser_base();

    // Reads the file into a new storage held in the storage member; true when the model is usable.
    virtual bool parse_file_data(const std::string& path) = 0;
    // Writes the storage member to a file whose name derives from path.
    virtual bool save_data_to_file(const std::string& path) = 0;
    // Whether a column whose upper bound lies below its lower bound keeps its bounds (the model is
    // infeasible, as the format means it) instead of the storage's lowering of the lower bound.
    virtual bool keeps_crossed_bounds() const noexcept { return false; }

    // Whole file into a fresh storage (file and model name set); false with a warning, or with
    // an error line naming the line when a NUL byte stands before the end of the text.
    bool load_data(const std::string& path);
    // The text load_data takes for its path instead of reading it (the text of a pipe read once
    // already) until set back to nullptr; the text must outlive those reads.
    void set_given_text(const std::string* text) noexcept { given_text_ = text; }
    // path -> path + "_(" + model + ")_out." + extension; refuses an empty storage or path.
    bool basic_saving_to_file(std::string& path, const char* extension) const;
    // Statistics after a read.
    bool final_check() const;
    // Next number token at or after pos; false when the line holds no further token or the next one
    // starts with the comment character. A token that is no number, or lies beyond the double
    // range, reads as 0 with bad set, and is noted (note_bad_number).
    bool parse_double(double& value, const std::string& line, uint64_t& pos, bool& bad) const;
    // Bad number tokens noted since the last reset_position.
    uint64_t get_bad_number_count() const noexcept { return bad_number_count_; }
    // What refused the last read first, as "line N: what" ("" when nothing did): a caller that
    // reports the refusal in its own words names the line with it.
    const std::string& first_fault() const noexcept { return first_fault_; }

    const std::string& get_format_name() const noexcept { return format_name_; }
    char get_comment_char() const noexcept { return comment_char_; }
    std::shared_ptr<zt::lp::lp_storage> get_storage() const { return storage_; }
    void set_storage(std::shared_ptr<zt::lp::lp_storage> storage) { storage_ = std::move(storage); }
    void reset_storage() { storage_.reset(); }
    const std::string& get_file_text() const noexcept { return file_text_; }
    uint64_t get_line_start() const noexcept { return line_start_; }

protected:
    // "{Line number <..>; pos in line <..>; file global pos <..>; line data "..."; err desc <..> }"
    std::string parse_report() const;
    void reset_position();
    // The next line of text from offset (zt::str_util::get_next_line, which passes over blank
    // lines), with line_number_ set to its number in the text, blank lines counted ("\n", "\r\n"
    // and a lone "\r" end a line). Returns the offset after it; lines are read in order from a
    // reset_position.
    size_t next_text_line(const std::string& text, size_t offset, std::string& line);
    // Whether the read is to end now, asked once in 1024 calls (a call per line or term): the run
    // was asked to stop, or the time limit of the engine that reads passed
    // (zt::fs::read_to_end_now); once true, true until the next reset_position (read_ended_). The
    // caller reports a stopped load or the time limit, not a refused file.
    bool read_ends_now() noexcept;
    void release_file_text();
    static const char* duration_text(const zt::events::timer& t);
    // Logs a token of the current line that should be a number and is none, or is out of range
    // (error level; the first few of a read), and counts it: the read then refuses the model.
    void note_bad_number(const std::string& token, number_token kind) const;
    // The reader's number token rule over [text, text + length): the value, or 0 with the token
    // noted. False for a bad token.
    bool read_number(const char* text, size_t length, double& value) const;
    // True when no bad number token was met; otherwise false with one error line naming the
    // count and the first line.
    bool check_number_tokens() const;
    // Logs an error naming the current line and what in it cannot be read as written (a missing
    // value, an undefined column, an index outside the model), and counts it: the read then
    // refuses the model.
    void note_refused_line(const std::string& what) const;
    // Whether a name of `size` bytes fits a row's or column's name (name_t); a longer one is a
    // refused line, naming the road that reads it whole: cut to fit, two names could become one.
    // Called where a row's or column's name is kept; other names (sets, markers, the objective's)
    // take any length.
    bool name_fits(const char* text, size_t size) const;
    bool name_fits(const std::string& text) const { return name_fits(text.data(), text.size()); }
    // Checks of a writer before it writes the storage to `path`: every name fits a line (holds no
    // line end), and no two columns and no two rows share a name (read back, they would be one). False,
    // with an error line naming the name, when one does not hold.
    bool names_fit_lines(const std::string& path) const;
    // Whether `holds` takes every column's and row's name; false, with the error line "<format>
    // writer: the <kind> name <…> (<kind> i) <what>; the model is not written to <path>", at the
    // first it does not take.
    bool names_hold(const std::string& path, const char* what, bool (*holds)(const char* name)) const;
    bool names_are_unique(const std::string& path) const;
    // When a column or row of the storage has no name: writes (save_data_to_file, to `path`) a copy
    // in which each such column and row bears a name made up for it, the prefix and its index plus
    // `first_index` ("_1", "_2", ... added while a name given bears it), with a warning naming how
    // many; the storage keeps its names and takes the copy's file name. Returns true with the
    // write's verdict in `written`; false, doing nothing, when every column and row is named.
    bool write_with_made_up_names(const std::string& path, const char* column_prefix, const char* row_prefix,
                                  size_t first_index, bool& written);
    // Keeps "line N: what" (N the current line) as the first fault when none was kept yet.
    void note_fault(const std::string& what) const;
    // True when no line was refused; otherwise false with one error line naming the count and the
    // first line.
    bool check_refused_lines() const;
    // True when the storage holds a column: a model needs no rows, cells or objective
    // coefficients. Otherwise false with an error line.
    bool check_columns() const;
    // True when count is 0; otherwise false with the error line "<format> format: <what>: <count>,
    // the first in line <first_line>; the model is refused".
    bool refuse_if_any(const char* what, uint64_t count, int32_t first_line) const;

    std::string format_name_ = "_";
    std::string file_text_;
    const std::string* given_text_ = nullptr;
    char comment_char_ = '#';
    // Whether parse_double takes a vertical tab and a form feed for blanks (the MPS reader's words).
    bool vt_ff_blank_ = false;
    bool verbose_ = false;
    uint64_t line_start_ = 0;
    uint64_t line_pos_ = 0;
    int32_t line_number_ = 0;
    std::string current_line_;
    std::string error_description_;
    std::shared_ptr<zt::lp::lp_storage> storage_;
    // Bad number tokens since the last reset_position, and the line of the first.
    mutable uint64_t bad_number_count_ = 0;
    mutable int32_t first_bad_number_line_ = 0;
    // Lines refused since the last reset_position, and the first of them.
    mutable uint64_t refused_line_count_ = 0;
    mutable int32_t first_refused_line_ = 0;
    mutable std::string first_fault_;
    // Line ends before the last line next_text_line read, and the offset they are counted to.
    int32_t line_ends_ = 0;
    size_t line_ends_to_ = 0;
    uint32_t read_polls_ = 0;
    bool read_ended_ = false;
};

} // namespace zt::keld
