/*
 * Carries a model text from disk to a checked storage, and a storage to a checked output name.
 * load_data fills file_text_ and a new storage_; a derived reader then walks the text with
 * next_text_line and parse_double after a reset_position. Bad tokens and refused lines don't end a
 * read: const methods count them in mutable members, and check_number_tokens and
 * check_refused_lines turn the counts into a refusal at the end, so a reader has to call both. The
 * writer helpers work on the same storage_, which write_with_made_up_names swaps for a while.
 */
#include "engines/lp/readers/lp_parser_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/c_locale.h"
#include "core/file_open.h"
#include "core/run_stop.h"
#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/text_forms.h"
#include "engines/lp/readers/keld_params.h"

namespace zt::keld {

using zt::logs::level_type;

// A path that ends in a separator has an empty last component, so "a/b/" gives "model", while
// "a/b" gives "b". Control bytes are dropped before the test for "." and "..", so a name that
// becomes one of these only by the dropping is caught too.
std::string model_name_for_path(const std::string& model_name) {
    const size_t sep = model_name.find_last_of("/\\");
    const std::string last = sep == std::string::npos ? model_name : model_name.substr(sep + 1);
    std::string name;
    name.reserve(last.size());
    for (const char c : last) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would fail the test
        // against 0x20; the cast keeps them in the name.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) name.push_back(c);
    }
    if (name.empty() || name == "." || name == "..") return "model";
    return name;
}

lp_parser_base::~lp_parser_base() {
    storage_.reset();
    error_description_.clear();
    file_text_.clear();
    format_name_.clear();
}

// The global position is the sum of line_start_ and line_pos_, so it is right only while the
// reader keeps line_start_ at the offset of the line held in current_line_.
std::string lp_parser_base::parse_report() const {
    return zt::ssb("{Line number <%d>; pos in line <%zd>; file global pos <%zd>; line data \"%s\"; err desc <%s> }",
                   line_number_, static_cast<int64_t>(line_pos_), static_cast<int64_t>(line_start_ + line_pos_),
                   zt::text::visible_text(current_line_), zt::text::visible_text(error_description_))
        .c_str();
}

// Has to run before the first next_text_line of a text: line ends are counted onward from
// line_ends_to_, and a mark left by an earlier text would give wrong line numbers. The storage,
// the file text and the given text are left alone.
void lp_parser_base::reset_position() {
    line_start_ = 0;
    line_pos_ = 0;
    line_number_ = 0;
    current_line_.clear();
    error_description_.clear();
    bad_number_count_ = 0;
    first_bad_number_line_ = 0;
    refused_line_count_ = 0;
    first_refused_line_ = 0;
    first_fault_.clear();
    line_ends_ = 0;
    line_ends_to_ = 0;
    read_polls_ = 0;
    read_ended_ = false;
}

size_t lp_parser_base::next_text_line(const std::string& text, size_t offset, std::string& line) {
    size_t first = offset;
    while (first < text.size() && (text[first] == '\r' || text[first] == '\n')) ++first;
    // Starts where the last call stopped, so each byte is looked at once over a whole read. A "\r"
    // counts only when no "\n" follows it, which makes "\r\n" one line end.
    for (size_t k = line_ends_to_; k < first; ++k) {
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) ++line_ends_;
    }
    // The mark never moves back, so a call with an earlier offset counts nothing twice; it also
    // keeps the later line number.
    line_ends_to_ = std::max(line_ends_to_, first);
    line_number_ = line_ends_ + 1;
    return zt::str_util::get_next_line(text, offset, line, '\0', false);
}

bool lp_parser_base::read_ends_now() noexcept {
    // The flag is tested first, so after a yes the clock and the stop request are not asked again.
    // The mask is 0 on calls 1024, 2048 and so on; a read with fewer calls never asks. The counter
    // may wrap, since 1024 divides its range.
    if (!read_ended_ && (++read_polls_ & 1023u) == 0 && zt::fs::read_to_end_now()) read_ended_ = true;
    return read_ended_;
}

