// WCNF input of the engine: the file into the CNF reader's storage (the framework reader, or the
// engine's own reader of old and new WCNF and CNF text), and that storage into the MaxSAT formula.
#include <cmath>
#include <cstdlib>

#include "core/c_locale.h"
#include "core/dispatcher.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "engines/dade/engine/dimacs_reader.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/zavi_algorithm.h"
#include "model/dimacs_text.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"

namespace omsat {

namespace {
constexpr const char* c_section_parsing =
    "----- ------------------------------ [SECTION = parsing] --------------------------------------------";
constexpr double c_no_limit = 18446744073709551616.0;
// From this soft weight sum on, costs can no longer be told from the hard marker.
constexpr uint64_t c_weight_sum_limit = 9223372036854775807ULL;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == 11; }
bool is_line_end(int c) { return c == '\n' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Rounded (halves away from zero) and converted; 2^64 and more give 2^64 - 1.
uint64_t round_weight(double w) {
    const double r = std::round(w);
    if (!(r >= 0.0)) return 0;
    if (r >= c_no_limit) return c_no_weight;
    return static_cast<uint64_t>(r);
}

// A positive decimal number: digits, an optional fraction, an optional exponent. 0 when the text
// holds no such number. exact receives a whole number of digits only when it fits 64 bits, else 0.
double read_top_weight(dade::StringBuffer& b, uint64_t& exact) {
    exact = 0;
    std::string text;
    while (!b.at_end() && is_digit(b.peek())) {
        text += static_cast<char>(b.peek());
        b.advance();
    }
    if (!b.at_end() && b.peek() == '.') {
        text += '.';
        b.advance();
        while (!b.at_end() && is_digit(b.peek())) {
            text += static_cast<char>(b.peek());
            b.advance();
        }
    }
    if (!text.empty() && !b.at_end() && (b.peek() == 'e' || b.peek() == 'E')) {
        text += 'e';
        b.advance();
        if (!b.at_end() && (b.peek() == '+' || b.peek() == '-')) {
            text += static_cast<char>(b.peek());
            b.advance();
        }
        bool digits = false;
        while (!b.at_end() && is_digit(b.peek())) {
            text += static_cast<char>(b.peek());
            b.advance();
            digits = true;
        }
        if (!digits) return 0.0;
    }
    if (text.empty() || text == ".") return 0.0;
    if (!b.at_end() && !is_blank(b.peek()) && !is_line_end(b.peek())) return 0.0;
    const double v = zt::cform::strtod(text.c_str(), nullptr);
    if (!(std::isfinite(v) && v > 0.0)) return 0.0;
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        uint64_t whole = 0;
        for (const char d : text) {
            const uint64_t digit = static_cast<uint64_t>(d - '0');
            if (whole > (c_no_weight - digit) / 10) return v;
            whole = whole * 10 + digit;
        }
        exact = whole;
    }
    return v;
}

void header_error(const dade::StringBuffer& buffer) {
    const std::string c = zt::text::shown_char(buffer.peek(), buffer.at_end());
    const int line = buffer.line_number();
    log_line(log_error, "parseMaxSAT_old", __LINE__, [&c, line] {
        return zt::ssb("Parse error (MaxSAT)! {p cnf} Unexpected char: <%s> (line %d)", c, line).c_str();
    });
}
} // namespace

