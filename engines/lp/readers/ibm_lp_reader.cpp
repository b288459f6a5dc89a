// CPLEX LP reader: one pass over the file text, line by line, with name lookups in two hash maps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/c_locale.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "core/string_utils.h"
#include "engines/lp/readers/ibm_lp_parser.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::c_infinity;
using zt::lp::ineq_type;
using section = ibm_lp_parser::lp_data_section;

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_cmp(char c) {
    return c == '<' || c == '=' || c == '>';
}

struct keyword {
    const char* word;
    section code;
};
const keyword c_keywords[] = {
    {"max", section::objective},      {"maximize", section::objective}, {"maximum", section::objective},
    {"min", section::objective},      {"minimize", section::objective}, {"minimum", section::objective},
    {"subj", section::constraints},   {"subject", section::constraints}, {"s.t.", section::constraints},
    {"st.", section::constraints},    {"st", section::constraints},     {"such", section::constraints},
    {"bound", section::bounds},       {"bounds", section::bounds},      {"int", section::integers},
    {"integer", section::integers},   {"integers", section::integers},  {"gen", section::generals},
    {"general", section::generals},   {"generals", section::generals},  {"bin", section::binaries},
    {"binary", section::binaries},    {"binaries", section::binaries},  {"semi", section::semis},
    {"semis", section::semis},        {"semi-continuous", section::semis}, {"sos", section::sos},
    {"end", section::end},
};

std::string trimmed(const std::string& s, size_t b, size_t e) {
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A number text of the format (see read_number_token); a sign may stand apart from its number
// ("- 5"), and a second sign multiplies the first ("-+4", "- - 4"), as HiGHS's reader reads a
// side.
number_token lp_number(const std::string& text, double& value) {
    value = 0.0;
    const bool apart = text.size() > 1 && (text[0] == '+' || text[0] == '-') && is_blank(text[1]);
    const bool second = text.size() > 1 && (text[0] == '+' || text[0] == '-') &&
                        text.find_first_of("+-", 1) == text.find_first_not_of(" \t", 1);
    if (!apart && !second) return read_number_token(text.c_str(), text.size(), value);
    bool negative = false;
    size_t b = 0;
    for (int signs = 0; signs < 2 && b < text.size() && (text[b] == '+' || text[b] == '-'); ++signs) {
        negative = negative != (text[b] == '-');
        ++b;
        while (b < text.size() && is_blank(text[b])) ++b;
    }
    const std::string joined = (negative ? "-" : "+") + text.substr(b);
    if (b < text.size() && (text[b] == '+' || text[b] == '-')) return number_token::not_a_number;
    return read_number_token(joined.c_str(), joined.size(), value);
}

bool whole_number(const std::string& text, double& value) {
    return lp_number(text, value) == number_token::number;
}

// Whether the '[' at `at` of a text opens a part of a name: a ']' closes it before any blank,
// operator, colon or other bracket (x[1], x[], bin[1,2]), as HiGHS's reader reads a name.
bool closes_bracket(const std::string& text, size_t at) {
    const size_t close = text.find_first_of("[]+-*^<>=: \t\\", at + 1);
    return close != std::string::npos && text[close] == ']';
}

// Whether every bracket of a text encloses a part of a name (closes_bracket); one that closes
// none, or a ']' that no '[' opens, makes no name.
bool brackets_enclose_parts(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ']') return false;
        if (text[i] != '[') continue;
        if (!closes_bracket(text, i)) return false;
        i = text.find(']', i + 1);
    }
    return true;
}

// The text of a run of comparison characters [at, end), at most 4 of them.
ibm_lp_parser::name_t sign_text(const std::string& text, size_t at, size_t end) {
    ibm_lp_parser::name_t sign;
    for (size_t i = at; i < end && i < at + 4; ++i) sign.push_back(text[i]);
    return sign;
}

} // namespace

ibm_lp_parser::ibm_lp_parser() {
    format_name_ = "CPLX_LP";
    comment_char_ = '\\';
}

ibm_lp_parser::~ibm_lp_parser() {
    row_map_.clear();
    column_map_.clear();
    pending_.clear();
}

bool ibm_lp_parser::get_word(name_t& word, const std::string& line, uint64_t& pos, std::string_view* whole) const {
    word.clear();
    const size_t n = line.size();
    size_t p = pos;
    while (p < n && is_blank(line[p])) ++p;
    if (p >= n) {
        pos = n;
        return false;
    }
    size_t e = p + 1;
    while (e < n && line[e] != ':' && !is_blank(line[e])) ++e;
    pos = e;
    if (whole != nullptr) *whole = std::string_view(line.data() + p, e - p);
    word.setn(line.c_str() + p, static_cast<uint32_t>(e - p));
    return true;
}

bool ibm_lp_parser::string_to_value(const name_t& word, double& value) const {
    if (whole_number(std::string(word.c_str(), word.size()), value)) return true;
    value = 0.0;
    return false;
}

ineq_type ibm_lp_parser::get_inequality_sign_type(const name_t& sign) const {
    const char* s = sign.c_str();
    if (std::strcmp(s, "<=") == 0 || std::strcmp(s, "<") == 0 || std::strcmp(s, "=<") == 0)
        return ineq_type::less_equal;
    if (std::strcmp(s, ">=") == 0 || std::strcmp(s, ">") == 0 || std::strcmp(s, "=>") == 0)
        return ineq_type::greater_equal;
    if (std::strcmp(s, "=") == 0) return ineq_type::equality;
    return ineq_type::unknown;
}

const char* ibm_lp_parser::get_inequality_str(ineq_type type) const {
    switch (type) {
    case ineq_type::less_equal: return "<=";
    case ineq_type::greater_equal: return ">=";
    case ineq_type::equality: return "=";
    default: return "";
    }
}

const char* ibm_lp_parser::get_section_name(lp_data_section s) const {
    switch (s) {
    case section::objective: return storage_ && storage_->get_maximization() ? "maximize" : "minimize";
    case section::constraints: return "subject to";
    case section::bounds: return "bounds";
    case section::integers: return "integers";
    case section::generals: return "generals";
    case section::binaries: return "binaries";
    case section::semis: return "semi-continuous";
    case section::sos: return "sos";
    case section::end: return "end";
    default: return "";
    }
}

ibm_lp_parser::lp_data_section ibm_lp_parser::section_kind(lp_data_section code) {
    // Integers and Generals are one kind: the integer columns.
    return code == section::integers ? section::generals : code;
}

void ibm_lp_parser::set_new_data_section(const std::string& keyword, lp_data_section code) {
    log_keld(level_type::info, "set_new_data_section", __LINE__, [&] {
        return zt::ssb("   %s file : tag <%s>[code=%d] in line %d", format_name_, keyword, static_cast<int>(code),
                       line_number_)
            .c_str();
    });
    drop_pending_row();
    drop_pending_bound();
    if (!pending_.empty()) {
        if (current_section_ == section::objective) {
            const size_t signs = static_cast<size_t>(std::count_if(
                pending_.begin(), pending_.end(), [](char c) { return c == '+' || c == '-'; }));
            const size_t estimate = std::max<size_t>(32, signs);
            storage_->get_objective().reserve(estimate);
            storage_->get_col_infos().reserve(estimate);
            storage_->get_cells().reserve(4 * estimate);
            column_map_.reserve(std::max(estimate, column_map_.size() + 1));
            const name_t objective(storage_->get_objective_name());
            parse_function(pending_, objective);
        }
        pending_.clear();
    }
    current_row_.clear();
    // An objective keyword right after an objective that held text begins a second objective,
    // which HiGHS's reader refuses (type keywords may follow one another with their lines).
    if (code == section::objective && current_section_ == section::objective && section_has_text_)
        note_refused_line("the objective section holds text a second time: a model has one objective");
    if (section_kind(code) != section_kind(current_section_)) {
        const auto kind = static_cast<size_t>(section_kind(current_section_));
        if (section_has_text_ && kind < sections_with_text_.size()) sections_with_text_[kind] = true;
        section_has_text_ = false;
    }
    current_section_ = code;
    section_line_ = line_number_;
    sos_refused_ = false;
    objective_labelled_ = false;
}

