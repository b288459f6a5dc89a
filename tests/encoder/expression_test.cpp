// Expression analysis: constraint texts become syntax trees (printed compactly below), both
// element forms give the same tree, the classification order of parse-tree nodes, and every
// shape that is not understood is reported and fails the analysis.
#include <gtest/gtest.h>

#include <string>

#include "encoder/check_type_formula.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/parser/formula_parse.h"
#include "encoder/stmt_analyzer.h"
#include "encoder/var_dictionary.h"
#include "tests/pbl/log_capture.h"

using namespace zt::enc;
using P = antlr_pp::TParser2;

namespace {

// Declared ahead because children() and print() call each other while descending the tree.
std::string print(const std::shared_ptr<base_expression>& node);

// Puts a space before each child, so a node without children adds nothing after its name, as in
// "(bx.ONE)".
std::string children(const base_expression& node) {
    std::string out;
    for (const auto& child : node.get_expressions()) out += " " + print(child);
    return out;
}

// The first cast that matches decides the form. A kind that none of the branches covers prints as
// "?" and its type name, so a mismatch in the table shows which node was unexpected.
std::string print(const std::shared_ptr<base_expression>& node) {
    if (node == nullptr) return "<empty>";
    if (auto* m = dynamic_cast<const base_math_arg*>(node.get())) return m->to_text();
    if (const elem_array_expr* e = node->cast_elem_array_expr()) {
        std::string out = e->name_arr + "[";
        for (size_t i = 0; i < e->size(); ++i) out += (i ? "," : "") + print(e->get_expression(i));
        return out + "]";
    }
    // The node carries either a name or an integer; an empty name means the integer is the value,
    // which is how a bound such as 2 * 3 prints as 6.
    if (const var_stmt* v = node->cast_var_stmt()) {
        return v->name.size() != 0 ? std::string(v->name.c_str()) : std::string(v->get_int_as_str().c_str());
    }
    if (const logic_expr* l = node->cast_logic_expr()) return "(" + l->get_class_name() + children(*l) + ")";
    if (const bx_expr* b = node->cast_bx_expr()) return "(bx." + b->get_class_name() + children(*b) + ")";
    // Children come first, then the bound, then a trailing call if there is one: "(enquality_geq
    // (plus y[0] y[1]) -1 .to_bx)". The trailing call must be an operation_expr, since the cast
    // result is used without a check.
    if (const inequality* q = node->cast_inequality()) {
        return "(" + q->get_class_name() + children(*q) + " " + print(q->value) +
               (q->get_another_call() ? " ." + q->get_another_call()->cast_operation_expr()->func_name : "") + ")";
    }
    // The function name is added after a colon only where one is set, so a Sum prints "sum:Sum"
    // and a comprehension prints plain "ranged".
    if (const operation_expr* o = node->cast_operation_expr()) {
        std::string out = "(" + o->get_class_name() + (o->func_name.empty() ? "" : ":" + o->func_name) + children(*o);
        // Ranges follow the children in source order, so nested loops read as " for i=range(0, 2)
        // for j=range[0, 2]". The bracket kind shows whether the source gave a range() call or a
        // list.
        for (const auto& r : o->ranges) {
            range_data data;
            r->get_data(data);
            std::string text;
            data.to_string(text);
            out += " for " + text;
        }
        if (o->get_another_call()) out += " ." + o->get_another_call()->cast_operation_expr()->func_name;
        return out + ")";
    }
    // The leading space from children() and the one before the closing bracket give "[ a b ]",
    // which keeps a list apart from an element index such as "x[0,1]".
    if (node->get_formula_type() == bformula_type::extract) return "[" + children(*node) + " ]";
    return std::string("?") + node->type_to_string();
}

// The tree and the failure flag are kept apart, so a test can check that a text was accepted as
// well as what it turned into.
struct analysis {
    std::string tree;
    bool failed = false;
};

// Parses and walks one text. With declare set, x (2 by 3) and y (4) are known variables, which
// matters for the call form: y(1) is an element only if y is declared, and a function call
// otherwise.
analysis analyse(const std::string& text, bool declare = true) {
    antlr_pp::formula_parse p(text);
    // The analysis gets a null metrics store and has to work without one.
    std::shared_ptr<metrics_store> no_store;
    mission m(&p.parser(), no_store);
    if (declare) {
        m.var_dict = std::make_shared<var_dictionary>();
        m.var_dict->add_new_variable("x", {2, 3});
        m.var_dict->add_new_variable("y", {4});
    }
    main_formula_listener listener(&m);
    // The walk fills the mission through the listener; the mission holds a pointer to the parser,
    // so p has to outlive both.
    antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, p.file_input());
    analysis out;
    out.failed = m.analysis_failed;
    // A text may leave no formula at all, so the pointer is checked before its expression is read.
    out.tree = m.formula == nullptr ? "<no formula>" : print(m.formula->expression);
    return out;
}

} // namespace

