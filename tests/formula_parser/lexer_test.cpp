// Formula-language lexer: token vocabulary, number and string forms, hidden channel, layout tokens
// from the indentation stack and the bracket depth, the token ring, and diagnostics in the log.
#include "tests/formula_parser/parser_test_support.h"

#include <string>
#include <vector>

using namespace formula_parser_test;
using antlr_pp::TLexer2;

namespace {

std::string symbolic(size_t type) {
    // Built on the first call and kept for the whole run. Only its vocabulary is read, so an empty
    // text is enough.
    static const antlr_pp::formula_parse names("");
    if (type == antlr4::Token::EOF) return "EOF";
    return const_cast<antlr_pp::formula_parse&>(names).lexer().getVocabulary().getSymbolicName(type);
}

// "TYPE:text" for each default-channel token before end of file.
std::string visible_tokens(const std::string& text) {
    std::string out;
    for (const lexed_token& t : lex_all(text)) {
        // Text the lexer could not recognize yields no token, so it is simply absent from the
        // result; the error test relies on this to show what was dropped.
        if (t.channel != 0 || t.type == antlr4::Token::EOF) continue;
        if (!out.empty()) out += ' ';
        out += symbolic(t.type) + ":" + t.text;
    }
    return out;
}

} // namespace

TEST(FormulaLexer, SingleTokenTexts) {
    struct row {
        const char* text;
        size_t type;
    };
    // The longest match decides, so printer is a NAME although it begins with print, and **= is
    // one token. Keywords depend on case: None is a keyword, none a NAME. String prefixes do not,
    // as rb, Br and RF show. A line end may stand inside a triple-quoted string, and inside a
    // single-quoted one only after a backslash.
    const row rows[] = {
        {"def", TLexer2::DEF},          {"None", TLexer2::NONE},           {"True", TLexer2::TRUE},
        {"False", TLexer2::FALSE},      {"print", TLexer2::PRINT},         {"exec", TLexer2::EXEC},
        {"async", TLexer2::ASYNC},      {"await", TLexer2::AWAIT},         {"nonlocal", TLexer2::NONLOCAL},
        {"none", TLexer2::NAME},        {"true", TLexer2::NAME},           {"printer", TLexer2::NAME},
        {"format", TLexer2::NAME},      {"_x1", TLexer2::NAME},            {"\xC3\xA9t\xC3\xA9", TLexer2::NAME},
        {"x\xCC\x81", TLexer2::NAME},   {".", TLexer2::DOT},               {"...", TLexer2::ELLIPSIS},
        {"`", TLexer2::REVERSE_QUOTE},  {"**", TLexer2::POWER},            {"**=", TLexer2::POWER_ASSIGN},
        {"<>", TLexer2::NOT_EQ_1},      {"!=", TLexer2::NOT_EQ_2},         {"//", TLexer2::IDIV},
        {"//=", TLexer2::IDIV_ASSIGN},  {"|=", TLexer2::OR_ASSIGN},        {"<<=", TLexer2::LEFT_SHIFT_ASSIGN},
        {"->", TLexer2::ARROW},         {"@=", TLexer2::AT_ASSIGN},        {"==", TLexer2::EQUALS},
        {"0", TLexer2::DECIMAL_INTEGER}, {"000", TLexer2::DECIMAL_INTEGER}, {"42", TLexer2::DECIMAL_INTEGER},
        {"1.", TLexer2::FLOAT_NUMBER},  {".5", TLexer2::FLOAT_NUMBER},     {"1e5", TLexer2::FLOAT_NUMBER},
        {"1E+5", TLexer2::FLOAT_NUMBER}, {"1j", TLexer2::IMAG_NUMBER},     {"1.5J", TLexer2::IMAG_NUMBER},
        {"1e3j", TLexer2::IMAG_NUMBER}, {"0x1F", TLexer2::HEX_INTEGER},    {"0O17", TLexer2::OCT_INTEGER},
        {"0b101", TLexer2::BIN_INTEGER}, {"'x'", TLexer2::STRING},         {"\"x\"", TLexer2::STRING},
        {"rb'x'", TLexer2::STRING},     {"Br'x'", TLexer2::STRING},        {"f'x'", TLexer2::STRING},
        {"RF'x'", TLexer2::STRING},     {"u'x'", TLexer2::STRING},         {"b'\\x00'", TLexer2::STRING},
        {"'a\\'b'", TLexer2::STRING},   {"'''a\nb'''", TLexer2::STRING},   {"\"\"\"a\"b\"\"\"", TLexer2::STRING},
        {"'a\\\nb'", TLexer2::STRING},
    };
    for (const row& r : rows) {
        const std::vector<lexed_token> tokens = lex_all(r.text);
        // Exactly the token and the end of file: a text that splits gives more, and a single line
        // without a line end gets no LINE_BREAK. It is an ASSERT because both elements are indexed
        // below.
        ASSERT_EQ(tokens.size(), 2u) << r.text;
        // Compared by name, so a failure prints two token names rather than two numbers.
        EXPECT_EQ(symbolic(tokens[0].type), symbolic(r.type)) << r.text;
        EXPECT_EQ(tokens[0].text, r.text);
        EXPECT_EQ(tokens[0].channel, 0u) << r.text;
        EXPECT_EQ(tokens[1].type, antlr4::Token::EOF);
    }
}

