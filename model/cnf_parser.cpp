#include "model/cnf_parser.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cstdlib>
#include <limits>

#include "core/c_locale.h"
#include "core/dispatcher.h"
#include "core/file_open.h"
#include "core/run_stop.h"
#include "core/string_utils.h"
#include "model/dimacs_text.h"
#include "model/model_log.h"

namespace zt::sat {

namespace {

using zt::logs::level_type;
using zt::model_detail::log_core;

constexpr int64_t c_max_literal = 2147483647;
constexpr const char* c_integer_error = "Integer parsing error";
constexpr const char* c_range_error = "Number out of range";
// Warnings about single lines shown per file; the rest are counted and summed up at the end.
constexpr uint64_t c_shown_warnings = 20;
// Line text shown in a message: longer lines are cut (a message holds about 2 000 characters).
constexpr size_t c_shown_line = 1024;

inline bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
inline bool is_break(char c) noexcept { return c == '\n' || c == '\r'; }

// `range`: a well-formed number whose magnitude is above the bound.
enum class token : uint8_t { end, value, error, range };

// Next integer token of [s, s+n) from i: an optional '-', then digits, then a blank or the end of
// the line; |value| <= max_magnitude. `end` at the end of the line or at a token starting with '#'.
// `start` receives the token's first position.
inline token next_integer(const char* s, size_t n, size_t& i, int64_t& value, size_t& start,
                          uint64_t max_magnitude) noexcept {
    while (i < n && is_blank(s[i])) ++i;
    start = i;
    if (i >= n || s[i] == '#') return token::end;
    const bool negative = s[i] == '-';
    if (negative) ++i;
    const size_t first_digit = i;
    while (i < n && s[i] == '0') ++i;                 // leading zeros do not count as digits
    const size_t first_significant = i;
    uint64_t v = 0;
    while (i < n) {
        const unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
        if (d > 9) break;
        v = v * 10 + d;
        ++i;
    }
    if (i == first_digit || (i < n && !is_blank(s[i]))) return token::error;
    // At most 19 significant digits fit unsigned 64-bit without wrapping; then the range check.
    if (i - first_significant > 19 || v > max_magnitude) return token::range;
    value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return token::value;
}

// A weight token: digits (read exactly as unsigned 64-bit; beyond that as a double), or a decimal
// number with optional '-', fraction and exponent. Anything else is not a weight. Values too large
// for a double read as +infinity (a hard weight), too small ones as 0 (an invalid weight). exact
// receives the digits' value when they fit unsigned 64-bit, else 0.
bool read_weight(std::string_view tok, double& w, std::string& buffer, uint64_t& exact) {
    exact = 0;
    const char* s = tok.data();
    const size_t n = tok.size();
    size_t i = 0;
    bool plain = true;
    if (i < n && s[i] == '-') {
        ++i;
        plain = false;
    }
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < n && s[i] == '.') {
        plain = false;
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        plain = false;
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    if (i != n) return false;
    if (plain) {
        size_t k = 0;
        while (k + 1 < n && s[k] == '0') ++k;
        // Up to 19 digits cannot wrap unsigned 64-bit; 20 digits are checked; more go the double way.
        if (n - k <= 20) {
            uint64_t v = 0;
            bool overflow = false;
            for (; k < n; ++k) {
                const uint64_t d = static_cast<uint64_t>(s[k] - '0');
                if (v > 1844674407370955161ULL || (v == 1844674407370955161ULL && d > 5)) {
                    overflow = true;
                    break;
                }
                v = v * 10 + d;
            }
            if (!overflow) {
                w = static_cast<double>(v);
                exact = v;
                return true;
            }
        }
    }
    // from_chars does not accept a leading '+' nor read locale settings; its syntax is checked above.
    const auto res = std::from_chars(s, s + n, w);
    if (res.ec == std::errc()) return true;
    buffer.assign(s, n);
    w = cform::strtod(buffer.c_str(), nullptr);
    return true;
}

inline size_t skip_blanks(std::string_view line, size_t i) noexcept {
    while (i < line.size() && is_blank(line[i])) ++i;
    return i;
}

// Where the counts of a header "p", blanks (spaces or tabs), `kind` start in the line; npos when
// the line holds none.
size_t header_counts(std::string_view line, std::string_view kind) noexcept {
    for (size_t p = line.find('p'); p != std::string_view::npos; p = line.find('p', p + 1)) {
        const size_t k = skip_blanks(line, p + 1);
        if (k > p + 1 && line.substr(k, kind.size()) == kind) return k + kind.size();
    }
    return std::string_view::npos;
}

// Next literal token of a data line; `position` goes to the token, a bad token sets `error`.
inline token read_literal(std::string_view line, size_t& i, int64_t& v, uint64_t& position, std::string& error) {
    size_t b = 0;
    const token t = next_integer(line.data(), line.size(), i, v, b, c_max_literal);
    position = b;
    if (t == token::error) error = c_integer_error;
    if (t == token::range) error = c_range_error;
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool is_wcnf_file_name(const std::string& file_name) {
    std::string extension;
    return zt::str_util::get_file_extension(file_name, extension) && extension == "wcnf";
}

std::string headerless_wcnf_hint(char first, const std::string& path) {
    if (first == '*' || first == 'm')
        return "An OPB text is read by ZAVI with zavi.wbo_formula_type=1 (-zavi.wbo_formula_type=1); the DIMACS "
               "readers take no OPB text.";
    // A line of clauses or weights: a WCNF text without a header, whose name does not say so.
    if (first != 'h' && first != '-' && (first < '0' || first > '9')) return std::string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && !zt::fs::is_pipe(path))
        return "A WCNF text without a header (\"h\" lines) is known by the extension .wcnf of its name: rename the "
               "file or give it through a link named so (ln -s " + path + " q.wcnf).";
    return "A WCNF text without a header (\"h\" lines) is known by the extension .wcnf of its name: give such a "
           "pipe through a FIFO or a link named so (mkfifo q.wcnf, or ln -s /dev/stdin q.wcnf).";
}

std::string cnf_parser::get_error_context() const {
    return zt::ssb("{Line number <%d>; pos in line <%zu>; file global pos <%zu>; line data \"%s\"; err desc <%s> }",
                   line_number_, position_in_line_, line_start_offset_ + position_in_line_, shown_line(), error_description_).c_str();
}

void cnf_parser::set_current_line(std::string_view line) { current_line_.assign(line.data(), line.size()); }

// A warning shows only the head of its line, so a long line is not copied whole for each one.
void cnf_parser::set_shown_line(std::string_view line) {
    set_current_line(line.substr(0, std::min(line.size(), c_shown_line + 1)));
}

std::string cnf_parser::shown_line() const {
    if (current_line_.size() <= c_shown_line) return visible_text(current_line_);
    return visible_text(std::string_view(current_line_).substr(0, c_shown_line)) + "...";
}

bool cnf_parser::take_warning() noexcept { return ++warning_count_ <= c_shown_warnings; }

void cnf_parser::warn_at(const char* function, int source_line, const char* format) {
    if (!take_warning()) return;
    set_shown_line(line_view_);
    const std::string context = get_error_context();
    log_core(level_type::warning, function, source_line, [&] { return zt::ssb(format, context).c_str(); });
}

bool cnf_parser::literal_error(int64_t value) {
    set_current_line(line_view_);
    error_description_ = "Literal exceeds the variable count";
    const std::string context = get_error_context();
    const uint64_t vars = header_vars_;
    log_core(level_type::error, "parse_cnf_data", __LINE__, [&] {
        return zt::ssb("DIMACS format parsing error: literal <%zd> exceeds the number of variables <%zu> from the header. __ Info: %s",
                       value, vars, context).c_str();
    });
    return false;
}

std::shared_ptr<cnf_storage> cnf_parser::create_cnf_storage() {
    storage_ = std::make_shared<cnf_storage>();
    if (!storage_) {
        log_core(level_type::error, "create_cnf_storage", __LINE__, [] { return zt::ssb("Unable to create CNF storage.", "").c_str(); });
        return storage_;
    }
    std::string name;
    if (zt::str_util::get_file_name_without_ext(input_.cnf_file_name, name) && !name.empty()) storage_->set_model_name(name);
    return storage_;
}

std::shared_ptr<wcnf_storage> cnf_parser::create_wcnf_storage() {
    if (!storage_) {
        log_core(level_type::error, "create_wcnf_storage", __LINE__, [] { return zt::ssb("Unable to create WCNF storage.", "").c_str(); });
        return nullptr;
    }
    // Already weighted: a copy would drop its soft clauses, so the storage is kept.
    auto weighted = std::dynamic_pointer_cast<wcnf_storage>(storage_);
    if (!weighted) weighted = std::make_shared<wcnf_storage>(*storage_);
    weighted->set_weight_scale_level(weight_scale_level_);
    storage_ = weighted;
    return weighted;
}

namespace {

// Reads a whole input text unless it is loaded already and logs its beginning. A read that a stop
// request ended (a text still coming through a pipe) is the stop, with the read's own line:
// `stopped` then says so, and no failure is logged.
bool load_text(const char* function, const std::string& path, std::string& text, bool (zt::input_data::*read)(),
               zt::input_data& input, const char* error_format, const char* info_format, size_t head_size,
               bool& stopped) {
    if (path.empty()) return false;
    // A read that succeeds with an empty text (a zero-byte CNF file) leaves the empty formula.
    if (text.empty() && !(input.*read)()) {
        stopped = zt::run_stop_requested();
        if (!stopped)
            log_core(level_type::error, function, __LINE__, [&] { return zt::ssb(error_format, path).c_str(); });
        return false;
    }
    const std::string head = visible_text(std::string_view(text).substr(0, head_size));
    const size_t size = text.size();
    log_core(level_type::info, function, __LINE__, [&] { return zt::ssb(info_format, path, size, head).c_str(); });
    return true;
}

} // namespace

bool cnf_parser::load_cnf_data() {
    stopped_ = false;
    if (!load_text("load_cnf_data", input_.cnf_file_name, input_.cnf_data, &zt::input_data::read_cnf_data_from_file,
                   input_, "Unable to read (W)CNF data from file: <%s>",
                   "Reading DIMACS data from (W)CNF file: <%s>. File size = %zu bytes. Begin data: %s", 128,
                   stopped_))
        return false;
    create_cnf_storage();
    return storage_ != nullptr;
}

bool cnf_parser::load_slt_data() {
    bool stopped = false;
    return load_text("load_slt_data", input_.solution_file_name, input_.solution_data,
                     &zt::input_data::read_solution_from_file, input_,
                     "Unable to read Solution (witness) data from file: <%s>",
                     "Reading Witness data from file: <%s>. File size = %zu bytes. Begin data: %s", 64,
                     stopped);
}

bool cnf_parser::parse_separated_integers(std::string_view line, size_t start) {
    if (!storage_) return false;
    size_t i = start;
    cnf_storage& st = *storage_;
    const uint64_t bound = header_read_ ? header_vars_ : static_cast<uint64_t>(c_max_literal);
    bool previous_zero = false;
    for (;;) {
        int64_t v = 0;
        const token t = read_literal(line, i, v, position_in_line_, error_description_);
        if (t == token::end) return true;
        if (t == token::error || t == token::range) return false;
        if (v == 0) {
            if (previous_zero) {
                warn_at("parse_separated_integers", __LINE__, "Empty clause (two zeros in row: 0 0). __ Info: %s");
                continue;
            }
            previous_zero = true;
            st.add_int(0);
            continue;
        }
        previous_zero = false;
        if (cnf_storage::magnitude(static_cast<int>(v)) > bound) return literal_error(v);
        st.add_int(static_cast<int>(v));
    }
}

bool cnf_parser::parse_separated_integers_soft(zt::zt_vector<int>& lits, std::string_view line, size_t start) {
    const char* s = line.data();
    const size_t n = line.size();
    size_t i = start;
    const uint64_t bound = header_read_ ? header_vars_ : static_cast<uint64_t>(c_max_literal);
    clause_terminated_ = false;
    for (;;) {
        int64_t v = 0;
        const token t = read_literal(line, i, v, position_in_line_, error_description_);
        if (t == token::end) break;
        if (t == token::error || t == token::range) return false;
        if (v == 0) {
            clause_terminated_ = true;
            break;
        }
        if (cnf_storage::magnitude(static_cast<int>(v)) > bound) return literal_error(v);
        lits.push_back(static_cast<int>(v));
    }
    if (!clause_terminated_) {
        position_in_line_ = i;
        warn_at("parse_separated_integers_soft", __LINE__,
                "Parsing WCNF warning: clause is not terminated by zero (it is taken as it stands). __ Info: %s");
        return true;
    }
    // One clause per line: whatever follows the terminating 0 (a comment aside) is reported, not read.
    i = skip_blanks(line, i);
    if (i >= n || s[i] == '#') return true;
    position_in_line_ = i;
    size_t e = i;
    while (e < n && !is_blank(s[e])) ++e;
    if (e - i == 1 && s[i] == '0') {
        warn_at("parse_separated_integers_soft", __LINE__, "Empty soft clause (two zeros in row: 0 0). __ Info: %s");
    } else {
        warn_at("parse_separated_integers_soft", __LINE__,
                "Parsing WCNF warning: text after the terminating zero is ignored. __ Info: %s");
    }
    return true;
}

bool cnf_parser::parse_prefatory_integers(std::string_view line, size_t start) {
    if (!storage_) return false;
    size_t i = start;
    cnf_storage& st = *storage_;
    for (;;) {
        int64_t v = 0;
        const token t = read_literal(line, i, v, position_in_line_, error_description_);
        if (t == token::end) return true;
        if (t == token::error || t == token::range) {
            warn_at("parse_prefatory_integers", __LINE__,
                    "Prefatory values: integer parsing error, the rest of the line is skipped. __ Info: %s");
            return false;
        }
        if (v == 0) {
            warn_at("parse_prefatory_integers", __LINE__, "Prefatory value is zero. __ Info: %s");
            continue;
        }
        if (!st.insert_prefatory_value(static_cast<int>(v)) && take_warning()) {
            set_shown_line(line_view_);
            const std::string context = get_error_context();
            log_core(level_type::warning, "parse_prefatory_integers", __LINE__, [&] {
                return zt::ssb("Prefatory value (%zd) is duplicated. __ Info: %s", v, context).c_str();
            });
        }
    }
}

bool cnf_parser::read_header(std::string_view line, size_t pos, bool weighted) {
    const char* name = weighted ? "p wcnf" : "p cnf";
    const char* s = line.data();
    const size_t n = line.size();
    size_t i = pos;
    auto fail = [&](const char* format, token t) {
        error_description_ = t == token::error ? c_integer_error : (t == token::end ? "Missing number" : c_range_error);
        set_current_line(line_view_);
        const std::string context = get_error_context();
        log_core(level_type::error, "parse_cnf_data", __LINE__, [&] { return zt::ssb(format, name, context).c_str(); });
        return false;
    };
    int64_t vars = 0;
    size_t b = 0;
    token t = next_integer(s, n, i, vars, b, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    position_in_line_ = b;
    // Literals are 31-bit, so a larger variable count cannot describe a formula.
    if (t != token::value || vars < 0 || vars > c_max_literal)
        return fail("DIMACS format parsing error: after header <%s> number of variables is incorrect! __ Info: %s", t);
    int64_t clauses = 0;
    t = next_integer(s, n, i, clauses, b, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    position_in_line_ = b;
    if (t != token::value || clauses < 0)
        return fail("DIMACS format parsing error: after header <%s> number of clauses is incorrect! __ Info: %s", t);
    storage_->set_variable_count(static_cast<uint64_t>(vars));
    storage_->set_clause_count(static_cast<uint64_t>(clauses));
    header_vars_ = static_cast<uint64_t>(vars);
    header_read_ = true;

    if (weighted) {
        auto* ws = static_cast<wcnf_storage*>(storage_.get());
        ws->set_weight_limit(c_max_weight);
        i = skip_blanks(line, i);
        if (i < n && s[i] != '#') {
            size_t e = i;
            while (e < n && !is_blank(s[e])) ++e;
            const size_t top_start = i;
            i = e;
            double top = 0.0;
            uint64_t exact = 0;
            if (!read_weight(line.substr(top_start, e - top_start), top, number_buffer_, exact)) {
                // Not a number: which clauses are hard cannot be told.
                position_in_line_ = top_start;
                return weight_error(line.substr(top_start, e - top_start), "top weight", "is not a number");
            }
            if (top > 0.0) {
                ws->set_weight_limit(top);
                ws->set_exact_weight_limit(exact);
            }
        }
    }
    // Data after the counts would be lost without a word.
    i = skip_blanks(line, i);
    if (i < n && s[i] != '#') {
        position_in_line_ = i;
        warn_at("parse_cnf_data", __LINE__, "DIMACS format parsing warning: text after the header counts is ignored. __ Info: %s");
    }
    // Room from the declared clause count, but never more than the text could hold: four literals
    // per clause for CNF; for WCNF, where most clauses are soft, one soft clause slot each.
    const uint64_t declared = static_cast<uint64_t>(clauses);
    if (weighted) {
        const uint64_t cap = input_.cnf_data.size() / 4 + 1;
        static_cast<wcnf_storage*>(storage_.get())->reserve_soft_clauses(declared > cap ? cap : declared);
    } else {
        const uint64_t cap = input_.cnf_data.size() / 2 + 1;
        storage_->reserve_input_lits(declared > cap / 4 ? cap : declared * 4);
    }
    return true;
}

bool cnf_parser::parse_hard_line_one_clause(std::string_view line, size_t start) {
    lits_.clear();
    if (!parse_separated_integers_soft(lits_, line, start)) return false;
    if (!lits_.empty() || clause_terminated_) storage_->add_clause(lits_);   // "h 0": the empty clause is kept
    return true;
}

bool cnf_parser::parse_weighted_line(std::string_view line) {
    size_t e = 0;
    while (e < line.size() && !is_blank(line[e])) ++e;
    double w = 0.0;
    uint64_t exact = 0;
    position_in_line_ = 0;
    // A weight that is not a number, or a negative one, would change the model if dropped.
    if (!read_weight(line.substr(0, e), w, number_buffer_, exact))
        return weight_error(line.substr(0, e), "weight", "is not a number");
    if (w < 0.0) return weight_error(line.substr(0, e), "weight", "is negative");
    if (!(w > 0.0)) {
        // A zero weight costs nothing either way: the clause is left out.
        if (!take_warning()) return true;
        set_shown_line(line_view_);
        const std::string context = get_error_context();
        log_core(level_type::warning, "parse_cnf_data", __LINE__, [&] {
            return zt::ssb("Parsing WCNF warning: weight(%f) is incorrect! __ Info: %s", 0.0, context).c_str();
        });
        return true;
    }
    lits_.clear();
    if (!parse_separated_integers_soft(lits_, line, e)) return false;
    auto* ws = static_cast<wcnf_storage*>(storage_.get());
    // A weight alone adds nothing; "w 0" is the empty clause, hard or soft, and is kept.
    if (lits_.empty() && !clause_terminated_) return true;
    if (ws->at_weight_limit(w, exact)) {
        ws->add_clause(lits_);
        return true;
    }
    if (exact != 0 ? exact <= c_max_soft_weight : w < c_hard_weight) {
        // The text's decimal keeps a fraction the double cannot hold (from 2^52 on) and its exact value.
        const decimal_weight decimal = exact == 0 ? decimal_of_text(line.substr(0, e)) : decimal_weight{};
        ws->add_soft_clause(lits_, w, exact, decimal);
        return true;
    }
    if (!refuse_unheld_weights_) {
        ws->add_clause(lits_);
        return true;
    }
    position_in_line_ = 0;
    error_description_ = "Weight above 9223372036854775807";
    set_current_line(line_view_);
    const std::string context = get_error_context();
    const int32_t number = line_number_;
    log_core(level_type::error, "parse_cnf_data", __LINE__, [&] {
        return zt::ssb("Parsing WCNF error: the soft clause weight %s in line %d is above 9223372036854775807: it cannot "
                       "be held. __ Info: %s", std::string(line_view_.substr(0, line_view_.find_first_of(" \t"))), number,
                       context).c_str();
    });
    return false;
}

bool cnf_parser::weight_error(std::string_view token, const char* what, const char* fault) {
    error_description_ = std::string("The ") + what + " " + fault;
    set_current_line(line_view_);
    const std::string context = get_error_context();
    const std::string shown = visible_text(token.substr(0, std::min(token.size(), c_shown_line)));
    const int32_t number = line_number_;
    log_core(level_type::error, "parse_cnf_data", __LINE__, [&] {
        return zt::ssb("Parsing WCNF error: the %s <%s> in line %d %s. __ Info: %s", what, shown, number, fault, context)
            .c_str();
    });
    return false;
}

void cnf_parser::finish_counts() {
    cnf_storage& st = *storage_;
    const auto& lits = st.get_input_lits();
    if (!lits.empty() && lits.back() != 0) {
        warn_at("parse_cnf_data", __LINE__,
                "DIMACS format parsing warning: the last clause is not terminated by zero; it is closed. __ Info: %s");
        st.add_int(0);
    }
    if (state_ == header_state::headerless_wcnf && st.get_variable_count() == 0 && st.get_clause_count() == 0) {
        st.set_variable_count(st.get_received_variable_max_value());
        st.set_clause_count(st.get_received_clauses_count());
    }
    if (st.get_variable_count() < st.get_received_variable_max_value()) {
        error_description_ = zt::ssb("wrong number of variables: vars from header(%zu) != received variable count(%zu).",
                                     st.get_variable_count(), st.get_received_variable_max_value()).c_str();
        log_core(level_type::warning, "parse_cnf_data", __LINE__,
                 [&] { return zt::ssb("DIMACS format parsing warning: %s", error_description_).c_str(); });
        st.set_variable_count(st.get_received_variable_max_value());
    }
    // The clause count is warned about whatever the variable count, as on every DIMACS reader here.
    if (st.get_clause_count() != st.get_received_clauses_count()) {
        error_description_ = zt::ssb("wrong number of clauses: clauses from header(%zu) != received clause count(%zu).",
                                     st.get_clause_count(), st.get_received_clauses_count()).c_str();
        log_core(level_type::warning, "parse_cnf_data", __LINE__,
                 [&] { return zt::ssb("DIMACS format parsing warning: %s", error_description_).c_str(); });
        st.set_clause_count(st.get_received_clauses_count());
    }
    // Warm-start values must name variables of the formula.
    const uint64_t vars = st.get_variable_count();
    const uint64_t dropped = st.drop_prefatory_values_above(vars);
    if (dropped > 0) {
        log_core(level_type::warning, "parse_cnf_data", __LINE__, [&] {
            return zt::ssb("Prefatory values (count = %zu) above the number of variables <%zu> are dropped.", dropped, vars).c_str();
        });
    }
}

bool cnf_parser::parse_cnf_data() {
    warning_count_ = 0;
    const bool ok = parse_cnf_text();
    if (warning_count_ > c_shown_warnings) {
        const uint64_t hidden = warning_count_ - c_shown_warnings;
        const uint64_t all = warning_count_;
        log_core(level_type::warning, "parse_cnf_data", __LINE__, [&] {
            return zt::ssb("DIMACS format parsing warning: %zu further warnings of this file are not shown (%zu in all).",
                           hidden, all).c_str();
        });
    }
    return ok;
}

bool cnf_parser::parse_cnf_text() {
    zt::events::timer watch;
    watch.start();
    line_start_offset_ = 0;
    position_in_line_ = 0;
    line_number_ = 0;
    current_line_.clear();
    error_description_.clear();
    wcnf_flag_ = false;
    state_ = header_state::none;
    header_vars_ = 0;
    header_read_ = false;
    line_view_ = {};

    if (!load_cnf_data()) return false;
    if (!storage_) {
        log_core(level_type::error, "parse_cnf_data", __LINE__, [] { return zt::ssb("CNF storage is null when parsing.", "").c_str(); });
        return false;
    }
    storage_->reset_data();
    const bool wcnf_extension = is_wcnf_file_name(input_.cnf_file_name);

    const std::string& text = input_.cnf_data;
    const char* s = text.data();
    const size_t n = text.size();
    size_t pos = 0;
    // A failed line: the offset moves to the place of the fault and the texts stay loaded.
    auto fail_here = [&] {
        line_start_offset_ += position_in_line_;
        set_current_line(line_view_);
        return false;
    };
    auto integer_error = [&] {
        set_current_line(line_view_);
        const std::string context = get_error_context();
        const char* what = error_description_ == c_range_error ? "number out of range" : "integer parsing error";
        log_core(level_type::error, "parse_cnf_data", __LINE__,
                 [&] { return zt::ssb("DIMACS format parsing error: %s! __ Info: %s", what, context).c_str(); });
        return fail_here();
    };
    // A byte outside the DIMACS text (binary data, a NUL) in a line that is not a comment.
    auto bad_byte = [&](std::string_view line) {
        for (size_t k = 0; k < line.size(); ++k) {
            const auto c = static_cast<unsigned char>(line[k]);
            if (is_dimacs_text_byte(c)) continue;
            position_in_line_ = k;
            error_description_ = "Byte " + byte_code(c) + " is not DIMACS text";
            set_current_line(line_view_);
            const std::string context = get_error_context();
            const int32_t line_number = line_number_;
            log_core(level_type::error, "parse_cnf_data", __LINE__, [&] {
                return zt::ssb("DIMACS format parsing error: byte <%s> in line %d is not DIMACS text! __ Info: %s",
                               byte_code(c), line_number, context).c_str();
            });
            return true;
        }
        return false;
    };

    stopped_ = false;
    while (pos < n) {
        // Reading looks at the run's stop request as the search does: a stopped run ends within it.
        if ((line_number_ & c_stop_check_lines) == 0 && zt::run_stop_requested()) {
            stopped_ = true;
            const int32_t line_number = line_number_;
            log_core(level_type::notice, "parse_cnf_data", __LINE__, [&] {
                return zt::ssb("DIMACS reading stopped on request after line %d of <%s>.", line_number,
                               input_.cnf_file_name).c_str();
            });
            return false;
        }
        line_start_offset_ = pos;
        while (pos < n && (is_blank(s[pos]) || is_break(s[pos]))) ++pos;
        if (pos >= n) break;
        const size_t begin = pos;
        while (pos < n && !is_break(s[pos])) ++pos;
        const std::string_view line(s + begin, pos - begin);
        while (pos < n && is_break(s[pos])) ++pos;
        ++line_number_;
        line_view_ = line;
        position_in_line_ = 0;

        const char c0 = line[0];
        // The SATLIB trailer ends the formula; text after it is not read, with a warning.
        if (c0 == '%' && skip_blanks(line, 1) == line.size()) {
            const trailer_rest rest = rest_after_trailer(text, begin);
            if (rest.unread_lines != 0)
                log_core(level_type::warning, "parse_cnf_data", __LINE__,
                         [&rest] { return zt::ssb("%s", trailer_warning(rest)).c_str(); });
            break;
        }
        if (c0 == '#') continue;
        if (c0 == '/' && line.size() > 1 && line[1] == '/') continue;
        if (c0 == 'c') {
            if (line.size() >= 5 && line.compare(0, 4, "c pf") == 0) {
                if (parse_prefatory_integers(line, 4)) {
                    const uint64_t count = storage_->get_prefatory_size();
                    log_core(level_type::info, "parse_cnf_data", __LINE__, [&] {
                        return zt::ssb("Added prefatory values (count = %zu) to W/CNF storage", count).c_str();
                    });
                }
            }
            continue;
        }
        if (bad_byte(line)) return fail_here();
        if (state_ == header_state::none) {
            size_t at = header_counts(line, "cnf");
            if (at != std::string_view::npos) {
                state_ = header_state::cnf;
                if (!read_header(line, at, false)) return fail_here();
                continue;
            }
            at = header_counts(line, "wcnf");
            if (at != std::string_view::npos) {
                wcnf_flag_ = true;
                state_ = header_state::wcnf;
                if (!create_wcnf_storage()) return false;
                if (!read_header(line, at, true)) return fail_here();
                continue;
            }
            if (!wcnf_extension) {
                set_current_line(line_view_);
                const std::string context = get_error_context();
                log_core(level_type::error, "parse_cnf_data", __LINE__, [&] {
                    return zt::ssb("DIMACS format parsing error: header <p cnf> or <p wcnf> not found! __ Info: %s", context).c_str();
                });
                const std::string hint = headerless_wcnf_hint(c0, input_.cnf_file_name);
                if (!hint.empty())
                    log_core(level_type::error, "parse_cnf_data", __LINE__, [&hint] { return hint.c_str(); });
                return fail_here();
            }
            wcnf_flag_ = true;
            state_ = header_state::headerless_wcnf;
            if (!create_wcnf_storage()) return false;
        }
        // An "h" must stand alone as a word, so "h1 2 0" cannot lose its first literal.
        const bool hard_line = c0 == 'h';
        if (hard_line && line.size() > 1 && !is_blank(line[1])) {
            position_in_line_ = 1;
            error_description_ = c_integer_error;
            return integer_error();
        }
        const size_t hard_start = line.size() < 2 ? line.size() : 2;
        bool ok = true;
        if (state_ == header_state::cnf) {
            ok = parse_separated_integers(line, hard_line ? hard_start : 0);
        } else if (hard_line) {
            ok = parse_hard_line_one_clause(line, hard_start);
        } else {
            ok = parse_weighted_line(line);
        }
        if (!ok) {
            if (error_description_ == c_integer_error || error_description_ == c_range_error) return integer_error();
            return fail_here();
        }
    }
    line_start_offset_ = pos;
    watch.stop();

    // A header-less text without clause lines (comments, blank lines, or none at all) is the empty
    // formula, as a header "p cnf 0 0" alone; for a ".wcnf" name the empty weighted formula.
    if (state_ == header_state::none && !wcnf_extension) state_ = header_state::cnf;
    if (state_ == header_state::none) {
        wcnf_flag_ = true;
        state_ = header_state::headerless_wcnf;
        if (!create_wcnf_storage()) return false;
    }
    finish_counts();
    set_current_line(line_view_);
    input_.release_texts();
    // Fractional weights become whole numbers: the costs the engines report count in the scaled
    // units, so the factor is told.
    double factor = 1.0;
    auto* weighted = dynamic_cast<wcnf_storage*>(storage_.get());
    if (weighted != nullptr && weighted->scale_weights(factor) && factor != 1.0) {
        const int e = wcnf_storage::scale_exponent(factor);
        log_core(level_type::info, "parse_cnf_data", __LINE__, [e] {
            return zt::ssb("Fractional soft weights of the file are scaled by 10^%d to whole numbers.", e).c_str();
        });
    }
    const uint64_t received = storage_->get_received_clauses_count();
    const std::string duration = zt::events::timer::get_flex(watch.elapsed_time);
    log_core(level_type::notice, "parse_cnf_data", __LINE__, [&] {
        return zt::ssb("Universal %s parser: parsed <%zu> clauses (data size = %zu). Parsing duration = %s",
                       wcnf_flag_ ? "WCNF" : "CNF", received, static_cast<uint64_t>(n), duration).c_str();
    });
    // An empty formula is valid, with or without a header.
    return true;
}

bool cnf_parser::check_input_data_format(input_sat_format format, const std::string& solver_name) {
    if (wcnf_flag_) {
        if (format == input_sat_format::cnf) {
            log_core(level_type::warning, "check_input_data_format", __LINE__, [&] {
                return zt::ssb("%s solver only solves CNF files! But input WCNF file: <%s>", solver_name, input_.cnf_file_name).c_str();
            });
            return false;
        }
        return format == input_sat_format::wcnf;
    }
    if (format == input_sat_format::cnf) return true;
    if (format == input_sat_format::wcnf) {
        const uint64_t vars = storage_ ? storage_->get_variable_count() : 0;
        const uint64_t cls = storage_ ? storage_->get_clause_count() : 0;
        log_core(level_type::warning, "check_input_data_format", __LINE__, [&] {
            return zt::ssb("WCNF storage will be created (it will fill from CNF storage) {vars=%zu; cls=%zu}.", vars, cls).c_str();
        });
    }
    return false;
}

bool cnf_parser::final_check() {
    if (!storage_) {
        log_core(level_type::error, "final_check", __LINE__, [] { return zt::ssb("CNF storage is null when final check.", "").c_str(); });
        return false;
    }
    const std::string summary = storage_->to_string();
    log_core(level_type::info, "final_check", __LINE__, [&] {
        return zt::ssb("After reading, checking and cleaning %s storage: %s", wcnf_flag_ ? "WCNF" : "CNF", summary).c_str();
    });
    log_core(level_type::info, "final_check", __LINE__, [&] {
        return zt::ssb("Number of bytes that were read from file <%s> = %zu", input_.cnf_file_name, line_start_offset_).c_str();
    });
    return true;
}

} // namespace zt::sat
