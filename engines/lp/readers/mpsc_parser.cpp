// Compressed MPS reader: name line, statistics lines, numbers table, rows and the COLUMNS, RHS,
// RANGES and BOUNDS sections as streams of index codes, names and number codes.
#include "engines/lp/readers/mpsc_parser.h"

#include <algorithm>
#include <string>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/static_string.h"
#include "engines/lp/readers/keld_params.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::ineq_type;

// Indexed by bound code minus one, so code 1 is UP and code 6 is PL. The order matters:
// parse_column reads a number code only for codes 1 to 3, and add_entry_line prints a number only
// for those.
const char* const c_bt[6] = {"UP", "LO", "FX", "FR", "MI", "PL"};

namespace {

const mps_parser::name_t& empty_name() {
    // Static because get_row_col_name returns a reference, which must outlive the call.
    static const mps_parser::name_t empty;
    return empty;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Up to `want` unsigned decimal numbers separated by white space (an optional '+' before each);
// stops at the first field that is not such a number or exceeds 32 bits. Returns the count read.
size_t read_unsigned_fields(const std::string& line, uint32_t* out, size_t want) {
    size_t p = 0;
    size_t got = 0;
    const size_t n = line.size();
    while (got < want) {
        while (p < n && cform::is_space(line[p])) ++p;
        if (p < n && line[p] == '+') ++p;
        if (p >= n || !cform::is_digit(line[p])) break;
        uint64_t v = 0;
        bool over = false;
        while (p < n && cform::is_digit(line[p])) {
            v = v * 10 + static_cast<uint64_t>(line[p] - '0');
            // Pins the value at the 32-bit maximum so that a long run of digits cannot wrap around
            // to a small number; the field is then rejected as a whole.
            if (v > 0xFFFFFFFFull) over = true, v = 0xFFFFFFFFull;
            ++p;
        }
        if (over) break;
        out[got++] = static_cast<uint32_t>(v);
    }
    return got;
}

} // namespace

// init fills the inverse alphabet table, which has to exist before the first line is read, since
// both the check characters and the codes go through it.
mpsc_parser::mpsc_parser() {
    format_name_ = "MPSC";
    comment_char_ = ':';
    init();
}

mpsc_parser::~mpsc_parser() = default;

bool mpsc_parser::save_data_to_file(const std::string& file_name) {
    log_keld(level_type::error, "save_data_to_file", __LINE__,
             [&] { return zt::ssb("Unable to save data to %s file : %s", format_name_, file_name).c_str(); });
    return false;
}

// Index 0 is never a name, since in the sections it announces one. Rows take 1 to row_count and
// columns follow: with 3 rows and 2 columns the columns are 4 and 5, and name_table_size is 6. The
// vector grows only as far as names arrive.
void mpsc_parser::set_row_col_name(uint64_t index, const name_t& name) {
    if (index >= name_table_size) {
        note_code_error();
        log_keld(level_type::error, "set_row_col_name", __LINE__, [&] {
            return zt::ssb("Bad index (%d) into set_row_col_name \t__ Info: %s", static_cast<int>(index), parse_report())
                .c_str();
        });
        return;
    }
    if (index >= row_col_names.size()) {
        // Nothing needs storing, because an index past the end of the vector already reads as an
        // empty name.
        if (name.empty()) return;
        row_col_names.resize(index + 1);
    }
    row_col_names[index] = name;
}

// Tells two cases apart: an index beyond the declared table is logged as a code error, while one
// inside it whose name has not arrived returns an empty name without a message.
const mps_parser::name_t& mpsc_parser::get_row_col_name(uint64_t index) const {
    if (index >= name_table_size) {
        note_code_error();
        log_keld(level_type::error, "get_row_col_name", __LINE__, [&] {
            return zt::ssb("Bad index (%d) into get_row_col_name \t__ Info: %s", static_cast<int>(index), parse_report())
                .c_str();
        });
        return empty_name();
    }
    return index < row_col_names.size() ? row_col_names[index] : empty_name();
}

// work is a view into code_line, not a copy. It has to be set again after each assignment to
// code_line, and any unread rest of the previous line is lost by this call.
void mpsc_parser::take_line() {
    code_line.assign(read_line());
    work = code_line;
    // Messages are cut at 2042 characters: the location text never needs more of the line.
    if (current_line_.size() > c_shown_size) current_line_.resize(c_shown_size);
}

// Reads the two lines of counts that steer the rest of the read, and sizes the tables from them.
// Eight numbers must stand on the first line and three on the second, although some are only
// required to be present. Any false return comes with a message through scream.
bool mpsc_parser::read_statistics() {
    uint32_t first[8] = {};
    check_count = 1;
    take_line();
    if (read_unsigned_fields(code_line, first, 8) < 8) {
        scream("Bad statistics first line: <" + code_line + ">");
        return false;
    }
    uint32_t second[3] = {};
    take_line();
    if (read_unsigned_fields(code_line, second, 3) < 3) {
        scream("Bad statistics second line: <" + code_line + ">");
        return false;
    }
    row_count = first[0];
    column_count = first[1];
    objective_hint = first[2];
    column_entries = first[3];
    rhs_entries = first[5];
    range_entries = first[7];
    bound_entries = second[1];
    number_count = second[2];

    // Sizes the file cannot hold end the read: name table indexes are 32-bit codes, and every
    // number of the table takes at least one character of the file.
    name_table_size = uint64_t(row_count) + column_count + 1;
    const uint64_t text_size = file_text_.size();
    if (name_table_size > 0xFFFFFFFFull) {
        scream(zt::ssb("Bad statistics: rows + columns = %zu is beyond 32-bit indexes",
                       static_cast<uint64_t>(row_count) + column_count)
                   .c_str());
        return false;
    }
    if (number_count > text_size) {
        scream(zt::ssb("Bad statistics: %u numbers in the numbers table are more than the file holds", number_count)
                   .c_str());
        return false;
    }
    // Room as the counts declare it, but never more than the text can fill.
    const auto room = [text_size](uint64_t count) { return static_cast<size_t>(std::min(count, text_size)); };
    try {
        // Discards the check characters of the statistics lines, so the first check line covers
        // data lines from the one after them.
        check_count = 1;
        // Columns are numbered after the rows: parse_column increments this before use, so the
        // first column gets row_count + 1.
        column_counter = row_count;
        // One extra element because numbers count from 1; element 0 keeps an empty text and the
        // value 0.
        number_texts.assign(size_t(number_count) + 1, number_text_t());
        number_values.assign(size_t(number_count) + 1, 0.0);
        row_col_names.clear();
        row_col_names.reserve(std::min<uint64_t>(name_table_size, text_size / 3 + 2));
        storage_->get_row_infos().reserve(room(row_count));
        storage_->get_col_infos().reserve(room(column_count));
        storage_->get_cells().reserve(room(column_entries));
        storage_->get_objective().reserve(room(objective_hint));
        row_name_map.reserve(room(row_count));
        // The counts come from the file, so a failed allocation is reported as bad statistics and
        // the read ends instead of the exception leaving the parser.
        column_name_map.reserve(room(column_count));
    } catch (const std::exception&) {
        scream(zt::ssb("Bad statistics: no memory for %u rows, %u columns, %u cells and %u numbers", row_count,
                       column_count, column_entries, number_count)
                   .c_str());
        return false;
    }
    if (save_mps) {
        add_mps_line("* rows %d; columns %d; cells %d; rhs %d; ranges %d; bounds %d; \n", static_cast<int>(row_count),
                     static_cast<int>(column_count), static_cast<int>(column_entries), static_cast<int>(rhs_entries),
                     static_cast<int>(range_entries), static_cast<int>(bound_entries));
    }
    return true;
}

// Reads the file strictly in its order, as each part begins where the one before stopped. The
// numbers table has to come before the sections, whose number codes may point into it, and the
// rows before the columns, whose entries name rows by index. Failures in the sections do not stop
// the read: they are counted, and the model is refused at the end, so one run reports as much as
// it can.
bool mpsc_parser::parse_file_data(const std::string& file_name) {
    reset_position();
    line_number_ = 1;
    zt::events::timer watch;
    watch.start();
    if (!load_data(file_name)) return false;
    clear_maps();
    zero_cell_count = 0;
    row_col_names.clear();
    name_table_size = 0;
    number_texts.clear();
    number_values.clear();
    save_mps = keld_bool_param(c_param_mpsc_out_mps_file_saving);
    mps_text.clear();
    reset_check_state();
    code_failed = false;
    code_errors = 0;
    first_bad_line = 0;
    check_failures = 0;
    first_failed_check_line = 0;

    // Name line.
    take_line();
    // No number can be looked up until the table is complete; the real bound is set after the loop
    // below.
    kmax = -1;
    check_count = 1;
    std::string keyword = code_line.substr(0, 4);
    cform::upper_in_place(keyword);
    // A first line without the keyword is still used up, with no message, and the statistics are
    // expected on the line after it.
    if (keyword == "NAME") {
        size_t b = 4;
        while (b < code_line.size() && is_blank(code_line[b])) ++b;
        size_t e = code_line.size();
        while (e > b && (is_blank(code_line[e - 1]) || code_line[e - 1] == '\n' || code_line[e - 1] == '\r'))
            --e;
        // Only the ends are trimmed, so blanks inside the model name stay: "NAME  my model " gives
        // "my model".
        if (e > b) {
            const std::string name = code_line.substr(b, e - b);
            log_keld(level_type::info, "parse_file_data", __LINE__,
                     [&] { return zt::ssb("<%s> from %s file = <%s>", "NAME", format_name_, name).c_str(); });
            storage_->set_model_name(name);
        }
        if (save_mps) add_mps_line("%s\n", code_line.c_str());
    }

    if (!read_statistics()) {
        release_file_text();
        return false;
    }

    // Numbers table: from the line after the second statistics line.
    work = std::string_view();
    for (uint32_t i = 1; i <= number_count; ++i) {
        // Codes are packed several to a line, so a new line is taken only when the last one is
        // used up. If work is still empty after that, the text has ended.
        if (work.empty()) take_line();
        if (work.empty()) {
            scream(zt::ssb("Numbers table ends at the end of the text after %u of %u numbers", i - 1, number_count)
                       .c_str());
            break;
        }
        number_texts[i] = expand_form(work, number_values[i]);
    }
    // kmax is signed, with -1 meaning no table, so the unsigned count is capped before the
    // conversion.
    kmax = static_cast<int32_t>(std::min<uint32_t>(number_count, INT32_MAX));

    parse_rows();
    parse_column("COLUMNS", column_entries, mps_data_section::columns);
    parse_column("RHS", rhs_entries, mps_data_section::rhs);
    parse_column("RANGES", range_entries, mps_data_section::ranges);
    parse_column("BOUNDS", bound_entries, mps_data_section::bounds);

    // The last block's check line may be missing, but then its last data line must end with a
    // line end: without either, the text may stop inside that line, and nothing could tell.
    const bool ends_with_line_end =
        !file_text_.empty() && (file_text_.back() == '\n' || file_text_.back() == '\r');
    if (check_count > 1 && line_start_ >= file_text_.size() && !ends_with_line_end) {
        scream("The last data line has no line end and no check line follows: the text is cut off");
    }
    // A count of 1 means the last block was full and read_line has already taken its check line.
    // Otherwise the block is a short one and its check line is due now.
    if (check_count > 1) check_line();
    if (save_mps) add_mps_line("ENDATA\n");
    log_keld(level_type::info, "parse_file_data", __LINE__,
             [&] { return zt::ssb("Finding <ENDATA> in line: %d", line_number_).c_str(); });
    // Text after the data draws only a warning and does not change the result.
    check_count = 1;
    take_line();
    if (!code_line.empty()) {
        log_keld(level_type::warning, "parse_file_data", __LINE__,
                 [&] { return zt::ssb("Data after <END DATA>: %s", code_line).c_str(); });
    }
    watch.stop();
    // Ended at a stop request or the time limit: the caller reports it.
    if (read_ended_) return false;

    auto& objective = storage_->get_objective();
    // Columns without an objective entry get the coefficient 0, so the vector matches the column
    // count.
    if (objective.size() < storage_->get_col_count()) objective.resize(storage_->get_col_count(), 0.0);
    report_bound_readings();
    bool result = true;
    for (const zt::lp::column_info& c : storage_->get_col_infos()) {
        if (c.get_name().compare("invalid_column_name") == 0) {
            result = false;
            break;
        }
    }
    if (!result) {
        log_keld(level_type::warning, "parse_file_data", __LINE__,
                 [&] { return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str(); });
    }
    // A bad code means entries were lost or the text is cut off: the model read is not the file's.
    if (code_errors != 0) {
        result = false;
        log_keld(level_type::error, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd bad codes, the first in line %d; the model is refused", format_name_,
                           static_cast<int64_t>(code_errors), first_bad_line)
                .c_str();
        });
    }
    // A check line that fails means a data line differs from the one written.
    if (check_failures != 0) {
        result = false;
        log_keld(level_type::error, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd check lines fail, the first in line %d; the model is refused", format_name_,
                           static_cast<int64_t>(check_failures), first_failed_check_line)
                .c_str();
        });
    }
    // Each check runs even when the result is already false, so that its messages are logged as
    // well.
    if (!check_undefined_rows()) result = false;
    if (!check_refused_lines()) result = false;
    // Taken before the text is released, because the closing message still reports the size.
    const size_t text_size = file_text_.size();
    release_file_text();
    log_keld(level_type::notice, "parse_file_data", __LINE__, [&] {
        return zt::ssb("%s parser: <%zd> cells (data size = %zd). Parsing duration = %s", format_name_,
                       static_cast<int64_t>(column_entries), static_cast<int64_t>(text_size), duration_text(watch))
            .c_str();
    });
    log_keld(level_type::notice, "parse_file_data", __LINE__,
             [&] { return zt::ssb("     LP storage : %s", storage_->to_string_ex()).c_str(); });
    save_result_mps_file();
    // check_columns stands first so that it runs for a refused model too; the other way round, &&
    // would skip it.
    return check_columns() && result;
}