TEST(FormulaLexer, TokenSplits) {
    struct row {
        const char* text;
        const char* tokens;
    };
    // Each row shows where the longest match stops. An integer is either all zeros or starts with
    // another digit, so 007 gives 00 and then 7. An underscore is no digit separator, so _000
    // becomes a NAME. Four dots give the ellipsis first and leave one DOT. ur is not a string
    // prefix, so it splits off as a NAME before the string.
    const row rows[] = {
        {"007", "DECIMAL_INTEGER:00 DECIMAL_INTEGER:7"},
        {"1_000", "DECIMAL_INTEGER:1 NAME:_000"},
        {"..", "DOT:. DOT:."},
        {"....", "ELLIPSIS:... DOT:."},
        {"ur'x'", "NAME:ur STRING:'x'"},
        {"prints(x)", "NAME:prints OPEN_PAREN:( NAME:x CLOSE_PAREN:)"},
        {"a<=-1", "NAME:a LT_EQ:<= MINUS:- DECIMAL_INTEGER:1"},
        {"x.y", "NAME:x DOT:. NAME:y"},
        {"1.e2", "FLOAT_NUMBER:1.e2"},
    };
    for (const row& r : rows) EXPECT_EQ(visible_tokens(r.text), r.tokens) << r.text;
}

TEST(FormulaLexer, HiddenChannelTokens) {
    // The first line end gives a hidden NEWLINE and a visible LINE_BREAK. The second follows a
    // backslash and blanks, and all of that becomes a single hidden LINE_JOIN, so the parser sees
    // b and c on one logical line.
    const std::vector<lexed_token> tokens = lex_all("a # c\nb \\ \t\n c");
    std::string seen;
    for (const lexed_token& t : tokens) seen += symbolic(t.type) + "/" + std::to_string(t.channel) + " ";
    EXPECT_EQ(seen, "NAME/0 WS/1 COMMENT/1 NEWLINE/1 LINE_BREAK/0 NAME/0 WS/1 LINE_JOIN/1 WS/1 NAME/0 EOF/0 ");
    EXPECT_EQ(tokens[2].text, "# c");
    EXPECT_EQ(tokens[7].text, "\\ \t\n");
}

TEST(FormulaLexer, LayoutSequences) {
    struct row {
        const char* text;
        const char* types;
    };
    // A tab advances to the next multiple of 8, so a tab, eight spaces, and a space with a tab all
    // mean column 8 and cause no layout change among them. Going from column 8 back to 4 gives one
    // DEDENT and no INDENT, although 4 was never opened, and the following line at column 0 then
    // adds no further DEDENT. At the end of input, open indentation is closed by DEDENTs, with a
    // LINE_BREAK before them if the last line had no line end. Blanks after the last line end cost
    // an extra LINE_BREAK.
    const row rows[] = {
        {"", "EOF"},
        {"x", "NAME EOF"},
        {"x\n", "NAME LINE_BREAK EOF"},
        {"  x", "LINE_BREAK INDENT NAME LINE_BREAK DEDENT EOF"},
        {"if a:\n    b\nc\n", "IF NAME COLON LINE_BREAK INDENT NAME LINE_BREAK DEDENT NAME LINE_BREAK EOF"},
        {"x\n# c\ny", "NAME LINE_BREAK NAME EOF"},
        {"x\n\n   \ny\n", "NAME LINE_BREAK NAME LINE_BREAK EOF"},
        {"a\n b\n  c\nd\n", "NAME LINE_BREAK INDENT NAME LINE_BREAK INDENT NAME LINE_BREAK DEDENT DEDENT NAME LINE_BREAK EOF"},
        {"a\n\tb\n    c\nd\n", "NAME LINE_BREAK INDENT NAME LINE_BREAK DEDENT NAME LINE_BREAK NAME LINE_BREAK EOF"},
        {"a\n\tb\n        c\n \td\n", "NAME LINE_BREAK INDENT NAME LINE_BREAK NAME LINE_BREAK NAME LINE_BREAK DEDENT EOF"},
        {"a\n\t\tb\n\tc\n", "NAME LINE_BREAK INDENT NAME LINE_BREAK DEDENT NAME LINE_BREAK EOF"},
        {"f(a,\n  b)\n", "NAME OPEN_PAREN NAME COMMA NAME CLOSE_PAREN LINE_BREAK EOF"},
        {"[a,\n\n    # c\n b]", "OPEN_BRACKET NAME COMMA NAME CLOSE_BRACKET EOF"},
        {")\nx\n", "CLOSE_PAREN LINE_BREAK NAME LINE_BREAK EOF"},
        {"a + \\\n  b\n", "NAME ADD NAME LINE_BREAK EOF"},
        {"a\n  b\n  ", "NAME LINE_BREAK INDENT NAME LINE_BREAK LINE_BREAK DEDENT EOF"},
        {"a\r\nb", "NAME LINE_BREAK NAME EOF"},
    };
    for (const row& r : rows) EXPECT_EQ(visible_types(r.text), r.types) << r.text;
}

