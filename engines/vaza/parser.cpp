/*
 * Turns DIMACS text, plain or with cubes, and witness text into solver data, one character at a
 * time. parse_dimacs and parse_solution load a text through init_text, then drive a non-profiled
 * routine that pulls characters from next(), the one place that moves the position and line count
 * forward step by step. The number readers take the current character by reference and hand back
 * the first one they did not use, so callers go on from there. Clauses go to the reader's storage,
 * cubes to the solver and witness values to External. A syntax error leaves its message in error_
 * and travels up as false to the entry point, which logs it with the position.
 */
#include "engines/vaza/parser.h"

#include "core/base_time.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/dimacs_text.h"

#include <algorithm>
#include <cstring>

namespace vaza {

namespace {
// The 0 that next() returns at the end is neither space nor digit, so loops over either class stop
// there by themselves.
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
// Overflow test of the 31-bit accumulation before adding digit d.
bool too_large(unsigned value, int d) { return value > 214748364u || 10u * value > 2147483647u - static_cast<unsigned>(d); }
} // namespace

// Mode 3 demands exact header spacing and no blank lines before the header. Mode 0 lets literals
// raise the variable count; in other modes a literal above the header's count is an error.
Parser::Parser(cd_solver& solver, const std::shared_ptr<zt::sat::cnf_parser>& reader, bool accept_cubes, int mode)
    : solver_(solver), reader_(reader), accept_cubes_(accept_cubes), mode_(mode) {}

// text_ points into the reader's input data, so the texts stay loaded for as long as the parser
// lives. A parser without a reader has nothing to release.
Parser::~Parser() {
    if (reader_) reader_->get_input_data().release_texts();
}

// Returns 0 at the end of the text and also for a NUL byte; callers that must tell them apart
// compare pos_ with the text size. At the end pos_ stays put, so further calls keep returning 0.
// The unsigned cast keeps bytes above 127 from turning negative.
int Parser::next() {
    if (pos_ >= text_->size()) return 0;
    const int c = static_cast<unsigned char>((*text_)[pos_++]);
    if (c == '\n') {
        ++line_;
        line_start_ = pos_;
    }
    return c;
}

// The second argument separates the real end of the text from a NUL byte, since both arrive as 0.
std::string Parser::shown(int c) const { return zt::text::shown_char(c, c == 0 && pos_ >= text_->size()); }

// Returns false so that a caller can record the message and leave in one statement.
bool Parser::fail(const std::string& message) {
    error_ = message;
    return false;
}

// Loads one text of the framework reader (through `load`) and starts reading it from the top.
bool Parser::init_text(std::string& text, bool (zt::sat::cnf_parser::*load)(), const char* failure,
                       const std::string& file_name) {
    // The address is taken before loading; it is that of the string object itself, so text_ sees
    // whatever load puts there.
    text_ = &text;
    pos_ = line_start_ = 0;
    line_ = 1;
    error_.clear();
    if (!((*reader_).*load)()) {
        // A read a stop request ended is the stop (the reader logged it), no failure.
        if (!reader_->stopped())
            log_line(log_warning, "init_text", __LINE__,
                     [failure, &file_name] { return zt::ssb(failure, file_name.c_str()).c_str(); });
        return false;
    }
    return true;
}

bool Parser::init_cnf() {
    zt::input_data& in = reader_->get_input_data();
    return init_text(in.cnf_data, &zt::sat::cnf_parser::load_cnf_data, "Unable to read all data from file: <%s>",
                     in.cnf_file_name);
}

bool Parser::init_slt() {
    zt::input_data& in = reader_->get_input_data();
    return init_text(in.solution_data, &zt::sat::cnf_parser::load_slt_data,
                     "Unable to read all data from Solution (witness) file: <%s>", in.solution_file_name);
}

// On entry ch is the first character of the literal, on success the one that ended it; lit is
// written only on success. "-12 " runs value through 1 and 12, gives lit -12 and leaves ch at the
// space.
bool Parser::parse_lit(int& ch, int& lit, unsigned& max_var, int mode) {
    if (ch == 'a') return fail("expected not 'a'");
    int sign = 1;
    if (ch == '-') {
        ch = next();
        if (!is_digit(ch)) return fail(zt::ssb("{%s} - expected digit after '-'", shown(ch)).c_str());
        sign = -1;
    } else if (!is_digit(ch)) {
        return fail(zt::ssb("{%s} - expected digit or '-'", shown(ch)).c_str());
    }
    unsigned value = 0;
    while (is_digit(ch)) {
        const int d = ch - '0';
        // The check comes before the multiplication, so value never wraps and its negation fits an
        // int. From 214748364 a further 7 passes and gives 2147483647, while an 8 is refused.
        if (too_large(value, d)) return fail(zt::ssb("{%s} - literal too large (%d)", shown(ch), static_cast<int>(value)).c_str());
        value = 10 * value + static_cast<unsigned>(d);
        ch = next();
    }
    // Drops the carriage return of a CRLF line end, so callers see the newline itself in ch.
    if (ch == '\r') ch = next();
    // A 'c' directly after the number is let through as the start of a comment; the caller has to
    // skip or reject it.
    if (ch != 0 && ch != ' ' && ch != '\t' && ch != '\n' && ch != 'c')
        return fail(zt::ssb("expected white space after <%d>. Symbol: <%s>", sign * static_cast<int>(value), shown(ch)).c_str());
    // With max_var 5, literal -7 raises it to 7 in mode 0 and fails in the others.
    if (value > max_var) {
        if (mode != 0)
            return fail(zt::ssb("literal <%d> exceeds maximum variable <%d>", sign * static_cast<int>(value),
                                static_cast<int>(max_var))
                            .c_str());
        max_var = value;
    }
    lit = sign * static_cast<int>(value);
    return true;
}

// Zero is accepted as well, which "p cnf 0 0" needs. ch must already hold the first digit and ends
// on the first character after the number.
bool Parser::parse_positive_int(int& ch, unsigned& value, const char* name) {
    if (!is_digit(ch)) return fail(zt::ssb("{%s} - is not digit", shown(ch)).c_str());
    value = 0;
    while (is_digit(ch)) {
        const int d = ch - '0';
        if (too_large(value, d)) return fail(zt::ssb("{%s} - too large <%s> in header", shown(ch), name).c_str());
        value = 10 * value + static_cast<unsigned>(d);
        ch = next();
    }
    return true;
}

// Skips to the end of the line; with a message, the end of the text inside the comment fails.
bool Parser::skip_comment(const char* eof_message) {
    // With a null message a 0 counts as success, so those callers then test pos_ to learn whether
    // the text is used up.
    for (;;) {
        const int c = next();
        if (c == '\n') return true;
        if (c == 0) return eof_message == nullptr ? true : fail(eof_message);
    }
}

// Works in three stages: header, clauses, then cubes if the header was "p inccnf". On success
// max_var and clauses hold the counts for parse_dimacs to store. Without a storage it fails with
// no message.
bool Parser::parse_dimacs_non_profiled(unsigned& max_var, unsigned& clauses) {
    const std::shared_ptr<zt::sat::cnf_storage>& storage = reader_->get_storage();
    if (!storage) return false;
    max_var = clauses = 0;
    const uint64_t started = now_us();
    // A local copy, because an incremental header switches the rest of this read to mode 0.
    int mode = mode_;
    int ch;
    for (;;) {
        // A text of comment and blank lines only (or none at all) is the empty formula, as a header
        // "p cnf 0 0" alone.
        if (pos_ >= text_->size()) {
            // Both counts are still 0 here, so parse_dimacs stores the empty formula along its
            // ordinary header path.
            inccnf_ = false;
            solver_.incremental = false;
            return true;
        }
        ch = next();
        // The end of the text was tested above, so a 0 at this point is a NUL byte.
        if (ch == 0) return fail("expected <c> or <p>");
        if (ch == '\n') {
            if (mode == 3) return fail("expected <c> or <p>");
            continue;
        }
        if ((ch == ' ' || ch == '\t' || ch == '\r') && mode != 3) continue;
        if (ch == 'c') {
            // The last comment may end the text without its line end; a NUL byte in it may not.
            if (!skip_comment("unexpected end-of-file in header comment")) {
                if (pos_ < text_->size()) return false;
                error_.clear();
            }
            continue;
        }
        if (ch == 'p') break;
        return fail("expected <c> or <p>");
    }
    bool inccnf = false;
    // Matches the rest of a keyword character by character, keeping the last match for the
    // message. For "p cnx" the rest is "nf ": 'n' matches, then 'x' gives "expected <f> after
    // <n>".
    auto keyword_rest = [this](const char* rest, int previous) {
        for (const char* e = rest; *e; ++e) {
            const int c = next();
            if (c != *e) {
                if (*e == ' ') return fail(zt::ssb("{%s} - expected space after <%c>", shown(c), previous).c_str());
                return fail(zt::ssb("{%s} - expected <%c> after <%c>", shown(c), *e, previous).c_str());
            }
            previous = c;
        }
        return true;
    };
    const char* bad_keyword = solver_.incremental ? "expected 'c' or 'i' after 'p '" : "expected 'c' after 'p '";
    if (mode != 3) {
        ch = next();
        if (ch != ' ' && ch != '\t') return fail("expected white space after 'p'");
        while (ch == ' ' || ch == '\t') ch = next();
        if (ch == 'c') {
            if (next() != 'n') return fail("expected 'n' after 'p c'");
            if (next() != 'f') return fail("expected 'f' after 'p cn'");
            ch = next();
            // Newlines count as space here, so outside mode 3 the two numbers may stand on later
            // lines.
            if (!is_space(ch)) return fail("expected space after 'p cnf'");
            while (is_space(ch)) ch = next();
            if (!is_digit(ch)) return fail("expected digit after 'p cnf '");
            if (!parse_positive_int(ch, max_var, "<max-var>")) return false;
            if (!is_space(ch)) return fail(zt::ssb("expected space after 'p cnf %d'", static_cast<int>(max_var)).c_str());
            while (is_space(ch)) ch = next();
            if (!is_digit(ch))
                return fail(zt::ssb("expected digit after 'p cnf %d '", static_cast<int>(max_var)).c_str());
            if (!parse_positive_int(ch, clauses, "<num-clauses>")) return false;
            // Trailing blanks are allowed but the newline is required: a header that ends the text
            // without one fails.
            while (ch != '\n') {
                if (ch == 0 || !is_space(ch))
                    return fail(zt::ssb("expected new-line after 'p cnf %d %d'", static_cast<int>(max_var),
                                        static_cast<int>(clauses))
                                    .c_str());
                ch = next();
            }
        } else if (ch == 'i' && solver_.incremental) {
            if (!keyword_rest("nccnf", 'i')) return false;
            ch = next();
            while (ch != '\n') {
                if (ch == 0 || !is_space(ch)) return fail("expected new-line after 'p inccnf'");
                ch = next();
            }
            inccnf = true;
        } else {
            return fail(bad_keyword);
        }
    } else {
        // Single spaces only from here on, and the newline must follow the last digit at once, so
        // a CRLF header is refused in mode 3.
        if (next() != ' ') return fail("expected space after 'p'");
        ch = next();
        if (ch == 'c') {
            if (!keyword_rest("nf ", 'c')) return false;
            ch = next();
            if (!is_digit(ch)) return fail(zt::ssb("{%s} - is not digit", shown(ch)).c_str());
            if (!parse_positive_int(ch, max_var, "<max-var>")) return false;
            if (ch != ' ') return fail(zt::ssb("expected ' ' after 'p cnf %d'", static_cast<int>(max_var)).c_str());
            ch = next();
            if (!is_digit(ch)) return fail(zt::ssb("expected digit after 'p cnf <%d> '", static_cast<int>(max_var)).c_str());
            if (!parse_positive_int(ch, clauses, "<num-clauses>")) return false;
            if (ch != '\n')
                return fail(zt::ssb("expected new-line after 'p cnf %d %d'", static_cast<int>(max_var),
                                    static_cast<int>(clauses))
                                .c_str());
        } else if (ch == 'i' && solver_.incremental) {
            if (!keyword_rest("nccnf", 'i')) return false;
            if (next() != '\n') return fail("expected new-line after 'p inccnf'");
            inccnf = true;
        } else {
            return fail(bad_keyword);
        }
    }
    // Every literal and terminating zero takes two characters at least: the text bounds the stream,
    // whatever count the header declares.
    if (!inccnf && mode != 0)
        storage->reserve_input_lits(std::min<uint64_t>(static_cast<uint64_t>(clauses) * 4, text_->size() / 2 + 1));
    // An incremental header declares no variable count, so max_var starts at 0 and has to grow
    // with the literals.
    if (inccnf) mode = 0;
    inccnf_ = inccnf;

    // Up to here the flag says whether "p inccnf" is accepted; from here on it says whether cubes
    // were read. It therefore must not be cleared before the header has been parsed.
    solver_.incremental = false;
    // lit outlives each pass: nonzero means the current clause is still open. "1 -2 0" sends 1, -2
    // and 0 to the storage, raises counter to 1 and leaves lit at 0.
    int lit = 0;
    unsigned counter = 0;
    bool cubes_follow = false;
    for (;;) {
        ch = next();
        if (ch == 0) break;
        if (ch == '\n' || ch == ' ' || ch == '\t' || ch == '\r') continue;
        if (ch == 'c') {
            skip_comment(nullptr);
            if (pos_ >= text_->size()) break;
            continue;
        }
        // Cubes may start only after a closed clause. Without an incremental header an 'a' falls
        // through to parse_lit, which rejects it.
        if (ch == 'a' && inccnf) {
            if (lit != 0) return fail("last clause without terminating '0'");
            cubes_follow = true;
            break;
        }
        // The SATLIB trailer ends the formula; text after it is not read, with a warning.
        if (ch == '%' && zt::sat::is_trailer_line(*text_, pos_ - 1)) {
            // next() has already stepped past the '%', so its own index is pos_ - 1.
            const zt::sat::trailer_rest rest = zt::sat::rest_after_trailer(*text_, pos_ - 1);
            if (rest.unread_lines != 0)
                log_line(log_warning, "parse_dimacs_non_profiled", __LINE__,
                         [&rest] { return zt::ssb("%s", zt::sat::trailer_warning(rest)).c_str(); });
            pos_ = text_->size();
            break;
        }
        if (!parse_lit(ch, lit, max_var, mode)) return false;
        // A comment glued to a literal needs its line end, unlike one that starts on its own,
        // which may finish the text.
        if (ch == 'c' && !skip_comment("unexpected end-of-file in comment")) return false;
        storage->add_int(lit);
        if (lit == 0) ++counter;
        if (ch == 0) break;
    }
    if (lit != 0) {
        // A last clause without its 0 is closed, as every DIMACS reader here does.
        const int line = static_cast<int>(line_);
        log_line(log_warning, "parse_dimacs_non_profiled", __LINE__, [line] {
            return zt::ssb("DIMACS format parsing warning: the last clause is not terminated by zero; it is closed (line %d).",
                           line)
                .c_str();
        });
        // The added zero counts as a clause end too, so the comparison with the header includes
        // the closed clause.
        storage->add_int(0);
        ++counter;
    }
    // A clause count that differs from the header's is warned about, and every clause given kept;
    // parse_dimacs then warns of the counts.
    if (!inccnf && mode != 0 && counter != clauses) {
        // The count at the first clause beyond the header's.
        const std::string problem = counter > clauses
                                        ? std::string(zt::ssb("too many clauses (parsed = %d)", static_cast<int>(clauses + 1u)).c_str())
                                        : std::string("clause missing");
        // With 3 clauses in the header and 5 given, this reports 4, the first one too many; the
        // warning in parse_dimacs carries the full 5.
        log_line(log_warning, "parse_dimacs_non_profiled", __LINE__, [&problem] {
            return zt::ssb("DIMACS format parsing warning: %s", problem.c_str()).c_str();
        });
    }

    const uint64_t elapsed = now_us() - started;
    const std::string took = duration_text(elapsed);
    const int parsed = static_cast<int>(counter);
    log_line(log_info, "parse_dimacs_non_profiled", __LINE__, [parsed, &took] {
        return zt::ssb("parsed <%d> clauses in <%s> process time", parsed, took.c_str()).c_str();
    });
    // Without cubes, or when they are not wanted, reading stops here: text after the first 'a'
    // stays unread and incremental remains false.
    if (!cubes_follow || !accept_cubes_) {
        if (inccnf) clauses = counter;
        return true;
    }
    solver_.incremental = true;
    // Cubes are appended to one flat list, each closed by its 0: "a 1 -2 0 a 3 0" becomes 1, -2,
    // 0, 3, 0.
    std::vector<int>& cubes = solver_.cubes;
    bool in_cube = true; // after the first 'a'
    for (;;) {
        ch = next();
        if (ch == 0) {
            if (in_cube) return fail("last cube without terminating '0'");
            break;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
        if (ch == 'c') {
            skip_comment(nullptr);
            if (pos_ >= text_->size()) {
                if (in_cube) return fail("last cube without terminating '0'");
                break;
            }
            continue;
        }
        // Between cubes only blanks, comments and the next 'a' may appear.
        if (!in_cube) {
            if (ch == 'a') {
                in_cube = true;
                continue;
            }
            return fail("expected 'a' or end-of-file after zero");
        }
        // Mode 0 lets a cube name a variable that no clause uses, and max_var grows to cover it.
        if (!parse_lit(ch, lit, max_var, 0)) return false;
        if (ch == 'c' && !skip_comment("unexpected end-of-file in comment")) return false;
        cubes.push_back(lit);
        // The zero is tested before the end of the text, so a final 0 needs no newline after it.
        if (lit == 0) in_cube = false;
        else if (ch == 0) return fail("last cube without terminating '0'");
    }
    clauses = counter;
    return true;
}

// pos_ counts the characters consumed, so the last one read lies at pos_ - 1.
std::string Parser::position_report() const {
    return zt::ssb("{Line number <%d>; pos in line <%zd>; file global pos <%zd>; line data \"%s\"; err desc <%s> }", line_,
                   pos_ - line_start_, pos_, "", error_.c_str())
        .c_str();
}

// A failed load returns without the parsing error below, since init_text has already dealt with
// it.
bool Parser::parse_dimacs() {
    if (!init_cnf()) return false;
    solver_.get_internal()->start(profile_module::parse);
    unsigned max_var = 0, clauses = 0;
    const bool ok = parse_dimacs_non_profiled(max_var, clauses);
    // Stops the profile before looking at the result, so a failed parse does not leave it running.
    solver_.get_internal()->stop(profile_module::parse);
    const std::shared_ptr<zt::sat::cnf_storage>& storage = reader_->get_storage();
    if (ok && storage) {
        // The maximum matters when cubes reach beyond the clauses: with clauses up to variable 4
        // and a cube on 9, max_var is 9 and so is the stored count.
        if (inccnf_) {
            // No counts in the header: the storage takes what was read.
            storage->set_variable_count(std::max<uint64_t>(max_var, storage->get_received_variable_max_value()));
            storage->set_clause_count(storage->get_received_clauses_count());
            return true;
        }
        // In mode 0 this may exceed the header's number: literal 7 under a header of 3 stores 7.
        storage->set_variable_count(max_var);
        storage->set_clause_count(clauses);
        const auto warn = [](const std::string& problem) {
            log_line(log_warning, "parse_dimacs", __LINE__,
                     [&problem] { return zt::ssb("DIMACS format parsing warning: %s", problem.c_str()).c_str(); });
        };
        // The reader never lets a literal exceed the header's count, so a difference means variables
        // the clauses do not use: valid, and the header's count stays the witness length.
        if (max_var != storage->get_received_variable_max_value()) {
            warn(zt::ssb("wrong number of variables: vars from header(%d) != received variable count(%d).",
                         static_cast<int>(max_var), static_cast<int>(storage->get_received_variable_max_value()))
                     .c_str());
        }
        // A header clause count that differs from the clauses given is warned about, and every
        // clause given is kept, as on every DIMACS reader here.
        if (clauses != storage->get_received_clauses_count())
            warn(zt::ssb("wrong number of clauses: clauses from header(%d) != received clause count(%zd).",
                         static_cast<int>(clauses), static_cast<size_t>(storage->get_received_clauses_count()))
                     .c_str());
        return true;
    }
    // A missing storage also ends here, with an empty error description.
    const std::string name = reader_->get_input_data().cnf_file_name;
    const std::string report = position_report();
    log_line(log_error, "parse_dimacs", __LINE__, [&name, &report] {
        return zt::ssb("Parsing error in file: <%s> __ Info: %s", name.c_str(), report.c_str()).c_str();
    });
    return false;
}

// Expects comments, one 's' line, then 'v' lines. The vector is sized from External's max_var, so
// the formula's variable count must be known first; the extra slot lets variables index it from 1.
bool Parser::parse_solution_non_profiled() {
    External& ext = *solver_.get_external();
    ext.create_solution_vector(static_cast<size_t>(ext.max_var) + 1);
    size_t counter = 0;
    int ch;
    for (;;) {
        ch = next();
        if (ch == 0) return fail("missing 's' line");
        if (ch == 'c') {
            if (!skip_comment("unexpected end-of-file in comment")) return false;
            continue;
        }
        if (ch == 's') break;
        return fail("expected 'c' or 's'");
    }
    next(); // separator
    std::string word;
    for (ch = next(); ch != 0 && ch != ' ' && ch != '\r' && ch != '\n'; ch = next()) word += static_cast<char>(ch);
    if (word.find("SATISFIABLE") == std::string::npos && word.find("OPTIMUM_FOUND") == std::string::npos) {
        error_.clear();
        return false;
    }
    // Moves on to the line break, because the value loop takes the next character as the start of
    // a line.
    if (ch == ' ' || ch == '\r') {
        while (ch == ' ' || ch == '\r') ch = next();
    }
    // Value lines.
    for (;;) {
        ch = next();
        if (ch != 'v') return fail("expected 'v' at start-of-line");
        next(); // separator
        // A 'v' line without a literal ends the witness just as a 0 does.
        bool read_on_line = false;
        for (;;) {
            ch = next();
            if (ch == ' ' || ch == '\t') continue;
            if (ch == 0 || ch == '0') return finish_solution(counter);
            if (ch == '\n') {
                if (!read_on_line) return finish_solution(counter);
                break;
            }
            int lit = 0;
            // A throwaway bound: in mode 0 parse_lit accepts a variable of any size, and the
            // result of set_solution_value decides whether it is counted.
            unsigned scratch = 0;
            if (!parse_lit(ch, lit, scratch, 0)) return false;
            if (ch == 'c') return fail("unexpected comment");
            // A leading '0' was handled above, so zero gets here only as "-0".
            if (lit == 0) return finish_solution(counter);
            const size_t v = static_cast<size_t>(std::abs(lit));
            // A repeated variable is an error even with the same sign, as in "v 3 3 0".
            if (ext.get_solution_value(v) != 0)
                return fail(zt::ssb("variable <%d> occurs twice", static_cast<int>(v)).c_str());
            if (ext.set_solution_value(v, lit > 0 ? 1 : -1)) ++counter;
            read_on_line = true;
            if (ch == 0) return finish_solution(counter);
            // parse_lit has already consumed the newline, so the line must end here; otherwise the
            // 'v' of the next line would be read as a literal. "v 1 -2" followed by "v 3 0" gives
            // three values.
            if (ch == '\n') break;
        }
    }
}

// A partial witness still succeeds; 3 values for 4 variables are logged as 75.00%. The test on n
// avoids a division by zero for an empty formula.
bool Parser::finish_solution(size_t counter) {
    const int n = solver_.get_external()->max_var;
    const double pct = n > 0 ? 100.0 * static_cast<double>(counter) / n : 0.0;
    log_line(log_info, "parse_solution_non_profiled", __LINE__,
             [counter, pct] { return zt::ssb("Parsed <%zd> solution values %.2f%%", counter, pct).c_str(); });
    return true;
}

bool Parser::parse_solution() {
    if (!init_slt()) return false;
    solver_.get_internal()->start(profile_module::parse);
    const bool ok = parse_solution_non_profiled();
    solver_.get_internal()->stop(profile_module::parse);
    if (ok) return true;
    const std::string name = reader_->get_input_data().solution_file_name;
    const std::string report = position_report();
    log_line(log_error, "parse_solution", __LINE__, [&name, &report] {
        return zt::ssb("Parsing solution error in file: <%s> __ Info: %s", name.c_str(), report.c_str()).c_str();
    });
    return false;
}

// The parser dies on return and releases the texts, so what remains is in the storage and the
// solver.
bool read_own_dimacs(cd_solver& solver, bool accept_cubes, int mode) {
    Parser parser(solver, solver.cnf_parser, accept_cubes, mode);
    return parser.parse_dimacs();
}

// The path must be set before parsing, as init_slt takes the name from the input data. The cube
// flag and mode have no effect on reading a witness.
bool read_own_solution(cd_solver& solver, const std::string& path) {
    solver.cnf_parser->get_input_data().solution_file_name = path;
    Parser parser(solver, solver.cnf_parser, false, 2);
    return parser.parse_solution();
}

} // namespace vaza
