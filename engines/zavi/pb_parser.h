#pragma once
// OPB reader: an optional "min:" objective and constraints (">=", "<=", "=") of weighted terms over
// literals (a variable name, or "~" and a name for its negation), into a MaxSAT formula
// (objective, hard clauses, cardinality and PB constraints). A statement ends with its ";" and may
// run over several lines; a text that ends inside one is cut off and refused. A term is a decimal
// integer, a blank (or "*") and a literal; the right side is one integer. Lines starting with "*"
// are comments; the header comment's "#variable=" and "#constraint=" counts are compared with the
// file. After reading, the variable named xK is variable K - 1, so that a model lists x1..xn in
// order (n: the header's "#variable=" count or the largest K used, whichever is larger); other
// names follow in order of first appearance. One parser per file.
#include <cstdint>
#include <memory>
#include <string>

namespace omsat {

class MaxSATFormula;

class ParserPB {
public:
    ParserPB() = default;
    virtual ~ParserPB() = default;

    // Reads the file; false with error lines (the fault, then "Error: Parse Error in line = N")
    // when the text is no OPB model.
    virtual bool parse(const std::string& name);
    // One statement, comment or run of blank lines at `position`.
    virtual bool parseLine();
    virtual bool parseCostFunction();
    virtual bool parseConstraint();
    virtual bool parseProduct(int64_t& coefficient, char* name, size_t& name_length);
    virtual int32_t getVariableID(const std::string& name);
    // A decimal integer with an optional sign; false with an error line naming the token when the
    // text holds no integer there (no digit, a fraction, a letter run into it) or its magnitude is
    // above 2^63 - 1.
    bool parseNumber(int64_t& value);
    // Past the next line end or to the end of the text.
    void readUntilEndOfLine();

    std::string file_name;
    std::string text;
    uint64_t position = 0;
    std::shared_ptr<MaxSATFormula> formula;

private:
    static constexpr size_t c_buffer = 256;
    int peek() const { return position < text.size() ? static_cast<unsigned char>(text[position]) : 0; }
    bool at_end() const { return position >= text.size(); }
    // Blanks and line ends, counting the lines.
    void skip_space();
    // The token at `from` for an error line: up to the next blank or line end, escaped, cut short.
    std::string token_at(uint64_t from) const;
    // The error line `format` with the token (escaped already) in its "%s"; false.
    bool refuse(const char* format, const std::string& token);
    // Error lines of a text that ends inside the statement begun on `statement_line_`.
    bool cut_off();
    // The error line of a byte no OPB text holds (a control character, a byte above 126).
    bool bad_byte();
    // sum += value; false with an error line when that leaves 64 bits.
    bool add_checked(int64_t& sum, int64_t value);
    // The error line of a sum beyond 64 bits (the coefficients', or theirs minus the right side); false.
    bool beyond_64_bits();
    // The "#variable=" and "#constraint=" counts of a comment line (the header), when the line holds
    // them; false with an error line when the variable count is beyond the variable range.
    bool read_declared_counts();
    // Renumbers the variables read so that xK is variable K - 1 (see the file comment); false
    // with an error line when the variables do not fit the variable range.
    bool number_as_declared(uint64_t base);

    uint64_t line_ = 1;              // line of `position`
    uint64_t statement_line_ = 1;    // line where the statement being read begins
    uint64_t error_line_ = 0;        // the line a refusal names, when not that of `position`
    bool negated_ = false;           // the last term's literal was written with "~"
    bool objective_read_ = false;
    bool in_objective_ = false;      // between "min:" and its ";"
    uint64_t statements_ = 0;        // constraints read (an equality counts one)
    uint64_t declared_vars_ = 0;     // the header's "#variable=" count, 0 without one
    bool declared_read_ = false;
    uint64_t declared_constraints_ = 0;
    bool constraints_declared_ = false;
};

} // namespace omsat
