// The matrix file reader: a sparse matrix in coordinate form into a fresh LP storage. It cannot
// write, and a matrix carries no objective, so its read reports false with the storage filled.
#include <cmath>
#include <string>

#include "core/base_time.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "engines/lp/readers/other_parsers.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// An entry with a magnitude at or below this is refused as zero, so it never becomes a cell and is
// missing from the final count.
constexpr double c_zero_eps = 4.440892098500626e-16; // 2^-51

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

mtx_parser::mtx_parser() {
    format_name_ = "MTX";
    // next_token ends the line at a token that starts with this character, so "3 4 5 % note" holds
    // three tokens.
    comment_char_ = '%';
}

// Next token of the line at or after line_pos_: [begin, end); false at the end of the line or at
// the comment character.
bool mtx_parser::next_token(const std::string& line, size_t& begin, size_t& end) {
    // line_pos_ moves only when a token is found, so successive calls walk the line from left to
    // right and a failed call can be repeated with the same result.
    size_t p = line_pos_;
    while (p < line.size() && is_blank(line[p])) ++p;
    // The comment character counts only at a token's start: "7%x" is one token, since the scan
    // below ends at blanks alone.
    if (p >= line.size() || line[p] == comment_char_) return false;
    size_t e = p;
    while (e < line.size() && !is_blank(line[e])) ++e;
    begin = p;
    end = e;
    line_pos_ = e;
    return true;
}

// An integer token read from its last character backwards; a character other than a digit or
// '-' is "Integer parsing error" (the value read so far stands).
bool mtx_parser::read_integer(const std::string& line, int64_t& value) {
    size_t b, e;
    value = 0;
    // The return value does not tell a missing number from a written 0; the callers refuse both by
    // also testing for a value of 0 or less.
    if (!next_token(line, b, e)) return true; // missing: 0
    int64_t scale = 1;
    // Going backwards, a digit is worth scale: "120" adds 0 * 1, 2 * 10 and 1 * 100.
    for (size_t k = e; k-- > b;) {
        const char c = line[k];
        if (c >= '0' && c <= '9') {
            // At most eighteen digits are summed, the last with scale 10^17, so value stays below
            // 10^18 and neither it nor scale overflows.
            if (scale > 100000000000000000ll) break; // more digits than a count can hold
            value += (c - '0') * scale;
            scale *= 10;
        } else if (c == '-') {
            // The digits right of the sign are summed by now, so negating finishes the number. The
            // callers refuse anything below 1, which turns a negative count or index into a log
            // line.
            value = -value;
            break;
        } else {
            error_description_ = "Integer parsing error";
            // Back to the token's first character, so the position stands at the bad number and
            // not behind it.
            line_pos_ = b;
            return false;
        }
    }
    return true;
}

