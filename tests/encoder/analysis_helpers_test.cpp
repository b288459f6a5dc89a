// The analysis operations outside the analyzers' own dispatch, each through the parser on texts
// that exercise it: bracketed-atom and variable classification, inequality and keyword-range
// collection, the dotted-argument split, the plain range-reading steps and point lookup.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "encoder/check_type_formula.h"
#include "encoder/compiler_data.h"
#include "encoder/expression_analyzer.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/parser/formula_parse.h"
#include "encoder/ranges_analyzer.h"
#include "encoder/var_dictionary.h"
#include "tests/pbl/log_capture.h"

using namespace zt::enc;
using P = antlr_pp::TParser2;

namespace {

// One parsed text and the mission its analysis runs for (y declared with four cells).
struct parsed {
    // Parses short texts and hands single nodes of the tree straight to the analyzers, then
    // compares the results, mostly as text, with tables of expected rows. A parsed object holds
    // the parser, the variable dictionary and the mission; the analyzers receive a pointer to that
    // mission, so the object must outlive them. Refusals are recorded in the mission's
    // analysis_failed flag, which is why the rows build a new object each time instead of sharing
    // one.
    explicit parsed(const std::string& text) : parse(text), m(&parse.parser(), no_store) {
        m.var_dict = std::make_shared<var_dictionary>();
        m.var_dict->add_new_variable("y", {4});
        parse.file_input();
    }
    template <class T>
    T* first() {
        // Searches from the root of the tree; the result can be null when the text has no such
        // node, so callers check it before use where that matters.
        return utils_analyzeer::get_first_element<T>(parse.file_input());
    }
    // Gives an empty list for a call without arguments such as f(). The pointers lead into the
    // parser's tree and are valid only while this object lives.
    std::vector<antlr4::tree::ParseTree*> arguments() {
        std::vector<antlr4::tree::ParseTree*> out;
        if (auto* list = first<P::ArglistContext>()) {
            for (P::ArgumentContext* a : list->argument()) out.push_back(a);
        }
        return out;
    }
    // Declared before the mission because members are initialized in this order and the mission's
    // constructor takes the parser and the store.
    antlr_pp::formula_parse parse;
    std::shared_ptr<metrics_store> no_store;
    mission m;
};

// "name=values" of a range, its items as index texts ("?" for an empty item).
std::string range_text(const std::shared_ptr<range>& r) {
    // A null range gets its own text, to keep it apart from a range that exists but has no items,
    // which prints as "=bounds" or "=list".
    if (r == nullptr) return "<empty>";
    std::string out = std::string(r->name.c_str()) + (r->kind == range_type::list ? "=list" : "=bounds");
    for (const auto& item : r->items) {
        // dynamic_cast gives null for a null item and for an item of another type, so both print
        // as "?".
        const auto* arg = dynamic_cast<const base_math_arg*>(item.get());
        out += " " + (arg != nullptr ? arg->to_text() : std::string("?"));
    }
    return out;
}

std::string range_texts(const std::vector<std::shared_ptr<range>>& ranges) {
    std::string out;
    // Null entries are printed in their place and not skipped, so the text also shows which
    // argument gave no range.
    for (const auto& r : ranges) out += (out.empty() ? "" : "; ") + range_text(r);
    return out;
}

} // namespace

