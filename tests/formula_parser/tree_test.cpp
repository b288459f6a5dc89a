// Parse-tree contract: accessors of statement and expression nodes, labels, listener dispatch
// order, per-parser static data, and the parser's log sites in place of throws.
#include "tests/formula_parser/parser_test_support.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "encoder/parser/TParser2BaseListener.h"

using namespace formula_parser_test;
using P = antlr_pp::TParser2;

namespace {

// Null comes back when the parse gave no tree, when there is no first statement, or when that
// statement is a compound one. The caller's dynamic_cast passes the null on, so its ASSERT_NE
// reports the text instead of crashing.
P::Small_stmtContext* first_small(antlr_pp::formula_parse& p) {
    P::File_inputContext* tree = p.file_input();
    if (tree == nullptr || tree->stmt(0) == nullptr || tree->stmt(0)->simple_stmt() == nullptr) return nullptr;
    return tree->stmt(0)->simple_stmt()->small_stmt(0);
}

// The first node of class T in a depth-first walk.
template <class T>
T* find_first(antlr4::tree::ParseTree* node) {
    // The node itself is tried before its children, and children from left to right, so the hit is
    // the outermost, leftmost one: for "-5 + -x" the first ExprContext is the whole sum, not the
    // -5. The node must not be null, since its children are read when the cast fails.
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (antlr4::tree::ParseTree* child : node->children) {
        if (T* hit = find_first<T>(child)) return hit;
    }
    return nullptr;
}

} // namespace

