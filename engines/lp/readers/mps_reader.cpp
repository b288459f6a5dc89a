// MPS reader: one pass over the file text, line by line, section by section.
#include <cmath>
#include <cstring>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "core/string_utils.h"
#include "engines/lp/readers/mps_parser.h"
#include "math/mps_sequence.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::ineq_type;

namespace {

bool is_blank(char c) {
    return is_mps_blank(c);
}

// The words of a line from `from`, blanks between them.
size_t word_count(const std::string& line, size_t from) {
    size_t words = 0;
    for (size_t p = from; p < line.size();) {
        while (p < line.size() && is_blank(line[p])) ++p;
        if (p >= line.size()) break;
        ++words;
        while (p < line.size() && !is_blank(line[p])) ++p;
    }
    return words;
}

size_t count_line_feeds(const std::string& text, size_t from, const char* until) {
    size_t end = text.find(until, from);
    if (end == std::string::npos) end = text.size();
    size_t n = 0;
    for (size_t i = from; i < end; ++i) n += text[i] == '\n';
    return n;
}

// Strips quotes, brackets and braces around a marker word and upper-cases it.
std::string marker_word(const zt::lp::name_t& w) {
    std::string s(w.c_str(), w.size());
    size_t b = 0;
    while (b < s.size() && std::strchr("{([\"'", s[b]) != nullptr) ++b;
    size_t e = s.size();
    while (e > b && std::strchr("'\"])}", s[e - 1]) != nullptr) --e;
    s = s.substr(b, e - b);
    cform::upper_in_place(s);
    return s;
}

bool is_sense_word(const std::string& upper) {
    return upper == "MAX" || upper == "MAXIMIZE" || upper == "MAXIMUM" || upper == "MIN" || upper == "MINIMIZE" ||
           upper == "MINIMUM";
}

// A section's place in the order the sections stand in (NAME, OBJSENSE and OBJNAME, ROWS,
// COLUMNS, RHS, RANGES, BOUNDS, SOS, ENDATA).
int section_rank(mps_data_section section) {
    switch (section) {
    case mps_data_section::none: return 0;
    case mps_data_section::objname:
    case mps_data_section::objsense: return 1;
    case mps_data_section::rows: return 2;
    case mps_data_section::columns: return 3;
    case mps_data_section::rhs: return 4;
    case mps_data_section::ranges: return 5;
    case mps_data_section::bounds: return 6;
    case mps_data_section::sos: return 7;
    default: return 8;
    }
}

struct section_tag {
    const char* tag;
    mps_data_section section;
};
const section_tag c_tags[] = {
    {"NAME", mps_data_section::none},       {"OBJNAME", mps_data_section::objname},
    {"OBJSENSE", mps_data_section::objsense}, {"ROWS", mps_data_section::rows},
    {"COLUMNS", mps_data_section::columns}, {"RHS", mps_data_section::rhs},
    {"RANGES", mps_data_section::ranges},   {"BOUNDS", mps_data_section::bounds},
    {"SOS", mps_data_section::sos},         {"ENDATA", mps_data_section::endata},
};

} // namespace

bool reads_as_marker(const zt::lp::name_t& row) {
    return !row.empty() && row.c_str()[0] == '\'' && marker_word(row) == "MARKER";
}

void mps_parser::reserve_rows(size_t from) {
    const size_t r = count_line_feeds(file_text_, from, "COLUMNS");
    size_t end = file_text_.find("COLUMNS", from);
    if (end == std::string::npos) end = file_text_.size();
    storage_->get_row_infos().reserve(r);
    row_name_map.reserve(r);
    log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
        return zt::ssb("LP storg: reserve memory for row infos; rows = %zd (%zd)", static_cast<int64_t>(r),
                       static_cast<int64_t>((end - from) / 16))
            .c_str();
    });
}