bool ibm_lp_parser::parse_file_data(const std::string& path) {
    zt::events::timer watch;
    watch.start();
    if (!load_data(path)) return false;
    reset_position();
    row_map_.clear();
    column_map_.clear();
    cell_row_.clear();
    cell_at_.clear();
    type_only_.clear();
    typing_ = false;
    pending_labelled_ = false;
    label_waiting_ = false;
    objective_labelled_ = false;
    pending_.clear();
    pending_bound_.clear();
    pending_bound_whole_ = false;
    current_row_.clear();
    current_section_ = section::none;
    section_has_text_ = false;
    sections_with_text_.fill(false);
    text_order_.fill(0);
    texts_ = 0;
    last_untyped_text_ = 0;
    refused_ = false;

    const std::string& text = file_text_;
    size_t offset = 0;
    std::string line;
    while (offset < text.size()) {
        line_start_ = offset;
        offset = next_text_line(text, offset, line);
        // A stop request or the time limit ends the read as it ends a search; the caller reports a
        // stopped load, not a refused file.
        if (read_ends_now()) return false;
        current_line_ = line;
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        line_pos_ = first;
        // A line of one character is data too: a one-letter name or a one-digit right side.
        if (first >= line.size() || line[first] == comment_char_) continue;
        const size_t comment = line.find(comment_char_, first);
        if (comment != std::string::npos) line.resize(comment);

        if (first == 0) {
            size_t e = 1;
            while (e < line.size() && line[e] != ':' && !is_blank(line[e])) ++e;
            // "word:" at column 0 is a row label, keyword or not.
            if (e >= line.size() || line[e] != ':') {
                std::string word = line.substr(0, e);
                zt::str_util::do_lower_case_string(word);
                const keyword* found = nullptr;
                for (const keyword& k : c_keywords)
                    if (word == k.word) found = &k;
                // A keyword ends where its letters end: a sign right after it (`Maximize+ x`)
                // begins the section's first line. A bracketed part right after its letters
                // belongs to a name (`bin[1]`, `st[1]`), as a name holds x[1]: the line is data.
                const size_t sign = word.find_first_of("+-<>=[]*^");
                const bool bracketed = sign != std::string::npos && word[sign] == '[' && closes_bracket(word, sign);
                if (found == nullptr && sign != std::string::npos && sign > 0 && !bracketed) {
                    for (const keyword& k : c_keywords)
                        if (word.compare(0, sign, k.word) == 0 && std::strlen(k.word) == sign) found = &k;
                    if (found != nullptr) {
                        e = sign;
                        word.resize(sign);
                    }
                }
                // A keyword alone on its line whose colon begins the next line is a label.
                if (found != nullptr && trimmed(line, e, line.size()).empty() && colon_opens_next_line(offset))
                    found = nullptr;
                // A section keyword after End is text after End too (read as a section, it
                // would leave the text without its End).
                if (found != nullptr && current_section_ == section::end) {
                    refuse_text_after_end();
                    break;
                }
                if (found != nullptr) {
                    // The text after the keyword (and after "to" of "subject to", "that" of
                    // "such that") is the section's first line; after an objective keyword, one
                    // word alone is the model name.
                    size_t rest_at = e;
                    while (rest_at < line.size() && is_blank(line[rest_at])) ++rest_at;
                    if (word == "subject" || word == "such") {
                        size_t w = rest_at;
                        // The second word is its letters: a sign right after it (`Subject To+ y`)
                        // begins the first row.
                        while (w < line.size() && cform::is_alpha(line[w])) ++w;
                        std::string second = line.substr(rest_at, w - rest_at);
                        zt::str_util::do_lower_case_string(second);
                        const bool ends = w >= line.size() || is_blank(line[w]) ||
                                          (line[w] != '\0' && std::strchr(":+-<>=[]*^", line[w]) != nullptr);
                        if (ends && second == (word == "such" ? "that" : "to")) rest_at = w;
                        while (rest_at < line.size() && is_blank(line[rest_at])) ++rest_at;
                    }
                    const std::string rest = trimmed(line, rest_at, line.size());
                    // A word whose colon begins the next line is the objective's label.
                    const bool one_word = !rest.empty() && rest.find_first_of(" \t:+-<>=[]*^") == std::string::npos &&
                                          !cform::is_digit(rest[0]) && rest[0] != '.' &&
                                          !colon_opens_next_line(offset);
                    if (found->code == section::objective) {
                        storage_->set_maximization(word[1] == 'a');
                        if (one_word) {
                            storage_->set_model_name(rest);
                            log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
                                return zt::ssb("Model name from %s file = <%s>", format_name_, rest).c_str();
                            });
                        }
                    }
                    set_new_data_section(word, found->code);
                    if (found->code == section::constraints) {
                        const size_t end = text.find("ound", line_start_);
                        size_t rows = 8;
                        if (end != std::string::npos) {
                            rows = std::max<size_t>(8, static_cast<size_t>(std::count(
                                                           text.begin() + static_cast<std::ptrdiff_t>(line_start_),
                                                           text.begin() + static_cast<std::ptrdiff_t>(end), '=')));
                        }
                        row_map_.reserve(rows);
                        storage_->get_row_infos().reserve(rows);
                    }
                    // Text after End, on its line or later, is no part of the model: refused, as
                    // HiGHS's reader refuses it (read as nothing, it would be lost).
                    if (found->code == section::end && !rest.empty()) refuse_text_after_end();
                    if (rest.empty() || (found->code == section::objective && one_word) ||
                        found->code == section::end)
                        continue;
                    first = rest_at;
                    line_pos_ = first;
                }
            }
        }

        // A section's kind holds text once: its keywords may repeat together (General over
        // Integers), but one that comes back with text after other sections would be read
        // into one section by some readers and refused by others. A type section may come back
        // after other type sections (General, Binary, General: a list per family), each list
        // naming more columns of its type, as glpsol and cbc read it.
        if (current_section_ != section::none && current_section_ != section::end && !section_has_text_) {
            section_has_text_ = true;
            const auto kind = static_cast<size_t>(section_kind(current_section_));
            const bool type_kind = current_section_ == section::integers || current_section_ == section::generals ||
                                   current_section_ == section::binaries || current_section_ == section::semis;
            ++texts_;
            if (kind < sections_with_text_.size()) {
                const bool among_types = type_kind && last_untyped_text_ < text_order_[kind];
                if (sections_with_text_[kind] && !among_types)
                    note_refused_line(zt::ssb("the %s section holds text a second time, after other sections: each "
                                              "section stands once",
                                              get_section_name(current_section_))
                                          .c_str());
                text_order_[kind] = texts_;
            }
            if (!type_kind) last_untyped_text_ = texts_;
        }

        bool labelled = false;
        name_t label;
        // The label whole: the objective's is kept whole, a row's must fit a row's name.
        std::string label_text;
        uint64_t pos = first;
        // A label's colon may begin the next line ("c1" over ": x >= 1"): the pending text is then
        // that one word, the label.
        const bool terms_section =
            current_section_ == section::objective || current_section_ == section::constraints;
        const bool held_text = pending_.find_first_not_of(" \t") != std::string::npos;
        if (terms_section && line[first] == ':') {
            const std::string held =
                held_text && !pending_labelled_ ? trimmed(pending_, 0, pending_.size()) : std::string();
            if (held.empty() || held.find_first_of(" \t:+-<>=*^") != std::string::npos ||
                !brackets_enclose_parts(held) || cform::is_digit(held[0]) ||
                (held[0] == '.' && held.size() > 1 && cform::is_digit(held[1]))) {
                // Read as a label of its own, the colon would drop the text before it.
                note_refused_line("the line begins with ':', and no label stands before it");
                continue;
            }
            if (current_section_ != section::objective && !name_fits(held)) continue;
            label = name_t(held);
            label_text = held;
            pos = first + 1;
            line_pos_ = pos;
            labelled = true;
            pending_.clear();
            current_row_.clear();
        } else if (current_section_ == section::objective && (held_text || objective_labelled_) &&
                   line.find(':', first) != std::string::npos && line.find_first_of("<=>", first) == std::string::npos) {
            // A second label would drop the objective's terms before it, or its label (a line
            // with a sense is told as a row in the objective, below).
            note_refused_line("a label stands inside the objective, which holds one (is a section keyword missing "
                              "or misspelt?)");
            continue;
        } else if (line.find(':', first) != std::string::npos) {
            std::string_view word;
            get_word(label, line, pos, &word);
            label_text = word;
            check_name(current_section_ == section::objective ? "objective" : "row", label_text);
            // A word too long for a row's name is refused; the read goes on with it cut, to tell
            // later faults.
            if (current_section_ != section::objective) name_fits(label_text);
            // Blanks may stand between a label and its colon ("c1 : x <= 3").
            uint64_t colon = pos;
            while (colon < line.size() && is_blank(line[colon])) ++colon;
            if (colon < line.size() && line[colon] == ':') pos = colon + 1;
            line_pos_ = pos;
            labelled = true;
            drop_pending_row();
            pending_.clear();
        }
        switch (current_section_) {
        case section::none:
            // Text before the first section keyword belongs to no section: read as nothing, the
            // model would lose it.
            note_refused_line("the line stands before any section keyword (Minimize, Maximize, Subject To, ...)");
            break;
        case section::sos:
            // The storage holds no special ordered sets: solved without them, the answer could
            // break them. One refusal per section.
            if (!sos_refused_) {
                sos_refused_ = true;
                note_refused_line(zt::ssb("the sos section of line %d holds special ordered sets, which the LP "
                                          "storage cannot hold and no engine here solves (HiGHS's reader, "
                                          "-vevo.use_zt_reader=false, refuses them too)",
                                          section_line_)
                                      .c_str());
            }
            break;
        case section::end:
            refuse_text_after_end();
            offset = text.size();
            break;
        case section::objective: objective_line(line, labelled, label_text); break;
        case section::constraints: constraint_line(line, labelled, label); break;
        case section::bounds:
            while (pos < line.size() && is_blank(line[pos])) ++pos;
            if (pos < line.size()) bound_line(line, pos);
            break;
        default:
            while (pos < line.size() && is_blank(line[pos])) ++pos;
            if (pos < line.size()) parse_var_type(current_section_, line, pos);
            break;
        }
        if (current_section_ == section::end && offset == text.size()) break;
    }
    drop_pending_row();
    drop_pending_bound();
    line_start_ = std::min(offset, text.size());
    report_bound_readings();
    report_type_only_columns();
    watch.stop();
    storage_->update_objective_size(storage_->get_col_count());
    bool result = !refused_;
    if (!check_number_tokens()) result = false;
    if (!check_refused_lines()) result = false;
    for (const zt::lp::column_info& c : storage_->get_col_infos()) {
        if (c.get_name().compare("invalid_column_name") == 0) {
            result = false;
            log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
                return zt::ssb("%s format: invalid column infos (column names are empty)", format_name_).c_str();
            });
            break;
        }
    }
    // Without its end keyword the text may be cut off anywhere (a cut at a line's end reads as a
    // smaller model): it is refused, as HiGHS's reader refuses it.
    if (current_section_ != section::end) {
        result = false;
        // An indented "end" is no keyword (a section keyword stands at its line's first column):
        // such a text is not cut, and the line says where its keyword stands.
        int32_t indented_end = 0;
        int32_t line = 1;
        for (size_t b = 0; b < file_text_.size() && indented_end == 0; ++line) {
            size_t e = file_text_.find('\n', b);
            if (e == std::string::npos) e = file_text_.size();
            size_t f = b;
            while (f < e && (file_text_[f] == ' ' || file_text_[f] == '\t')) ++f;
            size_t l = e;
            while (l > f && (file_text_[l - 1] == ' ' || file_text_[l - 1] == '\t' || file_text_[l - 1] == '\r')) --l;
            if (f > b && cform::equals_nocase(file_text_.substr(f, l - f), "end")) indented_end = line;
            b = e + 1;
        }
        log_keld(level_type::error, "parse_file_data", __LINE__, [&] {
            if (indented_end != 0)
                return zt::ssb("%s file: line %d: the End keyword is indented, and a section keyword stands at its "
                               "line's first column: the text has no End keyword; the model is refused",
                               format_name_, indented_end)
                    .c_str();
            return zt::ssb("%s file: no <end> keyword; the text ends in line %d without it, so it is cut off; the "
                           "model is refused",
                           format_name_, line_number_)
                .c_str();
        });
    }
    const size_t text_size = file_text_.size();
    release_file_text();
    log_keld(level_type::notice, "parse_file_data", __LINE__, [&] {
        return zt::ssb(" %s parser : {%s} parsed <%zd> cells (data size = %zd). Parsing duration = %s", format_name_,
                       current_section_ == section::end ? "OK" : "no <END>",
                       static_cast<int64_t>(storage_->get_cell_count()), static_cast<int64_t>(text_size),
                       duration_text(watch))
            .c_str();
    });
    return check_columns() && result;
}

