// The ZTLP format: the system's own tagged LP/MIP text, read with its header-count checks and
// written back line by line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "core/string_utils.h"
#include "engines/lp/readers/other_parsers.h"
#include "math/value_text.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// Objective items and cells at or below this are not stored, and the header counts use the same
// limit for objectives and lower bounds.
constexpr double c_zero_eps = 4.440892098500626e-16; // 2^-51

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Next field at or after pos: [b, e), ending at a blank or tab (and at `extra` when given).
bool next_field(const std::string& line, size_t& pos, size_t& b, size_t& e, char extra = 0) {
    // pos moves only when a field is found, so a failed call leaves the caller at the place it
    // started from.
    size_t p = pos;
    while (p < line.size() && is_blank(line[p])) ++p;
    if (p >= line.size()) return false;
    size_t q = p;
    while (q < line.size() && !is_blank(line[q]) && (extra == 0 || line[q] != extra)) ++q;
    // An empty field arises only when the text begins with extra: in "[0 E ]" the right border is
    // missing, and the row part counts as cut short.
    if (q == p) return false;
    b = p;
    e = q;
    pos = q;
    return true;
}

// An index read from its last character backwards; false for any character but digits and a
// leading '-'.
bool read_index(const std::string& line, size_t b, size_t e, int64_t& value) {
    value = 0;
    // Digits are summed from the right with growing scale: "-12" gives 2, then 12, and the sign at
    // b turns it into -12.
    int64_t scale = 1;
    for (size_t k = e; k-- > b;) {
        const char c = line[k];
        if (c >= '0' && c <= '9') {
            // A 19th digit refuses the index, as the sum could overflow from there on; 18 digits
            // stay below 10^18.
            if (scale > 100000000000000000ll) return false;
            value += (c - '0') * scale;
            scale *= 10;
        } else if (c == '-' && k == b) {
            value = -value;
        } else {
            return false;
        }
    }
    return true;
}

// The name field after a bracket part: a name in double quotes, where \" stands for a quote and
// \\ for a backslash (as the writer writes every name), or a word without blanks and quotes. False,
// with the fault for the line's refusal, for a quoted name without its closing quote, a word that
// holds a quote, and text after the name: read otherwise, "y a" and "y b" would be one name y.
bool read_name(const std::string& line, size_t from, std::string& name, std::string& fault) {
    // The callers have checked has_name_field, so something stands after the blanks, and an empty
    // name can come only from a pair of quotes.
    size_t p = from;
    while (p < line.size() && is_blank(line[p])) ++p;
    // Kept for the fault texts, which show the name as the line has it, quotes and escapes
    // included.
    const size_t start = p;
    name.clear();
    if (p < line.size() && line[p] == '"') {
        bool closed = false;
        for (++p; p < line.size(); ++p) {
            const char c = line[p];
            // The test of p + 1 keeps a backslash at the line's end from reading past it. Before
            // any other character a backslash stands for itself: "a\b" is a name of three
            // characters, while "a\"b" gives a"b.
            if (c == '\\' && p + 1 < line.size() && (line[p + 1] == '"' || line[p + 1] == '\\')) {
                name.push_back(line[++p]);
            } else if (c == '"') {
                closed = true;
                ++p;
                break;
            } else {
                name.push_back(c);
            }
        }
        if (!closed) {
            fault = "the name <" + zt::text::visible_text(line.substr(start)) + "> has no closing quote";
            return false;
        }
    } else {
        const size_t b = p;
        while (p < line.size() && !is_blank(line[p])) ++p;
        name = line.substr(b, p - b);
        if (name.find('"') != std::string::npos) {
            fault = "the name <" + zt::text::visible_text(name) +
                    "> holds a quote (a name with blanks or quotes stands in quotes, \\\" for a quote)";
            return false;
        }
    }
    const size_t end = p;
    while (p < line.size() && is_blank(line[p])) ++p;
    if (p < line.size()) {
        fault = "text <" + zt::text::visible_text(line.substr(p)) + "> follows the name <" +
                zt::text::visible_text(line.substr(start, end - start)) +
                "> (a name with blanks or quotes stands in quotes, \\\" for a quote)";
        return false;
    }
    // A name holds at most 122 bytes: cut between letters.
    name.resize(zt::utf8_cut(name.data(), name.size(), zt::lp::c_name_capacity));
    return true;
}

// Where the line's comment begins: the first '#' outside a name in double quotes (a name may hold
// one, "# Rows 2"); npos without one.
size_t comment_start(const std::string& line, size_t from) {
    // quoted follows the name's quotes, escapes included. In "a\"#b" # note the escaped quote does
    // not end the name, so the first '#' is passed over and the second one starts the comment.
    bool quoted = false;
    for (size_t p = from; p < line.size(); ++p) {
        const char c = line[p];
        if (quoted && c == '\\' && p + 1 < line.size()) {
            ++p;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return p;
        }
    }
    // A name left open hides every '#' after it, so the whole rest of the line reaches read_name,
    // which refuses it for the missing quote.
    return std::string::npos;
}