// The first line that is long enough and no comment gives the three sizes; each later one is an
// entry "row column value" with indexes from 1. A bad size line ends the read. A bad entry is
// logged and skipped, and the comparison of counts at the end then finds one cell too few.
bool mtx_parser::parse_file_data(const std::string& file_name) {
    zt::events::timer watch;
    watch.start();
    if (!load_data(file_name)) return false;
    reset_position();
    int64_t rows = 0, cols = 0, cells = 0;
    bool size_read = false, made = false;
    const std::string& text = file_text_;
    size_t cursor = 0;
    std::string line;
    auto where = [this] { return parse_report(); };
    while (cursor < text.size()) {
        line_start_ = cursor;
        cursor = zt::str_util::get_next_line(text, cursor, line, 0, true);
        ++line_number_;
        if (read_ends_now()) return false;  // a stop request or the time limit; the caller says so
        // The shortest entry, such as "1 1", has three characters, so no line with two indexes is
        // lost here. The test also makes the reads at positions 0 to 2 below valid.
        if (line.size() <= 2) continue;
        current_line_ = line;
        line_pos_ = 0;
        if (line[0] == '/' && line[1] == '/') continue;
        if (line[0] == '%') {
            // For "% name: m1" the word stands at position 2, p steps from 6 over the ':' and the
            // blank to 8, and the name is "m1". It is logged and not stored in the model.
            if (line.compare(2, 4, "name") == 0) {
                size_t p = 6;
                if (p < line.size() && line[p] == ':') ++p;
                if (p < line.size() && line[p] == ' ') ++p;
                const std::string name = line.substr(p);
                log_keld(level_type::info, __func__, __LINE__,
                         [&] { return zt::ssb("Field <name> from %s file: <%s>", format_name_, name).c_str(); });
            }
            continue;
        }
        if (!size_read) {
            // The three reads share line_pos_, so the order of this table is the order of the
            // numbers on the line.
            const struct {
                int64_t* value;
                const char* what;
            } counts[] = {{&rows, "rows"}, {&cols, "columns"}, {&cells, "cells"}};
            for (const auto& c : counts) {
                const bool ok = read_integer(line, *c.value);
                // A size line with a number too few reads the missing one as 0 and ends the read
                // here.
                if (!ok || *c.value <= 0) {
                    const int64_t v = *c.value;
                    log_keld(level_type::error, __func__, __LINE__, [&] {
                        return zt::ssb("%s format parsing error: incorrect number of %s (%zd). \t__ Info: %s", format_name_,
                                       c.what, v, where())
                            .c_str();
                    });
                    return false;
                }
            }
            // Counts beyond what 32-bit cell indexes address, or too large to reserve, end the read.
            if (rows > 0xFFFFFFFFll || cols > 0xFFFFFFFFll || cells > 0xFFFFFFFFll) {
                log_keld(level_type::error, __func__, __LINE__, [&] {
                    return zt::ssb("%s format parsing error: sizes (%zd, %zd, %zd) are too large. \t__ Info: %s",
                                   format_name_, rows, cols, cells, where())
                        .c_str();
                });
                return false;
            }
            // Counts the file cannot hold end the read before anything is reserved: an entry line
            // takes at least 4 bytes (3 characters, as shorter lines are skipped, and a line end;
            // the last one may lack it), and rows and columns are made one by one for each, so a
            // count above the file's size is refused as well.
            const auto rest = static_cast<int64_t>(text.size() - cursor);
            // With 99 bytes left, (99 + 1) / 4 allows 25 entries: 24 full lines of 4 bytes and a
            // last one of 3.
            if (cells > (rest + 1) / 4 || rows > static_cast<int64_t>(text.size()) ||
                cols > static_cast<int64_t>(text.size())) {
                log_keld(level_type::error, __func__, __LINE__, [&] {
                    return zt::ssb("%s format parsing error: sizes (%zd, %zd, %zd) are more than the file holds "
                                   "(%zd bytes, %zd after the size line). \t__ Info: %s",
                                   format_name_, rows, cols, cells, static_cast<int64_t>(text.size()), rest, where())
                        .c_str();
                });
                return false;
            }
            size_read = true;
            continue;
        }
        // Rows and columns are made at the first entry line, not at the size line, so a file that
        // ends after its sizes leaves the storage without them.
        if (!made) {
            made = true;
            try {
                auto& row_infos = storage_->get_row_infos();
                auto& col_infos = storage_->get_col_infos();
                row_infos.reserve(static_cast<size_t>(rows));
                col_infos.reserve(static_cast<size_t>(cols));
                storage_->get_cells().reserve(static_cast<size_t>(cells) + 1);
                for (int64_t i = 0; i < rows; ++i) {
                    // Names count from 0 while the file counts from 1: the entries of file row 1
                    // belong to row_0. Both borders are infinite, as the file gives no right-hand
                    // sides.
                    row_infos.emplace_back(zt::lp::name_t(zt::ssb("row_%zd", i).c_str()), zt::lp::ineq_type::equality,
                                           -zt::lp::c_infinity, zt::lp::c_infinity);
                }
                for (int64_t j = 0; j < cols; ++j) {
                    col_infos.emplace_back(zt::lp::name_t(zt::ssb("x_%zd", j).c_str()), 0.0, zt::lp::c_infinity,
                                           zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
                }
            } catch (const std::exception&) {
                log_keld(level_type::error, __func__, __LINE__, [&] {
                    return zt::ssb("%s format parsing error: no memory for %zd rows, %zd columns and %zd cells.",
                                   format_name_, rows, cols, cells)
                        .c_str();
                });
                return false;
            }
        }
        int64_t r = 0, c = 0;
        const bool row_ok = read_integer(line, r);
        if (!row_ok || r <= 0) {
            const int64_t v = r - 1;
            log_keld(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("%s format parsing error: incorrect row index (%zd). \t__ Info: %s", format_name_, v, where())
                    .c_str();
            });
            continue;
        }
        const bool col_ok = read_integer(line, c);
        if (!col_ok || c <= 0) {
            const int64_t v = c - 1;
            log_keld(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("%s format parsing error: incorrect column index (%zd). \t__ Info: %s", format_name_, v,
                               where())
                    .c_str();
            });
            continue;
        }
        // An entry without a value, as in a pattern matrix, counts as 1.
        double value = 1.0;
        bool bad = false;
        uint64_t pos = line_pos_;
        if (parse_double(value, line, pos, bad)) line_pos_ = pos;
        else value = 1.0;
        const int64_t row = r - 1, col = c - 1;
        const auto row_count = static_cast<int64_t>(storage_->get_row_count());
        const auto col_count = static_cast<int64_t>(storage_->get_col_count());
        // An index equal to the count is already outside, as indexes start at 0 here. A value of 0
        // shares this refusal and its message, even with both indexes in range.
        if (row >= row_count || col >= col_count || std::fabs(value) <= c_zero_eps) {
            log_keld(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("%s format parsing error: incorrect row or column indexes [%d, %d]. Matrix resolution = "
                               "{%d, %d} \t__ Info: %s",
                               format_name_, static_cast<int>(row), static_cast<int>(col), static_cast<int>(row_count),
                               static_cast<int>(col_count), where())
                    .c_str();
            });
            continue;
        }
        // The sizes were held to 32 bits above, so the casts lose nothing. Repeated positions are
        // not merged: two lines "2 3 1.5" become two cells, and the count below expects both.
        storage_->get_cells().emplace_back(static_cast<uint32_t>(row), static_cast<uint32_t>(col), value);
        if (value < storage_->get_variable_min()) storage_->set_variable_min(value);
        if (value > storage_->get_variable_max()) storage_->set_variable_max(value);
    }
    line_start_ = cursor;
    watch.stop();
    bool result = true;
    const size_t objs = storage_->calc_non_zero_objective_cell_count();
    const size_t mat = storage_->get_cell_count();
    const int64_t declared = size_read ? cells : 0;
    // With 5 cells declared and one entry refused, 4 != 5 makes the read false with a difference
    // of 1.
    if (static_cast<int64_t>(objs + mat) != declared) {
        error_description_ = zt::ssb("wrong number of non-zero cells: read cells from lines(%d) != common cell count{ "
                                     "all(%zd) = mat(%zd) + objs(%zd) } _ Difference = %d.",
                                     static_cast<int>(declared), objs + mat, mat, objs,
                                     static_cast<int>(declared - static_cast<int64_t>(objs + mat)))
                                 .c_str();
        log_keld(level_type::warning, __func__, __LINE__,
                 [&] { return zt::ssb("%s format parsing warning: %s", format_name_, error_description_).c_str(); });
        log_keld(level_type::warning, __func__, __LINE__,
                 [&] { return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str(); });
        result = false;
    } else if (!storage_->check_column_infos()) {
        log_keld(level_type::warning, __func__, __LINE__,
                 [&] { return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str(); });
        result = false;
    }
    const size_t size = file_text_.size();
    release_file_text();
    log_keld(level_type::notice, __func__, __LINE__, [&] {
        return zt::ssb("%s parser: parsed <%zd> cells (data size = %zd). Parsing duration = %s", format_name_,
                       storage_->get_cell_count(), size, duration_text(watch))
            .c_str();
    });
    return result && !storage_->is_empty();
}

bool mtx_parser::save_data_to_file(const std::string& file_name) {
    log_keld(level_type::error, __func__, __LINE__,
             [&] { return zt::ssb("Unable to save data to %s file : %s", format_name_, file_name).c_str(); });
    return false;
}

} // namespace zt::keld
