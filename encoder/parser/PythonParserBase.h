#pragma once
// Base of the formula-language parser: the language version that the grammar's version predicates
// test. It starts at 3 and only an alternative that passed its predicate sets it (to the value it
// asked for), so it stays 3 for a whole parse. It also holds the exit step of the left-recursive
// rules, which must not throw, and the parse's look at its run's stop request.
#include <antlr4-runtime.h>

#include <cstdint>
#include <new>
#include <optional>

#include "core/run_stop.h"
#include "encoder/parser/PythonLexerBase.h"

namespace antlr_pp {

class PythonParserBase : public antlr4::Parser {
public:
    explicit PythonParserBase(antlr4::TokenStream* input) : antlr4::Parser(input) {}

    bool CheckVersion(int version) const { return version == _version; }
    void SetVersion(int version) { _version = version; }

    // The runtime's exit step of a left-recursive rule, run from the rule's exit guard, a destructor
    // where a throw ends the process. It hangs the rule's tree under its parent, which allocates;
    // when that allocation fails, the parser's state is still sound but the tree lacks the node, and
    // tree_incomplete() says so.
    void unroll_recursion_contexts(antlr4::ParserRuleContext* parent) noexcept {
        try {
            unrollRecursionContexts(parent);
        } catch (const std::bad_alloc&) {
            _treeIncomplete = true;
        }
    }
    // True once a node could not be added to the tree for lack of memory: the tree is unusable.
    bool tree_incomplete() const { return _treeIncomplete; }

    // From now on consume looks at the run's stop request (once in 256 tokens) and throws
    // parse_stopped once it came: the parser takes a token inside a rule, whose exit guard then
    // leaves the parser's state sound.
    void take_stop_requests() { _stop_poll.emplace(256); }
    antlr4::Token* consume() override {
        if (_stop_poll && (*_stop_poll)()) throw parse_stopped{};
        return antlr4::Parser::consume();
    }

private:
    int32_t _version = 3;
    bool _treeIncomplete = false;
    std::optional<zt::run_stop_poll> _stop_poll;
};

} // namespace antlr_pp