TEST(FormulaTree, StatementAccessors) {
    {
        antlr_pp::formula_parse p("if a:\n    b\nelif c:\n    d\nelse:\n    e\n");
        P::StmtContext* stmt = p.file_input()->stmt(0);
        ASSERT_NE(stmt, nullptr);
        EXPECT_EQ(stmt->simple_stmt(), nullptr);
        // Each labelled alternative of a rule has a context class of its own, so the cast tells
        // which alternative was parsed; any other compound statement would give null here.
        auto* if_stmt = dynamic_cast<P::If_stmtContext*>(stmt->compound_stmt());
        ASSERT_NE(if_stmt, nullptr);
        // A labelled context reports the index of the rule it belongs to, not one of its own.
        EXPECT_EQ(if_stmt->getRuleIndex(), 5u);
        EXPECT_EQ(if_stmt->condition, if_stmt->test());
        EXPECT_EQ(if_stmt->condition->getText(), "a");
        ASSERT_EQ(if_stmt->elif_clause().size(), 1u);
        EXPECT_EQ(if_stmt->elif_clause(0)->test()->getText(), "c");
        // An indexed accessor past the last match answers null and does not throw; callers may
        // probe for an optional clause this way.
        EXPECT_EQ(if_stmt->elif_clause(1), nullptr);
        EXPECT_NE(if_stmt->else_clause(), nullptr);
        EXPECT_EQ(if_stmt->suite()->stmt().size(), 1u);
    }
    {
        antlr_pp::formula_parse p("a; b");
        P::Simple_stmtContext* simple = p.file_input()->stmt(0)->simple_stmt();
        ASSERT_EQ(simple->small_stmt().size(), 2u);
        EXPECT_EQ(simple->small_stmt(1)->getText(), "b");
        EXPECT_EQ(simple->small_stmt(2), nullptr);
        EXPECT_EQ(simple->SEMI_COLON().size(), 1u);
        // The text has no newline, so the statement is closed by the end of input: the line-break
        // accessor is null and the EOF one is set. With "a; b\n" as the text this pair would not
        // hold.
        EXPECT_EQ(simple->LINE_BREAK(), nullptr);
        EXPECT_NE(simple->EOF(), nullptr);
        EXPECT_EQ(simple->small_stmt(0)->getRuleIndex(), 22u);
        EXPECT_NE(dynamic_cast<P::Expr_stmtContext*>(simple->small_stmt(0)), nullptr);
    }
    struct row {
        const char* text;
        bool augmented;
        bool annotated;
    };
    // The three forms differ only in which fields of the assign_part are set: "x = 1" leaves both
    // op_token and test() null, "x += 1" sets op_token alone, "x: int = 5" sets test() alone.
    for (const row r : {row{"x = 1\n", false, false}, row{"x += 1\n", true, false}, row{"x: int = 5\n", false, true}}) {
        antlr_pp::formula_parse p(r.text);
        auto* expr_stmt = dynamic_cast<P::Expr_stmtContext*>(first_small(p));
        ASSERT_NE(expr_stmt, nullptr) << r.text;
        P::Assign_partContext* assign = expr_stmt->assign_part();
        ASSERT_NE(assign, nullptr);
        EXPECT_EQ(assign->op_token != nullptr, r.augmented) << r.text;
        if (r.augmented) {
            EXPECT_EQ(assign->op_token, assign->ADD_ASSIGN()->getSymbol());
        }
        EXPECT_EQ(assign->test() != nullptr, r.annotated) << r.text;
        // The target hangs on the expr_stmt and not on the assign_part, in all three forms.
        EXPECT_EQ(expr_stmt->testlist_star_expr()->testlist()->getText(), "x");
    }
    {
        antlr_pp::formula_parse p("del a\npass\nreturn 1\nraise E from F\nimport a.b as c\nglobal g, h\nassert x, y\n");
        // The names stand in the order of the text's lines, since entry i is compared with
        // statement i.
        const char* const classes[] = {"Del_stmtContext", "Pass_stmtContext", "Return_stmtContext",
                                       "Raise_stmtContext", "Import_stmtContext", "Global_stmtContext",
                                       "Assert_stmtContext"};
        std::vector<P::StmtContext*> stmts = p.file_input()->stmt();
        ASSERT_EQ(stmts.size(), 7u);
        for (size_t i = 0; i < stmts.size(); ++i) {
            P::Small_stmtContext* small = stmts[i]->simple_stmt()->small_stmt(0);
            // The dereference makes typeid give the dynamic class, which is the labelled
            // alternative. Its name() is implementation-defined and usually mangled, hence the
            // substring search and not an equality.
            EXPECT_NE(std::string(typeid(*small).name()).find(classes[i]), std::string::npos) << classes[i];
        }
        // Statement 5, counted from 0, is "global g, h", with one name node for each of its two
        // names.
        EXPECT_EQ(dynamic_cast<P::Global_stmtContext*>(stmts[5]->simple_stmt()->small_stmt(0))->name().size(), 2u);
    }
}

