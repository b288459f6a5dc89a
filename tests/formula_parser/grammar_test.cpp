// Formula-language grammar: tree shapes of every precedence level and associativity, the ambiguity
// rules, statement forms, version predicates and parser diagnostics in the log.
#include "tests/formula_parser/parser_test_support.h"

#include <string>

using namespace formula_parser_test;

// Compares each text with a compact tree in which a level that has a single child is left out, so
// a chain such as test, logical_test, comparison, expr, atom shows only where an operator or
// bracket gives a level something to hold. That is why 0x1F has no parentheses at all, while
// StatementShapes spells out the whole chain for a plain x.
TEST(FormulaGrammar, ExpressionShapes) {
    struct row {
        const char* text;
        const char* shape;
    };
    // Brackets in a shape show what binds first. The power operator groups to the right, so 2 ** 3
    // ** 2 holds 3 ** 2 as its right operand and reads as 2 to the 9th, not 8 squared. In -a ** b
    // the minus wraps the whole power, but in -1 ** 2 the minus is already inside the atom, so the
    // base of the power is -1. After an operand the minus stays a binary operator, whatever the
    // spacing: a - 1 and a -1 give the same tree.
    const row rows[] = {
        // comparisons: one node per operator, chains to the left, two-token operators
        {"a == b", "(comparison a == b)"},
        {"a <= 5", "(comparison a <= 5)"},
        {"a < b < c", "(comparison (comparison a < b) < c)"},
        {"a == b == c", "(comparison (comparison a == b) == c)"},
        {"a not in b", "(comparison a not in b)"},
        {"a is not b", "(comparison a is not b)"},
        {"a <> b", "(comparison a <> b)"},
        // logical tests: and tighter than or, not tighter than and, both to the left
        {"x and y or z", "(logical_test (logical_test x and y) or z)"},
        {"x or y and z", "(logical_test x or (logical_test y and z))"},
        {"not a and b", "(logical_test (logical_test not a) and b)"},
        {"a and b and c", "(logical_test (logical_test a and b) and c)"},
        {"not a == b", "(logical_test not (comparison a == b))"},
        // arithmetic levels from the loosest
        {"a | b ^ c & d", "(expr a | (expr b ^ (expr c & d)))"},
        {"a & b << c", "(expr a & (expr b << c))"},
        {"a << b + c", "(expr a << (expr b + c))"},
        {"x + 2 * y", "(expr x + (expr 2 * y))"},
        {"a - b - c", "(expr (expr a - b) - c)"},
        {"a * b % c // d @ e / f", "(expr (expr (expr (expr (expr a * b) % c) // d) @ e) / f)"},
        {"~a & b | c", "(expr (expr (expr ~ a) & b) | c)"},
        {"2 ** 3 ** 2", "(expr 2 ** (expr 3 ** 2))"},
        {"-a ** b", "(expr - (expr a ** b))"},
        {"-a * b", "(expr (expr - a) * b)"},
        {"+a", "(expr + a)"},
        // a minus before a number literal belongs to the atom
        {"-1", "(atom - 1)"},
        {"-1 ** 2", "(expr (atom - 1) ** 2)"},
        {"-x", "(expr - x)"},
        {"-(1)", "(expr - (atom ( 1 )))"},
        {"a - 1", "(expr a - 1)"},
        {"a -1", "(expr a - 1)"},
        // conditional, lambda
        {"a if c else b", "(test a if c else b)"},
        {"lambda x: x", "(test lambda x : x)"},
        // atoms, trailers, arguments, subscripts
        {"[]", "(atom [ ])"},
        {"()", "(atom ( ))"},
        {"(x,)", "(atom ( (testlist_comp x ,) ))"},
        {"f()", "(expr f (arguments ( )))"},
        {"bx.one()", "(expr bx (trailer . one (arguments ( ))))"},
        {"x[i][j]", "(expr x (arguments [ i ]) (arguments [ j ]))"},
        {"v[i, j]", "(expr v (arguments [ (subscriptlist i , j) ]))"},
        {"v[1:2:3]", "(expr v (arguments [ (subscript 1 : 2 (sliceop : 3)) ]))"},
        {"v[:j]", "(expr v (arguments [ (subscript : j) ]))"},
        {"f(k=v)", "(expr f (arguments ( (argument k = v) )))"},
        {"f(x for x in y)", "(expr f (arguments ( (argument x (comp_for for x in y)) )))"},
        {"f(*a)", "(expr f (arguments ( (argument * a) )))"},
        {"f(a, **b)", "(expr f (arguments ( (arglist a , (argument ** b)) )))"},
        {"pb.LEQ", "(expr pb (trailer . LEQ))"},
        {"a.b.c", "(expr a (trailer . b) (trailer . c))"},
        {"'a' 'b'", "(atom 'a' 'b')"},
        {"0x1F", "0x1F"},
        {"await f", "(expr await f)"},
        // displays and comprehensions
        {"{k: v}", "(atom { (dictorsetmaker k : v) })"},
        {"{k: v for k in s}", "(atom { (dictorsetmaker k : v (comp_for for k in s)) })"},
        {"{a, b}", "(atom { (testlist_comp a , b) })"},
        {"[x for i in r if i > 0]", "(atom [ (testlist_comp x (comp_for for i in r (comp_iter if (comparison i > 0)))) ])"},
        {"[x for i in a for j in b]", "(atom [ (testlist_comp x (comp_for for i in a (comp_for for j in b))) ])"},
    };
    // The row's text is added to the message because the loop goes on after a failed EXPECT, and
    // several rows may fail in one run.
    for (const row& r : rows) EXPECT_EQ(folded_expression(r.text), r.shape) << r.text;
}