void lp_parser_base::release_file_text() {
    // The swap hands the buffer to a temporary that frees it at once; clear() would empty the
    // string but usually keep its memory.
    std::string().swap(file_text_);
}

const char* lp_parser_base::duration_text(const zt::events::timer& t) {
    return zt::events::timer::get_flex(t.elapsed_time);
}

// The new storage is made before the file is opened, so a failed open or read leaves an empty
// storage with its names set, not the previous model. Only an empty path returns before that and
// keeps the old one. Position and fault counters are not reset here.
bool lp_parser_base::load_data(const std::string& path) {
    if (path.empty()) {
        log_keld(level_type::warning, "load_data", __LINE__, [] { return zt::ssb("File name is empty", "").c_str(); });
        return false;
    }
    verbose_ = keld_bool_param(c_param_linear_parser_verbose_mode);
    storage_ = std::make_shared<zt::lp::lp_storage>();
    storage_->set_file_name(path);
    std::string model;
    if (zt::str_util::get_file_name_without_ext(path, model) && !model.empty()) storage_->set_model_name(model);
    if (verbose_) {
        log_keld(level_type::info, "load_data", __LINE__,
                 [&] { return zt::ssb("LP storage name = <%s>", storage_->get_model_name()).c_str(); });
    }
    // Returns false so that both failing places can log and leave in one statement.
    const auto cannot_open = [&] {
        log_keld(level_type::warning, "load_data", __LINE__,
                 [&] { return zt::ssb("Unable to open and read file: <%s>", path).c_str(); });
        return false;
    };
    // A given text skips the opening and reading, so it starts out with the status of a successful
    // read.
    zt::fs::input_read read = zt::fs::input_read::text;
    if (given_text_ != nullptr) {
        // Copied because normalize rewrites file_text_ in place, while the caller's text has to
        // stay as it is.
        file_text_ = *given_text_;
    } else {
        zt::global_root* root = zt::global_root::s_instance;
        zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
        std::shared_ptr<zt::fs::i_file> file = fs != nullptr ? fs->open_read_file(path) : nullptr;
        // A regular file is read by its size, a pipe (a FIFO) to its end; anything else is no model text.
        if (!file) return cannot_open();
        log_keld(level_type::notice, "load_data", __LINE__,
                 [&] { return zt::ssb("File opened successfully: <%s>", path).c_str(); });
        read = zt::fs::read_input_text(*file, path, file_text_);
    }
    if (read == zt::fs::input_read::not_a_file) return cannot_open();
    if (read == zt::fs::input_read::no_text) {  // its line is logged
        error_description_ = "The file holds no text";
        return false;
    }
    // Taken before normalize, so the size logged below is that of the text as read, which may
    // differ from the length that is parsed.
    const size_t size = file_text_.size();
    // An empty given text ends here too, with the same message as a file that could not be read in
    // full.
    if (read == zt::fs::input_read::short_read || size == 0) {
        // A read a stop request ended is the stop, whose line the read logged: no more is said.
        if (read != zt::fs::input_read::short_read || !zt::run_stop_requested())
            log_keld(level_type::warning, "load_data", __LINE__,
                     [&] { return zt::ssb("Unable to read all data from file: <%s>", path).c_str(); });
        // Set even when the log line was held back for a stop request, so the description is there
        // in both cases.
        error_description_ = "Unable to read all data from file";
        return false;
    }
    // Every reader takes the text in its one reading of the byte-order mark, NUL padding and line
    // ends; a NUL byte with text behind it refuses the file, which would lose that text.
    zt::text::nul_fault fault;
    // Has to come before any parsing: line offsets and positions in messages refer to the
    // normalized text.
    if (!zt::text::normalize(file_text_, &fault)) {
        error_description_ = "NUL byte before the end of the file";
        log_keld(level_type::error, "load_data", __LINE__,
                 [&] { return zt::ssb("%s", zt::text::nul_refusal(format_name_.c_str(), path, fault)).c_str(); });
        return false;
    }
    log_keld(level_type::info, "load_data", __LINE__, [&] {
        const std::string begin = zt::text::visible_text(std::string_view(file_text_).substr(0, 256));
        return zt::ssb("Reading data from file: <%s>. File size = %zd bytes. Begin data: %s", path,
                       static_cast<int64_t>(size), begin)
            .c_str();
    });
    return true;
}