void mps_parser::reserve_columns(size_t from) {
    const size_t c = count_line_feeds(file_text_, from, "RHS");
    size_t end = file_text_.find("RHS", from);
    if (end == std::string::npos) end = file_text_.size();
    storage_->get_cells().reserve(c);
    storage_->get_col_infos().reserve(c / 8);
    column_name_map.reserve(c / 8);
    storage_->get_objective().reserve(c / 8 / 20);
    log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
        return zt::ssb("LP storg: reserve memory for cells; cells = %zd (%zd); vars = %zd", static_cast<int64_t>(c),
                       static_cast<int64_t>((end - from) / 50), static_cast<int64_t>(c / 8))
            .c_str();
    });
}

bool mps_parser::parse_file_data(const std::string& file_name) {
    if (!load_data(file_name)) return false;
    vt_ff_blank_ = true;
    reset_position();
    data_section = mps_data_section::none;
    clear_maps();
    zero_cell_count = 0;
    storage_->set_maximization(false);
    read_state state;
    zt::events::timer watch;
    watch.start();

    const std::string& text = file_text_;
    size_t offset = 0;
    std::string line;
    bool in_unknown_section = false;
    while (offset < text.size()) {
        line_start_ = offset;
        offset = zt::str_util::get_next_line(text, offset, line, '\0', false);
        ++line_number_;
        // A stop request or the time limit ends the read; the caller reports it.
        if (read_ends_now()) return false;
        current_line_ = line;
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        line_pos_ = first;
        // A line of blanks holds nothing; a short line is read as any other (a line of one word
        // is a section word or a data line that names too little, which its section refuses).
        if (first >= line.size()) continue;
        // Only a '*' or "//" in the first column starts a comment, where a section word may
        // stand: an indented word may begin with either (a set name such as *RHS*, a column
        // named //x).
        if (line[0] == comment_char_ || line.compare(0, 2, "//") == 0) continue;

        if (first == 0) {
            size_t e = 0;
            while (e < line.size() && !is_blank(line[e])) ++e;
            std::string tag = line.substr(0, e);
            cform::upper_in_place(tag);
            if (tag.size() == 1) tag.clear();
            // The sense may stand at the first column of the line after OBJSENSE (OBJSENSE over MAX).
            if (data_section == mps_data_section::objsense && is_sense_word(tag)) {
                read_objective_sense(line, 0);
                continue;
            }
            const section_tag* found = nullptr;
            for (const section_tag& t : c_tags)
                if (tag == t.tag) found = &t;
            if (found != nullptr) {
                log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
                    return zt::ssb("%s file: tag <%s> in line %d", format_name_, tag, line_number_).c_str();
                });
                if (!section_in_order(state, found->section, tag)) {
                    in_unknown_section = true;
                    continue;
                }
                if (found->section == mps_data_section::none) { // NAME
                    // The model's name is the word after NAME: a word after it (FREE, as cbc's
                    // free MPS writes `NAME d3 FREE`) is no part of it, and a card number is no
                    // name (the name may be left out).
                    zt::math::mps_cut_card_number(line, word_count(line, 0),
                                                  [](size_t n) { return n == 1 || n == 2; }, true);
                    size_t b = 4;
                    while (b < line.size() && is_blank(line[b])) ++b;
                    size_t t = b;
                    while (t < line.size() && !is_blank(line[t]) && line[t] != '\r' && line[t] != '\n') ++t;
                    if (t > b) {
                        storage_->set_model_name(line.substr(b, t - b));
                        log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
                            return zt::ssb("%s file: <%s> value = <%s>", format_name_, "NAME",
                                           storage_->get_model_name())
                                .c_str();
                        });
                    }
                    continue;
                }
                // The objective's name before ROWS names an N row: one that none bears is
                // refused (the first N row would be taken for it).
                if (section_rank(found->section) > section_rank(mps_data_section::rows))
                    check_objective_declared(state);
                data_section = found->section;
                in_unknown_section = false;
                // The sense may stand on the OBJSENSE line itself (OBJSENSE MAX), and the
                // objective's name on the OBJNAME line (OBJNAME obj), read as on the next line.
                if (data_section == mps_data_section::objsense) {
                    // A card sequence number after OBJSENSE is no sense on its line.
                    std::string second;
                    size_t words = 1;
                    for (size_t p = e; p < line.size();) {
                        while (p < line.size() && is_blank(line[p])) ++p;
                        if (p >= line.size()) break;
                        const size_t b = p;
                        while (p < line.size() && !is_blank(line[p])) ++p;
                        if (++words == 2) second = line.substr(b, p - b);
                    }
                    cform::upper_in_place(second);
                    zt::math::mps_cut_card_number(line, words, [&](size_t n) {
                        return n == 1 || (n == 2 && is_sense_word(second));
                    });
                    read_objective_sense(line, e);
                }
                if (data_section == mps_data_section::objname) read_objective_name(state, line, e);
                if (data_section == mps_data_section::sos) {
                    state.sos_line = line_number_;
                    state.sos_refused = false;
                }
                if (data_section == mps_data_section::rows) reserve_rows(offset);
                if (data_section == mps_data_section::columns) reserve_columns(offset);
                // The model ends at ENDATA: the text after it is not read.
                if (data_section == mps_data_section::endata) {
                    report_text_after_end(offset);
                    break;
                }
                continue;
            }
            // A section this reader does not take (or a data line that is not indented) would be
            // read as lines of the section before it: the file is refused, and the section's lines
            // are skipped.
            const std::string word = line.substr(0, e);
            note_refused_line(
                (tag == "QUADOBJ" || tag == "QMATRIX" || tag == "QSECTION"
                     ? zt::ssb("unknown section <%s>; quadratic objectives are read by HiGHS's reader "
                               "(-vevo.use_zt_reader=false)",
                               zt::text::visible_text(word))
                     : zt::ssb("unknown section <%s> (data lines are indented)", zt::text::visible_text(word)))
                    .c_str());
            in_unknown_section = true;
            continue;
        }
        if (in_unknown_section) continue;
        // An indented line before ROWS (before NAME or after it) belongs to no section: skipped, it
        // would be text of the file read as no part of the model.
        if (data_section == mps_data_section::none) {
            size_t last = line.size();
            while (last > first && (is_blank(line[last - 1]) || line[last - 1] == '\r')) --last;
            note_refused_line(zt::ssb("the indented line <%s> stands before the ROWS section, where no line holds "
                                      "data (a data line follows its section word)",
                                      zt::text::visible_text(line.substr(first, last - first)))
                                  .c_str());
            in_unknown_section = true;
            continue;
        }
        read_data_line(state, line, first);
    }
    watch.stop();
    line_start_ = offset;
    check_objective_declared(state);

    auto& objective = storage_->get_objective();
    if (objective.size() < storage_->get_col_count()) objective.resize(storage_->get_col_count(), 0.0);
    report_bound_readings();
    storage_->validate_data();
    if (zero_cell_count != 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("  After reading : total zero cells = %zd  (total non-zero cells = %zd)",
                           static_cast<int64_t>(zero_cell_count), static_cast<int64_t>(state.accepted))
                .c_str();
        });
    }
    if (state.int_markers != 0) {
        log_keld(level_type::notice, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file parser : total <INT-start> markers = %zd", format_name_,
                           static_cast<int64_t>(state.int_markers))
                .c_str();
        });
    }
    std::string description;
    if (!storage_->check_counters(state.accepted, description)) {
        error_description_ = description;
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s format parsing warning: %s", format_name_, error_description_).c_str();
        });
    }
    bool result = true;
    for (const zt::lp::column_info& c : storage_->get_col_infos()) {
        if (c.get_name().compare("invalid_column_name") == 0) {
            result = false;
            log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
                return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str();
            });
            break;
        }
    }
    // A text that stops before ENDATA is cut off: what was read is not the model the file holds.
    if (data_section != mps_data_section::endata) {
        result = false;
        log_keld(level_type::error, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: the text ends in line %d without ENDATA; the file is cut off and refused",
                           format_name_, line_number_)
                .c_str();
        });
    }
    if (!check_number_tokens()) result = false;
    if (!check_undefined_rows()) result = false;
    if (!check_refused_lines()) result = false;
    if (!result && odd_word_lines != 0) {
        // The refusal may come of a fixed-format file read as free format: said, with the reader
        // that reads that format.
        log_keld(level_type::error, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: line %d holds %zd words, which no free-format line of its section holds (%zd such "
                           "lines): the file may be in fixed format (names with blanks, or an empty set name), "
                           "which HiGHS's reader reads (-vevo.use_zt_reader=false)",
                           format_name_, first_odd_word_line, static_cast<int64_t>(first_odd_word_count),
                           static_cast<int64_t>(odd_word_lines))
                .c_str();
        });
    }
    // The entries found the objective by its name cut as their words were; the storage keeps it whole.
    if (objective_word.size() > zt::lp::c_name_capacity) storage_->set_objective_name(objective_word);
    const size_t text_size = file_text_.size();
    release_file_text();
    log_keld(level_type::notice, "parse_file_data", __LINE__, [&] {
        return zt::ssb("%s parser %s : parsed <%zd> cells (data size = %zd). Parsing duration = %s", format_name_,
                       data_section == mps_data_section::endata ? "(OK)" : "(no <END>)",
                       static_cast<int64_t>(storage_->get_cell_count()), static_cast<int64_t>(text_size),
                       duration_text(watch))
            .c_str();
    });
    return check_columns() && result;
}