// Each row line is a type character followed directly by the name. The row's index is its place in
// this list, whatever its type, because index codes in the later sections count every row.
void mpsc_parser::parse_rows() {
    for (uint32_t i = 1; i <= row_count; ++i) {
        take_line();
        // Short lines are skipped by the line reader, so an empty line is the end of the text.
        if (code_line.empty()) {
            scream(zt::ssb("Rows end at the end of the text after %u of %u rows", i - 1, row_count).c_str());
            break;
        }
        if (save_mps && i == 1) add_mps_line("ROWS\n");
        name_t name;
        // read_line drops lines under two characters, so there is at least one character after the
        // type.
        name.set(code_line.c_str() + 1, name.max_size());
        blank_fix(name);
        const char type_char = code_line[0];
        if (save_mps) add_mps_line(" %c  %s\n", type_char, name.c_str());
        // Stored before any of the skips below, so a row that is not added still holds its index
        // and the rows after it keep theirs.
        set_row_col_name(i, name);
        // A row's name must fit whole: cut alike, two rows would be one.
        if (type_char != 'N' && type_char != 'n' && !name_fits(code_line.c_str() + 1, code_line.size() - 1)) continue;
        ineq_type type = ineq_type::unknown;
        switch (type_char) {
        case 'E': case 'e': type = ineq_type::equality; break;
        case 'L': case 'l': type = ineq_type::less_equal; break;
        case 'G': case 'g': type = ineq_type::greater_equal; break;
        case 'N': case 'n': type = ineq_type::objective; break;
        // A row of any other type is not added to the model, though its name stays in the table.
        default: continue;
        }
        if (type != ineq_type::objective) {
            add_row(name, type);
        } else if (!storage_->get_objective_name().empty()) {
            // A further N row is a free row: its entries are skipped.
            if (name.compare(storage_->get_objective_name()) != 0) free_row_names.insert(name);
            log_keld(level_type::warning, "parse_rows", __LINE__, [&] {
                return zt::ssb("Objective function name <%s> is duplicated in %s file! \t__ Info: %s",
                               storage_->get_objective_name(), format_name_, parse_report())
                    .c_str();
            });
        } else if (!name.empty()) {
            storage_->set_objective_name(name.c_str());
        } else {
            log_keld(level_type::warning, "parse_rows", __LINE__, [&] {
                return zt::ssb("Objective function name <%s> is empty in %s file! \t__ Info: %s", name, format_name_,
                               parse_report())
                    .c_str();
            });
        }
    }
}

