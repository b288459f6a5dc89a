#pragma once
// OPB reader: one "min:" objective line and constraint lines (">=", "<=", "=") of weighted terms
// over named variables, into a MaxSAT formula (objective, hard clauses, cardinality and PB
// constraints). Variables are numbered in order of first appearance. One parser per file.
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

    char word[c_buffer] = {};
    bool token_too_long_ = false;
    bool number_written_ = false;   // the last number had a sign or a digit
};

} // namespace omsat