TEST(expression_analysis, TextsAndTheirTrees) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        const char* tree;
    };
    // Round and square element forms meet in one tree, and to_bx or to_pb on an element vanishes,
    // while to_bx after FormulaPB is kept as a trailing call. Redundant parentheses go, so (2)
    // gives 2, but 2*(j+1) keeps its own. Operator names ignore case (bx.AND_S), and & binds
    // tighter than |. A bound is folded to a number (2 * 3 gives 6), whereas 2 ** 2 inside the sum
    // stays a power node. A plain list becomes an extract node; a comprehension becomes a ranged
    // node, starred or not.
    const row rows[] = {
        {"x[0, 1]", "x[0,1]"},
        {"x(i, j + 1)", "x[i,j+1]"},
        {"x[i, j + 1]", "x[i,j+1]"},
        {"x(i).to_bx(manager)", "x[i]"},
        {"x[i - 1, 2 * (j + 1)]", "x[i-1,2*(j+1)]"},
        {"x((j * 3 + 1) / 3, j)", "x[(j*3+1)/3,j]"},
        {"(x((j * 3 + 1) / 3, j).to_bx())", "x[(j*3+1)/3,j]"},
        {"x(-(i + 1), (2))", "x[-(i+1),2]"},
        {"bx.eq_s(x[0, 1], (x((j * 3 + 1) / 3, j).to_bx()))", "(bx.eq_s x[0,1] x[(j*3+1)/3,j])"},
        {"bx.or_s((x((j * 3 + 1) / 3, j).to_bx()), x[0, 1])", "(bx.or_s x[(j*3+1)/3,j] x[0,1])"},
        {"bx.or_s([(y((j + 0) * 2 / 2).to_bx()), y[0]])", "(bx.or_s [ y[(j+0)*2/2] y[0] ])"},
        {"(y((j + 0) * 2 / 2).to_bx())", "y[(j+0)*2/2]"},
        {"y((j + 0) * 2 / 2).to_bx()", "y[(j+0)*2/2]"},
        {"~x[0]", "(neg x[0])"},
        {"(x[0] & y[1] | ~y[2])", "(or (and x[0] y[1]) (neg y[2]))"},
        {"bx.or_s([x(i, 0), x(i, 1)])", "(bx.or_s [ x[i,0] x[i,1] ])"},
        {"bx.AND_S(x[0], bx.impl_s(y[0], ~y[1]))", "(bx.and_s x[0] (bx.impl_s y[0] (neg y[1])))"},
        {"bx.one()", "(bx.ONE)"},
        {"bx.and_s(*[bx.or_s(x(i, 0), x(i, 1)) for i in range(0, 2)])",
         "(bx.and_s (ranged (bx.or_s x[i,0] x[i,1]) for i=range(0, 2)))"},
        {"bx.or_s([x[i, j] for i in range(0, 2) for j in [0, 2]])",
         "(bx.or_s (ranged x[i,j] for i=range(0, 2) for j=range[0, 2]))"},
        {"Sum(x[i] for i in range(0, 3))", "(sum:Sum (ranged x[i] for i=range(0, 3)))"},
        {"Sum(*[x(i).to_pb() for i in range(0, 3)])", "(sum:Sum (ranged x[i] for i=range(0, 3)))"},
        {"Sum(y[i], i=range(1, 4))", "(sum:Sum y[i] for i=range(1, 4))"},
        {"FormulaPB(Sum(y[i] for i in range(0, 4)), pb.LEQ, 2)",
         "(enquality_leq (sum:Sum (ranged y[i] for i=range(0, 4))) 2)"},
        {"FormulaPB(y[0] + y[1], pb.Comparator_type.GEQ, -1).to_bx(manager)",
         "(enquality_geq (plus y[0] y[1]) -1 .to_bx)"},
        {"FormulaPB(y[0], pb.BOTH, 2 * 3)", "(enquality_equal y[0] 6)"},
        {"(Sum(y[i] for i in range(0, 4)) == 2)", "(enquality_equal (sum:Sum (ranged y[i] for i=range(0, 4))) 2)"},
        {"(y[0] > -2)", "(enquality_great y[0] -2)"},
        {"[x[0, 0], ~x[1, 2]]", "[ x[0,0] (neg x[1,2]) ]"},
        // the forms the hb_encoder Model writes
        {"~(x(i, 0).to_bx())", "(neg x[i,0])"},
        {"bx.and_s([bx.or_s([x(i, j).to_bx() for j in range(0, 3)]) for i in range(0, 2)])",
         "(bx.and_s (ranged (bx.or_s (ranged x[i,j] for j=range(0, 3))) for i=range(0, 2)))"},
        {"bx.impl_s(x(0, 0).to_bx(), ~(x(1, 1).to_bx()))", "(bx.impl_s x[0,0] (neg x[1,1]))"},
        {"bx.ite_s(x(0, 0).to_bx(), y(1).to_bx(), y(2).to_bx())", "(bx.ite_s x[0,0] y[1] y[2])"},
        {"FormulaPB(Sum(*[x(i, 1).to_pb() for i in range(0, 2)]), pb.Comparator_type.LEQ, 1).to_bx(manager)",
         "(enquality_leq (sum:Sum (ranged x[i,1] for i=range(0, 2))) 1 .to_bx)"},
        {"FormulaPB(3 * (y(i - 1).to_pb()) + 2 ** 2, pb.Comparator_type.BOTH, 4).to_bx(manager)",
         "(enquality_equal (plus (multi 3 y[i-1]) (power 2 2)) 4 .to_bx)"},
        {"bx.eq_s([x(0, 0).to_bx(), bx.one()])", "(bx.eq_s [ x[0,0] (bx.ONE) ])"},
    };
    for (const row& r : rows) {
        analysis a;
        // The log of the run is captured so that a failing row can show the analyser's own
        // messages next to the text.
        const std::string out = scope.lines([&] { a = analyse(r.text); });
        EXPECT_EQ(a.tree, r.tree) << r.text << "\n" << out;
        // Checked besides the tree, since a tree could look right although some part of the text
        // was reported as an error.
        EXPECT_FALSE(a.failed) << r.text << "\n" << out;
    }
}