// Number codes start on a fresh line when the current one is used up, so an index at the end of a
// line has its number at the start of the next.
mpsc_parser::number_text_t mpsc_parser::read_number(double& value) {
    value = 0.0;
    if (work.empty()) take_line();
    if (work.empty()) {
        scream("Bad number code: the text ends before it");
        code_failed = true;
        return number_text_t();
    }
    return expand_form(work, value);
}

// Reads one section as a stream of codes. Index 0 makes the rest of its line a name; any other
// index starts an entry for the latest name. In COLUMNS the line "8X1" names column X1, as '8' is
// index 0, and "9c;d" then gives it 1 in row 1 and 2 in row 2. count is the number of entries,
// names not included.
void mpsc_parser::parse_column(const char* section_name, uint32_t count, mps_data_section section) {
    const bool bounds = section == mps_data_section::bounds;
    // An empty section takes no line from the text. Its heading is still printed for COLUMNS and
    // RHS, while RANGES and BOUNDS are left out of the MPS text.
    if (count == 0) {
        if (save_mps && (section == mps_data_section::columns || section == mps_data_section::rhs))
            add_mps_line("%s\n", section_name);
        return;
    }
    name_t set_name;
    take_line();
    if (save_mps) add_mps_line("%s\n", section_name);
    uint32_t left = count;
    while (left > 0) {
        // At the end of the text every further entry would be the same bad index: report it once.
        if (work.empty()) {
            expand_index(work);
            return;
        }
        // The flag belongs to a single entry, so one bad code does not cause the entries after it
        // to be skipped.
        code_failed = false;
        const uint32_t k = expand_index(work);
        if (k == 0) {
            name_t name;
            if (work.empty()) {
                // With nothing after index 0 the section's own name is used, for example RHS.
                name = section_name;
            } else {
                name.set(work.data(), static_cast<uint32_t>(std::min<size_t>(work.size(), name.max_size())));
                blank_fix(name);
                // A column's name must fit whole: cut alike, two columns would be one.
                if (section == mps_data_section::columns) name_fits(work.data(), work.size());
            }
            // Names are whole in the format: a column's entries and bounds use the name it was
            // given, so two names that share a beginning stay two columns.
            set_name = name;
            // Counts every column name in order of appearance, which is what lets BOUNDS refer to
            // a column by its number.
            if (section == mps_data_section::columns) set_row_col_name(++column_counter, name);
            take_line();
            continue;
        }
        name_t name;
        uint32_t bound_code = 0;
        double value = 0.0;
        number_text_t number;
        if (bounds) {
            if (k < 1 || k > 6) {
                scream(zt::ssb("Bad bound type index [%u]", k).c_str());
                // The type decides whether a number follows, so after an unknown type the start of
                // the next entry cannot be found and the rest of the section is given up.
                return;
            }
            bound_code = k;
            if (work.empty()) take_line();
            const uint32_t j = expand_index(work);
            // Bounds number columns from 1 without the rows: with 3 rows, column 2 is entry 5 of
            // the name table.
            if (j != 0xFFFFFFFF) name = get_row_col_name(uint64_t(row_count) + j);
            if (k <= 3 && !(code_failed && work.empty())) number = read_number(value);
        } else {
            if (k != 0xFFFFFFFF) name = get_row_col_name(k);
            // After a bad index the number is still read if the line has more text, to keep in
            // step with the stream. If the line is used up, reading on would take a code from the
            // next line for a broken entry.
            if (!(code_failed && work.empty())) number = read_number(value);
        }
        // An entry with a code that was reported (bad, past the line, beyond 32 bits) is skipped.
        if (!code_failed) {
            if (save_mps) add_entry_line(section, set_name, name, bound_code, number);
            apply_entry(section, set_name, name, bound_code, value);
        }
        // Skipped entries count as well, since the declared count covers everything in the stream.
        --left;
        // Fetched only while entries remain: the next section takes its own first line, and one
        // fetched here would be lost to it.
        if (left > 0 && work.empty()) take_line();
    }
}