bool mps_parser::section_in_order(read_state& state, mps_data_section section, const std::string& tag) {
    // Readers that take the sections in their order and readers that take each as it comes read a
    // text of other order apart (a RANGES section before RHS, a second ROWS section): refused.
    const int rank = section_rank(section);
    const uint32_t bit = 1u << static_cast<unsigned>(section);
    if (rank < state.section_rank || (state.sections_met & bit) != 0) {
        note_refused_line(zt::ssb("the section <%s> stands out of order or a second time: the sections stand in the "
                                  "order NAME, OBJSENSE or OBJNAME, ROWS, COLUMNS, RHS, RANGES, BOUNDS, SOS, "
                                  "ENDATA, each once",
                                  tag)
                              .c_str());
        return false;
    }
    state.sections_met |= bit;
    state.section_rank = rank;
    return true;
}

void mps_parser::report_text_after_end(size_t offset) {
    const std::string& text = file_text_;
    const int32_t end_line = line_number_;
    std::string line;
    while (offset < text.size()) {
        offset = zt::str_util::get_next_line(text, offset, line, '\0', false);
        ++line_number_;
        size_t first = 0;
        while (first < line.size() && (is_blank(line[first]) || line[first] == '\r')) ++first;
        if (first >= line.size()) continue;
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: line %d: the text after ENDATA (line %d) is not read", format_name_, line_number_,
                           end_line)
                .c_str();
        });
        break;
    }
    line_number_ = end_line;
}

