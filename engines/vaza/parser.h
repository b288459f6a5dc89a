#pragma once
// The engine's own reader of DIMACS CNF ("p cnf", and "p inccnf" with cubes when asked) and of
// solution files ("s" and "v" lines). Reads the text the framework reader loaded, appends clauses
// to that reader's storage, cubes to the solver and values to the external layer. One pass with one
// character of look-ahead; no copy of the text. One object per read, on one thread.
#include <cstdint>
#include <memory>
#include <string>

namespace zt::sat {
class cnf_parser;
}

namespace vaza {

class cd_solver;

class Parser {
public:
    // mode: 0 relaxed (literals raise the variable count), non-zero strict counts, 3 strict header.
    Parser(cd_solver& solver, const std::shared_ptr<zt::sat::cnf_parser>& reader, bool accept_cubes, int mode);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool parse_dimacs();
    bool parse_solution();
    const std::string& error() const { return error_; }

private:
    bool init_text(std::string& text, bool (zt::sat::cnf_parser::*load)(), const char* failure,
                   const std::string& file_name);
    bool init_cnf();
    bool init_slt();
    int next();
    bool fail(const std::string& message);
    // A character read by next() for an error message (its code when not printable, or the end of text).
    std::string shown(int c) const;
    bool parse_lit(int& ch, int& lit, unsigned& max_var, int mode);
    bool parse_positive_int(int& ch, unsigned& value, const char* name);
    bool skip_comment(const char* eof_message);
    bool parse_dimacs_non_profiled(unsigned& max_var, unsigned& clauses);
    bool parse_solution_non_profiled();
    std::string position_report() const;
    bool finish_solution(size_t counter);

    cd_solver& solver_;
    std::shared_ptr<zt::sat::cnf_parser> reader_;
    bool accept_cubes_;
    int mode_;
    const std::string* text_ = nullptr;
    size_t pos_ = 0;
    size_t line_start_ = 0;
    int line_ = 1;
    std::string error_;
    bool inccnf_ = false;
};

// The two reads through the solver interface (own reader only).
bool read_own_dimacs(cd_solver& solver, bool accept_cubes, int mode);
bool read_own_solution(cd_solver& solver, const std::string& path);

} // namespace vaza