uint64_t parseWeight(dade::StringBuffer& buffer, bool& failed) {
    // A weight (or "h") ends at a blank or a line end: "3-2" or "h1" read in pieces would be
    // another clause.
    const auto ends_here = [&buffer] { return buffer.at_end() || is_blank(buffer.peek()) || is_line_end(buffer.peek()); };
    if (buffer.peek() == 'h') {
        buffer.advance();
        if (ends_here()) return 1;
        failed = true;
        const std::string c = zt::text::shown_char(buffer.peek(), buffer.at_end());
        const int line = buffer.line_number();
        log_line(log_error, "parseWeight", __LINE__, [&c, line] {
            return zt::ssb("Parse error (weight): <h> runs into <%s>: \"h\" stands alone. Line: %d", c, line).c_str();
        });
        return 0;
    }
    while (!buffer.at_end() && ((buffer.peek() >= 9 && buffer.peek() <= 13) || buffer.peek() == ' ')) buffer.advance();
    const auto report = [&buffer] {
        const std::string c = zt::text::shown_char(buffer.peek(), buffer.at_end());
        const int line = buffer.line_number();
        const uint64_t pos = buffer.position();
        log_line(log_error, "parseWeight", __LINE__, [&c, line, pos] {
            return zt::ssb("Parse error (weight): {1..9} Unexpected char: <%s>. Line: %d; file pos: %zd", c, line, pos)
                .c_str();
        });
    };
    if (buffer.at_end() || !is_digit(buffer.peek())) {
        report();
        failed = true;
        if (!buffer.at_end()) buffer.advance();
        return 0;
    }
    uint64_t w = 0;
    while (!buffer.at_end() && is_digit(buffer.peek())) {
        const uint64_t d = static_cast<uint64_t>(buffer.peek() - '0');
        if (w > (c_no_weight - d) / 10) {
            const int line = buffer.line_number();
            log_line(log_error, "parseWeight", __LINE__, [line] {
                return zt::ssb("Parse error (weight): the weight in line %d is above 18446744073709551615.", line).c_str();
            });
            failed = true;
            while (!buffer.at_end() && is_digit(buffer.peek())) buffer.advance();
            return 0;
        }
        w = w * 10 + d;
        buffer.advance();
    }
    if (!ends_here()) {
        report();
        failed = true;
        return 0;
    }
    return w;
}

bool zavi_algorithm_impl::parse_input() {
    log_text(log_notice, "parse_input", __LINE__, c_section_parsing);
    zt::events::timer watch;
    watch.start();
    const bool framework = param_bool(zavi_param::univ_wcnf_parser_use, true);
    const int level = static_cast<int>(param_int(zavi_param::weight_scale_level, 6));
    bool ok = false;
    if (framework) {
        cnf_parser->set_refuse_unheld_weights(true);
        cnf_parser->set_weight_scale_level(level);
        if (cnf_parser->get_storage()) cnf_parser->get_storage()->set_weight_scale_level(level);
        ok = cnf_parser->parse_cnf_data();
    } else {
        ok = parseMaxSAT_old();
    }
    watch.stop();
    const std::string took = zt::events::timer::get_flex(watch.stop_time - watch.start_time);
    log_line(log_info, "parse_input", __LINE__, [&took] { return zt::ssb("File reading and parsing time = %s", took).c_str(); });
    if (ok) return cnf_parser->final_check();
    if (cnf_parser->stopped()) return false;  // the reader logged the stop
    const std::string name = cnf_parser->get_input_data().cnf_file_name;
    log_line(log_error, "parse_input", __LINE__,
             [&name] { return zt::ssb("Parsing WCNF storage failed. File: <%s>", name).c_str(); });
    return false;
}

namespace {
// Literals up to the clause's 0 (not kept). False when the text ends first, or, with one_line, the
// line does (line_end then tells it); a literal that cannot be read leaves the buffer failed.
bool read_literals(dade::StringBuffer& buffer, zt::zt_vector<int>& lits, bool one_line, bool& line_end) {
    line_end = false;
    for (;;) {
        if (one_line) buffer.skip_blanks();
        else buffer.skip_space();
        if (buffer.at_end()) return false;
        if (one_line && is_line_end(buffer.peek())) {
            line_end = true;
            return false;
        }
        const int l = buffer.parseInt();
        if (buffer.failed() || l == 0) return true;
        lits.push_back(l);
    }
}
} // namespace

uint64_t zavi_algorithm_impl::read_clause(dade::StringBuffer& buffer, zt::zt_vector<int>& lits, bool no_weight) {
    lits.clear();
    uint64_t w = 0;
    if (!no_weight) {
        w = parseWeight(buffer, weight_error_);
        if (weight_error_) return 0;
        if (w == 0) {
            const int line = buffer.line_number();
            const uint64_t pos = buffer.position();
            log_line(log_warning, "read_clause", __LINE__, [line, pos] {
                return zt::ssb("Warning when reading value of weight (%s) <= 0. Line: %d; file pos: %zd",
                               zt::sat::weight_to_str(0), line, pos)
                    .c_str();
            });
            // The clause's literals are read and dropped with it: they never start the next item.
            zt::zt_vector<int> dropped;
            if (!buffer.at_end() && !is_line_end(buffer.peek()))
                clause_open_ = !read_literals(buffer, dropped, true, line_ended_);
            return 0;
        }
    }
    // A weighted or "h" clause stands on one line, as the framework's reader reads it; a CNF clause
    // may run over lines.
    clause_open_ = !read_literals(buffer, lits, !no_weight, line_ended_);
    return no_weight ? 0 : w;
}