// Pins the full tree from file_input down, with the single-child levels kept, so a rule that is
// added, renamed or skipped between a statement and its atom shows here even when the folded
// shapes stay the same.
TEST(FormulaGrammar, StatementShapes) {
    struct row {
        const char* text;
        const char* tree;
    };
    // A lone expression passes through testlist, while a, b puts its test nodes straight under
    // testlist_star_expr, separated by the comma. Both = and the annotation colon open an
    // assign_part. The final <EOF> sits inside simple_stmt, as the token that ends the statement,
    // and file_input gets no further child after it. In the last row the two spaces after
    // file_input are the trace of a LINE_BREAK child with empty text.
    const row rows[] = {
        {"x", "(file_input (stmt (simple_stmt (small_stmt (testlist_star_expr (testlist (test (logical_test "
              "(comparison (expr (atom (name x))))))))) <EOF>)))"},
        {"a, b = 1, 2\n", "(file_input (stmt (simple_stmt (small_stmt (testlist_star_expr (test (logical_test "
                          "(comparison (expr (atom (name a)))))) , (test (logical_test (comparison (expr (atom "
                          "(name b))))))) (assign_part = (testlist_star_expr (test (logical_test (comparison (expr "
                          "(atom (number (integer 1))))))) , (test (logical_test (comparison (expr (atom (number "
                          "(integer 2)))))))))) <EOF>)))"},
        {"Foralls: {}", "(file_input (stmt (simple_stmt (small_stmt (testlist_star_expr (testlist (test "
                        "(logical_test (comparison (expr (atom (name Foralls)))))))) (assign_part : (test "
                        "(logical_test (comparison (expr (atom { }))))))) <EOF>)))"},
        // blank lines give one LINE_BREAK; layout tokens have empty text (the runtime prints one at the end of input as <EOF>)
        {"\n\nx\n", "(file_input  (stmt (simple_stmt (small_stmt (testlist_star_expr (testlist (test "
                    "(logical_test (comparison (expr (atom (name x))))))))) <EOF>)))"},
    };
    for (const row& r : rows) {
        std::string tree = tree_text(r.text);
        // Keeps the tree on one line for the comparison. The search restarts from the beginning
        // each time and still ends, because the replacement is a backslash and an n and holds no
        // newline character.
        for (size_t at = tree.find('\n'); at != std::string::npos; at = tree.find('\n')) tree.replace(at, 1, "\\n");
        EXPECT_EQ(tree, r.tree) << r.text;
    }
}

TEST(FormulaGrammar, VersionThreeFormsParseAndVersionTwoFormsDoNot) {
    log_scope scope;
    struct row {
        const char* text;
        bool clean;
    };
    // The clean flag says whether the parse must report no syntax error. print(x) and exec(code)
    // pass as ordinary calls, while the same words followed by a bare operand must fail. The last
    // row, x = = 1, is wrong in either version and shows that a plain mistake is counted too.
    const row rows[] = {
        {"x: int = 5\n", true},
        {"Foralls: {i: range(0, 3), j: [1, 2]}", true},
        {"nonlocal a, b\n", true},
        {"try:\n    pass\nexcept E as e:\n    pass\n", true},
        {"print(x)\n", true},
        {"exec(code)\n", true},
        {"def f(a, *b, c=1, **d) -> int:\n    return a\n", true},
        {"@dec\nclass C(B):\n    pass\n", true},
        {"for i in r:\n    x += i\nelse:\n    y\n", true},
        {"from . import (a, b)\n", true},
        {"print x\n", false},
        {"exec code\n", false},
        {"try:\n    pass\nexcept E, e:\n    pass\n", false},
        {"x = = 1\n", false},
    };
    for (const row& r : rows) {
        // The results live outside the lambda because the parse object is destroyed when the
        // lambda returns, while the checks need both them and the captured log.
        size_t errors = 0;
        bool at_eof = false;
        const std::string out = scope.lines([&] {
            antlr_pp::formula_parse p(r.text);
            p.file_input();
            errors = p.syntax_errors();
            at_eof = p.at_eof();
        });
        EXPECT_EQ(errors == 0, r.clean) << r.text << out;
        // Zero errors alone do not prove that the whole text was read: FileInputEdges has an input
        // that stops early with a count of 0. The end position is therefore checked as well, but
        // only for clean rows, since nothing is required of where a failed parse stops.
        if (r.clean) {
            EXPECT_TRUE(at_eof) << r.text;
        }
        // Holds for accepted and rejected rows alike: a form of the wrong version has to surface
        // as an ordinary syntax error, without this exception's name in the log.
        EXPECT_EQ(out.find("FailedPredicateException"), std::string::npos) << out;
    }
}

