#pragma once
// Shared helpers of the formula-parser tests: a service root whose console lines can be captured,
// the visible token stream of a text and the parse tree of a text as runtime tree text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "encoder/parser/formula_parse.h"
#include "tests/pbl/log_capture.h"

namespace formula_parser_test {

// A service root for one test; lines(fn) returns the console output written while fn runs.
using log_scope = pb_log_capture::scope;

struct lexed_token {
    size_t type;
    std::string text;
    size_t channel;
};

// Every token the lexer produces for text, up to and including end of file.
inline std::vector<lexed_token> lex_all(const std::string& text) {
    antlr_pp::formula_parse p(text);
    std::vector<lexed_token> out;
    for (;;) {
        std::unique_ptr<antlr4::Token> t = p.lexer().nextToken();
        out.push_back({t->getType(), t->getText(), t->getChannel()});
        if (t->getType() == antlr4::Token::EOF) break;
    }
    return out;
}

// Symbolic names of the default-channel token types, joined by blanks ("EOF" for end of input).
inline std::string visible_types(const std::string& text) {
    antlr_pp::formula_parse p(text);
    const antlr4::dfa::Vocabulary& vocabulary = p.lexer().getVocabulary();
    std::string out;
    for (const lexed_token& t : lex_all(text)) {
        if (t.channel != 0) continue;
        if (!out.empty()) out += ' ';
        out += t.type == antlr4::Token::EOF ? std::string("EOF") : vocabulary.getSymbolicName(t.type);
    }
    return out;
}

// The toStringTree text of file_input for text.
inline std::string tree_text(const std::string& text) {
    antlr_pp::formula_parse p(text);
    antlr_pp::TParser2::File_inputContext* tree = p.file_input();
    return tree == nullptr ? std::string("<null>") : tree->toStringTree(&p.parser());
}

} // namespace formula_parser_test

namespace formula_parser_test {

// The tree with every rule node that has exactly one child replaced by that child: operator
// nodes, their operands and tokens stay, the single-child chains (test, logical_test, ...) fold.
inline std::string folded(antlr4::tree::ParseTree* node) {
    if (node->children.empty()) {
        auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node);
        return rule == nullptr ? node->getText() : std::string("()");
    }
    if (dynamic_cast<antlr4::tree::TerminalNode*>(node) != nullptr) return node->getText();
    if (node->children.size() == 1) return folded(node->children[0]);
    auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node);
    static const antlr_pp::formula_parse names("");
    std::string out = "(" + const_cast<antlr_pp::formula_parse&>(names).parser().getRuleNames()[rule->getRuleIndex()];
    for (antlr4::tree::ParseTree* child : node->children) out += " " + folded(child);
    return out + ")";
}

// The folded tree of the first statement's expression (the first test below file_input).
inline std::string folded_expression(const std::string& text) {
    antlr_pp::formula_parse p(text);
    antlr_pp::TParser2::File_inputContext* tree = p.file_input();
    if (tree == nullptr || p.syntax_errors() != 0) return "<error>";
    antlr4::tree::ParseTree* node = tree;
    while (node != nullptr && dynamic_cast<antlr_pp::TParser2::TestContext*>(node) == nullptr) {
        node = node->children.empty() ? nullptr : node->children[0];
    }
    return node == nullptr ? "<none>" : folded(node);
}

} // namespace formula_parser_test