// path is both input and output, and is changed only on success. With path "run.log", model "diet"
// and extension "lp" it becomes "run.log_(diet)_out.lp". An empty path takes the log file's name
// as its stem, and the call fails when there is none.
bool lp_parser_base::basic_saving_to_file(std::string& path, const char* extension) const {
    std::string p = path;
    if (p.empty()) {
        zt::global_root* root = zt::global_root::s_instance;
        zt::logs::i_log_manager* logs = root != nullptr ? root->log_manager() : nullptr;
        if (logs != nullptr) p = logs->get_log_file_name();
        if (p.empty()) {
            log_keld(level_type::warning, "basic_saving_to_file", __LINE__, [&] {
                return zt::ssb("Log file name is empty! Unable to create file name for <%s>.", extension).c_str();
            });
            return false;
        }
    }
    // Stricter than check_columns, which accepts a model of columns alone: here rows, cells and an
    // objective are needed as well.
    if (!storage_ || storage_->get_row_count() == 0 || storage_->get_col_count() == 0 ||
        storage_->get_cell_count() == 0 || storage_->get_objective_count() == 0) {
        log_keld(level_type::error, "basic_saving_to_file", __LINE__, [&] {
            return zt::ssb("LP storage for <%s> file is empty! (saving to file: <%s>)", extension, p).c_str();
        });
        return false;
    }
    const std::string& model = storage_->get_model_name();
    // A missing model name is only worth a warning, as the path can still be built without it.
    if (model.empty()) {
        log_keld(level_type::warning, "basic_saving_to_file", __LINE__,
                 [&] { return zt::ssb("Model name from <%s> saving is empty!", extension).c_str(); });
    }
    // The model name comes from file text: only a safe last component joins the path, so the
    // output always lies beside p. An empty name stays empty ("_()_out.").
    const std::string safe = model.empty() ? std::string() : model_name_for_path(model);
    path = p + "_(" + safe + ")_out." + extension;
    if (verbose_) {
        log_keld(level_type::info, "basic_saving_to_file", __LINE__,
                 [&] { return zt::ssb("Parser: full path to save file: <%s>", path).c_str(); });
    }
    return true;
}

// Only a null storage fails; faults of the text are judged by the other checks. The byte count
// logged is line_start_, so it is the whole text only if the reader has moved that to the end.
bool lp_parser_base::final_check() const {
    if (!storage_) {
        log_keld(level_type::error, "final_check", __LINE__,
                 [] { return zt::ssb("Matrix storage is null when final check.", "").c_str(); });
        return false;
    }
    log_keld(level_type::info, "final_check", __LINE__, [&] {
        return zt::ssb("After reading, checking and cleaning Matrix storage: %s", storage_->to_string()).c_str();
    });
    log_keld(level_type::info, "final_check", __LINE__, [&] {
        return zt::ssb("Number of bytes that were read from file <%s> = %zd", storage_->get_file_name(),
                       static_cast<int64_t>(line_start_))
            .c_str();
    });
    return true;
}

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// A plain comparison does not depend on the locale and is defined for negative char values, which
// isdigit is not.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Optional '-' and 1 to 18 digits: summed exactly by the backward scan.
bool is_plain_integer(const char* s, size_t n) {
    size_t i = (n > 0 && s[0] == '-') ? 1 : 0;
    // Eighteen digits stay below 10^18, so sum and scale both fit an int64_t, whose limit is about
    // 9.22 * 10^18; nineteen could overflow. A lone "-" has i == n and is refused. A leading "+"
    // is not taken here and goes the general way through read_number.
    if (i == n || n - i > 18) return false;
    for (; i < n; ++i)
        if (!is_digit(s[i])) return false;
    return true;
}