TEST(FormulaGrammar, FileInputEdges) {
    log_scope scope;
    {
        // only end of file: one syntax error and a context without children
        antlr_pp::formula_parse p("");
        // The parse object is declared outside the lambda, since its error count and tree are read
        // after the log capture has ended.
        const std::string out = scope.lines([&] { p.file_input(); });
        EXPECT_EQ(p.syntax_errors(), 1u);
        // An ASSERT rather than an EXPECT, because the next line dereferences the context.
        ASSERT_NE(p.file_input(), nullptr);
        EXPECT_TRUE(p.file_input()->children.empty());
        EXPECT_NE(out.find("{ERROR}|[antl] [line 1, pos 0] msg: "), std::string::npos) << out;
    }
    {
        // a closing bracket at a statement start ends the parse silently, input left unread
        antlr_pp::formula_parse p("x\n)\ny\n");
        const std::string out = scope.lines([&] { p.file_input(); });
        EXPECT_EQ(p.syntax_errors(), 0u);
        // A count of 0 together with at_eof() false is the only sign of the unread rest, so code
        // that needs the whole text parsed has to test both.
        EXPECT_FALSE(p.at_eof());
        // The one statement is x; the bracket and the y after it never reach the tree.
        EXPECT_EQ(p.file_input()->stmt().size(), 1u);
        EXPECT_EQ(out, "");
    }
}

TEST(FormulaGrammar, ParserErrorLineInTheLog) {
    log_scope scope;
    // ANTLR's default listener prints syntax errors to stderr. Capturing it around the parse shows
    // that the message goes to the log and is not printed a second time.
    testing::internal::CaptureStderr();
    const std::string out = scope.lines([] {
        antlr_pp::formula_parse p("x = = 1");
        p.file_input();
        EXPECT_EQ(p.syntax_errors(), 1u);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Lines count from 1 and positions from 0: in x = = 1 the second equals sign is character 4.
    // Recovery drops that one token and goes on with x = 1, which is why the count is exactly 1.
    // The match stops after "expecting " and leaves the list of expected tokens open.
    EXPECT_NE(out.find("{ERROR}|[antl] [line 1, pos 4] msg: extraneous input '=' expecting "), std::string::npos)
        << out;
}

// Pins the sizes and names of the tables the recognizers are built from. A grammar change that
// adds a rule, decision or token moves these numbers, so they have to be updated together with the
// generated recognizers.
TEST(FormulaGrammar, RecognizerTablesAndAtnCounts) {
    antlr_pp::formula_parse p("x");
    const antlr4::atn::ATN& parser_atn = p.parser().getATN();
    EXPECT_EQ(parser_atn.states.size(), 970u);
    EXPECT_EQ(parser_atn.ruleToStartState.size(), 59u);
    EXPECT_EQ(parser_atn.getNumberOfDecisions(), 151u);
    const antlr4::atn::ATN& lexer_atn = p.lexer().getATN();
    EXPECT_EQ(lexer_atn.ruleToStartState.size(), 112u);
    EXPECT_EQ(lexer_atn.lexerActions.size(), 9u);
    EXPECT_EQ(p.lexer().getRuleNames().size(), 112u);
    // Rule indices and token types are separate numberings: COMMENT is rule 96 here but token type
    // 100 in the vocabulary below, so an index of one table must not be used in the other. Index
    // 111 is the last of the 112 rules.
    EXPECT_EQ(p.lexer().getRuleNames()[96], "COMMENT");
    EXPECT_EQ(p.lexer().getRuleNames()[111], "ID_START");
    EXPECT_EQ(p.lexer().getChannelNames(), (std::vector<std::string>{"DEFAULT_TOKEN_CHANNEL", "HIDDEN"}));
    EXPECT_EQ(p.lexer().getModeNames(), std::vector<std::string>{"DEFAULT_MODE"});
    EXPECT_EQ(p.lexer().getGrammarFileName(), "TLexer2.g4");
    const antlr4::dfa::Vocabulary& v = p.lexer().getVocabulary();
    EXPECT_EQ(v.getMaxTokenType(), 100u);
    EXPECT_EQ(v.getLiteralName(4), "'def'");
    EXPECT_EQ(v.getLiteralName(95), "']'");
    // A type without one fixed spelling has an empty literal name.
    EXPECT_EQ(v.getLiteralName(83), "");
    EXPECT_EQ(v.getSymbolicName(3), "LINE_BREAK");
    EXPECT_EQ(v.getSymbolicName(100), "COMMENT");
    // The display name prefers the quoted literal and falls back to the symbolic name, so type 3
    // shows as LINE_BREAK and type 4 as 'def'.
    EXPECT_EQ(p.parser().getVocabulary().getDisplayName(3), "LINE_BREAK");
    EXPECT_EQ(p.parser().getVocabulary().getDisplayName(4), "'def'");
}