void mps_parser::read_data_line(read_state& state, std::string& line, uint64_t pos) {
    // A bound line's words by its type: FR, MI, PL and BV take no value, SC may give none.
    mps_bound_type bound = mps_bound_type::up;
    if (data_section == mps_data_section::bounds) {
        name_t type;
        uint64_t at = pos;
        get_word(type, line, at);
        find_mps_bound_type(type.c_str(), bound);
    }
    // The free format's word counts per section; another count marks a fixed-format line.
    const auto whole = [&](size_t words) {
        switch (data_section) {
        case mps_data_section::rows: return words == 2;
        case mps_data_section::columns:
        case mps_data_section::rhs:
        case mps_data_section::ranges: return words == 3 || words == 5;
        case mps_data_section::bounds: return words == 3 || words == 4;
        default: return true;
        }
    };
    // The words a bound line's type takes, for its card number.
    const auto whole_bound = [&](size_t words) {
        if (data_section != mps_data_section::bounds) return whole(words);
        return words == 3 ? bound == mps_bound_type::sc || !mps_bound_takes_value(bound)
                          : words == 4 && mps_bound_takes_value(bound);
    };
    // A fixed-layout RHS, RANGES or BOUNDS line is read by its fields (a blank set name is none);
    // its card number, in columns 73-80, is never a value.
    const bool sides = data_section == mps_data_section::rhs || data_section == mps_data_section::ranges;
    std::array<std::string, 6> fields;
    const bool by_fields = (sides || data_section == mps_data_section::bounds) &&
                           zt::math::mps_fixed_fields(line, !sides, fields);
    if (by_fields && zt::math::mps_card_number_at(line) != std::string::npos) line.resize(61);
    const bool no_set = by_fields && fields[1].empty();
    size_t words = word_count(line, pos);
    // A card sequence number in columns 73-80 is no data where the line holds a word too many
    // without it (as glpsol reads a fixed-layout card), or the value an SC bound may leave out;
    // a value a line needs standing there is read.
    if (!by_fields && zt::math::mps_cut_card_number(line, words, whole_bound, bound == mps_bound_type::sc)) --words;
    const bool odd = !by_fields && !whole(words);
    if (odd && odd_word_lines++ == 0) {
        first_odd_word_line = line_number_;
        first_odd_word_count = words;
    }
    switch (data_section) {
    case mps_data_section::objname: read_objective_name(state, line, pos); return;
    case mps_data_section::objsense: read_objective_sense(line, pos); return;
    case mps_data_section::sos:
        // The storage holds no special ordered sets: solved without them, the answer could break
        // them. One refusal per section.
        if (!state.sos_refused) {
            state.sos_refused = true;
            note_refused_line(zt::ssb("the SOS section of line %d holds special ordered sets, which the LP storage "
                                      "cannot hold and no engine here solves (HiGHS's reader, "
                                      "-vevo.use_zt_reader=false, refuses them too)",
                                      state.sos_line)
                                  .c_str());
        }
        return;
    case mps_data_section::rows: read_rows_line(state, line, pos); return;
    case mps_data_section::columns: read_columns_line(state, line, pos); return;
    case mps_data_section::rhs: read_rhs_line(false, line, pos, no_set); return;
    case mps_data_section::ranges: read_rhs_line(true, line, pos, no_set); return;
    case mps_data_section::bounds: read_bounds_line(line, pos, no_set); return;
    default: return;
    }
}