TEST(analysis_helpers, BracketedAtomAndVariableClassification) {
    struct row {
        const char* text;  // the first argument of f(...) is classified
        bool bracketed, variable_expr;
    };
    // The brackets must be the argument itself: a comprehension and an empty list count, while a
    // tuple, the index in y[0] and a list passed to an inner call do not. Only the bare name i is
    // a variable expression.
    const row rows[] = {
        {"f([y[0], y[1]])", true, false},  {"f([y[i] for i in range(0, 3)])", true, false},
        {"f([])", true, false},            {"f((y[0], y[1]))", false, false},
        {"f(y[0])", false, false},         {"f(i)", false, true},
        {"f(bx.or_s([y[0]]))", false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        parsed p(r.text);
        auto* arg = p.first<P::ArgumentContext>();
        ASSERT_NE(arg, nullptr);
        check_type_formula c(&p.m);
        EXPECT_EQ(c.check_is_for_range_arr(arg), r.bracketed);
        // The variable checks take the expression node inside the argument, while the bracket
        // check takes the argument node.
        P::ExprContext* e = utils_analyzeer::get_first_element<P::ExprContext>(arg);
        EXPECT_EQ(check_type_formula::check_is_variable_expr_ctx(e), r.variable_expr);
        // The member function and the static one above must agree on every row.
        EXPECT_EQ(c.check_is_variable(e), r.variable_expr);
        EXPECT_FALSE(check_type_formula::check_is_variable_test_ctx(arg));
        EXPECT_FALSE(check_type_formula::check_is_comma(arg));
    }
    parsed p("f(a == b, c)");
    EXPECT_TRUE(check_type_formula::check_is_inequality(p.arguments()[0]));
    EXPECT_FALSE(check_type_formula::check_is_inequality(p.arguments()[1]));
    // Child 0 is the first argument, so child 1 is the comma that follows it.
    EXPECT_TRUE(check_type_formula::check_is_comma(p.first<P::ArglistContext>()->children[1]));
    EXPECT_TRUE(check_type_formula::check_is_variable_name_ctx(p.first<P::NameContext>()));
    EXPECT_FALSE(check_type_formula(&p.m).check_is_for_range_arr(nullptr));
}

TEST(analysis_helpers, InequalitiesOfArgumentsAreCollected) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;  // every argument of f(...) is offered
        // Total over all arguments of the call, since they share one output list.
        size_t kept;
        bool failed;
    };
    const row rows[] = {
        {"f(Sum(y[i] for i in range(0, 4)) == 2)", 1, false},
        {"f(FormulaPB(y[0] + y[1], pb.LEQ, 1), y[0] & y[1])", 1, false},
        {"f(y[0] & y[1], ~y[2], y[3])", 0, false},
        {"f(y[0] >= 1)", 0, true},  // refused comparison: nothing to keep
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        parsed p(r.text);
        std::vector<std::shared_ptr<base_expression>> out;
        // Each argument gets a new analyzer, but the output list and the mission are shared, so
        // results add up and a failure at one argument stays visible after the rest.
        for (antlr4::tree::ParseTree* arg : p.arguments()) expression_analyzer(&p.m).parse_if_expr(arg, out);
        ASSERT_EQ(out.size(), r.kept);
        for (const auto& node : out) EXPECT_EQ(node->get_formula_type(), bformula_type::inequality);
        // Passing over a formula that is no inequality is not a failure: the third row keeps
        // nothing with the flag clear, while the refused y[0] >= 1 keeps nothing and sets it.
        EXPECT_EQ(p.m.analysis_failed, r.failed);
    }
}

TEST(analysis_helpers, KeywordRangesOfCallArguments) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        // True does not mean that every argument gave a range: f(y[0]) returns true with one null
        // entry, and only analysis_failed shows the problem. False here stands for an empty
        // argument list, which is not a failure.
        bool result;
        const char* ranges;
        bool failed;
    };
    // Constant bounds are calculated, so 2 * 2 becomes 4, and the end of a range is kept as
    // written, not lowered by one.
    const row rows[] = {
        {"f(i=range(0, 3), j=[1, 2])", true, "i=bounds 0 3; j=list 1 2", false},
        {"f(i=range(2 * 2, 7))", true, "i=bounds 4 7", false},
        {"f(i=range(0, 3), k=5)", true, "i=bounds 0 3; <empty>", true},  // empty results are kept in place
        {"f(y[0])", true, "<empty>", true},
        {"f()", false, "", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // Runs each row through both entry points, which must agree in result, ranges and failure
        // flag. Each pass parses anew, so a flag set by the first cannot show up in the second.
        for (int via_expression = 0; via_expression < 2; ++via_expression) {
            parsed p(r.text);
            std::vector<std::shared_ptr<range>> out;
            const bool ok = via_expression ? expression_analyzer(&p.m).parse_range_of_function(p.arguments(), out)
                                           : ranges_analyzer(&p.m).parse_ranges_of_formula(p.arguments(), out);
            EXPECT_EQ(ok, r.result);
            EXPECT_EQ(range_texts(out), r.ranges);
            EXPECT_EQ(p.m.analysis_failed, r.failed);
        }
    }
}

TEST(analysis_helpers, DottedArgumentSplit) {
    struct row {
        const char* text;
        bool split;
        const char* first;
        const char* second;
    };
    // Only the outer names survive a longer path: pb.Comparator_type.GEQ gives pb and GEQ. A name
    // without a dot and a call are not split.
    const row rows[] = {{"f(pb.LEQ)", true, "pb", "LEQ"},
                        {"f(pb.Comparator_type.GEQ)", true, "pb", "GEQ"},
                        {"f(pb)", false, "", ""},
                        {"f(g(1))", false, "", ""}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        parsed p(r.text);
        std::pair<std::shared_ptr<base_expression>, std::shared_ptr<base_expression>> out;
        auto* arg = p.first<P::ArgumentContext>();
        EXPECT_EQ(inequality_analyzer(&p.m).get_splited_point(out, arg), r.split);
        if (!r.split) {
            // A refused split must leave the first half null, and there is nothing further to
            // compare.
            EXPECT_EQ(out.first, nullptr);
            continue;
        }
        const auto* a = dynamic_cast<const math_var*>(out.first.get());
        const auto* b = dynamic_cast<const math_var*>(out.second.get());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(std::string(a->name.c_str()), r.first);
        EXPECT_EQ(std::string(b->name.c_str()), r.second);
    }
}