// A name as the reader reads it back: in double quotes, a quote and a backslash escaped.
std::string quoted_name(const char* name) {
    // The inverse of read_name: the name a"b becomes "a\"b", and an empty one becomes "", which
    // still counts as a name field.
    std::string out = "\"";
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') out.push_back('\\');
        out.push_back(*c);
    }
    return out + "\"";
}

// The name field after a bracket part: a name, or an empty one in double quotes. A line that
// ends (or its comment begins) before it has none.
bool has_name_field(const std::string& line, size_t from) {
    // Any non-blank character counts, as the comment has been cut off the line before; read_name
    // judges what the field holds. from may lie past the end, which gives false.
    for (size_t p = from; p < line.size(); ++p)
        if (!is_blank(line[p])) return true;
    return false;
}

// Letters count in either case. An unknown one is not refused: the row keeps the unknown type, and
// the writer picks a letter from its borders.
zt::lp::ineq_type row_type_of(const std::string& t) {
    if (t.size() >= 2) return zt::lp::ineq_type::equality;
    switch (t.empty() ? ' ' : t[0]) {
    case 'E': case 'e': return zt::lp::ineq_type::equality;
    case 'L': case 'l': return zt::lp::ineq_type::less_equal;
    case 'G': case 'g': return zt::lp::ineq_type::greater_equal;
    case 'N': case 'n': return zt::lp::ineq_type::objective;
    default: return zt::lp::ineq_type::unknown;
    }
}

// A header count: optional '-' and digits, the whole value.
bool is_header_integer(const std::string& v) {
    size_t p = (!v.empty() && v[0] == '-') ? 1 : 0;
    if (p == v.size()) return false;
    for (; p < v.size(); ++p)
        if (v[p] < '0' || v[p] > '9') return false;
    return true;
}

// Parses the integer value of a header pair: optional '-', digits up to the first other
// character; 0 for nothing, a lone '-' or an overflow.
int64_t header_integer(std::string v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n')) v.pop_back();
    size_t p = 0;
    while (p < v.size() && (v[p] == ' ' || v[p] == '\t' || v[p] == '\r' || v[p] == '\n')) ++p;
    bool neg = false;
    if (p < v.size() && v[p] == '-') {
        neg = true;
        ++p;
    }
    int64_t n = 0;
    size_t digits = 0;
    for (; p < v.size() && v[p] >= '0' && v[p] <= '9'; ++p, ++digits) {
        // Tested before the step, so n never overflows: n * 10 + digit fits exactly when n is at
        // most (INT64_MAX - digit) / 10.
        if (n > (INT64_MAX - (v[p] - '0')) / 10) return 0;
        n = n * 10 + (v[p] - '0');
    }
    if (digits == 0) return 0;
    return neg ? -n : n;
}

// One set of counts for both directions: the writer puts them into the header and check_counters
// compares them with it, so a change to a rule here changes both.
struct storage_counts {
    size_t objectives = 0, lhs = 0, rhs = 0, bounds = 0;
};

storage_counts count_storage(const zt::lp::lp_storage& s) {
    storage_counts c;
    for (double v : s.get_objective()) c.objectives += std::fabs(v) > c_zero_eps;
    for (const zt::lp::row_info& r : s.get_row_infos()) {
        // A left border of 0 or -infinity and a right one of 0 or +infinity do not count. A row
        // [0, 10] adds nothing to lhs and 1 to rhs; [5, 5] adds 1 to both.
        c.lhs += r.get_left_border() != 0.0 && r.get_left_border() != -zt::lp::c_infinity;
        c.rhs += r.get_right_border() != 0.0 && r.get_right_border() != zt::lp::c_infinity;
    }
    for (const zt::lp::column_info& col : s.get_col_infos()) {
        // A column counts unless it has the default range [0, +infinity): [0, 1] and [-3,
        // +infinity) add 1 each.
        c.bounds += std::fabs(col.get_lower_var_bound()) > c_zero_eps || col.get_upper_var_bound() != zt::lp::c_infinity;
    }
    return c;
}

} // namespace

// The letters match those of get_tag_symbol and are case-sensitive. The writer spells them out
// itself, so a new tag has to be added in all three places.
tag_type get_tag(char c) {
    switch (c) {
    case 'p': return tag_type::parameter;
    case 't': return tag_type::objective;
    case 'r': return tag_type::row;
    case 'c': return tag_type::column;
    case 'a': return tag_type::cell;
    default: return tag_type::unknown;
    }
}

char get_tag_symbol(tag_type t) {
    switch (t) {
    case tag_type::parameter: return 'p';
    case tag_type::objective: return 't';
    case tag_type::row: return 'r';
    case tag_type::column: return 'c';
    case tag_type::cell: return 'a';
    default: return 0;
    }
}

// Everything but the four letters is floating, the writer's 'f' and a blank included, so a letter
// is never refused.
zt::lp::var_type get_var_type(char c) {
    switch (c) {
    case 'i': return zt::lp::var_type::integer;
    case 'b': return zt::lp::var_type::binary;
    case 'm': return zt::lp::var_type::semi;
    case 'n': return zt::lp::var_type::semi_integer;
    default: return zt::lp::var_type::floating;
    }
}