void mps_parser::read_objective_name(read_state& state, const std::string& line, uint64_t pos) {
    name_t w;
    std::string_view whole;
    if (!get_word(w, line, pos, &whole)) return;
    storage_->set_objective_name(w.c_str());
    objective_word = whole;
    state.objective_named = true;
    state.objective_declared = false;
    state.objective_name_line = line_number_;
}

void mps_parser::check_objective_declared(read_state& state) {
    if (!state.objective_named || state.objective_declared || state.objective_checked) return;
    state.objective_checked = true;
    const int32_t line = line_number_;
    line_number_ = state.objective_name_line;
    note_refused_line(
        zt::ssb("OBJNAME names the objective <%s>, which no N row of the ROWS section bears", objective_word)
            .c_str());
    line_number_ = line;
}

void mps_parser::read_objective_sense(const std::string& line, uint64_t pos) {
    name_t w;
    if (!get_word(w, line, pos)) return;
    std::string sense(w.c_str(), w.size());
    cform::upper_in_place(sense);
    if (is_sense_word(sense)) {
        storage_->set_maximization(sense.compare(0, 3, "MAX") == 0);
    } else {
        line_pos_ = pos;
        note_refused_line(
            zt::ssb("the objective sense <%s> is none of MAX, MAXIMIZE, MAXIMUM, MIN, MINIMIZE, MINIMUM", w).c_str());
    }
}