TEST(FormulaTree, ExpressionAccessorsAndLabels) {
    {
        antlr_pp::formula_parse p("a <= 5\n");
        auto* cmp = find_first<P::ComparisonContext>(p.file_input());
        ASSERT_NE(cmp, nullptr);
        EXPECT_EQ(cmp->children.size(), 3u);
        EXPECT_NE(cmp->LT_EQ(), nullptr);
        EXPECT_EQ(cmp->LESS_THAN(), nullptr);
        EXPECT_EQ(cmp->EQUALS(), nullptr);
        // A binary comparison has comparisons as its operands; an expr sits directly only under an
        // operand such as the 5, as the tree text of comparison(1) shows.
        EXPECT_EQ(cmp->expr(), nullptr);
        ASSERT_EQ(cmp->comparison().size(), 2u);
        EXPECT_EQ(cmp->comparison(1)->toStringTree(&p.parser()), "(comparison (expr (atom (number (integer 5)))))");
        EXPECT_EQ(cmp->not_token, nullptr);
    }
    for (const char* text : {"a not in b\n", "a is not b\n"}) {
        antlr_pp::formula_parse p(text);
        auto* cmp = find_first<P::ComparisonContext>(p.file_input());
        // Both words of the operator are tokens of their own, so the children are operand, two
        // tokens, operand. The not_token label marks the NOT among them, and stays null for "a <=
        // 5".
        EXPECT_EQ(cmp->children.size(), 4u);
        ASSERT_NE(cmp->not_token, nullptr);
        EXPECT_EQ(cmp->not_token, cmp->NOT()->getSymbol());
    }
    {
        antlr_pp::formula_parse p("not a and b\n");
        auto* lt = find_first<P::Logical_testContext>(p.file_input());
        ASSERT_NE(lt->op_token, nullptr);
        EXPECT_EQ(lt->op_token->getText(), "and");
        // "not" binds tighter than "and": the outer node is the "and", and its first operand is
        // the negation. The op_token label belongs to the binary form, so the negation is
        // recognised by NOT() and not by op_token.
        EXPECT_EQ(lt->logical_test(0)->op_token, nullptr);
        EXPECT_NE(lt->logical_test(0)->NOT(), nullptr);
    }
    {
        antlr_pp::formula_parse p("-5 + -x\n");
        auto* e = find_first<P::ExprContext>(p.file_input());
        ASSERT_NE(e->op_token, nullptr);
        EXPECT_EQ(e->op_token, e->ADD()->getSymbol());
        ASSERT_EQ(e->expr().size(), 2u);
        EXPECT_EQ(e->atom(), nullptr);
        // The sign of a number belongs to the atom, so -5 is an expr with the atom as its single
        // child and no operator. The sign of a name is an operator of the expr, so -x has two
        // children and an op_token. Code that evaluates signs has to look in both places.
        P::ExprContext* five = e->expr(0);
        EXPECT_EQ(five->children.size(), 1u);
        EXPECT_NE(five->atom()->MINUS(), nullptr);
        EXPECT_EQ(five->MINUS(), nullptr);
        EXPECT_EQ(five->op_token, nullptr);
        P::ExprContext* minus_x = e->expr(1);
        EXPECT_EQ(minus_x->children.size(), 2u);
        EXPECT_NE(minus_x->MINUS(), nullptr);
        EXPECT_EQ(minus_x->op_token, minus_x->MINUS()->getSymbol());
    }
    {
        antlr_pp::formula_parse p("x[i][j]\n");
        auto* e = find_first<P::ExprContext>(p.file_input());
        // Repeated subscripts are siblings in one flat list on the same expr, in source order, and
        // are not nested in one another.
        EXPECT_EQ(e->trailer().size(), 2u);
        EXPECT_NE(e->trailer(1), nullptr);
        EXPECT_EQ(e->trailer(2), nullptr);
        EXPECT_EQ(e->trailer(0)->arguments()->subscriptlist()->subscript().size(), 1u);
    }
    {
        antlr_pp::formula_parse p("bx.one(f(k=v))\n");
        auto* e = find_first<P::ExprContext>(p.file_input());
        // The dot, the name and the argument list make up a single trailer, so the children are
        // the atom "bx" and the trailer ".one(...)".
        EXPECT_EQ(e->children.size(), 2u);
        EXPECT_EQ(e->atom()->name()->NAME()->getText(), "bx");
        P::TrailerContext* t = e->trailer(0);
        EXPECT_NE(t->DOT(), nullptr);
        EXPECT_EQ(t->name()->getText(), "one");
        // The search starts below the outer argument. Started at the trailer, it would stop at
        // f(k=v), itself an argument, and not reach k=v.
        auto* arg = find_first<P::ArgumentContext>(t->arguments()->arglist()->argument(0)->test(0)->logical_test(0));
        ASSERT_NE(arg, nullptr);
        EXPECT_EQ(arg->children.size(), 3u);
        EXPECT_EQ(arg->test().size(), 2u);
        EXPECT_NE(arg->ASSIGN(), nullptr);
    }
    {
        antlr_pp::formula_parse p("[]\nTrue\n0x1F\n'a' 'b'\na if c else b\n");
        std::vector<P::StmtContext*> s = p.file_input()->stmt();
        ASSERT_EQ(s.size(), 5u);
        auto* empty = find_first<P::AtomContext>(s[0]);
        EXPECT_EQ(empty->toStringTree(&p.parser()), "(atom [ ])");
        EXPECT_EQ(empty->testlist_comp(), nullptr);
        auto* name = find_first<P::NameContext>(s[1]);
        // True is parsed as a name node that holds the TRUE token, so NAME() is null; code that
        // reads only NAME() would miss it.
        EXPECT_NE(name->TRUE(), nullptr);
        EXPECT_EQ(name->NAME(), nullptr);
        auto* integer = find_first<P::IntegerContext>(s[2]);
        EXPECT_NE(integer->HEX_INTEGER(), nullptr);
        EXPECT_EQ(integer->DECIMAL_INTEGER(), nullptr);
        auto* strings = find_first<P::AtomContext>(s[3]);
        // Adjacent string literals stay separate tokens of one atom, and their text keeps the
        // quotes; joining them is left to the reader of the tree.
        EXPECT_EQ(strings->STRING().size(), 2u);
        EXPECT_EQ(strings->STRING(1)->getText(), "'b'");
        auto* cond = find_first<P::TestContext>(s[4]);
        EXPECT_EQ(cond->children.size(), 5u);
        // In "a if c else b" the value and the condition are the two logical_test children, while
        // the else branch is a test, which lets conditionals chain to the right.
        EXPECT_EQ(cond->logical_test().size(), 2u);
        EXPECT_EQ(cond->test()->getText(), "b");
        EXPECT_NE(cond->IF(), nullptr);
    }
}