bool zavi_algorithm_impl::parseMaxSAT_old() {
    zt::events::timer watch;
    watch.start();
    if (!cnf_parser) return false;
    empty_soft_weights_.clear();
    weight_error_ = false;
    dade::StringBuffer buffer(cnf_parser);
    buffer.set_line_number(1);
    if (!cnf_parser->load_cnf_data()) return false;
    const int level = static_cast<int>(param_int(zavi_param::weight_scale_level, 6));
    cnf_parser->set_weight_scale_level(level);
    if (cnf_parser->get_storage()) cnf_parser->get_storage()->set_weight_scale_level(level);
    std::shared_ptr<zt::sat::wcnf_storage> s = cnf_parser->create_wcnf_storage();
    if (!s) return false;
    cnf_parser->set_wcnf_flag(true);
    s->set_weight_limit(c_no_limit);
    // Clauses from this weight on are hard; 0: no top weight, every weight below 2^64 is soft.
    uint64_t threshold = 0;
    bool cnf_mode = false;
    bool header = false;
    uint64_t header_vars = 0, header_clauses = 0;
    // Header-less clause lines are weighted ones in a ".wcnf" file only, as the framework reader
    // takes them; elsewhere they have no header.
    const bool weighted_name = zt::sat::is_wcnf_file_name(cnf_parser->get_input_data().cnf_file_name);
    zt::zt_vector<int> lits;
    const auto store_hard = [&s](const zt::zt_vector<int>& c) {
        // An empty hard clause stays in the stream as a lone 0: the hard part is unsatisfiable.
        for (const int l : c) s->add_int(l);
        s->add_int(0);
    };
    buffer.skip_blanks();
    while (!buffer.at_end()) {
        // Blanks begin no item: a line of blanks is blank, an indented comment a comment.
        buffer.skip_blanks();
        if (buffer.at_end()) break;
        const size_t start = buffer.position();
        const int c = buffer.peek();
        if (is_line_end(c)) {
            buffer.skip_line_ends();
            continue;
        }
        if (c == 'c') {
            buffer.skip_line();
            continue;
        }
        // The SATLIB trailer ends the formula; text after it is not read, with a warning.
        const std::string& text = cnf_parser->get_input_data().cnf_data;
        if (c == '%' && zt::sat::is_trailer_line(text, start)) {
            const zt::sat::trailer_rest rest = zt::sat::rest_after_trailer(text, start);
            if (rest.unread_lines != 0)
                log_line(log_warning, "parseMaxSAT", __LINE__,
                         [&rest] { return zt::ssb("%s", zt::sat::trailer_warning(rest)).c_str(); });
            break;
        }
        if (c == 'p') {
            const size_t at = buffer.position();
            const bool cnf = buffer.match_header("cnf");
            if (!cnf) {
                buffer.rewind(at);
                if (!buffer.match_header("wcnf")) {
                    header_error(buffer);
                    return false;
                }
            }
            buffer.clear_failure();
            const int v = buffer.parseInt();
            const int n = buffer.parseInt();
            if (buffer.failed() || v < 0 || n < 0) {
                header_error(buffer);
                return false;
            }
            header_vars = static_cast<uint64_t>(v);
            header_clauses = static_cast<uint64_t>(n);
            header = true;
            s->set_variable_count(header_vars);
            s->set_clause_count(header_clauses);
            if (cnf) {
                cnf_mode = true;
            } else {
                buffer.skip_blanks();
                if (!buffer.at_end() && !is_line_end(buffer.peek())) {
                    uint64_t exact = 0;
                    const double top = read_top_weight(buffer, exact);
                    if (!(top > 0.0)) {
                        header_error(buffer);
                        return false;
                    }
                    s->set_weight_limit(top);
                    s->set_exact_weight_limit(exact);
                    // A top weight beyond 2^64 - 1 is above every weight this reader takes.
                    threshold = exact != 0 ? exact : top < c_no_limit ? round_weight(std::ceil(top)) : 0;
                }
            }
            buffer.skip_line();
            continue;
        }
        if (!header && !weighted_name) {
            const int line = buffer.line_number();
            log_line(log_error, "parseMaxSAT_old", __LINE__, [line] {
                return zt::ssb("DIMACS format parsing error: header <p cnf> or <p wcnf> not found (line %d).", line).c_str();
            });
            const std::string hint =
                zt::sat::headerless_wcnf_hint(static_cast<char>(c), cnf_parser->get_input_data().cnf_file_name);
            if (!hint.empty()) log_line(log_error, "parseMaxSAT_old", __LINE__, [&hint] { return hint.c_str(); });
            return false;
        }
        buffer.clear_failure();
        clause_open_ = false;
        const bool hard_line = c == 'h' || cnf_mode;
        const uint64_t w = read_clause(buffer, lits, c != 'h' && cnf_mode);
        // A line that cannot be read refuses the file: its error line is logged.
        if (weight_error_ || buffer.failed()) return false;
        for (const int l : lits) {
            if (!header || zt::sat::cnf_storage::magnitude(l) <= header_vars) continue;
            const int line = buffer.line_number();
            log_line(log_error, "parseMaxSAT_old", __LINE__, [l, header_vars, line] {
                return zt::ssb("DIMACS format parsing error: literal <%d> exceeds the number of variables <%zu> from the "
                               "header (line %d).",
                               l, header_vars, line)
                    .c_str();
            });
            return false;
        }
        if (clause_open_) {
            // A clause whose line ends before its 0 is taken as it stands, the last one is closed.
            const int line = buffer.line_number();
            const bool line_end = line_ended_;
            log_line(log_warning, "parseMaxSAT_old", __LINE__, [line, line_end] {
                return (line_end ? zt::ssb("Parsing WCNF warning: clause is not terminated by zero (it is taken as it "
                                           "stands; line %d).",
                                           line)
                                 : zt::ssb("DIMACS format parsing warning: the last clause is not terminated by zero; "
                                           "it is closed (line %d).",
                                           line))
                    .c_str();
            });
            // A weight or an "h" alone on its line, or at the end, adds nothing.
            if (lits.empty() && line_end) continue;
            if (lits.empty()) break;
        }
        if (hard_line) {
            store_hard(lits);
        } else {
            if (w != 0) {
                if (threshold != 0 && w >= threshold) {
                    store_hard(lits);
                } else if (w > c_weight_sum_limit) {
                    const int line = buffer.line_number();
                    log_line(log_error, "parseMaxSAT_old", __LINE__, [w, line] {
                        return zt::ssb("Parsing WCNF error: the soft clause weight %zu in line %d is above "
                                       "9223372036854775807: it cannot be held.", w, line)
                            .c_str();
                    });
                    return false;
                } else if (lits.empty()) {
                    empty_soft_weights_.push_back(w);
                } else {
                    s->add_soft_clause(lits, static_cast<double>(w), w);
                }
            }
        }
        if (buffer.position() == start) buffer.advance();
        buffer.skip_blanks();
    }
    if (!header) {
        s->set_variable_count(s->get_received_variable_max_value());
        s->set_clause_count(s->get_received_clauses_count() + empty_soft_weights_.size());
        header_clauses = s->get_clause_count();
    }
    watch.stop();
    // A header count above the variables used is valid (the witness has that length; larger
    // literals were refused above); a clause count that differs is only reported.
    const uint64_t received = s->get_received_clauses_count() + empty_soft_weights_.size();
    if (header_clauses != received) {
        const std::string error = zt::ssb("wrong number of clauses: clauses from header(%zu) != received clause count(%zu).",
                                          header_clauses, received)
                                      .c_str();
        log_line(log_warning, "parseMaxSAT_old", __LINE__,
                 [&error] { return zt::ssb("DIMACS format MaxSAT parsing warning: %s", error).c_str(); });
    }
    const uint64_t size = cnf_parser->get_input_data().cnf_data.size();
    const std::string took = zt::events::timer::get_flex(watch.stop_time - watch.start_time);
    log_line(log_notice, "parseMaxSAT_old", __LINE__, [received, size, &took] {
        return zt::ssb("MaxSAT %s parser: parsed <%zd> clauses (data size = %zd). Parsing duration = %s", "WCNF", received,
                       size, took)
            .c_str();
    });
    return true;
}