void ibm_lp_parser::objective_line(const std::string& line, bool labelled, const std::string& label) {
    if (labelled || pending_.empty()) pending_labelled_ = labelled;
    if (labelled) {
        objective_labelled_ = true;
        storage_->set_objective_name(label);
        log_keld(level_type::info, "parse_file_data", __LINE__, [&] {
            return zt::ssb("   %s file : Objective function name = <%s> in line %d", format_name_, label,
                           line_number_)
                .c_str();
        });
    }
    // An objective has no sense: a sign here is a constraint or bound standing in the objective
    // section, as when the section keyword before it is misspelled (Subjct To).
    const size_t sign = line.find_first_of("<=>", line_pos_);
    if (sign != std::string::npos) {
        note_refused_line(zt::ssb("the objective holds the comparison sign <%c> (pos %zd): a constraint or bound "
                                  "stands in the objective section; is a section keyword misspelled?",
                                  line[sign], static_cast<int64_t>(sign))
                              .c_str());
        return;
    }
    size_t b = line_pos_;
    while (b < line.size() && is_blank(line[b])) ++b;
    if (b >= line.size()) return;
    add_pending_line(line, b);
}

void ibm_lp_parser::add_pending_line(const std::string& line, size_t from) {
    if (pending_.empty()) {
        pending_lines_.clear();
        held_text_.clear();
    } else {
        pending_ += ' ';
        held_text_ += ' ';
    }
    pending_lines_.push_back({pending_.size(), line_number_, line_start_ + from});
    pending_.append(line, from, std::string::npos);
    held_text_.append(line, from, std::string::npos);
}