namespace {

// Records all callbacks in one string, so the order of the generic and the rule-specific ones can
// be compared exactly. Rules appear as their index, "<" on entry and ">" on exit.
class order_listener : public antlr_pp::TParser2BaseListener {
public:
    void enterEveryRule(antlr4::ParserRuleContext* ctx) override { log_ += "<" + name(ctx); }
    void exitEveryRule(antlr4::ParserRuleContext* ctx) override { log_ += ">" + name(ctx); }
    void visitTerminal(antlr4::tree::TerminalNode* node) override { log_ += " '" + node->getText() + "' "; }
    void enterStmt(P::StmtContext*) override { log_ += "[enterStmt]"; }
    void exitStmt(P::StmtContext*) override { log_ += "[exitStmt]"; }
    void enterExpr_stmt(P::Expr_stmtContext*) override { log_ += "[enterExpr_stmt]"; }
    void exitName(P::NameContext*) override { log_ += "[exitName]"; }
    std::string log_;

private:
    std::string name(antlr4::ParserRuleContext* ctx) { return std::to_string(ctx->getRuleIndex()) + " "; }
};

} // namespace

TEST(FormulaTree, ListenerOrder) {
    antlr_pp::formula_parse p("a");
    order_listener listener;
    antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, p.file_input());
    // On entry the generic callback comes before the specific one ("<4 [enterStmt]"), on exit
    // after it ("[exitStmt]>4"). With no newline in the text, '<EOF>' is a terminal of rule 21,
    // the simple statement, and shows up before ">21".
    EXPECT_EQ(listener.log_,
              "<2 <4 [enterStmt]<21 <22 [enterExpr_stmt]<23 <43 <31 <37 <38 <39 <40 <45  'a' [exitName]>45 >40 >39 "
              ">38 >37 >31 >43 >23 >22  '<EOF>' >21 [exitStmt]>4 >2 ");
}