// Bad tokens, and refused lines, logged one by one in a read; the rest are only counted.
constexpr uint64_t c_logged_faults = 10;
// Characters of a bad token shown in its message.
constexpr size_t c_shown_token = 64;

} // namespace

// Checks the grammar by hand before converting, because strtod would also take hex forms and nan,
// and would stop quietly at trailing text. The text needs no terminating NUL, as the length bounds
// every access.
number_token read_number_token(const char* s, size_t n, double& value) {
    value = 0.0;
    size_t i = (n > 0 && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const bool negative = i == 1 && s[0] == '-';
    // Compares all that follows the sign, length included, so "info" does not pass for "inf". word
    // has to be lower case.
    const auto rest_is = [&](const char* word) {
        const size_t k = std::strlen(word);
        if (n - i != k) return false;
        for (size_t j = 0; j < k; ++j)
            if (cform::to_lower(s[i + j]) != word[j]) return false;
        return true;
    };
    // A written infinity is a valid number and returns here; "1e999" reaches the conversion below
    // and is out_of_range instead.
    if (rest_is("inf") || rest_is("infinity")) {
        value = negative ? -zt::lp::c_infinity : zt::lp::c_infinity;
        return number_token::number;
    }
    // Counts digits on both sides of the point together, so "5." and ".5" are numbers while "."
    // and "-" are not.
    size_t digits = 0;
    for (; i < n && is_digit(s[i]); ++i) ++digits;
    if (i < n && s[i] == '.')
        for (++i; i < n && is_digit(s[i]); ++i) ++digits;
    if (digits == 0) return number_token::not_a_number;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent_digits = 0;
        for (; i < n && is_digit(s[i]); ++i) ++exponent_digits;
        // "1e" and "1e+" are refused whole; strtod would read them as 1.
        if (exponent_digits == 0) return number_token::not_a_number;
    }
    // Anything left over, as in "12abc" or "1.2.3", makes the whole token no number.
    if (i != n) return number_token::not_a_number;
    // The text is a finite decimal number, so an infinite conversion is an overflow; a magnitude
    // below the smallest double reads as the nearest one (0 or a subnormal). Usual tokens are
    // converted in a buffer on the stack.
    char buffer[64];
    std::string long_text;
    const char* text = buffer;
    // Strictly less leaves room for the terminator: 63 characters fit the buffer, 64 go to the
    // string.
    if (n < sizeof(buffer)) {
        std::memcpy(buffer, s, n);
        buffer[n] = '\0';
    } else {
        long_text.assign(s, n);
        text = long_text.c_str();
    }
    const double v = cform::strtod(text, nullptr);
    // value still holds the 0 set at the start, which is what the caller gets along with
    // out_of_range.
    if (std::isinf(v)) return number_token::out_of_range;
    value = v;
    return number_token::number;
}

// Counting goes on past the logging limit, so the final message has the full number. The early
// return loses no fault, because the first bad token has already passed through note_fault.
void lp_parser_base::note_bad_number(const std::string& token, number_token kind) const {
    if (bad_number_count_++ == 0) first_bad_number_line_ = line_number_;
    if (bad_number_count_ > c_logged_faults) return;
    const std::string shown = zt::text::visible_text(std::string_view(token).substr(0, c_shown_token));
    note_fault(kind == number_token::out_of_range ? zt::ssb("number <%s> lies outside the double range", shown).c_str()
                                                  : zt::ssb("token <%s> is not a number", shown).c_str());
    log_keld(level_type::error, "read_number", __LINE__, [&] {
        return (kind == number_token::out_of_range
                    ? zt::ssb("%s file: number <%s> in line %d lies outside the double range", format_name_, shown,
                              line_number_)
                    : zt::ssb("%s file: token <%s> in line %d is not a number", format_name_, shown, line_number_))
            .c_str();
    });
}

