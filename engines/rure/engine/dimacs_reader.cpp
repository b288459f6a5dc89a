#include "engines/rure/engine/dimacs_reader.h"

#include "core/static_string.h"
#include "core/text_forms.h"
#include "engines/rure/logging.h"
#include "model/cnf_storage.h"
#include "model/dimacs_text.h"

namespace rure {

namespace {

class reader {
public:
    reader(const std::string& text, zt::sat::cnf_storage& storage, dimacs_state& st)
        : text_(text), storage_(storage), st_(st) {}

    bool run();

private:
    // End of input (end of text or a NUL byte) reads as 0; the position does not pass the end.
    int next() {
        if (st_.position >= text_.size()) return 0;
        return static_cast<unsigned char>(text_[st_.position++]);
    }
    int peek() const {
        return st_.position < text_.size() ? static_cast<unsigned char>(text_[st_.position]) : 0;
    }
    bool fail(const char* text) {
        st_.error = text;
        return false;
    }
    void warn(const char* format) {
        const int line = st_.line;
        rlog(l_warning, "parse_dimacs_inner", __LINE__, [format, line] { return zt::ssb(format, line).c_str(); });
    }
    // At a NUL byte read from the text: true when only NUL padding follows it (the text ends
    // there); a NUL with data after it would silently cut the formula.
    bool nul_padding_only() const {
        for (size_t k = st_.position; k < text_.size(); ++k)
            if (text_[k] != '\0') return false;
        return true;
    }
    bool header();
    bool p_line();
    bool clauses();

