#pragma once
// OPB reader: one "min:" objective line and constraint lines (">=", "<=", "=") of weighted terms
// over literals (a variable name, or "~" and a name for its negation), into a MaxSAT formula
// (objective, hard clauses, cardinality and PB constraints). Line ends are LF, CR or CR LF.
// After reading, the variable named xK is variable K - 1, so that a model lists x1..xn in order
// (n: the header comment's "#variable=" count or the largest K used, whichever is larger); other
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

    virtual bool parse(const std::string& name);
    virtual bool parseLine();
    virtual bool parseCostFunction();
    virtual bool parseConstraint();
    virtual bool parseProduct(int64_t& coefficient, char* name, size_t& name_length);
    virtual int32_t getVariableID(const std::string& name);
    // False when the number's digits do not fit the buffer, or (with an error line naming the
    // token) when its magnitude is above 2^63 - 1.
    bool parseNumber(int64_t& value);
    // Past the next line end (LF, CR, or CR LF) or to the end of the text.
    void readUntilEndOfLine();

    std::string file_name;
    std::string text;
    uint64_t position = 0;
    std::shared_ptr<MaxSATFormula> formula;

private:
    static constexpr size_t c_buffer = 256;
    int peek() const { return position < text.size() ? static_cast<unsigned char>(text[position]) : 0; }
    void skip_blanks();
    // A character the term reader cannot take (a control character or a byte above 126).
    bool unreadable() const;
    // sum += value; false with an error line when that leaves 64 bits.
    bool add_checked(int64_t& sum, int64_t value);
    // The "#variable=" count of a comment line (the header), when the line holds one; false with
    // an error line when the count is beyond the variable range.
    bool read_declared_count();
    // Renumbers the variables read so that xK is variable K - 1 (see the file comment); false
    // with an error line when the variables do not fit the variable range.
    bool number_as_declared(uint64_t base);

    char word[c_buffer] = {};
    bool token_too_long_ = false;
    bool number_written_ = false;   // the last number had a sign or a digit
    bool negated_ = false;          // the last term's literal was written with "~"
    uint64_t declared_vars_ = 0;    // the header's "#variable=" count, 0 without one
    bool declared_read_ = false;
};

} // namespace omsat