// A bad token yields 0 and the reader may go on, so one read can report several faults. The 0 must
// not be taken for data: check_number_tokens has to refuse the model afterwards.
bool lp_parser_base::read_number(const char* text, size_t length, double& value) const {
    const number_token kind = read_number_token(text, length, value);
    if (kind == number_token::number) return true;
    note_bad_number(std::string(text, length), kind);
    return false;
}

bool lp_parser_base::check_number_tokens() const {
    return refuse_if_any("tokens that are not numbers or lie outside the double range", bad_number_count_,
                         first_bad_number_line_);
}

bool lp_parser_base::check_columns() const {
    if (storage_ && storage_->get_col_count() != 0) return true;
    // Set directly and not through note_fault, which would add a line number that has no meaning
    // here. An earlier fault is kept, as it is the likelier cause of the missing columns.
    if (first_fault_.empty()) first_fault_ = "the text holds no columns (variables)";
    log_keld(level_type::error, "check_columns", __LINE__, [&] {
        return zt::ssb("%s file: the text holds no columns (variables); the model is refused", format_name_).c_str();
    });
    return false;
}

bool lp_parser_base::refuse_if_any(const char* what, uint64_t count, int32_t first_line) const {
    if (count == 0) return true;
    log_keld(level_type::error, "refuse_if_any", __LINE__, [&] {
        return zt::ssb("%s format: %s: %zd, the first in line %d; the model is refused", format_name_, what,
                       static_cast<int64_t>(count), first_line)
            .c_str();
    });
    return false;
}

void lp_parser_base::note_fault(const std::string& what) const {
    // The first fault wins and later calls change nothing. It takes line_number_ as it is now, so
    // call it while the faulty line is still the current one.
    if (first_fault_.empty()) first_fault_ = zt::ssb("line %d: %s", line_number_, what).c_str();
}

// The fault is noted before the logging limit is tested. The message ends with parse_report, so
// current_line_ and line_pos_ should describe the refused line by then.
void lp_parser_base::note_refused_line(const std::string& what) const {
    if (refused_line_count_++ == 0) first_refused_line_ = line_number_;
    note_fault(what);
    if (refused_line_count_ > c_logged_faults) return;
    log_keld(level_type::error, "note_refused_line", __LINE__, [&] {
        return zt::ssb("%s file: line %d: %s \t__ Info: %s", format_name_, line_number_, what, parse_report()).c_str();
    });
}

bool lp_parser_base::name_fits(const char* text, size_t size) const {
    // The size is in bytes, not characters: a letter of two UTF-8 bytes uses two. A name of
    // exactly the capacity fits.
    if (size <= zt::lp::c_name_capacity) return true;
    // HiGHS's readers of the format keep names whole.
    const bool highs_reads = format_name_ == "MPS" || format_name_ == "CPLX_LP";
    note_refused_line(zt::ssb("the name <%s...> has %zd bytes; a name holds at most %d bytes (a row's or column's "
                              "name on this road%s)",
                              std::string(text, zt::utf8_cut(text, size, 40)), size,
                              static_cast<int>(zt::lp::c_name_capacity),
                              highs_reads ? "; HiGHS's reader reads it whole: -vevo.use_zt_reader=false" : "")
                          .c_str());
    return false;
}