void ibm_lp_parser::at_pending_line(size_t at, const std::function<void()>& note) {
    // A held row is read once a later line begins: the note names the line of the held text at `at`
    // and shows that text, not the line the reader stands on.
    const held_line* held = nullptr;
    size_t to = held_text_.size();
    for (const held_line& h : pending_lines_) {
        if (h.at > at) {
            to = h.at;
            break;
        }
        held = &h;
    }
    if (held == nullptr) {
        note();
        return;
    }
    const int32_t line = line_number_;
    const size_t start = line_start_;
    const size_t pos = line_pos_;
    const size_t from = std::min(held->at, held_text_.size());
    std::string shown = held_text_.substr(from, std::min(to, held_text_.size()) - from);
    line_number_ = held->number;
    line_start_ = held->file_pos;
    line_pos_ = std::min(at, to) - held->at;
    std::swap(current_line_, shown);
    note();
    std::swap(current_line_, shown);
    line_number_ = line;
    line_start_ = start;
    line_pos_ = pos;
}

void ibm_lp_parser::note_pending_number(size_t at, const std::string& token, number_token kind) {
    at_pending_line(at, [&] { note_bad_number(token, kind); });
}

void ibm_lp_parser::constraint_line(const std::string& line, bool labelled, const name_t& label) {
    if (labelled) {
        // A label alone on its line, then another: the first would name the second's row, or
        // be lost.
        if (label_waiting_) {
            note_refused_line(
                zt::ssb("the label <%s> has no constraint: the label <%s> follows it", current_row_, label).c_str());
        }
        current_row_ = label;
        pending_labelled_ = true;
    } else if (pending_.empty() && current_row_.empty()) {
        current_row_ = zt::ssb("r_%zd", static_cast<int64_t>(storage_->get_row_count())).c_str();
        pending_labelled_ = false;
    }
    uint64_t pos = line_pos_;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    label_waiting_ = labelled && pos >= line.size() && trimmed(pending_, 0, pending_.size()).empty();
    if (pos < line.size()) parse_row(line, pos);
}

void ibm_lp_parser::drop_pending_row() {
    if (current_section_ != section::constraints || trimmed(pending_, 0, pending_.size()).empty()) return;
    // "number sense terms" without its second sense: the number stands where a term should.
    const size_t sign = pending_.find_first_of("<=>");
    const size_t after = sign == std::string::npos ? sign : pending_.find_first_not_of("<=>", sign);
    const std::string left = sign == std::string::npos ? std::string() : trimmed(pending_, 0, sign);
    double constant = 0.0;
    // Either way the constraint cannot be read as written: the model is refused, naming the line
    // the constraint began on.
    if (sign != std::string::npos && pending_.find_first_of("<=>", after) == std::string::npos &&
        whole_number(left, constant)) {
        log_keld(level_type::warning, "parse_row", __LINE__,
                 [&] { return zt::ssb("Variable name in string <%s> not found!", left).c_str(); });
        at_pending_line(0, [&] {
            note_refused_line(
                zt::ssb("constraint <%s> has the number %s where a term should stand", current_row_, left).c_str());
        });
    } else {
        log_keld(level_type::warning, "parse_row", __LINE__, [&] {
            return zt::ssb("Line has no right part. Row <%s> \"%s\" is not used. \t__ Info: %s", current_row_,
                           pending_, parse_report())
                .c_str();
        });
        at_pending_line(0, [&] {
            note_refused_line(zt::ssb("constraint <%s> ends before its sense and right side", current_row_).c_str());
        });
    }
    pending_.clear();
    current_row_.clear();
}

// A constraint may run over several lines: its text gathers in pending_ until it holds
// "terms sense number" or the ranged form "number sense terms sense number".
bool ibm_lp_parser::parse_row(const std::string& line, uint64_t pos) {
    if (pending_.empty()) {
        sign_count_ = 0;
        scanned_ = 0;
    }
    add_pending_line(line, pos);
    const std::string& t = pending_;
    // Only the text added since the last line is scanned for the (at most two) sense runs, so a
    // long row costs its length once.
    while (sign_count_ < 2) {
        const size_t at = t.find_first_of("<=>", scanned_);
        if (at == std::string::npos) {
            scanned_ = t.size();
            break;
        }
        size_t end = at;
        while (end < t.size() && is_cmp(t[end])) ++end;
        sign_at_[sign_count_] = at;
        sign_end_[sign_count_] = end;
        ++sign_count_;
        scanned_ = end;
    }
    if (sign_count_ == 0) return true;
    const auto finish = [this](bool ok) {
        pending_.clear();
        current_row_.clear();
        return ok;
    };
    const auto sign_text_at = [&t](size_t at, size_t end) { return sign_text(t, at, end); };
    // A sense the format does not have, or senses that do not make a ranged row: the row cannot
    // be read as written, and the model is refused.
    const auto bad_sign = [&](const name_t& text) {
        refuse_sign("parse_row", text);
        return finish(false);
    };
    // A side still to come: nothing after the sense yet, or only the sign of its number (the
    // number stands on the next line).
    const auto side_to_come = [&t](size_t from) {
        const std::string side = trimmed(t, from, t.size());
        return side.empty() || side == "-" || side == "+";
    };
    const size_t sign = sign_at_[0];
    const size_t run_end = sign_end_[0];
    const name_t sign_text = sign_text_at(sign, run_end);
    const ineq_type type = get_inequality_sign_type(sign_text);
    // Messages point behind the sign when it stands on this line.
    const size_t line_part = t.size() - (line.size() - pos);
    line_pos_ = run_end >= line_part ? pos + (run_end - line_part) : pos;
    double low = 0.0;
    const std::string low_text = trimmed(t, 0, sign);
    // A constraint without a label that begins with its sense: the sense follows the right side of
    // the row before (a labelled one without terms, "c1: <= 4", is an empty row, as writers put it).
    if (low_text.empty() && !pending_labelled_) {
        at_pending_line(sign, [&] {
            note_refused_line(zt::ssb("a constraint begins with its sense <%s>, without a label or a term before it "
                                      "(a sense after the right side of the row before?)",
                                      sign_text)
                                  .c_str());
        });
        return finish(false);
    }
    const number_token low_kind = lp_number(low_text, low);
    const bool ranged = low_kind != number_token::not_a_number;
    size_t terms_begin = 0;
    size_t terms_end = sign;
    size_t right_begin = run_end;
    ineq_type right_type = type;
    if (ranged) {
        if (sign_count_ < 2) return true;
        const size_t sign2 = sign_at_[1];
        const size_t run2_end = sign_end_[1];
        const name_t sign2_text = sign_text_at(sign2, run2_end);
        right_type = get_inequality_sign_type(sign2_text);
        if (side_to_come(run2_end)) return true;
        if (type == ineq_type::unknown || type == ineq_type::equality) return bad_sign(sign_text);
        if (right_type != type) return bad_sign(sign2_text);
        terms_begin = run_end;
        terms_end = sign2;
        right_begin = run2_end;
    } else if (side_to_come(run_end)) {
        return true;
    }
    const std::string right = trimmed(t, right_begin, t.size());
    double rhs = 0.0;
    const number_token right_kind = lp_number(right, rhs);
    // A right side that is no number (or a constant standing left) or a side beyond the double
    // range refuses the model.
    if (right_kind == number_token::not_a_number) {
        double constant = 0.0;
        const std::string left = trimmed(t, terms_begin, terms_end);
        if (whole_number(left, constant)) {
            log_keld(level_type::error, "parse_row", __LINE__,
                     [&] { return zt::ssb("Variable name in string <%s> not found!", left).c_str(); });
        } else {
            log_keld(level_type::error, "parse_row", __LINE__, [&] {
                return zt::ssb("Right part <%s> of row <%s> is not a number. \t__ Info: %s", zt::text::visible_text(right),
                               zt::text::visible_text(current_row_.c_str()),
                               parse_report())
                    .c_str();
            });
        }
        note_bad_number(right, number_token::not_a_number);
        return finish(false);
    }
    if (right_kind == number_token::out_of_range || low_kind == number_token::out_of_range) {
        if (low_kind == number_token::out_of_range) note_pending_number(0, low_text, low_kind);
        if (right_kind == number_token::out_of_range) note_bad_number(right, right_kind);
        return finish(false);
    }
    if (type == ineq_type::unknown) return bad_sign(sign_text);
    auto& rows = storage_->get_row_infos();
    const size_t index = rows.size();
    // The line the constraint began on.
    const int32_t first_line = pending_lines_.empty() ? line_number_ : pending_lines_.front().number;
    const auto named = row_map_.emplace(current_row_, first_line);
    if (!named.second) {
        log_keld(level_type::warning, "parse_row", __LINE__, [&] {
            return zt::ssb("%s file: the row name <%s> of line %d is used again in line %d; both rows are kept",
                           format_name_, current_row_, named.first->second, first_line)
                .c_str();
        });
    }
    if (ranged) {
        // "l <= terms <= u" or "u >= terms >= l": both sides of one row.
        const double l = type == ineq_type::less_equal ? low : rhs;
        const double u = type == ineq_type::less_equal ? rhs : low;
        if (l > u) {
            refused_ = true;
            note_fault(
                zt::ssb("row <%s> has its lower side %.17g above its upper side %.17g", current_row_, l, u).c_str());
            log_keld(level_type::error, "parse_row", __LINE__, [&] {
                return zt::ssb("Row <%s> has its lower side %.17g above its upper side %.17g; the model is refused. "
                               "\t__ Info: %s",
                               current_row_, l, u, parse_report())
                    .c_str();
            });
            return finish(false);
        }
        const ineq_type row_type = l == u                ? ineq_type::equality
                                   : l == -c_infinity    ? ineq_type::less_equal
                                   : u == c_infinity     ? ineq_type::greater_equal
                                                         : ineq_type::less_equal;
        rows.emplace_back(current_row_, row_type, l, u);
    } else {
        rows.emplace_back(current_row_, type, -c_infinity, c_infinity);
        storage_->set_row_rhs(index, rhs);
    }
    const std::string terms = t.substr(terms_begin, terms_end - terms_begin);
    const name_t row = current_row_;
    finish(true);
    // A constant among the terms moves to the other side(s): "x + 3 >= 5" is x >= 2.
    double constant = 0.0;
    const bool ok = parse_function(terms, row, index, terms_begin, &constant);
    if (constant != 0.0) {
        zt::lp::row_info& r = storage_->get_row_infos()[index];
        r.set_borders(r.get_left_border() - constant, r.get_right_border() - constant);
    }
    return ok;
}