    const std::string& text_;
    zt::sat::cnf_storage& storage_;
    dimacs_state& st_;
    uint32_t max_var_ = 0;
    uint64_t clause_count_ = 0;
};

// True at the header, or at the end of a text of comment and blank lines only (none at all
// included): that text is the empty formula, as a header "p cnf 0 0" alone.
bool reader::header() {
    for (;;) {
        if (st_.position >= text_.size()) return true;
        const int c = next();
        if (c == 0) return fail("end-of-file before header");
        if (c == ' ' || c == '\t') continue;
        if (c == '\n') {
            ++st_.line;
            continue;
        }
        if (c == '\r') {
            if (next() != '\n') return fail("expected new-line after carriage-return (1)");
            ++st_.line;
            continue;
        }
        if (c == 'c') {
            int d = next();
            while (d == ' ' || d == '\t') d = next();
            if (d == '\r') {
                if (next() != '\n') return fail("expected new-line after carriage-return (2)");
                ++st_.line;
                continue;
            }
            while (d != '\n') {
                // The last comment may end the text without its line end; a NUL byte in it may not.
                if (d == 0) return st_.position >= text_.size() ? true : fail("end-of-file in header comment");
                if (d == '\r') {
                    if (next() != '\n') return fail("expected new-line after carriage-return (3)");
                    break;
                }
                d = next();
            }
            ++st_.line;
            continue;
        }
        if (c == 'p') return p_line();
        return fail("expected 'c' or 'p' at start of line");
    }
}

bool reader::p_line() {
    // Blanks are spaces or tabs, in the header as everywhere.
    int b = next();
    if (b != ' ' && b != '\t') return fail("expected space after <p>");
    int c = next();
    while (c == ' ' || c == '\t') c = next();
    if (c != 'c') return fail("expected <c> after <p >");
    if (next() != 'n') return fail("expected <n> after <p c>");
    if (next() != 'f') return fail("expected <n> after <p cn>");
    b = next();
    if (b != ' ' && b != '\t') return fail("expected <space> after <p cnf>");
    c = next();
    while (c == ' ' || c == '\t') c = next();
    if (c < '0' || c > '9') return fail("expected digit char after <p cnf>");
    uint64_t vars = static_cast<uint64_t>(c - '0');
    for (;;) {
        c = next();
        if (c < '0' || c > '9') break;
        if (vars > 429496729ull || vars * 10 + uint64_t(c - '0') > 4294967295ull) return fail("maximum variable too large");
        vars = vars * 10 + uint64_t(c - '0');
    }
    if (c == 0) return fail("unexpected end-of-file while parsing maximum variable");
    if (c == '\n') return fail("unexpected new-line after maximum variable");
    if (c == '\r') {
        if (peek() == '\n') return fail("unexpected new-line after maximum variable");
        return fail("expected new-line after carriage-return (4)");
    }
    if (c != ' ' && c != '\t') return fail("expected space after maximum variable");
    c = next();
    while (c == ' ' || c == '\t') c = next();
    if (c < '0' || c > '9') return fail("expected number of clauses after maximum variable");
    uint64_t count = static_cast<uint64_t>(c - '0');
    for (;;) {
        c = next();
        if (c < '0' || c > '9') break;
        const uint64_t d = uint64_t(c - '0');
        if (count > 1844674407370955161ull || (count == 1844674407370955161ull && d > 5)) return fail("number of clauses too large");
        count = count * 10 + d;
    }
    if (c == 0) return fail("unexpected end-of-file while parsing number of clauses");
    while (c == ' ' || c == '\t') c = next();
    if (c == '\r') {
        if (next() != '\n') return fail("expected new-line after carriage-return (5)");
    } else if (c == 0) {
        return fail("unexpected end-of-file after parsing number of clauses");
    } else if (c != '\n') {
        return fail("expected new-line after parsing number of clauses");
    }
    ++st_.line;
    max_var_ = static_cast<uint32_t>(vars);
    clause_count_ = count;
    storage_.set_variable_count(vars);
    storage_.set_clause_count(count);
    rlog(l_info, "parse_dimacs_inner", __LINE__, [&] {
        return zt::ssb("Parsed header <p cnf %d %zu> : variables = %d, clauses = %d ", int(max_var_), clause_count_,
                       int(storage_.get_variable_count()), int(storage_.get_clause_count())).c_str();
    });
    return true;
}

bool reader::clauses() {
    uint64_t read = 0;
    int sign = 0;
    // A clause count that differs from the header's is warned about once and every clause kept;
    // the caller then warns of the counts.
    const auto count_clause = [&](int32_t line) {
        if (read++ != clause_count_) return;
        rlog(l_warning, "parse_dimacs_inner", __LINE__, [line] {
            return zt::ssb("%s. Line: %d", "too many clauses (try '--relaxed' parsing)", line).c_str();
        });
    };
    for (;;) {
        int c = next();
        if (c == 0) {
            if (!nul_padding_only()) return fail("NUL byte before the end of the text");
            break;
        }
        if (c == ' ' || c == '\t') continue;
        if (c == '\n') {
            ++st_.line;
            continue;
        }
        if (c == '\r') {
            if (peek() == '\n') {
                next();
                ++st_.line;
            } else {
                // The character after a lone carriage return is read normally, so that no literal
                // changes (a dropped '-' would flip one).
                warn("expected new-line after carriage-return (6). Line: %d");
            }
            continue;
        }
        if (c == 'c') {
            while (c != '\n' && c != 0) c = next();
            if (c == '\n') ++st_.line;
            if (c == 0 && !nul_padding_only()) return fail("NUL byte before the end of the text");
            continue;
        }
        // The SATLIB trailer ends the formula; text after it is not read, with a warning.
        if (c == '%' && zt::sat::is_trailer_line(text_, st_.position - 1)) {
            const zt::sat::trailer_rest rest = zt::sat::rest_after_trailer(text_, st_.position - 1);
            if (rest.unread_lines != 0)
                rlog(l_warning, "parse_dimacs_inner", __LINE__, [&rest] { return zt::ssb("%s", zt::sat::trailer_warning(rest)).c_str(); });
            break;
        }
        int lit_sign = 1;
        if (c == '-') {
            c = next();
            if (c == 0) return fail("unexpected end-of-file after '-'");
            if (c == '\n') return fail("unexpected new-line after <->");
            if (c < '0' || c > '9') {
                warn("expected digit after '-' ! Line: %d");
                return fail("expected digit after '-'");
            }
            if (c == '0') warn("expected non-zero digit after '-' ! Line: %d");
            lit_sign = -1;
        } else if (c < '0' || c > '9') {
            const int line = st_.line;
            rlog(l_warning, "parse_dimacs_inner", __LINE__, [c, line] {
                return zt::ssb("expected digit or '-' ! Char<%s>. Line: %d", zt::text::shown_char(c, false), line).c_str();
            });
            return fail("expected digit or '-'");
        }
        uint64_t magnitude = static_cast<uint64_t>(c - '0');
        int32_t literal_line = st_.line;
        for (;;) {
            c = peek();
            if (c < '0' || c > '9') break;
            next();
            // The magnitude so far is named: one more digit would take it past 32 bits, either
            // by its size or by the digit's sum.
            const bool by_size = magnitude > 429496729ull;
            if (by_size || magnitude * 10 + uint64_t(c - '0') > 4294967295ull) {
                const int line = st_.line;
                const uint64_t m = magnitude;
                rlog(l_warning, "parse_dimacs_inner", __LINE__, [m, line, by_size] {
                    return (by_size ? zt::ssb("variable index (%d) too large. Line: %d", int(m), line)
                                    : zt::ssb("variable index(%d) too large. Line: %d", int(m), line))
                        .c_str();
                });
                return fail("variable index too large");
            }
            magnitude = magnitude * 10 + uint64_t(c - '0');
        }
        c = peek();
        if (c == ' ' || c == '\t' || c == 0) {
            if (c != 0) next();
        } else if (c == '\n') {
            next();
            ++st_.line;
        } else if (c == 'c') {
            // A comment follows directly; the clause part's loop skips it.
        } else if (c == '\r') {
            next();
            if (peek() == '\n') {
                next();
                ++st_.line;
            } else {
                warn("expected new-line after carriage-return (7). Line: %d");
            }
        } else {
            // A literal run into the next token ("1-2", "1x") would be read as other literals.
            warn("expected white space after literal. Line: %d");
            return fail("expected white space after literal");
        }
        if (magnitude > max_var_ || magnitude > 2147483647ull) {
            st_.line = literal_line;
            return fail("maximum variable index exceeded (try '--relaxed' parsing)");
        }
        if (magnitude == 0) {
            count_clause(literal_line);
            sign = 0;
            storage_.add_int(0);
            continue;
        }
        sign = lit_sign;
        storage_.add_int(lit_sign * static_cast<int>(magnitude));
    }
    if (sign != 0) {
        warn("trailing zero missing. Line: %d");
        storage_.add_int(0);
        count_clause(st_.line);
    }
    // Missing clauses are warned about, and the clauses given kept, as on every DIMACS reader here.
    if (read < clause_count_) {
        const int line = st_.line;
        if (clause_count_ - read == 1) {
            rlog(l_warning, "parse_dimacs_inner", __LINE__, [line] {
                return zt::ssb("one clause missing %s. Line: %d", "(try '--relaxed' parsing)", line).c_str();
            });
        } else {
            rlog(l_warning, "parse_dimacs_inner", __LINE__, [line] {
                return zt::ssb("more than one clause missing %s. Line: %d", "(try '--relaxed' parsing)", line).c_str();
            });
        }
    }
    return true;
}

bool reader::run() {
    st_.line = 1;
    st_.position = 0;
    st_.error.clear();
    if (!header()) return false;
    return clauses();
}

} // namespace

bool parse_dimacs_text(const std::string& text, zt::sat::cnf_storage& storage, dimacs_state& state) {
    reader r(text, storage, state);
    return r.run();
}

} // namespace rure
