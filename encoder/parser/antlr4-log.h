#pragma once
// The recognizers' diagnostics in the system log (module antl): two log functions and the error
// listener that the formula lexer and parser carry in place of the runtime's console listener.
#include <antlr4-runtime.h>

#include <cstddef>
#include <exception>
#include <string>

namespace antlr4 {

void log_e(const std::string& text);  // error line on module antl
void log_i(const std::string& text);  // information line on module antl

} // namespace antlr4

namespace antlr_pp {

// Writes each syntax error as "[line L, pos C] msg: M" through log_e and counts them, so that a
// caller can tell a clean parse from a recovered one.
class log_error_listener : public antlr4::BaseErrorListener {
public:
    void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offending, size_t line, size_t position,
                     const std::string& message, std::exception_ptr error) override;
    size_t error_count() const { return count_; }

private:
    size_t count_ = 0;
};

} // namespace antlr_pp