// Refusal has three visible parts, and each row needs them all: the failure flag, an error line of
// the encoder's log channel, and a message that names the cause.
TEST(expression_analysis, ShapesThatAreNotUnderstoodAreReported) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        const char* message;
    };
    // Several rows sit right beside accepted forms. A bare x[0] & x[1] is refused although the
    // same operator inside parentheses is accepted, pb.leq is refused although bx.AND_S is not,
    // and ** is refused in an index although it works in a sum. The number rows go past the signed
    // 64-bit range: 2^63 and 2^64 at the top, -2^63 - 1 at the bottom. Their messages must quote
    // the number as written and the nearest value that is taken.
    const row rows[] = {
        {"bx.nand_s(x[0], x[1])", "Unknown bx_expression!   nand_s"},
        {"bx.or_s([x[i] for i in range(0, 3) if i > 0])", "unknown situation!"},
        {"[x[0], x[1] for i in r]", "Unable to analyse"},
        {"(y[0] >= 1)", "comparisons are ==, > and <"},
        {"(y[0] == y[1] == y[2])", "a comparison is not chained"},
        {"FormulaPB(y[0], pb.leq, 1)", "the comparator is pb.LEQ, pb.GEQ or pb.BOTH"},
        {"FormulaPB(y[0], pb.LEQ)", "FormulaPB takes"},
        {"FormulaPB(y[0], pb.LEQ, n)", "the bound is not an integer"},
        {"x[i ** 2]", "an index is a name, a number or + - * / over them"},
        {"x[1:2]", "a slice is no index"},
        {"x(k=1)", "an index is a plain argument"},
        {"f()", "a function call needs arguments"},
        {"x[0] == 1", "a constraint statement is"},
        {"x[0] & x[1]", "a constraint statement is"},
        {"(x[0], x[1])", "parentheses hold one expression or comparison"},
        {"(not x[0])", "parentheses hold one expression or comparison"},
        {"bx.or_s(x[0], 1.5)", "Unable to analyse <1.5>"},
        // Numbers are 64-bit: one beyond is named with the largest (or smallest) one taken.
        {"bx.or_s(x[0], 9223372036854775808)",
         "Unable to analyse <9223372036854775808>: the coefficient 9223372036854775808 is larger than "
         "9223372036854775807, the largest one taken."},
        {"FormulaPB(9223372036854775808 * y[0], pb.LEQ, 1)",
         "the coefficient 9223372036854775808 is larger than 9223372036854775807, the largest one taken."},
        {"FormulaPB(-9223372036854775809 * y[0], pb.LEQ, 1)",
         "the coefficient -9223372036854775809 is smaller than -9223372036854775808, the smallest one taken."},
        {"FormulaPB(y[0], pb.LEQ, 18446744073709551616)",
         "the bound 18446744073709551616 is larger than 9223372036854775807, the largest one taken."},
        {"(y[0] < -9223372036854775809)",
         "the bound -9223372036854775809 is smaller than -9223372036854775808, the smallest one taken."},
    };
    for (const row& r : rows) {
        analysis a;
        const std::string out = scope.lines([&] { a = analyse(r.text); });
        EXPECT_TRUE(a.failed) << r.text << "\n" << out;
        EXPECT_NE(out.find("{ERROR}|[encd] "), std::string::npos) << r.text << "\n" << out;
        // Only a part of the message is compared, so the text around it may change without
        // touching this table.
        EXPECT_NE(out.find(r.message), std::string::npos) << r.text << "\n" << out;
    }
}

