#include "encoder/parser/formula_parse.h"

#include <cstdint>
#include <new>

#include "core/zthread_pool.h"

namespace antlr_pp {

namespace {

// The text with every byte that starts no well-formed UTF-8 sequence replaced by U+FFFD, so that
// the runtime's decoder (which throws on malformed input) always gets valid text and the lexer
// reports the replacement characters as recognition errors.
std::string well_formed_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            length = 1;
            code = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07u;
        }
        bool ok = length != 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k) {
            ok = (s[i + k] & 0xC0u) == 0x80u;
            code = (code << 6) | (s[i + k] & 0x3Fu);
        }
        if (ok) {
            const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            ok = !overlong && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        }
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// The runtime's per-thread UTF-8 converters (of the input stream and of its text) register their
// destructors at their first use in a thread; a pool thread takes them when it starts.
void take_runtime_thread_locals() {
    antlr4::ANTLRInputStream input(std::string("x"));
    (void)input.getText(antlr4::misc::Interval(size_t(0), size_t(0)));
}

const bool g_start_step_added = (zt::threads::add_thread_start_step(&take_runtime_thread_locals), true);

// The tree, or std::bad_alloc when the parser could not add a node to it for lack of memory.
TParser2::File_inputContext* complete(const TParser2& parser, TParser2::File_inputContext* tree) {
    if (parser.tree_incomplete()) throw std::bad_alloc();
    return tree;
}

} // namespace

struct formula_parse::recognizers {
    recognizers(const std::string& text, antlr4::ANTLRErrorListener* listener, bool bail_out, bool private_tables)
        : input(text), lexer(&input, private_tables), tokens(&lexer),
          parser(&tokens, TParser2Options{private_tables, bail_out}) {
        lexer.removeErrorListeners();
        lexer.addErrorListener(listener);
        if (!bail_out) {
            parser.removeErrorListeners();
            parser.addErrorListener(listener);
        }
    }

    antlr4::ANTLRInputStream input;
    TLexer2 lexer;
    antlr4::CommonTokenStream tokens;
    TParser2 parser;
};

formula_parse::formula_parse(const std::string& text, parse_mode mode) : text_(well_formed_utf8(text)), mode_(mode) {
    if (mode_ == parse_mode::ll_only) {
        first_ = std::make_unique<recognizers>(text_, &listener_, false, true);
    } else {
        first_ = std::make_unique<recognizers>(text_, &first_errors_, true, false);
    }
}

formula_parse::~formula_parse() = default;

TLexer2& formula_parse::lexer() { return current().lexer; }

antlr4::CommonTokenStream& formula_parse::tokens() { return current().tokens; }

TParser2& formula_parse::parser() { return current().parser; }

TParser2::File_inputContext* formula_parse::file_input() {
    if (parsed_) return tree_;
    parsed_ = true;
    if (mode_ == parse_mode::ll_only) {
        tree_ = complete(first_->parser, first_->parser.file_input());
        return tree_;
    }
    // SLL prediction decides most texts without the full-context look-ahead that LL falls into at
    // every call; it may reject a valid text, never accept an invalid one.
    first_errors_.silent = true;
    try {
        tree_ = complete(first_->parser, first_->parser.file_input());
    } catch (const antlr4::ParseCancellationException&) {
        tree_ = nullptr;
    }
    first_errors_.silent = false;
    if (tree_ != nullptr && first_errors_.count == 0) return tree_;
    second_ = std::make_unique<recognizers>(text_, &listener_, false, false);
    tree_ = complete(second_->parser, second_->parser.file_input());
    return tree_;
}

bool formula_parse::at_eof() {
    const antlr4::Token* current = parser().getCurrentToken();
    return current != nullptr && current->getType() == antlr4::Token::EOF;
}

} // namespace antlr_pp