// Needs a storage, as storage_ is used without a test. Columns are checked before rows and the
// first failure ends the check, so at most one name is reported. holds is a plain function
// pointer, so a lambda passed for it can't capture anything.
bool lp_parser_base::names_hold(const std::string& path, const char* what, bool (*holds)(const char* name)) const {
    const auto check = [&](const zt::lp::name_t& name, const char* kind, size_t index) {
        if (holds(name.c_str())) return true;
        log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("%s writer: the %s name <%s> (%s %zd) %s; the model is not written to <%s>", format_name_,
                           kind, zt::text::visible_text(name.c_str()), kind, static_cast<int64_t>(index), what, path)
                .c_str();
        });
        return false;
    };
    const auto& columns = storage_->get_col_infos();
    for (size_t j = 0; j < columns.size(); ++j)
        if (!check(columns[j].get_name(), "column", j)) return false;
    const auto& rows = storage_->get_row_infos();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!check(rows[i].get_name(), "row", i)) return false;
    return true;
}

bool lp_parser_base::names_fit_lines(const std::string& path) const {
    return names_hold(path, "holds a line end, which no line of the file holds",
                      [](const char* name) { return std::strpbrk(name, "\n\r") == nullptr; });
}

// Columns and rows are checked in separate maps, so a column and a row may share a name. When a
// column name is repeated, the rows are not checked. Like names_hold, it needs a storage.
bool lp_parser_base::names_are_unique(const std::string& path) const {
    const auto unique = [&](const char* kind, size_t count, const auto& name_of) {
        std::unordered_map<zt::lp::name_t, size_t> first;
        first.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            const zt::lp::name_t& name = name_of(k);
            // Several unnamed items are no duplicates of each other; write_with_made_up_names
            // deals with them.
            if (name.empty()) continue;
            // emplace leaves an existing entry as it is and returns it, which gives the earlier
            // index: for x, y, x the clash is found at k = 2 with earlier = 0.
            const auto placed = first.emplace(name, k);
            if (placed.second) continue;
            const size_t earlier = placed.first->second;
            log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
                return zt::ssb("%s writer: the %s name <%s> is repeated (%ss %zd and %zd): read back, the two would be "
                               "one %s; the model is not written to <%s>",
                               format_name_, kind, zt::text::visible_text(name.c_str()), kind,
                               static_cast<int64_t>(earlier), static_cast<int64_t>(k), kind, path)
                    .c_str();
            });
            return false;
        }
        return true;
    };
    const auto& columns = storage_->get_col_infos();
    const auto& rows = storage_->get_row_infos();
    return unique("column", columns.size(), [&](size_t j) -> const zt::lp::name_t& { return columns[j].get_name(); }) &&
           unique("row", rows.size(), [&](size_t i) -> const zt::lp::name_t& { return rows[i].get_name(); });
}