// Some texts fit more than one kind, so the result depends on which question is asked first; these
// rows pin the outcome for each kind.
TEST(expression_analysis, ClassificationOrder) {
    struct row {
        const char* text;
        // Tells whether y is put in a variable dictionary. Without one the mission has no var_dict
        // at all, which the classification must cope with.
        bool declared;
        bformula_type kind;
    };
    // classified node: the first argument of f(...)
    const row arguments[] = {{"f([])", true, bformula_type::test_empty_atom},
                             {"f([0])", true, bformula_type::extract},
                             {"f(i)", true, bformula_type::var_in_arg},
                             {"f(5)", true, bformula_type::const_in_arg},
                             {"f(i=range(0, 3))", true, bformula_type::range},
                             {"f(i=[0, 1])", true, bformula_type::constant},
                             {"f(y(1))", true, bformula_type::element_array_with_parent},
                             {"f(y(1))", false, bformula_type::function},
                             {"f(y[1])", false, bformula_type::element_array},
                             {"f(bx.or_s(a, b))", true, bformula_type::bx_expression},
                             {"f(FormulaPB(a, pb.LEQ, 1))", true, bformula_type::pb_inequality},
                             {"f(a == b)", true, bformula_type::inequality},
                             {"f(x + 1)", true, bformula_type::logic},
                             {"f([x for i in r])", true, bformula_type::for_formula}};
    for (const row& r : arguments) {
        antlr_pp::formula_parse p(r.text);
        std::shared_ptr<metrics_store> no_store;
        mission m(&p.parser(), no_store);
        // Only the round form depends on the declaration: y(1) is element_array_with_parent when y
        // is known and function when it is not. y[1] is an element even without a dictionary,
        // because the brackets settle it.
        if (r.declared) {
            m.var_dict = std::make_shared<var_dictionary>();
            m.var_dict->add_new_variable("y", {4});
        }
        // The search goes down from the root to the first argument node; each text has one outer
        // call, so this is that call's first argument.
        auto* arg = utils_analyzeer::get_first_element<P::ArgumentContext>(p.file_input());
        ASSERT_NE(arg, nullptr) << r.text;
        // A fresh checker per row keeps one classification from influencing the next. Note the
        // near pairs: i=range(0, 3) is a range while i=[0, 1] is a constant, and [] has a kind of
        // its own apart from [0].
        EXPECT_EQ(check_type_formula(&m).type_of_expr(arg), r.kind) << r.text;
    }
    // classified node: the expression itself
    antlr_pp::formula_parse p("y\n(x + 1)\nx + 1\n");
    std::shared_ptr<metrics_store> no_store;
    mission m(&p.parser(), no_store);
    // The three lines of the text become three statements, so s[0] is y, s[1] is (x + 1) and s[2]
    // is x + 1.
    const std::vector<P::StmtContext*> s = p.file_input()->stmt();
    // Takes the outermost expression of a statement, since that one is met first on the way down.
    auto first_expr = [](antlr4::tree::ParseTree* t) { return utils_analyzeer::get_first_element<P::ExprContext>(t); };
    EXPECT_EQ(check_type_formula(&m).type_of_expr(first_expr(s[0])), bformula_type::var_stmt);
    // The parentheses alone change the answer: with them the node is parent_expr, and the same sum
    // without them is logic.
    EXPECT_EQ(check_type_formula(&m).type_of_expr(first_expr(s[1])), bformula_type::parent_expr);
    EXPECT_EQ(check_type_formula(&m).type_of_expr(first_expr(s[2])), bformula_type::logic);
}