void mps_parser::read_rows_line(read_state& state, const std::string& line, uint64_t pos) {
    name_t w1;
    name_t w2;
    std::string_view whole;
    get_word(w1, line, pos);
    const char t = w1.empty() ? '\0' : w1.c_str()[0];
    ineq_type type;
    switch (t) {
    case 'E': case 'e': type = ineq_type::equality; break;
    case 'L': case 'l': type = ineq_type::less_equal; break;
    case 'G': case 'g': type = ineq_type::greater_equal; break;
    case 'N': case 'n': type = ineq_type::objective; break;
    default:
        // A row dropped would leave its entries naming an undeclared row, or none: the reader's
        // warning of the type, then the refusal.
        log_keld(level_type::warning, "parse_file_data", __LINE__,
                 [&] { return zt::ssb("Wrong inequality type (%s) \t__ Info: %s", zt::text::shown_char(t, false), parse_report()).c_str(); });
        note_refused_line(zt::ssb("the row type <%s> is none of N, E, L, G", w1).c_str());
        return;
    }
    line_pos_ = pos;
    if (!get_word(w2, line, pos, &whole)) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return type == ineq_type::objective
                       ? zt::ssb("Objective func name <%s> is empty in %s file! \t__ Info: %s", w2, format_name_,
                                 parse_report())
                             .c_str()
                       : zt::ssb("Equation name <%s> is wrong or empty in %s file! \t__ Info: %s", w2, format_name_,
                                 parse_report())
                             .c_str();
        });
        note_refused_line("the ROWS line names no row");
        return;
    }
    // A word after the name (a comment aside) is a fixed-format name with a blank, or text that
    // would be lost: refused.
    {
        uint64_t after = pos;
        name_t extra;
        if (get_word(extra, line, after) && !(extra.c_str()[0] == '$' || is_trailing_comment(extra, line, after))) {
            note_refused_line(zt::ssb("the ROWS line holds the word <%s> after the row's name <%s> (a name holds no "
                                      "blank on this road; HiGHS's reader reads fixed-format names with blanks: "
                                      "-vevo.use_zt_reader=false)",
                                      extra, w2)
                                  .c_str());
            return;
        }
    }
    // The objective's and the free rows' names are compared whole: no row of the storage keeps them,
    // so they take any length.
    const bool is_objective = !storage_->get_objective_name().empty() && whole == objective_word;
    const bool is_free_row = free_row_names.count(w2) != 0;
    const auto add_free_row = [&] {
        free_row_names.insert(w2);
        if (whole.size() > zt::lp::c_name_capacity) long_free_row_names.emplace(whole);
    };
    if (type != ineq_type::objective) {
        // A name of the objective or of a free row names no constraint row as well.
        if (is_objective || is_free_row) {
            note_refused_line(zt::ssb("the row <%s> is declared again (a row name names one row)", w2).c_str());
            return;
        }
        if (name_fits(whole.data(), whole.size())) add_row(w2, type);
        return;
    }
    if (row_name_map.count(w2) != 0) {
        note_refused_line(zt::ssb("the row <%s> is declared again (a row name names one row)", w2).c_str());
        return;
    }
    if (state.objective_named) {
        // OBJNAME chose the objective (the N row of its name): the N rows of other names are free
        // rows.
        if (is_objective) state.objective_declared = true;
        if (!is_objective && !is_free_row) add_free_row();
        return;
    }
    if (storage_->get_objective_name().empty()) {
        // Kept cut while the text is read, as the entries' row words are; whole afterwards.
        storage_->set_objective_name(w2.c_str());
        objective_word = whole;
        return;
    }
    if (is_objective) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("Objective function name <%s> is duplicated in %s file! \t__ Info: %s",
                           storage_->get_objective_name(), format_name_, parse_report())
                .c_str();
        });
        return;
    }
    // N rows after the first are free rows: no row of the storage, and their entries are skipped.
    if (!is_free_row) {
        add_free_row();
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: line %d: the N row <%s> after the objective row <%s> is a free row; its entries "
                           "are skipped",
                           format_name_, line_number_, w2, storage_->get_objective_name())
                .c_str();
        });
    }
}

