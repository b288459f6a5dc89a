/*
 * Reads DIMACS CNF text held by the framework's parser and turns it into a flat stream of integers
 * in that parser's storage, each clause ended by 0. parse_dimacs loads the text, then walks it
 * with one StringBuffer, whose cursor, line number and failure flag are shared by the skipping,
 * matching and number methods. parseInt returns 0 both for a clause end and for an error, so
 * failed() has to be asked before its result is used. The text must be loaded before the cursor is
 * read, and it is released when the StringBuffer goes out of scope.
 */
#include "engines/dade/engine/dimacs_reader.h"

#include <cmath>
#include <string>

#include "core/static_string.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/gs_solver.h"
#include "model/cnf_parser.h"
#include "model/dimacs_text.h"
#include "core/text_forms.h"

namespace dade {

namespace {

// Not a digit, blank or line end, so those tests simply fail at the end of the text.
constexpr int c_end_char = 0xFF;
// Limits the magnitude for both signs, so -2147483648 is refused although an int32_t could hold
// it.
constexpr int64_t c_max_value = 2147483647;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == 11; }
bool is_line_end(int c) { return c == '\n' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Returns a reference into the parser, so each call sees the text as it is now, including one
// loaded after the StringBuffer was made.
const std::string& text_of(const zt::sat::cnf_parser& parser) { return parser.get_input_data().cnf_data; }

} // namespace

StringBuffer::StringBuffer(const std::shared_ptr<zt::sat::cnf_parser>& parser) : parser_(parser) {}

StringBuffer::~StringBuffer() {
    if (parser_) parser_->get_input_data().release_texts();
}

bool StringBuffer::at_end() const {
    if (!parser_) return true;
    return cursor_ >= text_of(*parser_).size();
}

int StringBuffer::peek() const {
    if (!parser_) return c_end_char;
    const std::string& t = text_of(*parser_);
    // The cast keeps bytes from 0x80 up in 128..255; a plain char may be signed and would give
    // negative values.
    return cursor_ < t.size() ? static_cast<unsigned char>(t[cursor_]) : c_end_char;
}

void StringBuffer::skip_blanks() {
    while (!at_end() && is_blank(peek())) ++cursor_;
}

void StringBuffer::skip_line_ends() {
    while (!at_end() && is_line_end(peek())) {
        ++cursor_;
        ++line_number_;
    }
}

void StringBuffer::skip_space() {
    while (!at_end() && (is_blank(peek()) || is_line_end(peek()))) {
        // The line end has to be counted before the cursor moves, because peek() reads at the
        // cursor.
        if (is_line_end(peek())) ++line_number_;
        ++cursor_;
    }
}

void StringBuffer::skip_line() {
    while (!at_end()) {
        const int c = peek();
        ++cursor_;
        if (c == '\n') {
            ++line_number_;
            return;
        }
    }
}

// On failure the cursor stays at the character that did not fit, which is the one the caller's
// error line then shows.
bool StringBuffer::match_header(const char* kind) {
    if (at_end() || peek() != 'p') return false;
    ++cursor_;
    if (at_end() || (peek() != ' ' && peek() != '\t')) return false;
    while (!at_end() && (peek() == ' ' || peek() == '\t')) ++cursor_;
    return eager_match(kind);
}

bool StringBuffer::eager_match(const char* text) {
    for (; *text != '\0'; ++text) {
        // Both sides are compared as unsigned bytes, since peek() reports 0..255.
        if (at_end() || peek() != static_cast<unsigned char>(*text)) return false;
        ++cursor_;
    }
    return true;
}

int32_t StringBuffer::parseInt(bool plus_sign) {
    // Blanks and line ends may mix: a clause continued on an indented line stays valid DIMACS.
    skip_space();
    bool negative = false;
    // A literal has no '+' in DIMACS (every reader here refuses "+1"); an exponent may.
    if (!at_end() && ((plus_sign && peek() == '+') || peek() == '-')) {
        negative = peek() == '-';
        ++cursor_;
    }
    // Leaves the cursor on the offending character and returns 0. The flag stays set through later
    // calls until clear_failure().
    const auto reject = [this] {
        failed_ = true;
        const std::string c = zt::text::shown_char(peek(), at_end());
        const int32_t line = line_number_;
        // The end counts as text here; otherwise the 0xFF reported there would be logged as a
        // foreign byte.
        const bool text = at_end() || zt::sat::is_dimacs_text_byte(static_cast<unsigned char>(peek()));
        log_line(log_error, "parseInt", __LINE__, [&c, line, text] {
            if (!text)
                return zt::ssb("DIMACS format parsing error: byte <%s> in line %d is not DIMACS text!", c, line).c_str();
            return zt::ssb("Parse error (parseInt)! {1..9} Unexpected char: %s (line %d)", c, line).c_str();
        });
        return 0;
    };
    if (at_end() || !is_digit(peek())) return reject();
    int64_t value = 0;
    while (!at_end() && is_digit(peek())) {
        // Cannot overflow: value is at most 2147483647 before this step, and ten times that plus 9
        // fits easily in 64 bits. For "-12" it goes 1, 12, and the sign is applied on return.
        value = value * 10 + (peek() - '0');
        if (value > c_max_value) {
            // The rest of the number is consumed so a caller that goes on never meets its digits again.
            while (!at_end() && is_digit(peek())) ++cursor_;
            failed_ = true;
            const int32_t line = line_number_;
            log_line(log_error, "parseInt", __LINE__,
                     [line] { return zt::ssb("Parse error (parseInt)! Number out of range (line %d)", line).c_str(); });
            return 0;
        }
        ++cursor_;
    }
    // A number ends at a blank, a line end or the end of the text: "1-2" or "3x" is no token of
    // the format, and read in pieces it would be other numbers.
    if (!at_end() && !is_blank(peek()) && !is_line_end(peek())) return reject();
    return static_cast<int32_t>(negative ? -value : value);
}

// Example: "1.5e2" gives first = 1, fraction = 0.5 and exponent = 2, so 1.5 * 100 = 150. A leading
// 0 is refused, while the digits after the point may be missing, as in "1.e2".
double StringBuffer::parseDouble() {
    if (at_end()) return 0.0;
    skip_blanks();
    skip_line_ends();
    if (at_end()) return 0.0;
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++cursor_;
    }
    const auto reject = [this](const char* format) {
        failed_ = true;
        const std::string c = zt::text::shown_char(peek(), at_end());
        log_line(log_error, "parseDouble", __LINE__, [format, &c] { return zt::ssb(format, c).c_str(); });
        return 0.0;
    };
    if (at_end() || peek() < '1' || peek() > '9')
        return reject("Parse error (parseDouble)! {1..9} Unexpected char: <%s>");
    const double first = peek() - '0';
    ++cursor_;
    if (at_end() || peek() != '.') return reject("Parse error (parseDouble)! {.} Unexpected char: <%s>");
    ++cursor_;
    double fraction = 0.0;
    double weight = 0.1;
    while (!at_end() && is_digit(peek())) {
        fraction += (peek() - '0') * weight;
        // Each further digit counts a tenth of the one before: 0.1, 0.01 and so on.
        weight /= 10.0;
        ++cursor_;
    }
    if (at_end() || peek() != 'e') return reject("Parse error (parseDouble)! {e} Unexpected char: %s");
    ++cursor_;
    const int32_t exponent = parseInt(true);
    // parseInt's 0 would otherwise pass for a valid exponent and yield first + fraction as the
    // result.
    if (failed_) return 0.0;
    const double value = (first + fraction) * std::pow(10.0, exponent);
    return negative ? -value : value;
}

