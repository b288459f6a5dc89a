#pragma once
// One formula text parsed from the start rule file_input: the input stream, lexer, token stream
// and parser of that text, with the system's error listener on both recognizers. The tree lives
// as long as this object. Confined to one thread; objects for different texts share nothing.
#include <antlr4-runtime.h>

#include <cstddef>
#include <string>

#include "encoder/parser/TLexer2.h"
#include "encoder/parser/TParser2.h"
#include "encoder/parser/antlr4-log.h"

namespace antlr_pp {

class formula_parse {
public:
    explicit formula_parse(const std::string& text);
    formula_parse(const formula_parse&) = delete;
    formula_parse& operator=(const formula_parse&) = delete;

    // Parses on the first call; later calls return the same tree (null only from a log site).
    TParser2::File_inputContext* file_input();
    // Syntax errors reported by the lexer and the parser so far.
    size_t syntax_errors() const { return listener_.error_count(); }
    // True when the parser stands at the end of input (file_input can stop before it).
    bool at_eof();

    TLexer2& lexer() { return lexer_; }
    antlr4::CommonTokenStream& tokens() { return tokens_; }
    TParser2& parser() { return parser_; }

private:
    antlr4::ANTLRInputStream input_;
    log_error_listener listener_;
    TLexer2 lexer_;
    antlr4::CommonTokenStream tokens_;
    TParser2 parser_;
    bool parsed_ = false;
    TParser2::File_inputContext* tree_ = nullptr;
};

} // namespace antlr_pp