// A writer can call this from its own save_data_to_file: the inner save runs on a copy without
// unnamed items, so the nested call returns false and the writer goes on to write. When this
// returns true, the caller should return written and write nothing more.
bool lp_parser_base::write_with_made_up_names(const std::string& path, const char* column_prefix,
                                              const char* row_prefix, size_t first_index, bool& written) {
    if (storage_ == nullptr) return false;
    const auto unnamed = [](const auto& items) {
        return static_cast<size_t>(std::count_if(items.begin(), items.end(),
                                                 [](const auto& item) { return item.get_name().empty(); }));
    };
    const size_t unnamed_columns = unnamed(storage_->get_col_infos());
    const size_t unnamed_rows = unnamed(storage_->get_row_infos());
    if (unnamed_columns == 0 && unnamed_rows == 0) return false;
    const std::shared_ptr<zt::lp::lp_storage> given = storage_;
    auto named = std::make_shared<zt::lp::lp_storage>(*given);
    // A made-up name is the prefix and digits, unlike every other made-up one; the suffix keeps it
    // off the names given, which a reader would take for the same column or row.
    const auto make_up = [&](auto& items, const char* prefix, std::string& first_made) {
        // Holds the given names only. With prefix "x" and first_index 1, an unnamed column 0
        // becomes "x1"; if "x1" is given it becomes "x1_1", and if that is given too, "x1_2".
        std::unordered_set<std::string> taken;
        for (const auto& item : items)
            if (!item.get_name().empty()) taken.insert(item.get_name().c_str());
        for (size_t k = 0; k < items.size(); ++k) {
            if (!items[k].get_name().empty()) continue;
            const std::string base = prefix + std::to_string(k + first_index);
            std::string name = base;
            for (size_t n = 1; taken.count(name) != 0; ++n) name = base + "_" + std::to_string(n);
            items[k].set_name(zt::lp::name_t(name));
            if (first_made.empty()) first_made = name;
        }
    };
    std::string first_column, first_row;
    make_up(named->get_col_infos(), column_prefix, first_column);
    make_up(named->get_row_infos(), row_prefix, first_row);
    log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
        return zt::ssb("%s writer: %zd of %zd columns and %zd of %zd rows have no name; each is written to <%s> under a "
                       "name made up for it, which no name given bears (%s)",
                       format_name_, static_cast<int64_t>(unnamed_columns),
                       static_cast<int64_t>(given->get_col_count()), static_cast<int64_t>(unnamed_rows),
                       static_cast<int64_t>(given->get_row_count()), path,
                       !first_column.empty() ? ("<" + first_column + "> the first column's").c_str()
                                             : ("<" + first_row + "> the first row's").c_str())
            .c_str();
    });
    // save_data_to_file writes whatever storage_ points to, so the copy takes its place for the
    // call; given keeps the original alive meanwhile.
    storage_ = named;
    written = save_data_to_file(path);
    storage_ = given;
    // The write may have set a file name on the copy, which is about to go, so it is carried over
    // to the original.
    given->set_file_name(named->get_file_name());
    return true;
}

bool lp_parser_base::check_refused_lines() const {
    return refuse_if_any("lines that cannot be read as written", refused_line_count_, first_refused_line_);
}

// Called repeatedly with the same pos to walk a line. For "  -12 7" from 0 the token spans 2 to 5,
// pos becomes 5 and value -12; the next call reads 7. When it returns false, pos is unchanged and
// bad is false.
bool lp_parser_base::parse_double(double& value, const std::string& line, uint64_t& pos, bool& bad) const {
    value = 0.0;
    bad = false;
    const size_t n = line.size();
    size_t p = pos;
    // A vertical tab and a form feed are blanks where the format takes them so (MPS).
    const auto blank = [this](char c) { return is_blank(c) || (vt_ff_blank_ && (c == '\v' || c == '\f')); };
    while (p < n && blank(line[p])) ++p;
    // The comment character counts only at the start of a token: with '#', "5 #x" gives 5 and then
    // ends, while "5#x" is one bad token.
    if (p >= n || line[p] == comment_char_) return false;
    size_t e = p;
    while (e < n && !blank(line[e])) ++e;
    // Moved before the token is judged, so a loop over the line goes forward past bad tokens too.
    pos = e;
    const char* token = line.c_str() + p;
    const size_t length = e - p;
    // Short path for plain integers: the sum is exact in int64_t and is rounded at most once, on
    // conversion to double.
    if (is_plain_integer(token, length)) {
        int64_t sum = 0;
        int64_t scale = 1;
        // Goes from the last digit to the first: for "-12" sum is 2, then 12, then -12. The minus
        // can only stand at index 0, as is_plain_integer has checked.
        for (size_t k = length; k-- > 0;) {
            const char c = token[k];
            if (c == '-') {
                sum = -sum;
                break;
            }
            sum += (c - '0') * scale;
            scale *= 10;
        }
        value = static_cast<double>(sum);
        return true;
    }
    // Still returns true for a bad token: true means that a token was consumed, and bad tells
    // whether its value counts.
    bad = !read_number(token, length, value);
    return true;
}

} // namespace zt::keld
