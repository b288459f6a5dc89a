#pragma once
// Base of the formula-language lexer: turns the physical layout of a text into the layout tokens
// LINE_BREAK, INDENT and DEDENT (default channel) from the indentation stack, ignores line ends
// inside brackets, and queues every emitted token in a ring from which nextToken() hands them out
// in emission order.
#include <antlr4-runtime.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/run_stop.h"

namespace antlr_pp {

// Thrown by the lexer's nextToken and the parser's consume, once they take stop requests, when the
// run their thread works for was asked to stop; no part of the runtime catches it, so it ends the
// parse. Both look: a look-ahead may lex far beyond the token the parser takes.
struct parse_stopped {};

class PythonLexerBase : public antlr4::Lexer {
public:
    explicit PythonLexerBase(antlr4::CharStream* input);

    // The next token for the token stream, oldest queued first.
    std::unique_ptr<antlr4::Token> nextToken() override;
    // From now on nextToken looks at the run's stop request (once in 256 tokens: a long text takes
    // seconds to parse) and throws parse_stopped once it came.
    void take_stop_requests() { _stop_poll.emplace(256); }
    // Every produced token passes here: it becomes the current token and a copy enters the ring.
    void emit(std::unique_ptr<antlr4::Token> token) override;

    // A token of the given type, channel and text ending at the current position.
    void Emit1(int tokenType, int channel, const std::string& text);
    // Bracket depth, raised and lowered by the bracket tokens; never below 0.
    void IncIndentLevel();
    void DecIndentLevel();
    // Actions of the NEWLINE and WS rules.
    void HandleNewLine();
    void HandleSpaces();
    // Ends a logical line, then opens one block or closes the blocks deeper than indent.
    void ProcessNewLine(int indent);
    // True when no bracket is open and next (a code point or end of input) does not begin a line
    // end, a form feed or a comment.
    bool IsNotNewLineOrComment(size_t next) const;
    void IncTokenInd(int& index) const;

    // Read access for callers that inspect the ring and the layout state.
    int32_t bracket_depth() const { return _opened; }
    int32_t ring_size() const { return _bufferSize; }

private:
    void GrowBuffer();

    int32_t _tabSize = 8;
    int32_t _opened = 0;
    int32_t _firstTokenInd = 0;
    int32_t _lastTokenInd = 0;
    bool _noTokenYet = true;
    int32_t _lastTokenType = 0;
    int32_t _bufferSize = 32;
    std::deque<int32_t> _indents;
    std::vector<std::shared_ptr<antlr4::Token>> _buffer;
    std::optional<zt::run_stop_poll> _stop_poll;
};

} // namespace antlr_pp