namespace {

// Drops every space and newline, including those inside quoted values, so range(0, 2) becomes
// range(0,2). Dumps can then be compared without regard to their indentation, provided the
// expected text is written or passed through in the same compact form.
std::string compact(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n') out += c;
    }
    return out;
}

// Fills a property tree with the short form of the node and dumps it, which is a different text
// from to_string().
std::string short_dump(const std::shared_ptr<base_expression>& node) {
    bst_ptree tree;
    node->fill_short_tree(tree);
    std::string text;
    tree.get_dump(text);
    return compact(text);
}

} // namespace

TEST(expression_analysis, ShortDumpsOfAnalysedTexts) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        const char* dump;
    };
    // The short form is lossy on purpose of these rows: an index that is a name is left blank, so
    // x(i, 2) gives "x[,2]", and the bound of an inequality does not appear. The Foralls line of
    // the third row leaves no trace in the dump either. The raw strings need the delimiter j
    // because a value such as "i=range(0,2)" contains a parenthesis followed by a quote, which
    // would end an undelimited one.
    const row rows[] = {
        {"x[0, 1]", R"j({"expression":{"elem_array":"x[0,1]"}})j"},
        {"x(i, 2)", R"j({"expression":{"elem_array":"x[,2]"}})j"},
        {"bx.or_s([x(i, 0), x(i, 1)])\nForalls: {i: range(0, 2)}",
         R"j({"expression":{"or_s":[{"extract":[{"elem_array":"x[,0]"},{"elem_array":"x[,1]"}]}]}})j"},
        {"~x[1, 2]", R"j({"expression":{"neg":[{"elem_array":"x[1,2]"}]}})j"},
        {"Sum(x[i, 0] for i in range(0, 2))",
         R"j({"expression":{"sum":[{"ranges_str":{"i":"i=range(0,2)"},"ranged":[{"elem_array":"x[,0]"}]}]}})j"},
        {"FormulaPB(y[0] + y[1], pb.LEQ, 1)",
         R"j({"expression":{"enquality_leq":[{"plus":[{"elem_array":"y[0]"},{"elem_array":"y[1]"}]}]}})j"},
    };
    for (const row& r : rows) {
        antlr_pp::formula_parse p(r.text);
        std::shared_ptr<metrics_store> no_store;
        mission m(&p.parser(), no_store);
        m.var_dict = std::make_shared<var_dictionary>();
        m.var_dict->add_new_variable("x", {2, 3});
        m.var_dict->add_new_variable("y", {4});
        main_formula_listener listener(&m);
        scope.lines([&] { antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, p.file_input()); });
        // Must stop the test here, because short_dump() follows the pointer.
        ASSERT_NE(m.formula, nullptr) << r.text;
        EXPECT_FALSE(m.analysis_failed) << r.text;
        // The whole formula is dumped, not its inner expression as in analyse(), hence the outer
        // "expression" key in each row.
        EXPECT_EQ(short_dump(m.formula), compact(r.dump)) << r.text;
    }
}