ztlp_parser::ztlp_parser() : value_delimiters(" \t#") {
    format_name_ = "ZTLP";
    comment_char_ = '#';
}

// Zero stands for "not given yet" in parse_param, so a parser used for a second file has to clear
// the counts of the first.
void ztlp_parser::reset_counters() {
    param_row_count = param_column_count = param_lhs_count = param_rhs_count = 0;
    param_bound_count = param_objective_count = param_cell_count = 0;
}

// Takes one pair and moves pos behind it, so the caller can loop over a line: "rows=3 columns=4"
// gives rows and 3, then columns and 4, then false. On false nothing has been changed.
bool ztlp_parser::get_key_and_value(std::string& key, std::string& value, const std::string& line, uint64_t& pos) {
    const size_t eq = line.find('=', pos);
    if (eq == std::string::npos) return false;
    size_t ks = pos;
    while (ks < line.size() && is_blank(line[ks])) ++ks;
    if (ks >= eq) return false;
    // Blanks around '=' are allowed: in "rows = 3" the key ends at the blank and the value starts
    // at the 3.
    size_t ke = ks;
    while (ke < line.size() && !is_blank(line[ke]) && line[ke] != '=') ++ke;
    size_t vs = eq + 1;
    while (vs < line.size() && is_blank(line[vs])) ++vs;
    if (vs >= line.size()) return false;
    // A value ends at a delimiter or at the end of the line: the last pair of a line without a
    // trailing blank (sense=max, say) is read as written, not dropped.
    size_t ve = line.find_first_of(value_delimiters, vs);
    if (ve == std::string::npos) ve = line.size();
    if (ve == vs) return false;
    key = line.substr(ks, ke - ks);
    value = line.substr(vs, ve - vs);
    pos = ve;
    return true;
}