// Addresses show what is shared and values show what is equal: a and c, in the default mode, use
// the same objects, while b, in ll_only mode, has its own copies with the same content.
TEST(FormulaTree, ParsersShareOneStaticDataUnlessPrivate) {
    antlr_pp::formula_parse a("x");
    antlr_pp::formula_parse b("y", antlr_pp::parse_mode::ll_only);
    antlr_pp::formula_parse c("z");
    EXPECT_EQ(&a.parser().getATN(), &c.parser().getATN());
    EXPECT_EQ(&a.lexer().getATN(), &c.lexer().getATN());
    EXPECT_NE(&a.parser().getATN(), &b.parser().getATN());
    EXPECT_NE(&a.parser().getRuleNames(), &b.parser().getRuleNames());
    EXPECT_NE(&a.lexer().getATN(), &b.lexer().getATN());
    EXPECT_EQ(a.parser().getRuleNames(), b.parser().getRuleNames());
    EXPECT_EQ(a.parser().getRuleNames().size(), 59u);
    EXPECT_EQ(a.parser().getRuleNames().front(), "root");
    EXPECT_EQ(a.parser().getRuleNames().back(), "comp_iter");
    EXPECT_EQ(a.parser().getGrammarFileName(), "TParser2.g4");
    EXPECT_EQ(a.parser().getATN().getNumberOfDecisions(), b.parser().getATN().getNumberOfDecisions());
    EXPECT_EQ(a.parser().getSerializedATN(), b.parser().getSerializedATN());
    EXPECT_FALSE(a.parser().getSerializedATN().empty());
    EXPECT_EQ(a.parser().getTokenNames(), b.parser().getTokenNames());
    EXPECT_EQ(a.parser().getTokenNames()[4], "'def'");
    EXPECT_EQ(a.lexer().getSerializedATN(), b.lexer().getSerializedATN());
}

// The committed parser source carries exactly the specified log sites per rule and no throw.
TEST(FormulaTree, LogSitesPerRuleInTheParserSource) {
    std::ifstream in(std::string(TVX_SOURCE_DIR) + "/encoder/parser/TParser2.cpp");
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string source = ss.str();
    std::map<std::string, int> sites;
    // The raw string needs the delimiter "re" because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain raw string. The captured group is the first
    // quoted argument of the log call.
    const std::regex site(R"re(print_log\(zt::logs::error, zt::logs::encd, 0, "(\w+)")re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), site); it != std::sregex_iterator(); ++it) {
        ++sites[(*it)[1].str()];
    }
    const std::map<std::string, int> expected = {
        {"file_input", 1},  {"compound_stmt", 3}, {"suite", 1},         {"except_clause", 2},
        {"small_stmt", 6},  {"testlist_star_expr", 2}, {"assign_part", 3}, {"test", 1},
        {"typedargslist", 1}, {"varargslist", 1}, {"def_parameter", 1}, {"vardef_parameter", 1},
        {"logical_test", 3}, {"comparison", 2},   {"expr", 7},          {"atom", 2},
        {"dictorsetmaker", 2}, {"testlist_comp", 3}, {"dotted_name", 1}, {"number", 1},
        {"yield_arg", 1},   {"trailer", 1},       {"arguments", 1},     {"argument", 1},
        {"comp_iter", 1},
    };
    // Whole maps are compared, so a log site under a name not listed fails too. The expected
    // counts add up to 49, the number of cancellations checked below; a grammar change that moves
    // one has to move the other.
    EXPECT_EQ(sites, expected);
    // The only throws are the bail-out parser's cancellations, one per log site.
    const std::string cancel = "{ if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(";
    size_t throws = 0, cancels = 0;
    for (size_t at = source.find("throw "); at != std::string::npos; at = source.find("throw ", at + 1)) ++throws;
    for (size_t at = source.find(cancel); at != std::string::npos; at = source.find(cancel, at + 1)) ++cancels;
    EXPECT_EQ(cancels, 49u);
    // The cancel text contains "throw " once, so equal counts mean that no throw stands outside
    // such a line.
    EXPECT_EQ(throws, cancels);
}