void mps_parser::read_columns_line(read_state& state, const std::string& line, uint64_t pos) {
    name_t column;
    name_t row;
    std::string_view column_word;
    std::string_view row_word;
    get_word(column, line, pos, &column_word);
    if (!get_word(row, line, pos, &row_word)) {
        refuse_one_word_line("COLUMNS", column, "a column, a row and its value");
        return;
    }
    // Only 'MARKER' (any letter case) makes a marker line: a declared row may begin with a quote.
    if (reads_as_marker(row)) {
        name_t w;
        const bool has_kind = get_word(w, line, pos);
        const std::string kind = has_kind ? marker_word(w) : std::string();
        if (kind == "INTEND") {
            state.integer = false;
            return;
        }
        // Another word would leave the columns after it read as another type.
        if (kind != "INTORG") {
            line_pos_ = pos;
            note_refused_line(zt::ssb("the marker <%s> is none of INTORG, INTEND", w).c_str());
            return;
        }
        state.integer = true;
        if (verbose_) {
            ++state.int_markers;
            log_keld(level_type::notice, "parse_file_data", __LINE__, [&] {
                return zt::ssb("%s file: marker '%s' in line %d   (Total <INT-start> markers = %zd)", format_name_,
                               kind, line_number_, static_cast<int64_t>(state.int_markers))
                    .c_str();
            });
        }
        return;
    }
    // A marker's name is kept nowhere; a column's and a row's must fit the names the storage keeps.
    if (!name_fits(column_word.data(), column_word.size()) || !row_word_fits(row_word)) return;
    // A column's entries stand together: a name met again after other columns' entries would be
    // read as one column by some readers and as two by others.
    if (column.compare(state.last_column) != 0) {
        if (column_name_map.count(column) != 0) {
            line_pos_ = pos;
            note_refused_line(
                zt::ssb("the column <%s> has entries after other columns' entries: a column's entries stand together",
                        column)
                    .c_str());
            return;
        }
        state.last_column = column;
    }
    double value = 0.0;
    if (!read_value(value, line, pos)) {
        refuse_missing_value(row, pos);
        return;
    }
    line_pos_ = pos;
    if (add_new_cell(row, column, value, state.integer)) {
        ++state.accepted;
    } else if (value != 0.0 && free_row_names.count(row) == 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("Unable to add variable  (%s, %s) = <%.3f> in %s file! \t__ Info: %s", row, column, value,
                           format_name_, parse_report())
                .c_str();
        });
    }
    name_t row2;
    if (!get_word(row2, line, pos, &row_word) || is_trailing_comment(row2, line, pos)) return;
    if (!row_word_fits(row_word)) return;
    if (!read_value(value, line, pos)) {
        refuse_missing_value(row2, pos);
        return;
    }
    line_pos_ = pos;
    // A word after the second pair (a comment aside) would be lost: refused, as on an RHS or
    // RANGES line (the format holds two pairs a line).
    {
        uint64_t after = pos;
        name_t extra;
        if (get_word(extra, line, after) && !is_trailing_comment(extra, line, after)) {
            note_refused_line(zt::ssb("the COLUMNS line holds the word <%s> after its second pair", extra).c_str());
            return;
        }
    }
    if (add_new_cell(row2, column, value, state.integer)) {
        ++state.accepted;
    } else if (value != 0.0 && free_row_names.count(row2) == 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("Unable to add second var(%s, %s) = <%.3f> in %s file! \t__ Info: %s", row2, column, value,
                           format_name_, parse_report())
                .c_str();
        });
    }
}

void mps_parser::read_rhs_line(bool ranges, const std::string& line, uint64_t pos, bool no_set) {
    const char* section = ranges ? "RANGES" : "RHS";
    name_t set_word;
    name_t row;
    std::string_view whole;
    if (!no_set) get_word(set_word, line, pos, &whole);
    // A set's name is kept nowhere: any length, compared whole.
    const std::string set_name(whole);
    // An entry of the objective (an RHS entry is its constant) or of a free row is no row's side;
    // the line's other entry is still read.
    const auto apply = [&](const name_t& name, double value) { apply_side(ranges, set_name, name, value); };
    if (!get_word(row, line, pos, &whole)) {
        refuse_one_word_line(section, set_word, "a set, a row and its value");
        return;
    }
    if (!row_word_fits(whole)) return;
    double value = 0.0;
    if (!read_value(value, line, pos)) {
        refuse_missing_value(row, pos);
        return;
    }
    line_pos_ = pos;
    apply(row, value);
    name_t row2;
    if (!get_word(row2, line, pos, &whole) || is_trailing_comment(row2, line, pos)) return;
    if (!row_word_fits(whole)) return;
    if (!read_value(value, line, pos)) {
        refuse_missing_value(row2, pos);
        return;
    }
    line_pos_ = pos;
    apply(row2, value);
    // A word after the second pair (a comment aside) would be lost: refused, as HiGHS's reader
    // refuses it.
    name_t extra;
    if (get_word(extra, line, pos) && !is_trailing_comment(extra, line, pos))
        note_refused_line(zt::ssb("the %s line holds the word <%s> after its second pair", section, extra).c_str());
}