// Returns false for a pair that could not be used, which the caller logs as a warning without
// ending the read. Row and column counts size the storage at once, so the header has to stand
// before the lines that use its indexes.
bool ztlp_parser::parse_param(const std::string& key_in, const std::string& value) {
    if (!storage_ || key_in.empty() || value.empty()) return false;
    std::string key = key_in;
    // Keys count in any case; the names keep the case in which they are written.
    cform::lower_in_place(key);
    // Counts are whole integers and the offset a number: anything else refuses the model.
    const bool count_key = key == "rows" || key == "columns" || key == "cells" || key == "objectives" ||
                           key == "lhs" || key == "rhs" || key == "bounds";
    if (count_key && !is_header_integer(value)) {
        note_bad_number(value, number_token::not_a_number);
        return false;
    }
    const int64_t n = header_integer(value);
    // Holds a count to the limits, then runs fn and turns a thrown allocation failure into false.
    // It is called with n of at least 1, so the cast below cannot turn a negative count into a
    // huge one.
    auto resize_checked = [&](auto&& fn) {
        // Counts beyond 32-bit cell indexes, or too large to reserve, are refused. Every row,
        // column, cell and objective item takes a line of the file, so a count above the file's
        // length is too large (filling such a reservation would take the memory of a huge model).
        if (n > 0xFFFFFFFFll || static_cast<uint64_t>(n) > file_text_.size()) return false;
        try {
            fn();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (key == "name") {
        storage_->set_model_name(value);
        log_keld(level_type::info, __func__, __LINE__,
                 [&] { return zt::ssb("Model %s from %s file = %s", "name", format_name_, value).c_str(); });
        return true;
    }
    if (key == "objective_name") {
        storage_->set_objective_name(value);
        log_keld(level_type::info, __func__, __LINE__,
                 [&] { return zt::ssb("<%s> from %s file = %s", "objective_name", format_name_, value).c_str(); });
        return true;
    }
    // A row or column count given again must be the same: another would change the model under
    // the lines read already (shrinking it would leave their cells outside it).
    auto same_as_before = [&](const char* kind, uint64_t before) {
        if (before == 0 || before == static_cast<uint64_t>(n)) return true;
        note_refused_line(zt::ssb("the header's %s count <%zd> differs from the %s count <%zd> given before", kind,
                                  static_cast<size_t>(n), kind, static_cast<size_t>(before))
                              .c_str());
        return false;
    };
    if (key == "rows" && n >= 1) {
        // True, though the count is refused: the refusal is noted already, and false would make
        // the caller log a second warning for it.
        if (!same_as_before("row", param_row_count)) return true;
        // The rows are made here in full, so row lines may come in any order and an index can be
        // tested against the size.
        if (!resize_checked([&] { storage_->get_row_infos().resize(static_cast<size_t>(n)); })) return false;
        // Stored after the resize has succeeded, so a refused count stays 0 and a later header
        // line can still give one.
        param_row_count = static_cast<uint64_t>(n);
        return true;
    }
    if (key == "columns" && n >= 1) {
        if (!same_as_before("column", param_column_count)) return true;
        // Columns and objective are sized in one step, so an allocation failure in either refuses
        // the count.
        if (!resize_checked([&] {
                storage_->get_col_infos().resize(static_cast<size_t>(n));
                storage_->update_objective_size(static_cast<size_t>(n));
            }))
            return false;
        param_column_count = static_cast<uint64_t>(n);
        return true;
    }
    // Cells are reserved, not made: a cell line appends its own, and the count is compared with
    // their number at the end.
    if (key == "cells" && n >= 1) {
        if (!resize_checked([&] { storage_->get_cells().reserve(static_cast<size_t>(n)); })) return false;
        param_cell_count = static_cast<uint64_t>(n);
        return true;
    }
    // A count of the non-zero objective items, checked at the end: the columns size the objective.
    if (key == "objectives" && n >= 1) {
        if (!resize_checked([] {})) return false;
        param_objective_count = static_cast<uint64_t>(n);
        return true;
    }
    // Unlike the counts above, 0 is accepted, as a model may have no such borders or bounds. These
    // three reserve nothing, so no upper limit applies; a wrong one shows in check_counters.
    if (key == "lhs" && n >= 0) {
        param_lhs_count = static_cast<uint64_t>(n);
        return true;
    }
    if (key == "rhs" && n >= 0) {
        param_rhs_count = static_cast<uint64_t>(n);
        return true;
    }
    if (key == "bounds" && n >= 0) {
        param_bound_count = static_cast<uint64_t>(n);
        return true;
    }
    if (key == "c0") {
        double offset = 0.0;
        if (!read_number(value.c_str(), value.size(), offset)) return false;
        storage_->set_objective_offset(offset);
        return true;
    }
    if (key == "sense") {
        std::string v = value;
        cform::lower_in_place(v);
        if (v == "min" || v == "max") {
            storage_->set_maximization(v == "max");
            return true;
        }
    }
    // Reached by unknown keys, by a sense other than min and max, and by counts below the least
    // value their key accepts.
    return false;
}

// Logs every difference instead of stopping at the first. A count missing from the header stands
// as 0: without lhs=, one row with left border 5 gives 0 != 1 and refuses the model.
bool ztlp_parser::check_counters() const {
    const storage_counts c = count_storage(*storage_);
    bool ok = true;
    auto check = [&](uint64_t param, size_t actual, const char* format) {
        if (param == actual) return;
        ok = false;
        log_keld(level_type::warning, "check_counters", __LINE__,
                 [&] { return zt::ssb(format, static_cast<size_t>(param), actual).c_str(); });
    };
    check(param_row_count, storage_->get_row_count(), "Checking counters: param <row count> (%zd) != storage row count (%zd)");
    check(param_column_count, storage_->get_col_count(),
          "Checking counters: param <column count> (%zd) != storage column count (%zd)");
    check(param_objective_count, c.objectives,
          "Checking counters: param <non-zero objective count> (%zd) != storage non-zero objective count (%zd)");
    check(param_lhs_count, c.lhs, "Checking counters: param <LHS count> (%zd) != storage non-zero LHS count (%zd)");
    check(param_rhs_count, c.rhs, "Checking counters: param <RHS count> (%zd) != storage non-zero RHS count (%zd)");
    check(param_bound_count, c.bounds, "Checking counters: param <bound count> (%zd) != storage bound count (%zd)");
    check(param_cell_count, storage_->get_cell_count(), "Checking counters: param cell count (%zd) != storage cell count (%zd)");
    return ok;
}

// Bad lines are noted and skipped so that one read can report several; the checks at the end turn
// the notes into a false result. The header counts have to come first: a row, column, objective or
// cell line before them finds a count of 0 and is refused.
bool ztlp_parser::parse_file_data(const std::string& file_name) {
    zt::events::timer watch;
    watch.start();
    if (!load_data(file_name)) return false;
    reset_counters();
    reset_position();
    // Counts the items stored from objective and cell lines, for the comparison with the storage
    // at the end.
    size_t accepted = 0;
    const std::string& text = file_text_;
    size_t cursor = 0;
    std::string line;
    line.reserve(120);
    auto where = [this] { return parse_report(); };
    // A number field; one that is no number reads as 0 and refuses the model.
    auto number = [this](const std::string& text, size_t b, size_t e) {
        double v = 0.0;
        read_number(text.c_str() + b, e - b, v);
        return v;
    };
    // An index field; one that is no integer is noted and its line skipped.
    auto index_field = [this](const std::string& text, size_t b, size_t e, int64_t& value) {
        if (read_index(text, b, e, value)) return true;
        note_bad_number(text.substr(b, e - b), number_token::not_a_number);
        return false;
    };
    // An index that names no row or column of the header's counts refuses the line.
    auto inside = [this](const char* kind, int64_t index, size_t count) {
        // The sign is tested first, so the cast sees no negative index. With a count of 3 the
        // indexes 0 to 2 pass.
        if (index >= 0 && static_cast<uint64_t>(index) < count) return true;
        note_refused_line(index < 0 ? zt::ssb("%s index <%zd> is negative", kind, index).c_str()
                                    : zt::ssb("%s index <%zd> lies beyond the header's %s count %zd", kind, index,
                                              kind, count)
                                          .c_str());
        return false;
    };
    // Keeps the range of the stored objective and cell values. Borders and bounds do not enter it.
    auto note_value = [this](double v) {
        if (v < storage_->get_variable_min()) storage_->set_variable_min(v);
        if (v > storage_->get_variable_max()) storage_->set_variable_max(v);
    };
    while (cursor < text.size()) {
        line_start_ = cursor;
        cursor = zt::str_util::get_next_line(text, cursor, line, 0, false);
        ++line_number_;
        if (read_ends_now()) return false;  // a stop request or the time limit; the caller says so
        if (line.size() < 3) continue;
        // Keeps the whole line, as line itself is cut at the comment further down.
        current_line_ = line;
        size_t tag_pos = 0;
        while (tag_pos < line.size() && is_blank(line[tag_pos])) ++tag_pos;
        // A tag needs at least one character after it, which the test for "//" below reads.
        if (tag_pos + 1 >= line.size()) continue;
        const char tag_char = line[tag_pos];
        if ((tag_char == '/' && line[tag_pos + 1] == '/') || tag_char == comment_char_) continue;
        // Names in quotes stand on row and column lines, where a '#' may belong to the name; on
        // the other lines the first '#' begins the comment.
        const size_t hash = tag_char == 'r' || tag_char == 'c' ? comment_start(line, tag_pos) : line.find('#', tag_pos);
        if (hash != std::string::npos) line.resize(hash);
        const tag_type tag = get_tag(tag_char);
        // Skips the tag and the character after it. This can lie behind the end of a line cut at
        // its comment, as in "r# x"; a search from there then finds nothing.
        line_pos_ = tag_pos + 2;
        if (tag == tag_type::parameter) {
            std::string key, value;
            uint64_t pos = line_pos_;
            // A header line can hold several pairs; one that is refused does not keep the rest
            // from being read.
            while (get_key_and_value(key, value, line, pos)) {
                line_pos_ = pos;
                if (!parse_param(key, value)) {
                    log_keld(level_type::warning, __func__, __LINE__, [&] {
                        return zt::ssb("Unable to set %s input parameter at parsing: key <%s>, value <%s> \t__ Info: %s",
                                       format_name_, key, value, where())
                            .c_str();
                    });
                }
            }
            continue;
        }
        // An unknown tag alone does not refuse the model: the line is logged and skipped.
        if (tag == tag_type::unknown) {
            log_keld(level_type::warning, __func__, __LINE__, [&] {
                return zt::ssb("Unknown tag <%s> in %s file. \t__ Info: %s", zt::text::shown_char(tag_char, false),
                               format_name_, where())
                    .c_str();
            });
            continue;
        }
        size_t pos = line_pos_, b = 0, e = 0;
        // A line cut short refuses the model.
        if (!next_field(line, pos, b, e)) {
            if (tag == tag_type::objective) note_refused_line("the objective line has no column index");
            if (tag == tag_type::cell) note_refused_line("the cell line has no row index");
            if (tag == tag_type::row) note_refused_line("the row line has no row index");
            if (tag == tag_type::column) note_refused_line("the column line has no column index");
            continue;
        }
        line_pos_ = pos;
        int64_t index = 0;
        if (!index_field(line, b, e, index)) continue;
        // The first index of a cell line is its row, so row and cell lines are tested against the
        // rows, objective and column lines against the columns.
        const bool row_index = tag == tag_type::row || tag == tag_type::cell;
        const size_t count = row_index ? storage_->get_row_count() : storage_->get_col_count();
        // A row line beyond the row count is refused once its name is read: the warning names it.
        const bool row_beyond = tag == tag_type::row && index >= 0 && static_cast<uint64_t>(index) >= count;
        if (tag == tag_type::column && index >= 0 && static_cast<uint64_t>(index) >= count) {
            log_keld(level_type::warning, __func__, __LINE__,
                     [&] { return zt::ssb("Invalid index column = %zd __ Info: %s", index, where()).c_str(); });
        }
        if (!row_beyond && !inside(row_index ? "row" : "column", index, count)) continue;
        // From here idx is inside its count, except for a row line with row_beyond set, which
        // leaves its case before idx is used.
        const auto idx = static_cast<size_t>(index);
        switch (tag) {
        case tag_type::objective: {
            if (!next_field(line, pos, b, e)) {
                note_refused_line(zt::ssb("the objective line of column <%zd> has no value", index).c_str());
                break;
            }
            line_pos_ = pos;
            const double v = number(line, b, e);
            // A written 0 is no fault and no item: it is neither stored nor counted in accepted.
            if (v == 0.0) break;
            if (std::fabs(v) > c_zero_eps) {
                storage_->update_objective_size(idx + 1);
                // A second line for a column replaces the first but still adds to accepted: "t 0
                // 5" and "t 0 7" give 2 accepted against 1 stored, and the read is false.
                storage_->get_objective()[idx] = v;
                note_value(v);
                ++accepted;
            } else {
                log_keld(level_type::warning, __func__, __LINE__, [&] {
                    return zt::ssb("Unable to set objective item: index = %zd, coef = %f __ Info: %s", idx, v, where())
                        .c_str();
                });
            }
            break;
        }
        case tag_type::row: {
            // "[left type right]" and then the name: a line that stops before them is cut short.
            const size_t open = line.find('[', pos);
            size_t p2 = open == std::string::npos ? pos : open + 1;
            size_t lb, le, tb, te, rb, re;
            // For "[0 L 10]" the fields are 0, L and 10, the last ending at ']' through the extra
            // stop character. The tests run from left to right, so re is set before the search for
            // ']' uses it.
            if (open == std::string::npos || !next_field(line, p2, lb, le) || !next_field(line, p2, tb, te) ||
                !next_field(line, p2, rb, re, ']') || line.find(']', re) == std::string::npos) {
                note_refused_line(
                    zt::ssb("the row line of row <%zd> has no whole [left type right] part", index).c_str());
                break;
            }
            const size_t close = line.find(']', re);
            line_pos_ = close + 1;
            // Asked before read_name, which would return an empty word here without a fault. The
            // writer's "" for an empty name passes.
            if (!has_name_field(line, close + 1)) {
                log_keld(level_type::warning, __func__, __LINE__,
                         [&] { return zt::ssb("Unable to get name: index = %zd __ Info: %s", index, where()).c_str(); });
                note_refused_line(zt::ssb("the row line of row <%zd> ends before its name", index).c_str());
                break;
            }
            const double left = number(line, lb, le);
            const double right = number(line, rb, re);
            const zt::lp::ineq_type type = row_type_of(line.substr(tb, te - tb));
            std::string name;
            std::string fault;
            if (!read_name(line, close + 1, name, fault)) {
                note_refused_line(zt::ssb("the row line of row <%zd>: %s", index, fault).c_str());
                break;
            }
            if (row_beyond) {
                log_keld(level_type::warning, __func__, __LINE__, [&] {
                    return zt::ssb("Unable to set row info: index = %zd, name <%s> __ Info: %s", index,
                                   zt::text::visible_text(name), where())
                        .c_str();
                });
                // Called for the refusal it notes; its result is false here in any case.
                inside("row", index, count);
                break;
            }
            // The row has existed since the header's count was read, so the line fills it in; a
            // second line for the same row replaces the first.
            zt::lp::row_info& r = storage_->get_row_infos()[idx];
            r.set_name(zt::lp::name_t(name));
            r.set_ineq_type(type);
            r.set_borders(left, right);
            break;
        }
        case tag_type::column: {
            zt::lp::column_info& col = storage_->get_col_infos()[idx];
            const size_t open = line.find('[', pos);
            size_t name_from = pos;
            if (open == std::string::npos) {
                // No bracket part: a floating column on [0, +inf), as the writer writes it.
                col.set_var_type(zt::lp::var_type::floating);
                col.set_lower_var_bound(0.0);
                col.set_upper_var_bound(zt::lp::c_infinity);
            } else {
                // "[lower upper]" with the type letter after it, then the name: a line that stops
                // before them is cut short.
                const size_t close = line.find(']', open + 2);
                // The text between the brackets alone, so that the upper bound's field cannot run
                // past ']' into the letter or the name.
                const std::string inner =
                    close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
                size_t ip = 0, ib = 0, ie = 0, ub = 0, ue = 0;
                size_t up_from = 0;
                // For "[0 10]i" inner is "0 10": the lower field ends at 1, where a blank stands,
                // and the upper field starts at 2. "[5]" has nothing after the 5 and is refused.
                const bool whole = close != std::string::npos && next_field(inner, ip, ib, ie) &&
                                   ie < inner.size() && is_blank(inner[ie]) && (up_from = ie + 1) < inner.size() &&
                                   next_field(inner, up_from, ub, ue);
                if (!whole) {
                    note_refused_line(
                        zt::ssb("the column line of column <%zd> has no whole [lower upper] part", index).c_str());
                    break;
                }
                // The character after ']' is taken as the type letter whatever it is, so the name
                // is searched from the one after that; a blank in the letter's place means
                // floating.
                name_from = close + 2;
                const char letter = close + 1 < line.size() ? line[close + 1] : ' ';
                col.set_var_type(get_var_type(letter));
                if (col.is_binary()) {
                    col.set_lower_var_bound(0.0);
                    col.set_upper_var_bound(1.0);
                }
                // Set after the 0 and 1 of a binary column, so the numbers in the bracket stand
                // for it too; the writer puts 0 and 1 there itself.
                col.set_lower_var_bound(number(inner, ib, ie));
                col.set_upper_var_bound(number(inner, ub, ue));
            }
            line_pos_ = name_from;
            if (!has_name_field(line, name_from)) {
                log_keld(level_type::warning, __func__, __LINE__, [&] {
                    return zt::ssb("Unable to get column(variable) name: index = %zd __ Info: %s", index, where())
                        .c_str();
                });
                note_refused_line(zt::ssb("the column line of column <%zd> ends before its name", index).c_str());
                break;
            }
            std::string name;
            std::string fault;
            if (!read_name(line, name_from, name, fault)) {
                note_refused_line(zt::ssb("the column line of column <%zd>: %s", index, fault).c_str());
                break;
            }
            col.set_name(zt::lp::name_t(name));
            break;
        }
        case tag_type::cell: {
            if (!next_field(line, pos, b, e)) {
                note_refused_line(zt::ssb("the cell line of row <%zd> has no column index", index).c_str());
                break;
            }
            int64_t c = 0;
            if (!index_field(line, b, e, c)) break;
            line_pos_ = pos;
            if (!inside("column", c, storage_->get_col_count())) break;
            if (!next_field(line, pos, b, e)) {
                note_refused_line(zt::ssb("the cell line (%zd, %zd) has no value", index, c).c_str());
                break;
            }
            line_pos_ = pos;
            const double v = number(line, b, e);
            if (v == 0.0) break;
            const auto col = static_cast<size_t>(c);
            // Indexes below the header's counts fit 32 bits: larger counts are refused.
            if (std::fabs(v) > c_zero_eps) {
                // Repeated positions are not merged: a second line gives a cell of its own and
                // adds to accepted and to the cell count that check_counters compares.
                storage_->get_cells().emplace_back(static_cast<uint32_t>(idx), static_cast<uint32_t>(col), v);
                note_value(v);
                ++accepted;
            } else {
                log_keld(level_type::warning, __func__, __LINE__, [&] {
                    return zt::ssb("Unable to add cell (%zd; %zd), value = %f __ Info: %s", idx, col, v, where()).c_str();
                });
            }
            break;
        }
        default: break;
        }
    }
    line_start_ = cursor;
    watch.stop();
    bool ok = true;
    const size_t objs = storage_->calc_non_zero_objective_cell_count();
    const size_t mat = storage_->get_cell_count();
    if (accepted != objs + mat) {
        error_description_ = zt::ssb("wrong number of non-zero cells: read cells from lines(%d) != common cell count{ "
                                     "all(%zd) = mat(%zd) + objs(%zd) } _ Difference = %d.",
                                     static_cast<int>(accepted), objs + mat, mat, objs,
                                     static_cast<int>(static_cast<int64_t>(accepted) - static_cast<int64_t>(objs + mat)))
                                 .c_str();
        log_keld(level_type::warning, __func__, __LINE__,
                 [&] { return zt::ssb("%s format parsing warning: %s", format_name_, error_description_).c_str(); });
        ok = false;
    }
    if (!storage_->check_column_infos()) {
        log_keld(level_type::warning, __func__, __LINE__,
                 [&] { return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str(); });
        ok = false;
    }
    // These checks run even after another has failed, so the log tells of more than the first
    // problem.
    if (!check_counters()) ok = false;
    if (!check_number_tokens()) ok = false;
    if (!check_refused_lines()) ok = false;
    const size_t size = file_text_.size();
    release_file_text();
    log_keld(level_type::notice, __func__, __LINE__, [&] {
        return zt::ssb("%s parser: parsed <%zd> cells (data size = %zd). Parsing duration = %s", format_name_,
                       storage_->get_cell_count(), size, duration_text(watch))
            .c_str();
    });
    // A model lacking rows, columns, cells or an objective is reported as false even when the
    // checks have passed.
    return ok && storage_->get_row_count() > 0 && storage_->get_col_count() > 0 && storage_->get_cell_count() > 0 &&
           storage_->get_objective_count() > 0;
}

// Gives the bracket part of a column line, "[0 10]i" for an integer column from 0 to 10, or an
// empty text for a floating column on [0, +infinity), which is written without one.
zt::static_string_t<155> ztlp_parser::build_bound_str(uint64_t index) const {
    if (!storage_ || storage_->get_row_count() == 0 || storage_->get_col_count() == 0 || storage_->get_cell_count() == 0 ||
        storage_->get_objective_count() == 0) {
        log_keld(level_type::error, __func__, __LINE__,
                 [&] { return zt::ssb("LP storage for <%s> file is empty!", format_name_).c_str(); });
        return {};
    }
    // An index past the last column uses a default column_info instead of reading outside the
    // storage.
    const zt::lp::column_info col = index < storage_->get_col_count() ? storage_->get_col_info(index) : zt::lp::column_info();
    if (!col.is_valid()) return {};
    std::string lower = zt::math::value_to_string(col.get_lower_var_bound()).c_str();
    std::string upper = zt::math::value_to_string(col.get_upper_var_bound()).c_str();
    char letter;
    switch (col.get_var_type()) {
    // The stored bounds of a binary column do not reach the text; 0 and 1 are written for it.
    case zt::lp::var_type::binary:
        lower = "0";
        upper = "1";
        letter = 'b';
        break;
    case zt::lp::var_type::integer: letter = 'i'; break;
    case zt::lp::var_type::semi: letter = 'm'; break;
    case zt::lp::var_type::semi_integer: letter = 'n'; break;
    case zt::lp::var_type::floating:
        // The lower bound is compared with the tolerance and the upper one exactly, the same test
        // that keeps such a column out of the bounds count.
        if (std::fabs(col.get_lower_var_bound()) <= c_zero_eps && col.get_upper_var_bound() == zt::lp::c_infinity) return {};
        letter = 'f';
        break;
    default: letter = 'f'; break;
    }
    return zt::static_string_t<155>(zt::ssb("[%s %s]%c", lower, upper, letter).c_str());
}

bool ztlp_parser::save_data_to_file(const std::string& file_name) {
    zt::events::timer watch;
    watch.start();
    std::string path = file_name;
    if (!basic_saving_to_file(path, "ztlp")) return false;
    storage_->set_file_name(path);
    // The text is built in file_text_, which drops what an earlier read left there and is released
    // after the write.
    std::string& out = file_text_;
    out.clear();
    const zt::lp::lp_storage& s = *storage_;
    // A name holding a line end would break its line: such a model is not written.
    if (!names_fit_lines(path)) return false;
    auto num = [](double v) { return std::string(zt::math::value_to_string(v).c_str()); };
    // Lines are appended whole, whatever their length.
    out += std::string("p name=") + s.get_model_name() + " \n";
    out += std::string("p objective_name=") + s.get_objective_name() + " \n";
    const storage_counts c = count_storage(s);
    // The pairs are separated by blanks because a blank ends a value for get_key_and_value. This
    // line comes before the indexed ones, as the reader needs the counts to accept an index.
    out += "p rows=" + std::to_string(s.get_row_count()) + "  columns=" + std::to_string(s.get_col_count()) +
           "  cells=" + std::to_string(s.get_cell_count()) + "  objectives=" + std::to_string(c.objectives) +
           "  lhs=" + std::to_string(c.lhs) + "  rhs=" + std::to_string(c.rhs) + "  bounds=" + std::to_string(c.bounds) +
           "  c0=" + num(s.get_objective_offset()) + "  sense=" + (s.get_maximization() ? "max" : "min") + " \n";
    const std::vector<double>& obj = s.get_objective();
    for (size_t j = 0; j < obj.size(); ++j) {
        // Indexes are written from 0, as the reader takes them. A zero coefficient gets no line,
        // and the reader would skip one.
        if (obj[j] != 0.0) out += "t " + std::to_string(j) + " " + num(obj[j]) + "\n";
    }
    for (size_t i = 0; i < s.get_row_count(); ++i) {
        const zt::lp::row_info& r = s.get_row_info(i);
        const char* letter;
        switch (r.get_ineq_type()) {
        case zt::lp::ineq_type::equality: letter = "E"; break;
        case zt::lp::ineq_type::less_equal: letter = "L"; break;
        case zt::lp::ineq_type::greater_equal: letter = "G"; break;
        case zt::lp::ineq_type::objective: letter = "N"; break;
        default: // a row of unknown type takes the letter its borders give, so it reads back
            // Borders [5, 5] give E, [2, +infinity) gives G and (-infinity, 8] gives L; a range
            // such as [2, 8] and a row free on both sides also get L.
            letter = r.get_left_border() == r.get_right_border()    ? "E"
                     : r.get_left_border() != -zt::lp::c_infinity && r.get_right_border() == zt::lp::c_infinity ? "G"
                                                                                                             : "L";
            break;
        }
        out += "r " + std::to_string(i) + " [" + num(r.get_left_border()) + " " + letter + " " +
               num(r.get_right_border()) + "] \t" + quoted_name(r.get_name().c_str()) + "\n";
    }
    for (size_t j = 0; j < s.get_col_count(); ++j) {
        const zt::lp::column_info& col = s.get_col_info(j);
        // An empty name is only warned about; it is written as "" and so still counts as a name
        // field for the reader.
        if (col.get_name().empty()) {
            log_keld(level_type::warning, __func__, __LINE__,
                     [j] { return zt::ssb("Variable name is empty - in column <%zd>", j).c_str(); });
        }
        out += "c " + std::to_string(j) + " " + build_bound_str(j).c_str() + " \t" + quoted_name(col.get_name().c_str()) + "\n";
    }
    for (const auto& cell : s.get_cells()) {
        if (cell.value != 0.0) {
            out += "a " + std::to_string(cell.row) + " " + std::to_string(cell.col) + " " + num(cell.value) + "\n";
        }
    }
    zt::global_root* root = zt::global_root::s_instance;
    // The root or its file system may be absent; the save then returns false without a write.
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    if (fs == nullptr || !fs->write_str_to_file(path, out)) return false;
    watch.stop();
    // out refers to file_text_, so its size has to be taken before the release.
    const size_t size = out.size();
    release_file_text();
    log_keld(level_type::info, __func__, __LINE__, [&] {
        return zt::ssb("%s data [size = %zd] successfully saved to file <%s>. Saving duration = %s", format_name_, size,
                       path, duration_text(watch))
            .c_str();
    });
    return true;
}

} // namespace zt::keld