// Every line end queues a NEWLINE and a LINE_BREAK while one token is handed out per call, so forty
// short lines leave more than 31 tokens waiting: the ring grows to 64 slots and keeps their order.
// Forty nested blocks queue more (each indented line adds LINE_BREAK and INDENT, and the end of
// input 39 DEDENTs) and grow it again.
TEST(FormulaLexer, RingGrowsWithoutLosingOrReordering) {
    struct row {
        bool nested;
        int32_t ring;
    };
    for (const row r : {row{false, 64}, row{true, 128}}) {
        std::string text, expected;
        // Names are numbered, so a lost, repeated or swapped token changes the sequence. Line i is
        // indented by i spaces when nested, which opens one new block on every line but the first.
        for (int i = 0; i < 40; ++i) {
            const std::string name = "n" + std::to_string(i);
            text += std::string(r.nested ? static_cast<size_t>(i) : 0, ' ') + name + "\n";
            // Each step writes the layout that comes before its name, for example "LINE_BREAK
            // INDENT n3 ", so the LINE_BREAK after the last name is added behind the loop.
            expected += (r.nested && i > 0 ? "LINE_BREAK INDENT " : i > 0 ? "LINE_BREAK " : "") + name + " ";
        }
        expected += "LINE_BREAK";
        for (int i = 0; r.nested && i < 39; ++i) expected += " DEDENT";
        // The lexer is driven directly, since its ring size has to be read from the same object
        // after all tokens are taken.
        antlr_pp::formula_parse p(text);
        std::string seen;
        for (;;) {
            std::unique_ptr<antlr4::Token> t = p.lexer().nextToken();
            if (t->getType() == antlr4::Token::EOF) break;
            if (t->getChannel() != 0) continue;
            if (!seen.empty()) seen += ' ';
            seen += t->getType() == TLexer2::NAME ? t->getText() : symbolic(t->getType());
        }
        EXPECT_EQ(seen, expected);
        // Read after the queue has drained, so this also shows that the ring keeps its grown size.
        EXPECT_EQ(p.lexer().ring_size(), r.ring);
    }
}

// Two closing brackets and an opening one: the depth goes 0, 0, 1. Without the floor it would go
// -1, -2, -1, and a stray bracket would distort the layout of the lines after it.
TEST(FormulaLexer, BracketDepthNeverBelowZero) {
    antlr_pp::formula_parse p("))(");
    // The depth changes as brackets are read, so the input has to be run to its end first.
    while (p.lexer().nextToken()->getType() != antlr4::Token::EOF) {
    }
    EXPECT_EQ(p.lexer().bracket_depth(), 1);
}

TEST(FormulaLexer, RecognitionErrorsGoToTheLog) {
    log_scope scope;
    struct row {
        const char* text;
        const char* line;
        const char* tokens;
    };
    // The error text is what the lexer had consumed when no rule could match, and all of it is
    // dropped. In a \b the backslash had begun a line join, so the b is lost with it. The unclosed
    // string swallows its line end, so c follows with no LINE_BREAK between.
    const row rows[] = {
        {"x = 1 $", "[line 1, pos 6] msg: token recognition error at: '$'", "NAME:x ASSIGN:= DECIMAL_INTEGER:1"},
        {"a \\b", "[line 1, pos 2] msg: token recognition error at: '\\b'", "NAME:a"},
        {"'ab\nc", "[line 1, pos 0] msg: token recognition error at: ''ab\\n'", "NAME:c"},
        {"a ? b", "[line 1, pos 2] msg: token recognition error at: '?'", "NAME:a NAME:b"},
        // malformed UTF-8 reaches the lexer as replacement characters, never as a decoder exception;
        // the log line shows the character's bytes escaped
        {"x = \xFF y", "[line 1, pos 4] msg: token recognition error at: '\\xEF\\xBF\\xBD'", "NAME:x ASSIGN:= NAME:y"},
    };
    for (const row& r : rows) {
        std::string tokens;
        testing::internal::CaptureStderr();
        const std::string out = scope.lines([&] { tokens = visible_tokens(r.text); });
        // The error must reach the log alone; ANTLR's default listener would print it here.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(out.find(std::string("{ERROR}|[antl] ") + r.line), std::string::npos) << out;
        EXPECT_EQ(tokens, r.tokens) << r.text;
    }
}