// The nodes are put together by hand, without a parser, to reach states that the texts above do
// not produce, such as missing children, ranges or bounds.
TEST(expression_analysis, DumpEdgeCases) {
    auto extract = std::make_shared<extract_array>();
    EXPECT_EQ(compact(extract->to_string()), R"j({"base":null,"type":"extract"})j");
    auto op = std::make_shared<operation_expr>();
    op->op = expr_op_type::op_no_set;
    // A var_stmt with neither a name nor a number set dumps as the value 0.
    op->add_expression(std::make_shared<var_stmt>());
    op->add_expression(std::make_shared<var_stmt>());
    EXPECT_EQ(short_dump(op), R"j({"op_no_set":[{"value":0},{"value":0}]})j");
    op->op = expr_op_type::ranged;
    EXPECT_EQ(short_dump(op), R"j({"ranged":[{"value":0},{"value":0}]})j");  // no ranges: no ranges_str
    // This range has a name but no items, so there is nothing to print for it. The operation then
    // has a range list that yields no text, and ranges_str appears as null instead of being left
    // out.
    auto unusable = std::make_shared<range>(range_type::bounds);
    unusable->name = "k";
    op->ranges.push_back(unusable);
    EXPECT_EQ(short_dump(op), R"j({"ranges_str":null,"ranged":[{"value":0},{"value":0}]})j");
    auto elem = std::make_shared<elem_array_expr>();
    elem->name_arr = "x";
    auto three = std::make_shared<var_stmt>();
    three->set_int(3);
    elem->add_expression(three);
    // One number and one name in the same index list show the rule side by side: 3 is printed and
    // i is left blank, giving "x[3,]".
    elem->add_expression(std::make_shared<math_var>(nullptr, "i"));
    EXPECT_EQ(short_dump(elem), R"j({"elem_array":"x[3,]"})j");
    auto half = std::make_shared<range>(range_type::bounds);
    half->name = "i";
    // The upper bound is a null pointer. The dump must pass over it and still describe the lower
    // bound 1.
    half->items = {std::make_shared<math_number>(nullptr, 1), nullptr};
    EXPECT_EQ(compact(half->to_string()),
              R"j({"type":"for","name":"i","array_values":{"const_value":1,"base_math_arg":{"base_math_arg":"mathem_number"}}})j");
    auto large = std::make_shared<var_stmt>();
    // The smallest 64-bit value has no positive counterpart, so printing by negating it first
    // would overflow.
    large->set_int(INT64_MIN);
    EXPECT_EQ(compact(large->to_string()), R"j({"name":"","value":-9223372036854775808})j");
    // An inequality without children or comparator still dumps, with a null base and the type
    // "none".
    auto ineq = std::make_shared<inequality>();
    EXPECT_EQ(compact(ineq->to_string()), R"j({"base":null,"type":"inequality","type_ineq":"none"})j");
}
