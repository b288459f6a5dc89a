/*
 * Adds Python's layout to an ANTLR lexer by turning line starts and their indentation into line
 * break, indent and dedent tokens. One scanned token can lead to several emitted ones, so emit
 * queues them in a ring buffer and nextToken hands them out one at a time, oldest first. A stack
 * of open indentation widths decides how many levels a new line opens or closes. Inside open
 * brackets the layout tokens are suppressed.
 */
#include "PythonLexerBase.h"

#include <limits>
#include <stdexcept>

namespace antlr_pp {

namespace {
// Token types and channels of the layout handling (the lexer grammar's numbering).
constexpr int k_indent = 1;
constexpr int k_dedent = 2;
constexpr int k_line_break = 3;
constexpr int k_newline = 98;
constexpr int k_ws = 99;
constexpr int k_default_channel = 0;
constexpr int k_hidden_channel = 1;
} // namespace

PythonLexerBase::PythonLexerBase(antlr4::CharStream* input) : antlr4::Lexer(input), _buffer(32) {}

std::unique_ptr<antlr4::Token> PythonLexerBase::nextToken() {
    if (_stop_poll && (*_stop_poll)()) throw parse_stopped{};
    // At the end of input the levels still open are closed before the base lexer adds its end
    // token, so the dedents precede it in the queue.
    if (_input->LA(1) == antlr4::Token::EOF && !_indents.empty()) {
        const auto& last = _buffer[_lastTokenInd];
        if (last == nullptr || last->getType() != static_cast<size_t>(k_line_break)) {
            Emit1(k_line_break, k_default_channel, "");
        }
        while (!_indents.empty()) {
            Emit1(k_dedent, k_default_channel, "");
            _indents.pop_back();
        }
    }
    std::unique_ptr<antlr4::Token> next = antlr4::Lexer::nextToken();
    if (_buffer[_firstTokenInd] == nullptr) return next;
    auto result = std::make_unique<antlr4::CommonToken>(_buffer[_firstTokenInd].get());
    _buffer[_firstTokenInd].reset();
    // When both indexes meet, the queue is now empty and they stay on the same empty slot; emit
    // recognises an empty queue by exactly that.
    if (_firstTokenInd != _lastTokenInd) IncTokenInd(_firstTokenInd);
    return result;
}

void PythonLexerBase::emit(std::unique_ptr<antlr4::Token> token) {
    // Copied first, because the move below gives the token away.
    auto copy = std::make_shared<antlr4::CommonToken>(token.get());
    const auto type = static_cast<int32_t>(token->getType());
    antlr4::Lexer::emit(std::move(token));
    if (_buffer[_firstTokenInd] != nullptr) {
        IncTokenInd(_lastTokenInd);
        // Catching up with the first index means the ring is full, and writing there would
        // overwrite the oldest token.
        if (_lastTokenInd == _firstTokenInd) GrowBuffer();
    }
    _noTokenYet = false;
    _lastTokenType = type;
    _buffer[_lastTokenInd] = std::move(copy);
}

void PythonLexerBase::GrowBuffer() {
    const int64_t grown_size = int64_t{_bufferSize} * 2;
    if (grown_size > std::numeric_limits<int32_t>::max()) throw std::length_error("token ring too large");
    std::vector<std::shared_ptr<antlr4::Token>> grown(static_cast<size_t>(grown_size));
    for (int32_t i = 0; i < _firstTokenInd; ++i) grown[i] = std::move(_buffer[i]);
    // The older part moves to the end and the newer part stays. With size 4 and both indexes at 2,
    // slots 2 and 3 go to 6 and 7, the first index becomes 6, and slot 2 is free for the new
    // token.
    for (int32_t i = _firstTokenInd; i < _bufferSize; ++i) grown[i + _bufferSize] = std::move(_buffer[i]);
    _firstTokenInd += _bufferSize;
    _bufferSize = static_cast<int32_t>(grown_size);
    _buffer.swap(grown);
}

void PythonLexerBase::Emit1(int tokenType, int channel, const std::string& text) {
    const size_t index = getCharIndex();
    // The text ends just before the current position: at index 10 one character spans 9 to 9,
    // while empty text gives 10 to 9, a zero-length token.
    emit(_factory->create({this, _input}, static_cast<size_t>(tokenType), text, static_cast<size_t>(channel),
                          index - text.size(), index - 1, getLine(), getCharPositionInLine()));
}

void PythonLexerBase::IncIndentLevel() {
    ++_opened;
}

void PythonLexerBase::DecIndentLevel() {
    // Surplus closing brackets are ignored; a negative count would fail the zero test and suppress
    // layout.
    if (_opened > 0) --_opened;
}

void PythonLexerBase::HandleNewLine() {
    Emit1(k_newline, k_hidden_channel, getText());
    const size_t next = _input->LA(1);
    // A line starting with a space or tab is left to HandleSpaces, which knows its width.
    if (next != ' ' && next != '\t' && IsNotNewLineOrComment(next)) ProcessNewLine(0);
}

void PythonLexerBase::HandleSpaces() {
    const size_t next = _input->LA(1);
    const std::string text = getText();
    if ((_noTokenYet || _lastTokenType == k_newline) && IsNotNewLineOrComment(next)) {
        int indent = 0;
        // A tab advances to the next multiple of _tabSize: with size 8, two spaces and a tab give
        // 8, not 10.
        for (const char c : text) indent += c == '\t' ? _tabSize - indent % _tabSize : 1;
        ProcessNewLine(indent);
    }
    Emit1(k_ws, k_hidden_channel, text);
}

void PythonLexerBase::ProcessNewLine(int indent) {
    Emit1(k_line_break, k_default_channel, "");
    const int previous = _indents.empty() ? 0 : _indents.back();
    if (indent > previous) {
        _indents.push_back(indent);
        Emit1(k_indent, k_default_channel, "");
        return;
    }
    // One dedent per closed level: with widths 4 and 8 open, a line at 0 yields two, a line at 4
    // yields one.
    while (!_indents.empty() && _indents.back() > indent) {
        Emit1(k_dedent, k_default_channel, "");
        _indents.pop_back();
    }
}

bool PythonLexerBase::IsNotNewLineOrComment(size_t next) const {
    return _opened == 0 && next != '\r' && next != '\n' && next != '\f' && next != '#';
}

void PythonLexerBase::IncTokenInd(int& index) const {
    index = (index + 1) % _bufferSize;
}

} // namespace antlr_pp