void ibm_lp_parser::parse_quad_function(const std::string& text, const name_t& row) {
    log_keld(level_type::warning, "parse_quad_function", __LINE__,
             [&] { return zt::ssb("Quadratic function = \"%s\" __ in row = %s", text, row).c_str(); });
}

bool ibm_lp_parser::parse_function(const std::string& input, const name_t& row, size_t row_index, size_t base,
                                   double* constant) {
    const bool objective = current_section_ == section::objective;
    std::string text = input;
    // A '[' at a term's start opens a quadratic part; one right after a name's character is part
    // of the name (x[1]).
    size_t open = text.find('[');
    while (open != std::string::npos && open > 0 && !is_blank(text[open - 1]) && text[open - 1] != '+' &&
           text[open - 1] != '-')
        open = text.find('[', open + 1);
    if (open != std::string::npos) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos) {
            log_keld(level_type::warning, "parse_function", __LINE__, [&] {
                return zt::ssb("Symbol ']' after symbol '[' (pos = %zd) not found!", static_cast<int64_t>(open))
                    .c_str();
            });
        } else {
            // Whatever it holds (`[x ^ 2]`, `[a]`, `[]`), the part is no term of a linear model:
            // solved without it, the answer is another model's.
            const std::string quad = text.substr(open + 1, close - open - 1);
            const bool quadratic = quad.find_first_of("^*") != std::string::npos;
            // An objective's empty quadratic part (`[ ] / 2`) holds nothing to refuse.
            const bool empty_part = objective && quad.find_first_not_of(" \t") == std::string::npos &&
                                    text.find_first_not_of(" \t", close + 1) != std::string::npos &&
                                    text[text.find_first_not_of(" \t", close + 1)] == '/';
            parse_quad_function(quad, row);
            if (!empty_part) at_pending_line(base + open, [&] {
                note_refused_line(
                    (!quadratic ? zt::ssb("the %s holds the bracketed word <[%s]> where a term stands: a '[' there "
                                          "opens a quadratic part ([ x ^ 2 ]), and a name's bracketed part follows "
                                          "its characters (x[1])",
                                          objective ? std::string("objective") : "row <" + std::string(row.c_str()) + ">",
                                          quad)
                     : objective ? zt::ssb("the objective has a quadratic part [%s]; quadratic objectives are read "
                                           "by HiGHS's reader (-vevo.use_zt_reader=false)",
                                           quad)
                                 : zt::ssb("row <%s> has a quadratic part [%s]; no reader here takes quadratic "
                                           "constraints",
                                           row, quad))
                        .c_str());
            });
            size_t cut = close + 1;
            const size_t slash = text.find('/', close);
            if (slash != std::string::npos) {
                size_t e = slash + 1;
                while (e < text.size() && e - slash - 1 < 27 &&
                       (cform::is_digit(text[e]) || text[e] == '.' || text[e] == ' '))
                    ++e;
                const double denominator =
                    cform::strtod(text.substr(slash + 1, e - slash - 1).c_str(), nullptr);
                log_keld(level_type::warning, "parse_function", __LINE__,
                         [&] { return zt::ssb("denominator = %f", denominator).c_str(); });
                cut = e;
            }
            // The sign before the part goes with it.
            size_t from = open;
            while (from > 0 && is_blank(text[from - 1])) --from;
            if (from > 0 && (text[from - 1] == '+' || text[from - 1] == '-')) --from;
            else from = open;
            text.erase(from, cut - from);
        }
    }
    const size_t n = text.size();
    size_t p = 0;
    bool result = true;
    while (true) {
        // A row of many terms is as long as many lines: the read may end inside it.
        if (read_ends_now()) return false;
        while (p < n && is_blank(text[p])) ++p;
        if (p >= n) return false;
        double sign = 1.0;
        if (text[p] == '-' || text[p] == '+') {
            sign = text[p] == '-' ? -1.0 : 1.0;
            ++p;
        }
        while (p < n && is_blank(text[p])) ++p;
        // A second sign multiplies the first ("x + - y" is x - y, as HiGHS's reader reads it).
        if (p < n && (text[p] == '-' || text[p] == '+')) {
            if (text[p] == '-') sign = -sign;
            ++p;
            while (p < n && is_blank(text[p])) ++p;
        }
        const size_t ts = p;
        // The coefficient: a decimal number (exponents included) at the term's start.
        size_t q = ts;
        double coefficient = 1.0;
        if (q < n && (cform::is_digit(text[q]) || text[q] == '.')) {
            const bool hex = text[q] == '0' && q + 1 < n && (text[q + 1] == 'x' || text[q + 1] == 'X');
            char* end = nullptr;
            coefficient = hex ? 0.0 : cform::strtod(text.c_str() + q, &end);
            if (hex) {
                while (q < n && (cform::is_digit(text[q]))) ++q;
            } else {
                q = static_cast<size_t>(end - text.c_str());
            }
            // Digits read as infinity: beyond the double range.
            if (std::isinf(coefficient)) {
                note_pending_number(base + ts, text.substr(ts, q - ts), number_token::out_of_range);
                coefficient = 0.0;
            }
            if (q == ts) coefficient = 1.0;
        }
        size_t te = text.find_first_of("+-", q);
        if (te == std::string::npos) te = n;
        const std::string term = trimmed(text, ts, te);
        // A sign without its term, or a term without its name: read on, the text would lose it.
        const auto refuse_term = [&](const char* what) {
            at_pending_line(base + ts, [&] { note_refused_line(zt::ssb(what, term).c_str()); });
            return false;
        };
        if (term.empty()) return refuse_term("a sign stands without its term%s");
        size_t b = q;
        while (b < te && is_blank(text[b])) ++b;
        const bool star = b < te && text[b] == '*';
        if (star) {
            ++b;
            while (b < te && is_blank(text[b])) ++b;
        }
        const std::string name = trimmed(text, b, te);
        // A term has one name: a blank or ':' in it means words without an operator between them
        // ("x y", "3 x 2 y", a label without its colon, a misspelt keyword before a line).
        if (name.find_first_of(" \t:") != std::string::npos) {
            at_pending_line(base + b, [&] {
                note_refused_line(zt::ssb("the term <%s> holds words without an operator between them; a name "
                                          "holds no blank (is an operator missing or a keyword misspelt?)",
                                          name)
                                      .c_str());
            });
            result = false;
        } else if (!name.empty() && cform::is_digit(name[0])) {
            // A name begins with no digit: "2 3" and "4 3x" hold a number where the name should
            // stand (read as a name, the term would be another column).
            at_pending_line(base + b, [&] {
                note_refused_line(
                    zt::ssb("the term <%s> holds a number where its name should stand", trimmed(text, ts, te)).c_str());
            });
            result = false;
        } else if (name.find_first_of("*^") != std::string::npos) {
            at_pending_line(base + b, [&] {
                note_refused_line(
                    zt::ssb("the term <%s> holds '*' or '^' outside a quadratic part [ ]; a name holds neither",
                            name)
                        .c_str());
            });
            result = false;
        } else if (name.empty()) {
            if (objective && !star && q > ts) {
                // A constant term of the objective is its offset.
                storage_->set_objective_offset(storage_->get_objective_offset() + sign * coefficient);
            } else if (constant != nullptr && !star && q > ts) {
                *constant += sign * coefficient;
            } else if (!star) {
                return refuse_term("Variable name in string <%s> not found!");
            } else {
                return refuse_term("Variable name in string <%s> is empty!");
            }
        } else if (name.size() > zt::lp::c_name_capacity) {
            at_pending_line(base + b, [&] { name_fits(name); });
            result = false;
        } else {
            const name_t column(name);
            const double value = sign * coefficient;
            const bool ok =
                objective ? add_new_objective_item(column, value) : add_new_cell(row_index, column, value);
            result = result && ok;
        }
        p = te;
        if (te >= n) break;
    }
    return result;
}

