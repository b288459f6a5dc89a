#include "encoder/parser/formula_parse.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <new>

#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/zthread_pool.h"
#include "encoder/parser/parser_locks.h"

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

// The decision of the optional call arguments in trailer: DOT name arguments?. Its two ways are
// the same text whenever the next token opens arguments (the arguments of this trailer, or of the
// next trailer of the same atom), so the runtime's LL prediction reads to the end of the call
// before it reports the ambiguity and takes the first way, reading each call's arguments twice
// over. The decision state is the block start in trailer with a way straight to its end.
size_t optional_call_arguments_decision(const antlr4::atn::ATN& atn) {
    for (size_t d = 0; d < atn.decisionToState.size(); ++d) {
        const auto* block = dynamic_cast<const antlr4::atn::BlockStartState*>(atn.decisionToState[d]);
        if (block == nullptr || block->ruleIndex != TParser2::RuleTrailer || block->endState == nullptr) continue;
        for (const antlr4::atn::Transition* way : block->transitions) {
            if (way != nullptr && way->target == block->endState) return d;
        }
    }
    return SIZE_MAX;
}

// LL prediction (and SLL prediction in the first stage) that takes the arguments of a call at
// once: the way both predictions take, found in time linear in the text.
class call_arguments_simulator : public antlr4::atn::ParserATNSimulator {
public:
    call_arguments_simulator(antlr4::Parser* parser, const antlr4::atn::ParserATNSimulator& plain)
        : ParserATNSimulator(parser, plain.atn, plain.decisionToDFA,
                             const_cast<antlr4::atn::ParserATNSimulator&>(plain).getSharedContextCache()),
          decision_(decision_of(plain.atn)) {}

    size_t adaptivePredict(antlr4::TokenStream* input, size_t decision,
                           antlr4::ParserRuleContext* outer) override {
        if (decision == decision_) {
            const size_t next = input->LA(1);
            if (next == TParser2::OPEN_PAREN || next == TParser2::OPEN_BRACKET) return 1;
        }
        return ParserATNSimulator::adaptivePredict(input, decision, outer);
    }

private:
    // Every parser of the process has the same grammar: the decision is looked up once.
    static size_t decision_of(const antlr4::atn::ATN& atn) {
        static const size_t decision = optional_call_arguments_decision(atn);
        return decision;
    }

    const size_t decision_;
};

// Gives the parser a call_arguments_simulator in place of its plain one, in the same mode.
void take_call_arguments_at_once(TParser2& parser) {
    auto* plain = parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
    if (plain == nullptr) return;
    auto* own = new call_arguments_simulator(&parser, *plain);
    own->setPredictionMode(plain->getPredictionMode());
    parser.setInterpreter(own);  // deletes the plain one
}

// The runtime's error strategy up to the first syntax error, which it reports as ever; then the
// parse ends (ParseCancellationException). Going on after an error, the runtime's recovery makes
// a decision that reads to the end of the text again at token after token (a statement decides
// between its forms past its whole first expression): a time square in the text's length, for
// messages that add nothing to the first.
// The tree parsed so far stays: root() is its start rule's node.
class first_error_ends_parse : public antlr4::DefaultErrorStrategy {
public:
    void recover(antlr4::Parser* recognizer, std::exception_ptr) override { end(recognizer); }
    antlr4::Token* recoverInline(antlr4::Parser* recognizer) override {
        DefaultErrorStrategy::recoverInline(recognizer);  // reports the error, or throws for the rule to report it
        end(recognizer);
    }
    void sync(antlr4::Parser* recognizer) override {
        DefaultErrorStrategy::sync(recognizer);
        if (recognizer->getNumberOfSyntaxErrors() != 0) end(recognizer);
    }
    antlr4::ParserRuleContext* root() const { return root_; }

private:
    [[noreturn]] void end(antlr4::Parser* recognizer) {
        antlr4::ParserRuleContext* node = recognizer->getContext();
        while (node != nullptr && node->parent != nullptr) node = static_cast<antlr4::ParserRuleContext*>(node->parent);
        root_ = node;
        throw antlr4::ParseCancellationException();
    }

    antlr4::ParserRuleContext* root_ = nullptr;
};

// The tree, or std::bad_alloc when the parser could not add a node to it for lack of memory.
TParser2::File_inputContext* complete(const TParser2& parser, TParser2::File_inputContext* tree) {
    if (parser.tree_incomplete()) throw std::bad_alloc();
    return tree;
}

// Set once a parse of the process begins: from then on a thread may be building the shared tables.
std::atomic<bool> s_parse_begun{false};

