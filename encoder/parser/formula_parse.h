#pragma once
// One formula text parsed from the start rule file_input: the input stream, lexer, token stream
// and parser of that text. The parse runs in two stages: first SLL prediction with the bail-out
// strategy and no messages; only when that fails (or the lexer saw an error) the text is parsed
// again by fresh recognizers in the runtime's LL mode with the system's error listener on both,
// so every message about a bad text is that of a plain LL parse. A parse reporting errors ends at
// its first syntax error (after the lexer's errors before it), with the tree built so far: going on
// would cost a time square in the text's length. A stop request of the run the parsing thread works
// for ends the parse within a few hundred tokens. The decision of a call's arguments after DOT name is taken
// without the look-ahead to the call's end that both stages would make for the same answer. The
// tree lives as long as this object. Confined to one thread; objects for different texts share
// only the recognizers' grammar tables and prediction caches, which the runtime guards. A fork
// finds the shared tables complete and no thread inside them (parser_locks.h), so the child parses
// whatever the parent's threads were parsing.
#include <antlr4-runtime.h>

#include <cstddef>
#include <memory>
#include <string>

#include "encoder/parser/TLexer2.h"
#include "encoder/parser/TParser2.h"
#include "encoder/parser/antlr4-log.h"

namespace antlr_pp {

// two_stage: the parse above. ll_only: one LL parse with the system's listener by recognizers with
// tables of their own, as every parse ran before the tables were shared (a reference for checks,
// and for tests that steer the parser before it runs).
enum class parse_mode { two_stage, ll_only };

class formula_parse {
public:
    explicit formula_parse(const std::string& text, parse_mode mode = parse_mode::two_stage);
    formula_parse(const formula_parse&) = delete;
    formula_parse& operator=(const formula_parse&) = delete;

    ~formula_parse();

    // Parses on the first call; later calls return the same tree (null only from a log site).
    // Throws std::bad_alloc when memory runs out while parsing.
    TParser2::File_inputContext* file_input();
    // Syntax errors reported by the lexer and the parser so far (none from a successful first stage).
    size_t syntax_errors() const { return listener_.error_count(); }
    // True when the parser stands at the end of input (file_input can stop before it).
    bool at_eof();
    // True when the first stage failed and the text was parsed again in LL mode.
    bool reparsed() const { return second_ != nullptr; }
    // True when the run the parsing thread works for was asked to stop while it parsed: the parse
    // ended there, without a tree.
    bool stopped() const { return stopped_; }

    // The recognizers of the stage that gave the tree (before the parse: those of the first stage,
    // which stay valid for this object's life).
    TLexer2& lexer();
    antlr4::CommonTokenStream& tokens();
    TParser2& parser();

private:
    struct recognizers;
    // The first stage's lexer listener: counts the errors met while the first stage parses, and
    // hands every other error (a caller lexing on its own) to the system's listener.
    struct first_stage_listener : antlr4::BaseErrorListener {
        explicit first_stage_listener(log_error_listener& system) : system(system) {}
        void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offending, size_t line, size_t position,
                         const std::string& message, std::exception_ptr error) override {
            if (silent) {
                ++count;
            } else {
                system.syntaxError(recognizer, offending, line, position, message, error);
            }
        }
        log_error_listener& system;
        bool silent = false;
        size_t count = 0;
    };

    recognizers& current() { return second_ != nullptr ? *second_ : *first_; }
    // The parse of file_input: its stages, as the mode asks.
    TParser2::File_inputContext* parse_stages();

    std::string text_;
    log_error_listener listener_;
    first_stage_listener first_errors_{listener_};
    parse_mode mode_;
    std::unique_ptr<recognizers> first_;
    std::unique_ptr<recognizers> second_;
    bool parsed_ = false;
    bool stopped_ = false;
    TParser2::File_inputContext* tree_ = nullptr;
};

} // namespace antlr_pp