bool ibm_lp_parser::check_name(const char* kind, const std::string& text) const {
    // A name may begin with '/' (`/x`), as the format allows and glpsol writes and reads it.
    // '*' and '^' stand in quadratic parts only, and a sign or sense between terms (a label
    // `lr+w:` is no name HiGHS's reader or glpsol reads); a bracket in a name encloses a part,
    // empty or not (x[1], x[]), and another one ("a[b", "a]b") begins or ends a quadratic part on
    // HiGHS's reader, which refuses it.
    // A name's bracketed part follows its characters: a '[' first opens a quadratic part, which no
    // name is (a bound's `[4,5] <= 3` names no column).
    if (!text.empty() && text[0] == '[') {
        note_refused_line(zt::ssb("the %s name <%s> begins with '[', which opens a quadratic part (a name's bracketed "
                                  "part follows its characters: x[1])",
                                  kind, text)
                              .c_str());
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::string_view("*^+-<>=").find(text[i]) != std::string_view::npos) {
            note_refused_line(zt::ssb("the %s name <%s> holds '%c', which no name here holds", kind, text, text[i]).c_str());
            return false;
        }
        if (text[i] != '[' && text[i] != ']') continue;
        const size_t close = text[i] == '[' ? text.find_first_of("[]", i + 1) : std::string::npos;
        if (close == std::string::npos || text[close] != ']') {
            note_refused_line(
                zt::ssb("the %s name <%s> holds a bracket that encloses no part (a name holds x[1])", kind, text).c_str());
            return false;
        }
        i = close;
    }
    return true;
}

size_t ibm_lp_parser::column_of(const name_t& name) {
    const auto found = column_map_.find(name);
    if (found != column_map_.end()) {
        if (!typing_) type_only_[found->second] = 0;
        return found->second;
    }
    check_name("column", std::string(name.c_str(), name.size()));
    auto& columns = storage_->get_col_infos();
    const size_t column = columns.size();
    columns.emplace_back(name, 0.0, c_infinity, zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
    column_map_.emplace(name, column);
    type_only_.push_back(typing_ ? 1 : 0);
    return column;
}

bool ibm_lp_parser::colon_opens_next_line(size_t offset) const {
    const std::string& text = file_text_;
    while (offset < text.size()) {
        const char c = text[offset];
        if (c == comment_char_) {
            while (offset < text.size() && text[offset] != '\n' && text[offset] != '\r') ++offset;
        } else if (is_blank(c) || c == '\n' || c == '\r') {
            ++offset;
        } else {
            return c == ':';
        }
    }
    return false;
}

void ibm_lp_parser::report_type_only_columns() const {
    constexpr uint64_t c_named = 10;
    uint64_t count = 0;
    const auto& columns = storage_->get_col_infos();
    for (size_t j = 0; j < type_only_.size() && j < columns.size(); ++j) {
        if (type_only_[j] == 0 || ++count > c_named) continue;
        const zt::lp::column_info& c = columns[j];
        const char* kind = c.is_binary()         ? "a binary"
                           : c.is_semi_integer() ? "a semi-integer"
                           : c.is_semi()         ? "a semi-continuous"
                                                 : "an integer";
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: column <%s> stands only in a type section, in no objective, row or bound: it is "
                           "%s column of cost 0 (is a section keyword misspelt?)",
                           format_name_, c.get_name(), kind)
                .c_str();
        });
    }
    if (count > c_named) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd columns stand only in a type section in all", format_name_,
                           static_cast<int64_t>(count))
                .c_str();
        });
    }
}

bool ibm_lp_parser::add_new_objective_item(const name_t& name, double value) {
    const size_t column = column_of(name);
    storage_->update_objective_size(column + 1);
    std::vector<double>& objective = storage_->get_objective();
    const double sum = objective[column] + value;
    objective[column] = 0.0;
    if (sum == 0.0) return false;
    // A cost of 2^-51 or less is a cost as written, as HiGHS's reader and the peers keep it (the
    // storage's add leaves it out).
    if (!storage_->add_objective_item(column, sum)) objective[column] = sum;
    return true;
}

bool ibm_lp_parser::add_new_cell(size_t row, const name_t& name, double value) {
    const size_t column = column_of(name);
    if (value == 0.0) return false;
    if (row >= storage_->get_row_count()) return false;
    if (cell_row_.size() <= column) {
        cell_row_.resize(column + 1, 0);
        cell_at_.resize(column + 1, 0);
    }
    auto& cells = storage_->get_cells();
    if (cell_row_[column] == row + 1) {
        cells[cell_at_[column]].value += value;
        return true;
    }
    if (!storage_->add_cell(row, column, value)) return false;
    cell_row_[column] = row + 1;
    cell_at_[column] = cells.size() - 1;
    return true;
}