double zavi_algorithm_impl::caller_scale(const zt::sat::wcnf_storage& s) const {
    if (!cnf_storage || !s.get_fractional_mode()) return 1.0;
    // The storage's weights scaled once need no second factor: the largest has the level's digits.
    double factor = 1.0;
    const int level = static_cast<int>(param_int(zavi_param::weight_scale_level, 6));
    if (s.weights_scale_factor(level, factor) && factor != 1.0) {
        const int e = zt::sat::wcnf_storage::scale_exponent(factor);
        log_line(log_info, "fill_maxsat_formula", __LINE__, [e] {
            return zt::ssb("Fractional soft weights of the storage are scaled by 10^%d to whole numbers.", e).c_str();
        });
    }
    s.warn_inexact_weights(factor);
    return factor;
}

bool zavi_algorithm_impl::fill_maxsat_formula(const std::shared_ptr<MaxSATFormula>& formula) {
    std::shared_ptr<zt::sat::cnf_storage> base = cnf_parser ? cnf_parser->get_storage() : nullptr;
    if (!base || !formula) {
        log_text(log_error, "fill_maxsat_formula", __LINE__, "Input CNF storage is invalid (fill).");
        return false;
    }
    std::shared_ptr<zt::sat::wcnf_storage> s = std::dynamic_pointer_cast<zt::sat::wcnf_storage>(base);
    if (!s || s->get_format() != zt::sat::input_sat_format::wcnf) {
        cnf_parser->check_input_data_format(zt::sat::input_sat_format::wcnf, get_name());
        s = cnf_parser->create_wcnf_storage();
        if (!s) {
            log_text(log_error, "fill_maxsat_formula", __LINE__, "Unable to create WCNF storage (fill).");
            return false;
        }
        cnf_parser->set_wcnf_flag(true);
    }
    log_line(log_info, "fill_maxsat_formula", __LINE__,
             [&s] { return zt::ssb(" Maxsat formula : After reading input WCNF storage: %s", s->to_string()).c_str(); });
    MaxSATFormula& f = *formula;
    // Every literal must name a formula variable: the count covers the largest one received too.
    f.raise_var_count(std::max(s->get_variable_count(), s->get_received_variable_max_value()));
    zt::zt_vector<dade::Lit> clause;
    uint64_t hard_added = 0;
    zt::run_stop_poll stop_poll;
    for (const int l : s->get_input_lits()) {
        if (l != 0) {
            clause.push_back(dimacs_to_lit(l));
            continue;
        }
        // Millions of clauses take a while to copy: a stop request ends the filling as it ends the reading.
        if (stop_poll()) {
            formula_stopped_ = true;
            return false;
        }
        if (clause.empty())
            log_text(log_warning, "fill_maxsat_formula", __LINE__, "Input WCNF storage contents two zeros in hard clause!");
        // An empty hard clause is kept: the hard part is then unsatisfiable.
        f.addHardClause(clause);
        ++hard_added;
        clause.clear();
    }
    if (!clause.empty()) {
        log_text(log_warning, "fill_maxsat_formula", __LINE__,
                 "Input WCNF storage: the literals after the last zero form a clause.");
        f.addHardClause(clause);
    }
    if (hard_added != s->get_hard_clauses_count()) {
        const int a = static_cast<int>(hard_added);
        const int b = static_cast<int>(s->get_hard_clauses_count());
        log_line(log_warning, "fill_maxsat_formula", __LINE__,
                 [a, b] { return zt::ssb("WCNF: added hard clauses(%d) != hard clauses count(%d)", a, b).c_str(); });
    }
    // A caller's storage with fractional weights is scaled as the file reader scales its own (here
    // on the values taken; the storage keeps its weights), so that rounding keeps the level's digits
    // of the largest weight. The reader's storage, or one the caller scaled, is scaled already.
    const double scale = caller_scale(*s);
    // Whole-number weights read from the text are taken exactly; others are rounded, and a weight
    // below 1 counts as 1 (a soft clause never loses its weight).
    // A weight read from its text (scaled or not) rounds as the text's value does, exactly: from
    // 2^52 on its double has lost the fraction.
    const int scale_e = zt::sat::wcnf_storage::scale_exponent(scale);
    const auto weight_of = [scale, scale_e](const zt::sat::soft_clause& sc) {
        if (scale == 1.0 && sc.exact_weight != 0) return sc.exact_weight;
        uint64_t rounded = 0;
        if (zt::sat::round_decimal(sc.decimal, scale_e, rounded)) return std::max<uint64_t>(1, rounded);
        return round_weight(std::max(1.0, sc.weight * scale));
    };
    uint64_t m = 0;
    for (const zt::sat::soft_clause& sc : s->get_soft_clauses()) m = std::max(m, weight_of(sc));
    uint64_t M = m;
    if (m == f.hard_weight) M = f.max_weight;
    else f.max_weight = m;
    const uint64_t exact_limit = scale == 1.0 ? s->get_exact_weight_limit() : 0;
    f.hard_weight = exact_limit != 0 ? exact_limit - 1 : round_weight(s->scaled_weight_limit(scale) - 1.0);
    // Rounded, a soft weight just below a scaled top can pass it: the hard weight then rises to the
    // heaviest soft weight, which stays soft.
    if (exact_limit == 0 && s->get_fractional_mode()) {
        for (const zt::sat::soft_clause& sc : s->get_soft_clauses())
            if (sc.weight != 0.0 && !s->at_weight_limit(sc.weight, sc.exact_weight))
                f.hard_weight = std::max(f.hard_weight, weight_of(sc));
    }
    // Without soft clauses the formula is unweighted.
    f.problem_type = M <= 1 ? 0 : 1;
    uint64_t softs_added = 0;
    uint64_t sum = 0;
    bool too_heavy = false;
    const auto add_soft = [&](uint64_t w, const zt::zt_vector<dade::Lit>& lits) {
        if (w > c_weight_sum_limit - sum) too_heavy = true;
        else sum += w;
        // Summed directly: a soft weight may equal the hard weight (top - 1) and still counts.
        f.sum_weights += w;
        f.addSoftClause(w, lits);
        ++softs_added;
    };
    for (const zt::sat::soft_clause& sc : s->get_soft_clauses()) {
        // An empty soft clause (kept by the storage) is always falsified: its weight counts in every cost.
        if (sc.weight == 0.0) continue;
        clause.clear();
        for (const int l : sc.lits) clause.push_back(dimacs_to_lit(l));
        if (!s->at_weight_limit(sc.weight, sc.exact_weight) || M == 1)
            add_soft(weight_of(sc), clause);
        else f.addHardClause(clause);
    }
    // Empty soft clauses are always falsified: their weight counts in every cost.
    clause.clear();
    for (const uint64_t w : empty_soft_weights_) add_soft(w, clause);
    empty_soft_weights_.clear();
    if (too_heavy || sum >= c_weight_sum_limit) {
        log_text(log_error, "fill_maxsat_formula", __LINE__,
                 "The soft weights sum to 9223372036854775807 or more: costs cannot be told from the hard weight.");
        return false;
    }
    if (param_bool(zavi_param::prefatory_use, false) && s->get_prefatory_size() > 0) {
        std::vector<int> values;
        for (const int p : s->get_prefatory_values()) {
            if (static_cast<uint64_t>(std::abs(static_cast<int64_t>(p))) > f.var_count) {
                log_line(log_warning, "fill_maxsat_formula", __LINE__, [p] {
                    return zt::ssb("Prefatory value (%d) names no variable of the formula: ignored.", p).c_str();
                });
                continue;
            }
            values.push_back(p);
        }
        f.set_prefatory_values2(values);
        uint64_t pos = 0;
        for (const int p : values) pos += p > 0 ? 1 : 0;
        const uint64_t n = values.size();
        const uint64_t neg = n - pos;
        log_line(log_info, "fill_maxsat_formula", __LINE__, [n, pos, neg] {
            return zt::ssb(" Maxsat formula : Number of prefatory values = %zd (positive = %zd; negative = %zd)", n, pos, neg)
                .c_str();
        });
    }
    const int added = static_cast<int>(softs_added);
    log_line(log_info, "fill_maxsat_formula", __LINE__, [&f, added] {
        return zt::ssb(" Maxsat formula : {%s}, added soft clauses = %d", f.info_to_string(), added).c_str();
    });
    if (s->is_cleaning_clauses()) s->clear_clauses();
    // A formula without clauses is valid: every assignment is optimal with cost 0.
    return true;
}

} // namespace omsat
