#pragma once
// DADE's own DIMACS CNF reader: StringBuffer, a tokenizer over the text loaded by the framework's
// CNF parser, and parse_dimacs, which fills that parser's clause storage with the flat literal
// stream (no clause reaches a solver here). One reader per parser, used from one thread.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zt::sat {
class cnf_parser;
}

namespace dade {

// Cursor over the parser's file text; at the end the reported character is 0xFF (at_end tells it
// from a 0xFF byte of the text). The destructor empties the parser's texts and gives their memory
// back, so the parser must outlive nothing of the text it loaded.
class StringBuffer {
public:
    explicit StringBuffer(const std::shared_ptr<zt::sat::cnf_parser>& parser);
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;
    ~StringBuffer();

    // Consumes text character by character; false at the first difference (what matched stays
    // consumed). An empty text matches.
    bool eager_match(const char* text);
    // A header's start: "p", one or more blanks (spaces or tabs), then `kind` ("cnf", "wcnf").
    bool match_header(const char* kind);
    // Optional sign and decimal digits after blanks and line ends. On a character that cannot start
    // a number (a byte outside DIMACS text named by its hex code), or a magnitude beyond 31 bits
    // ("number out of range"), logs the error line with the line number, sets failed() and returns
    // 0; the rejected character is not consumed (the digits of a too large value are).
    // plus_sign: a leading "+" is taken (an exponent); a literal or a count has none.
    int32_t parseInt(bool plus_sign = false);
    // Sign, digit 1-9, '.', digits, 'e', integer exponent; 0.0 with an error line (and failed())
    // for any other form, 0.0 silently at the end of the text.
    double parseDouble();

    bool at_end() const;           // end of text
    int peek() const;              // byte at the cursor, 0xFF at the end
    void advance() { ++cursor_; }
    void rewind(size_t position) { cursor_ = position; }   // back to a position read before
    void skip_blanks();            // space, tab, vertical tab
    void skip_line_ends();         // line feed and carriage return, each counting one line
    void skip_space();             // blanks and line ends in any mix
    void skip_line();              // to just after the next line feed (or to the end)

    size_t position() const { return cursor_; }
    int32_t line_number() const { return line_number_; }
    void set_line_number(int32_t n) { line_number_ = n; }
    bool failed() const { return failed_; }
    void clear_failure() { failed_ = false; }

private:
    std::shared_ptr<zt::sat::cnf_parser> parser_;
    size_t cursor_ = 0;
    int32_t line_number_ = 0;
    bool failed_ = false;
};

// Loads the parser's input file (unless its text is already loaded) into a fresh storage of the
// parser and reads it. True for valid DIMACS CNF, also when the header declares more variables than
// the clauses use or the clause count differs, or the last clause lacks its 0 (it is closed): a
// warning. False with an error line for a bad
// header, a character that cannot start a literal, a literal above the header's variable count, or
// a file that cannot be read. The parser's texts are released on return, whatever the result.
bool parse_dimacs(const std::shared_ptr<zt::sat::cnf_parser>& parser);

} // namespace dade