bool ibm_lp_parser::add_bound_info(ineq_type type, const name_t& name, double value) {
    // A name the file bounds before (or without) any term is a column, as the format allows.
    zt::lp::column_info& c = storage_->col_info(column_of(name));
    switch (type) {
    case ineq_type::greater_equal: c.set_lower_var_bound(value); break;
    case ineq_type::less_equal: c.set_upper_var_bound(value); break;
    case ineq_type::equality: c.set_var_bound(value, value); break;
    default: c.set_var_as_free(); break;
    }
    return true;
}

bool ibm_lp_parser::set_bound(ineq_type type, const name_t& left, const name_t& right) {
    double lv = 0.0;
    double rv = 0.0;
    const std::string left_text(left.c_str(), left.size());
    const std::string right_text(right.c_str(), right.size());
    const number_token left_kind = lp_number(left_text, lv);
    const number_token right_kind = lp_number(right_text, rv);
    // A side beyond the double range, or a side that stands for the value of a column's bound
    // and is no number, refuses the model.
    if (left_kind == number_token::out_of_range || right_kind == number_token::out_of_range) {
        if (left_kind == number_token::out_of_range) note_bad_number(left_text, left_kind);
        if (right_kind == number_token::out_of_range) note_bad_number(right_text, right_kind);
        return false;
    }
    const bool left_number = left_kind == number_token::number;
    const bool right_number = right_kind == number_token::number;
    // A side that begins with a digit or a sign (2abc, -x) is a bad number, not a name.
    const auto number_like = [](const std::string& text) {
        return !text.empty() && (cform::is_digit(text[0]) || text[0] == '+' || text[0] == '-');
    };
    if ((!left_number && number_like(left_text)) || (!right_number && number_like(right_text))) {
        note_bad_number(!left_number && number_like(left_text) ? left_text : right_text, number_token::not_a_number);
        return false;
    }
    if ((!left_number && left_text.empty()) || (!right_number && right_text.empty())) {
        note_refused_line(
            zt::ssb("the bound <%s %s %s> names no column", left, get_inequality_str(type), right).c_str());
        return false;
    }
    if ((!left_number && refuse_operator_in_name(left_text)) || (!right_number && refuse_operator_in_name(right_text)))
        return false;
    // A bound has one number side: two names (x <= y) are no bound.
    if (!left_number && !right_number) {
        const bool left_column = column_map_.count(left) != 0;
        note_bad_number(left_column ? right_text : left_text, number_token::not_a_number);
        return false;
    }
    bool used = false;
    if (!left_number && right_number) {
        used = add_bound_info(type, left, rv);
    } else if (left_number && !right_number) {
        // A reversed bound (1 <= x, 8 >= x, 4 = x) reads as its mirror (x >= 1, x <= 8, x = 4).
        const ineq_type mirrored = type == ineq_type::less_equal      ? ineq_type::greater_equal
                                   : type == ineq_type::greater_equal ? ineq_type::less_equal
                                                                      : type;
        used = add_bound_info(mirrored, right, lv);
    }
    if (!used) {
        note_refused_line(
            zt::ssb("the bound <%s %s %s> names no column", left, get_inequality_str(type), right).c_str());
    }
    return used;
}

void ibm_lp_parser::refuse_text_after_end() {
    note_refused_line(zt::ssb("the text after the End keyword (line %d) is no part of the model: a text ends at its "
                              "End keyword",
                              section_line_)
                          .c_str());
}

bool ibm_lp_parser::refuse_operator_in_name(const std::string& name) {
    // An operator inside a bound's name (ze-pty) makes two words, as in a row's terms: read as one
    // name, the bound would name another column.
    const size_t at = name.find_first_of("+-*^:");
    if (at == std::string::npos) return false;
    note_refused_line(zt::ssb("the bound's name <%s> holds the operator <%c>: a bound is one name, its senses and "
                              "numbers",
                              name, name[at])
                          .c_str());
    return true;
}

void ibm_lp_parser::refuse_sign(const char* function, const name_t& sign) {
    refused_ = true;
    note_fault(zt::ssb("the sense <%s> is none of <, <=, =<, >, >=, => and =, or makes no ranged row", sign).c_str());
    log_keld(level_type::error, function, __LINE__, [&] {
        return zt::ssb("Incorrect sign (%s) in equation. \t__ Info: %s", sign, parse_report()).c_str();
    });
}

void ibm_lp_parser::bound_line(const std::string& line, uint64_t pos) {
    const std::string part = line.substr(pos);
    // A whole bound held for a second sense goes on only with a line that begins with one.
    if (!pending_bound_.empty() && pending_bound_whole_ && !is_cmp(part[0])) {
        parse_held_bound();
        pending_bound_.clear();
    }
    std::string text;
    if (pending_bound_.empty()) {
        pending_bound_line_ = line_number_;
        text = part;
    } else {
        text = pending_bound_ + ' ' + part;
        pending_bound_.clear();
    }
    pending_bound_whole_ = false;
    size_t e = text.size();
    while (e > 0 && is_blank(text[e - 1])) --e;
    // A bound may run over lines, as a constraint does: a line that ends in a sign or a sense, or
    // holds no sense (a name or a number alone, `x` over `<= 8`, `-3` over `<= y <= 4`; `x` over
    // `free`), goes on in the next line.
    if (e > 0 && (text[e - 1] == '-' || text[e - 1] == '+' || is_cmp(text[e - 1]))) {
        pending_bound_ = text;
        return;
    }
    const size_t sign = text.find_first_of("<=>");
    if (sign == std::string::npos) {
        std::string rest = trimmed(text, 0, e);
        const size_t blank = rest.find_first_of(" \t");
        std::string last = blank == std::string::npos ? std::string() : trimmed(rest, blank, rest.size());
        zt::str_util::do_lower_case_string(last);
        if (last != "free" || last.empty()) {
            pending_bound_ = text;
            return;
        }
    } else {
        // "number sense name" takes a second sense and number from the next line (`-3 <= y` over
        // `<= 4`): held whole until a line that does not begin with a sense.
        size_t run = sign;
        while (run < text.size() && is_cmp(text[run])) ++run;
        double value = 0.0;
        const std::string right = trimmed(text, run, e);
        if (text.find_first_of("<=>", run) == std::string::npos && whole_number(trimmed(text, 0, sign), value) &&
            !right.empty() && lp_number(right, value) == number_token::not_a_number) {
            pending_bound_ = text;
            pending_bound_whole_ = true;
            return;
        }
    }
    parse_bound(text, 0);
}

void ibm_lp_parser::parse_held_bound() {
    const int32_t current = line_number_;
    line_number_ = pending_bound_line_;
    parse_bound(pending_bound_, 0);
    line_number_ = current;
}

void ibm_lp_parser::drop_pending_bound() {
    if (pending_bound_.empty()) return;
    if (pending_bound_whole_) {
        parse_held_bound();
    } else {
        const int32_t current = line_number_;
        line_number_ = pending_bound_line_;
        if (pending_bound_.find_first_of("<=>") == std::string::npos)
            note_refused_line("the line is no bound (a sense and a number, or free)");
        else
            note_refused_line(zt::ssb("the bound <%s> ends before its number", pending_bound_).c_str());
        line_number_ = current;
    }
    pending_bound_.clear();
    pending_bound_whole_ = false;
}