namespace {

// A prediction engine that lets a test change the parser between prediction and the rule
// function's own checks: after the prediction of a statement's form it sets the version, and for
// one decision it answers an alternative number the rule function does not know.
class steering_simulator : public antlr4::atn::ParserATNSimulator {
public:
    // The base class is handed references to decisions_ and cache_ before those members are
    // constructed, so the tables can be filled only in the body. Entry i must belong to decision
    // i, as the engine indexes the vector by decision number.
    steering_simulator(P* parser, int version_after, size_t bad_decision)
        : ParserATNSimulator(parser, parser->getATN(), decisions_, cache_), parser_(parser),
          version_after_(version_after), bad_decision_(bad_decision) {
        for (size_t i = 0; i < parser->getATN().getNumberOfDecisions(); ++i) {
            decisions_.emplace_back(parser->getATN().getDecisionState(i), i);
        }
    }
    size_t adaptivePredict(antlr4::TokenStream* input, size_t decision, antlr4::ParserRuleContext* outer) override {
        // The real prediction runs first, under the old version; only then is the version
        // switched, so the rule function evaluates its predicate against another version than the
        // one its alternative was chosen under.
        const size_t alt = ParserATNSimulator::adaptivePredict(input, decision, outer);
        if (dynamic_cast<P::Small_stmtContext*>(outer) != nullptr) parser_->SetVersion(version_after_);
        return decision == bad_decision_ ? 7 : alt;
    }

private:
    // Prediction tables of its own, so what is learned while the version is being switched does
    // not end up in the parser's tables.
    std::vector<antlr4::dfa::DFA> decisions_;
    antlr4::atn::PredictionContextCache cache_;
    P* parser_;
    int version_after_;
    size_t bad_decision_;
};

// The runtime deletes the replaced simulator; the parser deletes the new one.
void steer(P& parser, int version_after, size_t bad_decision) {
    parser.setInterpreter(new steering_simulator(&parser, version_after, bad_decision));
}

} // namespace

TEST(FormulaTree, FailedPredicateInsideARuleLogsAndReturnsNull) {
    log_scope scope;
    antlr_pp::formula_parse p("print x\ny\n", antlr_pp::parse_mode::ll_only);
    p.parser().SetVersion(2);  // prediction admits the print statement ...
    // The cast wraps -2 to a huge number that matches no decision, so no alternative is replaced
    // here and only the version switch takes effect.
    steer(p.parser(), 3, static_cast<size_t>(-2));  // ... and the rule's own check then fails
    P::File_inputContext* tree = nullptr;
    const std::string out = scope.lines([&] { tree = p.file_input(); });
    EXPECT_NE(out.find("{ERROR}|[encd] FailedPredicateException: failed predicate: this->CheckVersion(2)?"),
              std::string::npos)
        << out;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(p.parser().getContext(), nullptr);
    // the abandoned statement stays in the tree with what it had parsed; the parse went on
    auto* print = find_first<P::Print_stmtContext>(tree);
    ASSERT_NE(print, nullptr);
    // The predicate is checked before the print keyword is matched, so the abandoned node is there
    // but empty.
    EXPECT_EQ(print->children.size(), 0u);
    EXPECT_EQ(p.syntax_errors(), 1u);
}

TEST(FormulaTree, NoViableAlternativeInsideARuleLogsAndReturnsNull) {
    log_scope scope;
    antlr_pp::formula_parse p("x\ny\n", antlr_pp::parse_mode::ll_only);
    steer(p.parser(), 3, 3);  // decision 3 is the loop of file_input
    // A non-null marker that is not dereferenced: the null expected below can then only come from
    // file_input itself, not from a variable left untouched.
    P::File_inputContext* tree = reinterpret_cast<P::File_inputContext*>(1);
    const std::string out = scope.lines([&] { tree = p.file_input(); });
    EXPECT_NE(out.find("{ERROR}|[encd] NoViableAltException: No viable alternative"), std::string::npos) << out;
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(p.parser().getContext(), nullptr);
    // The made-up alternative is logged but not counted as a syntax error, unlike the failed
    // predicate above, which counts as one. A caller therefore has to check the returned tree as
    // well as the error count.
    EXPECT_EQ(p.syntax_errors(), 0u);
}