TEST(analysis_helpers, PlainRangeReadingSteps) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;  // the value of the dictionary's first entry
        const char* values_range;
    };
    // A single argument is the end and the start becomes 0. The name of the call is not looked at,
    // so f(n, 4) reads as bounds n to 4. With no argument or with three the range exists but stays
    // without items, while the plain name N gives no range at all.
    const row rows[] = {
        {"{k: range(5)}", "=bounds 0 5"},        {"{k: range(1, 2 + 3)}", "=bounds 1 5"},
        {"{k: f(n, 4)}", "=bounds n 4"},         {"{k: range(1, 2, 3)}", "=bounds"},
        {"{k: range()}", "=bounds"},             {"{k: [1, i + 1]}", "=list 1 i+1"},
        {"{k: (2, 3)}", "=list 2 3"},            {"{k: N}", "<empty>"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        parsed p(r.text);
        auto* d = p.first<P::DictorsetmakerContext>();
        ASSERT_NE(d, nullptr);
        // The key is test 0 and the value is test 1, so two entries must exist before the value is
        // read.
        ASSERT_GE(d->test().size(), 2u);
        EXPECT_EQ(range_text(ranges_analyzer(&p.m).get_values_range_from_test(d->test(1))), r.values_range);
    }
    // The bounds rule on a trailer directly, and its refusal of an empty range pointer.
    parsed p("range(0, 3)");
    auto* trailer = p.first<P::TrailerContext>();
    ranges_analyzer a(&p.m);
    std::shared_ptr<range> none;
    // The function fills a range the caller has made; it does not create one for a null pointer.
    EXPECT_FALSE(a.parse_range_child_trailer(trailer, none));
    auto r = std::make_shared<range>(range_type::bounds);
    EXPECT_TRUE(a.parse_range_child_trailer(trailer, r));
    EXPECT_TRUE(a.parse_range_var_array(trailer, r));
    // Both calls append to the same range without clearing it, which is why 0 3 appears twice.
    // Callers that want only the new bounds must pass a new range.
    EXPECT_EQ(range_text(r), "=bounds 0 3 0 3");
    EXPECT_FALSE(a.parse_vec_foralls(nullptr, r));

    // Decimal literals of a bracketed atom; other elements are skipped.
    struct listed {
        const char* text;
        bool ok;
        std::vector<int> values;
    };
    // A name and the hexadecimal 0x10 are skipped without a failure, so the result can be shorter
    // than the list and positions may shift. A decimal beyond int is kept as 0 and the call still
    // returns true, so the result alone does not tell it from a written 0.
    const listed lists[] = {{"[3, 1, 4]", true, {3, 1, 4}},
                            {"[2, i, 0x10, 7]", true, {2, 7}},
                            {"[99999999999]", true, {0}},
                            {"name", false, {}}};
    for (const listed& l : lists) {
        SCOPED_TRACE(l.text);
        parsed q(l.text);
        zt::zt_vector<int> values;
        EXPECT_EQ(ranges_analyzer::parse_range_enumerate(q.first<P::AtomContext>(), values), l.ok);
        EXPECT_EQ(std::vector<int>(values.begin(), values.end()), l.values);
    }
    zt::zt_vector<int> values;
    EXPECT_FALSE(ranges_analyzer::parse_range_enumerate(nullptr, values));
}

TEST(analysis_helpers, IndexTupleOfAPointNumber) {
    indexes_of_range data;
    // The two lists run in parallel: entry k of one belongs to entry k of the other. The number 5
    // occurs twice, and the lookup must give the first tuple, {0, 1}, not {4, 4}.
    data.point_numbers = {5, 7, 5};
    data.index_tuples = {{0, 1}, {2, 3}, {4, 4}};
    struct row {
        int n;
        std::vector<int> tuple;
    };
    const row rows[] = {{7, {2, 3}}, {5, {0, 1}}, {6, {}}, {-1, {}}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.n);
        // Filled beforehand to show that old content is replaced on a hit and cleared on a miss.
        zt::zt_vector<int> out{9, 9};
        // The result is false on a hit as well as on a miss, so the tuple is what tells them
        // apart: it is empty when the number is not found.
        EXPECT_FALSE(data.get_index_n_from_index(r.n, out));
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), r.tuple);
    }
    // Empties both lists together, so 7, found before, is now a miss and the lookup clears the
    // output.
    data.reset();
    zt::zt_vector<int> out{1};
    EXPECT_FALSE(data.get_index_n_from_index(7, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(data.point_numbers.empty() && data.index_tuples.empty());
}