// Passes one decoded entry to the storing methods. set_name is the column in COLUMNS and the name
// of the set in the other sections, where name is the row or, for BOUNDS, the column. An empty
// name here mostly draws a warning and does not by itself end the read.
void mpsc_parser::apply_entry(mps_data_section section, const name_t& set_name, const name_t& name,
                              uint32_t bound_code, double value) {
    // Fits only formats with four text fields, in the order first, second, file format and
    // location.
    const auto warn = [&](const char* format, const name_t& first, const char* second) {
        log_keld(level_type::warning, "parse_column", __LINE__, [&] {
            return zt::ssb(format, first, second, format_name_, parse_report()).c_str();
        });
    };
    switch (section) {
    case mps_data_section::columns:
        if (set_name.empty()) {
            log_keld(level_type::warning, "parse_column", __LINE__, [&] {
                return zt::ssb("Var name <%s> (column) for new variable is empty in %s file! \t__ Info: %s", set_name,
                               format_name_, parse_report())
                    .c_str();
            });
        }
        if (name.empty()) {
            warn("Equation name <%s> (row) for new variable <%s> is empty in %s file! \t__ Info: %s", name,
                 set_name.c_str());
        }
        // The cell is offered first, and the other tests only decide on the warning: a zero value
        // or an entry of a further N row is passed over in silence.
        if (!add_new_cell(name, set_name, value, false) && value != 0.0 && free_row_names.count(name) == 0) {
            log_keld(level_type::warning, "parse_column", __LINE__, [&] {
                return zt::ssb("Unable to add variable  (%s, %s) = <%.3f> in %s file! \t__ Info: %s", name, set_name,
                               value, format_name_, parse_report())
                    .c_str();
            });
        }
        return;
    case mps_data_section::rhs:
    case mps_data_section::ranges: {
        const bool rhs = section == mps_data_section::rhs;
        if (set_name.empty()) {
            log_keld(level_type::warning, "parse_column", __LINE__, [&] {
                return zt::ssb(rhs ? "RHS name <%s> is empty in %s file! \t__ Info: %s"
                                   : "RANGE name <%s> is empty in %s file! \t__ Info: %s",
                               set_name, format_name_, parse_report())
                    .c_str();
            });
        }
        if (name.empty()) {
            warn(rhs ? "Equation name <%s> (row) for RHS <%s> is empty in %s file! \t__ Info: %s"
                     : "Equation name <%s> (row) for RANGE <%s> is empty in %s file! \t__ Info: %s",
                 name, set_name.c_str());
        }
        // The first argument is true for RANGES and false for RHS.
        apply_side(!rhs, set_name.c_str(), name, value);
        return;
    }
    case mps_data_section::bounds: {
        if (set_name.empty()) {
            warn("Bound group <%s> for %s is empty or invalid in %s file! \t__ Info: %s", set_name, "BOUNDS");
            // Reached when a bound comes before any set name in its section. The bound is dropped,
            // whereas RHS and RANGES entries in that position are warned about and still applied.
            return;
        }
        // A column without a name is no column of the file.
        const name_t type(c_bt[bound_code - 1]);
        // An empty name goes straight to the refusal without add_bound_info being called. For FR,
        // MI and PL the value passed is 0, as no number was read.
        if (name.empty() || !add_bound_info(type, name, value)) refuse_undefined_column(type, name);
        return;
    }
    default: return;
    }
}

} // namespace zt::keld