bool ibm_lp_parser::parse_bound(const std::string& line, uint64_t p) {
    const size_t n = line.size();
    line_pos_ = p;
    size_t sign = line.find_first_of("<=>", p);
    if (sign == std::string::npos) {
        size_t e = p;
        while (e < n && !is_blank(line[e])) ++e;
        if (!name_fits(line.c_str() + p, e - p)) return false;
        const name_t name(line.substr(p, e - p));
        if (refuse_operator_in_name(line.substr(p, e - p))) return false;
        std::string rest = trimmed(line, e, n);
        zt::str_util::do_lower_case_string(rest);
        // A name begins with no digit (`2 free` frees no column, as in a row's terms).
        const bool number_first = cform::is_digit(line[p]) || (line[p] == '.' && p + 1 < n && cform::is_digit(line[p + 1]));
        if (rest == "free" && !number_first && add_bound_info(ineq_type::unknown, name, 0.0)) return true;
        note_refused_line("the line is no bound (a sense and a number, or free)");
        return false;
    }
    const auto read_sign = [&](size_t at, size_t& end, ineq_type& type, const char* missing) {
        end = at;
        while (end < n && is_cmp(line[end])) ++end;
        line_pos_ = end;
        if (end >= n) {
            note_refused_line(missing);
            return false;
        }
        const name_t text = sign_text(line, at, end);
        type = get_inequality_sign_type(text);
        if (type == ineq_type::unknown) {
            refuse_sign("parse_bound", text);
            return false;
        }
        return true;
    };
    // The end of the token at b; a lone sign takes the number after its blanks ("- 5").
    const auto token_end = [&](size_t b, bool stop_at_sign) {
        const auto run = [&](size_t e) {
            while (e < n && !is_blank(line[e]) && !(stop_at_sign && is_cmp(line[e]))) ++e;
            return e;
        };
        size_t e = run(b);
        // A lone sign takes the token after its blanks ("- 5"), a second lone sign too ("- + 5").
        for (int signs = 0; signs < 2 && e == b + 1 && (line[b] == '+' || line[b] == '-'); ++signs) {
            size_t k = e;
            while (k < n && is_blank(line[k])) ++k;
            if (k >= n || is_cmp(line[k])) break;
            b = k;
            e = run(k);
        }
        return e;
    };
    // A bound is one name, one or two senses and numbers: other words between them or after the
    // last number (x y <= 2, x <= 3 4) refuse the line, which would lose them.
    const auto words_between = [&](size_t from, size_t to) {
        if (trimmed(line, from, std::min(to, n)).empty()) return false;
        note_refused_line(zt::ssb("the bound <%s> holds words without an operator between them (a bound a line)",
                                  trimmed(line, p, n))
                              .c_str());
        return true;
    };
    const size_t e1 = token_end(p, true);
    if (!name_fits(line.c_str() + p, e1 - p)) return false;
    const name_t w1(line.substr(p, e1 - p));
    sign = line.find_first_of("<=>", e1);
    if (words_between(e1, sign)) return false;
    size_t run_end = 0;
    ineq_type type = ineq_type::unknown;
    if (!read_sign(sign, run_end, type, "Line <bounds> has no right part.")) return false;
    size_t b2 = run_end;
    while (b2 < n && is_blank(line[b2])) ++b2;
    const size_t e2 = token_end(b2, true);
    if (!name_fits(line.c_str() + b2, e2 - b2)) return false;
    const name_t w2(line.substr(b2, e2 - b2));
    const size_t sign2 = line.find_first_of("<=>", e2);
    if (words_between(e2, sign2)) return false;
    bool ok = set_bound(type, w1, w2);
    if (sign2 == std::string::npos) return ok;
    ineq_type type2 = ineq_type::unknown;
    if (!read_sign(sign2, run_end, type2, "Line <bounds> has no second right part.")) return false;
    // "l <= x <= u" or "u >= x >= l": senses of one direction, not equalities (as in a ranged row).
    if (type2 != type || type == ineq_type::equality) {
        refuse_sign("parse_bound", sign_text(line, sign2, run_end));
        return false;
    }
    size_t b3 = run_end;
    while (b3 < n && is_blank(line[b3])) ++b3;
    const size_t e3 = token_end(b3, false);
    if (!name_fits(line.c_str() + b3, e3 - b3)) return false;
    const name_t w3(line.substr(b3, e3 - b3));
    if (words_between(e3, n)) return false;
    return set_bound(type2, w2, w3) && ok;
}

bool ibm_lp_parser::parse_var_type(lp_data_section s, const std::string& line, uint64_t pos) {
    name_t word;
    std::string_view whole;
    while (get_word(word, line, pos, &whole)) {
        line_pos_ = pos;
        // A column's name: one too long is refused, and the read goes on with it cut.
        name_fits(whole.data(), whole.size());
        // A number, a sign or a sense is no name: such a line belongs to another section; an
        // operator inside a word (x*y, a-b) makes more words than one name, as in a row's terms.
        // A period begins a number (.5) but not a name the rows read (.z).
        const char first = word.c_str()[0];
        const bool number_period = first == '.' && cform::is_digit(word.c_str()[1]);
        if (cform::is_digit(first) || first == '+' || first == '-' || number_period ||
            first == '[' || first == ']' || std::strpbrk(word.c_str(), "<=>+-*^") != nullptr) {
            note_refused_line(zt::ssb("the word <%s> on a %s line is no column name", word, get_section_name(s)).c_str());
            return false;
        }
        // A name met first here is a column of the model (cost 0, bounds [0, +inf); a binary's
        // become [0, 1]).
        typing_ = true;
        zt::lp::column_info& c = storage_->col_info(column_of(word));
        typing_ = false;
        if (s == section::binaries) {
            c.set_binary();
        } else if (s == section::semis) {
            // General and semi-continuous together: semi-integer, in either order.
            if (c.is_integer() || c.is_semi_integer()) {
                c.set_semi_integer();
            } else if (!c.is_binary()) {
                c.set_semi();
            }
        } else if (c.is_semi() || c.is_semi_integer()) {
            c.set_semi_integer();
        } else if (!c.is_binary()) {
            c.set_integer();
        }
        // Words are separated by blanks or ':'.
        while (pos < line.size() && line[pos] == ':') ++pos;
    }
    return true;
}

void ibm_lp_parser::report_bound_readings() const {
    // The first few columns of each kind are named, then the counts.
    constexpr uint64_t c_named = 10;
    uint64_t binaries = 0;
    uint64_t crossed = 0;
    const auto binary_value = [](double v) { return v == 0.0 || v == 1.0; };
    for (const zt::lp::column_info& c : storage_->get_col_infos()) {
        const double l = c.get_lower_var_bound();
        const double u = c.get_upper_var_bound();
        if (c.is_binary() && ((!binary_value(l) && l != -c_infinity) || (!binary_value(u) && u != c_infinity))) {
            if (++binaries > c_named) continue;
            log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
                return zt::ssb("%s file: binary column <%s> has the bounds [%.17g, %.17g]; a binary column is read "
                               "on [0, 1]",
                               format_name_, c.get_name(), l, u)
                    .c_str();
            });
        } else if (l > u) {
            if (++crossed > c_named) continue;
            // A semi-continuous or semi-integer column takes 0 besides [lower, upper]: with the
            // bounds crossed, 0 is all it takes.
            const bool semi = c.is_semi() || c.is_semi_integer();
            log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
                return zt::ssb("%s file: %scolumn <%s> has its upper bound %.17g below its lower bound %.17g (0 unless "
                               "the file gives one); the bounds are kept, so %s",
                               format_name_, semi ? "semi-continuous " : "", c.get_name(), u, l,
                               semi ? "the column takes the value 0 only" : "the model is infeasible")
                    .c_str();
            });
        }
    }
    if (binaries > c_named || crossed > c_named) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd binary columns with other bounds and %zd columns with crossed bounds in all",
                           format_name_, static_cast<int64_t>(binaries), static_cast<int64_t>(crossed))
                .c_str();
        });
    }
}

} // namespace zt::keld