// Before a fork: the shared tables are complete (built on their first use under a guard that a
// thread building them at the fork would leave taken in the child) and no thread is inside them.
// A recognizer pair over the shared tables waits for a build under way, or makes them; it also
// finds the decision of call_arguments_simulator, which is kept in a guarded static too.
void hold_parser_for_fork() noexcept {
    const antlr4::atn::ATN* atns[2] = {nullptr, nullptr};
    if (s_parse_begun.load(std::memory_order_acquire)) {
        try {
            formula_parse shared(std::string{});
            atns[0] = &shared.lexer().getATN();
            atns[1] = &shared.parser().getATN();  // the shared tables outlive every recognizer
        } catch (...) {
            // No memory for the recognizers: the tables are held as they are.
        }
    }
    hold_parser_locks_for_fork(atns, 2);
}

void release_parser_in_parent() noexcept {
    release_parser_locks_after_fork(false);
}

void release_parser_in_child() noexcept {
    release_parser_locks_after_fork(true);
}

// Installed when the library is loaded, before any parse.
const bool s_fork_handler =
    pthread_atfork(&hold_parser_for_fork, &release_parser_in_parent, &release_parser_in_child) == 0;

// At the first parse: a guard that could not be set is said once, with why.
void warn_once_if_unguarded() {
    static std::atomic<bool> warned{false};
    if (warned.load(std::memory_order_relaxed) || warned.exchange(true)) return;
    const char* reason = parser_guard_off_reason();
    if (reason == nullptr) return;
    zt::logs::print_log(zt::logs::warning, zt::logs::antl, 0, "formula_parse", __LINE__, [reason] {
        return zt::ssb("The parser's lock guard is off: %s; a parse that runs out of memory may leave the runtime's "
                       "lock held, and every later parse waits for it",
                       reason)
            .c_str();
    });
}

} // namespace

struct formula_parse::recognizers {
    // plain_prediction: the runtime's own prediction at every decision (the reference parse).
    recognizers(const std::string& text, antlr4::ANTLRErrorListener* listener, bool bail_out, bool private_tables,
                bool plain_prediction)
        : input(text), lexer(&input, private_tables), tokens(&lexer),
          parser(&tokens, TParser2Options{private_tables, bail_out}) {
        if (!plain_prediction) take_call_arguments_at_once(parser);
        lexer.take_stop_requests();
        parser.take_stop_requests();
        lexer.removeErrorListeners();
        lexer.addErrorListener(listener);
        if (!bail_out) {
            parser.removeErrorListeners();
            parser.addErrorListener(listener);
            errors = std::make_shared<first_error_ends_parse>();
            parser.setErrorHandler(errors);
        }
    }

    antlr4::ANTLRInputStream input;
    TLexer2 lexer;
    antlr4::CommonTokenStream tokens;
    TParser2 parser;
    std::shared_ptr<first_error_ends_parse> errors;  // null in the bail-out stage
};

formula_parse::formula_parse(const std::string& text, parse_mode mode) : text_(well_formed_utf8(text)), mode_(mode) {
    // Before the parse is marked begun: the fork handler's own recognizers never come first.
    warn_once_if_unguarded();
    s_parse_begun.store(true, std::memory_order_release);
    if (mode_ == parse_mode::ll_only) {
        first_ = std::make_unique<recognizers>(text_, &listener_, false, true, true);
    } else {
        first_ = std::make_unique<recognizers>(text_, &first_errors_, true, false, false);
    }
}

formula_parse::~formula_parse() = default;

TLexer2& formula_parse::lexer() { return current().lexer; }

antlr4::CommonTokenStream& formula_parse::tokens() { return current().tokens; }

TParser2& formula_parse::parser() { return current().parser; }

TParser2::File_inputContext* formula_parse::file_input() {
    if (parsed_) return tree_;
    parsed_ = true;
    // An exception out of the runtime (no memory) may leave its shared tables' lock held: released
    // when the parse ends, however it ends, so that later parses do not wait for it for ever.
    const parser_locks_release release;
    // The lexer or the parser ends the parse at a stop request: no tree.
    try {
        return parse_stages();
    } catch (const parse_stopped&) {
        stopped_ = true;
        tree_ = nullptr;
        return tree_;
    }
}

TParser2::File_inputContext* formula_parse::parse_stages() {
    // A parse that its first syntax error ended gives the tree it had built.
    const auto reporting_parse = [](recognizers& r) -> TParser2::File_inputContext* {
        try {
            return complete(r.parser, r.parser.file_input());
        } catch (const antlr4::ParseCancellationException&) {
            return complete(r.parser, dynamic_cast<TParser2::File_inputContext*>(r.errors->root()));
        }
    };
    if (mode_ == parse_mode::ll_only) {
        tree_ = reporting_parse(*first_);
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
    second_ = std::make_unique<recognizers>(text_, &listener_, false, false, false);
    tree_ = reporting_parse(*second_);
    return tree_;
}

bool formula_parse::at_eof() {
    const antlr4::Token* current = parser().getCurrentToken();
    return current != nullptr && current->getType() == antlr4::Token::EOF;
}

} // namespace antlr_pp