bool parse_dimacs(const std::shared_ptr<zt::sat::cnf_parser>& parser) {
    if (!parser) return false;
    // Made before the text is loaded, so that its destructor releases the texts on every return
    // below, a failed load included.
    StringBuffer in(parser);
    in.set_line_number(1);
    const bool loaded = parser->load_cnf_data();
    if (!loaded) return false;
    const std::shared_ptr<zt::sat::cnf_storage> storage = parser->get_storage();
    if (!storage) return false;
    // Done only after a successful load, so this function does not reset the storage when the file
    // cannot be read.
    storage->reset_data();
    zt::sat::cnf_storage& st = *storage;

    int64_t header_vars = 0;
    int64_t header_clauses = 0;
    const auto header_error = [&in](const char* desc) {
        const std::string c = zt::text::shown_char(in.peek(), in.at_end());
        const int32_t line = in.line_number();
        const size_t pos = in.position();
        log_line(log_error, "parse_dimacs", __LINE__, [&c, line, pos, desc] {
            const std::string info = zt::ssb("{Line number <%d>; pos in line <%zd>; file global pos <%zd>; line data \"%s\"; err desc <%s> }",
                                             line, static_cast<size_t>(0), pos, "", desc).c_str();
            return zt::ssb("Parsing DIMACS header: instead of <p cnf> there is unexpected char <%s>. __ Info: %s", c, info).c_str();
        });
        return false;
    };

    // Each pass starts between clauses, because the clause branch reads on to the closing 0. A
    // comment line inside an unfinished clause therefore reaches parseInt and fails the read.
    while (!in.at_end()) {
        // Blank lines of any blanks, between lines or at the end, start no clause.
        in.skip_space();
        if (in.at_end()) break;
        // A '%' that does not begin a trailer falls to the clause branch, where parseInt rejects
        // it.
        const int c = in.peek();
        if (c == 'c') {
            in.skip_line();
        } else if (c == '%' && zt::sat::is_trailer_line(text_of(*parser), in.position())) {
            // The SATLIB trailer ends the formula; text after it is not read, with a warning.
            const zt::sat::trailer_rest rest = zt::sat::rest_after_trailer(text_of(*parser), in.position());
            if (rest.unread_lines != 0)
                log_line(log_warning, "parse_dimacs", __LINE__,
                         [&rest] { return zt::ssb("%s", zt::sat::trailer_warning(rest)).c_str(); });
            break;
        } else if (c == 'p') {
            if (!in.match_header("cnf")) return header_error("");
            const int32_t vars = in.parseInt();
            // After a bad first count the second is not tried, so the cursor still marks the
            // character to report.
            const int32_t clauses = in.failed() ? 0 : in.parseInt();
            if (in.failed()) return header_error("the header counts are not numbers");
            // parseInt accepts a minus sign, and a negative count would become a huge number in
            // the unsigned casts below.
            if (vars < 0 || clauses < 0) return header_error("the header counts are negative");
            header_vars = vars;
            header_clauses = clauses;
            st.set_variable_count(static_cast<uint64_t>(vars));
            st.set_clause_count(static_cast<uint64_t>(clauses));
            log_line(log_info, "parse_dimacs", __LINE__, [vars, clauses] {
                return zt::ssb("Parsed header <p cnf %d %u> : variables = %d, clauses = %d ", vars,
                               static_cast<uint32_t>(clauses), vars, clauses).c_str();
            });
        } else {
            for (;;) {
                in.skip_space();
                // Cannot hold on the first turn, as the outer loop has just seen a character. At
                // least one nonzero literal was stored, so the added 0 closes a real clause and
                // does not create an empty one.
                if (in.at_end()) {
                    // A last clause without its 0 is closed, as every DIMACS reader here does.
                    const int32_t line = in.line_number();
                    log_line(log_warning, "parse_dimacs", __LINE__, [line] {
                        return zt::ssb("DIMACS format parsing warning: the last clause is not terminated by zero; it is "
                                       "closed (line %d).",
                                       line)
                            .c_str();
                    });
                    st.add_int(0);
                    break;
                }
                const int32_t lit = in.parseInt();
                if (in.failed()) return false;
                // With "p cnf 3 1", literal -4 has magnitude 4 > 3 and is refused. Before any
                // header the limit is 0, so only a lone 0 passes. Literals stored earlier stay in
                // the storage, so callers must go by the result.
                if (lit != 0 && zt::sat::cnf_storage::magnitude(lit) > static_cast<uint64_t>(header_vars)) {
                    const int32_t line = in.line_number();
                    log_line(log_error, "parse_dimacs", __LINE__, [lit, header_vars, line] {
                        return zt::ssb("DIMACS format parsing error: literal <%d> exceeds the number of variables <%zd> from the header (line %d).",
                                       lit, header_vars, line).c_str();
                    });
                    return false;
                }
                // The 0 is stored too: "1 -2 0" becomes 1, -2, 0, and a lone 0 is an empty clause.
                st.add_int(lit);
                if (lit == 0) break;
            }
        }
    }

    // Filled only by the variable check, the one mismatch that fails the read; more declared than
    // used variables leave it empty.
    std::string desc;
    if (header_vars < static_cast<int64_t>(st.get_received_variable_max_value())) {
        desc = zt::ssb("wrong number of variables: vars from header(%d) != received variable count(%d).",
                       static_cast<int>(header_vars), static_cast<int>(st.get_received_variable_max_value())).c_str();
    } else if (static_cast<uint64_t>(header_clauses) != st.get_received_clauses_count()) {
        // A clause count that differs from the clauses read is tolerated: the clauses are all kept.
        const std::string text = zt::ssb("wrong number of clauses: clauses from header(%d) != received clause count(%zd).",
                                         static_cast<int>(header_clauses), st.get_received_clauses_count()).c_str();
        log_line(log_warning, "parse_dimacs", __LINE__,
                 [&text] { return zt::ssb("DIMACS format parsing warning: %s", text).c_str(); });
        return true;
    }
    if (!desc.empty()) {
        log_line(log_warning, "parse_dimacs", __LINE__,
                 [&desc] { return zt::ssb("DIMACS format parsing warning: %s", desc).c_str(); });
        return false;
    }
    return loaded;
}

// The dade:: prefix is needed: the bare name would find this member, which takes no argument. An
// empty cnf_parser_ gives false.
bool gs_solver::parse_dimacs() { return dade::parse_dimacs(cnf_parser_); }

} // namespace dade