bool mps_parser::is_trailing_comment(const name_t& word, const std::string& line, uint64_t pos) const {
    const char first = word.empty() ? '\0' : word.c_str()[0];
    if (first != '$' && first != comment_char_) return false;
    if (row_name_map.count(word) != 0 || free_row_names.count(word) != 0 ||
        word.compare(storage_->get_objective_name()) == 0)
        return false;
    // A '$' begins a comment wherever a row's name stands; a '*' only as the line's last word, since
    // names may begin with it.
    if (first == '$') return true;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    return pos >= line.size();
}

void mps_parser::refuse_one_word_line(const char* section, const name_t& word, const char* entry) {
    // A section word indented by a blank reads as such a line: taken for a name, its section's
    // lines would be read as the section before.
    note_refused_line(zt::ssb("the %s line holds the one word <%s>, where a line gives %s (a section word stands "
                              "at the first column)",
                              section, word, entry)
                          .c_str());
}

void mps_parser::refuse_missing_value(const name_t& row, uint64_t pos) {
    line_pos_ = pos;
    note_refused_line(zt::ssb("the entry of row <%s> has no value", row).c_str());
}

bool mps_parser::read_value(double& value, const std::string& line, uint64_t& pos) const {
    bool bad = false;
    if (parse_double(value, line, pos, bad)) return true;
    // parse_double stops at the comment character, which starts no comment inside a line.
    size_t p = pos;
    while (p < line.size() && is_blank(line[p])) ++p;
    if (p >= line.size()) return false;
    size_t e = p;
    while (e < line.size() && !is_blank(line[e])) ++e;
    pos = e;
    value = 0.0;
    note_bad_number(line.substr(p, e - p), number_token::not_a_number);
    return true;
}

void mps_parser::read_bounds_line(const std::string& line, uint64_t pos, bool no_set) {
    name_t type;
    name_t set_name;
    name_t column;
    std::string_view set_word;
    std::string_view column_word;
    get_word(type, line, pos);
    mps_bound_type kind;
    if (!find_mps_bound_type(type.c_str(), kind)) {
        line_pos_ = pos;
        note_refused_line(zt::ssb("the bound type <%s> is none of LO, UP, FX, FR, MI, PL, BV, LI, UI, SC, SI", type)
                              .c_str());
        return;
    }
    // A bound line names its type, its set and its column; without the column it says nothing
    // this reader could apply.
    if ((!no_set && !get_word(set_name, line, pos, &set_word)) || !get_word(column, line, pos, &column_word)) {
        line_pos_ = pos;
        note_refused_line(zt::ssb("the bound <%s> names no column", type).c_str());
        return;
    }
    // A word after the value (a comment aside; for FR, MI, PL and BV after a value that is not
    // read) would be lost: the line is refused, as HiGHS's reader refuses it, in a later set too.
    // A comment may stand in the value's place too ("FR BND x $ note"), as HiGHS's reader reads it.
    bool comment_value = false;
    {
        uint64_t after = pos;
        name_t value_word;
        name_t extra;
        const bool has_word = get_word(value_word, line, after);
        comment_value = has_word && is_trailing_comment(value_word, line, after);
        if (has_word && !comment_value && get_word(extra, line, after) &&
            !is_trailing_comment(extra, line, after)) {
            line_pos_ = after;
            note_refused_line(zt::ssb("the bound <%s> of column <%s> holds the word <%s> after its value", type,
                                      column, extra)
                                  .c_str());
            return;
        }
    }
    if (!in_first_set(bounds_set, std::string(set_word))) return;
    if (!name_fits(column_word.data(), column_word.size())) return;
    double value = 0.0;
    const bool has_value = !comment_value && read_value(value, line, pos);
    line_pos_ = pos;
    if (!has_value && mps_bound_takes_value(kind)) {
        note_refused_line(zt::ssb("the bound <%s> of column <%s> has no value", type, column).c_str());
        return;
    }

    if (!add_bound_info(type, column, value)) refuse_undefined_column(type, column);
}

} // namespace zt::keld
